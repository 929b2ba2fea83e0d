#include "statements/EstructuraLogica.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include "data/BaseDades.h"

namespace statements {

namespace {

// Descendants of a code lie in this range; the delete takes one "z" more than
// the editor's look-ups.
const QString kFiRang = QStringLiteral("zzz");
const QString kFiRangEditor = QStringLiteral("zz");

QString nomTaula(bool abreujat) { return taulaEstructura(abreujat); }

QString noNul(const QString& s);
QString codiDeClauCapçalera(const QString& clau) { return noNul(clau.mid(5)); }

int nivellDeClau(const QString& clau, int posicio) {
  if (clau.size() <= posicio || !clau.at(posicio).isDigit()) return 0;
  return clau.at(posicio).digitValue();
}

int opcioCostat(const QString& codi) {
  if (codi.isEmpty()) return 0;
  switch (codi.at(0).toUpper().unicode()) {
    case 'P':
      return 1;
    case 'H':
      return 2;
    case 'D':
      return 3;
    default:
      return 0;
  }
}

QString complementari(const QString& costat) {
  if (costat == QLatin1String("A")) return QStringLiteral("P");
  if (costat == QLatin1String("P")) return QStringLiteral("A");
  if (costat == QLatin1String("D")) return QStringLiteral("I");
  if (costat == QLatin1String("I")) return QStringLiteral("D");
  return {};
}

// An empty text bound as such: a null QString would bind SQL NULL.
QString noNul(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

bool existeix(QSqlDatabase db, const QString& sql, const QVariantList& valors) {
  return data::valor(db, sql, valors).isValid();
}

}  // namespace

QString taulaEstructura(bool abreujat) {
  return abreujat ? QStringLiteral("MPAbreujat") : QStringLiteral("MP");
}

ArbreEstructura llegirArbre(QSqlDatabase db, int empresa, bool abreujat, const QString& costat) {
  ArbreEstructura a;
  a.nodes.append({QStringLiteral("MP0"), QString(),
                  costat == QLatin1String("PG") ? QStringLiteral("PERDUES/GUANYS")
                                                : QStringLiteral("ACTIU/PASSIU"),
                  7});
  QSet<QString> claus{QStringLiteral("MP0")};
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT \"Balanç\", \"CodiBalanç\", \"Nivell\", \"Compte\", "
                           "\"Descripcio\" FROM \"%1\" WHERE \"Empresa\" = ? AND "
                           "substr(\"Balanç\", 1, 1) = ? "
                           "ORDER BY \"Balanç\", \"CodiBalanç\", \"Nivell\", \"Compte\"")
                .arg(nomTaula(abreujat)));
  QString error;
  if (!data::executar(
          q, {empresa, costat == QLatin1String("PG") ? QStringLiteral("2") : QStringLiteral("1")},
          &error)) {
    a.error = error;
    return a;
  }
  while (q.next()) {
    const QString balanc = q.value(0).toString().trimmed();
    const QString codi = q.value(1).toString();
    const int nivell = q.value(2).toInt();
    const QString compte = q.value(3).toString();
    const QString descripcio = q.value(4).toString();
    const QString curt = codi.trimmed().chopped(codi.trimmed().isEmpty() ? 0 : 1);
    NodeEstructura n;
    if (nivell == 1) {
      // A one-letter code hangs from the root.
      n = {QStringLiteral("MP1") + balanc + codi, QStringLiteral("MP0") + curt, descripcio, 5};
    } else if (!compte.trimmed().isEmpty()) {
      n = {QStringLiteral("C%1%2(%3)").arg(nivell).arg(codi, compte),
           QStringLiteral("MP%1%2%3").arg(nivell - 1).arg(balanc, codi),
           QStringLiteral("(") + compte.trimmed() + QStringLiteral(") ") + descripcio, 4};
    } else {
      n = {QStringLiteral("MP%1%2%3").arg(nivell).arg(balanc, codi),
           QStringLiteral("MP%1%2%3").arg(nivell - 1).arg(balanc, curt), descripcio, 1};
    }
    if (!claus.contains(n.pare)) {
      a.error =
          QStringLiteral("L'element pare %1 de l'element %2 no existeix.").arg(n.pare, n.clau);
      return a;
    }
    if (claus.contains(n.clau)) {
      a.error = QStringLiteral("La clau %1 ja existeix.").arg(n.clau);
      return a;
    }
    claus.insert(n.clau);
    a.nodes.append(n);
  }
  return a;
}

int buscarNode(const QList<NodeEstructura>& nodes, const QString& text) {
  const QString buscat = text.toUpper();
  for (int i = 0; i < nodes.size(); ++i)
    if (nodes.at(i).text.toUpper().contains(buscat)) return i;
  return -1;
}

