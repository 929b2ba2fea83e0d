// Every registered layout over a book whose texts fill their fields and whose
// amounts reach 999.999.999,99 (totals far more): no text may be wider than
// its box, leave its sheet or run into another text, and no amount is cut.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <functional>

#include "data/BaseDades.h"
#include "invoices/InformesFacturesLogica.h"
#include "invoices/Llibres.h"
#include "ledger/DiariLogica.h"
#include "ledger/Dissenys.h"
#include "platform/reports/Informe.h"
#include "platform/reports/VistaPrevia.h"
#include "shell/Estat.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Fixtures.h"

namespace {

using informes::Informe;
using informes::ModelPagines;

// A text of exactly `n` characters, in capitals as the books hold them.
QString ple(int n, const char* llavor = "EXPLOTACIONS AGRÍCOLES I RAMADERES MUNTANYÀ ") {
  // The seed is repeated whole until it covers `n` and then cut, so ple(10, "CENTREMAX") gives
  // "CENTREMAXC" and ple(12, "B9") gives "B9B9B9B9B9B9". With `n` at 0 the result is empty. An
  // empty seed would keep the loop running for ever.
  QString r;
  while (r.size() < n) r += QString::fromUtf8(llavor);
  // The count is of QString characters, after the UTF-8 seed has been decoded, so "Í" or "À"
  // counts as one and the cut cannot split a letter.
  return r.left(n);
}

constexpr double kMaxim = 999999999.99;

// Where a text is drawn within its box.
QRectF tinta(const informes::Element& e) {
  // The width is measured from the text, its size and its weight, not taken from the box, so a
  // long text in a narrow box yields a rectangle that sticks out of it.
  const double w = informes::amplaTextMm(e.text, e.mida, e.negreta);
  double x = e.rect.left();
  // A right-aligned text ends at the right edge of its box: one 15 mm wide in a box from 100 to
  // 140 is drawn from 125 to 140. Centred in the same box it would run from 112.5 to 127.5. Other
  // alignments start at the left edge.
  if (e.alineacio & Qt::AlignRight)
    x = e.rect.right() - w;
  else if (e.alineacio & Qt::AlignHCenter)
    x = e.rect.center().x() - w / 2;
  // Top and height stay those of the box, so the comparisons between texts are exact across the
  // line and as coarse as the box down the page.
  return QRectF(x, e.rect.top(), w, e.rect.height());
}

// The faults of a page model, one text each.
QStringList defectes(const ModelPagines& pagines) {
  // Matches a number that ends in an ellipsis, such as "999.999…". A name shortened with an
  // ellipsis does not match, because only digits, points and commas may come before it; shortened
  // names are allowed.
  static const QRegularExpression importTallat(QStringLiteral("^-?[0-9][0-9.,]*…$"));
  QStringList r;
  for (qsizetype p = 0; p < pagines.size(); ++p) {
    const informes::Pagina& pag = pagines.at(p);
    const QRectF full(QPointF(0, 0), pag.mida);
    // The texts already seen on this page. Each new text is compared with the earlier ones, so a
    // pair is looked at once, and the list starts afresh on the next page because texts on
    // different sheets cannot collide.
    QList<std::pair<QRectF, QString>> tintes;
    for (const informes::Element& e : pag.elements) {
      // Elements without text draw no letters, so they are left out of the checks, the one against
      // the edge of the sheet included.
      if (e.text.isEmpty()) continue;
      const QString on = QStringLiteral("pàgina %1, \"%2\"").arg(p + 1).arg(e.text);
      if (importTallat.match(e.text).hasMatch()) r << on + QStringLiteral(": import tallat");
      // The small allowance absorbs rounding in the measured width, so that a text that fills its
      // box exactly is not reported.
      if (informes::amplaTextMm(e.text, e.mida, e.negreta) > e.rect.width() + 1e-6)
        r << on + QStringLiteral(": més ample que la seva capsa");
      // It is the box that must lie within the sheet, not just the drawn text; a box that reaches
      // exactly to the edge still counts as inside.
      if (!full.contains(e.rect)) r << on + QStringLiteral(": fora del full");
      const QRectF t = tinta(e);
      for (const auto& [altra, text] : tintes) {
        const QRectF x = t.intersected(altra);
        // Both sides of the shared area must exceed 0.01 mm, so boxes that merely touch, as
        // consecutive lines do, are not taken for an overlap.
        if (x.width() > 0.01 && x.height() > 0.01) {
          r << on + QStringLiteral(": damunt de \"%1\"").arg(text);
          // An overlapping pair has its fault already; the gap test below would say nothing new
          // about it.
          continue;
        }
        // Two texts of one line keep a gap: "SubcompteDescripció" reads as one word.
        const bool mateixaLinia =
            t.top() < altra.bottom() - 0.01 && altra.top() < t.bottom() - 0.01;
        // Positive when there is room between the two texts, whichever comes first, and negative
        // when they overlap across the page. Texts from 10 to 40 and from 40.3 to 60 give 0.3,
        // which is reported as stuck together; starting the second at 40.5 would pass.
        const double separacio = qMax(t.left() - altra.right(), altra.left() - t.right());
        if (mateixaLinia && separacio >= -0.01 && separacio < 0.5)
          r << on + QStringLiteral(": enganxat a \"%1\"").arg(text);
      }
      // Added only after the comparisons, so a text is never compared with itself.
      tintes.append({t, e.text});
    }
  }
  return r;
}

// Looks for an element whose whole text equals `text`. A total that was shortened, or printed
// together with a label in one element, is therefore not found.
bool conte(const ModelPagines& pagines, const QString& text) {
  for (const informes::Pagina& p : pagines)
    for (const informes::Element& e : p.elements)
      if (e.text == text) return true;
  return false;
}

// Fills the books with one company whose names, codes and amounts take up the full width of their
// fields, and offers the criteria that select those rows. The expected totals in the tests depend
// on the number of rows, the dates and the limits set here, so a change to one of them means
// working out the totals again.
class PaginesDissenys : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, ple(50), 12, false);
    estat().DadesEmpresa = 1;
    estat().DecimalsTreball = 2;
    estat().MonedaTreball = QStringLiteral("EUR");
    afegirCompte(QStringLiteral("430000000001"), ple(50));
    afegirCompte(QStringLiteral("700000000001"), ple(50, "VENDES DE PRODUCTES ACABATS "));
    executar(comptabilitat(),
             "INSERT INTO \"Centres Cost\" (\"Empresa\", \"CentreCost\", \"Nom\") VALUES (1, ?, ?)",
             {ple(10, "CENTREMAX"), ple(50)});
    // Sixty entries in each series, the first ones before the ledger's period,
    // each of the largest amount on both sides.
    for (int i = 0; i < 60; ++i)
      for (int esp = 0; esp < 2; ++esp) {
        // Entries are two days apart. The criteria of the books start 22 days after the first one,
        // so entries 0 to 10 fall before the period and entry 11 opens it.
        const QString data = QDate(2026, 1, 10).addDays(i * 2).toString(Qt::ISODate);
        // Only series 0 carries a cost centre number, counted from 1, because 0 means none: the
        // loop over "AssCC" below is skipped when it is 0.
        const int numeroCC = esp == 0 ? i + 1 : 0;
        // Both series use the same entry numbers, 9999950 to 10000009. The books are asked for
        // entries up to 9999999, so those with `i` from 50 on lie beyond that limit.
        apunt(9999950 + i, 1, esp, data, "430000000001", kMaxim, 0, 0);
        // The second line puts the same amount on the other side, so each entry balances. It is
        // the one tied to the cost centres, through `numeroCC`.
        apunt(9999950 + i, 2, esp, data, "700000000001", 0, kMaxim, numeroCC);
        for (int k = 0; numeroCC && k < 2; ++k)
          executar(comptabilitat(),
                   "INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                   "\"CentreCost\", \"Subcompte\", \"Tipus\", \"Percentatge\", \"Import\") "
                   "VALUES (1, ?, ?, 0, ?, '700000000001', 'H', 50, ?)",
                   {numeroCC, data, ple(10, "CENTREMAX"), kMaxim});
      }
    executar(facturacio(),
             "INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", \"Nom\", \"nif\") "
             "VALUES (1, 430000000001, ?, ?)",
             {ple(50), ple(12, "B9")});
    executar(facturacio(),
             "INSERT INTO \"Proveïdors\" (\"Empresa\", \"CodiDeProveïdor\", \"Nom\", \"nif\") "
             "VALUES (1, 400000000001, ?, ?)",
             {ple(50), ple(12, "B9")});
    // Sixty invoices on consecutive days for the one customer, and as many for the one supplier.
    // Numbers run over ten values and every third invoice belongs to series 1, so a number and
    // series pair comes back after 30 rows and only the date tells the two apart.
    for (int i = 0; i < 60; ++i) {
      const QString data = QDate(2026, 2, 1).addDays(i).toString(Qt::ISODate);
      executar(facturacio(),
               "INSERT INTO \"Històric Factures Clients\" (\"Empresa\", \"Factura\", \"Esp\", "
               "\"Data\", \"CodiDeClient\", \"BaseImposable1\", \"BaseImposable2\", "
               "\"BaseImposable3\", \"%IVA1\", \"%IVA2\", \"%IVA3\", \"%Reeq1\", \"%Reeq2\", "
               "\"%Reeq3\", \"ImportRetenció\", \"TotalFactura\", \"Cobrada\") VALUES (1, ?, ?, "
               "?, 430000000001, ?, ?, ?, 21, 10, 4, 5, 1, 0, ?, ?, 0)",
               {999999990 + (i % 10), i % 3 == 0 ? 1 : 0, data, kMaxim, kMaxim, kMaxim, 150000000.0,
                3779999999.96});
      executar(facturacio(),
               "INSERT INTO \"Històric Factures Proveïdors\" (\"Empresa\", \"Factura\", \"Esp\", "
               "\"Data\", \"CodiDeProveïdor\", \"BaseImposable1\", \"BaseImposable2\", "
               "\"BaseImposable3\", \"Concepte1\", \"Concepte2\", \"Concepte3\", \"%IVA1\", "
               "\"%IVA2\", \"%IVA3\", \"ImportIVA1\", \"ImportIVA2\", \"ImportIVA3\", "
               "\"%Reeq1\", \"ImportReeq1\", \"ImportRetenció\", \"TotalFactura\", \"Pagada\") "
               "VALUES (1, ?, ?, ?, 400000000001, ?, ?, ?, 'COMPRES', 'LLOGUERS', "
               "'REPARACIONS I CONSERVACIO', 21, 21, 21, 209999999.99, 209999999.99, "
               "209999999.99, 5, 49999999.99, 150000000, 3629999999.96, 0)",
               {999999990 + (i % 10), i % 3 == 0 ? 1 : 0, data, kMaxim, kMaxim, kMaxim});
    }
  }

  // ASSERT_TRUE can only be used in a function that returns nothing, so the outcome is not handed
  // back: a failed statement marks the test as failed, with the database's own message, and ends
  // this helper alone.
  static void executar(QSqlDatabase db, const char* sql, const QVariantList& valors = {}) {
    QString error;
    ASSERT_TRUE(data::executar(db, QString::fromUtf8(sql), valors, &error)) << error.toStdString();
  }

  void apunt(int ass, int ap, int esp, const QString& data, const char* subc, double deure,
             double haver, int numeroCC) {
    executar(comptabilitat(),
             "INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
             "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", \"Concepte\", "
             "\"Document\", \"TipusAssentament\", \"NumeroCC\") VALUES (1, ?, ?, ?, 2026, ?, ?, ?, "
             "?, ?, ?, 'N', ?)",
             {ass, ap, esp, data, QString::fromLatin1(subc), deure, haver,
              ple(30, "COBRAMENT FACTURA PROVEÏDOR "), ple(6, "FRA26"), numeroCC});
  }

  // Temporal rows of one layout: the texts given, then the largest amount in
  // the amount fields from `primerImport` to `darrerImport`.
  void omplirTemporal(int files, const QStringList& textos, int primerImport, int darrerImport) {
    // The cases of one test share this table, so the rows of the layout before must go first or
    // they would be printed and added up again.
    executar(temporal(), "DELETE FROM \"Temporal\"");
    for (int f = 0; f < files; ++f) {
      QVariantList v{1};
      // A copy for each row, because the code in the first text is rewritten: "CENTREMAXC" becomes
      // "CENTREM000", "CENTREM001" and so on.
      QStringList t = textos;
      // Codes keep their length and differ in their last digits; the side
      // letter of a statement stays as it is.
      if (!t.isEmpty() && t[0].size() > 3)
        t[0] = t[0].left(t[0].size() - 3) + QString::number(f).rightJustified(3, u'0');
      // One value for each of the sixteen fields, in order. Texts come first and win over the
      // range of amounts; fields outside both stay null. With two texts and amounts from 3 to 8,
      // fields 5 and 8 are negative, which adds the width of the minus sign, and 9 to 16 are null.
      for (int i = 1; i <= 16; ++i) {
        if (i <= t.size())
          v << t.at(i - 1);
        else if (i >= primerImport && i <= darrerImport)
          v << (i % 3 == 2 ? QStringLiteral("-999.999.999,99") : QStringLiteral("999.999.999,99"));
        else
          v << QVariant();
      }
      // Seventeen values are bound, the company and the sixteen fields, so `v` must hold a null
      // for an unused field too.
      executar(temporal(),
               "INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\", \"Camp2\", \"Camp3\", "
               "\"Camp4\", \"Camp5\", \"Camp6\", \"Camp7\", \"Camp8\", \"Camp9\", \"Camp10\", "
               "\"Camp11\", \"Camp12\", \"Camp13\", \"Camp14\", \"Camp15\", \"Camp16\") VALUES "
               "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               v);
    }
  }

  // Criteria that take in both subaccounts of the fixture and open the book with the largest
  // amount already carried on each side.
  ledger::CriterisDiari criterisLlibre() const {
    ledger::CriterisDiari c;
    c.Empresa = 1;
    c.AnyTreball = 2026;
    c.DataI = QStringLiteral("01/02/26");
    c.DataF = QStringLiteral("31/12/26");
    c.Titol = ple(50);
    c.AssI = QStringLiteral("1");
    // Cuts the sixty entries of a series to fifty, those numbered 9999950 to 9999999.
    c.AssF = QStringLiteral("9999999");
    c.ApI = QStringLiteral("1");
    c.ApF = QStringLiteral("9999");
    c.SubcI = QStringLiteral("100000000000");
    c.SubcF = QStringLiteral("799999999999");
    c.DocF = QStringLiteral("ZZZZZZ");
    c.ProjectF = QStringLiteral("ZZZ");
    c.CCF = QStringLiteral("ZZZZZZZZZZ");
    c.Pagina = QStringLiteral("9999");
    // Amounts carried forward are given as formatted text. They count in the totals expected of
    // the journal, as one more row on each side.
    c.SumaD = QStringLiteral("999.999.999,99");
    c.SumaH = QStringLiteral("999.999.999,99");
    c.Especial = true;  // both series
    return c;
  }

  // The three flags choose the layout: customers or suppliers, invoice by invoice or summed up,
  // and with or without VAT. The code limits must change with the first flag, since customers and
  // suppliers are held under different account numbers.
  invoices::ParametresLlistat llistat(bool clients, bool perFactura, bool iva) const {
    invoices::ParametresLlistat p;
    p.clients = clients;
    p.perFactura = perFactura;
    p.resumIVA = iva;
    p.criteris.empresa = 1;
    p.criteris.inici = {2026, 1, 1};
    p.criteris.fi = {2026, 12, 31};
    p.criteris.clientI = clients ? QStringLiteral("430000000000") : QStringLiteral("400000000000");
    p.criteris.clientF = clients ? QStringLiteral("449999999999") : QStringLiteral("419999999999");
    // A third of the invoices are of series 1; the expected totals are of all sixty, so they need
    // both series.
    p.criteris.especial = true;
    p.subtitol = ple(40);
    p.moneda = QStringLiteral("EUR");
    p.dadesEmpresa = 1;
    return p;
  }

  // The same company, year and both series as the lists above, in the form that the income and
  // expense books take.
  invoices::CriterisLlibre llibre() const {
    invoices::CriterisLlibre c;
    c.empresa = 1;
    c.dadesEmpresa = 1;
    c.inici = {2026, 1, 1};
    c.fi = {2026, 12, 31};
    c.textFi = QStringLiteral("31/12/26");
    c.especial = true;
    c.titol = ple(50);
    c.moneda = QStringLiteral("EUR");
    return c;
  }
};

