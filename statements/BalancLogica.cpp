#include "statements/BalancLogica.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>
#include <utility>

#include "data/BaseDades.h"
#include "data/CriterisText.h"
#include "data/Sentencia.h"
#include "masters/Context.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"

namespace statements {

namespace {

using data::consulta;
using data::falla;

bool igual(const QString& a, const QString& b) { return data::compararTextJet(a, b) == 0; }

QChar lletra(const QString& codi) { return codi.isEmpty() ? QChar() : codi.at(0).toUpper(); }

// The two statements walk the same frame over different sides.
struct Costats {
  bool balanc;            // balance sheet (with the result row) or profit and loss
  QString debit, credit;  // ActiuPassiu of each side: "A"/"P" or "D"/"I"
};
const Costats kBalanc{true, QStringLiteral("A"), QStringLiteral("P")};
const Costats kExplotacio{false, QStringLiteral("D"), QStringLiteral("I")};

bool llegirLinies(const CriterisBalanc& c, QSqlDatabase db, const QString& criteri,
                  const QVariantList& costats, const QString& ordre,
                  std::vector<LiniaEstructura>* linies, QString* error) {
  return llegirLiniesEstructura(db, c.Abreujat, c.Empresa, criteri, costats, ordre, linies, error);
}

const QString kAmbCompte = QStringLiteral("trim(COALESCE(\"Compte\", '')) <> ''");
const QString kTotal = QStringLiteral("\"Nivell\" > 1 AND trim(COALESCE(\"Compte\", '')) = ''");
const QString kDescendent = QStringLiteral("\"CodiBalanç\" DESC, \"Nivell\" DESC");
const QString kAscendent = QStringLiteral("\"CodiBalanç\"");
const QString kDescendentCodi = QStringLiteral("\"CodiBalanç\" DESC");

// The amount of an account line from one source, before the duplicate rule.
using FontImport = std::function<bool(const QString& prefix, double* import, QString* error)>;

bool escriureTemporal(QSqlDatabase temporal, int32_t empresa, const FilesBalanc& files,
                      QString* error) {
  data::Transaccio tr(temporal);
  if (!tr.ok()) return falla(error, tr.error());
  if (!data::executar(temporal, QStringLiteral("DELETE FROM \"Temporal\""), {}, error))
    return false;
  data::Sentencia q(temporal, QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\", "
                                             "\"Camp2\", \"Camp3\", \"Camp4\", \"Camp5\", "
                                             "\"Camp6\") VALUES (?, ?, ?, ?, ?, ?, ?)"));
  if (!q.ok()) return falla(error, q.error());
  // Every field is text: an empty one is "", never Null.
  auto t = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
  for (const FilaBalanc& f : files.files())
    if (!q.executar(
            {empresa, t(f.Camp1), t(f.Camp2), t(f.Camp3), t(f.Camp4), t(f.Camp5), t(f.Camp6)},
            error))
      return false;
  return tr.commit(error);
}

bool construir(const CriterisBalanc& c, const Costats& costats, const QString& etiqueta,
               QSqlDatabase comptabilitat, QSqlDatabase temporal, TotalsBalanc* totals,
               const Seguiment& s, const FontImport& font, QString* error) {
  *totals = TotalsBalanc();
  auto estat = [&s](const QString& text) {
    if (s.estat) s.estat(text);
  };
  estat(QString());
  const QVariantList dosCostats{costats.debit, costats.credit};
  std::vector<LiniaEstructura> comptes;
  if (!llegirLinies(c, comptabilitat, kAmbCompte, dosCostats, kDescendent, &comptes, error))
    return false;

  FilesBalanc files;
  if (!comptes.empty()) {
    estat(etiqueta);
    const int n = static_cast<int>(comptes.size());
    for (int i = 0; i < n; ++i) {
      if (s.progres) s.progres(i + 1, n);
      const LiniaEstructura& l = comptes[static_cast<size_t>(i)];
      const QString prefix = l.Compte.trimmed();
      double import = 0;
      if (!font(prefix, &import, error)) return false;
      import = data::arrodonir(import, c.Decimals);
      // A duplicated account shows only on the side its balance's sign gives it.
      if (l.Duplicat.trimmed().toUpper() == QLatin1String("S") && import != 0) {
        const QString costat = l.ActiuPassiu.trimmed().toUpper();
        if ((costat == costats.debit && import < 0) || (costat == costats.credit && import > 0))
          import = 0;
      }
      // The balance sheet's result row stands in the place of account 129.
      if (costats.balanc && prefix == QLatin1String("129")) continue;
      if (import == 0 && !c.Zeros) continue;
      const QChar lt = lletra(l.CodiBalanc);
      const bool negar = lt == QLatin1Char('P') || lt == QLatin1Char('H');
      files.afegir({QString(lt), QString::number(l.Nivell), l.CodiBalanc,
                    prefix + QStringLiteral(". ") + l.Descripcio, l.Compte,
                    textImport(negar ? -import : import, c.Decimals)});
    }

    std::vector<LiniaEstructura> totalsLinies;
    if (costats.balanc) {
      if (!llegirLinies(c, comptabilitat, kTotal, dosCostats, kAscendent, &totalsLinies, error))
        return false;
      estat(QStringLiteral("Calculant fórmules ... "));
      CalcularFormules(files, totalsLinies, c, totals, s.progres);
      files.afegir({QStringLiteral("P"), QStringLiteral("4"), QStringLiteral("PA6"),
                    QStringLiteral("129. PERDUES I GUANYS"), QStringLiteral("129"),
                    textImport(totals->TotalActiu - totals->TotalPassiu, c.Decimals)});
      if (!llegirLinies(c, comptabilitat, kTotal, {costats.credit}, kAscendent, &totalsLinies,
                        error))
        return false;
      estat(QStringLiteral("Calcula el compte de pèrdues i guanys ..."));
      CalcularFormules(files, totalsLinies, c, totals, s.progres);
    } else {
      if (!llegirLinies(c, comptabilitat, kTotal, dosCostats, kDescendentCodi, &totalsLinies,
                        error))
        return false;
      estat(QStringLiteral("Calculant fórmules ... "));
      CalcularFormules(files, totalsLinies, c, totals, s.progres);
      if (!llegirLinies(c, comptabilitat, kTotal, dosCostats, kAscendent, &totalsLinies, error))
        return false;
      estat(QStringLiteral("Calculant resultats..."));
      CalcularFormules(files, totalsLinies, c, totals, s.progres);
      estat(QStringLiteral("Preperant llistat..."));
      CalcularFormules(files, totalsLinies, c, totals, s.progres);
    }
    if (!c.Codis) files.esborrarComptes();
  }
  return escriureTemporal(temporal, c.Empresa, files, error);
}

QString sufix(int mes) {
  return mes == 0 ? QStringLiteral("OB") : QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// Debit ("D") or credit ("H") columns of the period's months, of the series
// ticked. A Null column makes the whole sum Null, which sends the line to its
// subaccounts. The column names are ours, never typed.
QString expressio(const CriterisBalanc& c, QChar costat) {
  int f = 0, l = 12;
  mesosPeriode(c, &f, &l);
  QStringList termes;
  for (int m = f; m <= l; ++m) {
    if (c.Oficial) termes << QStringLiteral("\"S%1%2\"").arg(costat).arg(sufix(m));
    if (c.Especial) termes << QStringLiteral("\"N%1%2\"").arg(costat).arg(sufix(m));
  }
  return termes.isEmpty() ? QStringLiteral("0") : termes.join(QStringLiteral(" + "));
}

// The chart source: the period sums of every chart row of the company and
// year, read once; a prefix without a usable row of its own adds up its
// subaccounts.
class FontPla {
 public:
  FontPla(const CriterisBalanc& c, QSqlDatabase db) : c_(c), db_(db), grup_(db) {}

  bool obrir(QString* error) {
    const QString d = expressio(c_, QLatin1Char('D'));
    const QString h = expressio(c_, QLatin1Char('H'));
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!consulta(q,
                  QStringLiteral("SELECT \"Codi\", %1, %2 FROM \"Pla\" WHERE \"Empresa\" = ? "
                                 "AND \"AnyTreball\" = ?")
                      .arg(d, h),
                  {c_.Empresa, c_.AnyTreball}, error))
      return false;
    while (q.next()) {
      const QString codi = q.value(0).toString().trimmed();
      if (!sumes_.contains(codi)) sumes_.insert(codi, {q.value(1), q.value(2)});
    }
    grup_.setForwardOnly(true);
    if (!grup_.prepare(QStringLiteral("SELECT SUM(%1), SUM(%2) FROM \"Pla\" WHERE \"Empresa\" = ? "
                                      "AND \"AnyTreball\" = ? AND length(trim(\"Codi\")) = ? AND "
                                      "substr(\"Codi\", 1, ?) = ? GROUP BY substr(\"Codi\", 1, ?)")
                           .arg(d, h)))
      return falla(error, grup_.lastError().text());
    return true;
  }

  bool import(const QString& prefix, double* import, QString* error) {
    const auto it = sumes_.constFind(prefix);
    if (it != sumes_.cend() && !it->first.isNull() && !it->second.isNull()) {
      *import = it->first.toDouble() - it->second.toDouble();
      return true;
    }
    const int n = static_cast<int>(prefix.size());
    if (!data::executar(grup_, {c_.Empresa, c_.AnyTreball, c_.Digits, n, prefix, n}, error))
      return false;
    *import = grup_.next() ? grup_.value(0).toDouble() - grup_.value(1).toDouble() : 0.0;
    grup_.finish();
    return true;
  }

 private:
  const CriterisBalanc& c_;
  QSqlDatabase db_;
  QSqlQuery grup_;
  QHash<QString, std::pair<QVariant, QVariant>> sumes_;
};

// The journal and cost-centre sources: their lines read once (the journal's
// already summed by subaccount), in the subaccount order of the column's
// collation, the one searched here; a prefix's rows are found and walked as
// one run.
class FontMoviments {
 public:
  struct Moviment {
    QString subcompte;
    double deure;
    double haver;
  };