ElementEsborrar elementDeNode(const QString& clau, const QString& text) {
  ElementEsborrar e;
  if (clau.startsWith(QLatin1Char('C'))) {
    e.esCompte = true;
    const qsizetype obre = clau.indexOf(QLatin1Char('('));
    e.codi = clau.mid(2, obre < 0 ? -1 : obre - 2);
    const qsizetype a = text.indexOf(QLatin1Char('('));
    const qsizetype b = text.indexOf(QLatin1Char(')'));
    if (a >= 0 && b > a) e.compte = text.mid(a + 1, b - a - 1);
    e.codi = noNul(e.codi);
  } else {
    e.codi = codiDeClauCapçalera(clau);
  }
  return e;
}

int comptarElements(QSqlDatabase db, int empresa, bool abreujat, const QString& codi) {
  return data::valor(db,
                     QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Empresa\" = ? AND "
                                    "\"CodiBalanç\" BETWEEN ? AND ?")
                         .arg(nomTaula(abreujat)),
                     {empresa, noNul(codi), codi + kFiRang}, 0)
      .toInt();
}

bool esborrarElement(QSqlDatabase db, int empresa, bool abreujat, const ElementEsborrar& e,
                     QString* error) {
  return data::executar(db,
                        QStringLiteral("DELETE FROM \"%1\" WHERE \"Empresa\" = ? AND "
                                       "\"CodiBalanç\" BETWEEN ? AND ? AND "
                                       "IFNULL(\"Compte\", '') = ?")
                            .arg(nomTaula(abreujat)),
                        {empresa, noNul(e.codi), e.codi + kFiRang, noNul(e.compte)}, error);
}

QString costatDeCodi(const QString& codi) {
  if (codi.isEmpty()) return {};
  switch (codi.at(0).toUpper().unicode()) {
    case 'A':
      return QStringLiteral("A");
    case 'P':
      return QStringLiteral("P");
    case 'D':
      return QStringLiteral("D");
    case 'H':
      return QStringLiteral("I");
    default:
      return {};
  }
}

QString balancDeCodi(const QString& codi) {
  const QString c = costatDeCodi(codi);
  if (c == QLatin1String("A")) return QStringLiteral("11");
  if (c == QLatin1String("P")) return QStringLiteral("12");
  if (c == QLatin1String("D")) return QStringLiteral("21");
  if (c == QLatin1String("I")) return QStringLiteral("22");
  return {};
}

PreparacioLinia prepararEdicio(QSqlDatabase db, int empresa, bool abreujat, const QString& clau,
                               const QString& descripcio) {
  PreparacioLinia p;
  if (clau.startsWith(QLatin1Char('C'))) {
    const ElementEsborrar e = elementDeNode(clau, descripcio);
    p.nivell = nivellDeClau(clau, 1);
    p.compte = true;
    p.codiA = e.codi;
    p.textCompte = e.compte;
    const qsizetype fi = descripcio.indexOf(QStringLiteral(") "));
    p.descripcio = fi < 0 ? QString() : descripcio.mid(fi + 2);
  } else {
    p.codiA = codiDeClauCapçalera(clau);
    p.nivell = nivellDeClau(clau, 2);
    p.descripcio = descripcio;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT \"Formula\" FROM \"%1\" WHERE \"Empresa\" = ? AND "
                             "IFNULL(\"Compte\", '') = '' AND \"CodiBalanç\" >= ? AND "
                             "\"CodiBalanç\" < ?")
                  .arg(nomTaula(abreujat)));
    int files = 0;
    QString formula;
    if (data::executar(q, {empresa, p.codiA, p.codiA + kFiRangEditor})) {
      while (q.next()) {
        if (files++ == 0) formula = q.value(0).toString();
      }
    }
    // Only a heading without sub-headings carries a formula.
    p.formulaActiva = files == 1;
    if (p.formulaActiva) p.formula = formula;
  }
  p.costat = opcioCostat(p.codiA);
  return p;
}

PreparacioLinia prepararAfegir(QSqlDatabase db, int empresa, bool abreujat, const QString& clau) {
  PreparacioLinia p;
  p.codiA = codiDeClauCapçalera(clau);
  p.nivell = nivellDeClau(clau, 2) + 1;
  p.costat = opcioCostat(p.codiA);
  const QVariant primer =
      data::valor(db,
                  QStringLiteral("SELECT \"CodiBalanç\" FROM \"%1\" WHERE \"Empresa\" = ? AND "
                                 "TRIM(IFNULL(\"Compte\", '')) <> '' AND \"CodiBalanç\" >= ? AND "
                                 "\"CodiBalanç\" < ? ORDER BY \"CodiBalanç\", \"Compte\"")
                      .arg(nomTaula(abreujat)),
                  {empresa, p.codiA, p.codiA + kFiRangEditor});
  if (!primer.isValid()) {
    p.tipusActiu = true;
    p.codiActiu = true;
    p.formulaActiva = true;
  } else if (data::compararTextJet(primer.toString(), p.codiA) == 0) {
    p.compte = true;
    p.compteActiu = true;
  } else {
    p.codiActiu = true;
  }
  return p;
}

