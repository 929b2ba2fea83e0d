/*
 * Turns the fields of an invoice window into tax amounts, due items and journal rows, and reads
 * such rows back. The sortir functions normalise a field and refresh what depends on it;
 * CalcularTotalFactura then sums the rows, takes off the withholding and passes the total on to
 * OmplirVenciments. comprovarFactura checks the data against the chart of accounts, and
 * liniesAssentament builds the journal rows. carregarDeGraella recognises those rows by the
 * wording of their concept, so the two must change together. Amounts stay as text in DadesFactura,
 * and a text that is no number mostly counts as not filled in.
 */
#include "invoices/FacturaLogica.h"

#include <QPair>
#include <cmath>

#include "data/BaseDades.h"
#include "invoices/Venciments.h"
#include "journal/Assentament.h"
#include "masters/Context.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"

namespace invoices {

namespace {

// Decides what gets a journal line: a text that is no number and an amount of zero both mean there
// is nothing to post.
bool compta(const QString& base) { return esNumero(base) && numero(base) != 0; }

// The sign is dropped and the last two digits are kept, so 5 gives 05 and 121 gives 21.
// subcompteIVA relies on this fixed width of two.
QString dosDigits(int n) {
  const QString t = QStringLiteral("%1").arg(n < 0 ? -n : n, 2, 10, QLatin1Char('0'));
  return t.right(2);
}

// VAT and surcharge of the stored base, rounded together: the amount posted.
void quota(FilaFactura& f, int decimals) {
  // The base is rounded before the rates apply: base 100 with IVA 21 and Reeq 5,2 gives 100 * 26,2
  // / 100 = 26,20 at two decimals.
  f.Quota =
      formatDecimals(import(f.Base, decimals) * (numero(f.IVA) + taxa(f.Reeq)) / 100, decimals);
}

}  // namespace

ContextFactures ContextFactures::deEstat() {
  const EstatTreball& e = estat();
  ContextFactures c;
  c.Comptabilitat = e.BDComptabilitat();
  c.Facturacio = e.BDFacturacio();
  c.Empresa = e.Empresa;
  c.AnyTreball = e.AnyTreball;
  c.Digits = e.DigitsComptabilitat;
  c.Decimals = e.DecimalsTreball;
  // Zero stands for not set, in which case the working company is used.
  c.DadesEmpresa = e.DadesEmpresa != 0 ? e.DadesEmpresa : e.Empresa;
  c.AmbCentresCost = e.AmbCentresCost;
  return c;
}

DadesFactura DadesFactura::perDefecte(const TercerFactura& t) {
  DadesFactura d;
  d.Data = textData(t.Data);
  for (FilaFactura& f : d.Files) {
    // These are prefixes still to be completed: comprovarFactura compares the length of a used
    // row's codes with ctx.Digits.
    f.Subcompte = t.Cli ? QStringLiteral("7") : QStringLiteral("6");
    f.SubcompteIVA = t.Cli ? QStringLiteral("477") : QStringLiteral("472");
  }
  return d;
}

// Only the success of the parse matters here, so no destination is passed for the value.
bool esNumero(const QString& text) { return llegirImport(text, nullptr); }

double numero(const QString& text) { return importDe(text); }

// Amounts are rounded here before they are summed, so a total equals the sum of the amounts shown.
// Negative decimals count as 0.
double import(const QString& text, int decimals) {
  return data::arrodonir(numero(text), qMax(0, decimals));
}

double taxa(const QString& text) { return data::arrodonir(numero(text), 2); }

QString textTaxa(double valor) {
  // Two decimals are written first, then trailing zeros go, then a comma left bare: 5,20 becomes
  // 5,2 and 21,00 becomes 21. The comma stops the loop, so 10,00 ends as 10 and not as 1.
  QString t = formatDecimals(valor, 2);
  while (t.endsWith(u'0')) t.chop(1);
  if (t.endsWith(u',')) t.chop(1);
  return t;
}

bool esNumeroFactura(const QString& text) {
  if (!esNumero(text)) return false;
  const double n = numero(text);
  // The upper limit is the largest signed 32-bit integer, and comparing with the floor rejects
  // fractions such as 12,5.
  return n >= 1 && n <= 2147483647.0 && n == std::floor(n);
}

// Reads the leading whole number and stops at the first character that is no ASCII digit: 5,2
// gives 5, -3 gives -3, and a text without leading digits gives 0.
int enter(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  bool negatiu = false;
  if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) negatiu = t.at(i++) == u'-';
  long long v = 0;
  // The limit is tested before a digit is added, so the value can reach 999999999 at most, which
  // still fits an int.
  for (; i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128 && v < 100000000; ++i)
    v = v * 10 + t.at(i).digitValue();
  return static_cast<int>(negatiu ? -v : v);
}