  bool llegir(QSqlDatabase db, const QString& sql, const QVariantList& valors, bool centres,
              QString* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!consulta(q, sql, valors, error)) return false;
    while (q.next()) {
      if (centres) {
        const double import = q.value(2).toDouble();
        const bool deure = q.value(1).toString() == QLatin1String("D");
        moviments_.push_back({q.value(0).toString(), deure ? import : 0.0, deure ? 0.0 : import});
      } else {
        moviments_.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
      }
    }
    return true;
  }

  double import(const QString& prefix) const {
    auto it = std::lower_bound(moviments_.begin(), moviments_.end(), prefix,
                               [](const Moviment& m, const QString& p) {
                                 return data::compararTextJet(m.subcompte, p) < 0;
                               });
    double deure = 0, haver = 0;
    for (; it != moviments_.end(); ++it) {
      if (!igual(it->subcompte.left(prefix.size()), prefix)) break;
      deure += it->deure;
      haver += it->haver;
    }
    return deure - haver;
  }

 private:
  std::vector<Moviment> moviments_;
};

QString criteriSerie(const CriterisBalanc& c, QVariantList* valors) {
  if (c.Oficial == c.Especial) return QString();
  *valors << (c.Especial ? 1 : 0);
  return QStringLiteral(" AND \"Esp\" = ?");
}

