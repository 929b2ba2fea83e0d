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

// Halves away from zero, as the whole-unit currency rounds.
double arrodonirUnitats(double valor) { return std::trunc(valor + (valor < 0 ? -0.5 : 0.5)); }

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

// The slot of a rate, a new one when the rate is first met; null when the ten
// slots are taken.
SlotIVA* slot(ResumIVA& r, int taxa, bool* nou) {
  for (int i = 0; i < r.nombre; ++i)
    if (r.taxes[static_cast<size_t>(i)].percentIVA == taxa) {
      *nou = false;
      return &r.taxes[static_cast<size_t>(i)];
    }
  if (r.nombre == kSlotsIVA) return nullptr;
  *nou = true;
  SlotIVA* s = &r.taxes[static_cast<size_t>(r.nombre++)];
  s->percentIVA = taxa;
  return s;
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
      const int taxa = q.value(4 + k).toInt();
      const int reeq = q.value(7 + k).toInt();
      bool nou = false;
      SlotIVA* s = slot(r, taxa, &nou);
      if (!s) {
        ++r.liniesSenseSlot;
        continue;
      }
      s->percentReeq = reeq;
      afegir(q, k, base, *s, nou);
    }
  }
  return r;
}

}  // namespace

ResumIVA CalcularResumIVAClients(const CriterisFactures& criteris, int decimals, QString* error) {
  const bool enters = decimals == 0;
  auto arr = [enters](double v) { return enters ? arrodonirUnitats(v) : v; };
  return calcular(criteris, true, error,
                  [&](const QSqlQuery& q, int /*k*/, double base, SlotIVA& s, bool nou) {
                    const double pct = q.value(10).toDouble() + q.value(11).toDouble();
                    const double neta = base - pct * base / 100.0;
                    if (nou) {
                      s.base = arr(neta);
                      s.quotaIVA = arr(s.base * s.percentIVA / 100.0);
                      s.quotaReeq = arr(s.base * s.percentReeq / 100.0);
                    } else {
                      s.base = arr(s.base + neta);
                      s.quotaIVA = arr(s.quotaIVA + s.percentIVA * neta / 100.0);
                      s.quotaReeq = arr(s.quotaReeq + s.percentReeq * neta / 100.0);
                    }
                  });
}

ResumIVA CalcularResumIVAProv(const CriterisFactures& criteris, QString* error) {
  return calcular(criteris, false, error,
                  [](const QSqlQuery& q, int k, double base, SlotIVA& s, bool /*nou*/) {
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
  for (int i = 0; i < std::min(resum.nombre, kSlotsImpresos); ++i) {
    const SlotIVA& s = resum.taxes[static_cast<size_t>(i)];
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
