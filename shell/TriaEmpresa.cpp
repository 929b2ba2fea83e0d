/*
 * Shows the companies one at a time, makes the chosen one the working company, opens its databases
 * and seeds the books it lacks. carregarFiles() fills files_ and moure() puts one of its rows in
 * the boxes, which especificar() then reads. Activation, from event() or from the MDI frame's
 * signal, is queued by programarActivacio() and ends in activar(), which reloads the rows.
 * treballant_ keeps activar() and especificar() from running again while one of them waits on
 * another window or on the seeding. Closing deletes the window, so code that follows such waits
 * tests a QPointer before touching members.
 */
#include "shell/TriaEmpresa.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Sembra.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");

QToolButton* botoNavegador(const QString& text, const QString& nom, QWidget* pare) {
  auto* b = new QToolButton(pare);
  b->setText(text);
  b->setObjectName(nom);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

TriaEmpresa::TriaEmpresa(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("TriaEmpresa"));
  setWindowTitle(QStringLiteral("Especificar Empresa"));
  // close() also destroys the object, which is why activar(), especificar() and sembrar() hold a
  // QPointer to it across calls that can close windows.
  setAttribute(Qt::WA_DeleteOnClose);
  setProperty(kPosicioPropia, true);
  // No close box: the window is left through "&Sortir".
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  Nom_ = new QLineEdit(this);
  Nom_->setObjectName(QStringLiteral("Nom"));
  // Both boxes are display only. moure() fills them, and especificar() takes the company's name
  // from this one.
  Nom_->setEnabled(false);
  NIF_ = new QLineEdit(this);
  NIF_->setObjectName(QStringLiteral("NIF"));
  NIF_->setEnabled(false);

  // The record navigator over the companies, read only.
  Data1_ = new QWidget(this);
  Data1_->setObjectName(QStringLiteral("Data1"));
  auto* capaNav = new QHBoxLayout(Data1_);
  capaNav->setContentsMargins(0, 0, 0, 0);
  primer_ = botoNavegador(QStringLiteral("|<"), QStringLiteral("Data1Primer"), Data1_);
  anterior_ = botoNavegador(QStringLiteral("<"), QStringLiteral("Data1Anterior"), Data1_);
  lbData1_ = new QLabel(Data1_);
  lbData1_->setObjectName(QStringLiteral("Data1Titol"));
  lbData1_->setAlignment(Qt::AlignCenter);
  seguent_ = botoNavegador(QStringLiteral(">"), QStringLiteral("Data1Seguent"), Data1_);
  darrer_ = botoNavegador(QStringLiteral(">|"), QStringLiteral("Data1Darrer"), Data1_);
  capaNav->addWidget(primer_);
  capaNav->addWidget(anterior_);
  capaNav->addWidget(lbData1_, 1);
  capaNav->addWidget(seguent_);
  capaNav->addWidget(darrer_);

  BotoTriar_ = new QPushButton(QStringLiteral("&Especificar"), this);
  BotoTriar_->setObjectName(QString::fromUtf8("BotóTriar"));
  BotoTancar_ = new QPushButton(QStringLiteral("&Sortir"), this);
  BotoTancar_->setObjectName(QString::fromUtf8("BotóTancar"));
  // Needed for the right-button reload in eventFilter(); the clicked signal connected below covers
  // the ordinary press.
  BotoTancar_->installEventFilter(this);

  lbEstat_ = new QLabel(this);
  lbEstat_->setObjectName(QStringLiteral("lbEstat"));
  lbEstat_->setVisible(false);
  Barra_ = new QProgressBar(this);
  Barra_->setObjectName(QStringLiteral("Barra"));
  Barra_->setVisible(false);

  auto* graella = new QGridLayout;
  graella->addWidget(new QLabel(QStringLiteral("Nom:"), this), 0, 0);
  graella->addWidget(Nom_, 0, 1);
  graella->addWidget(new QLabel(QStringLiteral("NIF:"), this), 1, 0);
  graella->addWidget(NIF_, 1, 1);
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(BotoTriar_);
  botons->addWidget(BotoTancar_);
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(graella);
  capa->addWidget(Data1_);
  capa->addLayout(botons);
  capa->addWidget(lbEstat_);
  capa->addWidget(Barra_);
  // The seeding's label and bar keep their room while hidden, so that showing
  // them never squeezes the boxes above.
  for (QWidget* w : {static_cast<QWidget*>(lbEstat_), static_cast<QWidget*>(Barra_)}) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
  }
  setMinimumWidth(420);
  resize(420, sizeHint().height());

  // The row is worked out at the time of the click, and moure() brings it back into range, so no
  // button has to be disabled at either end of the list.
  connect(primer_, &QToolButton::clicked, this, [this] { moure(0); });
  connect(anterior_, &QToolButton::clicked, this, [this] { moure(fila_ - 1); });
  connect(seguent_, &QToolButton::clicked, this, [this] { moure(fila_ + 1); });
  connect(darrer_, &QToolButton::clicked, this,
          [this] { moure(static_cast<int>(files_.size()) - 1); });
  connect(BotoTriar_, &QPushButton::clicked, this, &TriaEmpresa::especificar);
  connect(BotoTancar_, &QPushButton::clicked, this, &TriaEmpresa::sortir);

  // Must come after all the widgets exist, because it ends in moure(), which writes to the boxes
  // and the navigator's label.
  carregarFiles();
  AplicarColors(this);
}