// Journal lines of the dates (no year criterion), without entries of the
// excluded type.
bool llegirApunts(const CriterisBalanc& c, QSqlDatabase db, const QString& exclos,
                  FontMoviments* font, QString* error) {
  QVariantList valors{c.Empresa, exclos, data::dataSql(c.DataI), data::dataSql(c.DataF)};
  QString sql = QStringLiteral(
                    "SELECT \"Subcompte\", SUM(\"Deure\"), SUM(\"Haver\") FROM \"Apunts\" WHERE "
                    "\"Empresa\" = ? AND %1 <> ? AND \"Data\" >= ? AND \"Data\" <= ?")
                    .arg(data::textCriteri(QStringLiteral("TipusAssentament")));
  if (c.Projecte) {
    sql += data::rangText(QStringLiteral("Projecte"));
    valors << data::valorText(c.ProjectI) << data::valorText(c.ProjectF);
  }
  sql += criteriSerie(c, &valors);
  // One row a subaccount: every structure line's prefix then adds a few
  // subaccounts' sums instead of walking their lines.
  sql += QStringLiteral(" GROUP BY \"Subcompte\" ORDER BY \"Subcompte\"");
  return font->llegir(db, sql, valors, false, error);
}

bool construirPla(const CriterisBalanc& c, const Costats& costats, QSqlDatabase comptabilitat,
                  QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s, QString* error) {
  const OcupatGuard ocupat;
  FontPla font(c, comptabilitat);
  if (!font.obrir(error)) return false;
  return construir(
      c, costats, QStringLiteral("Calculant total comptes des del pla comptable... "),
      comptabilitat, temporal, totals, s,
      [&font](const QString& p, double* import, QString* e) { return font.import(p, import, e); },
      error);
}

