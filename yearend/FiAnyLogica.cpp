#include "yearend/FiAnyLogica.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "data/BaseDades.h"
#include "journal/Saldos.h"
#include "shell/Estat.h"

namespace {

int esp(bool oficial) { return oficial ? 0 : 1; }

// A failed statement ends the step; the transaction guard undoes it.
struct Fallada {
  QString Error;
};

void fer(QSqlQuery& q, const QVariantList& valors) {
  QString error;
  if (!data::executar(q, valors, &error)) throw Fallada{error};
}

QSqlQuery preparar(QSqlDatabase db, const QString& sql) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw Fallada{q.lastError().text()};
  return q;
}

void informar(const InformarFiAny& f, const QString& titol, const QString& element) {
  if (f) f({titol, element});
}

int32_t seguentNumero(QSqlDatabase db, int32_t empresa, int any, bool oficial) {
  QSqlQuery q = preparar(db, QStringLiteral("SELECT MAX(\"Assentament\") FROM \"Apunts\" WHERE "
                                            "\"Empresa\" = ? AND \"AnyTreball\" = ? AND "
                                            "\"Esp\" = ?"));
  fer(q, {empresa, any, esp(oficial)});
  return (q.next() ? q.value(0).toInt() : 0) + 1;
}

// Writes the lines of one entry, all with the same number, date, text and type.
class EscriptorAssentament {
 public:
  EscriptorAssentament(QSqlDatabase db, int32_t empresa, int any, bool oficial, const QDate& dia,
                       const QString& concepte, const QString& tipus)
      : ins_(preparar(db, QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", "
                                         "\"Apunt\", \"Esp\", \"AnyTreball\", \"Data\", "
                                         "\"Subcompte\", \"Deure\", \"Haver\", \"Concepte\", "
                                         "\"Contrapartida\", \"Factura\", \"Document\", "
                                         "\"Projecte\", \"TipusAssentament\") VALUES (?, ?, ?, ?, "
                                         "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))),
        empresa_(empresa),
        any_(any),
        oficial_(oficial),
        numero_(seguentNumero(db, empresa, any, oficial)),
        data_(data::dataSql(dia)),
        concepte_(concepte),
        tipus_(tipus) {}

  void escriure(const QString& subcompte, double deure, double haver) {
    ++linies_;
    fer(ins_, {empresa_, numero_, linies_, esp(oficial_), any_, data_, subcompte, deure, haver,
               concepte_, QString(), 0, QString(), QString(), tipus_});
  }

  int linies() const { return linies_; }
  int32_t numero() const { return linies_ > 0 ? numero_ : 0; }

 private:
  QSqlQuery ins_;
  int32_t empresa_;
  int any_;
  bool oficial_;
  int32_t numero_;
  QVariant data_;
  QString concepte_;
  QString tipus_;
  int linies_ = 0;
};

void posar(PlaComptes& pla, const QString& codi, int mes, double deure, double haver,
           bool oficial) {
  QString error;
  if (!ActualitzarSaldosPla(pla, codi, mes, deure, haver, true, oficial, &error))
    throw Fallada{kErrorActualitzacioPla + QStringLiteral(": ") + error};
}

struct Saldo {
  QString Codi;
  double Import;
};

// Balances (debit minus credit, opening pair included) of the subaccounts of
// the year at or above "6" (result) or below it, in code order; those that
// round to zero in the currency's decimals are left out.
std::vector<Saldo> saldos(const ContextFiAny& ctx, bool oficial, bool resultat) {
  QStringList deures, havers;
  for (int m = 0; m <= 12; ++m) {
    deures << QLatin1Char('"') + PlaComptes::columna(true, m, oficial) + QLatin1Char('"');
    havers << QLatin1Char('"') + PlaComptes::columna(false, m, oficial) + QLatin1Char('"');
  }
  // Column names come from the fixed list of the chart's totals.
  QSqlQuery q =
      preparar(ctx.Comptabilitat,
               QStringLiteral("SELECT \"Codi\", %1, %2 FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                              "\"AnyTreball\" = ? AND \"Codi\" %3 '6' AND LENGTH(\"Codi\") = ? "
                              "ORDER BY \"Codi\"")
                   .arg(deures.join(u','), havers.join(u','),
                        resultat ? QStringLiteral(">=") : QStringLiteral("<")));
  fer(q, {ctx.Empresa, ctx.AnyTreball, ctx.Digits});
  std::vector<Saldo> r;
  while (q.next()) {
    double d = 0, h = 0;
    for (int m = 0; m <= 12; ++m) {
      d += q.value(1 + m).toDouble();
      h += q.value(14 + m).toDouble();
    }
    // Stored totals are kept in the currency's decimals; a double's leftover
    // from adding 26 of them is no balance.
    const double saldo = data::arrodonir(d - h, ctx.Decimals);
    if (saldo != 0) r.push_back({q.value(0).toString(), saldo});
  }
  return r;
}

// Writes one line per balance, cancelling it in December, and posts it.
// Returns the sum of the balances.
double cancelar(const ContextFiAny& ctx, bool oficial, const std::vector<Saldo>& llista,
                EscriptorAssentament& ass, PlaComptes& pla, const InformarFiAny& inf,
                const QString& titol, const QString& textProgres) {
  double total = 0;
  for (const Saldo& s : llista) {
    informar(inf, titol, textProgres + s.Codi);
    total = data::arrodonir(total + s.Import, ctx.Decimals);
    const double deure = s.Import < 0 ? -s.Import : 0;
    const double haver = s.Import > 0 ? s.Import : 0;
    ass.escriure(s.Codi, deure, haver);
    posar(pla, s.Codi, 12, deure, haver, oficial);
  }
  return total;
}

ResultatFiAny fallada(const QString& error) {
  ResultatFiAny r;
  r.ok = false;
  r.Error = error;
  return r;
}

ResultatFiAny pasDesembre(const ContextFiAny& ctx, bool oficial, const QString& concepte,
                          const InformarFiAny& inf, bool regularitzacio) {
  const QString titol = regularitzacio
                            ? QStringLiteral("Regularització ...")
                            : QStringLiteral("Tancament exercici  %1 ...").arg(ctx.AnyTreball);
  informar(inf, titol, QString());
  QSqlDatabase db = ctx.Comptabilitat;
  try {
    data::Transaccio tr(db);
    if (!tr.ok()) throw Fallada{tr.error()};
    EscriptorAssentament ass(db, ctx.Empresa, ctx.AnyTreball, oficial,
                             QDate(ctx.AnyTreball, 12, 31), concepte,
                             regularitzacio ? QStringLiteral("R") : QStringLiteral("T"));
    PlaComptes pla(db, ctx.Empresa, ctx.AnyTreball, ctx.Decimals, true);
    const double total =
        cancelar(ctx, oficial, saldos(ctx, oficial, regularitzacio), ass, pla, inf, titol,
                 regularitzacio ? QStringLiteral(" Subcompte:") : QStringLiteral(" Subcompte: "));
    if (regularitzacio) {
      const QString resultat = subcompteResultat(ctx.Digits);
      const double deure = total > 0 ? total : 0;
      const double haver = total > 0 ? 0 : -total;
      ass.escriure(resultat, deure, haver);
      posar(pla, resultat, 12, deure, haver, oficial);
    }
    QString error;
    if (!pla.escriure(&error)) throw Fallada{kErrorActualitzacioPla + QStringLiteral(": ") + error};
    if (!tr.commit(&error)) throw Fallada{error};
    ResultatFiAny r;
    r.Numero = ass.numero();
    r.Linies = ass.linies();
    return r;
  } catch (const Fallada& f) {
    return fallada(f.Error);
  }
}

// Adds to the next year's chart, with zero totals, every code of the year it
// lacks. Equal row counts say nothing of the codes, so they are not a reason
// to skip it.
int completarPla(const ContextFiAny& ctx, const InformarFiAny& inf, const QString& titol) {
  QSqlDatabase db = ctx.Comptabilitat;
  const int seguent = ctx.AnyTreball + 1;
  QSqlQuery falten = preparar(
      db, QStringLiteral("SELECT p.\"Codi\", p.\"Titol\" FROM \"Pla\" p WHERE p.\"Empresa\" = ? "
                         "AND p.\"AnyTreball\" = ? AND NOT EXISTS (SELECT 1 FROM \"Pla\" s "
                         "WHERE s.\"Empresa\" = p.\"Empresa\" AND s.\"AnyTreball\" = ? AND "
                         "s.\"Codi\" = p.\"Codi\") ORDER BY p.\"Codi\""));
  fer(falten, {ctx.Empresa, ctx.AnyTreball, seguent});
  std::vector<std::pair<QString, QVariant>> nous;
  while (falten.next()) nous.emplace_back(falten.value(0).toString(), falten.value(1));
  falten.finish();

  // The totals take the columns' default, 0.
  QSqlQuery ins = preparar(db, QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", "
                                              "\"Codi\", \"Titol\") VALUES (?, ?, ?, ?)"));
  for (const auto& [codi, titolCompte] : nous) {
    informar(inf, titol, QStringLiteral("Inici Compte: ") + codi);
    fer(ins, {ctx.Empresa, seguent, codi, titolCompte});
  }
  return static_cast<int>(nous.size());
}

}  // namespace

