#include "invoices/ResumIVA.h"

#include <QLocale>
#include <QSqlQuery>
#include <QVariantList>
#include <cmath>

#include "data/BaseDades.h"
#include "masters/Context.h"
#include "shell/Conversor.h"
#include "shell/Estat.h"

namespace invoices {
namespace {

// The bound of a typed range: the number its text begins with, 0 when none.
double limit(const QString& text) { return numeroInicial(text); }

struct Consulta {
  QString sql;
  QVariantList valors;
};

Consulta consulta(const CriterisFactures& c, bool clients) {
  const QString taula = clients ? QStringLiteral("Històric Factures Clients")
                                : QStringLiteral("Històric Factures Proveïdors");
  const QString codi = clients ? QStringLiteral("CodiDeClient") : QStringLiteral("CodiDeProveïdor");
  const QString liquidada = clients ? QStringLiteral("Cobrada") : QStringLiteral("Pagada");
  const QString columnesLinia =
      clients ? QStringLiteral(", \"%descompte\", \"%Pag Avançat\"")
              : QStringLiteral(
                    ", \"Descompte1\", \"Descompte2\", \"Descompte3\", \"ImportIVA1\", "
                    "\"ImportIVA2\", \"ImportIVA3\", \"ImportReeq1\", \"ImportReeq2\", "
                    "\"ImportReeq3\"");
  const std::optional<double> saldo = llegirImport(c.saldo);
  const double minim = saldo && *saldo != 0.0 ? *saldo : -9999999.0;

  Consulta q;
  q.sql = QStringLiteral(
              "SELECT \"Data\", \"BaseImposable1\", \"BaseImposable2\", \"BaseImposable3\", "
              "\"%IVA1\", \"%IVA2\", \"%IVA3\", \"%Reeq1\", \"%Reeq2\", \"%Reeq3\"%1 FROM \"%2\" "
              "WHERE \"Empresa\" = ? AND \"Factura\" >= ? AND \"Factura\" <= ? AND \"%3\" >= ? "
              "AND \"%3\" <= ? AND \"TotalFactura\" >= ?")
              .arg(columnesLinia, taula, codi);
  q.valors = {c.empresa,        limit(c.facturaI), limit(c.facturaF),
              limit(c.clientI), limit(c.clientF),  minim};
  if (c.oficial != c.especial) {
    q.sql += QStringLiteral(" AND \"Esp\" = ?");
    q.valors << (c.especial ? 1 : 0);
  }
  if (c.liquidades != c.pendents) {
    q.sql += QStringLiteral(" AND \"%1\" = ?").arg(liquidada);
    q.valors << (c.liquidades ? 1 : 0);
  }
  // The engine the books come from returns the rows as stored.
  q.sql += QStringLiteral(" ORDER BY rowid");
  return q;
}

// The slot of a rate, a new one when the rate is first met.
SlotIVA& slot(ResumIVA& r, int taxa) {
  for (SlotIVA& s : r.taxes)
    if (s.percentIVA == taxa) return s;
  r.taxes.append(SlotIVA{});
  r.taxes.last().percentIVA = taxa;
  return r.taxes.last();
}

template <typename Afegir>
ResumIVA calcular(const CriterisFactures& c, bool clients, QString* error, Afegir afegir) {
  ResumIVA r;
  const Consulta cq = consulta(c, clients);
  QSqlQuery q(estat().BDFacturacio());
  q.setForwardOnly(true);
  if (!data::consulta(q, cq.sql, cq.valors, error)) return r;
  while (q.next()) {
    const QDate d = data::dataDeSql(q.value(0));
    if (!d.isValid() || d < c.inici || d > c.fi) continue;
    for (int k = 0; k < 3; ++k) {
      const double base = q.value(1 + k).toDouble();
      if (base == 0.0) continue;
      SlotIVA& s = slot(r, q.value(4 + k).toInt());
      s.percentReeq = data::arrodonir(q.value(7 + k).toDouble(), 2);
      afegir(q, k, base, s);
    }
  }
  return r;
}

}  // namespace

QuotesLinia quotesLinia(double base, double percentDescompte, int percentIVA, double percentReeq,
                        int decimals) {
  const auto arr = [decimals](double v) { return data::arrodonir(v, qMax(0, decimals)); };
  QuotesLinia l;
  l.base = arr(base - percentDescompte * base / 100.0);
  const double quota = arr(l.base * (percentIVA + percentReeq) / 100.0);
  l.quotaIVA = arr(l.base * percentIVA / 100.0);
  l.quotaReeq = arr(quota - l.quotaIVA);
  return l;
}

ResumIVA CalcularResumIVAClients(const CriterisFactures& criteris, int decimals, QString* error) {
  const auto arr = [decimals](double v) { return data::arrodonir(v, qMax(0, decimals)); };
  return calcular(
      criteris, true, error, [&](const QSqlQuery& q, int /*k*/, double base, SlotIVA& s) {
        const QuotesLinia l = quotesLinia(base, q.value(10).toDouble() + q.value(11).toDouble(),
                                          s.percentIVA, s.percentReeq, decimals);
        s.base = arr(s.base + l.base);
        s.quotaIVA = arr(s.quotaIVA + l.quotaIVA);
        s.quotaReeq = arr(s.quotaReeq + l.quotaReeq);
      });
}

ResumIVA CalcularResumIVAProv(const CriterisFactures& criteris, QString* error) {
  return calcular(criteris, false, error, [](const QSqlQuery& q, int k, double base, SlotIVA& s) {
    // A new slot starts from zero, so adding covers both cases.
    s.base += base - q.value(10 + k).toDouble();
    s.quotaIVA += q.value(13 + k).toDouble();
    s.quotaReeq += q.value(16 + k).toDouble();
  });
}

QString textImportIVA(double valor) {
  return masters::formatMascara(valor, QStringLiteral("##,##.##"));
}

double numeroInicial(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  const bool negatiu = i < t.size() && t.at(i) == u'-';
  if (negatiu || (i < t.size() && t.at(i) == u'+')) ++i;
  double v = 0.0;
  for (; i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9'; ++i) v = v * 10 + t.at(i).digitValue();
  return negatiu ? -v : v;
}

QMap<int, QString> formulesResumIVA(const ResumIVA& resum, const QString& moneda) {
  QMap<int, QString> f;
  int index = 16;
  int k = 0;
  for (const SlotIVA& s : resum.taxes) {
    if (s.quotaIVA != 0.0) {
      const QString n = QString::number(++k);
      f[index++] =
          QStringLiteral("Base%1=' BASE IMPOSABLE  : %2%3'").arg(n, textImportIVA(s.base), moneda);
      f[index++] = QStringLiteral("Iva%1=' IVA  : %2%  IMPORT: %3%4'")
                       .arg(n, QString::number(s.percentIVA), textImportIVA(s.quotaIVA), moneda);
      if (s.quotaReeq != 0.0)
        f[index++] = QStringLiteral("Reeq%1=' IMPORT REEQ: %2%3'")
                         .arg(n, textImportIVA(s.quotaReeq), moneda);
    } else if (s.base != 0.0) {
      f[15] = QStringLiteral("Base0=' BASE IMPOSABLE (Sense IVA) : %1%2'")
                  .arg(textImportIVA(s.base), moneda);
    }
  }
  return f;
}

}  // namespace invoices
