#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

#include "data/BaseDades.h"
#include "invoices/FacturaLogica.h"
#include "shell/Entrada.h"

// The invoice in the invoicing database: its save, in one transaction, and
// what the window reads back of it.

namespace invoices {

namespace {

const QString kClients = QStringLiteral("Històric Factures Clients");
const QString kProveidors = QStringLiteral("Històric Factures Proveïdors");

QString taulaCapcalera(bool cli) { return cli ? kClients : kProveidors; }
QString columnaCodi(bool cli) {
  return cli ? QStringLiteral("CodiDeClient") : QStringLiteral("CodiDeProveïdor");
}
int boolea(bool b) { return b ? 1 : 0; }

// The customer or supplier code: the subaccount code read as a number.
qlonglong codiTercer(const QString& subc) { return subc.trimmed().toLongLong(); }

struct Fallada {
  QString text;
};

QSqlQuery executarO(QSqlDatabase db, const QString& sql, const QVariantList& valors) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw Fallada{q.lastError().text()};
  for (const QVariant& v : valors) q.addBindValue(v);
  if (!q.exec()) throw Fallada{q.lastError().text()};
  return q;
}

// Column = value pairs written into one row, in order.
using Camps = QList<QPair<QString, QVariant>>;

void inserir(QSqlDatabase db, const QString& taula, const Camps& camps) {
  QStringList noms, marques;
  QVariantList valors;
  for (const auto& [nom, valor] : camps) {
    noms << u'"' + nom + u'"';
    marques << QStringLiteral("?");
    valors << valor;
  }
  executarO(db,
            QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                .arg(taula, noms.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
            valors);
}

void actualitzar(QSqlDatabase db, const QString& taula, const Camps& camps, qlonglong rowid) {
  QStringList assignacions;
  QVariantList valors;
  for (const auto& [nom, valor] : camps) {
    assignacions << u'"' + nom + QStringLiteral("\" = ?");
    valors << valor;
  }
  valors << rowid;
  executarO(db,
            QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?")
                .arg(taula, assignacions.join(QStringLiteral(", "))),
            valors);
}

// Bounds of the working year as stored dates.
QVariant iniciAny(const ContextFactures& ctx) { return data::dataSql(QDate(ctx.AnyTreball, 1, 1)); }
QVariant fiAny(const ContextFactures& ctx) {
  return data::dataSql(QDate(ctx.AnyTreball + 1, 1, 1));
}

int32_t tipusIVA(QSqlDatabase db, int iva, int reeq) {
  QSqlQuery q =
      executarO(db,
                QStringLiteral("SELECT \"TipusIVA\" FROM \"Tipus IVA\" WHERE \"%Iva\" = ? "
                               "AND \"%reeq\" = ? ORDER BY rowid LIMIT 1"),
                {iva, reeq});
  if (q.next()) return q.value(0).toInt();
  q = executarO(db,
                QStringLiteral("SELECT \"TipusIVA\" FROM \"Tipus IVA\" WHERE \"%Iva\" = ? "
                               "ORDER BY rowid LIMIT 1"),
                {iva});
  if (q.next()) return q.value(0).toInt();
  return 1;
}

bool compta(const QString& base) { return esNumero(base) && numero(base) != 0; }

}  // namespace

namespace {

// Numbers the invoice or finds its header; returns the header's rowid (0 for
// a new row) and whether the system gave the number.
qlonglong trobarCapcalera(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d,
                          bool* numerada) {
  const QString taula = taulaCapcalera(t.Cli);
  const QString criteri =
      QStringLiteral(
          "FROM \"%1\" WHERE \"Empresa\" = ? AND \"Data\" >= ? AND \"Data\" < ? AND "
          "\"Esp\" = ?")
          .arg(taula);
  const QVariantList valors{ctx.Empresa, iniciAny(ctx), fiAny(ctx), boolea(t.Neg)};
  *numerada = d.Factura.trimmed().isEmpty();
  if (*numerada) {
    QSqlQuery q =
        executarO(ctx.Facturacio, QStringLiteral("SELECT MAX(\"Factura\") ") + criteri, valors);
    const int32_t darrera = q.next() ? q.value(0).toInt() : 0;
    d.Factura = QString::number(darrera + 1);
    return 0;
  }
  const int32_t n = static_cast<int32_t>(std::llround(numero(d.Factura)));
  d.Factura = QString::number(n);
  QSqlQuery q = executarO(ctx.Facturacio,
                          QStringLiteral("SELECT rowid ") + criteri +
                              QStringLiteral(" AND \"Factura\" = ? ORDER BY \"Factura\" LIMIT 1"),
                          valors + QVariantList{n});
  return q.next() ? q.value(0).toLongLong() : 0;
}

// What the portfolio has done with an invoice's due items, and what of the
// stored invoice they were computed from.
struct Liquidacio {
  bool liquidats = false;  // an item collected, posted or discounted
  bool capcalera = false;
  QDate data;
  double total = 0;
  QString forma;
};

Liquidacio llegirLiquidacio(const ContextFactures& ctx, const TercerFactura& t, bool pagada,
                            int32_t n) {
  Liquidacio l;
  QSqlQuery q = executarO(
      ctx.Facturacio,
      QStringLiteral("SELECT COALESCE(\"Cobrada/Pagada\", 0), COALESCE(\"Comptabilitzat\", 0), "
                     "COALESCE(\"Descomptat\", 0) FROM \"Cartera\" WHERE \"Empresa\" = ? AND "
                     "\"DataFactura\" >= ? AND \"DataFactura\" < ? AND \"Factura\" = ? AND "
                     "\"FacturaClient\" = ? AND \"Esp\" = ?"),
      {ctx.Empresa, iniciAny(ctx), fiAny(ctx), n, boolea(t.Cli), boolea(t.Neg)});
  while (q.next()) {
    // Items collected at once with the invoice are the invoice's own to rewrite.
    const bool cobrada = q.value(0).toBool() && !pagada;
    if (cobrada || q.value(1).toBool() || q.value(2).toBool()) l.liquidats = true;
  }
  if (!l.liquidats) return l;
  q = executarO(ctx.Facturacio,
                QStringLiteral("SELECT \"Data\", \"TotalFactura\", \"Forma pagament\" FROM \"%1\" "
                               "WHERE \"Empresa\" = ? AND \"Data\" >= ? AND \"Data\" < ? AND "
                               "\"Esp\" = ? AND \"Factura\" = ? ORDER BY rowid LIMIT 1")
                    .arg(taulaCapcalera(t.Cli)),
                {ctx.Empresa, iniciAny(ctx), fiAny(ctx), boolea(t.Neg), n});
  if (q.next()) {
    l.capcalera = true;
    l.data = data::dataDeSql(q.value(0));
    l.total = q.value(1).toDouble();
    DadesFactura forma;
    partirFormaPagament(q.value(2).isNull() ? QString() : q.value(2).toString(), forma);
    l.forma = textFormaPagament(forma);
  }
  return l;
}

// The refusal of a change that the settled due items would no longer match:
// they were computed from the invoice's date, total and payment form.
QString contradiccio(const Liquidacio& l, const DadesFactura& d, int decimals) {
  if (!l.liquidats) return QString();
  const bool igual =
      l.capcalera && l.data == llegirData(d.Data) &&
      data::arrodonir(l.total, decimals) == data::arrodonir(numero(d.Total), decimals) &&
      l.forma == textFormaPagament(d);
  return igual ? QString() : kVencimentsLiquidats;
}

void desarClient(const ContextFactures& ctx, const TercerFactura& t, const DadesFactura& d,
                 const QVariant& data, int32_t n, bool numerada, qlonglong rowid,
                 bool mantenirCobrada) {
  Camps c{{QStringLiteral("Empresa"), ctx.Empresa},
          {QStringLiteral("Esp"), boolea(t.Neg)},
          {QStringLiteral("Factura"), n},
          {QStringLiteral("Data"), data},
          {QStringLiteral("CodiDeClient"), codiTercer(t.Subc)}};
  int k = 1;
  bool recarrec = false;
  for (const FilaFactura& f : d.Files) {
    if (!compta(f.Base)) continue;
    const QString s = QString::number(k);
    c << qMakePair(QStringLiteral("BaseImposable") + s, QVariant(import(f.Base, ctx.Decimals)));
    if (esNumero(f.Quota)) {
      int iva = 0;
      double reeq = 0;
      if (numero(f.Quota) != 0) {
        iva = enter(f.IVA);
        if (taxa(f.Reeq) != 0) {
          reeq = taxa(f.Reeq);
          recarrec = true;
        }
      }
      c << qMakePair(QStringLiteral("%IVA") + s, QVariant(iva))
        << qMakePair(QStringLiteral("%Reeq") + s, QVariant(reeq));
    }
    ++k;
  }
  for (; k <= 3; ++k) {
    const QString s = QString::number(k);
    c << qMakePair(QStringLiteral("BaseImposable") + s, QVariant(0.0))
      << qMakePair(QStringLiteral("%IVA") + s, QVariant(0))
      << qMakePair(QStringLiteral("%Reeq") + s, QVariant(0));
  }
  const bool ambRetencio = esNumero(d.Retencio);
  c << qMakePair(QStringLiteral("Retenció"), QVariant(0.0))
    << qMakePair(QStringLiteral("%Retenció"), QVariant(ambRetencio ? enter(d.Retencio) : 0))
    << qMakePair(QStringLiteral("ImportRetenció"),
                 QVariant(ambRetencio ? numero(d.ImportRetencio) : 0.0))
    << qMakePair(QStringLiteral("TotalFactura"), QVariant(numero(d.Total)));
  if (!mantenirCobrada) {
    c << qMakePair(QStringLiteral("Cobrada"), QVariant(boolea(d.Pagada)));
    if (d.Pagada) c << qMakePair(QStringLiteral("TipusPagament"), QVariant(d.Caixa));
  }
  c << qMakePair(QStringLiteral("Recàrrec"), QVariant(boolea(recarrec)))
    << qMakePair(QStringLiteral("Forma pagament"), QVariant(textFormaPagament(d)));
  if (numerada)
    c << qMakePair(QStringLiteral("Concepte"), QVariant(QStringLiteral("Factura ") + d.Factura))
      << qMakePair(QStringLiteral("Comptabilitzada"), QVariant(0))
      << qMakePair(QStringLiteral("Notes"), QVariant(QString()))
      << qMakePair(QStringLiteral("%descompte"), QVariant(0))
      << qMakePair(QStringLiteral("%Pag Avançat"), QVariant(0));
  if (rowid)
    actualitzar(ctx.Facturacio, kClients, c, rowid);
  else
    inserir(ctx.Facturacio, kClients, c);

  // The lines are rewritten only when their total no longer matches the bases.
  const QString criteri = QStringLiteral(
      "FROM \"Factures\" WHERE \"Empresa\" = ? AND \"Data\" >= ? AND \"Data\" < ? AND \"Esp\" = ? "
      "AND \"Factura\" = ?");
  const QVariantList valors{ctx.Empresa, iniciAny(ctx), fiAny(ctx), boolea(t.Neg), n};
  QSqlQuery q =
      executarO(ctx.Facturacio, QStringLiteral("SELECT SUM(\"TotalLínia\") ") + criteri, valors);
  const double desades = q.next() ? q.value(0).toDouble() : 0;
  double bases = 0;
  for (const FilaFactura& f : d.Files)
    if (esNumero(f.Base)) bases += import(f.Base, ctx.Decimals);
  if (data::arrodonir(desades, ctx.Decimals) == data::arrodonir(bases, ctx.Decimals)) return;
  executarO(ctx.Facturacio, QStringLiteral("DELETE ") + criteri, valors);
  int linia = 0;
  for (const FilaFactura& f : d.Files) {
    if (!esNumero(f.Base)) continue;
    ++linia;
    inserir(ctx.Facturacio, QStringLiteral("Factures"),
            {{QStringLiteral("Empresa"), ctx.Empresa},
             {QStringLiteral("Esp"), boolea(t.Neg)},
             {QStringLiteral("Factura"), n},
             {QStringLiteral("Data"), data},
             {QStringLiteral("Albarà"), 0},
             {QStringLiteral("Línia"), linia},
             {QStringLiteral("Producte"), QString()},
             {QStringLiteral("Descripció"),
              QStringLiteral(" Base Imposable ") + QString::number(linia)},
             {QStringLiteral("Quantitat"), 1},
             {QStringLiteral("Preu"), import(f.Base, ctx.Decimals)},
             {QStringLiteral("PreuIVA"), 0},
             {QStringLiteral("TotalLínia"), import(f.Base, ctx.Decimals)},
             {QStringLiteral("TipusIVA"), tipusIVA(ctx.Facturacio, enter(f.IVA), enter(f.Reeq))}});
  }
}

void desarProveidor(const ContextFactures& ctx, const TercerFactura& t, const DadesFactura& d,
                    const QVariant& data, int32_t n, bool numerada, qlonglong rowid,
                    bool mantenirPagada) {
  Camps c{{QStringLiteral("Empresa"), ctx.Empresa},
          {QStringLiteral("Factura"), n},
          {QStringLiteral("Data"), data},
          {QStringLiteral("Referència"), d.Referencia},
          {QStringLiteral("CodiDeProveïdor"), codiTercer(t.Subc)},
          {QStringLiteral("Esp"), boolea(t.Neg)}};
  for (int r = 0; r < 3; ++r) {
    const FilaFactura& f = d.Files[r];
    const QString s = QString::number(r + 1);
    double base = 0, importIVA = 0, importReeq = 0, reeq = 0;
    int iva = 0;
    QString concepte;
    if (compta(f.Base)) {
      base = import(f.Base, ctx.Decimals);
      concepte = ConcepteSubcompte(f.Subcompte.trimmed());
      if (compta(f.Quota)) {
        // The quota posted is VAT and surcharge rounded together; the header
        // splits that same amount, the surcharge taking what the rounded VAT
        // leaves, so that header, journal and books agree to the cent.
        const double quota = data::arrodonir(numero(f.Quota), ctx.Decimals);
        iva = enter(f.IVA);
        importIVA = quota;
        if (taxa(f.Reeq) != 0) {
          reeq = taxa(f.Reeq);
          importIVA = data::arrodonir(base * iva / 100, ctx.Decimals);
          importReeq = data::arrodonir(quota - importIVA, ctx.Decimals);
        }
      }
    }
    c << qMakePair(QStringLiteral("BaseImposable") + s, QVariant(base))
      << qMakePair(QStringLiteral("Concepte") + s, QVariant(concepte))
      << qMakePair(QStringLiteral("Descompte") + s, QVariant(0.0))
      << qMakePair(QStringLiteral("%IVA") + s, QVariant(iva))
      << qMakePair(QStringLiteral("ImportIVA") + s, QVariant(importIVA))
      << qMakePair(QStringLiteral("%Reeq") + s, QVariant(reeq))
      << qMakePair(QStringLiteral("ImportReeq") + s, QVariant(importReeq));
  }
  const bool ambRetencio = esNumero(d.Retencio);
  c << qMakePair(QStringLiteral("Retenció"), QVariant(0.0))
    << qMakePair(QStringLiteral("%Retenció"), QVariant(ambRetencio ? enter(d.Retencio) : 0))
    << qMakePair(QStringLiteral("ImportRetenció"),
                 QVariant(ambRetencio ? numero(d.ImportRetencio) : 0.0))
    << qMakePair(QStringLiteral("TotalFactura"), QVariant(numero(d.Total)));
  if (!mantenirPagada) {
    c << qMakePair(QStringLiteral("Pagada"), QVariant(boolea(d.Pagada)));
    if (d.Pagada) c << qMakePair(QStringLiteral("TipusPagament"), QVariant(d.Caixa));
  }
  c << qMakePair(QStringLiteral("Forma pagament"), QVariant(textFormaPagament(d)));
  if (numerada)
    c << qMakePair(QStringLiteral("Concepte Factura"),
                   QVariant(QStringLiteral("Factura ") + d.Factura))
      << qMakePair(QStringLiteral("Comptabilitzada"), QVariant(0))
      << qMakePair(QStringLiteral("PagamentCompte"), QVariant(0.0))
      << qMakePair(QStringLiteral("%descompte"), QVariant(0))
      << qMakePair(QStringLiteral("%PagAvançat"), QVariant(0))
      << qMakePair(QStringLiteral("Inversions"), QVariant(QString()))
      << qMakePair(QStringLiteral("Notes"), QVariant(QString()));
  if (rowid)
    actualitzar(ctx.Facturacio, kProveidors, c, rowid);
  else
    inserir(ctx.Facturacio, kProveidors, c);
}

void desarVenciments(const ContextFactures& ctx, const TercerFactura& t, const DadesFactura& d,
                     const QVariant& data, int32_t n) {
  executarO(ctx.Facturacio,
            QStringLiteral("DELETE FROM \"Cartera\" WHERE \"Empresa\" = ? AND \"DataFactura\" >= ? "
                           "AND \"DataFactura\" < ? AND \"Factura\" = ? AND \"FacturaClient\" = ? "
                           "AND \"Esp\" = ?"),
            {ctx.Empresa, iniciAny(ctx), fiAny(ctx), n, boolea(t.Cli), boolea(t.Neg)});
  for (int k = 0; k < 9; ++k) {
    const QDate venciment = llegirData(d.Venci[2 * k]);
    if (!venciment.isValid()) break;
    inserir(ctx.Facturacio, QStringLiteral("Cartera"),
            {{QStringLiteral("Empresa"), ctx.Empresa},
             {QStringLiteral("Factura"), n},
             {QStringLiteral("Esp"), boolea(t.Neg)},
             {QStringLiteral("DataFactura"), data},
             {QStringLiteral("Venciment"), k + 1},
             {QStringLiteral("FacturaClient"), boolea(t.Cli)},
             {QStringLiteral("Codi"), codiTercer(t.Subc)},
             {QStringLiteral("DataVenciment"), data::dataSql(venciment)},
             {QStringLiteral("ImportVenciment"), numero(d.Venci[2 * k + 1])},
             {QStringLiteral("Cobrada/Pagada"), boolea(d.Pagada)},
             {QStringLiteral("CompteCaixa"), QString()},
             {QStringLiteral("Descomptes"), 0.0},
             {QStringLiteral("CompteDemores"), QString()},
             {QStringLiteral("Comptabilitzat"), 0},
             {QStringLiteral("Descomptat"), 0},
             {QStringLiteral("DataRegistre"), QString()},
             {QStringLiteral("TipusPagament"), QString()},
             {QStringLiteral("Remesa"), QString()},
             {QStringLiteral("UltimaRemesa"), 0}});
  }
}

}  // namespace

bool DesarFactura(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d,
                  QString* error) {
  const QString numeroAbans = d.Factura;
  try {
    const QDate dataFactura = llegirData(d.Data);
    if (!dataFactura.isValid()) throw Fallada{QStringLiteral("Data incorrecte.")};
    const QVariant data = data::dataSql(dataFactura);
    data::Transaccio tr(ctx.Facturacio);
    if (!tr.ok()) throw Fallada{tr.error()};
    bool numerada = false;
    const qlonglong rowid = trobarCapcalera(ctx, t, d, &numerada);
    const int32_t n = d.Factura.toInt();
    // Items the portfolio has settled are never rewritten, nor is the
    // invoice's collected flag reset; a change they contradict is refused.
    const Liquidacio l = numerada ? Liquidacio{} : llegirLiquidacio(ctx, t, d.Pagada, n);
    const QString refus = contradiccio(l, d, ctx.Decimals);
    if (!refus.isEmpty()) throw Fallada{refus};
    if (t.Cli)
      desarClient(ctx, t, d, data, n, numerada, rowid, l.liquidats);
    else
      desarProveidor(ctx, t, d, data, n, numerada, rowid, l.liquidats);
    if (!l.liquidats) desarVenciments(ctx, t, d, data, n);
    QString e;
    if (!tr.commit(&e)) throw Fallada{e};
    return true;
  } catch (const Fallada& f) {
    d.Factura = numeroAbans;
    if (error) *error = f.text;
    return false;
  }
}

QString comprovarVencimentsLiquidats(const ContextFactures& ctx, const TercerFactura& t,
                                     const DadesFactura& d) {
  if (d.Factura.trimmed().isEmpty() || !esNumeroFactura(d.Factura)) return QString();
  try {
    const int32_t n = static_cast<int32_t>(std::llround(numero(d.Factura)));
    return contradiccio(llegirLiquidacio(ctx, t, d.Pagada, n), d, ctx.Decimals);
  } catch (const Fallada& f) {
    return f.text;
  }
}

void carregarCapcalera(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d) {
  QSqlQuery q(ctx.Facturacio);
  q.prepare(QStringLiteral("SELECT \"%Retenció\", %1, \"Forma pagament\", \"%IVA1\", \"%IVA2\", "
                           "\"%IVA3\", \"%Reeq1\", \"%Reeq2\", \"%Reeq3\" FROM \"%2\" WHERE "
                           "\"Empresa\" = ? AND \"Data\" >= ? AND \"Data\" < ? AND \"Factura\" = ? "
                           "AND \"Esp\" = ?")
                .arg(t.Cli ? QStringLiteral("''") : QStringLiteral("\"Referència\""),
                     taulaCapcalera(t.Cli)));
  if (!data::executar(q,
                      {ctx.Empresa, iniciAny(ctx), fiAny(ctx), enter(d.Factura), boolea(t.Neg)}) ||
      !q.next())
    return;
  d.Retencio = q.value(0).isNull() ? QString() : q.value(0).toString();
  if (!t.Cli) d.Referencia = q.value(1).toString();
  const QString forma = q.value(2).toString();
  partirFormaPagament(forma, d);
  // The VAT subaccount holds a surcharge's whole part only: the header gives
  // its decimals back ("5,2" where the code says 05).
  for (FilaFactura& f : d.Files) {
    const int reeq = enter(f.Reeq);
    if (reeq == 0) continue;
    for (int k = 0; k < 3; ++k) {
      const double desada = data::arrodonir(q.value(6 + k).toDouble(), 2);
      if (q.value(3 + k).toInt() == enter(f.IVA) && static_cast<int>(desada) == reeq) {
        f.Reeq = textTaxa(desada);
        break;
      }
    }
  }
}

void carregarVencimentsDesats(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d) {
  QSqlQuery q(ctx.Facturacio);
  q.prepare(QStringLiteral(
      "SELECT \"DataVenciment\", \"ImportVenciment\" FROM \"Cartera\" WHERE \"Empresa\" = ? AND "
      "\"DataFactura\" >= ? AND \"DataFactura\" < ? AND \"Factura\" = ? AND \"FacturaClient\" = ? "
      "AND \"Esp\" = ? ORDER BY \"Venciment\""));
  if (!data::executar(q, {ctx.Empresa, iniciAny(ctx), fiAny(ctx), enter(d.Factura), boolea(t.Cli),
                          boolea(t.Neg)}))
    return;
  for (int k = 0; k < 9 && q.next(); ++k) {
    d.Venci[2 * k] = textData(data::dataDeSql(q.value(0)));
    d.Venci[2 * k + 1] =
        q.value(1).isNull() ? QString() : formatVenciment(q.value(1).toDouble(), ctx.Decimals);
  }
}

QString CarregarFactura(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d) {
  // Nothing to look up without a number; what was typed stays.
  if (d.Factura.trimmed().isEmpty()) return QString();
  if (!esNumeroFactura(d.Factura)) {
    d.Factura.clear();
    return kNumeroFacturaIncorrecte;
  }
  const QString taula = taulaCapcalera(t.Cli);
  QSqlQuery q(ctx.Facturacio);
  q.prepare(QStringLiteral("SELECT \"%1\", \"Comptabilitzada\", \"BaseImposable1\", "
                           "\"BaseImposable2\", \"BaseImposable3\", \"Forma pagament\", "
                           "\"%Retenció\", \"ImportRetenció\", \"%IVA1\", \"%IVA2\", \"%IVA3\", "
                           "\"%Reeq1\", \"%Reeq2\", \"%Reeq3\" FROM \"%2\" WHERE \"Empresa\" = ? "
                           "AND \"Data\" >= ? AND \"Data\" < ? AND \"Factura\" = ? AND \"Esp\" = ?")
                .arg(columnaCodi(t.Cli), taula));
  QString error;
  if (!data::executar(q,
                      {ctx.Empresa, iniciAny(ctx), fiAny(ctx),
                       static_cast<qlonglong>(std::llround(numero(d.Factura))), boolea(t.Neg)},
                      &error))
    return error;
  const auto text = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
  // A number that no stored invoice has is the number of a new one: the
  // bases, rates and payment form already typed or taken from the customer
  // or supplier stay.
  if (!q.next()) return QString();
  const QString codi = text(0).trimmed();
  if (codi != t.Subc.trimmed()) {
    d.Factura.clear();
    return (t.Cli ? QStringLiteral("Aquesta factura pertany al client ")
                  : QStringLiteral("Aquesta factura pertany al proveïdor ")) +
           codi + u'.';
  }
  if (q.value(1).toBool()) {
    d.Factura.clear();
    return QStringLiteral("Aquesta factura ja està comptabilitzada en un altre assentament.");
  }
  for (int r = 0; r < 3; ++r) {
    d.Files[r].Base = q.value(2 + r).isNull()
                          ? QString()
                          : formatDecimals(q.value(2 + r).toDouble(), ctx.Decimals);
    d.Files[r].IVA = text(8 + r);
    d.Files[r].Reeq = q.value(11 + r).isNull() ? QString() : textTaxa(q.value(11 + r).toDouble());
  }
  const QString forma = text(5);
  partirFormaPagament(forma, d);
  if (q.value(7).toDouble() != 0) d.Retencio = text(6);
  CalcularTotalFactura(d, ctx.Decimals);
  return QString();
}

void CarregarFormaPagament(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d) {
  const QVariant v = data::valor(
      ctx.Facturacio,
      QStringLiteral("SELECT \"FormaPagament\" FROM \"%1\" WHERE \"Empresa\" = ? AND \"%2\" = ?")
          .arg(t.Cli ? QStringLiteral("Clients") : QStringLiteral("Proveïdors"),
               columnaCodi(t.Cli)),
      {ctx.DadesEmpresa, codiTercer(t.Subc)});
  if (!v.isValid()) return;
  const QString forma = v.isNull() ? QString() : v.toString();
  partirFormaPagament(forma, d);
}

}  // namespace invoices
