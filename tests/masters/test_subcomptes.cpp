#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "data/BaseDades.h"
#include "masters/Subcomptes.h"
#include "masters/SubcomptesLogica.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Fixtures.h"

using namespace masters;

namespace {

class SubcomptesTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    // Company 2 keeps its customers and suppliers under company 1.
    crearEmpresa(2, QStringLiteral("PROVA"), 7, false);
    estat().DadesEmpresa = 1;
    afegirMP(QStringLiteral("430"), QStringLiteral("Clients"));
    afegirMP(QStringLiteral("400"), QStringLiteral("Proveïdors"));
    afegirMP(QStringLiteral("5720"), QStringLiteral("Bancs"));
    for (const char* c : {"431", "436", "441", "401"}) afegirMP(QString::fromLatin1(c), "Altres");
  }

  void afegirMP(const QString& compte, const QString& descripcio, int empresa = 2) {
    ASSERT_TRUE(data::executar(comptabilitat(),
                               "INSERT INTO \"MP\" (\"Empresa\", \"Compte\", \"Descripcio\") "
                               "VALUES (?, ?, ?)",
                               {empresa, compte, descripcio}));
  }

  SubcomptesLogica logica() const { return SubcomptesLogica(Context::actual()); }

  // One row of an invoicing table as field name -> value.
  QVariantMap fila(const QString& sql, const QVariantList& valors) const {
    QSqlQuery q(facturacio());
    q.prepare(sql);
    EXPECT_TRUE(data::executar(q, valors));
    QVariantMap m;
    if (!q.next()) return m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), q.value(i));
    return m;
  }
  QVariantMap client(qint64 codi) const {
    return fila("SELECT * FROM \"Clients\" WHERE \"Empresa\" = 1 AND \"CodiDeClient\" = ?", {codi});
  }
  QVariantMap proveidor(qint64 codi) const {
    return fila("SELECT * FROM \"Proveïdors\" WHERE \"Empresa\" = 1 AND \"CodiDeProveïdor\" = ?",
                {codi});
  }
  int compta(QSqlDatabase db, const QString& sql) const { return data::valor(db, sql).toInt(); }

  static Subcompte nou(const QString& codi, const QString& descripcio) {
    Subcompte s;
    s.codi = codi;
    s.descripcio = descripcio;
    s.dades.nif = QStringLiteral("12345678z");
    s.dades.adreca = QStringLiteral("carrer ample, 3");
    s.dades.poblacio = QStringLiteral("girona");
    s.dades.codiPostal = QStringLiteral("17a01");
    s.dades.provincia = QStringLiteral("Girona");
    s.dades.banc = QStringLiteral("0081");
    s.dades.sucursal = QStringLiteral("0012");
    s.dades.digitControl = QStringLiteral("45");
    s.dades.compteCorrent = QStringLiteral("1234567890");
    s.dades.formaPagament = FormaPagament::perDefecte();
    s.dades.descompte = QStringLiteral("12");
    s.dades.prontePagament = QStringLiteral("x");
    return s;
  }
};

