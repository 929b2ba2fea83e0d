#include "portfolio/ActualitzarCartera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "data/BaseDades.h"
#include "journal/AnyTancat.h"
#include "shell/Buscar.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"

namespace {

// The payment type box takes at most 16 characters.
class FiltreTipusPagament : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* combo = qobject_cast<QComboBox*>(o->parent() ? o->parent() : o);
    auto* k = static_cast<QKeyEvent*>(e);
    if (!combo || combo->currentText().size() <= 15 || k->text().isEmpty()) return false;
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
      return false;
    QApplication::beep();
    return true;
  }
};

}  // namespace

ActualitzarCartera::ActualitzarCartera(bool client, bool desc, QWidget* pare)
    : QDialog(pare), ctx_(ContextCartera::deEstat()), deClients_(client), descomptats_(desc) {
  setObjectName(QStringLiteral("ActualitzarCartera"));
  setWindowTitle(QStringLiteral("Actualitzar venciments seleccionats"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* g = new QGridLayout(this);
  auto etiqueta = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  teDataR_ = new CaixaData(this);
  teDataR_->setObjectName(QStringLiteral("teDataR"));
  teDataR_->setMissatgeInvalida(QString());
  teSubcCaixa_ = new QLineEdit(QStringLiteral("57"), this);
  teSubcCaixa_->setObjectName(QStringLiteral("teSubcCaixa"));
  teTPInteres_ = new QLineEdit(this);
  teTPInteres_->setObjectName(QStringLiteral("teTPInteres"));
  teTPInteres_->setAlignment(Qt::AlignRight);
  teInteressos_ = new QLineEdit(QStringLiteral("626"), this);
  teInteressos_->setObjectName(QStringLiteral("teInteressos"));
  for (QLineEdit* e : {teSubcCaixa_, teInteressos_}) e->setMaxLength(qMax(1, ctx_.Digits));
  cbTP_ = new QComboBox(this);
  cbTP_->setObjectName(QStringLiteral("cbTP"));
  cbTP_->setEditable(true);
  cbTP_->addItems({QStringLiteral("ALTRES"), QStringLiteral("C/C"), QStringLiteral("EFECTIU"),
                   QStringLiteral("TALÓ"), QStringLiteral("TARJETA CRÈDIT"),
                   QStringLiteral("TRANSFERÈNCIA")});
  cbTP_->setCurrentIndex(-1);
  if (cbTP_->lineEdit()) cbTP_->lineEdit()->installEventFilter(new FiltreTipusPagament(cbTP_));
  ckMarcar_ = new QCheckBox(client ? QStringLiteral("Marcar com a cobrats i comptabilitzar")
                                   : QStringLiteral("Marcar com a pagats i comptabilitzar"),
                            this);
  ckMarcar_->setObjectName(QStringLiteral("ckMarcar"));
  ckMarcar_->setChecked(true);
  ckDescomptats_ = new QCheckBox(QStringLiteral("Marcar com a descomptats i comptabilitzar"), this);
  ckDescomptats_->setObjectName(QStringLiteral("ckDescomptats"));
  Barra_ = new QProgressBar(this);
  Barra_->setObjectName(QStringLiteral("Barra"));
  Barra_->hide();
  lbEstat_ = new QLabel(this);
  lbEstat_->setObjectName(QStringLiteral("lbEstat"));
  lbEstat_->hide();
  btAceptar_ = new QPushButton(QStringLiteral("Acceptar"), this);
  btAceptar_->setObjectName(QStringLiteral("btAceptar"));
  Command1_ = new QPushButton(QStringLiteral("Sortir"), this);
  Command1_->setObjectName(QStringLiteral("Command1"));

  auto* pic0 = new PicBuscar(this);
  pic0->setObjectName(QStringLiteral("picBuscarS_0"));
  auto* pic1 = new PicBuscar(this);
  pic1->setObjectName(QStringLiteral("picBuscarS_1"));

  g->addWidget(etiqueta("Data Registre"), 0, 0);
  g->addWidget(teDataR_, 0, 1);
  auto* nota = etiqueta(
      "(Si deixem la data de registre en blanc, s'agafarà la data de venciment  com la de "
      "registre)");
  nota->setWordWrap(true);
  g->addWidget(nota, 0, 2, 1, 2);
  g->addWidget(etiqueta("Subcompte caixa"), 1, 0);
  g->addWidget(teSubcCaixa_, 1, 1);
  g->addWidget(pic0, 1, 2);
  g->addWidget(etiqueta("Import Interessos"), 2, 0);
  g->addWidget(teTPInteres_, 2, 1);
  g->addWidget(etiqueta("Subcompte interessos"), 3, 0);
  g->addWidget(teInteressos_, 3, 1);
  g->addWidget(pic1, 3, 2);
  g->addWidget(etiqueta("Tipus pagament"), 4, 0);
  g->addWidget(cbTP_, 4, 1);
  g->addWidget(ckMarcar_, 5, 0, 1, 4);
  g->addWidget(ckDescomptats_, 6, 0, 1, 4);
  g->addWidget(lbEstat_, 7, 0, 1, 4);
  g->addWidget(Barra_, 8, 0, 1, 4);
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(btAceptar_);
  botons->addWidget(Command1_);
  g->addLayout(botons, 9, 0, 1, 4);

  if (desc) {
    ckDescomptats_->setEnabled(false);
    teSubcCaixa_->setEnabled(false);
    // The interest lines of a discounted bill need the cash subaccount.
    connect(teTPInteres_, &QLineEdit::textChanged, this, [this](const QString& text) {
      teSubcCaixa_->setEnabled(importInteres(text, ctx_.Decimals) != 0);
    });
  }

  // One selected item: its earlier booking data are the defaults.
  const QList<Venciment> items = llegirSeleccio(ctx_);
  if (items.size() == 1) {
    const Venciment& v = items.first();
    cbTP_->setEditText(v.TipusPagament);
    const QDate registre = llegirData(v.DataRegistre);
    teDataR_->setData(registre.isValid() ? registre : v.DataVenciment);
    if (!v.CompteDemores.isEmpty()) teInteressos_->setText(v.CompteDemores);
    teTPInteres_->setText(textImportCartera(v.Descomptes, ctx_.Decimals));
    if (!v.CompteCaixa.isEmpty()) teSubcCaixa_->setText(v.CompteCaixa);
  }

  connect(ckMarcar_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ckDescomptats_->setChecked(false);
  });
  connect(ckDescomptats_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) ckMarcar_->setChecked(false);
  });
  connect(pic0, &PicBuscar::clicat, this, [this] { buscar(0); });
  connect(pic1, &PicBuscar::clicat, this, [this] { buscar(1); });
  connect(btAceptar_, &QPushButton::clicked, this, &ActualitzarCartera::acceptar);
  connect(Command1_, &QPushButton::clicked, this, [this] {
    if (!enCurs_) reject();
  });
  AplicarColors(this);
}