bool construirMoviments(const CriterisBalanc& c, const Costats& costats, const QString& etiqueta,
                        const FontMoviments& font, QSqlDatabase comptabilitat,
                        QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s,
                        QString* error) {
  return construir(
      c, costats, etiqueta, comptabilitat, temporal, totals, s,
      [&font](const QString& p, double* import, QString*) {
        *import = font.import(p);
        return true;
      },
      error);
}

const QString kEtiquetaApunts =
    QStringLiteral("Calculant total comptes des dels assentaments ... ");

}  // namespace

bool llegirLiniesEstructura(QSqlDatabase db, bool abreujat, int32_t empresa, const QString& criteri,
                            const QVariantList& costats, const QString& ordre,
                            std::vector<LiniaEstructura>* linies, QString* error) {
  QStringList marques;
  for (qsizetype i = 0; i < costats.size(); ++i) marques << QStringLiteral("?");
  QSqlQuery q(db);
  q.setForwardOnly(true);
  QVariantList valors{empresa};
  valors += costats;
  // The structure table is one of two fixed names, never a typed text.
  const QString taula = abreujat ? QStringLiteral("\"MPAbreujat\"") : QStringLiteral("\"MP\"");
  if (!consulta(q,
                QStringLiteral("SELECT \"CodiBalanç\", \"Nivell\", \"Descripcio\", "
                               "\"Compte\", \"Formula\", \"ActiuPassiu\", \"Duplicat\" "
                               "FROM %1 WHERE \"Empresa\" = ? AND \"ActiuPassiu\" IN (%2) "
                               "AND %3 ORDER BY %4")
                    .arg(taula, marques.join(QStringLiteral(", ")), criteri, ordre),
                valors, error))
    return false;
  linies->clear();
  while (q.next())
    linies->push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                       q.value(6).toString()});
  return true;
}

QString textImport(double import, int decimals) { return masters::formatImport(import, decimals); }

double llegirImport(const QString& text) { return masters::llegirImport(text); }