TEST_F(SubcomptesTest, NewCustomerWritesChartRowAndCustomerWithCreationDefaults) {
  const ResultatDesar r = logica().desar(nou("4300001", "client u, s.a."));
  ASSERT_TRUE(r.ok) << r.error.toStdString();

  EXPECT_EQ(data::valor(comptabilitat(),
                        "SELECT \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = 2 AND \"AnyTreball\" = "
                        "2026 AND \"Codi\" = '4300001'")
                .toString(),
            "CLIENT U, S.A.");
  EXPECT_EQ(saldo("4300001", "SD05") + saldo("4300001", "NH12"), 0.0);

  const QVariantMap c = client(4300001);
  ASSERT_FALSE(c.isEmpty());
  EXPECT_EQ(c["Nom"].toString(), "CLIENT U, S.A.");
  EXPECT_EQ(c["NomComercial"].toString(), "CLIENT U, S.A.");
  EXPECT_EQ(c["nif"].toString(), "12345678Z");
  EXPECT_EQ(c["adreça"].toString(), "CARRER AMPLE, 3");
  EXPECT_EQ(c["població"].toString(), "GIRONA");
  EXPECT_EQ(c["codipostal"].toString(), "17a01");
  EXPECT_EQ(c["Província"].toString(), "Girona");
  EXPECT_EQ(c["FormaPagament"].toString(), "01000000000000");
  EXPECT_EQ(c["%Descompte"].toInt(), 12);
  EXPECT_EQ(c["%PagAvançat"].toInt(), 0);
  EXPECT_EQ(c["CodiBanc"].toString(), "0081");
  EXPECT_EQ(c["CodiSucursal"].toString(), "0012");
  EXPECT_EQ(c["DigitControl"].toString(), "45");
  EXPECT_EQ(c["CompteCorrent"].toString(), "1234567890");
  EXPECT_EQ(c["CòpiesFactura"].toInt(), 1);
  EXPECT_EQ(c["TarifaPreus"].toInt(), 1);
  EXPECT_EQ(c["AlbaransAmbPreus"].toInt(), 1);
  for (const char* b : {"RecàrrecEquivalència", "ImpNota", "ImpMonRef"})
    EXPECT_EQ(c[QString::fromUtf8(b)].toInt(), 0) << b;
  for (const char* t : {"Pais", "NomDeContacte", "CàrrecContacte", "Telèfon", "Fax", "Email",
                        "Notes", "Transportista", "NomEntrega", "AdreçaEntrega", "PoblacioEntrega",
                        "ProvinciaEntrega", "CodiPostalEntrega", "Telèfon1", "Portàtil"}) {
    EXPECT_FALSE(c[QString::fromUtf8(t)].isNull()) << t;
    EXPECT_EQ(c[QString::fromUtf8(t)].toString(), "") << t;
  }
  // Under the master-data company only.
  EXPECT_EQ(compta(facturacio(), "SELECT count(*) FROM \"Clients\""), 1);
}

TEST_F(SubcomptesTest, SavingAgainRewritesTheBoxFieldsAndKeepsTheRest) {
  ASSERT_TRUE(logica().desar(nou("4300001", "client u")).ok);
  ASSERT_TRUE(data::executar(facturacio(),
                             "UPDATE \"Clients\" SET \"CòpiesFactura\" = 3, \"Telèfon\" = '972' "
                             "WHERE \"CodiDeClient\" = 4300001"));
  ASSERT_TRUE(data::executar(comptabilitat(),
                             "UPDATE \"Pla\" SET \"SD03\" = 150, \"NH01\" = 7 WHERE \"Codi\" = "
                             "'4300001'"));
  Subcompte s = nou("4300001", "client reanomenat");
  s.dades.descompte.clear();
  s.dades.banc = QStringLiteral("2100");
  s.dades.formaPagament = FormaPagament::llegir(QStringLiteral("03030030051525"));
  ASSERT_TRUE(logica().desar(s).ok);

  const QVariantMap c = client(4300001);
  EXPECT_EQ(c["Nom"].toString(), "CLIENT REANOMENAT");
  EXPECT_EQ(c["NomComercial"].toString(), "CLIENT U");
  EXPECT_EQ(c["CodiBanc"].toString(), "2100");
  EXPECT_EQ(c["FormaPagament"].toString(), "03030030051525");
  EXPECT_EQ(c["%Descompte"].toInt(), 0);
  EXPECT_EQ(c["CòpiesFactura"].toInt(), 3);
  EXPECT_EQ(c["Telèfon"].toString(), "972");
  EXPECT_EQ(compta(facturacio(), "SELECT count(*) FROM \"Clients\""), 1);
  EXPECT_EQ(saldo("4300001", "SD03"), 150);
  EXPECT_EQ(saldo("4300001", "NH01"), 7);
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 1);
}

TEST_F(SubcomptesTest, NewSupplierGetsItsOwnDefaultsAndNoBankData) {
  ASSERT_TRUE(logica().desar(nou("4000007", "proveïdor set")).ok);
  const QVariantMap p = proveidor(4000007);
  ASSERT_FALSE(p.isEmpty());
  EXPECT_EQ(p["Nom"].toString(), "PROVEÏDOR SET");
  EXPECT_EQ(p["TarifaPreus"].toInt(), 0);
  EXPECT_EQ(p["Telèfon2"].toString(), "");
  EXPECT_EQ(p["Mòbil"].toString(), "");
  EXPECT_EQ(p["FormaPagament"].toString(), "01000000000000");
  EXPECT_FALSE(p.contains("CodiBanc"));
  EXPECT_EQ(compta(facturacio(), "SELECT count(*) FROM \"Clients\""), 0);
}

