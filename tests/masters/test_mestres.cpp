#include <gtest/gtest.h>

#include "data/BaseDades.h"
#include "masters/AnaliticaLogica.h"
#include "masters/ConceptesLogica.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

using namespace masters;

namespace {

class MestresTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
  }
  Context ctx() const { return Context::actual(); }
  int compta(const QString& taula) const {
    return data::valor(comptabilitat(), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(taula))
        .toInt();
  }
};

// ---- Standard entry texts ----

TEST_F(MestresTest, AddingAnExistingTextRewritesItsRow) {
  ConceptesLogica l(ctx());
  const qint64 codi = l.desar(true, std::nullopt, "Pagament factura");
  ASSERT_GT(codi, 0);
  EXPECT_EQ(l.carregar("PAGAMENT FACTURA")->text, "PAGAMENT FACTURA");
  EXPECT_EQ(l.desar(true, std::nullopt, "pagament factura"), codi);
  EXPECT_EQ(compta("Conceptes"), 1);

  // Modifying keeps the number and stores the new text in upper case.
  EXPECT_EQ(l.desar(false, codi, "Pagament factura a proveïdor´s"), codi);
  EXPECT_EQ(l.carregar("pagament factura a proveïdor´s")->codi, codi);
  EXPECT_EQ(l.carregar("PAGAMENT FACTURA A PROVEÏDOR´S")->text, "PAGAMENT FACTURA A PROVEÏDOR´S");
  EXPECT_EQ(compta("Conceptes"), 1);

  EXPECT_EQ(ConceptesLogica::comprovar("   ").text,
            "La descripció del concepte no pot estar en blanc");
  EXPECT_TRUE(ConceptesLogica::comprovar("x").ok());
}

// ---- Departments ----

TEST_F(MestresTest, DepartmentsAreUpperCasePerCompanyAndRewrittenWhenAddedAgain) {
  DepartamentsLogica l(ctx());
  ASSERT_TRUE(l.desar("adm", "administració"));
  EXPECT_TRUE(l.existeix("ADM"));
  EXPECT_TRUE(l.existeix("adm"));
  ASSERT_TRUE(l.desar("Adm", "administració general"));
  EXPECT_EQ(compta("Departaments"), 1);

  EXPECT_EQ(l.carregar("ADM")->nom, "ADMINISTRACIÓ GENERAL");
  EXPECT_EQ(l.carregar("ADM")->codi, "ADM");

  Context altra = ctx();
  altra.empresa = 2;
  EXPECT_FALSE(DepartamentsLogica(altra).existeix("ADM"));
  ASSERT_TRUE(DepartamentsLogica(altra).desar("ADM", "altra"));
  EXPECT_EQ(compta("Departaments"), 2);
  EXPECT_EQ(l.carregar("ADM")->nom, "ADMINISTRACIÓ GENERAL");

  // Adding never writes over a stored code; a new one is added.
  QString error;
  EXPECT_FALSE(l.afegir("adm", "una altra", &error));
  EXPECT_EQ(error, kDepartamentJaExisteix);
  EXPECT_EQ(l.carregar("ADM")->nom, "ADMINISTRACIÓ GENERAL");
  EXPECT_TRUE(l.afegir("VEN", "vendes"));
  EXPECT_EQ(compta("Departaments"), 3);
}

