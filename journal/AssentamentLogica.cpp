/*
 * Checks, saves and loads journal entries, and keeps the reusable line patterns. A save rounds the
 * amounts, runs the checks, and then in one transaction takes the stored version out of the
 * monthly totals, writes the lines with their cost-centre rows and posts the new amounts. Steps
 * inside a transaction report failure by throwing Fallada, which the public functions catch and
 * turn into a result or an error text. Each query is bound to the company, year and databases of
 * the ContextAssentaments or connection it is given, not to the global state.
 */
#include "journal/AssentamentLogica.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "data/BaseDades.h"
#include "journal/EntradaCCLogica.h"
#include "journal/EntrarFactura.h"
#include "journal/Saldos.h"
#include "shell/Estat.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");

// Value of the "Esp" column, which keeps the two series apart: 0 for the official one, 1 for the
// other.
int esp(bool oficial) { return oficial ? 0 : 1; }

bool existeix(QSqlDatabase db, const QString& sql, const QVariantList& valors) {
  return data::valor(db, sql, valors).isValid();
}

// A failed step of the save: the transaction guards roll everything back.
struct Fallada {
  // Ends up in the message or error text that the public function hands back.
  QString text;
};

// Turns a false return into an exception, so that a sequence of writes stops at the first failure
// without a test after each step.
void executar(QSqlQuery& q, const QVariantList& valors) {
  QString error;
  if (!data::executar(q, valors, &error)) throw Fallada{error};
}

QSqlQuery preparar(QSqlDatabase db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) throw Fallada{q.lastError().text()};
  return q;
}

// Starts from a fresh result, so a number or line count reached before a failure is not handed to
// the caller.
ResultatDesar refusat(MotiuDesar motiu, const QString& missatge) {
  ResultatDesar r;
  r.Motiu = motiu;
  r.Titol = kTitol;
  r.Missatge = missatge;
  return r;
}

QString missatgeAny(int16_t any) {
  return QStringLiteral("L'any de traball actual és el ") + QString::number(any) +
         QStringLiteral(
             ".\nPer canviar l'any de treball escoolir l'opció 'Configuració' del "
             "menú utilitats");
}

// The refusals, in the order the save makes them; nothing is written yet.
std::optional<ResultatDesar> comprovar(const ContextAssentaments& ctx, const Assentament& a) {
  // The difference is rounded as well, because sums of rounded doubles still leave traces: 0.1 +
  // 0.2 - 0.3 is about 5.6e-17, which must count as 0.
  if (data::arrodonir(sumesDe(a.Linies).saldo(), qMax(0, ctx.Decimals)) != 0)
    return refusat(MotiuDesar::Saldo,
                   QStringLiteral("Per guardar l'assentament el saldo ha de ser zero."));
  // The lines are posted into the months of the working year by their date.
  if (!a.Data.isValid())
    return refusat(MotiuDesar::Data, QStringLiteral("S'ha d'entrar una data de la forma dd/mm/aa"));
  if (a.Data.year() != ctx.AnyTreball) return refusat(MotiuDesar::Any, missatgeAny(ctx.AnyTreball));
  // The query has no condition on "Esp", so lines of both series count. Only a strictly earlier
  // date refuses the entry; another entry on the same day does not.
  if (a.Inicial && existeix(ctx.Comptabilitat,
                            QStringLiteral("SELECT 1 FROM \"Apunts\" WHERE \"AnyTreball\" = ? AND "
                                           "\"Empresa\" = ? AND \"Data\" < ? LIMIT 1"),
                            {ctx.AnyTreball, ctx.Empresa, data::dataSql(a.Data)}))
    return refusat(MotiuDesar::DataInicial,
                   QStringLiteral("La data de l'assentament inicial ha de ser la més petita de "
                                  "l'exercici"));
  // The invoice keeps its date, from which its settled due items were made.
  if (!a.Nou && a.esFactura()) {
    // The date is the same on all the lines of an entry, so the first one is enough.
    const QDate desada = data::dataDeSql(data::valor(
        ctx.Comptabilitat,
        QStringLiteral("SELECT \"Data\" FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                       "\"AnyTreball\" = ? AND \"Esp\" = ? AND \"Assentament\" = ? ORDER BY "
                       "\"Apunt\" LIMIT 1"),
        {ctx.Empresa, ctx.AnyTreball, esp(a.Oficial), a.Numero}));
    // The due items are looked up only when the date really moves, so an invoice with settled
    // items can still be saved again under its own date.
    if (desada.isValid() && desada != a.Data && vencimentsLiquidats(ctx, a.Numero, a.Oficial))
      return refusat(MotiuDesar::FacturaLiquidada, kVencimentsLiquidats);
  }
  // Both flags are gathered over all the lines before either refusal, so a blank subaccount is
  // reported first even when a blank concept stands on an earlier line.
  bool subcompteBlanc = false, concepteBlanc = false;
  for (const LiniaAssentament& l : a.Linies) {
    // Lines without an amount are not stored, so blanks in them do no harm.
    if (!l.teImport()) continue;
    // The line editor turns an emptied code into "0", which is no subaccount.
    const QString subcompte = l.Subcompte.trimmed();
    subcompteBlanc |= subcompte.isEmpty() || subcompte == QLatin1String("0");
    concepteBlanc |= l.Concepte.trimmed().isEmpty();
  }
  if (subcompteBlanc)
    return refusat(MotiuDesar::SubcompteBlanc,
                   QStringLiteral("El codi de subcompte no pot estar en blanc en cap línia"));
  if (concepteBlanc)
    return refusat(MotiuDesar::ConcepteBlanc,
                   QStringLiteral("El concepte no pot estar en blanc en cap línia"));
  return std::nullopt;
}