QString formatDecimals(double valor, int decimals) {
  return masters::formatImport(valor, qMax(0, decimals));
}

QString formatVenciment(double valor, int decimals) {
  return masters::formatImport(valor, qMax(0, decimals));
}

QString textPla(double valor) { return textImportPla(valor); }

// Zeros go on the right, so 43 with 8 digits becomes 43000000. A code that is already long enough
// is trimmed but not cut.
QString omplirCodi(const QString& codi, int digits) {
  const QString t = codi.trimmed();
  return t.size() < digits ? t + QString(digits - t.size(), u'0') : t;
}

QString ConcepteSubcompte(const QString& codi) {
  // The first matching prefix wins, so a longer prefix must stand before a shorter one that covers
  // it: 705 has to come before 7, or services would be named as sales.
  static const QList<QPair<QString, QString>> kRegles = {
      {QStringLiteral("60"), QStringLiteral("COMPRES")},
      {QStringLiteral("64"), QStringLiteral("COST DE PERSONAL")},
      {QStringLiteral("628"), QStringLiteral("ENERGIA I AIGUA")},
      {QStringLiteral("66"), QStringLiteral("INTERESSOS I ASSEGURANCES")},
      {QStringLiteral("621"), QStringLiteral("LLOGUERS")},
      {QStringLiteral("622"), QStringLiteral("REPARACIONS I CONSERVACIO")},
      {QStringLiteral("2"), QStringLiteral("INVERSIONS")},
      {QStringLiteral("63"), QStringLiteral("TRIBUTS NO ESTATALS")},
      {QStringLiteral("705"), QStringLiteral("SERVEIS")},
      {QStringLiteral("7"), QStringLiteral("VENDES")},
  };
  for (const auto& [prefix, nom] : kRegles)
    if (codi.startsWith(prefix)) return nom;
  return QStringLiteral("VARIS");
}

QString subcompteIVA(bool cli, int digits, const QString& reeq, const QString& iva) {
  const QString prefix = cli ? QStringLiteral("477") : QStringLiteral("472");
  // A fractional surcharge keeps its whole part in the code (5,2 gives 05).
  const QString taxes = dosDigits(enter(reeq)) + dosDigits(enter(iva));
  // Three digits of prefix and four of rates leave digits - 7 zeros between them: 8 digits with
  // Reeq 5,2 and IVA 21 give 477 + 0 + 0521 = 47700521 for a customer.
  if (digits >= 7) return prefix + QString(digits - 7, u'0') + taxes;
  // Short codes lose digits from the left of the rates, the surcharge first: 6 digits keep 521 of
  // 0521, and 5 digits keep just the VAT rate 21.
  return prefix + taxes.right(qMax(0, digits - 3));
}

void sortirBase(DadesFactura& d, int r, int decimals) {
  FilaFactura& f = d.Files[r];
  if (!esNumero(f.Base)) return;
  f.Base = formatDecimals(import(f.Base, decimals), decimals);
  // The test reads the base after rounding, so 0,004 at two decimals counts as zero and clears the
  // tax amount.
  if (numero(f.Base) != 0) {
    // Without a numeric VAT rate the tax amount stays as it was; a missing surcharge is taken as
    // 0.
    if (esNumero(f.IVA)) {
      if (!esNumero(f.Reeq)) f.Reeq = QStringLiteral("0");
      quota(f, decimals);
    }
  } else {
    f.Quota = formatDecimals(0, decimals);
  }
}

