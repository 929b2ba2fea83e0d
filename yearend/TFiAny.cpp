#include "yearend/TFiAny.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

namespace {

const bool kRegistrat =
    registrarFinestra(QStringLiteral("TFiAny"), [](const QString&) { return new TFiAny; });

const QString kTitol = QStringLiteral("Tessimor");
constexpr uint32_t kColorFonsDisseny = 0x00AC8D75u;
constexpr uint32_t kColorLletraDisseny = 0x8000000Eu;

QRect zona(int x, int y, int w, int h) { return {pixels(x), pixels(y), pixels(w), pixels(h)}; }

void posarNegreta(QWidget* w, bool subratllat = false) {
  QFont f = w->font();
  f.setBold(true);
  f.setUnderline(subratllat);
  w->setFont(f);
}

void deixarPasar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

struct DadesPas {
  const char* Caixa;
  const char* Text;
  int Concepte;  // index of the concept box
  bool Oficial;
  int X, Y, Amplada;
};

// In the order the steps run.
const DadesPas kDadesPassos[] = {
    {"ckReg", "Regularització", 0, true, 240, 480, 3495},
    {"ckRegN", "Regularització", 2, false, 3960, 480, 3375},
    {"ckTanc", "Tancament d'Exercici", 1, true, 240, 1080, 3495},
    {"CkTancN", "Tancament d'Exercici", 3, false, 3960, 1080, 3495},
    {"ckIni", "Inici d'exercici", 5, true, 240, 1680, 3495},
    {"ckIniN", "Inici d'exercici", 4, false, 3960, 1680, 3615},
};

struct DadesConcepte {
  const char* Text;
  int X, Y;
};

// By index.
const DadesConcepte kConceptes[6] = {
    {"ASSENTAMENT DE REGULARITZACIO", 480, 720},
    {"ASSENTAMENT DE TANCAMENT", 480, 1320},
    {"ASSENTAMENT DE REGULARITZACIO", 4200, 720},
    {"ASSENTAMENT DE TANCAMENT", 4200, 1320},
    {"SALDO INICIAL", 4200, 1920},
    {"SALDO INICIAL", 480, 1920},
};

}  // namespace

TFiAny::TFiAny(QWidget* pare) : QWidget(pare) {
  Q_UNUSED(kRegistrat);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setObjectName(QStringLiteral("TFiAny"));
  setWindowTitle(QStringLiteral("Regularització, tancament i inicial"));
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowMinimizeButtonHint &
                 ~Qt::WindowMaximizeButtonHint);
  setFixedSize(pixels(8400), pixels(4320));

  Picture1_ = new QFrame(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  Picture1_->setAutoFillBackground(true);
  PosarColorFons(Picture1_, kColorFonsDisseny);
  Picture1_->setGeometry(zona(120, 240, 8175, 3495));

  const auto etiqueta = [this](const char* nom, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, Picture1_);
    l->setObjectName(QString::fromUtf8(nom));
    l->setAutoFillBackground(true);
    PosarColorFons(l, kColorFonsDisseny);
    PosarColorLletra(l, kColorLletraDisseny);
    l->setGeometry(r);
    return l;
  };
  posarNegreta(etiqueta("Label1", QStringLiteral("NORMAL"), zona(240, 120, 1095, 255)), true);
  Label2_ = etiqueta("Label2", QStringLiteral("Especial"), zona(3960, 120, 1095, 255));
  posarNegreta(Label2_, true);

  for (int i = 0; i < 6; ++i) {
    auto* t = new QLineEdit(QString::fromUtf8(kConceptes[i].Text), Picture1_);
    t->setObjectName(QStringLiteral("teReg(%1)").arg(i));
    t->setMaxLength(30);
    t->setGeometry(zona(kConceptes[i].X, kConceptes[i].Y, 3375, 285));
    t->installEventFilter(this);
    teReg_[i] = t;
  }
  for (int p = 0; p < kPassos; ++p) {
    const DadesPas& d = kDadesPassos[p];
    auto* c = new QCheckBox(QString::fromUtf8(d.Text), Picture1_);
    c->setObjectName(QString::fromUtf8(d.Caixa));
    c->setAutoFillBackground(true);
    PosarColorFons(c, kColorFonsDisseny);
    PosarColorLletra(c, kColorLletraDisseny);
    c->setGeometry(zona(d.X, d.Y, d.Amplada, 255));
    // Light text in a light weight on the blue-grey panel reads as greyed
    // out beside a bold box: every step is drawn alike.
    posarNegreta(c);
    caixes_[p] = c;
  }

  // The animation clip is not part of the program: a busy bar stands for it.
  Animacio_ = new QProgressBar(Picture1_);
  Animacio_->setObjectName(QStringLiteral("Animació"));
  Animacio_->setToolTip(QStringLiteral("Transferint dades..."));
  Animacio_->setRange(0, 0);
  Animacio_->setTextVisible(false);
  Animacio_->setGeometry(zona(2760, 2400, 3975, 975));
  Animacio_->hide();
  lbEstat_ = etiqueta("lbEstat", QString(), zona(240, 2520, 3135, 255));
  lbEstat2_ = etiqueta("lbEstat2", QString(), zona(240, 2880, 3375, 255));
  posarNegreta(lbEstat_);
  posarNegreta(lbEstat2_);
  lbEstat_->hide();
  lbEstat2_->hide();

  auto* btAceptar = new QPushButton(QStringLiteral("&Acceptar"), this);
  btAceptar->setObjectName(QStringLiteral("btAceptar"));
  btAceptar->setGeometry(zona(6000, 3840, 1095, 375));
  auto* btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  btCancelar->setGeometry(zona(7200, 3840, 1095, 375));
  connect(btAceptar, &QPushButton::clicked, this, [this] {
    // Each step yields to the event loop: a second click must not start another run.
    if (!enMarxa_) acceptar();
  });
  connect(btCancelar, &QPushButton::clicked, this, &QWidget::close);

  enllacar(caixes_[RegOficial], caixes_[TancOficial], caixes_[IniOficial]);
  enllacar(caixes_[RegEspecial], caixes_[TancEspecial], caixes_[IniEspecial]);
  InstallarConvencions(this);

  if (estat().ModeOficial) {
    for (int p : {RegEspecial, TancEspecial, IniEspecial}) caixes_[p]->hide();
    for (int i : {2, 3, 4}) teReg_[i]->hide();
    Label2_->hide();
  }
  ComprovarFiAny();
  AplicarColors(this);
  marcarInhabilitades();
  QApplication::restoreOverrideCursor();
}