// Takes the stored lines of the entry out of the monthly totals and deletes
// them with their distributions.
void treureDesat(const ContextAssentaments& ctx, PlaComptes& pla, const Assentament& a) {
  // Bound to the SELECT and to the DELETE below, whose conditions must therefore keep this same
  // order.
  const QVariantList clau{ctx.Empresa, ctx.AnyTreball, esp(a.Oficial), a.Numero};
  QSqlQuery linies = preparar(
      ctx.Comptabilitat,
      QStringLiteral("SELECT \"Subcompte\", \"Data\", \"Deure\", \"Haver\", \"TipusAssentament\", "
                     "\"NumeroCC\" FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? "
                     "AND \"Esp\" = ? AND \"Assentament\" = ? ORDER BY \"Apunt\""));
  executar(linies, clau);
  QList<int32_t> repartiments;
  while (linies.next()) {
    const QString subcompte = linies.value(0).toString();
    const QString tipus = linies.value(4).toString();
    // Month, type and amounts come from the stored lines and not from `a`, which may already hold
    // the new date and figures. What is taken out must equal what was once posted; opening entries
    // were posted under month 0.
    int mes = 0;
    if (tipus != QLatin1String("A")) {
      const QDate d = data::dataDeSql(linies.value(1));
      if (!d.isValid())
        throw Fallada{QStringLiteral("La línia desada del subcompte %1 no té data").arg(subcompte)};
      mes = d.month();
    }
    QString error;
    // The `false` takes the amounts out of the totals; DesarAssentament passes `true` to add them.
    if (!ActualitzarSaldosPla(pla, subcompte, mes, linies.value(2).toDouble(),
                              linies.value(3).toDouble(), false, a.Oficial, &error))
      throw Fallada{kErrorActualitzacioPla + QStringLiteral("\n") + error};
    // A distribution left behind would still count in its cost centre.
    const int32_t cc = linies.value(5).toInt();
    if (cc > 0) repartiments << cc;
  }
  // The reading is closed before rows are deleted from the same table.
  linies.finish();
  QSqlQuery esborrarCC =
      preparar(ctx.Comptabilitat,
               QStringLiteral("DELETE FROM \"AssCC\" WHERE \"Empresa\" = ? AND \"NumeroCC\" = ?"));
  for (int32_t cc : repartiments) executar(esborrarCC, {ctx.Empresa, cc});
  QSqlQuery esborrar = preparar(
      ctx.Comptabilitat,
      QStringLiteral("DELETE FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND "
                     "\"Esp\" = ? AND \"Assentament\" = ?"));
  // The lines go last, since they were the only source of the amounts and distribution numbers
  // used above.
  executar(esborrar, clau);
}