// One row of the table of layouts. `preparar` is kept as a function so that the data of a case is
// written just before that case is laid out, not when the table is built.
struct Cas {
  const char* fitxer;
  std::function<void(Informe&)> preparar;
  QStringList imports;  // texts that must print whole
  // Set to false for the two summaries, where sixty invoices of a single customer or supplier
  // shrink to too little to fill a second page.
  bool diversesPagines = true;
};

TEST_F(PaginesDissenys, CapTextNoSurtDeLaSevaCapsaNiTrepitjaUnAltre) {
  using ledger::LlibreDiari;
  // Sets formulas by their position in the report, which is the key of the map.
  auto formules = [](Informe& inf, const QMap<int, QString>& f) {
    for (auto it = f.cbegin(); it != f.cend(); ++it) inf.setFormula(it.key(), it.value());
  };
  // `l` is copied into the returned function, which runs after this one has returned; a reference
  // to it would be dangling by then.
  auto llibreDiari = [this](LlibreDiari l) {
    return [this, l](Informe& inf) {
      ledger::prepararLlibre(
          inf, l, criterisLlibre(),
          {estat().CamiComptabilitat, estat().CamiFacturacio, QStringLiteral("."), {}});
    };
  };
  auto factures = [&, this](bool clients, bool perFactura, bool iva) {
    // Captures by copy, the flags and `formules` alike, for the same reason: the function outlives
    // the call that made it.
    return [=, this](Informe& inf) {
      for (int i : {0, 1, 2}) inf.setFontDades(i, data::kConnFacturacio);
      formules(inf, invoices::formulesLlistat(llistat(clients, perFactura, iva)));
    };
  };
  auto estats = [&, this](int files, QStringList textos, int primer, int darrer,
                          QMap<int, QString> f) {
    return [=, this](Informe& inf) {
      // Must run when the case is prepared. Filling the table any earlier would leave it with the
      // rows of whichever case came last.
      omplirTemporal(files, textos, primer, darrer);
      inf.setFontDades(0, data::kConnFacturacio);
      inf.setFontDades(1, data::kConnTemporal);
      formules(inf, f);
    };
  };
  // The inner quotes belong to the formula, which holds a text and not a number.
  const QString gran = QStringLiteral("'-99.999.999.999,99'");
  const QMap<int, QString> totals{
      {0, QStringLiteral("Empresa=1")},      {1, QStringLiteral("Titol='") + ple(50) + u'\''},
      {2, QStringLiteral("Pagina=9999")},    {3, QStringLiteral("SumaDP=") + gran},
      {4, QStringLiteral("SumaHP=") + gran}, {5, QStringLiteral("SaldoP=") + gran},
      {6, QStringLiteral("SumaDA=") + gran}, {7, QStringLiteral("SumaHA=") + gran},
      {8, QStringLiteral("SaldoA=") + gran}, {9, QStringLiteral("Negreta='S'")}};
  // The trial balance by cost centre is also tried without its accumulated columns: amounts only
  // in fields 3 to 5, and formulas 6 to 8 emptied.
  QMap<int, QString> senseAcumulats = totals;
  for (int i : {6, 7, 8}) senseAcumulats[i] = senseAcumulats[i].section(u'=', 0, 0) + "=''";
  const QMap<int, QString> balanc{{0, QStringLiteral("Empresa=1")},
                                  {1, QStringLiteral("Titol='") + ple(50) + u'\''},
                                  {2, QStringLiteral("Negreta='S'")},
                                  {3, QStringLiteral("Any='2026'")},
                                  {4, QStringLiteral("AnyA='2025'")}};
  const Cas casos[] = {
      {"diari.rpt", llibreDiari(LlibreDiari::Diari), {QStringLiteral("78.999.999.999,21")}},
      {"diariCC.rpt", llibreDiari(LlibreDiari::DiariCC), {QStringLiteral("98.999.999.999,01")}},
      {"major.rpt",
       llibreDiari(LlibreDiari::Major),
       {QStringLiteral("99.999.999.999,00"), QStringLiteral("-99.999.999.999,00")}},
      {"majorcc.rpt", llibreDiari(LlibreDiari::MajorCC), {QStringLiteral("-119.999.999.998,80")}},
      {"bss.rpt",
       estats(80, {ple(12, "4300000000"), ple(50)}, 3, 8, totals),
       {QStringLiteral("-99.999.999.999,99")}},
      {"bcc.rpt",
       estats(80, {ple(10, "CENTREMAX"), ple(50)}, 3, 8, totals),
       {QStringLiteral("-99.999.999.999,99")}},
      {"bcc.rpt",
       estats(80, {ple(10, "CENTREMAX"), ple(50)}, 3, 5, senseAcumulats),
       {QStringLiteral("-99.999.999.999,99")}},
      {"bap.rpt",
       estats(120, {QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("A1"), ple(100)}, 6, 6,
              balanc),
       {QStringLiteral("999.999.999,99")}},
      {"bpg.rpt",
       estats(120, {QStringLiteral("D"), QStringLiteral("2"), QStringLiteral("D1"), ple(100)}, 6, 6,
              balanc),
       {QStringLiteral("999.999.999,99")}},
      {"bapAnual.rpt",
       estats(120, {QStringLiteral("P"), QStringLiteral("4"), QStringLiteral("P1"), ple(100)}, 6, 7,
              balanc),
       {QStringLiteral("999.999.999,99")}},
      {"bpgAnual.rpt",
       estats(120, {QStringLiteral("H"), QStringLiteral("3"), QStringLiteral("H1"), ple(100)}, 6, 7,
              balanc),
       {QStringLiteral("999.999.999,99")}},
      {"FacturesClients.rpt",
       factures(true, true, false),
       {QStringLiteral("179.999.999.998,20"), QStringLiteral("226.799.999.997,60")}},
      {"FacturesProveïdors.rpt",
       factures(false, true, false),
       {QStringLiteral("217.799.999.997,60")}},
      {"ResumFacturesclients.rpt",
       factures(true, false, false),
       {QStringLiteral("226.799.999.997,60")},
       false},
      {"ResumFacturesProveïdors.rpt",
       factures(false, false, false),
       {QStringLiteral("217.799.999.997,60")},
       false},
      {"FacturesClientsIVA.rpt",
       factures(true, true, true),
       {QStringLiteral("12.600.000.000,00"), QStringLiteral("226.799.999.997,60")}},
      {"FacturesProveïdorsIVA.rpt",
       factures(false, true, true),
       {QStringLiteral("12.599.999.999,40"), QStringLiteral("217.799.999.997,60")}},
      {"Ingressos.rpt",
       [&, this](Informe& inf) {
         for (int i : {0, 1, 2, 3}) inf.setFontDades(i, data::kConnFacturacio);
         formules(inf, invoices::formulesIngressos(llibre()));
       },
       {QStringLiteral("12.600.000.000,00"), QStringLiteral("226.799.999.997,60")}},
      {"Despeses.rpt",
       [&, this](Informe& inf) {
         ASSERT_TRUE(invoices::AgruparDespeses(llibre()));
         inf.setFontDades(0, data::kConnFacturacio);
         inf.setFontDades(1, data::kConnTemporal);
         inf.setFontDades(2, data::kConnFacturacio);
         formules(inf, invoices::formulesDespeses(llibre()));
       },
       {QStringLiteral("59.999.999.999,40"), QStringLiteral("217.799.999.997,60")}},
  };
  // Names of the layouts that gave at least one page, checked against the full list at the end.
  QStringList fets;
  for (const Cas& cas : casos) {
    SCOPED_TRACE(cas.fitxer);
    Informe inf;
    inf.setFitxer(QString::fromUtf8(cas.fitxer));
    cas.preparar(inf);
    const ModelPagines pagines = inf.paginar();
    // More than one page is asked for so that the checks also cover what is laid out again after a
    // page break.
    if (cas.diversesPagines) {
      EXPECT_GT(pagines.size(), 1) << "the fixture fills several pages";
    }
    // The message below reads the last page, which must exist. A layout without pages does not
    // slip through: it is missing from `fets` and fails in the last loop.
    if (pagines.isEmpty()) continue;
    const QStringList d = defectes(pagines);
    // Ten faults are enough to see what is wrong; one bad column would otherwise repeat its
    // message for each row.
    EXPECT_TRUE(d.isEmpty()) << d.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    for (const QString& t : cas.imports)
      EXPECT_TRUE(conte(pagines, t))
          << t.toStdString() << " in "
          << pagines.last().files().last().join(QLatin1Char('|')).toStdString();
    // Stores the name as the report gives it, not as the table writes it. The list below is in
    // lower case and the search is case-sensitive, so "diariCC.rpt" has to come back as
    // "diaricc.rpt".
    fets << inf.nomFitxer();
  }
  // Every layout of the program is in the table.
  for (const char* f :
       {"diari.rpt", "major.rpt", "diaricc.rpt", "majorcc.rpt", "bss.rpt", "bcc.rpt", "bap.rpt",
        "bpg.rpt", "bapanual.rpt", "bpganual.rpt", "facturesclients.rpt", "facturesproveïdors.rpt",
        "resumfacturesclients.rpt", "resumfacturesproveïdors.rpt", "facturesclientsiva.rpt",
        "facturesproveïdorsiva.rpt", "ingressos.rpt", "despeses.rpt"}) {
    // Fails when a name has lost its registration; the next check fails when it is registered but
    // no case laid it out.
    EXPECT_TRUE(informes::existeixDisseny(QString::fromUtf8(f))) << f;
    EXPECT_TRUE(fets.contains(QString::fromUtf8(f))) << f;
  }
}

}  // namespace