ContextFiAny ContextFiAny::deEstat() {
  const EstatTreball& e = estat();
  ContextFiAny c;
  c.Comptabilitat = e.BDComptabilitat();
  c.Empresa = e.Empresa;
  c.AnyTreball = e.AnyTreball;
  c.Digits = e.DigitsComptabilitat;
  c.Decimals = e.DecimalsTreball;
  return c;
}

QString subcompteResultat(int digits) {
  return QStringLiteral("129") + QString(qMax(0, digits - 3), QLatin1Char('0'));
}

PassosFets ComprovarFiAny(const ContextFiAny& ctx, bool oficial) {
  const auto hiHa = [&](int any, const char* tipus) {
    return data::valor(ctx.Comptabilitat,
                       QStringLiteral("SELECT 1 FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                                      "\"AnyTreball\" = ? AND \"Esp\" = ? AND "
                                      "\"TipusAssentament\" = ? LIMIT 1"),
                       {ctx.Empresa, any, esp(oficial), QString::fromLatin1(tipus)})
        .isValid();
  };
  PassosFets p;
  if (hiHa(ctx.AnyTreball + 1, "A")) {
    p.Regularitzacio = p.Tancament = p.Inici = true;
  } else if (hiHa(ctx.AnyTreball, "T")) {
    p.Regularitzacio = p.Tancament = true;
  } else if (hiHa(ctx.AnyTreball, "R")) {
    p.Regularitzacio = true;
  }
  return p;
}