ResultatDesarMP desarLinia(QSqlDatabase db, int empresa, bool abreujat, const LiniaMP& l,
                           const std::function<bool()>& confirmarDuplicat, QString* error) {
  if (l.descripcio.trimmed().isEmpty()) return ResultatDesarMP::DescripcioBlanc;
  // A sub-heading writes no account, whatever the disabled box still holds.
  const QString compte = noNul(l.compte ? l.textCompte.trimmed() : QString());
  if (l.compte && compte.isEmpty()) return ResultatDesarMP::CompteBlanc;
  const QString codi = l.codiA.trimmed() + l.codi.trimmed();
  if (codi.isEmpty()) return ResultatDesarMP::CodiBlanc;
  const QString taula = nomTaula(abreujat);
  const QString costat = costatDeCodi(codi);
  const QString balanc = balancDeCodi(codi);
  if (costat.isEmpty()) return ResultatDesarMP::CostatDesconegut;

  const QVariant existent =
      data::valor(db,
                  QStringLiteral("SELECT IFNULL(\"Duplicat\", '') FROM \"%1\" WHERE "
                                 "\"Empresa\" = ? AND \"CodiBalanç\" = ? AND "
                                 "TRIM(IFNULL(\"Compte\", '')) = ?")
                      .arg(taula),
                  {empresa, codi, compte});
  bool duplicat = false;
  bool marcarAltre = false;
  if (!existent.isValid()) {
    if (!compte.isEmpty()) {
      const QString sql = QStringLiteral(
                              "SELECT 1 FROM \"%1\" WHERE \"Empresa\" = ? AND "
                              "TRIM(IFNULL(\"Compte\", '')) = ? AND \"ActiuPassiu\" = ?")
                              .arg(taula);
      if (existeix(db, sql, {empresa, compte, costat})) return ResultatDesarMP::MateixBalanc;
      if (existeix(db, sql, {empresa, compte, complementari(costat)})) {
        if (!confirmarDuplicat || !confirmarDuplicat()) return ResultatDesarMP::DuplicatRebutjat;
        duplicat = true;
        marcarAltre = true;
      }
    }
  } else if (!l.edicio) {
    return ResultatDesarMP::CodiExisteix;
  } else {
    duplicat = existent.toString().trimmed() == QLatin1String("S");
  }

  data::Transaccio t(db);
  if (!t.ok()) {
    if (error) *error = t.error();
    return ResultatDesarMP::Error;
  }
  if (marcarAltre &&
      !data::executar(db,
                      QStringLiteral("UPDATE \"%1\" SET \"Duplicat\" = 'S' WHERE \"Empresa\" = ? "
                                     "AND TRIM(IFNULL(\"Compte\", '')) = ? AND \"ActiuPassiu\" = ?")
                          .arg(taula),
                      {empresa, compte, complementari(costat)}, error))
    return ResultatDesarMP::Error;

  const QVariant tipus = compte.isEmpty() ? 1 : 2;
  const QString marca = duplicat ? QStringLiteral("S") : QStringLiteral("N");
  const QString formula = noNul(l.formula.trimmed());
  bool ok = false;
  if (existent.isValid()) {
    ok = data::executar(db,
                        QStringLiteral("UPDATE \"%1\" SET \"Balanç\" = ?, \"ActiuPassiu\" = ?, "
                                       "\"CodiBalanç\" = ?, \"Compte\" = ?, "
                                       "\"Descripcio\" = ?, \"Tipus\" = ?, \"Duplicat\" = ?, "
                                       "\"Formula\" = ?, \"Nivell\" = ? WHERE \"Empresa\" = ? AND "
                                       "\"CodiBalanç\" = ? AND TRIM(IFNULL(\"Compte\", '')) = ?")
                            .arg(taula),
                        {balanc, costat, codi, compte, l.descripcio, tipus, marca, formula,
                         l.nivell, empresa, codi, compte},
                        error);
  } else {
    ok = data::executar(
        db,
        QStringLiteral("INSERT INTO \"%1\" (\"Empresa\", \"Balanç\", \"ActiuPassiu\", "
                       "\"CodiBalanç\", \"Compte\", \"Descripcio\", \"Tipus\", \"Duplicat\", "
                       "\"Formula\", \"Nivell\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(taula),
        {empresa, balanc, costat, codi, compte, l.descripcio, tipus, marca, formula, l.nivell},
        error);
  }
  if (!ok || !t.commit(error)) return ResultatDesarMP::Error;
  return ResultatDesarMP::Desat;
}

QString titolPla(QSqlDatabase db, int empresa, int any, const QString& codi) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "SELECT IFNULL(\"Titol\", '') FROM \"Pla\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND "
      "\"Codi\" = ?"));
  if (!data::executar(q, {empresa, any, codi}) || !q.next()) return {};
  return q.value(0).toString();
}

}  // namespace statements
