#include "masters/Projectes.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masters/AnaliticaLogica.h"
#include "masters/Disseny.h"
#include "shell/Buscar.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"

using namespace masters;

namespace {

const bool registrat = registrarFinestraRegistre(
    QStringLiteral("Projectes"), [](QWidget* pare) { return std::make_unique<Projectes>(pare); });

// A stored amount as the box shows it before it is formatted.
QString comEsGuarda(double v) {
  return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QLineEdit* caixa(QWidget* pare, const QString& nom, int mida) {
  auto* c = new QLineEdit(pare);
  c->setObjectName(nom);
  c->setMaxLength(mida);
  return c;
}

}  // namespace

Projectes::Projectes(QWidget* pare) : RegistreMestre(pare) {
  Q_UNUSED(registrat);
  setObjectName(QStringLiteral("Projectes"));
  setWindowTitle(QStringLiteral("Manteniment Projectes"));
  teDepartament_ = caixa(this, QStringLiteral("teDepartament"), 3);
  picBuscarS_ = new PicBuscar(this);
  picBuscarS_->setObjectName(QStringLiteral("picBuscarS(0)"));
  teProjecte_ = caixa(this, QStringLiteral("teProjecte"), 6);
  teDescripcio_ = caixa(this, QStringLiteral("teDescripcio"), 30);
  teDescripcio_->setMinimumWidth(pixels(4500));
  for (QLineEdit* c : {teDepartament_, teProjecte_, teDescripcio_}) TextLliure(c);
  teDespeses_ = caixa(this, QStringLiteral("teDespeses"), 10);
  teIngressos_ = caixa(this, QStringLiteral("teIngressos"), 10);
  lbSaldo_ = new QLabel(QStringLiteral("0"), this);
  lbSaldo_->setObjectName(QStringLiteral("lbSaldo"));
  for (QLineEdit* c : {teDespeses_, teIngressos_}) {
    c->setAlignment(Qt::AlignRight);
    NomesNumeric(c, QStringLiteral(",+-"));
    c->installEventFilter(this);
  }
  lbSaldo_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  teDepartament_->installEventFilter(this);
  teProjecte_->installEventFilter(this);

  auto* camps = new QGridLayout;
  camps->addWidget(new QLabel(QStringLiteral("Projectes"), this), 0, 0);
  camps->addWidget(teDepartament_, 0, 1);
  camps->addWidget(picBuscarS_, 0, 2);
  camps->addWidget(teProjecte_, 0, 3);
  camps->addWidget(new QLabel(QStringLiteral("Descripció"), this), 1, 0);
  camps->addWidget(teDescripcio_, 1, 1, 1, 3);
  camps->addWidget(new QLabel(QStringLiteral("Pressupost Despeses (Deure)"), this), 2, 0);
  camps->addWidget(teDespeses_, 2, 1, 1, 3);
  camps->addWidget(new QLabel(QStringLiteral("Pressupost Ingressos (Haver)"), this), 3, 0);
  camps->addWidget(teIngressos_, 3, 1, 1, 3);
  camps->addWidget(new QLabel(QStringLiteral("Saldo"), this), 4, 0);
  camps->addWidget(lbSaldo_, 4, 1, 1, 3);
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(camps);
  botonsRegistre(this, capa, &btAceptar_, &btCancelar_);

  connect(picBuscarS_, &PicBuscar::clicat, this, &Projectes::buscarDepartament);
  connect(btAceptar_, &QPushButton::clicked, this, &Projectes::acceptar);
  connect(btCancelar_, &QPushButton::pressed, this, &Projectes::cancelar);
  InstallarConvencions(this);
  colorsDisseny(this);
}

void Projectes::preparar(bool Afeg, const QString& Subc) {
  afeg_ = Afeg;
  subc_ = Subc;
  suspes_ = false;
  for (QLineEdit* c : {teDepartament_, teProjecte_, teDescripcio_}) {
    c->clear();
    c->setReadOnly(false);
  }
  teDespeses_->setText(QStringLiteral("0"));
  teIngressos_->setText(QStringLiteral("0"));
  lbSaldo_->setText(QStringLiteral("0"));
  AplicarColors(this);
}

void Projectes::showEvent(QShowEvent* e) {
  RegistreMestre::showEvent(e);
  if (!afeg_) carregarProjecte();
}

bool Projectes::bloquejat() const { return teDepartament_->isReadOnly(); }

void Projectes::carregarProjecte() {
  Rellotge rellotge;
  const auto p = ProjectesLogica(Context::actual()).carregar(subc_);
  if (!p) return;
  teDepartament_->setText(p->departament);
  teProjecte_->setText(p->projecte);
  teDescripcio_->setText(p->descripcio);
  lbSaldo_->setText(comEsGuarda(p->pressupost));
  teDespeses_->setText(comEsGuarda(p->despeses));
  teIngressos_->setText(comEsGuarda(p->ingressos));
  teDepartament_->setReadOnly(true);
  teProjecte_->setReadOnly(true);
  teDescripcio_->setFocus();
}

bool Projectes::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    const auto motiu = static_cast<QFocusEvent*>(e)->reason();
    if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) {
      if (objecte == teDepartament_)
        comprovarDepartament();
      else if (objecte == teProjecte_)
        comprovarProjecte();
      else if (objecte == teDespeses_ || objecte == teIngressos_)
        calcularSaldoProjecte();
    }
  }
  return QDialog::eventFilter(objecte, e);
}

