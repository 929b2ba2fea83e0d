/*
 * Checks the journal and the general ledger, plain and per cost centre, from the criteria as typed
 * down to the rows on each printed page. The first tests turn a CriterisDiari into the numbered
 * formulas, data sources and printer that prepararLlibre hands to an Informe, and need no
 * accounting data. The later ones run on a fixture that stores a small set of entries before each
 * test; they narrow the criteria, lay the book out and compare its rows of text, sometimes adding
 * or deleting entries first. The working state and the report output settings are shared by the
 * whole program, so the tests that set them here reset them before they end.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "data/BaseDades.h"
#include "ledger/DiariLogica.h"
#include "ledger/DissenysDiari.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

using namespace ledger;
using informes::Informe;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// where QString lives. With it a failed comparison shows the text in quotes, which makes stray
// spaces and empty strings visible.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Criteria in the awkward shapes a user can type: an apostrophe in the title, letters after a
// number, an empty upper entry limit, and amounts with a thousands dot. DocI, ProjectI and the two
// series flags keep their defaults; the expected Negre=1 depends on those flags meaning the
// official series alone.
CriterisDiari criterisBase() {
  CriterisDiari c;
  c.Empresa = 1;
  c.AnyTreball = 1998;
  c.DataI = QStringLiteral("05/03/98");
  c.DataF = QStringLiteral("31/12/98");
  c.Titol = QStringLiteral("L'ESTANY");
  c.AssI = QStringLiteral("12abc");
  c.AssF = QString();
  c.ApI = QStringLiteral("1");
  c.ApF = QStringLiteral("9999");
  c.SubcI = QStringLiteral("1000000");
  c.SubcF = QStringLiteral("7999999");
  c.DocF = QStringLiteral("ZZZ");
  c.ProjectF = QStringLiteral("ZZZ");
  c.CCI = QStringLiteral("A");
  c.CCF = QStringLiteral("ZZZ");
  c.Pagina = QStringLiteral("1.234");
  c.SumaD = QStringLiteral("1.234,50");
  c.SumaH = QStringLiteral("0");
  return c;
}

}  // namespace

TEST(DriversDiari, FormulesDeCadaLlibrePerIndex) {
  // The working year set next is program-wide state, so it is reset here and again at the end;
  // otherwise the dates read by a later test could depend on this one.
  reiniciarEstat();
  estat().AnyTreball = 1998;  // two-digit years are read in the working year's century
  const CriterisDiari c = criterisBase();
  const QString data = QStringLiteral("DataI= date(1998,3,5)");
  const QString dataF = QStringLiteral("DataF= date(1998,12,31)");
  // The position in the list is the formula's index in the report, so order matters as much as
  // content: Empresa is 0, Pagina 14, Negre 15 and SumaHaverInicial 17. Text is quoted with inner
  // apostrophes doubled, numbers are cut at the first character that does not belong ("12abc"
  // gives 12, empty gives 0), and page and sums go through exactly as typed.
  EXPECT_EQ(formulesLlibre(LlibreDiari::Diari, c),
            (QStringList{"Empresa=1", data, dataF, "Titol='L''ESTANY'", "AssI=12", "AssF=0",
                         "ApI=1", "ApF=9999", "SubcI='1000000'", "SubcF='7999999'", "DocI=''",
                         "DocF='ZZZ'", "ProjectI=''", "ProjectF='ZZZ'", "Pagina=1.234", "Negre=1",
                         "SumaDebeInicial=1.234,50", "SumaHaverInicial=0"}));
  // The ledger shares indices 0 to 14 with the journal, then puts AnyTreball at 15, which moves
  // Negre to 16. It takes no opening sums, so SumaD and SumaH from the criteria appear nowhere.
  EXPECT_EQ(
      formulesLlibre(LlibreDiari::Major, c),
      (QStringList{"Empresa=1", data, dataF, "Titol='L''ESTANY'", "AssI=12", "AssF=0", "ApI=1",
                   "ApF=9999", "SubcI='1000000'", "SubcF='7999999'", "DocI=''", "DocF='ZZZ'",
                   "ProjectI=''", "ProjectF='ZZZ'", "Pagina=1.234", "AnyTreball=1998", "Negre=1"}));
  // Per cost centre, the CCI and CCF limits take indices 4 and 5, and the entry, line, document
  // and project limits are left out altogether. Everything after them moves down, so Pagina is 8
  // here instead of 14.
  EXPECT_EQ(formulesLlibre(LlibreDiari::DiariCC, c),
            (QStringList{"Empresa=1", data, dataF, "Titol='L''ESTANY'", "CCI='A'", "CCF='ZZZ'",
                         "SubcI='1000000'", "SubcF='7999999'", "Pagina=1.234", "Negre=1",
                         "SumaDebeInicial=1.234,50", "SumaHaverInicial=0"}));
  // Same head as the cost-centre journal up to Pagina at 8, then AnyTreball at 9 and Negre at 10,
  // again without opening sums.
  EXPECT_EQ(formulesLlibre(LlibreDiari::MajorCC, c),
            (QStringList{"Empresa=1", data, dataF, "Titol='L''ESTANY'", "CCI='A'", "CCF='ZZZ'",
                         "SubcI='1000000'", "SubcF='7999999'", "Pagina=1.234", "AnyTreball=1998",
                         "Negre=1"}));
  reiniciarEstat();
}

TEST(DriversDiari, NumerosSeriesILlibres) {
  // numeroInicial keeps the number a text starts with: leading blanks are skipped, a minus sign
  // and a decimal point belong to it, and text with no leading number gives "0" and not an empty
  // string, which would leave a formula such as AssI= without a value.
  const struct {
    const char* text;
    const char* esperat;
  } numeros[] = {{"12abc", "12"}, {"", "0"},      {"abc", "0"},          {" 7", "7"},
                 {"-3x", "-3"},   {"1.5", "1.5"}, {"9999999", "9999999"}};
  for (const auto& n : numeros)
    EXPECT_EQ(numeroInicial(QString::fromUtf8(n.text)), QString::fromUtf8(n.esperat)) << n.text;
  // The first flag alone gives 1 and the second alone gives 2. Both and neither give the same 3,
  // so clearing both boxes selects both series and not an empty book.
  EXPECT_EQ(valorNegre(true, false), 1);
  EXPECT_EQ(valorNegre(false, true), 2);
  EXPECT_EQ(valorNegre(true, true), 3);
  EXPECT_EQ(valorNegre(false, false), 3);
  // The first flag chooses ledger over journal, the second the cost-centre variant; the two are
  // independent, so the four combinations map to four different books.
  EXPECT_EQ(triarLlibre(false, false), LlibreDiari::Diari);
  EXPECT_EQ(triarLlibre(false, true), LlibreDiari::DiariCC);
  EXPECT_EQ(triarLlibre(true, false), LlibreDiari::Major);
  EXPECT_EQ(triarLlibre(true, true), LlibreDiari::MajorCC);
  // With a comma present the dots are grouping, so "1.234,50" is 1234.5. Without one, a dot
  // followed by three digits still groups ("1.234" is 1234) while "12.5" keeps its decimal. Text
  // that is not a number counts as zero.
  EXPECT_DOUBLE_EQ(importFormula(QStringLiteral("1.234,50")), 1234.5);
  EXPECT_DOUBLE_EQ(importFormula(QStringLiteral("1.234")), 1234.0);
  EXPECT_DOUBLE_EQ(importFormula(QStringLiteral("12.5")), 12.5);
  EXPECT_DOUBLE_EQ(importFormula(QStringLiteral("abc")), 0.0);
}

TEST(DriversDiari, ImpressoraPerNomRetallatIExacte) {
  const QStringList instal = {QStringLiteral("Laser"), QStringLiteral(" Oficina "),
                              QStringLiteral("Oficina")};
  // Both names are trimmed for the comparison, but the result is the installed name untouched,
  // blanks included, since that is the spelling the system knows. Two installed names match
  // "Oficina" once trimmed, and the first in the list wins.
  EXPECT_EQ(impressoraCoincident(instal, QStringLiteral("Oficina  ")), QStringLiteral(" Oficina "));
  // Case counts, unlike in the document and cost-centre limits further down. An empty name or an
  // empty list gives no printer at all.
  EXPECT_FALSE(impressoraCoincident(instal, QStringLiteral("laser")).has_value());
  EXPECT_FALSE(impressoraCoincident(instal, QString()).has_value());
  EXPECT_FALSE(impressoraCoincident({}, QStringLiteral("Laser")).has_value());
}

TEST(DriversDiari, FontsImpressoraIFormulesEsborrades) {
  CriterisDiari c = criterisBase();
  c.Impressora = QStringLiteral(" Laser");
  const FontsLlibre f{QStringLiteral("/c/Comptes.mdb"),
                      QStringLiteral("/c/Factures.mdb"),
                      QStringLiteral("/prog"),
                      {QStringLiteral("Laser")}};
  Informe inf;
  // Index 25 lies beyond the 18 formulas of the journal, so it stands for a leftover of another
  // book printed with the same report object; prepararLlibre has to blank it.
  inf.setFormula(25, QStringLiteral("Resta=1"));
  prepararLlibre(inf, LlibreDiari::Diari, c, f);
  EXPECT_EQ(inf.impressora(), QStringLiteral("Laser"));
  EXPECT_EQ(inf.nomFitxer(), QStringLiteral("diari.rpt"));
  EXPECT_EQ(inf.fitxer(), QStringLiteral("/prog/diari.rpt"));
  // The numbers are the positions of the report's data sources, and each must get the right
  // database: here invoicing is only at 1, with accounting at 0 and 2.
  EXPECT_EQ(inf.fonts(),
            (QMap<int, QString>{{0, f.Comptabilitat}, {1, f.Facturacio}, {2, f.Comptabilitat}}));
  // The journal fills 18 slots, 0 to 17; the other 13 are there so that older text in them is
  // overwritten. QString() compares equal to an empty string, so the check of slot 25 asks for no
  // text, and this size check is the one that counts slots.
  EXPECT_EQ(inf.formules().size(), 31);
  EXPECT_EQ(inf.formules().value(25), QString());
  EXPECT_EQ(inf.formules().value(17), QStringLiteral("SumaHaverInicial=0"));

  // The cost-centre journal after it: the printer chosen too, its own data
  // files, nothing left of the first book.
  Informe cc;
  cc.setImpressora(QStringLiteral("Anterior"));
  // In the plain journal 16 is the slot of SumaDebeInicial, but in the cost-centre journal that
  // formula sits at 10 and the list ends at 11. Left alone, the old value of 9 would compete with
  // the new one.
  cc.setFormula(16, QStringLiteral("SumaDebeInicial=9"));
  prepararLlibre(cc, LlibreDiari::DiariCC, c, f);
  EXPECT_EQ(cc.impressora(), QStringLiteral("Laser"));
  // Invoicing moves to source 0 here and accounting fills 1 to 4, so the paths cannot be reused
  // from the plain journal.
  EXPECT_EQ(cc.fonts(), (QMap<int, QString>{{0, f.Facturacio},
                                            {1, f.Comptabilitat},
                                            {2, f.Comptabilitat},
                                            {3, f.Comptabilitat},
                                            {4, f.Comptabilitat}}));
  EXPECT_EQ(cc.formules().value(16), QString());
  EXPECT_EQ(cc.formules().value(11), QStringLiteral("SumaHaverInicial=0"));

  // The cost-centre ledger does not follow its journal: accounting is back at 0 and invoicing at
  // 1.
  Informe mcc;
  prepararLlibre(mcc, LlibreDiari::MajorCC, c, f);
  EXPECT_EQ(mcc.fonts().value(0), f.Comptabilitat);
  EXPECT_EQ(mcc.fonts().value(1), f.Facturacio);
  EXPECT_EQ(mcc.fonts().value(4), f.Comptabilitat);
  EXPECT_EQ(mcc.impressora(), QStringLiteral("Laser"));

  // A box naming no installed printer leaves none from an earlier print.
  c.Impressora = QStringLiteral("Cap");
  for (const LlibreDiari llibre : {LlibreDiari::Diari, LlibreDiari::DiariCC}) {
    Informe altre;
    altre.setImpressora(QStringLiteral("Anterior"));
    prepararLlibre(altre, llibre, c, f);
    EXPECT_EQ(altre.impressora(), QString()) << fitxerLlibre(llibre).toStdString();
  }
}

// ---------------------------------------------------------------------------
// The printed books over a small fixture book.

namespace {

// One row of the Apunts table as the tests write it. esp is 0 for the official series and 1 for
// the special one, and each series numbers its entries on its own. document may be null, which is
// stored as SQL NULL. numeroCC ties the line to its split in AssCC, with 0 for lines that have
// none.
struct Apunt {
  int ass;
  int apunt;
  int esp;
  const char* data;
  const char* subc;
  double deure;
  double haver;
  const char* concepte;
  const char* document;
  int numeroCC;
};

// Stored out of date order on purpose, so a book that printed in insertion order would fail. Entry
// 1 exists in both series. Official lines up to the end of March add up to 1210.55 + 500.10 =
// 1710.65 on each side, the special ones to 80, and entry 3 falls on the first day after the
// period that criteris() asks for.
const Apunt kLlibre[] = {
    {2, 1, 0, "2026-02-03", "5720001", 500.10, 0, "COBRAMENT", "C1", 0},
    {2, 2, 0, "2026-02-03", "4300001", 0, 500.10, "COBRAMENT", "C1", 0},
    {1, 1, 0, "2026-01-10", "4300001", 1210.55, 0, "FACTURA 1", "F1", 0},
    {1, 2, 0, "2026-01-10", "7000001", 0, 1000.45, "FACTURA 1", "F1", 1},
    {1, 3, 0, "2026-01-10", "4770001", 0, 210.10, "FACTURA 1", "F1", 0},
    {1, 1, 1, "2026-01-20", "5720001", 80, 0, "ESPECIAL", nullptr, 0},
    {1, 2, 1, "2026-01-20", "7000001", 0, 80, "ESPECIAL", nullptr, 0},
    {3, 1, 0, "2026-04-01", "5720001", 10, 0, "FORA DEL PERIODE", "X", 0},
    {3, 2, 0, "2026-04-01", "4300001", 0, 10, "FORA DEL PERIODE", "X", 0},
};

class LlibresDiari : public tessimor::test::BaseDadesTest {
 protected:
  // The base class goes first because the inserts need its database. A failed ASSERT here is
  // fatal, so GoogleTest skips the test body and no book is compared against half-filled tables.
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    afegirCompte(QStringLiteral("4300001"), QStringLiteral("CLIENT U"));
    afegirCompte(QStringLiteral("4770001"), QStringLiteral("IVA REPERCUTIT"));
    afegirCompte(QStringLiteral("5720001"), QStringLiteral("BANC"));
    afegirCompte(QStringLiteral("7000001"), QStringLiteral("VENDES"));
    for (const Apunt& a : kLlibre) inserir(a);
    for (const auto& [codi, nom] : {std::pair{"C1", "TALLER"}, std::pair{"C2", "BOTIGA"}})
      ASSERT_TRUE(data::executar(comptabilitat(),
                                 QStringLiteral("INSERT INTO \"Centres Cost\" (\"Empresa\", "
                                                "\"CentreCost\", \"Nom\") VALUES (1, ?, ?)"),
                                 {QString::fromLatin1(codi), QString::fromLatin1(nom)}));
    // Splits the sales line of entry 1, the one row with numeroCC 1, between two centres: 600.27 +
    // 400.18 = 1000.45. Both rows say 50 percent although the amounts are not halves, so the
    // expected pages hold only if the books print the stored amount and do not work it out from
    // the percentage.
    for (const auto& [codi, import] : {std::pair{"C1", 600.27}, std::pair{"C2", 400.18}})
      ASSERT_TRUE(data::executar(
          comptabilitat(),
          QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                         "\"CentreCost\", \"Subcompte\", \"Tipus\", \"Percentatge\", \"Import\") "
                         "VALUES (1, 1, '2026-01-10', 0, ?, '7000001', 'H', 50, ?)"),
          {QString::fromLatin1(codi), import}));
  }

  // Binds ten values in the order of the ten question marks; company 1, working year 2026 and type
  // 'N' are fixed in the SQL, so a line of another working year needs its own statement. The
  // ASSERT leaves only this method: called from a test body, the test goes on, though it is marked
  // as failed.
  void inserir(const Apunt& a) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                       "\"Concepte\", \"Document\", \"TipusAssentament\", \"NumeroCC\") VALUES "
                       "(1, ?, ?, ?, 2026, ?, ?, ?, ?, ?, ?, 'N', ?)"),
        {a.ass, a.apunt, a.esp, QString::fromLatin1(a.data), QString::fromLatin1(a.subc), a.deure,
         a.haver, QString::fromLatin1(a.concepte),
         a.document ? QVariant(QString::fromLatin1(a.document)) : QVariant(), a.numeroCC}));
  }

  // First quarter of 2026, official series, with limits wide enough to let every account and
  // document of the fixture through. Tests take a copy and narrow one or two fields, so what
  // disappears from the page can be put down to those fields. The lower document, project and
  // cost-centre limits stay empty, which means no lower bound.
  CriterisDiari criteris() const {
    CriterisDiari c;
    c.Empresa = 1;
    c.AnyTreball = 2026;
    c.DataI = QStringLiteral("01/01/26");
    c.DataF = QStringLiteral("31/03/26");
    c.Titol = QStringLiteral("PRIMER TRIMESTRE 2026");
    c.AssI = QStringLiteral("1");
    c.AssF = QStringLiteral("9999999");
    c.ApI = QStringLiteral("1");
    c.ApF = QStringLiteral("9999");
    c.SubcI = QStringLiteral("1000000");
    c.SubcF = QStringLiteral("7999999");
    c.DocF = QStringLiteral("ZZZ");
    c.ProjectF = QStringLiteral("ZZZ");
    c.CCF = QStringLiteral("ZZZ");
    c.Pagina = QStringLiteral("1");
    c.SumaD = QStringLiteral("0");
    c.SumaH = QStringLiteral("0");
    return c;
  }

  // Lays the book out without printing it. A new Informe is used on each call, so no formula or
  // printer survives from one book to the next, and the database paths are read from estat() at
  // that moment.
  informes::ModelPagines paginar(LlibreDiari llibre, const CriterisDiari& c) const {
    Informe inf;
    prepararLlibre(inf, llibre, c,
                   {estat().CamiComptabilitat, estat().CamiFacturacio, QStringLiteral("."), {}});
    return inf.paginar();
  }
};

using Files = QList<QStringList>;

}  // namespace

TEST_F(LlibresDiari, DiariOficialDelPeriode) {
  const informes::ModelPagines p = paginar(LlibreDiari::Diari, criteris());
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(
      p.at(0).files(),
      (Files{{"PROVA", "Pàgina: 1"},
             {"LLIBRE DIARI"},
             {"PRIMER TRIMESTRE 2026"},
             {"Data", "Assent.", "Subcompte", "Descripció", "Concepte", "Doc.", "Deure", "Haver"},
             {"10/01/26", "1", "4300001", "CLIENT U", "FACTURA 1", "F1", "1.210,55", ""},
             {"10/01/26", "1", "7000001", "VENDES", "FACTURA 1", "F1", "", "1.000,45"},
             {"10/01/26", "1", "4770001", "IVA REPERCUTIT", "FACTURA 1", "F1", "", "210,10"},
             {"03/02/26", "2", "5720001", "BANC", "COBRAMENT", "C1", "500,10", ""},
             {"03/02/26", "2", "4300001", "CLIENT U", "COBRAMENT", "C1", "", "500,10"},
             {"Total", "1.710,65", "1.710,65"}}));
}

TEST_F(LlibresDiari, SeriesEspecialsNomesEnModeEspecial) {
  CriterisDiari c = criteris();
  c.Oficial = false;
  c.Especial = true;
  Files files = paginar(LlibreDiari::Diari, c).at(0).files();
  // The NULL document prints as an empty cell, and the total covers only the lines shown, not the
  // official ones of the same period.
  EXPECT_EQ(files.mid(4),
            (Files{{"20/01/26", "1", "5720001", "BANC", "ESPECIAL", "", "80,00", ""},
                   {"20/01/26", "1", "7000001", "VENDES", "ESPECIAL", "", "", "80,00"},
                   {"Total", "80,00", "80,00"}}));
  c.Oficial = true;
  files = paginar(LlibreDiari::Diari, c).at(0).files();
  // Four heading rows, seven lines (five official and two special) and the total. Row 7 follows
  // the three lines of entry 1 from 10 January, so the special line of the 20th has to come before
  // entry 2 of 3 February. The total is 1710.65 + 80.
  ASSERT_EQ(files.size(), 4 + 7 + 1);
  EXPECT_EQ(files.at(7).at(4), QStringLiteral("ESPECIAL"));  // by date among the official ones
  EXPECT_EQ(files.last(), (QStringList{"Total", "1.790,65", "1.790,65"}));
}

TEST_F(LlibresDiari, LimitsDAssentamentApuntSubcompteIDocument) {
  // Each limit removes something: lines from 2 on drop the customer line, and accounts from "4" to
  // "6" drop 7000001. Limits shorter than an account code are not compared as plain numbers, since
  // 4770001 would then be above 6. One line is left, and the total is allowed to be unbalanced
  // because it adds only what was printed.
  CriterisDiari c = criteris();
  c.AssI = c.AssF = QStringLiteral("1");
  c.ApI = QStringLiteral("2");
  c.SubcI = QStringLiteral("4");
  c.SubcF = QStringLiteral("6");
  EXPECT_EQ(paginar(LlibreDiari::Diari, c).at(0).files().mid(4),
            (Files{{"10/01/26", "1", "4770001", "IVA REPERCUTIT", "FACTURA 1", "F1", "", "210,10"},
                   {"Total", "0,00", "210,10"}}));
  c = criteris();
  c.DocI = QStringLiteral("c1");  // documents compare case-blind
  c.DocF = QStringLiteral("c1");
  EXPECT_EQ(paginar(LlibreDiari::Diari, c).at(0).files().last(),
            (QStringList{"Total", "500,10", "500,10"}));
}

// A single entry of 60 lines, longer than a page, so it has to be split. Opening sums typed by the
// user enter the running sum and print as "Suma anterior" already on the first page.
TEST_F(LlibresDiari, SumesArrossegadesIPaginesDesDeLaPrimera) {
  for (int i = 1; i <= 60; ++i)
    inserir({10, i, 0, "2026-03-01", "5720001", 1.01, 0, "LINIA", "L", 0});
  CriterisDiari c = criteris();
  c.SubcI = c.SubcF = QStringLiteral("5720001");
  c.AssI = c.AssF = QStringLiteral("10");
  c.Pagina = QStringLiteral("5");
  c.SumaD = QStringLiteral("1.000,00");
  c.SumaH = QStringLiteral("20");
  const informes::ModelPagines p = paginar(LlibreDiari::Diari, c);
  ASSERT_EQ(p.size(), 2);
  const Files u = p.at(0).files();
  const Files d = p.at(1).files();
  // The typed page number is where the count starts, so the second sheet is 6.
  EXPECT_EQ(u.at(0).last(), QStringLiteral("Pàgina: 5"));
  EXPECT_EQ(d.at(0).last(), QStringLiteral("Pàgina: 6"));
  EXPECT_EQ(u.at(4), (QStringList{"Suma anterior", "1.000,00", "20,00"}));
  // Six rows of the page are not entry lines: four of heading, the sum brought forward and the sum
  // at the foot. Taking n from the page keeps the test independent of how many lines fit; the
  // amounts are then derived from it, for example 1000 + 40 * 1.01 = 1.040,40 if 40 fit.
  const int n = static_cast<int>(u.size()) - 6;  // lines of entry 10 on the first page
  const QString suma = QLocale(QLocale::Catalan, QLocale::Spain).toString(1000 + n * 1.01, 'f', 2);
  EXPECT_EQ(u.last(), (QStringList{"Suma i segueix", suma, "20,00"}));
  EXPECT_EQ(d.at(4), (QStringList{"Suma anterior", suma, "20,00"}));
  EXPECT_EQ(d.last(), (QStringList{"Total", "1.060,60", "20,00"}));
  // Together with n this accounts for all 60 lines, so none is lost or printed twice at the page
  // break. The final total agrees: 1000 + 60 * 1.01 = 1060.60.
  EXPECT_EQ(static_cast<int>(d.size()) - 6, 60 - n);
}

// Accounts run by code and the lines inside each by date. The balance is debit minus credit and
// restarts with each account: 1210.55 - 500.10 = 710.45, while the VAT account with credit alone
// goes to -210,10. The upper limit leaves out 7000001, so the final balance is not zero but
// 1710.65 - 710.20 = 1000.45, the sales that were not asked for.
TEST_F(LlibresDiari, MajorAmbSaldoISumesPerSubcompte) {
  CriterisDiari c = criteris();
  c.SubcF = QStringLiteral("5799999");
  const informes::ModelPagines p = paginar(LlibreDiari::Major, c);
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p.at(0).files(),
            (Files{{"PROVA", "Pàgina: 1"},
                   {"LLIBRE MAJOR"},
                   {"PRIMER TRIMESTRE 2026"},
                   {"Data", "Assent.", "Concepte", "Doc.", "Deure", "Haver", "Saldo"},
                   {"Subcompte: 4300001 CLIENT U"},
                   {"10/01/26", "1", "FACTURA 1", "F1", "1.210,55", "", "1.210,55"},
                   {"03/02/26", "2", "COBRAMENT", "C1", "", "500,10", "710,45"},
                   {"Total subcompte 4300001", "1.210,55", "500,10", "710,45"},
                   {"Subcompte: 4770001 IVA REPERCUTIT"},
                   {"10/01/26", "1", "FACTURA 1", "F1", "", "210,10", "-210,10"},
                   {"Total subcompte 4770001", "0,00", "210,10", "-210,10"},
                   {"Subcompte: 5720001 BANC"},
                   {"03/02/26", "2", "COBRAMENT", "C1", "500,10", "", "500,10"},
                   {"Total subcompte 5720001", "500,10", "0,00", "500,10"},
                   {"Total", "1.710,65", "710,20", "1.000,45"}}));
}

// The rows come from AssCC, one per centre, with the amount in the credit column because Tipus is
// 'H'. AssCC was given no description or entry number; "FACTURA 1" and entry 1 are those of the
// line that shares its NumeroCC.
TEST_F(LlibresDiari, LlibresPerCentreDeCost) {
  CriterisDiari c = criteris();
  Files f = paginar(LlibreDiari::DiariCC, c).at(0).files();
  EXPECT_EQ(f.at(1), (QStringList{"LLIBRE DIARI PER CENTRES DE COST"}));
  EXPECT_EQ(f.mid(4),
            (Files{{"10/01/26", "1", "C1", "7000001", "VENDES", "FACTURA 1", "", "600,27"},
                   {"10/01/26", "1", "C2", "7000001", "VENDES", "FACTURA 1", "", "400,18"},
                   {"Total", "0,00", "1.000,45"}}));
  // Cost centres are matched without regard to case: "c2" finds C2. With one centre selected its
  // total and the grand total are the same.
  c.CCI = c.CCF = QStringLiteral("c2");
  f = paginar(LlibreDiari::MajorCC, c).at(0).files();
  EXPECT_EQ(f.mid(4), (Files{{"Centre de cost: C2 BOTIGA"},
                             {"10/01/26", "1", "7000001", "FACTURA 1", "", "400,18", "-400,18"},
                             {"Total centre C2", "0,00", "400,18", "-400,18"},
                             {"Total", "0,00", "400,18", "-400,18"}}));
}

// January now lies before the period, so its movements are added up in a "Saldo anterior" row and
// count in the totals, which stay those of the full quarter. 5720001 gets no such row: its only
// January line is in the special series, which is not selected here.
TEST_F(LlibresDiari, MajorPortaElSaldoDeLAnyAbansDelPeriode) {
  CriterisDiari c = criteris();
  c.DataI = QStringLiteral("01/02/26");
  c.SubcF = QStringLiteral("5799999");
  // A subaccount with a balance brought forward and no line in the period
  // prints too: the grand total is the one of the whole period.
  EXPECT_EQ(paginar(LlibreDiari::Major, c).at(0).files().mid(4),
            (Files{{"Subcompte: 4300001 CLIENT U"},
                   {"", "", "Saldo anterior", "", "1.210,55", "0,00", "1.210,55"},
                   {"03/02/26", "2", "COBRAMENT", "C1", "", "500,10", "710,45"},
                   {"Total subcompte 4300001", "1.210,55", "500,10", "710,45"},
                   {"Subcompte: 4770001 IVA REPERCUTIT"},
                   {"", "", "Saldo anterior", "", "0,00", "210,10", "-210,10"},
                   {"Total subcompte 4770001", "0,00", "210,10", "-210,10"},
                   {"Subcompte: 5720001 BANC"},
                   {"03/02/26", "2", "COBRAMENT", "C1", "500,10", "", "500,10"},
                   {"Total subcompte 5720001", "500,10", "0,00", "500,10"},
                   {"Total", "1.710,65", "710,20", "1.000,45"}}));
}

// The account starts with the 500.10 collected in February and then takes 70 credits of 2.50, 175
// in all, which needs two pages and ends at 500.10 - 175 = 325.10.
TEST_F(LlibresDiari, MajorRepeteixElSubcompteEnUnaPaginaNova) {
  for (int i = 1; i <= 70; ++i)
    inserir({10, i, 0, "2026-03-01", "5720001", 0, 2.5, "LINIA", "L", 0});
  CriterisDiari c = criteris();
  c.SubcI = c.SubcF = QStringLiteral("5720001");
  c.Pagina = QStringLiteral("2");
  const informes::ModelPagines p = paginar(LlibreDiari::Major, c);
  ASSERT_EQ(p.size(), 2);
  const Files d = p.at(1).files();
  EXPECT_EQ(d.at(0).last(), QStringLiteral("Pàgina: 3"));
  EXPECT_EQ(d.at(4), (QStringList{"Subcompte: 5720001 BANC (continuació)"}));
  // The continuation carries what the subaccount brought so far, as the
  // first page's foot closed it.
  const Files u = p.at(0).files();
  ASSERT_EQ(u.last().first(), QStringLiteral("Suma i segueix"));
  // Everything after the label is compared, so debit, credit and balance must all pass from the
  // foot of one page to the head of the next.
  EXPECT_EQ(d.at(5), (QStringList{"Suma anterior"} + u.last().mid(1)));
  // In the ledger the description is cell 2. The size test comes first because account headings
  // are rows of a single cell, and at(2) on them would be out of range.
  const auto n = std::count_if(u.begin(), u.end(), [](const QStringList& f) {
    return f.size() > 2 && f.at(2) == QLatin1String("LINIA");
  });
  const QLocale ca(QLocale::Catalan, QLocale::Spain);
  EXPECT_EQ(u.last(), (QStringList{"Suma i segueix", "500,10", ca.toString(n * 2.5, 'f', 2),
                                   ca.toString(500.10 - n * 2.5, 'f', 2)}));
  // The account total is the last row but one and the grand total the last; with a single account
  // in the book their amounts must agree.
  EXPECT_EQ(d.at(d.size() - 2),
            (QStringList{"Total subcompte 5720001", "500,10", "175,00", "325,10"}));
  EXPECT_EQ(d.last(), (QStringList{"Total", "500,10", "175,00", "325,10"}));
}

TEST_F(LlibresDiari, UnAssentamentQueCapEnUnaPaginaNoEsParteix) {
  CriterisDiari c = criteris();
  c.SubcI = c.SubcF = QStringLiteral("5720001");
  // Starting at entry 20 keeps the fixture's own lines out, so the first page holds nothing but
  // the lines added next.
  c.AssI = QStringLiteral("20");
  // A hundred entries of one line each, more than a page takes, to measure how many fit. Entries
  // this short can fill a page to the end, so the count on the first page is its real capacity.
  for (int n = 0; n < 100; ++n)
    inserir({20 + n, 1, 0, "2026-03-01", "5720001", 1, 0, "LINIA", "L", 0});
  const auto plena = [](const QStringList& f) { return f.contains(QStringLiteral("LINIA")); };
  const Files u = paginar(LlibreDiari::Diari, c).at(0).files();
  const auto capacitat = std::count_if(u.begin(), u.end(), plena);
  // Room for three more lines on the first page, then an entry of four.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("DELETE FROM \"Apunts\" WHERE \"Assentament\" >= ?"),
                             {20 + static_cast<int>(capacitat) - 3}));
  // Dated a day later and numbered 900, so it sorts after the others and meets exactly three free
  // rows. Its fourth line does not fit, so all four have to move to the next page and the three
  // rows stay blank.
  for (int i = 1; i <= 4; ++i)
    inserir({900, i, 0, "2026-03-02", "5720001", 2, 0, "ENTRADA", "L", 0});
  const informes::ModelPagines p = paginar(LlibreDiari::Diari, c);
  ASSERT_EQ(p.size(), 2);
  const auto entrada = [](const QStringList& f) { return f.contains(QStringLiteral("ENTRADA")); };
  const Files u2 = p.at(0).files(), d = p.at(1).files();
  EXPECT_EQ(std::count_if(u2.begin(), u2.end(), plena), capacitat - 3);
  EXPECT_EQ(std::count_if(u2.begin(), u2.end(), entrada), 0);
  EXPECT_EQ(std::count_if(d.begin(), d.end(), entrada), 4);
}

// Looks at the page elements and not at files(), because bold type belongs to each element and is
// lost in the rows of text.
TEST_F(LlibresDiari, AmbLesDuesSeriesElsEspecialsVanMarcatsIEnNegreta) {
  CriterisDiari c = criteris();
  c.Especial = true;  // both series: entry 1 exists in each
  for (LlibreDiari l : {LlibreDiari::Diari, LlibreDiari::Major}) {
    const informes::ModelPagines p = paginar(l, c);
    QStringList especials, oficials;
    for (const informes::Element& e : p.at(0).elements) {
      if (e.text == QLatin1String("E 1")) {
        EXPECT_TRUE(e.negreta);
        especials << e.text;
      }
      if (e.text == QLatin1String("1") && !e.negreta) oficials << e.text;
    }
    // Special entry 1 has two lines. The journal prints them one after the other and the ledger
    // under two different accounts, but each book shows the mark twice. The official entry with
    // the same number must still be there, unmarked and not bold.
    EXPECT_EQ(especials.size(), 2);
    EXPECT_FALSE(oficials.isEmpty());
  }
  // One series alone: no mark.
  c.Oficial = false;
  const Files f = paginar(LlibreDiari::Diari, c).at(0).files();
  EXPECT_EQ(f.at(4).at(1), QStringLiteral("1"));
}

// Selection goes by date and not by working year, so lines stored under 2025 print in a book of
// 2026 when their date falls in the period. Entry number alone would put special entry 1 first; by
// date it comes last.
TEST_F(LlibresDiari, ElDiariDeDosExercicisVaPerDataIAssentament) {
  // Lines of the previous working year dated inside the period, before, among
  // and after those of the current one.
  for (const auto& [ass, data] :
       {std::pair{7, "2025-12-31"}, std::pair{8, "2026-01-10"}, std::pair{9, "2026-01-15"}})
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", "
                       "\"Esp\", \"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                       "\"Concepte\", \"TipusAssentament\") VALUES (1, ?, 1, 0, 2025, ?, "
                       "'5720001', 1, 0, 'ANTERIOR', 'N')"),
        {ass, QString::fromLatin1(data)}));
  CriterisDiari c = criteris();
  c.DataI = QStringLiteral("01/12/25");
  c.DataF = QStringLiteral("31/01/26");
  c.SubcI = c.SubcF = QStringLiteral("5720001");
  c.Especial = true;
  Files dates;
  // Only the first two cells are kept, date and entry. On the total row those are the label and
  // the debit sum: three lines of 1 and the special one of 80 give 83,00.
  for (const QStringList& f : paginar(LlibreDiari::Diari, c).at(0).files().mid(4))
    dates << f.mid(0, 2);
  EXPECT_EQ(dates, (Files{{"31/12/25", "7"},
                          {"10/01/26", "8"},
                          {"15/01/26", "9"},
                          {"20/01/26", "E 1"},
                          {"Total", "83,00"}}));
}

TEST_F(LlibresDiari, UnLlibreQueNoPotLlegirElsApuntsNoImprimeixRes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Renaming the table makes the reading of entries fail while the rest of the database still
  // works. It is given its name back below, before the print that has to succeed.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("ALTER TABLE \"Apunts\" RENAME TO \"ApuntsFora\"")));
  for (LlibreDiari l : {LlibreDiari::Diari, LlibreDiari::Major}) {
    SCOPED_TRACE(fitxerLlibre(l).toStdString());
    Informe inf;
    prepararLlibre(inf, l, criteris(),
                   {estat().CamiComptabilitat, estat().CamiFacturacio, QStringLiteral("."), {}});
    // prepararLlibre does not report the problem; it appears when the pages are laid out, as an
    // empty result plus a text in error(). A caller that looked only at the pages could not tell
    // it from a book without content.
    EXPECT_TRUE(inf.paginar().isEmpty());
    EXPECT_TRUE(inf.error().startsWith(QStringLiteral("No s'han pogut llegir els apunts")))
        << inf.error().toStdString();

    // Laid out only, and to a PDF: a failure, no page kept, no file left (not
    // even the one of an earlier print).
    informes::setSortida(informes::Sortida::Cap);
    // imprimir returns 3 for this failure and 0 for a finished print, and the record of the last
    // print carries the same error text as the report.
    EXPECT_EQ(inf.imprimir(), 3);
    EXPECT_TRUE(informes::darreraImpressio().pagines.isEmpty());
    EXPECT_EQ(informes::darreraImpressio().error, inf.error());
    // The PDF takes the report's base name, so diari.rpt becomes diari.pdf. A file of that name is
    // written first, since a failed print that left it in place would pass for a good one.
    const QString pdf = dir.filePath(QFileInfo(fitxerLlibre(l)).completeBaseName() + ".pdf");
    QFile antic(pdf);
    ASSERT_TRUE(antic.open(QIODevice::WriteOnly));
    antic.write("%PDF-1.4 stale");
    antic.close();
    informes::setSortida(informes::Sortida::Pdf);
    informes::setCarpetaPdf(dir.path());
    EXPECT_EQ(inf.imprimir(), 3);
    EXPECT_EQ(informes::darreraImpressio().nombrePagines, 0);
    EXPECT_FALSE(QFile::exists(pdf));
    // Output mode and folder are global, and the folder is a temporary one that disappears with
    // this test, so both are put back within each turn of the loop.
    informes::setSortida(informes::Sortida::Cap);
    informes::setCarpetaPdf(QString());
  }
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("ALTER TABLE \"ApuntsFora\" RENAME TO \"Apunts\"")));
  Informe inf;
  prepararLlibre(inf, LlibreDiari::Diari, criteris(),
                 {estat().CamiComptabilitat, estat().CamiFacturacio, QStringLiteral("."), {}});
  EXPECT_EQ(inf.imprimir(), 0);
  EXPECT_TRUE(inf.error().isEmpty());
  EXPECT_EQ(informes::darreraImpressio().pagines.size(), 1);
}

// What both books print over a generated year, as a digest of every page's
// texts and positions: any change in their pages shows here.
TEST_F(LlibresDiari, LesPaginesDUnAnyGeneratNoCanvien) {
  // A year of 3,000 entries over 84 subaccounts, one in ten special; the 600
  // subaccounts are used only until the end of February.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000), "
          "l(a) AS (VALUES (1), (2), (3)), "
          "x AS (SELECT i, a, 10000 + (i * 37) % 99700 AS c, CASE a WHEN 1 THEN 4300100 + i % 37 "
          "WHEN 2 THEN 7000100 + (i * 7) % 23 ELSE CASE WHEN i <= 500 THEN 6000100 + i % 11 "
          "ELSE 5720100 + i % 13 END END AS s FROM n, l) "
          "INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
          "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", \"Concepte\", "
          "\"Document\", \"TipusAssentament\", \"NumeroCC\") "
          "SELECT 1, 100 + i, a, i % 10 = 0, 2026, date('2026-01-01', '+' || ((i - 1) * 365 / "
          "3000) "
          "|| ' days'), CAST(s AS TEXT), CASE a WHEN 1 THEN c / 100.0 ELSE 0 END, "
          "CASE a WHEN 1 THEN 0 WHEN 2 THEN (c / 2) / 100.0 ELSE (c - c / 2) / 100.0 END, "
          "'ASSENTAMENT ' || i, printf('%06d', i), 'N', 0 FROM x")));
  // Gives titles to the generated accounts only. Their codes have 01 before the last two digits,
  // as in 4300100, whereas the fixture's own, such as 4300001, do not match and already have a
  // title.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", \"Codi\", \"Titol\") "
                     "SELECT DISTINCT 1, 2026, \"Subcompte\", 'SUBCOMPTE ' || \"Subcompte\" FROM "
                     "\"Apunts\" WHERE \"Assentament\" > 100 AND \"Subcompte\" LIKE '%01__'")));
  // Texts and positions of every page, to the thousandth of a millimetre.
  const auto empremta = [](const informes::ModelPagines& pagines) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Rounding to whole thousandths keeps tiny floating-point differences out of the digest. The
    // trailing space separates the numbers, so that 1 followed by 23 does not read the same as 12
    // followed by 3.
    const auto mm = [](double v) { return QByteArray::number(qRound64(v * 1000.0)) + ' '; };
    for (const informes::Pagina& p : pagines) {
      // Page size, then elements, then ruled lines, in the order they are stored. Drawing the same
      // things in another order therefore changes the digest too, even if the page looks the same.
      h.addData(mm(p.mida.width()) + mm(p.mida.height()) + '\n');
      for (const informes::Element& e : p.elements)
        h.addData(mm(e.rect.x()) + mm(e.rect.y()) + mm(e.rect.width()) + mm(e.rect.height()) +
                  e.text.toUtf8() + (e.negreta ? " B " : " R ") +
                  QByteArray::number(e.alineacio.toInt()) + ' ' + mm(e.mida) + '\n');
      for (const QLineF& l : p.linies)
        h.addData(mm(l.x1()) + mm(l.y1()) + mm(l.x2()) + mm(l.y2()) + '\n');
    }
    // The page count goes in front in clear, so a failure tells at once whether the number of
    // pages changed or only their content.
    return QString::number(pagines.size()) + u' ' + QString::fromLatin1(h.result().toHex());
  };
  struct Cas {
    LlibreDiari llibre;
    const char* dataI;
    const char* dataF;
    const char* subcI;
    bool oficial, especial;
    const char* empremta;
  };
  // The cases cover the whole year with both series, a few months of one series with different
  // lower accounts, and a single day in December, where the ledger consists mostly of balances
  // brought forward. After an intended change of layout the new text can be read from the failure
  // message, which prints both sides.
  const Cas casos[] = {
      {LlibreDiari::Diari, "01/01/26", "31/12/26", "1000000", true, true,
       "274 005d1fd46306aa0fd34c2743ddfd8c2d2cd1b305"},
      {LlibreDiari::Major, "01/01/26", "31/12/26", "1000000", true, true,
       "175 966284c5cca94c71bd7813721cc29b7d5a07cdf2"},
      {LlibreDiari::Diari, "01/03/26", "30/06/26", "5000000", true, false,
       "54 048a5783e009ab0ae6d17e5e2869273a01d05e09"},
      {LlibreDiari::Major, "01/03/26", "30/06/26", "1000000", false, true,
       "11 c1228663f0b614718e3f4b9a69c48dca7ee40ae3"},
      {LlibreDiari::Major, "01/12/26", "01/12/26", "1000000", true, true,
       "6 0b85a578d2e12de115335af0e6b113e3266657ec"},
  };
  for (const Cas& cas : casos) {
    CriterisDiari c = criteris();
    c.DataI = QString::fromLatin1(cas.dataI);
    c.DataF = QString::fromLatin1(cas.dataF);
    c.SubcI = QString::fromLatin1(cas.subcI);
    c.Oficial = cas.oficial;
    c.Especial = cas.especial;
    EXPECT_EQ(empremta(paginar(cas.llibre, c)).toStdString(), std::string(cas.empremta))
        << fitxerLlibre(cas.llibre).toStdString() << ' ' << cas.dataI;
  }
}