void marcarFactura(const ContextAssentaments& ctx, const Assentament& a, int32_t factura) {
  const QString taula = a.FacturaClient ? QStringLiteral("Històric Factures Clients")
                                        : QStringLiteral("Històric Factures Proveïdors");
  QSqlQuery q =
      preparar(ctx.Facturacio,
               QStringLiteral("UPDATE \"%1\" SET \"Comptabilitzada\" = 1 WHERE \"Empresa\" = ? AND "
                              "\"Factura\" = ? AND \"Data\" >= ? AND \"Data\" < ? AND \"Esp\" = ?")
                   .arg(taula));
  // The year is a half-open range: for 2024, from 1 January 2024 up to but not including 1 January
  // 2025. A date stored with a time on 31 December still falls inside.
  executar(q, {ctx.Empresa, factura, data::dataSql(QDate(ctx.AnyTreball, 1, 1)),
               data::dataSql(QDate(ctx.AnyTreball + 1, 1, 1)), esp(a.Oficial)});
}

int32_t maxim(QSqlDatabase db, const QString& sql, const QVariantList& valors) {
  QSqlQuery q = preparar(db, sql);
  executar(q, valors);
  // MAX over no rows gives one row holding NULL, which reads as 0, so callers that add 1 start
  // numbering at 1.
  return q.next() ? q.value(0).toInt() : 0;
}

}  // namespace

// Takes a copy of the working state. A context already built keeps its company and year when the
// user changes them later, so a new one is needed after such a change.
ContextAssentaments ContextAssentaments::deEstat() {
  const EstatTreball& e = estat();
  ContextAssentaments c;
  c.Comptabilitat = e.BDComptabilitat();
  c.Facturacio = e.BDFacturacio();
  c.Empresa = e.Empresa;
  c.AnyTreball = e.AnyTreball;
  c.Decimals = e.DecimalsTreball;
  c.AmbCentresCost = e.AmbCentresCost;
  return c;
}

// Looks at both series, unlike darrerNumero and existeixInicial, which keep to one.
QDate darreraDataAny(const ContextAssentaments& ctx) {
  return data::dataDeSql(data::valor(
      ctx.Comptabilitat,
      QStringLiteral(
          "SELECT MAX(\"Data\") FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ?"),
      {ctx.Empresa, ctx.AnyTreball}));
}

// Entry numbers run separately for each company, year and series; 0 means that there are no
// entries yet.
int32_t darrerNumero(const ContextAssentaments& ctx, bool oficial) {
  return data::valor(ctx.Comptabilitat,
                     QStringLiteral("SELECT MAX(\"Assentament\") FROM \"Apunts\" WHERE "
                                    "\"Empresa\" = ? AND \"AnyTreball\" = ? AND \"Esp\" = ?"),
                     {ctx.Empresa, ctx.AnyTreball, esp(oficial)}, 0)
      .toInt();
}

bool existeixInicial(const ContextAssentaments& ctx, bool oficial) {
  return existeix(ctx.Comptabilitat,
                  QStringLiteral("SELECT 1 FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                                 "\"AnyTreball\" = ? AND \"Esp\" = ? AND "
                                 "\"TipusAssentament\" = 'A' LIMIT 1"),
                  {ctx.Empresa, ctx.AnyTreball, esp(oficial)});
}

// An entry is locked by the one made after it. A closing "T" of 2023 is locked once 2024 has its
// opening "A" in the same series, and an "R" entry once the same year has its "T". Other types are
// not locked here.
bool esModificable(const ContextAssentaments& ctx, const QString& tipus, bool oficial) {
  QString posterior;
  int any = ctx.AnyTreball;
  if (tipus == QLatin1String("T")) {
    posterior = QStringLiteral("A");
    any += 1;
  } else if (tipus == QLatin1String("R")) {
    posterior = QStringLiteral("T");
  } else {
    return true;
  }
  return !existeix(ctx.Comptabilitat,
                   QStringLiteral("SELECT 1 FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                                  "\"AnyTreball\" = ? AND \"Esp\" = ? AND "
                                  "\"TipusAssentament\" = ? LIMIT 1"),
                   {ctx.Empresa, any, esp(oficial), posterior});
}