void mesosPeriode(const CriterisBalanc& c, int* primer, int* darrer) {
  switch (c.Tipus) {
    case ledger::kTrimestres: {
      static const int inici[] = {0, 4, 7, 10}, fi[] = {3, 6, 9, 12};
      const qsizetype q = ledger::nomsTrimestres().indexOf(c.Llista);
      *primer = q < 0 ? 0 : inici[q];
      *darrer = q < 0 ? 0 : fi[q];
      return;
    }
    case ledger::kMesos:
      if (c.PosicioLlista < 0) {
        *primer = *darrer = 0;
      } else if (c.PosicioLlista == 0) {
        *primer = 0;
        *darrer = 1;
      } else {
        *primer = *darrer = c.PosicioLlista + 1;
      }
      return;
    default:
      *primer = 0;
      *darrer = 12;
  }
}

void CalcularFormules(FilesBalanc& files, const std::vector<LiniaEstructura>& linies,
                      const CriterisBalanc& c, TotalsBalanc* totals,
                      const std::function<void(int, int)>& progres) {
  const int n = static_cast<int>(linies.size());
  for (int i = 0; i < n; ++i) {
    if (progres) progres(i + 1, n);
    const LiniaEstructura& l = linies[static_cast<size_t>(i)];
    const QString& codi = l.CodiBalanc;
    const bool formula = !l.Formula.trimmed().isEmpty();
    double import = 0;
    if (!formula) {
      // The account rows under the heading, whatever their depth; totals in
      // between are skipped.
      const std::vector<FilaBalanc>& fs = files.files();
      for (size_t k = files.primera(codi), fi = files.finalDescendents(codi); k < fi; ++k) {
        const FilaBalanc& f = fs[k];
        if (f.esCompte()) import += llegirImport(f.Camp6);
      }
    } else {
      // Terms as written between the operators, read left to right.
      double signe = 1;
      QString terme;
      auto aplicar = [&] {
        if (terme.isEmpty()) return;
        if (const FilaBalanc* f = files.total(terme)) import += signe * llegirImport(f->Camp6);
      };
      for (const QChar ch : l.Formula) {
        if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
          aplicar();
          signe = ch == QLatin1Char('+') ? 1 : -1;
          terme.clear();
        } else {
          terme += ch;
        }
      }
      aplicar();
    }
    import = data::arrodonir(import, c.Decimals);
    const QChar lt = lletra(codi);
    if (formula && (lt == QLatin1Char('D') || lt == QLatin1Char('H'))) {
      // The two-sided results of the profit and loss never show below zero,
      // and a run always replaces the row of the last one.
      if (import < 0) import = 0;
      files.esborrar(files.total(codi));
    }
    if (codi == QLatin1String("AE")) totals->TotalActiu = import;
    if (codi == QLatin1String("PG")) totals->TotalPassiu = import;
    FilaBalanc* anterior = files.total(codi, &l.Descripcio);
    // A total is what this run gives it: a hidden zero takes away the row an
    // earlier run wrote.
    if (import == 0 && !c.Zeros) {
      files.esborrar(anterior);
      continue;
    }
    const FilaBalanc fila{QString(lt), QString::number(l.Nivell),     codi, l.Descripcio,
                          QString(),   textImport(import, c.Decimals)};
    if (anterior)
      *anterior = fila;
    else
      files.afegir(fila);
  }
}

bool CalcularBalancPla(const CriterisBalanc& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                       TotalsBalanc* totals, const Seguiment& s, QString* error) {
  return construirPla(c, kBalanc, comptabilitat, temporal, totals, s, error);
}

bool CalcularExplotacioPla(const CriterisBalanc& c, QSqlDatabase comptabilitat,
                           QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s,
                           QString* error) {
  return construirPla(c, kExplotacio, comptabilitat, temporal, totals, s, error);
}

bool CalcularBalancApunts(const CriterisBalanc& c, QSqlDatabase comptabilitat,
                          QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s,
                          QString* error) {
  const OcupatGuard ocupat;
  FontMoviments font;
  // Closing entries would empty the balance sheet they close.
  if (!llegirApunts(c, comptabilitat, QStringLiteral("T"), &font, error)) return false;
  return construirMoviments(c, kBalanc, kEtiquetaApunts, font, comptabilitat, temporal, totals, s,
                            error);
}