void TriaEmpresa::carregarFiles() {
  // The row shown stays current across a reload, so that activating the
  // window by a click on "&Especificar" still chooses the company on screen.
  const int actual = fila_ >= 0 && fila_ < files_.size() ? files_[fila_].empresa : 0;
  files_.clear();
  QSqlQuery q(estat().BDFacturacio());
  q.setForwardOnly(true);
  if (q.exec(QStringLiteral("SELECT \"Empresa\", \"Nom\", \"NIF\" FROM \"Empreses\" "
                            "ORDER BY \"Nom\"")))
    while (q.next())
      files_.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
  // The first row is the fallback: it is shown on the first load, and also when the company that
  // was on screen is no longer in the table.
  int fila = files_.isEmpty() ? -1 : 0;
  for (int i = 0; i < files_.size(); ++i)
    if (files_[i].empresa == actual) fila = i;
  fila_ = -1;
  moure(fila);
}

// Accepts any row number and brings it into range. With three companies, a step forward from row 2
// asks for row 3 and stays on 2, and a step back from row 0 asks for -1 and stays on 0. With no
// companies it blanks the boxes and leaves fila_ at -1, which especificar() takes as nothing to
// choose. The label counts from 1.
void TriaEmpresa::moure(int fila) {
  if (files_.isEmpty()) {
    fila_ = -1;
    Nom_->clear();
    NIF_->clear();
    lbData1_->setText(QStringLiteral("Fitxa Empresa: "));
    return;
  }
  fila_ = qBound(0, fila, static_cast<int>(files_.size()) - 1);
  Nom_->setText(files_[fila_].nom);
  NIF_->setText(files_[fila_].nif);
  lbData1_->setText(QStringLiteral("Fitxa Empresa: %1").arg(fila_ + 1));
}

bool TriaEmpresa::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // Inside the main window, only while this one is the active child.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)) programarActivacio();
  }
  return QWidget::event(e);
}

// Activation runs from the event loop: it may open modal windows, which must
// not start inside the delivery of the activation itself.
void TriaEmpresa::programarActivacio() {
  // One activation can be announced twice, by the event and by the frame's state signal. The flag
  // folds both into a single run of activar().
  if (activacioPendent_) return;
  activacioPendent_ = true;
  // With this window as the timer's context, the call is dropped if the window is deleted before
  // the event loop reaches it.
  QTimer::singleShot(0, this, [this] {
    activacioPendent_ = false;
    activar();
  });
}