std::optional<CompteDelPla> compteDelPla(const ContextAssentaments& ctx, const QString& codi) {
  QSqlQuery q(ctx.Comptabilitat);
  q.prepare(
      QStringLiteral("SELECT \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Codi\" = ? AND "
                     "\"Empresa\" = ? AND \"AnyTreball\" = ?"));
  // A failed query and an unknown code both give no account, so the caller cannot tell one from
  // the other.
  if (!data::executar(q, {codi, ctx.Empresa, ctx.AnyTreball}) || !q.next()) return std::nullopt;
  return CompteDelPla{q.value(0).toString(), q.value(1).toString()};
}

std::optional<QString> projecteDesat(const ContextAssentaments& ctx, const QString& codi) {
  const QVariant v = data::valor(ctx.Comptabilitat,
                                 QStringLiteral("SELECT \"Projecte\" FROM \"Projectes\" WHERE "
                                                "\"Projecte\" = ? AND \"Empresa\" = ?"),
                                 {codi, ctx.Empresa});
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

// The index picks the search: 0 and 1 look for subaccounts, ordered by code or by title, 2 for
// concepts and any other value for projects. In each case `valors` must match the question marks
// of its SQL in number and order; the concepts have none.
ParametresBuscar parametresBuscarLinia(const ContextAssentaments& ctx, int index, int digits,
                                       const QString& busca) {
  ParametresBuscar p;
  p.Busca = busca;
  p.Mida1 = 1000;
  if (index <= 1) {
    // Only codes of exactly `digits` characters are offered, which leaves out the shorter accounts
    // of the plan.
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
        "\"AnyTreball\" = ? AND length(trim(\"Codi\")) = ?");
    p.valors = {ctx.Empresa, ctx.AnyTreball, digits};
    p.Ordre = index == 0 ? QStringLiteral("Codi") : QStringLiteral("Titol");
    p.Titol = QStringLiteral("Buscar subcomptes");
    p.Formulari = QStringLiteral("Subcomptes");
  } else if (index == 2) {
    // The code is selected twice, so the result has three columns like the other two searches.
    p.SQL = QStringLiteral(
        "SELECT \"Codi\" AS \"KK\", \"Concepte\", \"Codi\" FROM \"Conceptes\" WHERE "
        "\"Concepte\" > ''");
    p.Ordre = QStringLiteral("Concepte");
    p.Mida1 = 5000;
    p.Titol = QStringLiteral("Buscar conceptes");
    p.Formulari = QStringLiteral("Conceptes");
  } else {
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"Projecte\", \"Descripcio\" FROM \"Projectes\" WHERE "
        "\"Empresa\" = ?");
    p.valors = {ctx.Empresa};
    p.Ordre = QStringLiteral("Projecte");
    p.Titol = QStringLiteral("Buscar projecte");
    p.Formulari = QStringLiteral("Projectes");
  }
  return p;
}