// The preview draws every sheet in its report's own size and orientation:
// the trial balance and the journal book landscape, the ledger and the
// balance sheet portrait.
TEST_F(PaginesDissenys, LaVistaPreviaMostraCadaInformeEnLaSevaOrientacio) {
  tessimor::test::AvisosQt avisos;
  struct Orientacio {
    const char* fitxer;
    bool apaisat;
  };
  const QMap<int, QString> totals{{0, QStringLiteral("Empresa=1")},
                                  {1, QStringLiteral("Titol='EXERCICI 2026'")},
                                  {2, QStringLiteral("Pagina=1")}};
  for (const Orientacio& o : {Orientacio{"bss.rpt", true}, Orientacio{"diari.rpt", true},
                              Orientacio{"major.rpt", false}, Orientacio{"bap.rpt", false}}) {
    SCOPED_TRACE(o.fitxer);
    Informe inf;
    inf.setFitxer(QString::fromUtf8(o.fitxer));
    const QString nom = inf.nomFitxer();
    // The two books get their data files and formulas from prepararLlibre; the two balances read
    // "Temporal" and need theirs set by hand.
    if (nom == QLatin1String("diari.rpt") || nom == QLatin1String("major.rpt")) {
      ledger::prepararLlibre(
          inf,
          nom == QLatin1String("diari.rpt") ? ledger::LlibreDiari::Diari
                                            : ledger::LlibreDiari::Major,
          criterisLlibre(),
          {estat().CamiComptabilitat, estat().CamiFacturacio, QStringLiteral("."), {}});
    } else {
      // Five rows will do, as only the first page is looked at. The codes run from 4300000000 to
      // 4300000004.
      omplirTemporal(5, {QStringLiteral("4300000001"), QStringLiteral("CLIENT")}, 3, 8);
      inf.setFontDades(0, data::kConnFacturacio);
      inf.setFontDades(1, data::kConnTemporal);
      for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        inf.setFormula(it.key(), it.value());
    }
    informes::VistaPrevia vista;
    ASSERT_TRUE(vista.carregar(inf));
    // Stops here when there is no page, because the checks that follow read page 0.
    ASSERT_GT(vista.nombrePagines(), 0);
    // Compares two truth values, so one line covers both orientations: a portrait sheet must give
    // false on both sides.
    EXPECT_EQ(vista.pagina(0).mida.width() > vista.pagina(0).mida.height(), o.apaisat);
    // The sheet on screen, and the one a print from the preview starts on.
    const QWidget* full = vista.findChild<QScrollArea*>()->widget();
    EXPECT_EQ(full->width() > full->height(), o.apaisat) << full->width() << "x" << full->height();
    // The third reading of the same page, after its model and its widget: the layout handed to the
    // printer must agree with them.
    EXPECT_EQ(informes::disposicioPagina(vista.pagina(0)).orientation() == QPageLayout::Landscape,
              o.apaisat);
    vista.close();
  }
}