void TFiAny::marcarInhabilitades() {
  // The window's text colour is set for every state of a control; a step
  // already done must still look disabled.
  for (QCheckBox* c : caixes_) {
    QPalette p = c->palette();
    const QColor text = p.color(QPalette::Active, c->foregroundRole());
    const QColor fons = p.color(QPalette::Active, c->backgroundRole());
    p.setColor(QPalette::Disabled, c->foregroundRole(),
               QColor((text.red() + fons.red()) / 2, (text.green() + fons.green()) / 2,
                      (text.blue() + fons.blue()) / 2));
    c->setPalette(p);
  }
}

bool TFiAny::habilitada(const QCheckBox* c) const { return c->isEnabledTo(Picture1_); }

void TFiAny::enllacar(QCheckBox* reg, QCheckBox* tanc, QCheckBox* ini) {
  // toggled also runs on the values the check sets, as the interlocks must.
  const auto posar = [this](QCheckBox* c, bool v) {
    if (habilitada(c)) c->setChecked(v);
  };
  connect(ini, &QCheckBox::toggled, this, [=](bool v) {
    if (v) {
      posar(reg, true);
      posar(tanc, true);
    }
  });
  connect(tanc, &QCheckBox::toggled, this, [=](bool v) {
    if (v)
      posar(reg, true);
    else
      posar(ini, false);
  });
  connect(reg, &QCheckBox::toggled, this, [=](bool v) {
    if (!v) {
      posar(tanc, false);
      posar(ini, false);
    }
  });
}

void TFiAny::ComprovarFiAny() {
  const ContextFiAny ctx = ContextFiAny::deEstat();
  for (bool oficial : {true, false}) {
    if (!oficial && estat().ModeOficial) break;
    const PassosFets f = ::ComprovarFiAny(ctx, oficial);
    const int reg = oficial ? RegOficial : RegEspecial;
    const int tanc = oficial ? TancOficial : TancEspecial;
    const int ini = oficial ? IniOficial : IniEspecial;
    fet_[reg] = f.Regularitzacio;
    fet_[tanc] = f.Tancament;
    fet_[ini] = f.Inici;
    // A box once disabled stays so while the window is open.
    for (int p : {reg, tanc, ini})
      if (fet_[p]) caixes_[p]->setEnabled(false);
    for (int p : {reg, tanc, ini}) caixes_[p]->setChecked(!fet_[p]);
  }
}