// No value comes back both for an entry without lines and for a failure; `error` is written only
// for the failure.
std::optional<Assentament> CarregarAssentament(const ContextAssentaments& ctx, int32_t numero,
                                               bool oficial, QString* error) {
  try {
    // The LEFT JOIN keeps a line whose subaccount is not in the year's plan; it just loads without
    // a title.
    QSqlQuery q = preparar(
        ctx.Comptabilitat,
        QStringLiteral(
            "SELECT a.\"Data\", a.\"TipusAssentament\", a.\"Subcompte\", p.\"Titol\", a.\"Deure\", "
            "a.\"Haver\", a.\"Concepte\", a.\"Document\", a.\"Projecte\", a.\"Contrapartida\", "
            "a.\"Factura\", a.\"NumeroCC\" FROM \"Apunts\" a LEFT JOIN \"Pla\" p ON "
            "p.\"Empresa\" = a.\"Empresa\" AND p.\"AnyTreball\" = a.\"AnyTreball\" AND "
            "p.\"Codi\" = a.\"Subcompte\" WHERE a.\"Empresa\" = ? AND a.\"AnyTreball\" = ? AND "
            "a.\"Esp\" = ? AND a.\"Assentament\" = ? ORDER BY a.\"Apunt\""));
    executar(q, {ctx.Empresa, ctx.AnyTreball, esp(oficial), numero});
    Assentament a;
    a.Nou = false;
    a.Numero = numero;
    a.Oficial = oficial;
    QList<int32_t> desats;  // stored distribution number of each line
    while (q.next()) {
      // The save repeats date and type on every line, so the header is taken from the first. Its
      // subaccount also tells whether the invoice is a customer's.
      if (a.Linies.isEmpty()) {
        a.Data = data::dataDeSql(q.value(0));
        a.Tipus = q.value(1).toString();
        a.Inicial = a.Tipus == QLatin1String("A");
        a.FacturaClient = tipusTercer(q.value(2).toString()) == TipusTercer::Client;
      }
      LiniaAssentament l;
      l.Subcompte = q.value(2).toString();
      l.Titol = q.value(3).toString();
      l.Deure = q.value(4).toDouble();
      l.Haver = q.value(5).toDouble();
      l.Concepte = q.value(6).toString();
      l.Document = q.value(7).toString();
      l.Projecte = q.value(8).toString();
      l.Contrapartida = q.value(9).toString();
      l.Factura = q.value(10).toInt();
      // Kept aside because the stored number is not the one the window uses: NumeroCC stays 0
      // until the distribution has been read.
      desats << q.value(11).toInt();
      a.Linies << l;
    }
    q.finish();
    if (a.Linies.isEmpty()) return std::nullopt;
    if (ctx.AmbCentresCost) {
      QSqlQuery cc = preparar(
          ctx.Comptabilitat,
          QStringLiteral("SELECT \"CentreCost\", \"Subcompte\", \"Tipus\", \"Percentatge\", "
                         "\"Import\", \"Data\" FROM \"AssCC\" WHERE \"Empresa\" = ? AND "
                         "\"NumeroCC\" = ? ORDER BY \"CentreCost\""));
      // The window numbers its distributions from 1, whatever their stored numbers. Lines stored
      // with 40, 0 and 57 get 1, 0 and 2.
      int32_t n = 1;
      for (qsizetype i = 0; i < a.Linies.size(); ++i) {
        if (desats.at(i) == 0) continue;
        executar(cc, {ctx.Empresa, desats.at(i)});
        QList<FilaRepartiment> files;
        while (cc.next()) {
          FilaRepartiment f;
          f.CentreCost = cc.value(0).toString();
          f.Subcompte = cc.value(1).toString();
          f.Tipus = cc.value(2).toString();
          f.Percentatge = cc.value(3).toDouble();
          f.Import = cc.value(4).toDouble();
          f.Data = data::dataDeSql(cc.value(5));
          files << f;
        }
        // A number without rows leaves the line at 0 and uses up no window number.
        if (files.isEmpty()) continue;
        a.Linies[i].NumeroCC = n;
        a.Repartiments.posar(n, files);
        ++n;
      }
    }
    return a;
  } catch (const Fallada& f) {
    if (error) *error = f.text;
    return std::nullopt;
  }
}