void sortirIVA(DadesFactura& d, int r, bool cli, int digits, int decimals) {
  FilaFactura& f = d.Files[r];
  if (!esNumero(f.Reeq)) f.Reeq = QStringLiteral("0");
  // The row is left alone without a VAT rate, apart from the surcharge already set to 0. With a
  // rate, a missing base becomes 0 so that the tax amount can be worked out.
  if (!esNumero(f.IVA)) return;
  if (!esNumero(f.Base)) f.Base = QStringLiteral("0");
  quota(f, decimals);
  f.SubcompteIVA = subcompteIVA(cli, digits, f.Reeq, f.IVA);
}

void sortirReeq(DadesFactura& d, int r, bool cli, int digits, int decimals) {
  FilaFactura& f = d.Files[r];
  if (!esNumero(f.IVA)) f.IVA = QStringLiteral("0");
  if (esNumero(f.Reeq)) {
    // The rate is rewritten with two decimals at most before quota uses it, so the amount matches
    // the rate shown.
    f.Reeq = textTaxa(taxa(f.Reeq));
    quota(f, decimals);
  }
  // Runs even when the surcharge is no number; enter then reads its leading digits, or 0 if there
  // are none.
  f.SubcompteIVA = subcompteIVA(cli, digits, f.Reeq, f.IVA);
}

// Needs Quota to be up to date in the rows, since it adds the stored tax amounts and does not
// recompute them. Bases of 1000 with 210 of tax and 15 % withholding give 150 withheld and a total
// of 1060.
void CalcularTotalFactura(DadesFactura& d, int decimals) {
  // Every part as it is stored, so that total, lines and due items agree.
  double total = 0, bases = 0;
  for (const FilaFactura& f : d.Files) {
    if (esNumero(f.Base)) {
      total += import(f.Base, decimals);
      bases += import(f.Base, decimals);
    }
    if (esNumero(f.Quota)) total += import(f.Quota, decimals);
  }
  // A rate that is no number means no withholding, so that the total, the
  // lines and the header agree.
  d.ImportRetencio = esNumero(d.Retencio)
                         ? formatDecimals(bases * numero(d.Retencio) / 100, decimals)
                         : formatDecimals(0, decimals);
  // Subtracts the rounded text just stored, not the raw product, so the total matches the
  // withholding line to the last decimal.
  total -= numero(d.ImportRetencio);
  d.Total = formatDecimals(data::arrodonir(total, qMax(0, decimals)), decimals);
  // Due items derive from the total, so they are rebuilt whenever it is recalculated; earlier
  // contents of Venci are overwritten.
  OmplirVenciments(d, decimals);
}

// Splits d.Total according to FormaPag and d.Data, so those three must be set first. Without a
// numeric instalment count a single one is used.
void OmplirVenciments(DadesFactura& d, int decimals) {
  const auto part = [&](int i) { return esNumero(d.FormaPag[i]) ? enter(d.FormaPag[i]) : 0; };
  // The window holds nine items: more instalments would leave part of the
  // total without a due item.
  double n = esNumero(d.FormaPag[0]) ? qMin(numero(d.FormaPag[0]), 9.0) : 1;
  QuotesVenciments quotes{};
  DatesVenciments dates;
  CalcularVenciments(n, part(1), part(2), part(3), part(4), part(5), numero(d.Total), d.Data,
                     quotes, dates, decimals);
  // Instalments of 0 (a total smaller than their number) are left out and the
  // others close up, so the stored items still add up to the total.
  int k = 0;
  for (int j = 1; j <= static_cast<int>(n) && k < 9; ++j) {
    if (quotes[j] == 0) continue;
    // Venci is a flat list of pairs, the date at 2k and the amount at 2k + 1, while quotes and
    // dates are read from index 1. If instalment 1 is 0 and instalment 2 is not, the second lands
    // in pair 0.
    d.Venci[2 * k] = dates[j];
    d.Venci[2 * k + 1] = formatVenciment(quotes[j], decimals);
    ++k;
  }
  for (; k < 9; ++k) {
    d.Venci[2 * k].clear();
    d.Venci[2 * k + 1].clear();
  }
}