bool TriaEmpresa::eventFilter(QObject* objecte, QEvent* e) {
  // A right-button click on "&Sortir" reloads the list instead of closing.
  if (objecte == BotoTancar_ && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    carregarFiles();
    // Returning true swallows the press, so the button never sees it.
    return true;
  }
  return QWidget::eventFilter(objecte, e);
}

// The record navigator by keyboard, wherever the focus is in the window (the
// buttons keep the arrows to move between them).
void TriaEmpresa::keyPressEvent(QKeyEvent* e) {
  // Keys with Shift, Ctrl or Alt are left to the base class. The keypad flag is let through so
  // that Home, End and the page keys of the numeric pad work as well.
  if (e->modifiers() & ~Qt::KeypadModifier) {
    QWidget::keyPressEvent(e);
    return;
  }
  switch (e->key()) {
    case Qt::Key_Home:
      moure(0);
      break;
    case Qt::Key_PageUp:
      moure(fila_ - 1);
      break;
    case Qt::Key_PageDown:
      moure(fila_ + 1);
      break;
    case Qt::Key_End:
      moure(static_cast<int>(files_.size()) - 1);
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  e->accept();
}

void TriaEmpresa::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // A window can be shown many times. Without this guard each showing would move it back to the
  // centre and connect the state signal once more.
  if (situat_) return;
  situat_ = true;
  BotoTriar_->setFocus(Qt::OtherFocusReason);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates abans, Qt::WindowStates ara) {
              // Only the change from inactive to active counts; other state changes, such as
              // maximising an active window, do not reload the list.
              if (!(abans & Qt::WindowActive) && (ara & Qt::WindowActive)) programarActivacio();
            });
  // Centred across, its top at (height - window height - 1000 twips) / 2.
  const int marge = 1000 / 15;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    if (QMdiArea* area = sub->mdiArea()) {
      const QSize a = area->viewport()->size();
      sub->move((a.width() - sub->width()) / 2, qMax(0, (a.height() - sub->height() - marge) / 2));
    }
  } else if (!parentWidget() && screen()) {
    const QRect p = screen()->availableGeometry();
    move(p.x() + (p.width() - frameGeometry().width()) / 2,
         p.y() + qMax(0, (p.height() - frameGeometry().height() - marge) / 2));
  }
}

void TriaEmpresa::activar() {
  // The message below and the seeding both run an event loop in which the window may become active
  // again; this stops a second round from starting inside the first.
  if (treballant_) return;
  carregarFiles();
  QApplication::restoreOverrideCursor();
  if (!files_.isEmpty()) return;
  treballant_ = true;
  QPointer<TriaEmpresa> jo(this);
  Missatge(QMessageBox::Information, QStringLiteral("Comptabilitat"),
           QStringLiteral("Cal donar d'alta una empresa"), QMessageBox::Ok, this);
  if (auto empreses = crearFinestraRegistre(QStringLiteral("Empreses"), FinestraPrincipal()))
    empreses->Engegar(true, QStringLiteral("0"));
  // The window may have been closed, and so deleted, while the message or the company window was
  // open; no member may be touched then.
  if (!jo) return;
  treballant_ = false;
  tancar();
}

void TriaEmpresa::tancar() {
  // Inside the main window it is the MDI frame that has to close; a free window closes itself.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void TriaEmpresa::sortir() {
  // "*" as the name stands for no company chosen. The warning does not hold the user back: the
  // window closes either way.
  if (estat().NomEmpresa == QLatin1String("*"))
    Missatge(QMessageBox::Warning, kTitol,
             QStringLiteral("Cal escollir una empresa per poder treballar."), QMessageBox::Ok,
             this);
  tancar();
}

