#include "shell/Opcions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "data/BaseDades.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

namespace {

// The members of FilaOpcions in field order.
constexpr bool FilaOpcions::*kMembres[] = {
    &FilaOpcions::CentreCost,      &FilaOpcions::BalancosAbreujats, &FilaOpcions::BalancosAmbCodis,
    &FilaOpcions::SaldosZeroBAP,   &FilaOpcions::SaldosZeroBSS,     &FilaOpcions::Acumulats,
    &FilaOpcions::Nivell1,         &FilaOpcions::Nivell2,           &FilaOpcions::Nivell3,
    &FilaOpcions::NivellSubcompte,
};

struct Casella {
  const char* nom;
  const char* text;
};
// In field order, as the boxes are tied to the fields.
constexpr Casella kCaselles[] = {
    {"ckCC",
     "Treballar amb centres de cost  (S'activaran cada vegada que s'introdueixi un compte de "
     "despeses o d'ingressos)"},
    {"ckAbreujats", "Balanços Abreujats"},
    {"ckCodis", "Reflexar codis"},
    {"ckSZAP", "Veure saldos a zero"},
    {"ckSZBSS", "Veure saldos zero"},
    {"ckAcumulats", "Veure Acumulats"},
    {"ckN1", "Nivell 1"},
    {"ckN2", "Nivell 2"},
    {"ckN3", "Nivell 3"},
    {"ckNS", "Nivell Subcompte"},
};

QString llistaCamps(const QString& separador, const QString& sufix = QString()) {
  QStringList l;
  for (const QString& c : campsOpcions()) l << QStringLiteral("\"%1\"").arg(c) + sufix;
  return l.join(separador);
}

}  // namespace

const std::array<QString, 10>& campsOpcions() {
  static const std::array<QString, 10> k = {QStringLiteral("CentreCost"),
                                            QString::fromUtf8("BalançosAbreujats"),
                                            QString::fromUtf8("BalançosAmbCodis"),
                                            QStringLiteral("SaldosZeroBAP"),
                                            QStringLiteral("SaldosZeroBSS"),
                                            QStringLiteral("Acumulats"),
                                            QStringLiteral("Nivell1"),
                                            QStringLiteral("Nivell2"),
                                            QStringLiteral("Nivell3"),
                                            QStringLiteral("NivellSubcompte")};
  return k;
}

bool& campOpcio(FilaOpcions& f, size_t i) { return f.*kMembres[i]; }

FilaOpcions opcionsPerDefecte() {
  FilaOpcions f;
  f.BalancosAmbCodis = true;
  f.SaldosZeroBSS = true;
  f.Acumulats = true;
  f.Nivell3 = true;
  f.NivellSubcompte = true;
  return f;
}

std::optional<FilaOpcions> llegirOpcions(QSqlDatabase db, int empresa, QString* error) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral("SELECT %1 FROM \"Opcions\" WHERE \"Empresa\" = ?")
                     .arg(llistaCamps(QStringLiteral(", ")))) ||
      !data::executar(q, {empresa}, error)) {
    if (error && error->isEmpty()) *error = q.lastError().text();
    return std::nullopt;
  }
  if (!q.next()) return std::nullopt;
  FilaOpcions f;
  // Only a stored True sets an option; Null counts as not set.
  for (size_t i = 0; i < campsOpcions().size(); ++i)
    campOpcio(f, i) = !q.isNull(static_cast<int>(i)) && q.value(static_cast<int>(i)).toInt() != 0;
  return f;
}

bool desarOpcions(QSqlDatabase db, int empresa, const FilaOpcions& f, QString* error) {
  data::Transaccio t(db);
  if (!t.ok()) {
    if (error) *error = t.error();
    return false;
  }
  QVariantList valors;
  FilaOpcions copia = f;
  for (size_t i = 0; i < campsOpcions().size(); ++i) valors << (campOpcio(copia, i) ? 1 : 0);
  const qlonglong n =
      data::valor(db, QStringLiteral("SELECT COUNT(*) FROM \"Opcions\" WHERE \"Empresa\" = ?"),
                  {empresa}, 0)
          .toLongLong();
  bool ok = false;
  if (n > 0) {
    valors << empresa;
    ok = data::executar(db,
                        QStringLiteral("UPDATE \"Opcions\" SET %1 WHERE \"Empresa\" = ?")
                            .arg(llistaCamps(QStringLiteral(", "), QStringLiteral(" = ?"))),
                        valors, error);
  } else {
    valors.prepend(empresa);
    QStringList marques(static_cast<qsizetype>(campsOpcions().size()) + 1, QStringLiteral("?"));
    ok = data::executar(db,
                        QStringLiteral("INSERT INTO \"Opcions\" (\"Empresa\", %1) VALUES (%2)")
                            .arg(llistaCamps(QStringLiteral(", ")), marques.join(u',')),
                        valors, error);
  }
  return ok && t.commit(error);
}