// Tells whether a stored invoice entry has due items already dealt with. The first line identifies
// the invoice by its type "F", its number and its customer or supplier subaccount; without all
// three, or when the lines cannot be read, the answer is false.
bool vencimentsLiquidats(const ContextAssentaments& ctx, int32_t numero, bool oficial) {
  QSqlQuery linies(ctx.Comptabilitat);
  linies.setForwardOnly(true);
  linies.prepare(
      QStringLiteral("SELECT \"Subcompte\", \"TipusAssentament\", \"Factura\", \"Concepte\" FROM "
                     "\"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND \"Esp\" = ? AND "
                     "\"Assentament\" = ? ORDER BY \"Apunt\""));
  if (!data::executar(linies, {ctx.Empresa, ctx.AnyTreball, esp(oficial), numero}) ||
      !linies.next())
    return false;
  const QString tipus = linies.value(1).toString();
  const int32_t factura = linies.value(2).toInt();
  const TipusTercer tercer = tipusTercer(linies.value(0).toString());
  if (tipus.compare(QLatin1String("F"), Qt::CaseInsensitive) != 0 || factura <= 0 ||
      tercer == TipusTercer::Cap)
    return false;
  // A line of the same invoice whose concept starts with "Cob " or "Pag " means that the entry
  // itself records the payment.
  bool pagadaAlComptat = false;
  // The test above has already moved to the first line, so the loop handles it before asking for
  // the next.
  do {
    const QString concepte = linies.value(3).toString();
    if (linies.value(2).toInt() == factura &&
        (concepte.startsWith(QLatin1String("Cob ")) || concepte.startsWith(QLatin1String("Pag "))))
      pagadaAlComptat = true;
  } while (linies.next());
  // The mark "Cobrada/Pagada" counts only when the entry holds no payment line, which is what the
  // `? = 0` tests. An item marked only as collected thus answers true without such a line and
  // false with one, while "Comptabilitzat" or "Descomptat" answer true in both cases. Marks left
  // NULL count as 0.
  return data::valor(ctx.Facturacio,
                     QStringLiteral(
                         "SELECT 1 FROM \"Cartera\" WHERE \"Empresa\" = ? AND \"Factura\" = ? "
                         "AND \"DataFactura\" >= ? AND \"DataFactura\" < ? AND "
                         "\"FacturaClient\" = ? AND \"Esp\" = ? AND ((COALESCE(\"Cobrada/Pagada\", "
                         "0) <> 0 AND ? = 0) OR COALESCE(\"Comptabilitzat\", 0) <> 0 OR "
                         "COALESCE(\"Descomptat\", 0) <> 0) LIMIT 1"),
                     {ctx.Empresa, factura, data::dataSql(QDate(ctx.AnyTreball, 1, 1)),
                      data::dataSql(QDate(ctx.AnyTreball + 1, 1, 1)),
                      tercer == TipusTercer::Client ? 1 : 0, esp(oficial), pagadaAlComptat ? 1 : 0})
      .isValid();
}

// The amounts as they are stored: in the working decimals. The balance is
// checked, the lines written and the totals posted on these same figures.
static Assentament arrodonit(const ContextAssentaments& ctx, Assentament a) {
  // `a` is a copy, so the caller's entry keeps the amounts as they were typed.
  for (LiniaAssentament& l : a.Linies) {
    l.Deure = data::arrodonir(l.Deure, qMax(0, ctx.Decimals));
    l.Haver = data::arrodonir(l.Haver, qMax(0, ctx.Decimals));
  }
  return a;
}

std::optional<ResultatDesar> ComprovarAssentament(const ContextAssentaments& ctx,
                                                  const Assentament& a) {
  // The same rounding and checks as in DesarAssentament, so a window can ask beforehand and get
  // the refusal that the save would give.
  return comprovar(ctx, arrodonit(ctx, a));
}

