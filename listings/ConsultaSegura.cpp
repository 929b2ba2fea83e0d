#include "listings/ConsultaSegura.h"

#include <QRegularExpression>
#include <QSet>

#include "data/BaseDades.h"
#include "data/CriterisText.h"

namespace listings {

namespace {

enum class Tipus { Nom, Paraula, Signe, Valor };

struct Peca {
  Tipus tipus;
  QString text;  // a name unquoted, a word in capitals, a sign
  QVariant valor;
  bool buit = false;   // the value is the quoted blank text ''
  bool obre = false;   // first name of a text column compared in the conditions
  bool tanca = false;  // last name of it
};

const QSet<QString>& paraules() {
  static const QSet<QString> p{"SELECT", "FROM", "WHERE",    "AND",     "OR", "NOT",
                               "INNER",  "JOIN", "ON",       "ORDER",   "BY", "ASC",
                               "DESC",   "LIKE", "COALESCE", "COLLATE", "JET"};
  return p;
}

const QStringList kSignes{"<=", ">=", "<>", "=", "<", ">", "(", ")", ",", "."};
const QStringList kComparacions{"<=", ">=", "<>", "=", "<", ">"};

QString cometes(const QString& nom) {
  QString t = nom;
  t.replace(u'"', QStringLiteral("\"\""));
  return u'"' + t + u'"';
}

// The tables a listing may read: the offered ones and those their relations reach.
QStringList taulesPermeses() {
  QStringList t;
  auto afegir = [&t](const QString& nom) {
    const QString e = taulaEsquema(nom);
    if (!e.isEmpty() && !t.contains(e, Qt::CaseInsensitive)) t << e;
  };
  for (const TaulaLlistat& o : taulesLlistat()) afegir(o.nom);
  for (const Relacio& r : relacionsComptabilitat()) {
    afegir(r.taula);
    afegir(r.taulaForana);
  }
  return t;
}

QString permesa(const QString& nom) {
  for (const QString& t : taulesPermeses())
    if (t.compare(nom, Qt::CaseInsensitive) == 0) return t;
  return {};
}

// The column compared just before the pieces' end: "table.field" or "field".
QString campComparat(const QList<Peca>& p) {
  const qsizetype n = p.size();
  if (n < 2 || p[n - 2].tipus != Tipus::Nom) return {};
  if (n >= 4 && p[n - 3].tipus == Tipus::Signe && p[n - 3].text == u"." &&
      p[n - 4].tipus == Tipus::Nom)
    return p[n - 4].text + u'.' + p[n - 2].text;
  return p[n - 2].text;
}

bool trossejar(const QString& sql, const QVariantList& interrogants, const QStringList& files,
               QList<Peca>* peces, ValorRefusat* refusat) {
  qsizetype i = 0;
  int seguent = 0;
  static const QRegularExpression marcador(QStringLiteral("\\G:r(\\d+)([dtnxe])"));
  static const QRegularExpression numero(QStringLiteral("\\G-?\\d+(\\.\\d+)?([eE][-+]?\\d+)?"));
  static const QRegularExpression paraula(QStringLiteral("\\G[A-Za-z]+"));
  while (i < sql.size()) {
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      QString t;
      qsizetype j = i + 1;
      for (;; ++j) {
        if (j >= sql.size()) return false;
        if (sql[j] == c) {
          if (j + 1 < sql.size() && sql[j + 1] == c) {
            t += c;
            ++j;
            continue;
          }
          break;
        }
        t += sql[j];
      }
      if (c == u'"')
        peces->append({Tipus::Nom, t, {}});
      else
        peces->append({Tipus::Valor, {}, data::valorText(t), t.isEmpty()});
      i = j + 1;
      continue;
    }
    if (c == u'?') {
      if (seguent >= interrogants.size()) return false;
      peces->append({Tipus::Valor, {}, interrogants[seguent++]});
      ++i;
      continue;
    }
    if (auto m = marcador.match(sql, i); m.hasMatch()) {
      const int fila = m.captured(1).toInt();
      if (fila >= files.size()) return false;
      const QChar tipus = m.captured(2)[0];
      const QVariant v = valorFiltre(tipus, files[fila]);
      i += m.capturedLength();
      if (v.isValid()) {
        peces->append({Tipus::Valor, {}, v});
        continue;
      }
      // An "(Tots)" row compares its date fields only with a date.
      if (tipus == u'e' && peces->size() >= 2 && (*peces)[peces->size() - 2].tipus == Tipus::Nom) {
        peces->resize(peces->size() - 2);
        peces->append({Tipus::Valor, {}, 0});
        peces->append({Tipus::Signe, QStringLiteral("="), {}});
        peces->append({Tipus::Valor, {}, 1});
        continue;
      }
      if (refusat) *refusat = {campComparat(*peces), files[fila], tipus};
      return false;
    }
    if (auto m = numero.match(sql, i); m.hasMatch()) {
      const QString t = m.captured();
      const QVariant v = t.contains(u'.') || t.contains(u'e', Qt::CaseInsensitive)
                             ? QVariant(t.toDouble())
                             : QVariant(t.toLongLong());
      peces->append({Tipus::Valor, {}, v});
      i += m.capturedLength();
      continue;
    }
    if (auto m = paraula.match(sql, i); m.hasMatch()) {
      const QString w = m.captured().toUpper();
      if (!paraules().contains(w)) return false;
      peces->append({Tipus::Paraula, w, {}});
      i += m.capturedLength();
      continue;
    }
    bool trobat = false;
    for (const QString& s : kSignes)
      if (QStringView(sql).mid(i).startsWith(s)) {
        peces->append({Tipus::Signe, s, {}});
        i += s.size();
        trobat = true;
        break;
      }
    if (!trobat) return false;
  }
  return seguent == interrogants.size();
}

bool esParaula(const Peca& p, const char* w) {
  return p.tipus == Tipus::Paraula && p.text == QLatin1String(w);
}
bool esSigne(const Peca& p, const char* s) {
  return p.tipus == Tipus::Signe && p.text == QLatin1String(s);
}

bool esTextual(const Peca& p) { return p.tipus == Tipus::Nom && p.tanca; }

// The builder compares a text column as COALESCE(<column>, '') COLLATE JET
// followed by a comparison; that form, and no other use of those words, reads
// as the bare column, which every text column of the conditions becomes again.
bool desembolcallar(QList<Peca>& c) {
  QList<Peca> r;
  auto signe = [&](qsizetype k, const char* s) { return k < c.size() && esSigne(c[k], s); };
  auto paraula = [&](qsizetype k, const char* w) { return k < c.size() && esParaula(c[k], w); };
  for (qsizetype i = 0; i < c.size(); ++i) {
    if (esParaula(c[i], "COLLATE") || esParaula(c[i], "JET")) return false;
    if (!esParaula(c[i], "COALESCE")) {
      r << c[i];
      continue;
    }
    qsizetype k = i + 1;
    if (!signe(k++, "(") || k >= c.size()) return false;
    const qsizetype inici = k;
    k += signe(k + 1, ".") ? 3 : 1;
    if (k > c.size() || c[inici].tipus != Tipus::Nom || !esTextual(c[k - 1])) return false;
    const qsizetype fi = k;
    if (!signe(k++, ",") || k >= c.size() || !c[k++].buit || !signe(k++, ")") ||
        !paraula(k++, "COLLATE") || !paraula(k++, "JET") || k >= c.size())
      return false;
    const bool comparacio = esParaula(c[k], "LIKE") ||
                            (c[k].tipus == Tipus::Signe && kComparacions.contains(c[k].text));
    if (!comparacio) return false;
    r += c.mid(inici, fi - inici);
    i = k - 1;
  }
  c = r;
  return true;
}

}  // namespace

