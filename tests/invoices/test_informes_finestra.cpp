/*
 * Drives the invoice report window through its widgets and checks what it would print. The window
 * is opened in one of four modes, its controls are changed, and accepting it either leaves a
 * record of the last print, with its file, fields and pages, or a message in the fixture's list.
 * Real output is turned off in SetUp, so the record is the evidence of a print; tests that expect
 * none clear it first. The failure tests break a table or the output folder and check that the
 * user is told and the window stays usable. A first test covers the listing's fields, subtitle and
 * file names without a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <memory>

#include "data/BaseDades.h"
#include "invoices/InformesFactures.h"
#include "invoices/InformesFacturesLogica.h"
#include "platform/reports/Informe.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

using invoices::ParametresLlistat;

// The parameters are changed step by step, so the later checks depend on the earlier changes. With
// no limits typed, the invoice numbers and the minimum get bounds wide enough to let ordinary
// values through.
TEST(LlistatFactures, FormulaFieldsAndSubtitleSuffixes) {
  ParametresLlistat p;
  p.criteris.empresa = 3;
  p.criteris.inici = {2000, 1, 1};
  p.criteris.fi = {2000, 12, 31};
  p.criteris.clientI = QStringLiteral("4300000");
  p.criteris.clientF = QStringLiteral("4499999");
  p.subtitol = QStringLiteral("ANY D'ARA ");
  p.moneda = QStringLiteral("EUR");
  p.dadesEmpresa = 7;
  QMap<int, QString> f = invoices::formulesLlistat(p);
  EXPECT_EQ(f[0], QStringLiteral("Empresa= 3"));
  EXPECT_EQ(f[1], QStringLiteral("DataInici= date(2000,1,1)"));
  EXPECT_EQ(f[2], QStringLiteral("DataFinal= date(2000,12,31)"));
  EXPECT_EQ(f[3], QStringLiteral("Titol='LLISTAT FACTURES CLIENTS'"));
  EXPECT_EQ(f[4], QStringLiteral("FacturaInicial=0"));
  EXPECT_EQ(f[5], QStringLiteral("FacturaFinal=999999999"));
  EXPECT_EQ(f[6], QStringLiteral("Pagada1=True"));
  EXPECT_EQ(f[7], QStringLiteral("Pagada2=False"));
  EXPECT_EQ(f[8], QStringLiteral("Titol2='ANY D''ARA '"));
  EXPECT_EQ(f[9], QStringLiteral("ProveïdorInicial=4300000"));
  EXPECT_EQ(f[10], QStringLiteral("ProveïdorFinal=4499999"));
  EXPECT_EQ(f[11], QStringLiteral("TipusMoneda='EUR'"));
  EXPECT_EQ(f[12], QStringLiteral("MinimSaldo=-999999999"));
  EXPECT_EQ(f[13], QStringLiteral("DadesEmpresa=7"));
  EXPECT_EQ(f[14], QStringLiteral("Negre=1"));
  EXPECT_EQ(f[30], QString());
  EXPECT_EQ(invoices::fitxerLlistat(p), QStringLiteral("FacturesClients.rpt"));

  // Both conditions add their text to the subtitle, after the trailing space the title already
  // has. With the official series off and the special one not chosen, the series field becomes 3,
  // meaning both.
  p.criteris.liquidades = false;
  p.criteris.saldo = QStringLiteral("1000");
  p.perFactura = false;
  p.criteris.oficial = false;
  f = invoices::formulesLlistat(p);
  EXPECT_EQ(f[6], QStringLiteral("Pagada1=False"));
  EXPECT_EQ(f[12], QStringLiteral("MinimSaldo= 1000"));
  EXPECT_EQ(f[14], QStringLiteral("Negre=3"));
  EXPECT_EQ(invoices::subtitolLlistat(p),
            QStringLiteral("ANY D'ARA FACTURES PENDENTS DE PAGAR  PROVEÏDORS AMB UN SALDO "
                           "SUPERIOR A 1.000 EUR"));
  EXPECT_EQ(invoices::fitxerLlistat(p), QStringLiteral("ResumFacturesclients.rpt"));
  p.clients = false;
  EXPECT_EQ(invoices::fitxerLlistat(p), QStringLiteral("ResumFacturesProveïdors.rpt"));
  // The VAT book takes priority: perFactura is still false here, yet the summary file is no longer
  // chosen.
  p.resumIVA = true;
  EXPECT_EQ(invoices::fitxerLlistat(p), QStringLiteral("FacturesProveïdorsIVA.rpt"));
  EXPECT_EQ(invoices::formulesLlistat(p)[3], QStringLiteral("Titol='LLISTAT I.V.A. SUPORTAT'"));

  // The codes are filled up to the number of digits asked for, with zeros at the lower end and
  // nines at the upper one: 41 followed by ten nines makes twelve digits.
  EXPECT_EQ(invoices::codiInicial(true, 7), QStringLiteral("4300000"));
  EXPECT_EQ(invoices::codiFinal(false, 12), QStringLiteral("419999999999"));
}

// Fixture for the window tests. It collects the messages shown, as title and text joined by a bar,
// so that no dialog has to be answered and a test can compare them.
class FinestraInformes : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    estat().DadesEmpresa = 1;
    estat().MonedaTreball = QStringLiteral("EUR");
    estat().CamiFacturacio = ::data::kConnFacturacio;
    tessimor::test::anotarMissatges(missatges_);
    // Nothing is sent to a printer or a file, but the fields and pages of the print can still be
    // read afterwards.
    informes::setSortida(informes::Sortida::Cap);
  }
  void TearDown() override {
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }
  // Creates the window and starts it in the given mode without showing it; the caller owns it.
  std::unique_ptr<InformesFactures> obrir(const QString& mode) {
    auto w = std::make_unique<InformesFactures>();
    w->Engegar(mode);
    return w;
  }
  // Finds a child widget by its object name, read as UTF-8 because some names carry accents. A
  // missing one is reported with its name, and the null pointer is still returned.
  template <typename T>
  static T* fill(QWidget* w, const char* nom) {
    T* c = w->findChild<T*>(QString::fromUtf8(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
  }
  QStringList missatges_;
};

TEST_F(FinestraInformes, ModesSetCaptionRangesAndSubtitle) {
  auto v = obrir(QStringLiteral("IVARepercutit"));
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Llistat Factures Vendes"));
  // Object names are matched with their case, so TeClientI and teClientF have to be written just
  // as they are.
  EXPECT_EQ(fill<QLineEdit>(v.get(), "TeClientI")->text(), QStringLiteral("4300000"));
  EXPECT_EQ(fill<QLineEdit>(v.get(), "teClientF")->text(), QStringLiteral("4499999"));
  EXPECT_EQ(fill<QLineEdit>(v.get(), "teTitol")->text(), QStringLiteral("ANY 2026"));
  // The window has not been shown, so isVisible would be false for any child; isVisibleTo tells
  // whether the child would appear along with its window.
  EXPECT_FALSE(fill<QCheckBox>(v.get(), "ckEspecial")->isVisibleTo(v.get()));

  auto d = obrir(QStringLiteral("Despeses"));
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Llibre Despeses"));
  EXPECT_EQ(fill<QLineEdit>(d.get(), "teTitol")->text(),
            QStringLiteral("LLIBRE DESPESES ANY 2026"));
  EXPECT_FALSE(fill<QLineEdit>(d.get(), "TeClientI")->isVisibleTo(d.get()));
  // Choosing another period rewrites the subtitle at once but keeps the name of the book in front.
  // The last choice covers the whole year again, not the quarter picked before it.
  fill<QRadioButton>(d.get(), "obData(0)")->click();
  EXPECT_EQ(fill<QLineEdit>(d.get(), "teTitol")->text(),
            QStringLiteral("LLIBRE DESPESES PRIMER TRIMESTRE 2026"));
  fill<QRadioButton>(d.get(), "obData(3)")->click();
  EXPECT_EQ(fill<QLineEdit>(d.get(), "teTitol")->text(),
            QStringLiteral("LLIBRE DESPESES ENTRE EL 01/01/26 I EL 31/12/26"));
}

TEST_F(FinestraInformes, VatBookPrintsPerInvoiceWithTheSummaryFields) {
  ASSERT_TRUE(::data::executar(
      facturacio(),
      QStringLiteral(
          "INSERT INTO \"Històric Factures Clients\" (\"Empresa\", \"Factura\", \"Esp\", "
          "\"Data\", \"CodiDeClient\", \"TotalFactura\", \"Cobrada\", "
          "\"BaseImposable1\", \"%IVA1\", \"%Reeq1\") VALUES (1, 5, 0, '2026-02-01', "
          "4300001, 116, 0, 100, 16, 0)")));
  auto v = obrir(QStringLiteral("IVARepercutit"));
  // The refusal has to undo the click too: the message alone would leave the wrong option marked,
  // so both buttons are checked below.
  fill<QRadioButton>(v.get(), "obDesglòs(1)")->click();  // refused while the VAT book is ticked
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_EQ(missatges_[0], QStringLiteral("Tessimor|No es pot fer un llistat d'IVA acumulat per "
                                          "clients."));
  EXPECT_TRUE(fill<QRadioButton>(v.get(), "obDesglòs(0)")->isChecked());
  EXPECT_FALSE(fill<QRadioButton>(v.get(), "obDesglòs(1)")->isChecked());
  v->acceptar();
  const informes::Impressio& imp = informes::darreraImpressio();
  // The record holds the file name in lower case, unlike the name fitxerLlistat returns.
  EXPECT_EQ(imp.fitxer, QStringLiteral("facturesclientsiva.rpt"));
  EXPECT_EQ(imp.formules.value(3), QStringLiteral("Titol='LLISTAT I.V.A. REPERCUTIT'"));
  EXPECT_EQ(imp.formules.value(16), QStringLiteral("Base1=' BASE IMPOSABLE  : 100EUR'"));
  EXPECT_EQ(imp.formules.value(17), QStringLiteral("Iva1=' IVA  : 16%  IMPORT: 16EUR'"));
  // The total, 100 + 16, is looked for in the rows of all the pages, which shows that the invoice
  // itself was printed and not just the summary fields.
  bool trobat = false;
  for (const informes::Pagina& p : imp.pagines)
    for (const QStringList& fila : p.files())
      if (fila.contains(QStringLiteral("116,00"))) trobat = true;
  EXPECT_TRUE(trobat);
}

TEST_F(FinestraInformes, SevenRatesAllReachTheVatBooksSummary) {
  // Seven rates, one of them zero. On a base of 100 each quota equals its rate, so the six VAT
  // fields have to add up to 63.
  const int taxes[] = {21, 10, 4, 0, 5, 16, 7};
  double carregat = 0;
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(::data::executar(
        facturacio(),
        QStringLiteral("INSERT INTO \"Històric Factures Clients\" (\"Empresa\", \"Factura\", "
                       "\"Esp\", \"Data\", \"CodiDeClient\", \"TotalFactura\", \"Cobrada\", "
                       "\"BaseImposable1\", \"%IVA1\", \"%Reeq1\") VALUES (1, ?, 0, '2026-02-01', "
                       "4300001, ?, 0, 100, ?, 0)"),
        {i + 1, 100 + taxes[i], taxes[i]}));
    carregat += taxes[i];
  }
  auto v = obrir(QStringLiteral("IVARepercutit"));
  v->acceptar();
  const informes::Impressio& imp = informes::darreraImpressio();
  ASSERT_EQ(imp.fitxer, QStringLiteral("facturesclientsiva.rpt"));
  EXPECT_EQ(imp.formules.value(15), QStringLiteral("Base0=' BASE IMPOSABLE (Sense IVA) : 100EUR'"));
  double resum = 0;
  int ives = 0;
  for (const QString& f : imp.formules) {
    // The pattern accepts whole amounts only, which holds because these quotas have no decimals.
    // The zero rate has no VAT field and is not counted.
    static const QRegularExpression kIva(
        QStringLiteral("^Iva\\d+=' IVA  : \\d+%  IMPORT: (\\d+)EUR'$"));
    const QRegularExpressionMatch m = kIva.match(f);
    if (!m.hasMatch()) continue;
    ++ives;
    resum += m.captured(1).toDouble();
  }
  EXPECT_EQ(ives, 6);
  EXPECT_EQ(resum, carregat);
  // The slots are numbered in the order the rates were met, leaving the zero rate out: 7 % comes
  // sixth and its field is 15 + 2 x 6 = 27.
  EXPECT_EQ(imp.formules.value(27), QStringLiteral("Iva6=' IVA  : 7%  IMPORT: 7EUR'"));
}

// Inside the main window, as the user has it: Alt and the button's letter
// press it, the menu bar's "&Arxiu" notwithstanding.
TEST_F(FinestraInformes, ItsButtonsAnswerTheirAltKeys) {
  estat().Historic = u'N';
  setPasClau([] { return true; });
  auto principal = std::make_unique<MDIPrincipal>();
  principal->Carregar();
  principal->activateWindow();
  // Keys are sent to the widget with the focus, and there is none until the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  // A guarded pointer, because the window may be deleted when it is cancelled; the pointer then
  // becomes null and can still be tested.
  QPointer<InformesFactures> v = new InformesFactures;
  v->Engegar(QStringLiteral("IVARepercutit"));
  MostrarFilla(v);
  EXPECT_EQ(fill<QPushButton>(v, "btAceptar")->text(), QStringLiteral("&Acceptar"));
  EXPECT_EQ(fill<QPushButton>(v, "btTancar")->text(), QStringLiteral("&Cancelar"));
  // Puts the focus back in the title box before each key, so both shortcuts start from a text
  // field of this window, and lets the events run before and after the key.
  const auto tecla = [&](Qt::Key k) {
    fill<QLineEdit>(v, "teTitol")->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), k, Qt::AltModifier);
    QCoreApplication::processEvents();
  };
  // Clears the record of earlier prints, so the file name checked next can only come from this
  // key.
  informes::oblidarDarreraImpressio();
  tecla(Qt::Key_A);
  EXPECT_EQ(informes::darreraImpressio().fitxer, QStringLiteral("facturesclientsiva.rpt"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu opened
  tecla(Qt::Key_C);
  // Running pending events does not by itself carry out deletions asked for with deleteLater, so
  // they are sent explicitly here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(v.isNull() || !v->isVisible());
  // The main window goes first, while the callback set above is still in place; the last line then
  // carries out what deletions remain before the next test.
  principal.reset();
  setPasClau({});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FinestraInformes, DatesOutsideTheWorkingYearPrintNothing) {
  auto v = obrir(QStringLiteral("Ingressos"));
  informes::oblidarDarreraImpressio();
  fill<QRadioButton>(v.get(), "obData(2)")->click();
  // The date is one year before the working year. The same window is then corrected and accepted
  // again, which shows that the refusal leaves it ready for use.
  fill<QLineEdit>(v.get(), "teDataI")->setText(QStringLiteral("01/01/25"));
  v->acceptar();
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_EQ(missatges_[0],
            QStringLiteral("Tessimor|Les dates han de ser de l'any de treball actual, el 2026."));
  EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());
  fill<QLineEdit>(v.get(), "teDataI")->setText(QStringLiteral("01/01/26"));
  v->acceptar();
  EXPECT_EQ(informes::darreraImpressio().fitxer, QStringLiteral("ingressos.rpt"));
  EXPECT_EQ(informes::darreraImpressio().formules.value(5), QStringLiteral("Negre=1"));
}

TEST_F(FinestraInformes, ExpenseBookPrintsTheRowsOfTemporal) {
  // The row leaves out the VAT, discount and withholding columns, and the supplier has no record;
  // the invoice still has to reach the book.
  ASSERT_TRUE(::data::executar(
      facturacio(),
      QStringLiteral("INSERT INTO \"Històric Factures Proveïdors\" (\"Empresa\", \"Factura\", "
                     "\"Data\", \"CodiDeProveïdor\", \"Esp\", \"BaseImposable1\", \"Concepte1\", "
                     "\"TotalFactura\") VALUES (1, 3, '2026-03-01', 4000001, 0, 50, 'COMPRES', "
                     "50)")));
  auto v = obrir(QStringLiteral("Despeses"));
  v->acceptar();
  EXPECT_TRUE(v->isEnabled());
  const informes::Impressio& imp = informes::darreraImpressio();
  EXPECT_EQ(imp.fitxer, QStringLiteral("despeses.rpt"));
  EXPECT_EQ(imp.formules.value(1), QStringLiteral("Titol='LLIBRE DESPESES ANY 2026'"));
  bool trobat = false;
  for (const informes::Pagina& p : imp.pagines)
    for (const QStringList& fila : p.files())
      if (fila.contains(QStringLiteral("50,00")) && fila.contains(QStringLiteral("01/03/26")))
        trobat = true;
  EXPECT_TRUE(trobat);
}

TEST_F(FinestraInformes, AFailedPrintIsReportedInEveryMode) {
  informes::setSortida(informes::Sortida::Pdf);
  // The folder does not exist, so writing the PDF fails whatever the report contains.
  informes::setCarpetaPdf(QStringLiteral("/no/existeix/cap/carpeta"));
  for (const char* mode : {"IVARepercutit", "IVASuportat", "Ingressos", "Despeses"}) {
    // The list belongs to the fixture and keeps growing, so it is emptied for each mode; the
    // comparison below then requires exactly one message.
    missatges_.clear();
    auto v = obrir(QString::fromLatin1(mode));
    v->acceptar();
    EXPECT_EQ(missatges_,
              QStringList{QStringLiteral("Tessimor|No s'ha pogut imprimir el llistat.")})
        << mode;
    EXPECT_TRUE(v->isEnabled()) << mode;
  }
  informes::setSortida(informes::Sortida::Cap);
  // SetUp restores the kind of output but not the folder, so the path has to be cleared here or it
  // would remain for later tests.
  informes::setCarpetaPdf(QString());
}

TEST_F(FinestraInformes, ABookWhoseInvoicesCannotBeReadSaysWhyAndPrintsNothing) {
  tessimor::test::AvisosQt avisos;
  ASSERT_TRUE(
      ::data::executar(facturacio(), QStringLiteral("DROP TABLE \"Històric Factures Clients\"")));
  auto v = obrir(QStringLiteral("Ingressos"));
  informes::oblidarDarreraImpressio();
  v->acceptar();
  ASSERT_EQ(missatges_.size(), 1);
  // Only the beginning is compared, since the reason in brackets comes from the database.
  EXPECT_TRUE(missatges_[0].startsWith(QStringLiteral(
      "Tessimor|No s'ha pogut imprimir el llistat.\nNo s'han pogut llegir les factures (")))
      << missatges_[0].toStdString();
  // The check is on the pages here, while the two tests below require that not even a file name is
  // recorded.
  EXPECT_TRUE(informes::darreraImpressio().pagines.isEmpty());
  EXPECT_TRUE(v->isEnabled());
}

TEST_F(FinestraInformes, AFailedExpenseBookPassPrintsNothingStale) {
  // Rows of an earlier report, and an assets table the pass cannot read.
  ASSERT_TRUE(::data::executar(temporal(),
                               QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\") "
                                              "VALUES (1, 'ANTERIOR')")));
  // The invoice table is still there, so it is the depreciation part of the book that fails.
  ASSERT_TRUE(::data::executar(facturacio(), QStringLiteral("DROP TABLE \"Amortitzacions\"")));
  auto v = obrir(QStringLiteral("Despeses"));
  informes::oblidarDarreraImpressio();
  v->acceptar();
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_TRUE(missatges_[0].startsWith(
      QStringLiteral("Tessimor|No s'ha pogut calcular el llibre de despeses.\n")))
      << missatges_[0].toStdString();
  // The database's own text follows.
  EXPECT_TRUE(missatges_[0].contains(QStringLiteral("Amortitzacions")))
      << missatges_[0].toStdString();
  EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());
  // The old row must be gone as well: left in Temporal, it could be printed as if it belonged to
  // this book.
  EXPECT_EQ(::data::valor(temporal(), QStringLiteral("SELECT COUNT(*) FROM \"Temporal\"")).toInt(),
            0);
  EXPECT_TRUE(v->isEnabled());
  // The busy mark has to be cleared on the failure path too, just as the window has to be enabled.
  EXPECT_FALSE(estat().Ocupat);
}

TEST_F(FinestraInformes, AFailedVatSummaryPrintsNothing) {
  // Supplier VAT is added up from this table, so without it the summary fails before anything is
  // printed, and the message names the summary and not the listing.
  ASSERT_TRUE(::data::executar(facturacio(),
                               QStringLiteral("DROP TABLE \"Històric Factures Proveïdors\"")));
  auto v = obrir(QStringLiteral("IVASuportat"));
  informes::oblidarDarreraImpressio();
  v->acceptar();
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_TRUE(
      missatges_[0].startsWith(QStringLiteral("Tessimor|No s'ha pogut calcular el resum d'IVA.\n")))
      << missatges_[0].toStdString();
  EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());
  EXPECT_TRUE(v->isEnabled());
}

}  // namespace