// Writes the entry as new or in place of its stored version. The checks come before the
// transaction opens, so a refusal writes nothing, and any Fallada thrown later leaves the `try`
// block and its transaction guards before the message is built.
ResultatDesar DesarAssentament(const ContextAssentaments& ctx, const Assentament& entrat,
                               const ProgresDesar& progres) {
  Assentament a = arrodonit(ctx, entrat);
  if (auto refus = comprovar(ctx, a)) return *refus;
  // treureDesat and the new lines both use this number as the key, so a modified entry must bring
  // a real one.
  if (!a.Nou && a.Numero <= 0)
    return refusat(MotiuDesar::Error, QStringLiteral("L'assentament a modificar no té número."));

  ResultatDesar r;
  try {
    data::Transaccio trComptabilitat(ctx.Comptabilitat);
    if (!trComptabilitat.ok()) throw Fallada{trComptabilitat.error()};
    PlaComptes pla(ctx.Comptabilitat, ctx.Empresa, ctx.AnyTreball, ctx.Decimals);

    if (a.Nou) {
      // Read inside the transaction, just before the lines that take the number are written.
      r.Numero = maxim(ctx.Comptabilitat,
                       QStringLiteral("SELECT MAX(\"Assentament\") FROM \"Apunts\" WHERE "
                                      "\"Empresa\" = ? AND \"AnyTreball\" = ? AND \"Esp\" = ?"),
                       {ctx.Empresa, ctx.AnyTreball, esp(a.Oficial)}) +
                 1;
    } else {
      // The old version leaves the totals and the table before the new lines go in under the same
      // number; otherwise its amounts would count twice.
      treureDesat(ctx, pla, a);
      r.Numero = a.Numero;
    }

    int32_t seguentCC = 0;
    std::optional<QSqlQuery> insCC;
    if (ctx.AmbCentresCost) {
      // Distribution numbers run through all the years and both series of the company. Reading the
      // maximum after treureDesat means that numbers just freed can be given again.
      seguentCC = maxim(ctx.Comptabilitat,
                        QStringLiteral("SELECT MAX(\"NumeroCC\") FROM \"AssCC\" WHERE "
                                       "\"Empresa\" = ?"),
                        {ctx.Empresa}) +
                  1;
      insCC = preparar(ctx.Comptabilitat,
                       QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", "
                                      "\"Esp\", \"CentreCost\", \"Subcompte\", \"Tipus\", "
                                      "\"Percentatge\", \"Import\") VALUES (?, ?, ?, ?, ?, ?, ?, "
                                      "?, ?)"));
    }
    QSqlQuery ins = preparar(
        ctx.Comptabilitat,
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                       "\"Concepte\", \"Contrapartida\", \"Factura\", \"Document\", \"Projecte\", "
                       "\"TipusAssentament\", \"NumeroCC\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?)"));

    const QString tipus = a.tipusDesat();
    // Opening entries go to month 0, and treureDesat applies the same rule when it takes them out.
    // Both must change together.
    const int mes = tipus == QLatin1String("A") ? 0 : a.Data.month();
    const QVariant dataSql = data::dataSql(a.Data);
    const int total = static_cast<int>(a.Linies.size());
    std::optional<int32_t> factura;
    for (int i = 0; i < total; ++i) {
      // Reported before empty lines are skipped, so the count runs up to the total whatever the
      // lines hold.
      if (progres) progres(i + 1, total);
      const LiniaAssentament& l = a.Linies.at(i);
      if (!l.teImport()) continue;
      const QString subcompte = l.Subcompte.trimmed();
      int32_t numeroCC = 0;
      // l.NumeroCC is only the key within the window; the stored rows get seguentCC. Testing
      // AmbCentresCost here also ensures that insCC holds a statement.
      if (ctx.AmbCentresCost && esRepartible(subcompte) && l.NumeroCC > 0) {
        // The rows are spread again from the line's present amount, so a distribution made before
        // the amount was changed still follows it.
        const QList<FilaRepartiment> files = repartirLinia(
            a.Repartiments.files(l.NumeroCC), l.Deure != 0 ? l.Deure : l.Haver, ctx.Decimals);
        const QString costat = l.Haver != 0 ? QStringLiteral("H") : QStringLiteral("D");
        for (const FilaRepartiment& f : files)
          executar(*insCC,
                   {ctx.Empresa, seguentCC, dataSql, esp(a.Oficial), f.CentreCost.toUpper(),
                    subcompte, costat, f.Percentatge, data::arrodonir(f.Import, ctx.Decimals)});
        // The line points to a distribution only when rows were written for it; otherwise it is
        // stored with 0.
        if (!files.isEmpty()) numeroCC = seguentCC;
        ++seguentCC;
      }
      QString error;
      if (!ActualitzarSaldosPla(pla, subcompte, mes, l.Deure, l.Haver, true, a.Oficial, &error))
        throw Fallada{kErrorActualitzacioPla + QStringLiteral("\n") + error};
      // Entries that are not invoices are stored with 0, even if the grid row carries a number.
      const int32_t facturaLinia = a.esFactura() ? l.Factura : 0;
      // The invoice's own lines carry its number; lines typed below it none.
      if (facturaLinia > 0 && !factura) factura = facturaLinia;
      executar(ins, {ctx.Empresa, r.Numero, i + 1, esp(a.Oficial), ctx.AnyTreball, dataSql,
                     subcompte, l.Deure, l.Haver, l.Concepte, l.Contrapartida, facturaLinia,
                     l.Document, l.Projecte, tipus, numeroCC});
      ++r.LiniesDesades;
    }

    // The invoice lies in the other database: both transactions stay open
    // until every write has been made, and the accounting one commits first.
    std::optional<data::Transaccio> trFacturacio;
    // An invoice entry without a numbered line has nothing to mark, so the invoicing database is
    // left alone.
    if (a.esFactura() && factura) {
      trFacturacio.emplace(ctx.Facturacio);
      if (!trFacturacio->ok()) throw Fallada{trFacturacio->error()};
      marcarFactura(ctx, a, *factura);
    }
    QString error;
    if (!trComptabilitat.commit(&error)) throw Fallada{error};
    // Only the mark of the invoice can still fail; the entry itself stands.
    if (trFacturacio && !trFacturacio->commit(&error)) {
      // The entry is already committed here, so Motiu, the number and the line count stay as they
      // are and only a warning is added. A message alone therefore does not mean that the save was
      // refused.
      r.Titol = kTitol;
      r.Missatge = QStringLiteral(
                       "L'assentament s'ha guardat, però la factura no s'ha pogut "
                       "marcar com a comptabilitzada.\n") +
                   error;
    }
  } catch (const Fallada& f) {
    return refusat(MotiuDesar::Error,
                   f.text + QStringLiteral("\n\nL'assentament no s'ha guardat: les dades queden "
                                           "com estaven."));
  }
  return r;
}