namespace {
// Start and width of the six parts in the stored text, 14 characters in total. Each start is the
// sum of the widths before it, so changing one width moves the parts that follow.
constexpr int kPosicionsForma[6][2] = {{0, 2}, {2, 3}, {5, 3}, {8, 2}, {10, 2}, {12, 2}};

// Pads on the left but does not cut, so a part must fit its width or the ones after it shift in
// the joined text.
QString ampleForma(const QString& text, int i) {
  const QString t = text.trimmed();
  const int ample = kPosicionsForma[i][1];
  return t.size() < ample ? QString(ample - t.size(), u'0') + t : t;
}
}  // namespace

// Parts 3, 30, 30, 0, 0, 0 become 03030030000000, which partirFormaPagament splits again by
// position.
QString textFormaPagament(const DadesFactura& d) {
  QString forma;
  for (int i = 0; i < 6; ++i) forma += ampleForma(d.FormaPag[static_cast<size_t>(i)], i);
  return forma;
}

// A text shorter than 14 characters is accepted: the parts beyond its end come out as zeros.
void partirFormaPagament(const QString& forma, DadesFactura& d) {
  for (int i = 0; i < 6; ++i)
    d.FormaPag[static_cast<size_t>(i)] =
        ampleForma(forma.mid(kPosicionsForma[i][0], kPosicionsForma[i][1]), i);
}

// Normalises the text in place and returns a message, or an empty string if the part is accepted.
// buidar becomes true just for a text that is no number, which is also cleared; a value out of
// range stays in place, padded.
QString sortirFormaPagament(QString& text, int i, bool* buidar) {
  if (buidar) *buidar = false;
  text = text.trimmed();
  if (!text.isEmpty() && !esNumero(text)) {
    text.clear();
    if (buidar) *buidar = true;
    return QStringLiteral("Ha de ser un valor numèric");
  }
  // These widths must match kPosicionsForma. An empty text passes the number check and is filled
  // with zeros here.
  const int llargada = (i == 1 || i == 2) ? 3 : 2;
  if (text.size() < llargada) text = QString(llargada - text.size(), u'0') + text;
  if (i == 0 && numero(text) > 9) return QStringLiteral("Ha de ser inferior o igual a 9");
  if (i >= 3 && numero(text) > 30) return QStringLiteral("Ha de ser inferior o igual a 30");
  return QString();
}

// The chart is kept per company and year, so a code that exists in one year may be absent in
// another.
bool ExisteixSubcompte(const ContextFactures& ctx, const QString& codi) {
  return data::valor(ctx.Comptabilitat,
                     QStringLiteral("SELECT 1 FROM \"Pla\" WHERE \"Empresa\" = ? AND \"Codi\" = ? "
                                    "AND \"AnyTreball\" = ?"),
                     {ctx.Empresa, codi.trimmed(), ctx.AnyTreball})
      .isValid();
}