TEST_F(SubcomptesTest, CodesOutsideBothListsWriteTheChartRowOnly) {
  for (const char* codi : {"4310001", "4360001", "4410001", "4010001", "5720001"}) {
    ASSERT_TRUE(logica().desar(nou(QString::fromLatin1(codi), "altre")).ok) << codi;
    EXPECT_EQ(classificar(QString::fromLatin1(codi)), TipusSubcompte::Altre) << codi;
  }
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 5);
  EXPECT_EQ(compta(facturacio(), "SELECT count(*) FROM \"Clients\"") +
                compta(facturacio(), "SELECT count(*) FROM \"Proveïdors\""),
            0);
}

TEST_F(SubcomptesTest, ClassifiesByTheFirstThreeDigits) {
  for (const char* c : {"430", "432", "433", "434", "435", "440", "445"})
    EXPECT_EQ(classificar(QString::fromLatin1(c) + "0001"), TipusSubcompte::Client) << c;
  for (const char* c : {"400", "402", "403", "404", "405", "410"})
    EXPECT_EQ(classificar(QString::fromLatin1(c) + "0001"), TipusSubcompte::Proveidor) << c;
  for (const char* c : {"431", "436", "439", "441", "444", "401", "406", "409"})
    EXPECT_EQ(classificar(QString::fromLatin1(c) + "0001"), TipusSubcompte::Altre) << c;
}

TEST_F(SubcomptesTest, AFailedInvoicingWriteLeavesNeitherRow) {
  // An invoicing database that refuses the customer row.
  ASSERT_TRUE(data::executar(facturacio(),
                             "CREATE TRIGGER refusa BEFORE INSERT ON \"Clients\" BEGIN "
                             "SELECT RAISE(ABORT, 'disc ple'); END"));
  const ResultatDesar r = logica().desar(nou("4300001", "client"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.parcial);
  EXPECT_TRUE(r.error.contains("disc ple")) << r.error.toStdString();
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 0);
  EXPECT_EQ(compta(facturacio(), "SELECT count(*) FROM \"Clients\""), 0);
}

TEST_F(SubcomptesTest, TwelveDigitCodesFitTheCustomerNumber) {
  estat().DigitsComptabilitat = 12;
  ASSERT_TRUE(logica().desar(nou("430000000123", "llarg")).ok);
  EXPECT_FALSE(client(430000000123LL).isEmpty());
  EXPECT_EQ(SubcomptesLogica::seguentCodi("430000000123"), "430000000124");
}

TEST_F(SubcomptesTest, CompletesTheTypedCode) {
  const struct {
    const char* text;
    const char* codi;
  } casos[] = {{"43", "4300000"},
               {"4300", "4300000"},
               {"4300001", "4300001"},
               {"43000011", "4300001"},
               {"43 ", "43"},
               {"       ", ""},
               {"", ""}};
  for (const auto& c : casos)
    EXPECT_EQ(completarCodi(QString::fromLatin1(c.text), 7), QString::fromLatin1(c.codi)) << c.text;
}

TEST_F(SubcomptesTest, HintGivesTheHighestCodeOfTheAccountInTheWorkingYearAndCompany) {
  afegirCompte("430", "CLIENTS");
  afegirCompte("4300001", "U");
  afegirCompte("4300012", "DOTZE");
  afegirCompte("4310099", "ALTRE COMPTE");
  ASSERT_TRUE(
      data::executar(comptabilitat(),
                     "INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", \"Codi\", \"Titol\") "
                     "VALUES (2, 2025, '4300500', 'ANY PASSAT'), "
                     "(3, 2026, '4300600', 'ALTRA EMPRESA')"));
  EXPECT_EQ(logica().ultimDelCompte("430"), "4300012");
  EXPECT_EQ(logica().ultimDelCompte("470"), "");
  EXPECT_EQ(SubcomptesLogica::textUltim("430", "4300012"), "Ultim del compte 430 --> 4300012");
  afegirCompte("9990001", "NOU-CENTS");
  EXPECT_EQ(logica().ultimDelCompte("999"), "9990001");
}