void Projectes::buscarDepartament() {
  // Both code boxes are locked while a stored project is modified.
  if (bloquejat()) return;
  suspes_ = true;
  ParametresBuscar p;
  const ProjectesLogica logica(Context::actual());
  p.SQL = logica.sqlDepartaments();
  p.valors = {estat().Empresa};
  p.Ordre = QStringLiteral("Codi");
  p.Mida1 = 800;
  p.Titol = QStringLiteral("Buscar departaments");
  p.Busca = teDepartament_->text();
  p.Formulari = QStringLiteral("Departaments");
  const QString triat = Buscar(p, this);
  if (!triat.isEmpty()) {
    teDepartament_->setText(triat);
    teProjecte_->setFocus();
  }
  suspes_ = false;
}

void Projectes::comprovarDepartament() {
  if (!afeg_ || suspes_ || bloquejat()) return;
  if (!ProjectesLogica(Context::actual()).departamentExisteix(teDepartament_->text()))
    mostrarAvis(this, QStringLiteral("Aquest departament no existeix"), kTitolComptabilitat,
                QStringLiteral("teDepartament"));
}

void Projectes::comprovarProjecte() {
  if (!afeg_ || suspes_ || bloquejat()) return;
  if (ProjectesLogica(Context::actual()).existeix(teDepartament_->text(), teProjecte_->text()))
    mostrarAvis(this, kDepartamentJaExisteix, kTitolComptabilitat, QStringLiteral("teDepartament"));
}

void Projectes::calcularSaldoProjecte() {
  const SaldoProjecte s = masters::calcularSaldoProjecte(teDespeses_->text(), teIngressos_->text());
  teDespeses_->setText(s.despeses);
  teIngressos_->setText(s.ingressos);
  lbSaldo_->setText(s.saldo);
}

void Projectes::acceptar() {
  const Avis a = ProjectesLogica::comprovar(teProjecte_->text(), teDescripcio_->text());
  if (mostrarAvis(this, a.text, a.titol, bloquejat() ? QString() : a.camp)) return;
  // Adding never writes over a stored project.
  const bool afegint = afeg_ && !bloquejat();
  QString error;
  bool ok;
  {
    Rellotge rellotge;
    const ProjectesLogica logica(Context::actual());
    ok = afegint
             ? logica.afegir(teDepartament_->text(), teProjecte_->text(), teDescripcio_->text(),
                             teDespeses_->text(), teIngressos_->text(), lbSaldo_->text(), &error)
             : logica.desar(teDepartament_->text(), teProjecte_->text(), teDescripcio_->text(),
                            teDespeses_->text(), teIngressos_->text(), lbSaldo_->text(), &error);
  }
  if (!ok && error == kDepartamentJaExisteix) {
    mostrarAvis(this, error, kTitolComptabilitat, QStringLiteral("teDepartament"));
    return;
  }
  if (!ok) {
    // The window stays open with what was typed, to be saved again.
    mostrarError(this, error);
    return;
  }
  accept();
}

void Projectes::cancelar() {
  suspes_ = true;
  if (!bloquejat()) {
    teDepartament_->clear();
    teProjecte_->clear();
  }
  QDialog::reject();
}