// Keeps only full-length codes: with 8 digits, a line on "430" or without a code is dropped.
// Amounts are not looked at, so a line with none stays in the pattern.
QList<LiniaAssentament> liniesDePatro(const QList<LiniaAssentament>& linies, int digits) {
  QList<LiniaAssentament> r;
  for (const LiniaAssentament& l : linies)
    if (l.Subcompte.trimmed().size() == digits) r << l;
  return r;
}

bool existeixPatro(QSqlDatabase db, const QString& descripcio) {
  return existeix(db, QStringLiteral("SELECT 1 FROM \"Patrons\" WHERE \"Descripcio\" = ? LIMIT 1"),
                  {descripcio});
}

ResultatPatro DesarPatro(QSqlDatabase db, const QString& descripcio,
                         const QList<LiniaAssentament>& linies) {
  ResultatPatro r;
  // Refused before anything is deleted, so an empty list cannot wipe out a stored pattern.
  if (linies.isEmpty()) {
    r.Error = QStringLiteral("No hi ha cap línia amb subcompte per guardar com a patró.");
    return r;
  }
  try {
    data::Transaccio tr(db);
    if (!tr.ok()) throw Fallada{tr.error()};
    QSqlQuery esborrar =
        preparar(db, QStringLiteral("DELETE FROM \"Patrons\" WHERE \"Descripcio\" = ?"));
    executar(esborrar, {descripcio});
    // Rows deleted just above no longer count: if they held the highest number, 5, and the next is
    // 4, the new pattern gets 5 again.
    r.Numero = maxim(db, QStringLiteral("SELECT MAX(\"Patro\") FROM \"Patrons\""), {}) + 1;
    QSqlQuery ins = preparar(
        db, QStringLiteral("INSERT INTO \"Patrons\" (\"Patro\", \"Descripcio\", \"Apunt\", "
                           "\"Subcompte\", \"Deure\", \"Haver\", \"Concepte\", \"Document\", "
                           "\"Projecte\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString desc = descripcio.toUpper();
    // Pattern lines are numbered 1, 2, 3 without gaps, unlike entry lines, which keep their grid
    // position.
    int apunt = 0;
    for (const LiniaAssentament& l : linies)
      executar(ins, {r.Numero, desc, ++apunt, l.Subcompte.trimmed(), l.Deure, l.Haver, l.Concepte,
                     l.Document, l.Projecte});
    QString error;
    if (!tr.commit(&error)) throw Fallada{error};
    r.ok = true;
  } catch (const Fallada& f) {
    // The number may already have been set when a later step failed, so it is cleared again.
    r.ok = false;
    r.Numero = 0;
    r.Error = f.text;
  }
  return r;
}

bool ReanomenarPatro(QSqlDatabase db, int32_t numero, const QString& descripcio, QString* error) {
  // All the lines of a pattern share its number, so one UPDATE renames them together.
  return data::executar(
      db, QStringLiteral("UPDATE \"Patrons\" SET \"Descripcio\" = ? WHERE \"Patro\" = ?"),
      {descripcio.toUpper(), numero}, error);
}