TEST_F(SubcomptesTest, CodeCheckRefusesWithoutBalanceStructureOrWhenItExists) {
  SubcomptesLogica l = logica();
  ComprovacioCodi r = l.comprovarCodi("47");
  EXPECT_EQ(r.codi, "4700000");
  EXPECT_EQ(r.avis.text, kAvisSenseMassa);
  EXPECT_EQ(r.avis.titol, "Tessimor");
  EXPECT_EQ(r.avis.text,
            "Aquest subcompte no té el seu corresponent compte en les masses patrimonials.\n"
            "Primer s'haurà de donar d'alta la massa patrimonial.");

  // The four-digit line is enough.
  r = l.comprovarCodi("5720003");
  EXPECT_TRUE(r.avis.ok());
  EXPECT_EQ(r.massa.value_or(""), "Bancs");

  afegirCompte("4300001", "U");
  r = l.comprovarCodi("4300001");
  EXPECT_EQ(r.avis.text, "Aquest compte o subcompte ja existeix.");

  // Another company's structure does not count.
  afegirMP("480", "Altra", 5);
  EXPECT_EQ(l.comprovarCodi("48").avis.text, kAvisSenseMassa);
  // A blank code passes without a message.
  EXPECT_TRUE(l.comprovarCodi("       ").avis.ok());
}

TEST_F(SubcomptesTest, CodeCheckOfANewCustomerFindsTheInvoicingRow) {
  ASSERT_TRUE(data::executar(facturacio(),
                             "INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", \"Nom\", "
                             "\"nif\", \"FormaPagament\", \"%Descompte\", \"CodiBanc\") "
                             "VALUES (1, 4300009, 'JA HI ERA', 'B1', '0203', 5, '0049')"));
  const ComprovacioCodi r = logica().comprovarCodi("4300009");
  ASSERT_TRUE(r.avis.ok());
  EXPECT_EQ(r.tipus, TipusSubcompte::Client);
  ASSERT_TRUE(r.facturacio);
  EXPECT_EQ(r.facturacio->nom, "JA HI ERA");
  EXPECT_EQ(r.facturacio->banc, "0049");
  EXPECT_EQ(r.facturacio->descompte, "5");
  EXPECT_EQ(r.facturacio->prontePagament, "");
  const std::array<QString, 6> fpag{"02", "03", "", "", "", ""};
  EXPECT_EQ(r.facturacio->formaPagament.parts, fpag);
  EXPECT_FALSE(logica().comprovarCodi("4300010").facturacio);
}

TEST_F(SubcomptesTest, AcceptRefusesANonNumericCodeBeforeTheDescription) {
  EXPECT_EQ(SubcomptesLogica::comprovarAcceptar("", "").text,
            "El codi de subcompte ha de ser numèric.");
  EXPECT_EQ(SubcomptesLogica::comprovarAcceptar("4300001", "   ").text,
            "La descripció del subcompte no pot estar en blanc");
  EXPECT_EQ(SubcomptesLogica::comprovarAcceptar("4300001", "   ").titol, "Comptabilitat");
  EXPECT_TRUE(SubcomptesLogica::comprovarAcceptar("4300001", "X").ok());
}

TEST_F(SubcomptesTest, PaymentFormBoxes) {
  const struct {
    int index;
    const char* text;
    const char* resultat;
    const char* missatge;
  } casos[] = {
      {0, "7", "07", ""},
      {0, "12", "12", "Ha de ser inferior o igual a 9"},
      {1, "5", "005", ""},
      {1, "999", "999", ""},
      {2, "", "000", ""},
      {3, "31", "31", "Ha de ser inferior o igual a 30"},
      {3, "30", "30", ""},
      {5, " 4 ", "04", ""},
      {4, "1a", "", "Ha de ser un valor numèric"},
  };
  for (const auto& c : casos) {
    const ComprovacioFPag r = comprovarFormaPagament(c.index, QString::fromLatin1(c.text));
    EXPECT_EQ(r.text, QString::fromLatin1(c.resultat)) << c.index << " " << c.text;
    EXPECT_EQ(r.missatge, QString::fromUtf8(c.missatge)) << c.index << " " << c.text;
  }
  EXPECT_TRUE(comprovarFormaPagament(1, "x").buidar);
  EXPECT_EQ(FormaPagament::perDefecte().text(), "01000000000000");
  const std::array<QString, 6> curt{"01", "003", "0", "", "", ""};
  EXPECT_EQ(FormaPagament::llegir("010030").parts, curt);
}

