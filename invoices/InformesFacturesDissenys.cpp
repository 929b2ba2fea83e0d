// Layouts of the invoice listings, the VAT books and the income and expense
// books. The listings read the invoice headers of data file 0 and select them
// by the formula fields the window hands over; the expense book prints the
// rows of Temporal (data file 1). Amounts print with the working decimals.
// Data that cannot be read cancel the print (dissenys::Lectura).

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "data/BaseDades.h"
#include "invoices/FacturaLogica.h"
#include "invoices/ResumIVA.h"
#include "ledger/Dissenys.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"

namespace {

using informes::Composicio;
using informes::Informe;

constexpr Qt::Alignment kDreta = Qt::AlignRight;
// Row height the VAT book counts with when it reserves space. It has to agree with the height
// dissenys::fila uses by default, or the rows meant to stay together could be split by a page
// break.
constexpr double kLinia = 4.5;

QString imp(double v) { return dissenys::import(v); }
// The sums below are rounded after each addition, so binary residue cannot build up over a long
// listing: with two decimals, 0.1 + 0.2 is kept as 0.3 and not 0.30000000000000004.
double arr(double v) { return data::arrodonir(v, estat().DecimalsTreball); }

QString nomEmpresa(const Informe& inf) {
  return dissenys::nomEmpresa(inf, 0, inf.formula(QStringLiteral("Empresa")).toInt());
}

// The company whose customers and suppliers the invoices name: the one handed
// over, else the master-data company of the company's row (0 or none: itself).
int dadesEmpresa(const Informe& inf) {
  const int donada = inf.formula(QStringLiteral("DadesEmpresa")).toInt();
  if (donada > 0) return donada;
  const int empresa = inf.formula(QStringLiteral("Empresa")).toInt();
  // Reached when the window handed over no usable number. For example, if company 3 has a 1 in
  // this column, names and tax numbers come from company 1 while the invoices are still those of
  // company 3.
  const int fila =
      dissenys::valorLlegit(
          inf, 0, QStringLiteral("SELECT \"DadesEmpresa\" FROM \"Empreses\" WHERE \"Empresa\" = ?"),
          {empresa}, QStringLiteral("les dades de l'empresa"))
          .toInt();
  return fila > 0 ? fila : empresa;
}

void posarCapcalera(Composicio& c, const QString& titol, const QString& subtitol,
                    const QString& empresa, const QList<Composicio::Columna>& cols,
                    const QStringList& titols) {
  // Captures by value because the header is drawn later, page by page, after this function has
  // returned; references to its parameters might no longer be valid by then.
  c.capcalera = [=](Composicio& k) {
    dissenys::capcalera(k, empresa, titol, subtitol,
                        QStringLiteral("Pàgina ") + QString::number(k.numeroPagina()));
    dissenys::fila(k, cols, titols, true);
    k.linia(k.esquerra(), k.dreta());
    k.avancar(1);
  };
}

// One VAT line of an invoice: its net base, VAT and surcharge.
struct LiniaIVA {
  double base = 0.0;
  int percentIVA = 0;
  double quotaIVA = 0.0;
  // A double, unlike the whole-number VAT rate, because surcharge rates can have decimals. It is
  // also part of a map key in the VAT book, so factures rounds it first.
  double percentReeq = 0.0;
  double quotaReeq = 0.0;
};

// base and iva do not add up to the same figure when there are discounts: base is the sum before
// them, while the lines in iva hold net bases. Which column fills liquidada depends on the side,
// Cobrada for customers and Pagada for suppliers.
struct Factura {
  QDate data;
  QString numero;
  qint64 codi = 0;
  QString nom;
  QString nif;
  double base = 0.0;  // the three bases before discounts, as the listings show
  double retencio = 0.0;
  double total = 0.0;
  bool liquidada = false;
  QList<LiniaIVA> iva;  // the lines with a base
};

// The headers the listing formulas select, in date and number order. A
// customer line's quotas are those its invoice posted, from its net base; a
// supplier line's are the stored ones.
QList<Factura> factures(const Informe& inf, bool clients, bool perData = true) {
  // Table and column names cannot be bound as query values, so they are chosen here from fixed
  // literals and placed in the text; the values that come from the formulas are bound.
  const QString taula = clients ? QStringLiteral("Històric Factures Clients")
                                : QStringLiteral("Històric Factures Proveïdors");
  const QString codi = clients ? QStringLiteral("CodiDeClient") : QStringLiteral("CodiDeProveïdor");
  const QString liquidada = clients ? QStringLiteral("Cobrada") : QStringLiteral("Pagada");
  const QString mestre = clients ? QStringLiteral("Clients") : QStringLiteral("Proveïdors");
  // Both sides yield six columns per VAT line, with zeros where customers have no stored amounts
  // to read. This keeps the column positions used in the reading loop valid for either table.
  QString columnesIVA;
  for (int k = 1; k <= 3; ++k)
    columnesIVA += clients ? QStringLiteral(
                                 ", h.\"BaseImposable%1\", h.\"%IVA%1\", h.\"%Reeq%1\", "
                                 "0, 0, 0")
                                 .arg(k)
                           : QStringLiteral(
                                 ", h.\"BaseImposable%1\", h.\"%IVA%1\", h.\"%Reeq%1\", "
                                 "h.\"Descompte%1\", h.\"ImportIVA%1\", "
                                 "h.\"ImportReeq%1\"")
                                 .arg(k);
  // Suppliers get two zeros for the same reason: the columns after these must start at position 12
  // on both sides.
  const QString descomptes =
      clients ? QStringLiteral("h.\"%descompte\", h.\"%Pag Avançat\"") : QStringLiteral("0, 0");
  // The master table is joined with its company condition inside ON, so an invoice whose customer
  // or supplier is not found is still listed, with an empty name and tax number. Names such as
  // "%IVA1" survive the substitution because arg replaces just a percent sign followed by a digit.
  // No comma is needed before the last marker, since each VAT group brings its own.
  QString sql =
      QStringLiteral(
          "SELECT h.\"Data\", h.\"Factura\", h.\"Esp\", h.\"%1\", m.\"Nom\", "
          "COALESCE(h.\"BaseImposable1\", 0) + COALESCE(h.\"BaseImposable2\", 0) + "
          "COALESCE(h.\"BaseImposable3\", 0), h.\"TotalFactura\", h.\"%2\", m.\"nif\", "
          "h.\"ImportRetenció\", %5%6 FROM \"%3\" h LEFT JOIN "
          "\"%4\" m ON m.\"Empresa\" = ? AND m.\"%1\" = h.\"%1\" WHERE h.\"Empresa\" = ? AND "
          "h.\"Data\" >= ? AND h.\"Data\" <= ?")
          .arg(codi, liquidada, taula, mestre, descomptes, columnesIVA);
  // The order must follow the placeholders: the company of the join comes first, then the company
  // of the invoices and the two dates.
  QVariantList v{dadesEmpresa(inf), inf.formula(QStringLiteral("Empresa")).toInt(),
                 data::dataSql(inf.formula(QStringLiteral("DataInici")).toDate()),
                 data::dataSql(inf.formula(QStringLiteral("DataFinal")).toDate())};
  // A formula that was not set adds no condition. Clause and value are appended together, which
  // keeps the placeholders and the bound values in step.
  auto limit = [&](const char* nom, const QString& columna, const char* op) {
    const QVariant f = inf.formula(QString::fromUtf8(nom));
    if (f.isNull()) return;
    sql += QStringLiteral(" AND h.\"%1\" %2 ?").arg(columna, QString::fromLatin1(op));
    v << f.toDouble();
  };
  limit("FacturaInicial", QStringLiteral("Factura"), ">=");
  limit("FacturaFinal", QStringLiteral("Factura"), "<=");
  // The formula names say Proveïdor on both sides; the column in codi decides whether the limit
  // applies to customers or suppliers.
  limit("ProveïdorInicial", codi, ">=");
  limit("ProveïdorFinal", codi, "<=");
  // Here the minimum applies to single invoices; dissenyResum applies it to the total of a
  // customer or supplier instead. With a minimum of 100, two invoices of 60 are missing from the
  // listing, but their owner appears in the summary with 120.
  if (perData) limit("MinimSaldo", QStringLiteral("TotalFactura"), ">=");
  const QVariant p1 = inf.formula(QStringLiteral("Pagada1"));
  const QVariant p2 = inf.formula(QStringLiteral("Pagada2"));
  if (!p1.isNull() && !p2.isNull()) {
    const bool a = p1.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    const bool b = p2.toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // Two equal flags keep just the invoices in that state, settled for True and pending for
    // False. Flags that differ add no condition, so both kinds are listed. A null column counts as
    // pending.
    if (a == b) {
      sql += QStringLiteral(" AND COALESCE(h.\"%1\", 0) = ?").arg(liquidada);
      v << (a ? 1 : 0);
    }
  }
  const int negre = inf.formula(QStringLiteral("Negre")).toInt();
  // 1 keeps the invoices without the Esp mark and 2 those with it; other values, including a
  // formula that was not set, list both.
  if (negre == 1 || negre == 2) {
    sql += QStringLiteral(" AND COALESCE(h.\"Esp\", 0) = ?");
    v << (negre == 2 ? 1 : 0);
  }
  // dissenyResum groups neighbouring rows, so without the date order the rows must come sorted by
  // code.
  sql += perData ? QStringLiteral(" ORDER BY h.\"Data\", h.\"Factura\"")
                 : QStringLiteral(" ORDER BY h.\"%1\", h.\"Data\"").arg(codi);
  QList<Factura> r;
  dissenys::Lectura q(inf, 0, sql, v, QStringLiteral("les factures"));
  while (q.seguent()) {
    Factura f;
    f.data = data::dataDeSql(q.valor(0));
    f.numero = QString::number(q.valor(1).toLongLong());
    // Marked invoices print with a prefix: number 123 becomes "E 123".
    if (q.valor(2).toBool()) f.numero.prepend(QStringLiteral("E "));
    f.codi = q.valor(3).toLongLong();
    f.nom = q.valor(4).toString().trimmed();
    f.base = q.valor(5).toDouble();
    f.total = q.valor(6).toDouble();
    f.liquidada = q.valor(7).toBool();
    f.nif = q.valor(8).toString().trimmed();
    f.retencio = q.valor(9).toDouble();
    // The two discounts are added, not applied one after the other: 5 and 2 give 7 percent.
    // Suppliers read zeros here.
    const double percentDte = q.valor(10).toDouble() + q.valor(11).toDouble();
    for (int k = 0; k < 3; ++k) {
      // Each VAT line takes six columns after the first twelve, so the lines start at 12, 18 and
      // 24.
      const int c = 12 + 6 * k;
      const double base = q.valor(c).toDouble();
      // A null base also reads as 0. Skipping it means iva may be empty, and the layouts have to
      // allow for that.
      if (base == 0) continue;
      LiniaIVA l;
      l.percentIVA = q.valor(c + 1).toInt();
      // Rounded so that equal rates are exactly equal as numbers; otherwise the summary by rate
      // could split one rate over two rows.
      l.percentReeq = data::arrodonir(q.valor(c + 2).toDouble(), 2);
      if (clients) {
        const invoices::QuotesLinia x = invoices::quotesLinia(
            base, percentDte, l.percentIVA, l.percentReeq, estat().DecimalsTreball);
        l.base = x.base;
        l.quotaIVA = x.quotaIVA;
        l.quotaReeq = x.quotaReeq;
      } else {
        // The supplier's discount is an amount, not a percentage: a base of 200 with a discount of
        // 10 leaves 190.
        l.base = arr(base - q.valor(c + 3).toDouble());
        l.quotaIVA = q.valor(c + 4).toDouble();
        l.quotaReeq = q.valor(c + 5).toDouble();
      }
      f.iva << l;
    }
    r << f;
  }
  return r;
}

QString percent(double p) { return invoices::textTaxa(p) + QLatin1Char('%'); }

// One line per invoice.
informes::ModelPagines dissenyLlistat(const Informe& inf, bool clients) {
  Composicio c;
  const double x = c.esquerra();
  // Offset, width and alignment of each column. Titles and cells are matched to these by position,
  // so a new column needs its text in the same place in the header, the invoice rows and the
  // totals.
  const QList<Composicio::Columna> cols{{x, 15},      {x + 16, 17, kDreta},  {x + 35, 20},
                                        {x + 56, 70}, {x + 127, 26, kDreta}, {x + 154, 26, kDreta},
                                        {x + 181, 9}};
  posarCapcalera(c, inf.textFormula(QStringLiteral("Titol")),
                 inf.textFormula(QStringLiteral("Titol2")), nomEmpresa(inf), cols,
                 {QStringLiteral("Data"), QStringLiteral("Factura"),
                  clients ? QStringLiteral("Client") : QStringLiteral("Proveïdor"),
                  QStringLiteral("Nom"), QStringLiteral("Base"), QStringLiteral("Total"),
                  clients ? QStringLiteral("Cobr.") : QStringLiteral("Pag.")});
  double base = 0.0, total = 0.0;
  for (const Factura& f : factures(inf, clients)) {
    dissenys::fila(
        c, cols,
        {f.data.toString(QStringLiteral("dd/MM/yy")), f.numero, QString::number(f.codi), f.nom,
         imp(f.base), imp(f.total), f.liquidada ? QStringLiteral("S") : QStringLiteral("N")});
    base = arr(base + f.base);
    total = arr(total + f.total);
  }
  const QString moneda = inf.textFormula(QStringLiteral("TipusMoneda"));
  // Reserves room for the rule and the totals together, so a page break cannot leave the rule on
  // one page and the figures on the next.
  c.reservar(6);
  c.linia(x, c.dreta());
  c.avancar(1);
  dissenys::fila(
      c, cols,
      {QString(), QString(), QString(), QStringLiteral("TOTALS ") + moneda, imp(base), imp(total)},
      true);
  return c.acabar();
}

// The VAT books and the income book: per invoice the customer's or supplier's
// tax number, each base with its VAT and surcharge, the withholding and the
// total; then the summary of the period by rate.
informes::ModelPagines dissenyLlibreIVA(const Informe& inf, bool clients, const QString& titol,
                                        const QString& subtitol) {
  // A4 in landscape, since the eleven columns need more width than the default page offers.
  Composicio c(QSizeF(297.0, 210.0));
  const double x = c.esquerra();
  const QList<Composicio::Columna> cols{{x, 15},
                                        {x + 16, 17, kDreta},
                                        {x + 35, 21},
                                        {x + 57, 71},
                                        {x + 129, 26, kDreta},
                                        {x + 156, 9, kDreta},
                                        {x + 166, 24, kDreta},
                                        {x + 191, 9, kDreta},
                                        {x + 201, 24, kDreta},
                                        {x + 226, 24, kDreta},
                                        {x + 251, 26, kDreta}};
  posarCapcalera(
      c, titol, subtitol, nomEmpresa(inf), cols,
      {QStringLiteral("Data"), QStringLiteral("Factura"), QStringLiteral("NIF"),
       clients ? QStringLiteral("Client") : QStringLiteral("Proveïdor"), QStringLiteral("Base"),
       QStringLiteral("%IVA"), QStringLiteral("Quota IVA"), QStringLiteral("%Rec."),
       QStringLiteral("Recàrrec"), QStringLiteral("Retenció"), QStringLiteral("Total")});
  // Returns exactly five cells, from base to surcharge, which the rows below rely on to fill
  // eleven columns. The surcharge cells stay blank when there is none, but an amount stored
  // without a rate is still shown.
  auto textosIVA = [](const LiniaIVA& l) {
    return QStringList{imp(l.base), percent(l.percentIVA), imp(l.quotaIVA),
                       l.percentReeq != 0 ? percent(l.percentReeq) : QString(),
                       l.percentReeq != 0 || l.quotaReeq != 0 ? imp(l.quotaReeq) : QString()};
  };
  double base = 0.0, quota = 0.0, reeq = 0.0, retencio = 0.0, total = 0.0;
  // Keyed by VAT and surcharge rate together, so 21 percent with a surcharge and 21 percent
  // without it are separate rows. The map keeps its keys sorted, and the summary prints from the
  // lowest rate up.
  std::map<std::pair<int, double>, LiniaIVA> perTipus;
  for (const Factura& f : factures(inf, clients)) {
    // An invoice without bases still prints one row, hence the minimum of 1; three bases reserve
    // 13.5.
    c.reservar(kLinia * std::max<qsizetype>(1, f.iva.size()));  // an invoice stays on one page
    QStringList t{f.data.toString(QStringLiteral("dd/MM/yy")), f.numero, f.nif, f.nom};
    // Five blanks stand in for the missing VAT line, so that the withholding and the total still
    // land in their own columns.
    t << (f.iva.isEmpty() ? QStringList(5, QString()) : textosIVA(f.iva.first()));
    t << imp(f.retencio) << imp(f.total);
    dissenys::fila(c, cols, t);
    // Further rates go on rows of their own, without the invoice's data, withholding or total, so
    // those amounts are printed once per invoice.
    for (qsizetype k = 1; k < f.iva.size(); ++k)
      dissenys::fila(c, cols, QStringList(4, QString()) + textosIVA(f.iva.at(k)));
    for (const LiniaIVA& l : f.iva) {
      LiniaIVA& s = perTipus[{l.percentIVA, l.percentReeq}];
      s.percentIVA = l.percentIVA;
      s.percentReeq = l.percentReeq;
      s.base = arr(s.base + l.base);
      s.quotaIVA = arr(s.quotaIVA + l.quotaIVA);
      s.quotaReeq = arr(s.quotaReeq + l.quotaReeq);
      // This total adds net bases, so it can be lower than the one in dissenyLlistat, which adds
      // the bases before discounts.
      base = arr(base + l.base);
      quota = arr(quota + l.quotaIVA);
      reeq = arr(reeq + l.quotaReeq);
    }
    retencio = arr(retencio + f.retencio);
    total = arr(total + f.total);
  }
  const QString moneda = inf.textFormula(QStringLiteral("TipusMoneda"));
  c.reservar(6);
  c.linia(x, c.dreta());
  c.avancar(1);
  dissenys::fila(c, cols,
                 {QString(), QString(), QString(), QStringLiteral("TOTALS ") + moneda, imp(base),
                  QString(), imp(quota), QString(), imp(reeq), imp(retencio), imp(total)},
                 true);
  c.avancar(4);
  // Counts the heading, one row per rate and one to spare, so the summary starts on a page that
  // can hold it: three rates ask for 22.5.
  c.reservar(kLinia * (2 + static_cast<double>(perTipus.size())));
  dissenys::fila(c, {cols.at(3)}, {QStringLiteral("RESUM PER TIPUS D'IVA")}, true);
  for (const auto& [tipus, s] : perTipus)
    dissenys::fila(c, cols,
                   QStringList{QString(), QString(), QString(),
                               QStringLiteral("Tipus ") + percent(s.percentIVA)} +
                       textosIVA(s));
  return c.acabar();
}

// One line per customer or supplier whose total passes the minimum balance.
informes::ModelPagines dissenyResum(const Informe& inf, bool clients) {
  Composicio c;
  const double x = c.esquerra();
  const QList<Composicio::Columna> cols{
      {x, 20}, {x + 21, 95}, {x + 117, 18, kDreta}, {x + 136, 26, kDreta}, {x + 164, 26, kDreta}};
  posarCapcalera(
      c, inf.textFormula(QStringLiteral("Titol")), inf.textFormula(QStringLiteral("Titol2")),
      nomEmpresa(inf), cols,
      {clients ? QStringLiteral("Client") : QStringLiteral("Proveïdor"), QStringLiteral("Nom"),
       QStringLiteral("Factures"), QStringLiteral("Base"), QStringLiteral("Total")});
  const QVariant minimF = inf.formula(QStringLiteral("MinimSaldo"));
  // Without a minimum the limit is set far below zero, so that customers or suppliers with a
  // negative total, as credit notes can give, are not dropped.
  const double minim = minimF.isNull() ? -999999999.0 : minimF.toDouble();
  const QList<Factura> fs = factures(inf, clients, false);
  double base = 0.0, total = 0.0;
  // There is no increment in the header: the inner loop takes the run of rows sharing a code, and
  // i then jumps to its end. The run holds at least the row at i, so the loop moves on each time.
  for (qsizetype i = 0; i < fs.size();) {
    qsizetype j = i;
    double b = 0.0, t = 0.0;
    for (; j < fs.size() && fs[j].codi == fs[i].codi; ++j) {
      b = arr(b + fs[j].base);
      t = arr(t + fs[j].total);
    }
    // A total equal to the minimum is printed. Groups below it are left out of the final totals
    // too, so the totals match the printed rows.
    if (t >= minim) {
      // j - i is the number of invoices in the group, and the name comes from its first row.
      dissenys::fila(
          c, cols,
          {QString::number(fs[i].codi), fs[i].nom, QString::number(j - i), imp(b), imp(t)});
      base = arr(base + b);
      total = arr(total + t);
    }
    i = j;
  }
  c.reservar(6);
  c.linia(x, c.dreta());
  c.avancar(1);
  dissenys::fila(
      c, cols,
      {QString(), QStringLiteral("TOTALS ") + inf.textFormula(QStringLiteral("TipusMoneda")),
       QString(), imp(base), imp(total)},
      true);
  return c.acabar();
}

// The expense book: the rows of Temporal as they were written, two printed
// lines each (the supplier's name below), with the column sums carried from
// page to page and totalled at the end.
informes::ModelPagines dissenyDespeses(const Informe& inf) {
  // Twelve amount columns that hold totals up to 999.999.999.999,99 take the
  // width of the sheet: the tax number and the name go to the second line.
  constexpr int kImports = 12;
  constexpr double kMida = 6.0, kAlt = 3.4;
  Composicio c(QSizeF(297.0, 210.0));
  const double x = c.esquerra();
  QList<Composicio::Columna> cols{{x, 13}, {x + 14, 17}};
  // The space to the right of the first two columns is shared equally, with a gap of 0.2 between
  // neighbours. If the right edge were 277 from x, the step would be 245 / 12, about 20.4.
  const double pas = (c.dreta() - (x + 32)) / kImports;
  for (int i = 0; i < kImports; ++i) cols.append({x + 32 + i * pas, pas - 0.2, kDreta});
  // The label of a sums row takes the place of the date and invoice columns, 14 + 17 = 31 wide;
  // the amount columns are reused so the sums line up with the rows.
  QList<Composicio::Columna> colsSumes{{x, 31}};
  colsSumes += cols.mid(2);
  const QList<Composicio::Columna> colsNom{{x + 14, 17}, {x + 32, 120}};

  // Read by reference from the page header and footer, which therefore print whatever has been
  // added up to the moment the page turns.
  std::array<double, kImports> sumes{};
  bool acabant = false;
  auto filaSumes = [&](Composicio& k, const QString& etiqueta) {
    QStringList t{etiqueta};
    for (double s : sumes) t << imp(s);
    dissenys::fila(k, colsSumes, t, true, kAlt, kMida);
  };
  const QString empresa = nomEmpresa(inf);
  const QString subtitol = inf.textFormula(QStringLiteral("Titol"));
  // Capturing by reference works here because acabar is called before the locals go out of scope.
  c.capcalera = [&](Composicio& k) {
    dissenys::capcalera(k, empresa, QStringLiteral("LLIBRE DE DESPESES"), subtitol,
                        QStringLiteral("Pàgina ") + QString::number(k.numeroPagina()));
    dissenys::fila(
        k, cols,
        {QStringLiteral("Data"), QStringLiteral("Factura"), QStringLiteral("Personal"),
         QStringLiteral("Compres"), QStringLiteral("Energia"), QStringLiteral("Lloguers"),
         QStringLiteral("Tributs"), QStringLiteral("Reparacions"), QStringLiteral("Int./Assegur."),
         QStringLiteral("Amortització"), QStringLiteral("Varis"), QStringLiteral("IVA"),
         QStringLiteral("Retenció"), QStringLiteral("Total")},
        true, kAlt, kMida);
    dissenys::fila(k, colsNom, {QStringLiteral("NIF"), QStringLiteral("Proveïdor")}, true, kAlt,
                   kMida);
    k.linia(k.esquerra(), k.dreta());
    k.avancar(1);
    // The first page has nothing to carry over. On later pages this repeats the figures of the
    // previous footer, because no row is added between the two.
    if (k.numeroPagina() > 1) filaSumes(k, QStringLiteral("Suma anterior"));
  };
  c.peu = [&](Composicio& k) {
    if (!acabant) filaSumes(k, QStringLiteral("Suma i segueix"));
  };

  QString sql = QStringLiteral("SELECT ");
  for (int i = 1; i <= 16; ++i)
    sql += QStringLiteral("\"Camp%1\"%2").arg(i).arg(i < 16 ? ", " : "");
  // rowid gives the rows back in the order they were inserted, which the window can count on after
  // emptying the table before filling it.
  sql += QStringLiteral(" FROM \"Temporal\" WHERE \"Empresa\" = ? ORDER BY rowid");
  dissenys::Lectura q(inf, 1, sql, {inf.formula(QStringLiteral("Empresa")).toInt()},
                      QStringLiteral("les files del llibre de despeses"));
  while (q.seguent()) {
    // Also has to come before the row is added to the sums: a page break here prints the footer,
    // which must cover just the rows already on that page.
    c.reservar(2 * kAlt + 0.5);  // both lines of a row on one page
    QStringList t{q.valor(0).toString(), q.valor(1).toString()};
    for (int i = 0; i < kImports; ++i) {
      // The amount is stored as text and printed unchanged, then parsed for the sum. Positions 4
      // to 15 are Camp5 to Camp16, the twelve amount columns.
      const QString v = q.valor(4 + i).toString();
      t << v;
      sumes[i] = arr(sumes[i] + dissenys::llegirImport(v));
    }
    dissenys::fila(c, cols, t, false, kAlt, kMida);
    dissenys::fila(c, colsNom, {q.valor(2).toString(), q.valor(3).toString()}, false, kAlt, kMida);
    c.avancar(0.5);
  }
  c.reservar(kAlt + 1.5);
  // Set after reservar and before acabar. If reserving the space turns the page, that footer must
  // still carry the sums forward, while the last page shows the total and no footer sums.
  acabant = true;
  c.linia(x, c.dreta());
  c.avancar(1);
  filaSumes(c, QStringLiteral("Total"));
  return c.acabar();
}

// Registers the layouts during static initialisation, before a print can ask for one. The names
// must match those the window passes to setFitxer, accents and capitals included.
const bool kRegistrats = [] {
  using informes::registrarDisseny;
  registrarDisseny(QStringLiteral("FacturesClients.rpt"),
                   [](const Informe& i) { return dissenyLlistat(i, true); });
  registrarDisseny(QStringLiteral("FacturesProveïdors.rpt"),
                   [](const Informe& i) { return dissenyLlistat(i, false); });
  registrarDisseny(QStringLiteral("FacturesClientsIVA.rpt"), [](const Informe& i) {
    return dissenyLlibreIVA(i, true, i.textFormula(QStringLiteral("Titol")),
                            i.textFormula(QStringLiteral("Titol2")));
  });
  registrarDisseny(QStringLiteral("FacturesProveïdorsIVA.rpt"), [](const Informe& i) {
    return dissenyLlibreIVA(i, false, i.textFormula(QStringLiteral("Titol")),
                            i.textFormula(QStringLiteral("Titol2")));
  });
  registrarDisseny(QStringLiteral("ResumFacturesclients.rpt"),
                   [](const Informe& i) { return dissenyResum(i, true); });
  registrarDisseny(QStringLiteral("ResumFacturesProveïdors.rpt"),
                   [](const Informe& i) { return dissenyResum(i, false); });
  // The income book reuses the customer VAT layout with a fixed heading; the title typed in the
  // window becomes the subtitle.
  registrarDisseny(QStringLiteral("Ingressos.rpt"), [](const Informe& i) {
    return dissenyLlibreIVA(i, true, QStringLiteral("LLIBRE D'INGRESSOS"),
                            i.textFormula(QStringLiteral("Titol")));
  });
  registrarDisseny(QStringLiteral("Despeses.rpt"), dissenyDespeses);
  return true;
}();

}  // namespace