void ActualitzarCartera::Engegar(bool client, bool desc, QWidget* pare) {
  ActualitzarCartera d(client, desc, pare);
  d.exec();
}

void ActualitzarCartera::buscar(int index) {
  QLineEdit* caixa = index == 0 ? teSubcCaixa_ : teInteressos_;
  ParametresBuscar p;
  p.SQL = QStringLiteral(
      "SELECT \"Empresa\", \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
      "length(trim(\"Codi\")) = ? AND \"AnyTreball\" = ?");
  p.valors = {ctx_.Empresa, ctx_.Digits, ctx_.AnyTreball};
  p.Ordre = QStringLiteral("Codi");
  p.Mida1 = 1000;
  p.Titol = QStringLiteral("Buscar subcomptes");
  p.Busca = caixa->text().trimmed();
  caixa->setText(Buscar(p, this));
}

void ActualitzarCartera::acceptar() {
  // The booking yields to the event loop; a second press must not book the rows again.
  if (enCurs_) return;
  DadesReserva d;
  d.DeClients = deClients_;
  d.Descomptats = descomptats_;
  d.DataR = teDataR_->text();
  d.SubcCaixa = teSubcCaixa_->text();
  d.TPInteres = teTPInteres_->text();
  d.Interessos = teInteressos_->text();
  d.TipusPagament = cbTP_->currentText();
  d.Marcar = ckMarcar_->isChecked();
  d.MarcarDescomptats = ckDescomptats_->isChecked();
  const Refus refus = validarReserva(ctx_, d);
  if (!refus.buit()) {
    Missatge(
        refus.Titol == QLatin1String("Tessimor") ? QMessageBox::NoIcon : QMessageBox::Information,
        refus.Titol, refus.Missatge, QMessageBox::Ok, this);
    return;
  }
  if (const int tancat = AnyTancatReserva(ctx_, d);
      tancat != 0 && Missatge(QMessageBox::Question, QStringLiteral("Tessimor"),
                              preguntaAnyTancatVenciments(tancat),
                              QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
    return;
  enCurs_ = true;
  btAceptar_->setEnabled(false);
  Command1_->setEnabled(false);
  Barra_->setRange(0, 1);
  Barra_->setValue(0);
  const ResultatReserva r =
      Comptabilitzar(ctx_, d, [this](int fet, int total, const QString& text) {
        Barra_->setMaximum(total);
        Barra_->setValue(fet);
        lbEstat_->setText(text);
        Barra_->show();
        lbEstat_->show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      });
  Barra_->hide();
  lbEstat_->hide();
  enCurs_ = false;
  btAceptar_->setEnabled(true);
  Command1_->setEnabled(true);
  if (!r.Missatge.isEmpty())
    Missatge(QMessageBox::Critical, r.Titol, r.Missatge, QMessageBox::Ok, this);
  // Nothing was written: the dialog stays open with everything as typed.
  if (!r.Ok) return;
  accept();
}
