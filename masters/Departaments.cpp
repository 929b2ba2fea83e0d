#include "masters/Departaments.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masters/AnaliticaLogica.h"
#include "masters/Disseny.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"

using namespace masters;

namespace {

const bool registrat = registrarFinestraRegistre(QStringLiteral("Departaments"), [](QWidget* pare) {
  return std::make_unique<Departaments>(pare);
});

}  // namespace

Departaments::Departaments(QWidget* pare) : RegistreMestre(pare) {
  Q_UNUSED(registrat);
  setObjectName(QStringLiteral("Departaments"));
  setWindowTitle(QStringLiteral("Manteniment Departaments"));
  teCodi_ = new QLineEdit(this);
  teCodi_->setObjectName(QStringLiteral("teCodi"));
  teCodi_->setMaxLength(3);
  teDescripcio_ = new QLineEdit(this);
  teDescripcio_->setObjectName(QStringLiteral("teDescripcio"));
  teDescripcio_->setMaxLength(30);
  teDescripcio_->setMinimumWidth(pixels(4500));
  TextLliure(teDescripcio_);

  auto* capa = new QVBoxLayout(this);
  auto* camps = new QFormLayout;
  camps->addRow(QStringLiteral("Codi"), teCodi_);
  camps->addRow(QStringLiteral("Departament"), teDescripcio_);
  capa->addLayout(camps);
  botonsRegistre(this, capa, &btAceptar_, &btCancelar_);
  connect(btAceptar_, &QPushButton::clicked, this, &Departaments::acceptar);
  connect(btCancelar_, &QPushButton::pressed, this, &Departaments::cancelar);
  teCodi_->installEventFilter(this);
  InstallarConvencions(this);
  colorsDisseny(this);
}

void Departaments::preparar(bool Afeg, const QString& Subc) {
  afeg_ = Afeg;
  subc_ = Subc;
  cancelant_ = false;
  teCodi_->setReadOnly(false);
  teDescripcio_->clear();
  setWindowTitle(Afeg ? QStringLiteral("Afegir departament")
                      : QStringLiteral("Modificar departament") + Subc);
  teCodi_->setText(Afeg && Subc.isEmpty() ? QString() : Subc);
  AplicarColors(this);
}

void Departaments::showEvent(QShowEvent* e) {
  RegistreMestre::showEvent(e);
  if (!afeg_) carregarDepartament();
}

bool Departaments::eventFilter(QObject* objecte, QEvent* e) {
  if (objecte == teCodi_ && e->type() == QEvent::FocusOut) {
    const auto motiu = static_cast<QFocusEvent*>(e)->reason();
    if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) comprovarCodi();
  }
  return QDialog::eventFilter(objecte, e);
}

void Departaments::carregarDepartament() {
  {
    Rellotge rellotge;
    if (const auto d = DepartamentsLogica(Context::actual()).carregar(teCodi_->text())) {
      teCodi_->setText(d->codi);
      teDescripcio_->setText(d->nom);
    }
  }
  teCodi_->setReadOnly(true);
  teDescripcio_->setFocus();
}

void Departaments::comprovarCodi() {
  if (!afeg_ || cancelant_ || teCodi_->isReadOnly()) return;
  if (DepartamentsLogica(Context::actual()).existeix(teCodi_->text()))
    mostrarAvis(this, kDepartamentJaExisteix, kTitolComptabilitat, QStringLiteral("teCodi"));
}

void Departaments::acceptar() {
  // A code of the wrong length keeps the window open, so that it can be mended.
  const Avis a = DepartamentsLogica::comprovar(teCodi_->text(), teDescripcio_->text());
  if (mostrarAvis(this, a.text, a.titol, teCodi_->isReadOnly() ? QString() : a.camp)) return;
  // Adding never writes over a stored department.
  const bool afegint = afeg_ && !teCodi_->isReadOnly();
  QString error;
  bool ok;
  {
    Rellotge rellotge;
    const DepartamentsLogica logica(Context::actual());
    ok = afegint ? logica.afegir(teCodi_->text(), teDescripcio_->text(), &error)
                 : logica.desar(teCodi_->text(), teDescripcio_->text(), &error);
  }
  if (!ok && error == kDepartamentJaExisteix) {
    mostrarAvis(this, error, kTitolComptabilitat, QStringLiteral("teCodi"));
    return;
  }
  if (!ok) {
    // The window stays open with what was typed, to be saved again.
    mostrarError(this, error);
    return;
  }
  accept();
}

void Departaments::cancelar() {
  cancelant_ = true;
  if (!teCodi_->isReadOnly()) teCodi_->clear();
  QDialog::reject();
}