TEST_F(MestresTest, DepartmentChecks) {
  const struct {
    const char* codi;
    const char* nom;
    const char* missatge;
  } casos[] = {
      {"ADM", "", "La descripció del departament no pot estar en blanc"},
      {"AD", "X", "La longitud del codi de deparatament ha de ser de 3 dígits"},
      {" AD", "X", "La longitud del codi de deparatament ha de ser de 3 dígits"},
      {"AD ", "X", "La longitud del codi de deparatament ha de ser de 3 dígits"},
      {"ADM", "X", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(DepartamentsLogica::comprovar(c.codi, c.nom).text, QString::fromUtf8(c.missatge))
        << c.codi;
  EXPECT_EQ(DepartamentsLogica::comprovar("AD", "X").camp, "teCodi");
}

// ---- Projects ----

TEST_F(MestresTest, ProjectCodeBudgetAndType) {
  ProjectesLogica l(ctx());
  SaldoProjecte s = calcularSaldoProjecte("1500,5", "1000");
  EXPECT_EQ(s.despeses, "1.500,5");
  EXPECT_EQ(s.ingressos, "1.000");
  EXPECT_EQ(s.saldo, "-500,5");
  ASSERT_TRUE(l.desar("adm", "obra1", "reforma", s.despeses, s.ingressos, s.saldo));
  std::optional<Projecte> p = l.carregar("ADM-OBRA1");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->departament, "ADM");
  EXPECT_EQ(p->projecte, "OBRA1");
  EXPECT_EQ(p->descripcio, "REFORMA");
  EXPECT_DOUBLE_EQ(p->despeses, 1500.5);
  EXPECT_DOUBLE_EQ(p->ingressos, 1000);
  EXPECT_DOUBLE_EQ(p->pressupost, -500.5);
  EXPECT_EQ(p->tipus, "D");

  // Equal amounts: zero balance, type "I"; saving an existing code rewrites it.
  EXPECT_TRUE(l.existeix("ADM", "obra1"));
  s = calcularSaldoProjecte("200", "200");
  EXPECT_EQ(s.saldo, "0");
  ASSERT_TRUE(l.desar("ADM", "OBRA1", "reforma", s.despeses, s.ingressos, s.saldo));
  EXPECT_EQ(compta("Projectes"), 1);
  QString error;
  EXPECT_FALSE(l.afegir("adm", "obra1", "una altra", "0", "0", "0", &error));
  EXPECT_EQ(error, kDepartamentJaExisteix);
  EXPECT_EQ(l.carregar("ADM-OBRA1")->descripcio, "REFORMA");
  EXPECT_EQ(l.carregar("ADM-OBRA1")->tipus, "I");
  EXPECT_DOUBLE_EQ(l.carregar("ADM-OBRA1")->pressupost, 0);

  ASSERT_TRUE(l.desar("ven", "abcdef", "sis", "0", "0", "0"));
  EXPECT_EQ(ProjectesLogica::codi("ven", "abcdef"), "VEN-ABCDEF");
  EXPECT_EQ(ProjectesLogica::codi("ven", "abcdef").size(), 10);
  EXPECT_EQ(l.carregar("VEN-ABCDEF")->projecte, "ABCDEF");
}

TEST_F(MestresTest, ProjectAmountsThatAreNoNumberBecomeZero) {
  const SaldoProjecte s = calcularSaldoProjecte("abc", "");
  EXPECT_EQ(s.despeses, "0");
  EXPECT_EQ(s.ingressos, "0");
  EXPECT_EQ(s.saldo, "0");
  EXPECT_EQ(calcularSaldoProjecte("1.250,75", "-10").saldo, "-1.260,75");
}

TEST_F(MestresTest, ProjectChecks) {
  EXPECT_EQ(ProjectesLogica::comprovar("", "").text,
            "La descripció del projecte no pot estar en blanc");
  EXPECT_EQ(ProjectesLogica::comprovar(" ", "x").text, "El projecte no pot estar en blanc");
  EXPECT_EQ(ProjectesLogica::comprovar(" ", "x").titol, "Tessimor");
  ProjectesLogica l(ctx());
  EXPECT_FALSE(l.departamentExisteix("ADM"));
  ASSERT_TRUE(DepartamentsLogica(ctx()).desar("ADM", "x"));
  EXPECT_TRUE(l.departamentExisteix("adm"));
}

// ---- Cost centres ----

class CentresCostTest : public MestresTest {
 protected:
  void distribucio(const QString& centre, const QString& data, const QString& tipus, double import,
                   bool esp = false, int empresa = 1) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        "INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", \"CentreCost\", "
        "\"Subcompte\", \"Tipus\", \"Percentatge\", \"Import\") VALUES (?, 1, ?, ?, ?, "
        "'6000001', ?, 0, ?)",
        {empresa, data, esp, centre, tipus, import}));
  }
};