void TriaEmpresa::especificar() {
  if (treballant_ || fila_ < 0) return;
  EstatTreball& e = estat();
  QPointer<TriaEmpresa> jo(this);
  treballant_ = true;
  // Run on every way out below. It captures by reference, so it must not outlive this call, and it
  // resets treballant_ only if the window still exists.
  const auto acabar = [&] {
    e.Ocupat = false;
    if (jo) treballant_ = false;
  };
  e.Empresa = files_[fila_].empresa;
  e.NomEmpresa = Nom_->text().trimmed();
  // Read before writing, so that what another workstation stored since is kept.
  const int empresa = e.Empresa;
  if (!modificarRegistreConfig([empresa](RegistreConfiguracio& r) { r.Empresa = empresa; })) {
    acabar();
    return;
  }
  const bool obertes = ObrirBasesDades();
  // Leaving the password window with "Sortir" gives the company up: nothing
  // is seeded, and the windows (this one too) are already closed.
  if (!obertes || e.Empresa == 0 || e.NomEmpresa == QLatin1String("*")) {
    acabar();
    return;
  }
  e.Ocupat = true;
  if (jo) {
    // Takes the focus off the button just pressed before sembrar() disables it.
    setFocus();
    sembrar();
  }
  // This may close the chooser too, so the message below names no parent and jo is tested again
  // before tancar().
  TancarFormularis();
  if (e.NomEmpresa == QLatin1String("*"))
    Missatge(QMessageBox::Warning, kTitol,
             QStringLiteral("Cal escollir una empresa per poder treballar."));
  if (jo) tancar();
  acabar();
}

void SembrarLlibresEmpresa(QLabel* etiqueta, QProgressBar* barra, QWidget* pare) {
  EstatTreball& e = estat();
  QSqlDatabase db = e.BDComptabilitat();
  // The progress callback processes events, during which these widgets can be deleted; the guarded
  // pointers turn null instead of dangling.
  QPointer<QLabel> lb(etiqueta);
  QPointer<QProgressBar> bar(barra);
  QPointer<QWidget> finestra(pare);

  // The label and the bar show only once a table is really being seeded.
  const auto progres = [lb, bar](const QString& text) {
    return [lb, bar, text](int fila, int total) {
      if (fila == 0) {
        if (lb) {
          lb->setText(text);
          lb->setVisible(true);
        }
        if (bar) {
          bar->setRange(0, qMax(0, total - 1));
          bar->setVisible(true);
        }
      }
      if (bar) bar->setValue(fila);
      QCoreApplication::processEvents();
    };
  };
  const auto informar = [finestra](ResultatSembra r, const QString& error) {
    if (r != ResultatSembra::Error) return;
    Missatge(QMessageBox::Critical, kTitol, QStringLiteral("ERROR IMPREVIST. \n\n(%1)").arg(error),
             QMessageBox::Ok, finestra);
  };

  // One string serves all three calls. informar() takes it by reference, so it reads what the call
  // beside it has just written. An error is reported and the next table is still tried.
  QString error;
  informar(sembrarPla(db, e.Empresa, e.AnyTreball, e.DigitsComptabilitat,
                      progres(QStringLiteral("Iniciant pla ...")), &error),
           error);
  informar(sembrarEstructura(db, e.Empresa, QStringLiteral("MP"), QStringLiteral("MPInicial"),
                             progres(QStringLiteral("Iniciant MP ...")), &error),
           error);
  informar(sembrarEstructura(db, e.Empresa, QStringLiteral("MPAbreujat"),
                             QStringLiteral("MPAbreujatInicial"),
                             progres(QStringLiteral("MP Abreujades ...")), &error),
           error);
  if (bar) bar->setVisible(false);
  if (lb) lb->setVisible(false);
}

void TriaEmpresa::sembrar() {
  QPointer<TriaEmpresa> jo(this);
  // Both buttons stay off while the progress callback processes events, so the user can neither
  // start a second choice nor leave halfway.
  BotoTriar_->setEnabled(false);
  BotoTancar_->setEnabled(false);
  SembrarLlibresEmpresa(lbEstat_, Barra_, this);
  if (!jo) return;
  BotoTriar_->setEnabled(true);
  BotoTancar_->setEnabled(true);
}

namespace {
// Initialising this constant is what registers the window under its name. The factory ignores its
// argument and returns a window without a parent.
const bool kRegistrat = registrarFinestra(
    QStringLiteral("TriaEmpresa"), [](const QString&) -> QWidget* { return new TriaEmpresa; });
}  // namespace