Opcions::Opcions(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("Opcions"));
  setWindowTitle(QStringLiteral("Opcions"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Fixed border and no close box: the window is left by its two buttons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  for (size_t i = 0; i < caselles_.size(); ++i) {
    caselles_[i] = new QCheckBox(QString::fromUtf8(kCaselles[i].text), this);
    caselles_[i]->setObjectName(QString::fromLatin1(kCaselles[i].nom));
  }
  auto* grupBalancos = new QGroupBox(QString::fromUtf8("Balanços A/P i P/G"), this);
  auto* lBalancos = new QVBoxLayout(grupBalancos);
  for (size_t i = 1; i <= 3; ++i) lBalancos->addWidget(caselles_[i]);
  lBalancos->addStretch();
  auto* grupBss = new QGroupBox(QString::fromUtf8("Balanços Sumes i Saldos"), this);
  auto* lBss = new QVBoxLayout(grupBss);
  for (size_t i = 4; i < caselles_.size(); ++i) lBss->addWidget(caselles_[i]);
  auto* llistats = new QGroupBox(QStringLiteral("Parametres de llistats"), this);
  auto* lLlistats = new QHBoxLayout(llistats);
  lLlistats->addWidget(grupBalancos);
  lLlistats->addWidget(grupBss);

  btAceptar_ = new QPushButton(QStringLiteral("Acceptar"), this);
  btAceptar_->setObjectName(QStringLiteral("btAceptar"));
  btAceptar_->setDefault(true);
  btSortir_ = new QPushButton(QStringLiteral("Cancelar"), this);
  btSortir_->setObjectName(QStringLiteral("btSortir"));
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(btAceptar_);
  botons->addWidget(btSortir_);

  auto* l = new QVBoxLayout(this);
  l->addWidget(caselles_[0]);
  l->addWidget(llistats);
  l->addLayout(botons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(btAceptar_, &QPushButton::clicked, this, &Opcions::acceptar);
  // Nothing is pending outside the boxes: a row not stored is simply dropped.
  connect(btSortir_, &QPushButton::clicked, this, &QWidget::close);

  // A company without its row starts from the defaults of a new row.
  const FilaOpcions f =
      llegirOpcions(estat().BDComptabilitat(), estat().Empresa).value_or(opcionsPerDefecte());
  FilaOpcions copia = f;
  for (size_t i = 0; i < caselles_.size(); ++i) caselles_[i]->setChecked(campOpcio(copia, i));
  PosarColorFons(this, kColorFonsPerDefecte);
  for (QCheckBox* c : caselles_) PosarColorLletra(c, kColorLletraPerDefecte);
  AplicarColors(this);
}

FilaOpcions Opcions::fila() const {
  FilaOpcions f;
  for (size_t i = 0; i < caselles_.size(); ++i) campOpcio(f, i) = caselles_[i]->isChecked();
  return f;
}

void Opcions::acceptar() {
  const FilaOpcions f = fila();
  EstatTreball& e = estat();
  QString error;
  if (!desarOpcions(e.BDComptabilitat(), e.Empresa, f, &error)) {
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"),
             QStringLiteral("ERROR IMPREVIST. \n\n(%1)").arg(error), QMessageBox::Ok, this);
    return;
  }
  // The working state follows the row only once it is stored.
  e.AmbCentresCost = f.CentreCost;
  HabilitarCentresCost(e.AmbCentresCost);
  close();
}

namespace {
const bool kRegistrat = registrarFinestra(
    QStringLiteral("Opcions"), [](const QString&) { return static_cast<QWidget*>(new Opcions); });
}  // namespace