TEST_F(SubcomptesTest, NifWithoutLetter) {
  EXPECT_TRUE(nifSenseLletra("12345678"));
  EXPECT_FALSE(nifSenseLletra("12345678Z"));
  EXPECT_FALSE(nifSenseLletra(""));
  EXPECT_FALSE(nifSenseLletra("   "));
  EXPECT_FALSE(nifSenseLletra("B17000000"));
}

TEST_F(SubcomptesTest, LoadsTheSubaccountWithItsDueItems) {
  ASSERT_TRUE(logica().desar(nou("4300001", "client u")).ok);
  // Due items live under the working company, invoices under its headers.
  ASSERT_TRUE(data::executar(
      facturacio(),
      "INSERT INTO \"Històric Factures Clients\" (\"Empresa\", \"Factura\", \"Esp\", \"Data\", "
      "\"CodiDeClient\") VALUES (2, 1, 0, '2026-03-01', 4300001), (2, 2, 0, '2026-03-05', "
      "4300001), (2, 1, 1, '2026-03-01', 4300002), (1, 3, 0, '2026-03-01', 4300001)"));
  ASSERT_TRUE(data::executar(
      facturacio(),
      "INSERT INTO \"Cartera\" (\"Empresa\", \"Factura\", \"Esp\", \"DataFactura\", "
      "\"Venciment\", \"FacturaClient\", \"DataVenciment\", \"ImportVenciment\", "
      "\"Cobrada/Pagada\") VALUES (2, 1, 0, '2026-03-01', 1, 1, '2026-04-01', 1234.5, -1), "
      "(2, 2, 0, '2026-03-05', 1, 1, '2026-05-05', 10, 0), "
      "(2, 1, 1, '2026-03-01', 1, 1, '2026-04-01', 99, 0), "
      "(2, 2, 0, '2026-03-05', 1, 0, '2026-05-05', 55, 0), "
      "(1, 3, 0, '2026-03-01', 1, 1, '2026-04-01', 77, 0)"));
  SubcompteCarregat c;
  QString error;
  ASSERT_TRUE(logica().carregar("4300001", &c, &error)) << error.toStdString();
  EXPECT_TRUE(c.existeix);
  EXPECT_EQ(c.titol, "CLIENT U");
  ASSERT_TRUE(c.facturacio);
  EXPECT_EQ(c.facturacio->nif, "12345678Z");
  EXPECT_EQ(c.facturacio->compteCorrent, "1234567890");
  ASSERT_EQ(c.venciments.size(), 2u);
  EXPECT_EQ(c.venciments[0].factura, "1");
  EXPECT_EQ(c.venciments[0].import, "1.234,50");
  EXPECT_EQ(c.venciments[0].cobrat, "Si");
  EXPECT_EQ(c.venciments[0].dataVenciment, "01/04/2026");
  EXPECT_EQ(c.venciments[1].import, "10,00");
  EXPECT_EQ(c.venciments[1].cobrat, "No");

  ASSERT_TRUE(logica().carregar("4300077", &c, &error));
  EXPECT_FALSE(c.existeix);
}