bool esNumeric(int tipus) {
  return tipus == kTipusEnter || tipus == kTipusLlarg || tipus == kTipusSimple ||
         tipus == kTipusDoble;
}

ColumnaLlistat columnaEsquema(QSqlDatabase db, const QString& taula, const QString& camp) {
  ColumnaLlistat c{taula, camp, kTipusAltre, 0};
  const QString tipus = tipusDeclarat(db, taula, camp);
  static const QRegularExpression text(QStringLiteral("^TEXT\\s*\\((\\d+)\\)"));
  if (const auto m = text.match(tipus); m.hasMatch()) {
    c.tipus = kTipusText;
    c.mida = m.captured(1).toInt();
  } else if (tipus.startsWith(u"TEXT")) {
    c.tipus = kTipusMemo;
  } else if (tipus.startsWith(u"INTEGER")) {
    c.tipus = kTipusLlarg;
    c.mida = 4;
  } else if (tipus.startsWith(u"REAL") || tipus.startsWith(u"NUMERIC")) {
    c.tipus = kTipusDoble;
    c.mida = 8;
  } else if (tipus.startsWith(u"DATE")) {
    c.tipus = kTipusData;
    c.mida = 8;
  } else if (tipus.startsWith(u"BOOLEAN")) {
    c.tipus = kTipusBoolea;
    c.mida = 1;
  }
  return c;
}