bool TFiAny::eventFilter(QObject* objecte, QEvent* e) {
  // Leaving the box, not the window: switching windows or a message box
  // taking the focus is no leaving.
  const auto motiu = [e] { return static_cast<QFocusEvent*>(e)->reason(); };
  if (e->type() == QEvent::FocusOut && motiu() != Qt::ActiveWindowFocusReason &&
      motiu() != Qt::PopupFocusReason) {
    for (QLineEdit* t : teReg_) {
      if (objecte != t || !t->text().trimmed().isEmpty() || !t->isVisible()) continue;
      Missatge(QMessageBox::Information, kTitol, QStringLiteral("El concepte no pot ser en blanc"),
               QMessageBox::Ok, this);
      QTimer::singleShot(0, t, [t] { t->setFocus(); });
    }
  }
  return QWidget::eventFilter(objecte, e);
}

void TFiAny::acceptar() {
  bool algun = false;
  for (const QCheckBox* c : caixes_) algun = algun || c->isChecked();
  // A click can reach the button past a blank concept's message; its text
  // would be written into every line of the step.
  for (int p = 0; p < kPassos; ++p) {
    QLineEdit* t = teReg_[kDadesPassos[p].Concepte];
    if (!caixes_[p]->isChecked() || !t->text().trimmed().isEmpty()) continue;
    Missatge(QMessageBox::Information, kTitol, QStringLiteral("El concepte no pot ser en blanc"),
             QMessageBox::Ok, this);
    t->setFocus();
    return;
  }
  if (algun && Missatge(QMessageBox::Warning, kTitol,
                        QStringLiteral("ATENCIÓ!!!  Seria aconsellable abans de fer els "
                                       "assentaments de fi d'any regenerar els assentaments i "
                                       "els balanços"),
                        QMessageBox::Ok | QMessageBox::Cancel, this) != QMessageBox::Ok)
    return;
  if (Missatge(QMessageBox::Warning, kTitol,
               QStringLiteral("ATENCIÓ!!!  Per crear els assentaments de fi d'any correctament, no "
                              "hi pot haver cap terminal de treball que utilitzi Tessimor en "
                              "aquest moment."),
               QMessageBox::Ok | QMessageBox::Cancel, this) != QMessageBox::Ok)
    return;

  enMarxa_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  estat().Ocupat = true;
  int executats = 0;
  bool fallat = false;
  for (int p = 0; p < kPassos && !fallat; ++p) {
    if (!caixes_[p]->isChecked()) continue;
    if (executarPas(p))
      ++executats;
    else
      fallat = true;
  }
  estat().Ocupat = false;
  QApplication::restoreOverrideCursor();
  enMarxa_ = false;
  if (executats > 0 || fallat) ComprovarFiAny();
  if (fallat) return;
  Missatge(QMessageBox::Information, kTitol,
           executats > 0 ? QStringLiteral("Fi del procés")
                         : QStringLiteral("No hi han dades seleccionades"),
           QMessageBox::Ok, this);
}

bool TFiAny::executarPas(int pas) {
  const DadesPas& d = kDadesPassos[pas];
  const ContextFiAny ctx = ContextFiAny::deEstat();
  const QString concepte = teReg_[d.Concepte]->text();
  lbEstat_->clear();
  lbEstat2_->clear();
  lbEstat_->show();
  lbEstat2_->show();
  Animacio_->show();
  Picture1_->setEnabled(false);
  const InformarFiAny informar = [this](const ProgresFiAny& p) {
    lbEstat_->setText(p.Titol);
    lbEstat2_->setText(p.Element);
    deixarPasar();
  };
  ResultatFiAny r;
  if (pas == RegOficial || pas == RegEspecial)
    r = FerRegularitzacio(ctx, d.Oficial, concepte, informar);
  else if (pas == TancOficial || pas == TancEspecial)
    r = FerTancament(ctx, d.Oficial, concepte, informar);
  else
    r = FerInici(ctx, d.Oficial, concepte, informar);
  Animacio_->hide();
  lbEstat_->hide();
  lbEstat2_->hide();
  if (!r.ok) {
    QApplication::restoreOverrideCursor();
    Missatge(QMessageBox::Critical, kTitol,
             QStringLiteral("S'ha produït un error i el pas no s'ha fet; no s'ha desat res "
                            "d'aquest pas.\n") +
                 r.Error,
             QMessageBox::Ok, this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  return r.ok;
}

void TFiAny::closeEvent(QCloseEvent* e) {
  // A running step must not lose its window half-way.
  if (enMarxa_) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}
