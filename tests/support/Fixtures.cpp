#include "tests/support/Fixtures.h"

#include <QApplication>
#include <QDir>
#include <QSqlQuery>

#include "app/Installacio.h"
#include "data/BaseDades.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "tests/support/AvisosQt.h"

namespace tessimor::test {

void assegurarAplicacio() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nom[] = "tessimor-tests";
  static char* argv[] = {nom, nullptr};
  new QApplication(argc, argv);
}

void BaseDadesTest::SetUp() {
  assegurarAplicacio();
  dir_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(dir_->isValid());
  qputenv("TESSIMOR_DIR", dir_->path().toLocal8Bit());
  QString error;
  ASSERT_TRUE(prepararCarpetaDades(dir_->path(), &error)) << error.toStdString();
  QDir d(dir_->path());
  ASSERT_TRUE(data::obrir(data::kConnComptabilitat, d.filePath(kNomBDComptabilitat), &error))
      << error.toStdString();
  ASSERT_TRUE(data::obrir(data::kConnFacturacio, d.filePath(kNomBDFacturacio), &error))
      << error.toStdString();
  ASSERT_TRUE(data::obrir(data::kConnTemporal, d.filePath(QStringLiteral("Temporal.mdb")), &error))
      << error.toStdString();
  reiniciarEstat();
  EstatTreball& e = estat();
  e.CamiComptabilitat = d.filePath(kNomBDComptabilitat);
  e.CamiFacturacio = d.filePath(kNomBDFacturacio);
  e.AnyTreball = 2026;
  e.DecimalsTreball = 2;
  e.DigitsComptabilitat = 7;
  e.NomEmpresa = QStringLiteral("*");
  e.MonedaTreball = QStringLiteral("EUR");
}

BaseDadesTest::~BaseDadesTest() {
  const AvisosQt avisos;  // a connection still in use fails the test
  data::tancar(data::kConnComptabilitat);
  data::tancar(data::kConnFacturacio);
  data::tancar(data::kConnTemporal);
  reiniciarEstat();
  dir_.reset();
}

QSqlDatabase BaseDadesTest::comptabilitat() const { return data::bd(data::kConnComptabilitat); }
QSqlDatabase BaseDadesTest::facturacio() const { return data::bd(data::kConnFacturacio); }
QSqlDatabase BaseDadesTest::temporal() const { return data::bd(data::kConnTemporal); }

void BaseDadesTest::crearEmpresa(int empresa, const QString& nom, int digits, bool ambPla) {
  QString error;
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("INSERT INTO \"Empreses\" (\"Empresa\", \"Nom\", "
                                            "\"DígitsComptabilitat\", \"DadesEmpresa\") "
                                            "VALUES (?, ?, ?, ?)"),
                             {empresa, nom, digits, empresa}, &error))
      << error.toStdString();
  EstatTreball& e = estat();
  e.Empresa = empresa;
  e.NomEmpresa = nom;
  e.DigitsComptabilitat = static_cast<int16_t>(digits);
  e.DadesEmpresa = empresa;
  if (!ambPla) return;
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", "
                                            "\"Codi\", \"Titol\") SELECT ?, ?, \"Codi\", "
                                            "\"Titol\" FROM \"PGCinicial\""),
                             {empresa, e.AnyTreball}, &error))
      << error.toStdString();
}

void BaseDadesTest::afegirCompte(const QString& codi, const QString& titol) {
  QString error;
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", \"Codi\", \"Titol\") "
                     "VALUES (?, ?, ?, ?)"),
      {estat().Empresa, estat().AnyTreball, codi, titol}, &error))
      << error.toStdString();
}

void BaseDadesTest::afegirComptes(std::initializer_list<const char*> codis) {
  for (const char* c : codis)
    afegirCompte(QString::fromLatin1(c), QStringLiteral("TITOL ") + QString::fromLatin1(c));
}

double BaseDadesTest::saldo(const QString& codi, const QString& columna) const {
  return data::valor(comptabilitat(),
                     QStringLiteral("SELECT \"%1\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                                    "\"AnyTreball\" = ? AND \"Codi\" = ?")
                         .arg(columna),
                     {estat().Empresa, estat().AnyTreball, codi}, 0.0)
      .toDouble();
}

}  // namespace tessimor::test