// Compares in upper case but returns the spelling stored in the table; nullopt means the company
// has no such project.
std::optional<QString> projecteDesat(const ContextFactures& ctx, const QString& codi) {
  const QVariant v = data::valor(ctx.Comptabilitat,
                                 QStringLiteral("SELECT \"Projecte\" FROM \"Projectes\" WHERE "
                                                "\"Empresa\" = ? AND upper(\"Projecte\") = ?"),
                                 {ctx.Empresa, codi.trimmed().toUpper()});
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

QString titolSubcompte(const ContextFactures& ctx, const QString& codi) {
  return data::valor(ctx.Comptabilitat,
                     QStringLiteral("SELECT \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                                    "\"Codi\" = ? AND \"AnyTreball\" = ?"),
                     {ctx.Empresa, codi.trimmed(), ctx.AnyTreball})
      .toString();
}

// Returns the message for the first problem found, or an empty string when the invoice passes. An
// empty invoice number is accepted here.
QString comprovarFactura(const ContextFactures& ctx, const DadesFactura& d) {
  const auto llarg = [&](const QString& codi) { return codi.trimmed().size() == ctx.Digits; };
  if (!d.Factura.trimmed().isEmpty() && !esNumeroFactura(d.Factura))
    return kNumeroFacturaIncorrecte;
  for (int r = 0; r < 3; ++r) {
    const FilaFactura& f = d.Files[r];
    const QString n = QString::number(r + 1);
    // A base or rate that reads as no amount would drop out of the invoice unseen.
    for (const QString* text : {&f.Base, &f.IVA, &f.Reeq})
      if (!text->trimmed().isEmpty() && !esNumero(*text))
        return QStringLiteral("La base imposable ") + n +
               QStringLiteral(" té un import o un percentatge que no és numèric.");
    if (!esNumero(f.Base)) continue;
    if (!llarg(f.Subcompte) && numero(f.Base) != 0)
      return QStringLiteral("Falta el subcompte de despeses de la base imposable ") + n;
    if (!ExisteixSubcompte(ctx, f.Subcompte))
      return QStringLiteral("El subcompte de despesa de la base imposable ") + n +
             QStringLiteral(" no existeix.");
  }
  // A line never names a project the company does not have.
  for (const FilaFactura& f : d.Files)
    if (!f.Projecte.trimmed().isEmpty() && !projecteDesat(ctx, f.Projecte))
      return kProjecteInexistent + QStringLiteral(": ") + f.Projecte.trimmed();
  for (int r = 0; r < 3; ++r) {
    const FilaFactura& f = d.Files[r];
    // Rows without a tax amount need no VAT subaccount, because liniesAssentament writes no line
    // for them.
    if (!compta(f.Quota)) continue;
    const QString n = QString::number(r + 1);
    if (!llarg(f.SubcompteIVA))
      return QStringLiteral("Falta el subcompte d'I.V.A. de la base imposable ") + n;
    if (!ExisteixSubcompte(ctx, f.SubcompteIVA))
      return QStringLiteral("El subcompte d'iva de la base imposable ") + n +
             QStringLiteral(" no existeix.");
  }
  if (esNumero(d.Retencio)) {
    const bool ambRetencio = numero(d.Retencio) != 0;
    if (!llarg(d.SubcompteRetencio) && ambRetencio)
      return QStringLiteral("Falta el subcompte de la retenció.");
    if (ambRetencio && !ExisteixSubcompte(ctx, d.SubcompteRetencio))
      return QStringLiteral("El subcompte de la retenció no existeix.");
  }
  const QDate data = llegirData(d.Data);
  for (int k = 0; k < 9; ++k) {
    const QDate venciment = llegirData(d.Venci[2 * k]);
    // Pairs cleared by OmplirVenciments give no valid date and are skipped. A due date equal to
    // the invoice date is allowed.
    if (venciment.isValid() && data > venciment)
      return QStringLiteral(
          "Cap data dels venciments pot ser més petita que la data de la factura.");
  }
  if (d.Pagada) {
    if (!llarg(d.Caixa))
      return QStringLiteral("El subcompte de caixa ha de tenir ") + QString::number(ctx.Digits) +
             QStringLiteral(" dígits");
    if (!ExisteixSubcompte(ctx, d.Caixa))
      return QStringLiteral("El subcompte de caixa entrat no existeix.");
  }
  return QString();
}

// Builds the rows in a fixed order: third party, bases, tax, withholding, then settlement and cash
// if paid. For a customer the total and the withholding are debits, the bases and taxes credits:
// 1060 + 150 = 1000 + 210.
QList<QStringList> liniesAssentament(const ContextFactures& ctx, const TercerFactura& t,
                                     const DadesFactura& d, int fila, const QStringList& actual,
                                     const TitolDe& titol) {
  const QString N = d.Factura.trimmed();
  const QString D = d.Data;
  const QString zero = QStringLiteral("0");
  const QString total = d.Total.trimmed();
  const QString totalPla = textPla(numero(d.Total));
  QList<QStringList> r;
  auto nova = [&]() {
    QStringList c;
    for (int i = 0; i < kColumnesLinia; ++i) c << QString();
    // The row number comes from the current size of r, so a row must be appended before nova is
    // called for the next one.
    c[kColAp] = QString::number(fila + r.size());
    c[kColFactura] = N;
    return c;
  };
  auto costats = [&](QStringList& c, const QString& import, bool deureClient) {
    // A supplier invoice mirrors the customer's sides.
    const bool deure = t.Cli ? deureClient : !deureClient;
    c[kColDeure] = deure ? import : zero;
    c[kColHaver] = deure ? zero : import;
  };

  QStringList primera = nova();
  // The first line keeps these columns from the row given in actual; value() yields an empty text
  // if that row is shorter.
  for (int col :
       {kColSubcompte, kColDescripcio, kColDocument, kColProjecte, kColContrapartida, kColNumeroCC})
    primera[col] = actual.value(col);
  costats(primera, total, true);
  primera[kColConcepte] = QStringLiteral("Fra ") + N + QStringLiteral(" - ") + D;
  r << primera;

  // This tag marks a base line, and carregarDeGraella looks for the same text, so its spelling and
  // spaces must stay identical in both places.
  const QString S = QStringLiteral(" (Fra ") + N + u')';
  for (int i = 0; i < 3; ++i) {
    const FilaFactura& f = d.Files[i];
    if (!compta(f.Base)) continue;
    QStringList c = nova();
    c[kColSubcompte] = f.Subcompte;
    c[kColDescripcio] = titol(f.Subcompte);
    costats(c, formatDecimals(import(f.Base, ctx.Decimals), ctx.Decimals), false);
    const QString C = f.Concepte.trimmed();
    const QString blancs(30, u' ');
    // The name is cut so that the concept with its tag fits 30 characters: invoice 123 has a tag
    // of 10, which leaves 20 for the name.
    if (C.isEmpty())
      c[kColConcepte] = (ConcepteSubcompte(f.Subcompte) + blancs).left(30 - S.size()).trimmed() + S;
    else if (C.contains(S))
      c[kColConcepte] = C;
    else
      c[kColConcepte] = (f.Concepte + blancs)
                            .left(30 - (QStringLiteral(" (BE Fra ") + N + u')').size())
                            .trimmed() +
                        S;
    c[kColProjecte] = f.Projecte.toUpper();
    c[kColContrapartida] = t.Subc;
    // The number is the position of the base in the window, from 1 to 3, not the row number, so it
    // stays the same when an earlier base is empty.
    if (ctx.AmbCentresCost && esRepartible(f.Subcompte)) c[kColNumeroCC] = QString::number(i + 1);
    r << c;
  }
  for (const FilaFactura& f : d.Files) {
    if (!compta(f.Quota)) continue;
    QStringList c = nova();
    c[kColSubcompte] = f.SubcompteIVA;
    c[kColDescripcio] = titol(f.SubcompteIVA);
    costats(c, f.Quota, false);
    c[kColConcepte] = QStringLiteral("IVA Fra ") + N + QStringLiteral(" - ") + D;
    r << c;
  }
  if (compta(d.Retencio)) {
    QStringList c = nova();
    c[kColSubcompte] = d.SubcompteRetencio;
    c[kColDescripcio] = titol(d.SubcompteRetencio);
    costats(c, textPla(numero(d.ImportRetencio)), true);
    c[kColConcepte] = QStringLiteral("Retenció Fra ") + N + QStringLiteral(" - ") + D;
    c[kColContrapartida] = t.Subc;
    r << c;
  }
  // Settlement and cash lines carry the total on opposite sides, so the pair balances itself, and
  // the settlement offsets the amount of the first line.
  if (d.Pagada) {
    const QString text = (t.Cli ? QStringLiteral("Cob fra  ") : QStringLiteral("Pag fra  ")) + N +
                         QStringLiteral(" - ") + D;
    QStringList liquidacio = nova();
    liquidacio[kColSubcompte] = t.Subc;
    liquidacio[kColDescripcio] = titol(t.Subc);
    costats(liquidacio, totalPla, false);
    liquidacio[kColConcepte] = text;
    liquidacio[kColContrapartida] = d.Caixa;
    r << liquidacio;
    QStringList caixa = nova();
    caixa[kColSubcompte] = d.Caixa;
    caixa[kColDescripcio] = titol(d.Caixa);
    costats(caixa, totalPla, true);
    caixa[kColConcepte] = text;
    caixa[kColContrapartida] = t.Subc;
    r << caixa;
  }
  return r;
}

// Expects the rows of one invoice to start at the first row of files, with d.Factura already set.
// d.Data and d.FormaPag must be set too, since the closing recalculation builds the due items from
// them.
void carregarDeGraella(const QList<QStringList>& files, const TercerFactura& t, int digits,
                       int decimals, DadesFactura& d) {
  const QString N = d.Factura.trimmed();
  // Bases and taxes sit on the credit side for a customer and on the debit side for a supplier, as
  // liniesAssentament writes them.
  const int colImport = t.Cli ? kColHaver : kColDeure;
  int f = 0, e = 0;
  double bases = 0;
  for (const QStringList& fila : files) {
    const QString factura = fila.value(kColFactura).trimmed();
    // The first row of another invoice ends the reading.
    if (factura != N) break;
    const QString concepte = fila.value(kColConcepte);
    // More lines than the window's three rows are not shown.
    if (concepte.contains(QStringLiteral(" (Fra ") + factura + u')') && f < 3) {
      FilaFactura& r = d.Files[f++];
      r.Subcompte = fila.value(kColSubcompte);
      r.TitolSubcompte = fila.value(kColDescripcio);
      r.Projecte = fila.value(kColProjecte);
      r.Concepte = concepte;
      r.Base = formatDecimals(import(fila.value(colImport), decimals), decimals);
      bases += numero(r.Base);
    }
    if (concepte.startsWith(QStringLiteral("IVA ")) && e < 3) {
      FilaFactura& r = d.Files[e++];
      r.SubcompteIVA = fila.value(kColSubcompte);
      r.TitolIVA = fila.value(kColDescripcio);
      // The rates are read back from the code itself: 47700521 with 8 digits gives IVA 21 from the
      // end and Reeq 5 from position 4. The tax amount comes from the row, so the total does not
      // depend on these whole rates.
      r.IVA = QString::number(enter(r.SubcompteIVA.right(2)));
      r.Reeq = QString::number(enter(r.SubcompteIVA.mid(digits - 4, 2)));
      r.Quota = formatDecimals(import(fila.value(colImport), decimals), decimals);
    }
    if (concepte.startsWith(QStringLiteral("Reten"))) {
      d.SubcompteRetencio = fila.value(kColSubcompte);
      d.TitolRetencio = fila.value(kColDescripcio);
      d.ImportRetencio =
          formatDecimals(numero(fila.value(t.Cli ? kColDeure : kColHaver)), decimals);
      // The rate is derived from the amount, 150 / 1000 * 100 = 15, so the base lines must come
      // before this one. With no bases the rate is left alone, avoiding a division by zero.
      if (bases != 0) d.Retencio = textPla(numero(d.ImportRetencio) / bases * 100);
    }
    if (concepte.startsWith(QStringLiteral("Cob ")) ||
        concepte.startsWith(QStringLiteral("Pag "))) {
      d.Pagada = true;
      // The settlement line names the cash subaccount as its counterpart;
      // the cash line that follows it is that subaccount itself.
      d.Caixa = fila.value(kColSubcompte).trimmed() == t.Subc.trimmed()
                    ? fila.value(kColContrapartida)
                    : fila.value(kColSubcompte);
    }
  }
  // Recomputes the withholding from the rate and then the total and due items, so this has to come
  // after the rows are read.
  CalcularTotalFactura(d, decimals);
}

}  // namespace invoices