namespace {

// Works on a company with next to no data, since these tests are about whether the rows can be
// read and not about how they look. Output starts switched off, and each test turns on the PDF
// when it needs it.
class LecturaDissenys : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("EMPRESA PROVA"), 7, false);
    informes::setSortida(informes::Sortida::Cap);
  }
  void TearDown() override {
    // Output mode and PDF folder are settings shared by all reports and outlive the test. The
    // folder would otherwise point to a temporary directory that is already deleted when this
    // runs.
    informes::setSortida(informes::Sortida::Cap);
    informes::setCarpetaPdf(QString());
    BaseDadesTest::TearDown();
  }

  // The data files and formulas every layout reads; the books their own.
  static void preparar(Informe& inf, const QString& fitxer) {
    inf.setFitxer(fitxer);
    if (fitxer == QLatin1String("diari.rpt")) {
      // Only company and year are given; the other criteria keep their defaults, as the test needs
      // a journal that prints and not particular rows.
      ledger::CriterisDiari c;
      c.Empresa = 1;
      c.AnyTreball = 2026;
      ledger::prepararLlibre(
          inf, ledger::LlibreDiari::Diari, c,
          {estat().CamiComptabilitat, estat().CamiFacturacio, QStringLiteral("."), {}});
      return;
    }
    // Position 0 is the invoicing data and position 1 the temporary one. The tests below rely on
    // this order when they replace or read position 1.
    inf.setFontDades(0, data::kConnFacturacio);
    inf.setFontDades(1, data::kConnTemporal);
    for (const char* f : {"Empresa=1", "DataInici= date(2026,1,1)", "DataFinal= date(2026,12,31)"})
      inf.afegirFormula(QString::fromLatin1(f));
  }
};