std::optional<ConsultaSegura> consultaSegura(QSqlDatabase db, const QString& sql,
                                             const QVariantList& interrogants,
                                             const QStringList& valorsFiles, const Ambit& ambit,
                                             ValorRefusat* refusat) {
  QList<Peca> p;
  if (!trossejar(sql, interrogants, valorsFiles, &p, refusat)) return std::nullopt;
  if (p.isEmpty() || !esParaula(p[0], "SELECT")) return std::nullopt;

  // Top-level clause boundaries.
  qsizetype from = -1, where = -1, order = -1;
  int nivell = 0;
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (esSigne(p[i], "(")) ++nivell;
    if (esSigne(p[i], ")") && --nivell < 0) return std::nullopt;
    if (nivell != 0 || p[i].tipus != Tipus::Paraula) continue;
    if (p[i].text == u"SELECT" && i != 0) return std::nullopt;
    if (p[i].text == u"FROM") {
      if (from >= 0) return std::nullopt;
      from = i;
    } else if (p[i].text == u"WHERE") {
      if (where >= 0 || from < 0) return std::nullopt;
      where = i;
    } else if (p[i].text == u"ORDER") {
      if (order >= 0 || from < 0) return std::nullopt;
      order = i;
    }
  }
  if (nivell != 0 || from < 2 || (where >= 0 && order >= 0 && order < where)) return std::nullopt;
  const qsizetype fiFrom = where >= 0 ? where : (order >= 0 ? order : p.size());
  const qsizetype fiWhere = order >= 0 ? order : p.size();
  auto enCondicions = [&](qsizetype i) { return where >= 0 && i > where && i < fiWhere; };
  for (qsizetype i = 0; i < p.size(); ++i)
    if ((esParaula(p[i], "COALESCE") || esParaula(p[i], "COLLATE") || esParaula(p[i], "JET")) &&
        !enCondicions(i))
      return std::nullopt;
  auto esText = [&](const QString& taula, const QString& camp) {
    return tipusDeclarat(db, taula, camp).startsWith(u"TEXT");
  };

  // Tables of the FROM part: names not joined by a point to another.
  QStringList taules;
  for (qsizetype i = from + 1; i < fiFrom; ++i) {
    if (p[i].tipus != Tipus::Nom) continue;
    const bool ambPunt =
        (i + 1 < p.size() && esSigne(p[i + 1], ".")) || (i > 0 && esSigne(p[i - 1], "."));
    if (ambPunt) continue;
    const QString t = permesa(p[i].text);
    if (t.isEmpty()) return std::nullopt;
    p[i].text = t;
    if (!taules.contains(t)) taules << t;
  }
  if (taules.isEmpty()) return std::nullopt;

  // Every name: a table of the FROM part with one of its columns, or a
  // column of one of those tables.
  ConsultaSegura r;
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (p[i].tipus != Tipus::Nom || (i >= from && i < fiFrom && !esSigne(p.value(i + 1), ".") &&
                                     !(i > 0 && esSigne(p[i - 1], "."))))
      continue;
    if (i + 2 < p.size() && esSigne(p[i + 1], ".") && p[i + 2].tipus == Tipus::Nom) {
      QString taula;
      for (const QString& t : taules)
        if (t.compare(p[i].text, Qt::CaseInsensitive) == 0) taula = t;
      const QString camp = taula.isEmpty() ? QString() : campEsquema(db, taula, p[i + 2].text);
      if (camp.isEmpty() || (ambit.oficial && campEspecial(taula, camp))) return std::nullopt;
      p[i].text = taula;
      p[i + 2].text = camp;
      if (i < from) r.columnes << columnaEsquema(db, taula, camp);
      if (enCondicions(i) && esText(taula, camp)) p[i].obre = p[i + 2].tanca = true;
      i += 2;
      continue;
    }
    if (i < from) return std::nullopt;  // the SELECT list names columns with their tables
    QString camp, taula;
    for (const QString& t : taules) {
      if (!camp.isEmpty()) break;
      camp = campEsquema(db, t, p[i].text);
      taula = t;
      if (!camp.isEmpty() && ambit.oficial && campEspecial(t, camp)) return std::nullopt;
    }
    if (camp.isEmpty()) return std::nullopt;
    p[i].text = camp;
    if (enCondicions(i) && esText(taula, camp)) p[i].obre = p[i].tanca = true;
  }
  // The SELECT list: references separated by commas and nothing else.
  for (qsizetype i = 1; i < from; ++i) {
    const qsizetype k = (i - 1) % 4;
    const bool ok = k == 1   ? esSigne(p[i], ".")
                    : k == 3 ? esSigne(p[i], ",")
                             : p[i].tipus == Tipus::Nom;
    if (!ok) return std::nullopt;
  }
  if ((from - 1) % 4 != 3 || r.columnes.isEmpty()) return std::nullopt;

  QList<Peca> ambit_;
  for (const QString& t : taules) {
    const auto afegir = [&](const QString& camp, const QVariant& v) {
      if (!ambit_.isEmpty()) ambit_.append({Tipus::Paraula, QStringLiteral("AND"), {}});
      ambit_.append({Tipus::Nom, t, {}});
      ambit_.append({Tipus::Signe, QStringLiteral("."), {}});
      ambit_.append({Tipus::Nom, camp, {}});
      ambit_.append({Tipus::Signe, QStringLiteral("="), {}});
      ambit_.append({Tipus::Valor, {}, v});
    };
    if (!campEsquema(db, t, QStringLiteral("Empresa")).isEmpty())
      afegir(QStringLiteral("Empresa"), ambit.empresa);
    // A line without the flag belongs to no special set.
    if (ambit.oficial && !campEsquema(db, t, QStringLiteral("Esp")).isEmpty()) {
      if (!ambit_.isEmpty()) ambit_.append({Tipus::Paraula, QStringLiteral("AND"), {}});
      for (const QString& op : {QStringLiteral("="), QStringLiteral("IS")}) {
        ambit_.append({Tipus::Signe, op == u"=" ? QStringLiteral("(") : QStringLiteral("OR"), {}});
        ambit_.append({Tipus::Nom, t, {}});
        ambit_.append({Tipus::Signe, QStringLiteral("."), {}});
        ambit_.append({Tipus::Nom, QStringLiteral("Esp"), {}});
        ambit_.append({Tipus::Signe, op, {}});
        ambit_.append(op == u"=" ? Peca{Tipus::Valor, {}, 0} : Peca{Tipus::Paraula, "NULL", {}});
      }
      ambit_.append({Tipus::Signe, QStringLiteral(")"), {}});
    }
  }
  QList<Peca> tot = p.mid(0, fiFrom);
  QList<Peca> condicions = where >= 0 ? p.mid(where + 1, fiWhere - where - 1) : QList<Peca>();
  if ((where >= 0 && condicions.isEmpty()) || !desembolcallar(condicions)) return std::nullopt;
  if (!ambit_.isEmpty() || !condicions.isEmpty()) {
    tot.append({Tipus::Paraula, QStringLiteral("WHERE"), {}});
    tot += ambit_;
    if (!condicions.isEmpty()) {
      if (!ambit_.isEmpty()) tot.append({Tipus::Paraula, QStringLiteral("AND"), {}});
      tot.append({Tipus::Signe, QStringLiteral("("), {}});
      tot += condicions;
      tot.append({Tipus::Signe, QStringLiteral(")"), {}});
    }
  }
  if (order >= 0) tot += p.mid(order);

  QStringList trossos;
  for (const Peca& x : tot) {
    switch (x.tipus) {
      case Tipus::Nom:
        // A missing text compares as the blank one.
        if (x.obre) trossos << QStringLiteral("COALESCE") << QStringLiteral("(");
        trossos << cometes(x.text);
        if (x.tanca)
          trossos << QStringLiteral(",") << QStringLiteral("''") << QStringLiteral(")")
                  << QStringLiteral("COLLATE") << QStringLiteral("JET");
        break;
      case Tipus::Valor:
        trossos << QStringLiteral("?");
        r.valors << x.valor;
        break;
      default:
        trossos << x.text;
    }
  }
  r.sql = trossos.join(u' ');
  r.sql.replace(QStringLiteral(" . "), QStringLiteral("."));
  return r;
}

}  // namespace listings