ResultatFiAny FerRegularitzacio(const ContextFiAny& ctx, bool oficial, const QString& concepte,
                                const InformarFiAny& informar) {
  return pasDesembre(ctx, oficial, concepte, informar, true);
}

ResultatFiAny FerTancament(const ContextFiAny& ctx, bool oficial, const QString& concepte,
                           const InformarFiAny& informar) {
  return pasDesembre(ctx, oficial, concepte, informar, false);
}

ResultatFiAny FerInici(const ContextFiAny& ctx, bool oficial, const QString& concepte,
                       const InformarFiAny& inf) {
  const int seguent = ctx.AnyTreball + 1;
  const QString titol = QStringLiteral("Inici exercici exercici %1 ... ").arg(seguent);
  informar(inf, titol, QString());
  QSqlDatabase db = ctx.Comptabilitat;
  try {
    data::Transaccio tr(db);
    if (!tr.ok()) throw Fallada{tr.error()};
    const int afegits = completarPla(ctx, inf, titol);

    struct Linia {
      QString Subcompte;
      double Deure;
      double Haver;
    };
    std::vector<Linia> tancament;
    {
      QSqlQuery q = preparar(
          db, QStringLiteral("SELECT \"Subcompte\", \"Deure\", \"Haver\" FROM \"Apunts\" WHERE "
                             "\"Empresa\" = ? AND \"AnyTreball\" = ? AND \"Esp\" = ? AND "
                             "\"TipusAssentament\" = 'T' ORDER BY \"Subcompte\", "
                             "\"Assentament\", \"Apunt\""));
      fer(q, {ctx.Empresa, ctx.AnyTreball, esp(oficial)});
      while (q.next())
        tancament.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    }

    EscriptorAssentament ass(db, ctx.Empresa, seguent, oficial, QDate(seguent, 1, 1), concepte,
                             QStringLiteral("A"));
    // The next year's own rows: missing ones are created in that year.
    PlaComptes pla(db, ctx.Empresa, static_cast<int16_t>(seguent), ctx.Decimals, true);
    for (const Linia& l : tancament) {
      informar(inf, titol, QStringLiteral("Subcompte : ") + l.Subcompte);
      ass.escriure(l.Subcompte, l.Haver, l.Deure);
      posar(pla, l.Subcompte, 0, l.Haver, l.Deure, oficial);
    }
    QString error;
    if (!pla.escriure(&error)) throw Fallada{kErrorActualitzacioPla + QStringLiteral(": ") + error};
    if (!tr.commit(&error)) throw Fallada{error};
    ResultatFiAny r;
    r.Numero = ass.numero();
    r.Linies = ass.linies();
    r.ComptesAfegits = afegits;
    return r;
  } catch (const Fallada& f) {
    return fallada(f.Error);
  }
}
