#include "listings/ConsultaSegura.h"

#include <QRegularExpression>
#include <QSet>

#include "data/BaseDades.h"

namespace listings {

namespace {

enum class Tipus { Nom, Paraula, Signe, Valor };

struct Peca {
  Tipus tipus;
  QString text;  // a name unquoted, a word in capitals, a sign
  QVariant valor;
};

const QSet<QString>& paraules() {
  static const QSet<QString> p{"SELECT", "FROM", "WHERE", "AND", "OR",  "NOT",  "INNER",
                               "JOIN",   "ON",   "ORDER", "BY",  "ASC", "DESC", "LIKE"};
  return p;
}

const QStringList kSignes{"<=", ">=", "<>", "=", "<", ">", "(", ")", ",", "."};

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

bool trossejar(const QString& sql, const QVariantList& interrogants, const QStringList& files,
               QList<Peca>* peces) {
  qsizetype i = 0;
  int seguent = 0;
  static const QRegularExpression marcador(QStringLiteral("\\G:r(\\d+)([dtnx])"));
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
        peces->append({Tipus::Valor, {}, t});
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
      peces->append({Tipus::Valor, {}, valorFiltre(m.captured(2)[0], files[fila])});
      i += m.capturedLength();
      continue;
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
                                             const QStringList& valorsFiles, const Ambit& ambit) {
  QList<Peca> p;
  if (!trossejar(sql, interrogants, valorsFiles, &p)) return std::nullopt;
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
      i += 2;
      continue;
    }
    if (i < from) return std::nullopt;  // the SELECT list names columns with their tables
    QString camp;
    for (const QString& t : taules) {
      if (!camp.isEmpty()) break;
      camp = campEsquema(db, t, p[i].text);
      if (!camp.isEmpty() && ambit.oficial && campEspecial(t, camp)) return std::nullopt;
    }
    if (camp.isEmpty()) return std::nullopt;
    p[i].text = camp;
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
  const QList<Peca> condicions =
      where >= 0 ? p.mid(where + 1, (order >= 0 ? order : p.size()) - where - 1) : QList<Peca>();
  if (where >= 0 && condicions.isEmpty()) return std::nullopt;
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
        trossos << cometes(x.text);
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