bool CalcularExplotacioApunts(const CriterisBalanc& c, QSqlDatabase comptabilitat,
                              QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s,
                              QString* error) {
  const OcupatGuard ocupat;
  FontMoviments font;
  // Regularisation entries would cancel the income and expenses they move.
  if (!llegirApunts(c, comptabilitat, QStringLiteral("R"), &font, error)) return false;
  return construirMoviments(c, kExplotacio, kEtiquetaApunts, font, comptabilitat, temporal, totals,
                            s, error);
}

bool CalcularExplotacioCentres(const CriterisBalanc& c, QSqlDatabase comptabilitat,
                               QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s,
                               QString* error) {
  const OcupatGuard ocupat;
  QVariantList valors{c.Empresa, data::dataSql(c.DataI), data::dataSql(c.DataF)};
  QString sql = QStringLiteral(
      "SELECT \"Subcompte\", \"Tipus\", \"Import\" FROM \"AssCC\" WHERE \"Empresa\" = ? AND "
      "\"Data\" >= ? AND \"Data\" <= ?");
  sql += data::rangText(QStringLiteral("CentreCost"));
  valors << data::valorText(c.CCI) << data::valorText(c.CCF);
  sql += criteriSerie(c, &valors);
  sql += QStringLiteral(" ORDER BY \"Subcompte\", \"Data\"");
  FontMoviments font;
  if (!font.llegir(comptabilitat, sql, valors, true, error)) return false;
  return construirMoviments(c, kExplotacio,
                            QStringLiteral("Calculant total per Centres de Cost ... "), font,
                            comptabilitat, temporal, totals, s, error);
}

bool hiHaAssentament(QSqlDatabase comptabilitat, int32_t empresa, int any, const QString& tipus) {
  return data::valor(comptabilitat,
                     QStringLiteral("SELECT 1 FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                                    "\"AnyTreball\" = ? AND \"TipusAssentament\" = ? LIMIT 1"),
                     {empresa, any, tipus})
      .isValid();
}

Calcul triarCalcul(const QString& mode, const CriterisBalanc& c) {
  const bool apunts = c.Projecte || c.Tipus == ledger::kDates;
  if (mode == QLatin1String("BAP")) return apunts ? Calcul::BalancApunts : Calcul::BalancPla;
  if (c.CentresCost) return Calcul::ExplotacioCentres;
  return apunts ? Calcul::ExplotacioApunts : Calcul::ExplotacioPla;
}

bool Calcular(Calcul calcul, const CriterisBalanc& c, QSqlDatabase comptabilitat,
              QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s, QString* error) {
  switch (calcul) {
    case Calcul::BalancPla:
      return CalcularBalancPla(c, comptabilitat, temporal, totals, s, error);
    case Calcul::BalancApunts:
      return CalcularBalancApunts(c, comptabilitat, temporal, totals, s, error);
    case Calcul::ExplotacioPla:
      return CalcularExplotacioPla(c, comptabilitat, temporal, totals, s, error);
    case Calcul::ExplotacioApunts:
      return CalcularExplotacioApunts(c, comptabilitat, temporal, totals, s, error);
    case Calcul::ExplotacioCentres:
      break;
  }
  return CalcularExplotacioCentres(c, comptabilitat, temporal, totals, s, error);
}

QMap<int, QString> formulesBalanc(const CriterisBalanc& c, const QString& titol) {
  QMap<int, QString> f;
  f[0] = QStringLiteral("Empresa=") + QString::number(c.Empresa);
  f[1] = QStringLiteral("Titol=") + informes::textFormula(titol);
  f[2] = QStringLiteral("Negreta=") + (c.Codis ? QStringLiteral("'S'") : QStringLiteral("'N'"));
  f[3] =
      c.CentresCost ? QStringLiteral("Llistat='BALANÇ EXPLOTACIÓ PER CENTRES DE COST'") : QString();
  return f;
}

}  // namespace statements
