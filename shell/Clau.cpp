#include "shell/Clau.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include "data/BaseDades.h"
#include "shell/Biblioteques.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");

void errorImprevist(QWidget* pare, const QString& descripcio) {
  Missatge(QMessageBox::Critical, kTitol,
           QStringLiteral("ERROR IMPREVIST. \n\n(%1)").arg(descripcio), QMessageBox::Ok, pare);
}

}  // namespace

ComprovacioClau comprovarClau(const QString& tecleig, const QString& desada, QChar lletra) {
  ComprovacioClau r;
  r.textCaixa = tecleig;
  const QString objectiu = desada.trimmed().toLower();
  const bool especial =
      !lletra.isNull() && !tecleig.isEmpty() && tecleig.back().toUpper() == lletra.toUpper();
  if (especial) {
    r.modeOficial = false;
    r.textCaixa.chop(1);
  }
  // A digest that could not be computed is empty and matches nothing.
  const auto coincideix = [&objectiu](const QString& text) {
    const QString d = CalcularMD5(text);
    return !d.isEmpty() && d == objectiu;
  };
  r.acceptada = coincideix(r.textCaixa) || (especial && coincideix(tecleig));
  return r;
}

bool senseClau(const QVariant& desada) {
  return desada.isNull() || desada.toString().trimmed().isEmpty();
}

std::optional<QVariant> llegirClauEmpresa(int empresa, QString* error) {
  QSqlQuery q(estat().BDFacturacio());
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral("SELECT \"Password\" FROM \"Empreses\" WHERE \"Empresa\" = ?")) ||
      !data::executar(q, {empresa}, error)) {
    if (error && error->isEmpty()) *error = q.lastError().text();
    return std::nullopt;
  }
  if (!q.next()) return std::nullopt;
  return q.value(0);
}

bool desarClauEmpresa(int empresa, const QString& digest, QString* error) {
  return data::executar(estat().BDFacturacio(),
                        QStringLiteral("UPDATE \"Empreses\" SET \"Password\" = ? "
                                       "WHERE \"Empresa\" = ?"),
                        {digest, empresa}, error);
}

Clau::Clau(QWidget* pare) : QDialog(pare) {
  setObjectName(QStringLiteral("Clau"));
  setWindowTitle(QStringLiteral("Tessimor - Clau d'accés a l'empresa"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  teEmpresa_ = new QLineEdit(this);
  teEmpresa_->setObjectName(QStringLiteral("teEmpresa"));
  teEmpresa_->setMaxLength(50);
  teEmpresa_->setEnabled(false);
  Label1_ = new QLabel(QStringLiteral("Password"), this);
  Label1_->setObjectName(QStringLiteral("Label1"));
  tePassword_ = new QLineEdit(this);
  tePassword_->setObjectName(QStringLiteral("tePassword"));
  tePassword_->setMaxLength(32);
  tePassword_->setEchoMode(QLineEdit::Password);
  tePassword_->installEventFilter(this);
  btAceptar_ = new QPushButton(QStringLiteral("Acceptar"), this);
  btAceptar_->setObjectName(QStringLiteral("btAceptar"));
  btSortir_ = new QPushButton(QStringLiteral("Sortir"), this);
  btSortir_->setObjectName(QStringLiteral("btSortir"));
  // Enter belongs to the password box alone; no button takes it.
  btAceptar_->setAutoDefault(false);
  btSortir_->setAutoDefault(false);

  auto* graella = new QGridLayout(this);
  graella->addWidget(teEmpresa_, 0, 0, 1, 2);
  graella->addWidget(Label1_, 1, 0, 1, 2);
  graella->addWidget(tePassword_, 2, 0, 1, 2);
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(btAceptar_);
  botons->addWidget(btSortir_);
  graella->addLayout(botons, 3, 0, 1, 2);

  setMinimumWidth(AmpladaTitol(this));

  connect(btAceptar_, &QPushButton::clicked, this, &Clau::acceptar);
  connect(btSortir_, &QPushButton::clicked, this, &Clau::sortir);
  connect(tePassword_, &QLineEdit::returnPressed, this, &Clau::acceptar);

  teEmpresa_->setText(estat().NomEmpresa);
  const auto desada = llegirClauEmpresa(estat().Empresa);
  if (desada && senseClau(*desada))
    Label1_->setText(QStringLiteral("Entrar nou password per l'empresa"));
  tePassword_->setFocus();
}

// No close box and no Esc: the window is left only by a password or "Sortir".
void Clau::reject() {
  if (sortit_) QDialog::reject();
}

bool Clau::eventFilter(QObject* objecte, QEvent* e) {
  if (objecte == tePassword_ && e->type() == QEvent::FocusIn) {
    QPointer<QLineEdit> caixa(tePassword_);
    QTimer::singleShot(0, this, [caixa] {
      if (caixa) caixa->selectAll();
    });
  }
  return QDialog::eventFilter(objecte, e);
}

void Clau::acceptar() {
  EstatTreball& e = estat();
  const auto entrarOficial = [&] {
    e.ModeOficial = true;
    MarcaModeEspecial(false);
    accept();
  };
  QString error;
  const auto desada = llegirClauEmpresa(e.Empresa, &error);
  if (!desada) {
    if (!error.isEmpty()) {
      errorImprevist(this, error);
      return;
    }
    // No row: nothing to check against, and so no special view either.
    entrarOficial();
    return;
  }
  if (senseClau(*desada)) {
    // The first password is stored exactly as typed, any last letter included.
    const QString digest = CalcularMD5(tePassword_->text());
    if (digest.isEmpty()) {
      errorImprevist(this, QStringLiteral("Digestor"));
      return;
    }
    if (!desarClauEmpresa(e.Empresa, digest, &error)) {
      errorImprevist(this, error);
      return;
    }
    // Setting a password checks none: the view stays official.
    entrarOficial();
    return;
  }
  const ComprovacioClau r =
      comprovarClau(tePassword_->text(), desada->toString(), lletraModeEspecial());
  e.ModeOficial = r.modeOficial;
  MarcaModeEspecial(!r.modeOficial);
  tePassword_->setText(r.textCaixa);
  if (r.acceptada) {
    accept();
    return;
  }
  Missatge(QMessageBox::Information, kTitol, QStringLiteral("Password incorrecte."),
           QMessageBox::Ok, this);
  tePassword_->setFocus();
  tePassword_->selectAll();
}

void Clau::sortir() {
  modificarRegistreConfig([](RegistreConfiguracio& r) { r.Empresa = 0; });
  sortit_ = true;
  QPointer<Clau> jo(this);
  TancarFormularis();
  estat().Empresa = 0;
  estat().ModeOficial = true;
  MarcaModeEspecial(false);
  ObrirBasesDades();
  if (jo) done(QDialog::Rejected);
}

bool DemanarClau() {
  auto* finestra = new Clau(FinestraPrincipal());
  finestra->setAttribute(Qt::WA_DeleteOnClose);
  // Only an accepted password accepts the dialog; "Sortir" and any other way
  // out give up the company.
  return finestra->exec() == QDialog::Accepted;
}
