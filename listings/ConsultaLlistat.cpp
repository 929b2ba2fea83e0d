#include "listings/ConsultaLlistat.h"

#include <QDate>
#include <QHash>
#include <QQueue>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <optional>

#include "data/BaseDades.h"
#include "data/CriterisText.h"
#include "data/Esquema.h"
#include "data/Import.h"
#include "shell/Entrada.h"

namespace listings {

namespace {

constexpr int kMaxTaulesCamps = 10;
constexpr int kMaxTaules = 20;
constexpr int kMaxIntents = 62;
constexpr int kMaxCadena = 15;

QString cometes(const QString& identificador) {
  QString t = identificador;
  t.replace(u'"', QStringLiteral("\"\""));
  return u'"' + t + u'"';
}

bool igualsSenseCas(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

int posicio(const QStringList& llista, const QString& nom) {
  for (int i = 0; i < llista.size(); ++i)
    if (igualsSenseCas(llista[i], nom)) return i;
  return -1;
}

// A field item resolved against the schema.
struct Camp {
  QString taula;  // schema spelling
  QString camp;   // schema spelling
  QChar tipus;    // d, t, n or x
  QString referencia() const { return cometes(taula) + u'.' + cometes(camp); }
};

QChar tipusDe(QSqlDatabase db, const QString& taula, const QString& camp) {
  const QString tipus = tipusDeclarat(db, taula, camp);
  if (tipus.startsWith(u"DATE")) return u'd';
  if (tipus.startsWith(u"TEXT")) return u't';
  if (tipus.startsWith(u"INTEGER") || tipus.startsWith(u"REAL") || tipus.startsWith(u"NUMERIC"))
    return u'n';
  return u'x';
}

// The item's table must be one the wizard offers, the field one of its columns.
bool resoldre(QSqlDatabase db, const QString& item, Camp* camp) {
  const qsizetype punt = item.indexOf(u'.');
  if (punt <= 0) return false;
  const QString part = item.left(punt);
  bool oferta = false;
  for (const TaulaLlistat& t : taulesLlistat())
    if (igualsSenseCas(t.nom, part)) oferta = true;
  if (!oferta) return false;
  camp->taula = taulaEsquema(part);
  if (camp->taula.isEmpty()) return false;
  camp->camp = campEsquema(db, camp->taula, item.mid(punt + 1));
  if (camp->camp.isEmpty()) return false;
  camp->tipus = tipusDe(db, camp->taula, camp->camp);
  return true;
}

bool esBuit(const QString& campFila) {
  return campFila.isEmpty() || campFila == QLatin1String("(Cap)");
}

bool esNumero(const QString& text) { return data::llegirImport(text).has_value(); }

bool esData(const QString& text) { return llegirData(text).isValid(); }

void girar(QStringList& taules, const Atzar& atzar) {
  if (taules.size() < 2) return;
  const double a = atzar ? atzar() : QRandomGenerator::global()->generateDouble();
  const int k = qBound(0, static_cast<int>(a * taules.size()), static_cast<int>(taules.size()) - 1);
  taules.move(k, 0);
}

// Related tables of each table, both ways, in relation order.
QHash<QString, QStringList> graf() {
  QHash<QString, QStringList> g;
  for (const Relacio& r : relacionsComptabilitat()) {
    g[r.taula.toUpper()].append(r.taulaForana);
    g[r.taulaForana.toUpper()].append(r.taula);
  }
  return g;
}

// The shortest chain of tables from `origen` to `desti` (both included);
// empty when none is at most kMaxCadena tables long.
QStringList cami(const QString& origen, const QString& desti) {
  const QHash<QString, QStringList> g = graf();
  QHash<QString, QString> anterior;
  QQueue<QString> cua;
  cua.enqueue(origen);
  anterior.insert(origen.toUpper(), QString());
  while (!cua.isEmpty()) {
    const QString actual = cua.dequeue();
    if (igualsSenseCas(actual, desti)) {
      QStringList cadena;
      for (QString t = actual; !t.isEmpty(); t = anterior.value(t.toUpper())) cadena.prepend(t);
      return cadena.size() <= kMaxCadena ? cadena : QStringList();
    }
    for (const QString& seguent : g.value(actual.toUpper())) {
      if (anterior.contains(seguent.toUpper())) continue;
      anterior.insert(seguent.toUpper(), actual);
      cua.enqueue(seguent);
    }
  }
  return {};
}

struct Unio {
  QString esquerra;
  QString dreta;
  QString condicio;
};

// The FROM text over `taules`; "" when they do not join into one whole.
QString crearRelacions(QStringList& taules, int intent, const Atzar& atzar) {
  QStringList cadenes;
  for (int i = 0; i + 1 < taules.size(); ++i) {
    const QStringList c = cami(taules[i], taules[i + 1]);
    if (c.isEmpty()) return {};
    cadenes += c.mid(1);
  }
  for (const QString& t : cadenes)
    if (posicio(taules, t) < 0) taules.append(t);
  if (taules.size() > kMaxTaules) return {};
  if (intent > 0 && intent % 2 == 1) girar(taules, atzar);

  QVector<Unio> unions;
  for (int i = 0; i < taules.size(); ++i)
    for (int b = static_cast<int>(taules.size()) - 1; b >= 0; --b) {
      if (b == i) continue;
      const QString nom = (taules[i] + taules[b]).toUpper();
      for (const Relacio& r : relacionsComptabilitat()) {
        if (r.nom.toUpper() != nom) continue;
        QStringList condicions;
        for (const auto& [camp, forana] : r.camps)
          condicions << cometes(taules[i]) + u'.' + cometes(camp) + u'=' + cometes(taules[b]) +
                            u'.' + cometes(forana);
        unions.append({taules[i], taules[b], condicions.join(QStringLiteral(" AND "))});
        break;
      }
    }
  if (unions.isEmpty()) return {};

  // A join attaches once one of its tables is in the text; a table reached
  // twice would make the text ambiguous, so such a join is left out.
  QString sql = QString(unions.size(), u'(') + cometes(unions[0].esquerra) +
                QStringLiteral(" INNER JOIN ") + cometes(unions[0].dreta) + QStringLiteral(" ON ") +
                unions[0].condicio + u')';
  QStringList dins{unions[0].esquerra, unions[0].dreta};
  QVector<bool> usada(unions.size(), false);
  usada[0] = true;
  int usades = 1, unides = 1;
  bool avanca = true;
  while (usades < unions.size() && avanca) {
    avanca = false;
    for (int j = 0; j < unions.size(); ++j) {
      if (usada[j]) continue;
      const bool e = posicio(dins, unions[j].esquerra) >= 0;
      const bool d = posicio(dins, unions[j].dreta) >= 0;
      if (!e && !d) continue;
      usada[j] = true;
      ++usades;
      avanca = true;
      if (e && d) continue;
      const QString nova = e ? unions[j].dreta : unions[j].esquerra;
      sql += QStringLiteral(" INNER JOIN ") + cometes(nova) + QStringLiteral(" ON ") +
             unions[j].condicio + u')';
      dins << nova;
      ++unides;
    }
  }
  if (usades < unions.size()) return {};
  for (const QString& t : taules)
    if (posicio(dins, t) < 0) return {};
  // One opening bracket per join written.
  return sql.mid(unions.size() - unides);
}

// A value written into a template's text: quoted text, apostrophes doubled,
// or a bare number.
QString literal(const QVariant& v) {
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
  QString t = v.toString();
  t.replace(u'\'', QStringLiteral("''"));
  return u'\'' + t + u'\'';
}

// The left side of a filter condition: a missing text reads as the blank one.
QString operand(const Camp& c, bool qualificat) {
  if (c.tipus == u't') return data::textCriteri(c.camp, qualificat ? cometes(c.taula) : QString());
  return qualificat ? c.referencia() : cometes(c.camp);
}

const QStringList kComparacions{"=", ">", "<", ">=", "<=", "<>", "LIKE"};

struct Filtre {
  QString text;
  QVariantList valors;
  bool ok = true;
  std::optional<ValorRefusat> refusat;
};

// Mode 0 takes the values to run, mode 1 the box texts of a template; the
// values are bound ("?") or, for a template's text, left as markers.
Filtre crearFiltre(QSqlDatabase db, const DefinicioLlistat& def, int mode, bool marcadors) {
  Filtre f;
  QStringList parts;
  for (int i = 0; i < kFilesFiltre && i < def.filtre.size(); ++i) {
    const FilaFiltre& fila = def.filtre[i];
    if (esBuit(fila.camp)) break;
    const QString parametre =
        i < def.valorsParametres.size() ? def.valorsParametres[i] : kSenseParametre;
    const QString valor = (mode == 1 || parametre == kSenseParametre) ? fila.valor : parametre;
    QString connector;
    if (i > 0) {
      const QString io = fila.connector.toUpper();
      connector = io == QLatin1String("O")    ? QStringLiteral(" OR ")
                  : io == QLatin1String("NO") ? QStringLiteral(" AND NOT ")
                                              : QStringLiteral(" AND ");
    }
    const QString op = fila.comparacio.isEmpty() ? QStringLiteral("=") : fila.comparacio.toUpper();
    if (!kComparacions.contains(op)) {
      f.ok = false;
      return f;
    }
    const bool like = op == QLatin1String("LIKE");
    const bool esParametre = def.ambParametres && parametre != kSenseParametre;
    // `tots`: a comparison of an "(Tots)" row, whose date fields take part
    // only with a date.
    auto valorDe = [&](const QString& camp, QChar tipus, bool tots) {
      const QChar t = like ? QChar(u't') : tipus;
      // A template keeps a marker for a parameter and the value itself
      // otherwise; both are bound again when it runs.
      if (marcadors && esParametre)
        return QStringLiteral(":r%1%2").arg(i).arg(tots && t == u'd' ? QChar(u'e') : t);
      const QVariant v = valorFiltre(t, valor);
      if (!v.isValid()) {
        f.ok = false;
        if (!f.refusat) f.refusat = ValorRefusat{camp, valor, t};
        return QString();
      }
      if (!marcadors) {
        f.valors << v;
        return QStringLiteral("?");
      }
      return literal(v);
    };
    QString condicio;
    if (fila.camp == QLatin1String("(Tots)")) {
      QStringList alguns;
      for (const QString& item : def.camps) {
        Camp c;
        if (!resoldre(db, item, &c)) {
          f.ok = false;
          return f;
        }
        const bool entra = c.tipus == u'd'   ? ((mode == 1 && esParametre) || esData(valor))
                           : c.tipus == u'n' ? esNumero(valor)
                                             : true;
        if (entra) alguns << operand(c, false) + u' ' + op + u' ' + valorDe(item, c.tipus, true);
      }
      // No field suits the value: the row matches nothing.
      condicio = alguns.isEmpty() ? QStringLiteral("(0=1)")
                                  : u'(' + alguns.join(QStringLiteral(" OR ")) + u')';
    } else {
      Camp c;
      if (!resoldre(db, fila.camp, &c)) {
        f.ok = false;
        return f;
      }
      condicio = operand(c, true) + u' ' + op + u' ' + valorDe(fila.camp, c.tipus, false);
    }
    if (!f.ok) return f;
    parts << connector + condicio;
  }
  if (!parts.isEmpty()) f.text = QStringLiteral("WHERE ") + parts.join(QString());
  return f;
}

}  // namespace

const QVector<TaulaLlistat>& taulesLlistat() {
  static const QVector<TaulaLlistat> taules{
      {"ASSENTAMENTS", "Apunts"},    {"CENTRES COST", "CENTRES COST"},
      {"CONCEPTES", "CONCEPTES"},    {"DEPARTAMENTS", "DEPARTAMENTS"},
      {"MASSES PATRIMONIALS", "MP"}, {"MASSES PATRIMONIALS ABREUJADES", "MPAbreujat"},
      {"PATRONS", "PATRONS"},        {"PLA COMPTABLE", "Pla"},
      {"PROJECTES", "PROJECTES"},
  };
  return taules;
}

QString nomTaulaDe(const QString& mostrat) {
  for (const TaulaLlistat& t : taulesLlistat())
    if (t.mostrat == mostrat) return t.nom;
  return {};
}

QString taulaEsquema(const QString& nom) {
  for (const QString& t : data::taulesComptabilitat())
    if (igualsSenseCas(t, nom)) return t;
  return {};
}

QString campEsquema(QSqlDatabase db, const QString& taula, const QString& camp) {
  for (const QString& c : data::columnesDe(db, taula))
    if (igualsSenseCas(c, camp)) return c;
  return {};
}

bool campEspecial(const QString& taula, const QString& camp) {
  static const QRegularExpression especial(QStringLiteral("^N[DH](OB|0[1-9]|1[0-2])$"),
                                           QRegularExpression::CaseInsensitiveOption);
  return igualsSenseCas(taula, QStringLiteral("Pla")) && especial.match(camp).hasMatch();
}

QString tipusDeclarat(QSqlDatabase db, const QString& taula, const QString& camp) {
  return data::valor(db,
                     QStringLiteral("SELECT \"type\" FROM pragma_table_info(?) WHERE \"name\" = ?"),
                     {taula, camp})
      .toString()
      .toUpper();
}

QStringList campsDeTaula(QSqlDatabase db, const QString& mostrat) {
  const QString nom = nomTaulaDe(mostrat);
  if (nom.isEmpty()) return {};
  QStringList items;
  for (const QString& c : data::columnesDe(db, taulaEsquema(nom))) items << nom + u'.' + c;
  return items;
}

const QVector<Relacio>& relacionsComptabilitat() {
  static const QVector<Relacio> relacions{
      {"ApuntsPla",
       "Apunts",
       "Pla",
       {{"Empresa", "Empresa"}, {"AnyTreball", "AnyTreball"}, {"Subcompte", "Codi"}}},
      {"ApuntsProjectes",
       "Apunts",
       "Projectes",
       {{"Empresa", "Empresa"}, {"Projecte", "Projecte"}}},
      {"ApuntsAssCC", "Apunts", "AssCC", {{"Empresa", "Empresa"}, {"NumeroCC", "NumeroCC"}}},
      {"AssCCCentres Cost",
       "AssCC",
       "Centres Cost",
       {{"Empresa", "Empresa"}, {"CentreCost", "CentreCost"}}},
  };
  return relacions;
}

QVariant valorFiltre(QChar tipus, const QString& text) {
  if (tipus == u'd' || tipus == u'e') {
    const QDate d = llegirData(text);
    return d.isValid() ? data::dataSql(d) : QVariant();
  }
  if (tipus == u'n') {
    const std::optional<double> v = data::llegirImport(text);
    return v ? QVariant(*v) : QVariant();
  }
  return data::valorText(text);
}

QString missatgeValorRefusat(const ValorRefusat& r) {
  return QStringLiteral("El valor '%1' no és vàlid per al camp %2, que demana %3.")
      .arg(r.valor, r.camp,
           r.tipus == u'n' ? QStringLiteral("un número") : QStringLiteral("una data"));
}

Consulta resoldreMarcadors(const QString& sqlPlantilla, const QStringList& valors) {
  Consulta c;
  QChar cometa;
  for (qsizetype i = 0; i < sqlPlantilla.size(); ++i) {
    const QChar ch = sqlPlantilla[i];
    if (!cometa.isNull()) {
      if (ch == cometa) cometa = QChar();
      c.sql += ch;
      continue;
    }
    if (ch == u'"' || ch == u'\'') {
      cometa = ch;
      c.sql += ch;
      continue;
    }
    if (ch == u':' && i + 1 < sqlPlantilla.size() && sqlPlantilla[i + 1] == u'r') {
      qsizetype j = i + 2;
      while (j < sqlPlantilla.size() && sqlPlantilla[j].isDigit()) ++j;
      if (j > i + 2 && j < sqlPlantilla.size() &&
          QStringLiteral("dtnxe").contains(sqlPlantilla[j])) {
        const int fila = sqlPlantilla.mid(i + 2, j - i - 2).toInt();
        if (fila >= valors.size()) return {};
        const QVariant v = valorFiltre(sqlPlantilla[j], valors[fila]);
        if (!v.isValid()) return {};
        c.sql += u'?';
        c.valors << v;
        i = j;
        continue;
      }
    }
    c.sql += ch;
  }
  return c;
}

Construccio construirConsulta(QSqlDatabase db, const DefinicioLlistat& def, Atzar atzar) {
  Construccio r;
  if (def.camps.isEmpty()) {
    r.resultat = ResultatLlistat::SenseCamps;
    return r;
  }
  r.campsA = def.campsA.isEmpty() ? def.camps : def.campsA;

  // Every name the user chose is checked once, before any text is built.
  QHash<QString, Camp> camps;
  QStringList items = def.camps + r.campsA + def.agrupament;
  for (const FilaOrdre& o : def.ordre)
    if (!esBuit(o.camp)) items << o.camp;
  for (const QString& item : items) {
    Camp c;
    if (!resoldre(db, item, &c)) {
      r.resultat = ResultatLlistat::CampDesconegut;
      return r;
    }
    camps.insert(item, c);
  }

  QStringList taulesCamps;
  for (const QString& item : def.camps)
    if (posicio(taulesCamps, camps[item].taula) < 0) taulesCamps << camps[item].taula;
  if (taulesCamps.size() > kMaxTaulesCamps) {
    r.resultat = ResultatLlistat::MassaComplex;
    return r;
  }

  QStringList llista;
  for (const QString& item : def.agrupament + r.campsA) llista << camps[item].referencia();
  QStringList ordre;
  for (const QString& item : def.agrupament) ordre << camps[item].referencia();
  for (int i = 0; i < kFilesOrdre && i < def.ordre.size(); ++i) {
    if (esBuit(def.ordre[i].camp)) break;
    ordre << camps[def.ordre[i].camp].referencia() +
                 (def.ordre[i].descendent ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
  }

  const Filtre filtre = crearFiltre(db, def, 0, false);
  // The template's text: parameter rows as markers, fixed values as literals.
  const Filtre filtrePlantilla = crearFiltre(db, def, def.ambParametres ? 1 : 0, true);
  if (!filtre.ok || !filtrePlantilla.ok) {
    const std::optional<ValorRefusat>& refusat =
        filtre.refusat ? filtre.refusat : filtrePlantilla.refusat;
    r.resultat = refusat ? ResultatLlistat::ValorIncorrecte : ResultatLlistat::CampDesconegut;
    if (refusat) r.refusat = *refusat;
    return r;
  }
  auto afegir = [](QString sql, const QString& tros) {
    return tros.isEmpty() ? sql : sql + u' ' + tros;
  };
  const QString orden =
      ordre.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + ordre.join(QStringLiteral(", "));

  for (int intent = 0; intent < kMaxIntents; ++intent) {
    r.intents = intent + 1;
    QStringList taules = taulesCamps;
    if (intent > 0 && intent % 2 == 0) girar(taules, atzar);
    QString from = cometes(taules[0]);
    if (taules.size() > 1) {
      from = crearRelacions(taules, intent, atzar);
      if (from.isEmpty()) continue;
    }
    const QString select = QStringLiteral("SELECT ") + llista.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM ") + from;
    Consulta c{afegir(afegir(select, filtre.text), orden), filtre.valors};
    QSqlQuery q(db);
    if (!q.prepare(c.sql)) continue;
    r.consulta = c;
    r.sqlPlantilla = afegir(afegir(select, filtrePlantilla.text), orden);
    r.resultat = ResultatLlistat::Correcte;
    return r;
  }
  r.resultat = ResultatLlistat::SenseRelacions;
  return r;
}

QStringList campsResum(QSqlDatabase db, const QStringList& camps, int maxim) {
  QStringList r;
  for (const QString& item : camps) {
    if (r.size() >= maxim) break;
    Camp c;
    if (!resoldre(db, item, &c)) break;
    if (c.tipus == u'n') r << item;
  }
  return r;
}

QString nomParametre(const QString& text) {
  if (!text.startsWith(u'[') || !text.trimmed().endsWith(u']') || text.size() < 2) return {};
  return text.mid(1, text.size() - 2);
}

bool parametreEsCamp(const QString& text, const QStringList& camps) {
  if (!text.startsWith(u'[') || !text.trimmed().endsWith(u']')) return false;
  for (const QString& item : camps) {
    const qsizetype punt = item.indexOf(u'.');
    if (igualsSenseCas(text.trimmed(), u'[' + item.mid(punt + 1) + u']')) return true;
  }
  return false;
}

}  // namespace listings