// A layout that cannot read its data (a table it reads is gone) cancels the
// print: no page, no PDF (not even the one of an earlier print), and the
// reason; with the table back it prints again.
TEST_F(LecturaDissenys, UnDissenyQueNoPotLlegirLesDadesNoImprimeixRes) {
  enum Base { Facturacio, Temporal };
  struct Cas {
    const char* fitxer;
    Base base;
    const char* taula;
    const char* que;  // what the reason names, when known
  };
  // Each row names a table to take away and the words the message must then use. "bss.rpt" and
  // "Ingressos.rpt" appear twice because they read two tables, and the loss of either one must
  // stop the print.
  const Cas casos[] = {
      {"bss.rpt", Temporal, "Temporal", "les files del balanç de sumes i saldos"},
      {"bss.rpt", Facturacio, "Empreses", "el nom de l'empresa"},  // of the heading
      {"bcc.rpt", Temporal, "Temporal", "les files del resum per centres de cost"},
      {"bap.rpt", Temporal, "Temporal", "les files del balanç"},
      {"bpg.rpt", Temporal, "Temporal", "les files del balanç"},
      {"bapAnual.rpt", Temporal, "Temporal", "les files del balanç anual"},
      {"bpgAnual.rpt", Temporal, "Temporal", "les files del balanç anual"},
      {"FacturesClients.rpt", Facturacio, "Històric Factures Clients", "les factures"},
      {"FacturesProveïdors.rpt", Facturacio, "Històric Factures Proveïdors", "les factures"},
      {"ResumFacturesclients.rpt", Facturacio, "Històric Factures Clients", "les factures"},
      {"ResumFacturesProveïdors.rpt", Facturacio, "Històric Factures Proveïdors", "les factures"},
      {"FacturesClientsIVA.rpt", Facturacio, "Històric Factures Clients", "les factures"},
      {"FacturesProveïdorsIVA.rpt", Facturacio, "Històric Factures Proveïdors", "les factures"},
      {"Ingressos.rpt", Facturacio, "Històric Factures Clients", "les factures"},
      // the company whose customers they are
      {"Ingressos.rpt", Facturacio, "Empreses", nullptr},
      {"Despeses.rpt", Temporal, "Temporal", "les files del llibre de despeses"},
      {"diari.rpt", Facturacio, "Empreses", "el nom de l'empresa"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  informes::setCarpetaPdf(dir.path());
  // Renaming hides a table from the layout yet keeps its rows and structure, so the same call with
  // the names swapped puts it back.
  auto reanomenar = [](QSqlDatabase db, const QString& de, const QString& a) {
    ASSERT_TRUE(
        data::executar(db, QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(de, a)));
  };
  for (const Cas& cas : casos) {
    const QString fitxer = QString::fromUtf8(cas.fitxer);
    const QString taula = QString::fromUtf8(cas.taula);
    SCOPED_TRACE((fitxer + u' ' + taula).toStdString());
    QSqlDatabase db = cas.base == Temporal ? temporal() : facturacio();
    Informe inf;
    preparar(inf, fitxer);
    // The previous turn of the loop left the output set to PDF.
    informes::setSortida(informes::Sortida::Cap);
    // Shows that the layout prints while its table is there, so the failure that follows comes
    // from the missing table. It also leaves pages in the record of the last print, which gives
    // the later check for no pages something to clear.
    ASSERT_EQ(inf.imprimir(), 0);
    ASSERT_FALSE(informes::darreraImpressio().pagines.isEmpty());

    reanomenar(db, taula, taula + QStringLiteral("Fora"));
    // The same Informe is printed again: the data is read at each print, not kept from the
    // successful one. The result is 0 for a print that worked and 3 when the data could not be
    // read.
    EXPECT_EQ(inf.imprimir(), 3);
    EXPECT_TRUE(informes::darreraImpressio().pagines.isEmpty());
    EXPECT_EQ(informes::darreraImpressio().error, inf.error());
    // The message has to name the missing table as well, which here is part of the reason in
    // brackets.
    EXPECT_TRUE(inf.error().startsWith(QStringLiteral("No s'han pogut llegir ")) &&
                inf.error().contains(taula))
        << inf.error().toStdString();
    if (cas.que) {
      EXPECT_TRUE(inf.error().startsWith(QStringLiteral("No s'han pogut llegir ") +
                                         QString::fromUtf8(cas.que) + QStringLiteral(" (")))
          << inf.error().toStdString();
    }
    // The PDF takes the base name of the report as nomFitxer gives it, with its own extension.
    const QString pdf = dir.filePath(QFileInfo(inf.nomFitxer()).completeBaseName() + ".pdf");
    QFile antic(pdf);
    ASSERT_TRUE(antic.open(QIODevice::WriteOnly));
    // Stands for the PDF of an earlier print. The failed print must delete it, or it could be
    // mistaken for the new one.
    antic.write("%PDF-1.4 stale");
    antic.close();
    informes::setSortida(informes::Sortida::Pdf);
    EXPECT_EQ(inf.imprimir(), 3);
    EXPECT_EQ(informes::darreraImpressio().nombrePagines, 0);
    EXPECT_FALSE(QFile::exists(pdf));

    // Later cases use the same databases and tables, so each one must be put back before the loop
    // goes on.
    reanomenar(db, taula + QStringLiteral("Fora"), taula);
    // Printing with the same object once more shows that a failure leaves nothing behind: the
    // error is emptied and, as the output is still PDF, the file is written.
    EXPECT_EQ(inf.imprimir(), 0);
    EXPECT_TRUE(inf.error().isEmpty());
    EXPECT_TRUE(QFile::exists(pdf));
  }

  // A data file that cannot be opened.
  Informe inf;
  preparar(inf, QStringLiteral("bap.rpt"));
  // A path inside the temporary directory where no file was ever made, so opening it has to fail.
  const QString absent = dir.filePath(QStringLiteral("Absent.mdb"));
  inf.setFontDades(1, absent);
  informes::setSortida(informes::Sortida::Cap);
  EXPECT_EQ(inf.imprimir(), 3);
  // Compared in full, unlike the messages above, since here the reason is the program's own text
  // with the path and not words from the database.
  EXPECT_EQ(inf.error(), QStringLiteral("No s'han pogut llegir les files del balanç (la base de "
                                        "dades %1 no és accessible).")
                             .arg(absent));
  EXPECT_TRUE(informes::darreraImpressio().pagines.isEmpty());
}

// Rows 1 and 2, then a row whose value cannot be computed: the read fails
// half-way through the rows, after a page has begun.
const bool kFilaFallida = informes::registrarDisseny(
    QStringLiteral("filafallida.rpt"), [](const Informe& inf) -> ModelPagines {
      informes::Composicio c;
      // The query makes its own three rows and needs no table, only an open connection at position
      // 1. For the third row it asks for the absolute value of the lowest 64-bit integer, which
      // does not fit in 64 bits, so SQLite stops with an integer overflow after 1 and 2 have been
      // handed over.
      dissenys::Lectura q(
          inf, 1,
          QStringLiteral("WITH t(n) AS (VALUES (1), (2), (3)) SELECT CASE WHEN n "
                         "< 3 THEN n ELSE abs(-9223372036854775807 - 1) END FROM t"),
          {}, QStringLiteral("les files de prova"));
      while (q.seguent()) c.fila({{c.esquerra(), 40}}, {q.valor(0).toString()});
      // The loop ends in the same way at the last row and at a failed one, so a page with two rows
      // is returned here. The print must be cancelled on the error noted by the reader, not on a
      // lack of pages.
      return c.acabar();
    });

TEST_F(LecturaDissenys, UnaFilaQueNoEsPotLlegirTambeCancelaLaImpressio) {
  // The layout is registered while the program starts, before any test runs. Without it the
  // failure below would be that of an unknown layout.
  ASSERT_TRUE(kFilaFallida);
  Informe inf;
  preparar(inf, QStringLiteral("filafallida.rpt"));
  EXPECT_EQ(inf.imprimir(), 3);
  EXPECT_TRUE(inf.error().startsWith(QStringLiteral("No s'han pogut llegir les files de prova (")))
      << inf.error().toStdString();
  // The database's own reason must reach the message, which shows that it was the third row that
  // failed and not the opening of the query.
  EXPECT_TRUE(inf.error().contains(QStringLiteral("overflow"))) << inf.error().toStdString();
  EXPECT_TRUE(informes::darreraImpressio().pagines.isEmpty());
}

}  // namespace