TEST_F(SubcomptesTest, AQueryTheInvoicingDatabaseRejectsFailsTheLoad) {
  ASSERT_TRUE(logica().desar(nou("4300001", "client u")).ok);
  SubcompteCarregat c;
  QString error;
  ASSERT_TRUE(data::executar(facturacio(), "ALTER TABLE \"Cartera\" RENAME TO \"Cartera2\""));
  EXPECT_FALSE(logica().carregar("4300001", &c, &error));
  EXPECT_FALSE(error.isEmpty());

  error.clear();
  ASSERT_TRUE(data::executar(facturacio(), "ALTER TABLE \"Clients\" RENAME TO \"Clients2\""));
  EXPECT_FALSE(logica().carregar("4300001", &c, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(SubcomptesTest, SupplierDueItemsArePayablesJoinedToSupplierInvoices) {
  ASSERT_TRUE(logica().desar(nou("4000001", "proveïdor")).ok);
  ASSERT_TRUE(data::executar(
      facturacio(),
      "INSERT INTO \"Històric Factures Proveïdors\" (\"Empresa\", \"Factura\", \"Esp\", \"Data\", "
      "\"CodiDeProveïdor\") VALUES (2, 4, 0, '2026-02-01', 4000001)"));
  ASSERT_TRUE(data::executar(
      facturacio(),
      "INSERT INTO \"Cartera\" (\"Empresa\", \"Factura\", \"Esp\", \"DataFactura\", "
      "\"Venciment\", \"FacturaClient\", \"DataVenciment\", \"ImportVenciment\", "
      "\"Cobrada/Pagada\") VALUES (2, 4, 0, '2026-02-01', 1, 0, '2026-03-01', 300, 0), "
      "(2, 4, 0, '2026-02-01', 1, 1, '2026-03-01', 400, 0)"));
  const std::vector<Venciment> v = logica().venciments("4000001");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].import, "300,00");
}

// The window: each new subaccount after a save starts afresh, and the hint
// counts the one just added.
TEST_F(SubcomptesTest, TheNextNewSubaccountStartsFromTheDefaultsAndTheHintCountsTheLastAdded) {
  tessimor::test::AvisosQt avisosQt;
  QStringList avisos;
  setRespostesMissatge([&avisos](const QString&, const QString& text) {
    avisos << text;
    return int(QMessageBox::Ok);
  });
  afegirCompte(QStringLiteral("5720000"), QStringLiteral("BANC"));
  Subcomptes w;
  w.preparar(true, QString());
  w.show();
  const auto caixa = [&w](const char* nom) {
    return w.findChild<QLineEdit*>(QString::fromLatin1(nom));
  };
  auto* ultim = w.findChild<QLabel*>(QStringLiteral("lbUltim"));

  // A customer with its own payment form, discount and prompt payment.
  caixa("teSubcompte")->setText(QStringLiteral("4300001"));
  w.comprovarCodi();
  caixa("teDescripcio")->setText(QStringLiteral("client u"));
  const char* forma[6] = {"03", "030", "030", "05", "00", "00"};
  for (int i = 0; i < 6; ++i)
    caixa(QStringLiteral("TxtFPag(%1)").arg(i).toLatin1().constData())->setText(forma[i]);
  caixa("teDescompte")->setText(QStringLiteral("5"));
  caixa("tePP")->setText(QStringLiteral("2"));
  w.acceptar();
  ASSERT_EQ(client(4300001).value("FormaPagament").toString(), "03030030050000");
  ASSERT_EQ(caixa("teSubcompte")->text(), "4300002");
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(caixa(QStringLiteral("TxtFPag(%1)").arg(i).toLatin1().constData())->text(), "");
  EXPECT_EQ(caixa("teDescompte")->text(), "");
  EXPECT_EQ(caixa("tePP")->text(), "");
  EXPECT_FALSE(caixa("teNIF")->isEnabled());

  // The next customer, accepted straight away, gets the form of a new one.
  caixa("teDescripcio")->setText(QStringLiteral("client dos"));
  w.acceptar();
  const QVariantMap dos = client(4300002);
  EXPECT_EQ(dos.value("FormaPagament").toString(), "01000000000000");
  EXPECT_EQ(dos.value("%Descompte").toInt(), 0);
  EXPECT_EQ(dos.value("%PagAvançat").toInt(), 0);

  // Another kind of code after a customer shows no payment form.
  caixa("teSubcompte")->clear();
  QTest::keyClicks(caixa("teSubcompte"), "572");
  EXPECT_EQ(ultim->text(), "Ultim del compte 572 --> 5720000");
  QTest::keyClicks(caixa("teSubcompte"), "0001");
  w.comprovarCodi();
  EXPECT_EQ(caixa("TxtFPag(0)")->text(), "");
  caixa("teDescripcio")->setText(QStringLiteral("banc u"));
  w.acceptar();
  EXPECT_EQ(caixa("teSubcompte")->text(), "5720002");
  EXPECT_FALSE(ultim->isHidden());
  EXPECT_EQ(ultim->text(), "Ultim del compte 572 --> 5720001");
  EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
  w.cancelar();
  setRespostesMissatge({});
}

}  // namespace