TEST_F(CentresCostTest, MonthlyResultsCountTheWorkingYearsDistributionsOfBothSeries) {
  distribucio("TALLER", "2026-03-04", "D", 100);
  distribucio("TALLER", "2026-03-20", "H", 250);
  distribucio("TALLER", "2026-05-01", "D", 40, true);
  distribucio("TALLER", "2026-12-31", "H", 7.5);
  distribucio("TALLER", "2025-03-10", "H", 1000);  // another year
  distribucio("TALLER", "2027-01-01", "H", 1000);
  distribucio("OFICINA", "2026-03-10", "H", 1000);           // another centre
  distribucio("TALLER", "2026-03-10", "H", 1000, false, 2);  // another company

  CentresCostLogica l(ctx());
  const std::array<double, 12> m = l.resultatsMensuals("TALLER");
  EXPECT_DOUBLE_EQ(m[2], 150);
  EXPECT_DOUBLE_EQ(m[4], -40);
  EXPECT_DOUBLE_EQ(m[11], 7.5);
  EXPECT_DOUBLE_EQ(m[0], 0);
  EXPECT_EQ(l.formatMes(m[2]), "150,00");
  EXPECT_EQ(l.formatMes(-1234.5), "-1.234,50");
}

TEST_F(CentresCostTest, SavingRewritesAnExistingCodeAndKeepsAnEmptyEndDateEmpty) {
  CentresCostLogica l(ctx());
  ASSERT_TRUE(l.desar("taller", "taller mecànic", "01/01/26", "", "ACTIU"));
  std::optional<CentreCost> c = l.carregar("TALLER");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->codi, "TALLER");
  EXPECT_EQ(c->nom, "TALLER MECÀNIC");
  EXPECT_EQ(c->dataAlta, QDate(2026, 1, 1));
  EXPECT_FALSE(c->dataBaixa.isValid());
  EXPECT_EQ(c->estat, "ACTIU");

  // Adding never writes over it, whatever the case of the code.
  QString error;
  EXPECT_FALSE(l.afegir(" Taller", "altre", "01/03/26", "", "", &error));
  EXPECT_EQ(error, kCentreJaExisteix);
  EXPECT_EQ(l.carregar("TALLER")->nom, "TALLER MECÀNIC");
  ASSERT_TRUE(l.afegir("oficina", "oficina", "01/03/26", "", ""));
  EXPECT_EQ(compta("Centres Cost"), 2);

  ASSERT_TRUE(l.desar("TALLER", "taller", "010226", "31/12/26", "BAIXA"));
  EXPECT_EQ(compta("Centres Cost"), 2);
  c = l.carregar("TALLER");
  EXPECT_EQ(c->dataAlta, QDate(2026, 2, 1));
  EXPECT_EQ(c->dataBaixa, QDate(2026, 12, 31));
  EXPECT_EQ(c->nom, "TALLER");
}

TEST_F(CentresCostTest, Checks) {
  const struct {
    const char* codi;
    const char* nom;
    const char* alta;
    const char* baixa;
    const char* missatge;
    const char* camp;
  } casos[] = {
      {"T", " ", "01/01/26", "", "La descripció del centre de cost no pot estar en blanc", ""},
      {" ", "N", "01/01/26", "", "El codi de centre de cost no pot estar en blanc", "teCC"},
      {"T", "N", "31/02/26", "", "La data d'alta no és correcte", "teDataAlta"},
      {"T", "N", "", "", "La data d'alta no és correcte", "teDataAlta"},
      {"T", "N", "01/01/26", "32/12/26", "La data de baixa no és correcte", "teDataBaixa"},
      {"T", "N", "01/01/26", "", "", ""},
      {"T", "N", "01/01/26", "31/12/26", "", ""},
      // Typed as the journal's date box takes it.
      {"T", "N", "010126", "311226", "", ""},
      {"T", "N", "010126", "321226", "La data de baixa no és correcte", "teDataBaixa"},
  };
  for (const auto& c : casos) {
    const Avis a = CentresCostLogica::comprovar(c.codi, c.nom, c.alta, c.baixa);
    EXPECT_EQ(a.text, QString::fromUtf8(c.missatge)) << c.alta << " " << c.baixa;
    EXPECT_EQ(a.camp, QString::fromLatin1(c.camp)) << c.alta << " " << c.baixa;
  }
}

}  // namespace
