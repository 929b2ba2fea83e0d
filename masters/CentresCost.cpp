#include "masters/CentresCost.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masters/AnaliticaLogica.h"
#include "masters/Disseny.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"

using namespace masters;

namespace {

const bool registrat = registrarFinestraRegistre(QStringLiteral("CentresCost"), [](QWidget* pare) {
  return std::make_unique<CentresCost>(pare);
});

QLineEdit* caixa(QWidget* pare, const QString& nom, int mida, bool dreta = false) {
  auto* c = new QLineEdit(pare);
  c->setObjectName(nom);
  c->setMaxLength(mida);
  if (dreta) c->setAlignment(Qt::AlignRight);
  seleccionarEnEntrar(c);
  return c;
}

}  // namespace

CentresCost::CentresCost(QWidget* pare) : RegistreMestre(pare) {
  Q_UNUSED(registrat);
  setObjectName(QStringLiteral("CentresCost"));
  setWindowTitle(QStringLiteral("Manteniment Centres de cost"));
  teCC_ = caixa(this, QStringLiteral("teCC"), 10);
  teDescripcio_ = caixa(this, QStringLiteral("teDescripcio"), 50);
  teDescripcio_->setMinimumWidth(pixels(4500));
  // Room for a four-digit year as typed: cut to eight, "01/01/2026" would
  // read as another year.
  teDataAlta_ = caixa(this, QStringLiteral("teDataAlta"), 10, true);
  teDataBaixa_ = caixa(this, QStringLiteral("teDataBaixa"), 10, true);
  teEstat_ = caixa(this, QStringLiteral("teEstat"), 10, true);
  teCC_->installEventFilter(this);

  auto* camps = new QGridLayout;
  camps->addWidget(new QLabel(QStringLiteral("Codi Centre Cost "), this), 0, 0);
  camps->addWidget(teCC_, 0, 1);
  camps->addWidget(new QLabel(QStringLiteral("Descripció"), this), 1, 0);
  camps->addWidget(teDescripcio_, 1, 1, 1, 3);
  camps->addWidget(new QLabel(QStringLiteral("Data Alta"), this), 2, 0);
  camps->addWidget(teDataAlta_, 2, 1);
  camps->addWidget(new QLabel(QStringLiteral("Data Baixa"), this), 2, 2);
  camps->addWidget(teDataBaixa_, 2, 3);
  camps->addWidget(new QLabel(QStringLiteral("Estat"), this), 3, 0);
  camps->addWidget(teEstat_, 3, 1);

  const char* mesos[12] = {"Gener",  "Febrer", "Març",     "Abril",   "Maig",     "Juny",
                           "Juliol", "Agost",  "Setembre", "Octubre", "Novembre", "Desembre"};
  auto* resultats = new QGridLayout;
  for (int i = 0; i < 12; ++i) {
    auto* l = new QLabel(QStringLiteral("0"), this);
    l->setObjectName(QStringLiteral("lbMesos(%1)").arg(i));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    lbMesos_[static_cast<size_t>(i)] = l;
    const int fila = (i / 4) * 2, columna = i % 4;
    resultats->addWidget(new QLabel(QString::fromUtf8(mesos[i]), this), fila, columna);
    resultats->addWidget(l, fila + 1, columna);
  }
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(camps);
  capa->addLayout(resultats);
  botonsRegistre(this, capa, &btAceptar_, &btCancelar_);
  connect(btAceptar_, &QPushButton::clicked, this, &CentresCost::acceptar);
  connect(btCancelar_, &QPushButton::clicked, this, [this] { QDialog::reject(); });
  colorsDisseny(this);
}

void CentresCost::preparar(bool Afeg, const QString& Subc) {
  afeg_ = Afeg;
  subc_ = Subc;
  for (QLineEdit* c : {teCC_, teDescripcio_, teDataAlta_, teDataBaixa_, teEstat_}) c->clear();
  teCC_->setReadOnly(false);
  for (QLabel* l : lbMesos_) l->setText(QStringLiteral("0"));
  setWindowTitle(Afeg ? QStringLiteral("Afegir Centre de cost")
                      : QStringLiteral("Modificar centre de cost") + Subc);
  if (!Afeg || !Subc.isEmpty()) teCC_->setText(Subc);
  AplicarColors(this);
}

void CentresCost::showEvent(QShowEvent* e) {
  RegistreMestre::showEvent(e);
  if (!afeg_) carregarCentreCost();
}

bool CentresCost::eventFilter(QObject* objecte, QEvent* e) {
  if (objecte == teCC_ && e->type() == QEvent::FocusOut) {
    teCC_->setText(teCC_->text().toUpper());
    const auto motiu = static_cast<QFocusEvent*>(e)->reason();
    if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) comprovarCodi();
  }
  return QDialog::eventFilter(objecte, e);
}

bool CentresCost::comprovarCodi() {
  if (!afeg_ || teCC_->isReadOnly() || teCC_->text().trimmed().isEmpty()) return true;
  if (!CentresCostLogica(Context::actual()).existeix(teCC_->text())) return true;
  mostrarAvis(this, kCentreJaExisteix, kTitolComptabilitat, QStringLiteral("teCC"));
  return false;
}

void CentresCost::carregarCentreCost() {
  Rellotge rellotge;
  const CentresCostLogica logica(Context::actual());
  if (const auto c = logica.carregar(subc_)) {
    teCC_->setText(c->codi);
    teDescripcio_->setText(c->nom);
    teDataAlta_->setText(textData(c->dataAlta));
    teDataBaixa_->setText(textData(c->dataBaixa));
    teEstat_->setText(c->estat);
    teCC_->setReadOnly(true);
    teDescripcio_->setFocus();
  }
  const std::array<double, 12> mesos = logica.resultatsMensuals(teCC_->text());
  for (size_t i = 0; i < 12; ++i)
    if (mesos[i] != 0) lbMesos_[i]->setText(logica.formatMes(mesos[i]));
}

void CentresCost::acceptar() {
  teCC_->setText(teCC_->text().toUpper());
  const Avis a = CentresCostLogica::comprovar(teCC_->text(), teDescripcio_->text(),
                                              teDataAlta_->text(), teDataBaixa_->text());
  if (mostrarAvis(this, a.text, a.titol,
                  teCC_->isReadOnly() && a.camp == "teCC" ? QString() : a.camp))
    return;
  // Adding never writes over a stored centre.
  const bool afegint = afeg_ && !teCC_->isReadOnly();
  if (afegint && !comprovarCodi()) return;
  QString error;
  bool ok;
  {
    Rellotge rellotge;
    const CentresCostLogica logica(Context::actual());
    ok = afegint ? logica.afegir(teCC_->text(), teDescripcio_->text(), teDataAlta_->text(),
                                 teDataBaixa_->text(), teEstat_->text(), &error)
                 : logica.desar(teCC_->text(), teDescripcio_->text(), teDataAlta_->text(),
                                teDataBaixa_->text(), teEstat_->text(), &error);
  }
  if (!ok) {
    // The window stays open with what was typed, to be saved again.
    mostrarError(this, error);
    return;
  }
  accept();
}
