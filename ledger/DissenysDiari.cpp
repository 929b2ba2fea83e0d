#include "ledger/DissenysDiari.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <tuple>

#include "data/BaseDades.h"
#include "journal/Assentament.h"
#include "ledger/Dissenys.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"

using informes::Composicio;
using informes::Informe;
using informes::ModelPagines;

namespace ledger {

namespace {

bool esCC(LlibreDiari l) { return l == LlibreDiari::DiariCC || l == LlibreDiari::MajorCC; }
bool esMajor(LlibreDiari l) { return l == LlibreDiari::Major || l == LlibreDiari::MajorCC; }

// The accounting database and the invoicing one, by the indexes each driver
// hands them over.
int indexComptabilitat(LlibreDiari l) { return l == LlibreDiari::DiariCC ? 1 : 0; }
int indexFacturacio(LlibreDiari l) { return l == LlibreDiari::DiariCC ? 0 : 1; }

// The value of a formula field exactly as handed over (the raw fields).
QString textCru(const Informe& inf, const QString& nom) {
  QString r;
  for (const QString& f : inf.formules()) {
    const qsizetype igual = f.indexOf(QLatin1Char('='));
    if (igual > 0 && f.left(igual).trimmed().compare(nom, Qt::CaseInsensitive) == 0)
      r = f.mid(igual + 1);
  }
  return r;
}

QString textFormula(const Informe& inf, const char* nom) {
  const QVariant v = inf.formula(QString::fromLatin1(nom));
  return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}

double numeroFormula(const Informe& inf, const char* nom) {
  return inf.formula(QString::fromLatin1(nom)).toDouble();
}

QString imp(double v) { return textImportCarregat(v, estat().DecimalsTreball); }
QString impLinia(double v) { return v == 0 ? QString() : imp(v); }
double arr(double v) { return data::arrodonir(v, estat().DecimalsTreball); }

QString titolLlibre(LlibreDiari l) {
  switch (l) {
    case LlibreDiari::Diari:
      return QStringLiteral("LLIBRE DIARI");
    case LlibreDiari::Major:
      return QStringLiteral("LLIBRE MAJOR");
    case LlibreDiari::DiariCC:
      return QStringLiteral("LLIBRE DIARI PER CENTRES DE COST");
    case LlibreDiari::MajorCC:
      return QStringLiteral("LLIBRE MAJOR PER CENTRES DE COST");
  }
  return {};
}

QString nomEmpresa(const Informe& inf, LlibreDiari l) {
  return dissenys::nomEmpresa(inf, indexFacturacio(l),
                              static_cast<int>(numeroFormula(inf, "Empresa")));
}

struct Columnes {
  QSizeF full;
  QList<Composicio::Columna> c;
  QStringList titols;
};

// The journal books go landscape: a 50-character title and a 30-character
// concept beside two amount columns need the width. Amount columns hold the
// largest totals of the books ("-99.999.999.999,99" in bold).
Columnes columnes(LlibreDiari l) {
  const Qt::Alignment d = Qt::AlignRight;
  const QSizeF apaisat(297.0, 210.0), vertical(210.0, 297.0);
  switch (l) {
    case LlibreDiari::Diari:
      return {apaisat,
              {{10, 15},
               {26, 15, d},
               {43, 21},
               {65, 82},
               {148, 62},
               {211, 14},
               {226, 30, d},
               {257, 30, d}},
              {QStringLiteral("Data"), QStringLiteral("Assent."), QStringLiteral("Subcompte"),
               QStringLiteral("Descripció"), QStringLiteral("Concepte"), QStringLiteral("Doc."),
               QStringLiteral("Deure"), QStringLiteral("Haver")}};
    case LlibreDiari::DiariCC:
      return {apaisat,
              {{10, 15},
               {26, 15, d},
               {43, 21},
               {65, 21},
               {87, 69},
               {157, 62},
               {226, 30, d},
               {257, 30, d}},
              {QStringLiteral("Data"), QStringLiteral("Assent."), QStringLiteral("Centre"),
               QStringLiteral("Subcompte"), QStringLiteral("Descripció"),
               QStringLiteral("Concepte"), QStringLiteral("Deure"), QStringLiteral("Haver")}};
    case LlibreDiari::Major:
      return {
          vertical,
          {{10, 15}, {26, 15, d}, {43, 58}, {102, 14}, {117, 27, d}, {145, 27, d}, {173, 27, d}},
          {QStringLiteral("Data"), QStringLiteral("Assent."), QStringLiteral("Concepte"),
           QStringLiteral("Doc."), QStringLiteral("Deure"), QStringLiteral("Haver"),
           QStringLiteral("Saldo")}};
    case LlibreDiari::MajorCC:
      return {vertical,
              {{10, 15}, {26, 15, d}, {43, 21}, {65, 51}, {117, 27, d}, {145, 27, d}, {173, 27, d}},
              {QStringLiteral("Data"), QStringLiteral("Assent."), QStringLiteral("Subcompte"),
               QStringLiteral("Concepte"), QStringLiteral("Deure"), QStringLiteral("Haver"),
               QStringLiteral("Saldo")}};
  }
  return {};
}

constexpr double kLinia = 4.5;

// The entry number; when both series print, a special entry is marked "E ",
// as the special invoices are, besides its bold lines.
QString numeroAssentament(const LiniaLlibre& l, bool ambDues) {
  const QString n = QString::number(l.Assentament);
  return ambDues && l.Especial ? QStringLiteral("E ") + n : n;
}

// The page layout shared by the four books: company, book and page number,
// subtitle, column headings; the journal books carry their sums from page to
// page, the ledgers total each subaccount (or centre) with its balance and
// carry it over a page break.
ModelPagines paginarLlibre(const Informe& inf, LlibreDiari llibre) {
  const Columnes cols = columnes(llibre);
  const QString empresa = nomEmpresa(inf, llibre);
  const QString titol = textFormula(inf, "Titol");
  bool ok = false;
  int primera = textCru(inf, QStringLiteral("Pagina")).trimmed().toInt(&ok);
  if (!ok) primera = 1;

  Composicio c(cols.full);
  c.setPrimeraPagina(primera);
  const bool diari = !esMajor(llibre);
  const bool cc = llibre == LlibreDiari::MajorCC;
  double sumaD = diari ? importFormula(textCru(inf, QStringLiteral("SumaDebeInicial"))) : 0;
  double sumaH = diari ? importFormula(textCru(inf, QStringLiteral("SumaHaverInicial"))) : 0;
  bool acabant = false;
  // The ledger's subaccount or centre being printed, repeated on a new page
  // with what it has brought so far.
  QString grupActual;
  double d = 0, h = 0, saldo = 0;

  const qsizetype n = cols.c.size();
  const QList<Composicio::Columna> sumes = {
      {cols.c.at(n - 4).x, cols.c.at(n - 2).x - cols.c.at(n - 4).x - 1},
      cols.c.at(n - 2),
      cols.c.last()};
  const QList<Composicio::Columna> sumesMajor = {
      {43, cols.c.at(4).x - 44}, cols.c.at(4), cols.c.at(5), cols.c.at(6)};

  c.capcalera = [&](Composicio& k) {
    dissenys::capcalera(k, empresa, titolLlibre(llibre), titol,
                        QStringLiteral("Pàgina: ") + QString::number(k.numeroPagina()));
    dissenys::fila(k, cols.c, cols.titols, true);
    k.linia(k.esquerra(), k.dreta());
    k.avancar(1.0);
    if (diari && (k.numeroPagina() > primera || sumaD != 0 || sumaH != 0))
      dissenys::fila(k, sumes, {QStringLiteral("Suma anterior"), imp(sumaD), imp(sumaH)}, true);
    if (!diari && !grupActual.isEmpty() && !acabant) {
      dissenys::fila(k, {{k.esquerra(), k.amplada()}},
                     {grupActual + QStringLiteral(" (continuació)")}, true);
      dissenys::fila(k, sumesMajor, {QStringLiteral("Suma anterior"), imp(d), imp(h), imp(saldo)},
                     true);
    }
  };
  c.peu = [&](Composicio& k) {
    if (acabant) return;
    if (diari)
      dissenys::fila(k, sumes, {QStringLiteral("Suma i segueix"), imp(sumaD), imp(sumaH)}, true);
    else if (!grupActual.isEmpty())
      dissenys::fila(k, sumesMajor, {QStringLiteral("Suma i segueix"), imp(d), imp(h), imp(saldo)},
                     true);
  };

  // Lines the layout cannot read cancel the print: no page stands for them.
  auto fallar = [](const QString& error) {
    throw informes::ErrorInforme{
        QStringLiteral("No s'han pogut llegir els apunts de la comptabilitat (%1).").arg(error)};
  };
  c.reservar(0);
  LectorLinies lector;
  if (!lector.obrir(inf, llibre)) fallar(lector.error());
  // The lines one by one, with one read ahead.
  LiniaLlibre seguent;
  bool hiHa = lector.seguent(&seguent);
  auto avancar = [&](LiniaLlibre* l) {
    *l = std::move(seguent);
    hiHa = lector.seguent(&seguent);
    if (!hiHa && !lector.error().isEmpty()) fallar(lector.error());
  };
  if (!hiHa && !lector.error().isEmpty()) fallar(lector.error());

  const int negre = static_cast<int>(numeroFormula(inf, "Negre"));
  const bool ambDues = negre == 3;  // special lines in bold when both series print

  if (diari) {
    // An entry that fits on a page is not split: it starts on the next one.
    const double capacitat = c.baix() - c.y() - kLinia;
    auto mateix = [](const LiniaLlibre& a, const LiniaLlibre& b) {
      return a.Assentament == b.Assentament && a.Especial == b.Especial && a.Data == b.Data;
    };
    QList<LiniaLlibre> entrada;
    bool primera = true;
    while (hiHa) {
      entrada.clear();
      do {
        entrada.append(LiniaLlibre());
        avancar(&entrada.last());
      } while (hiHa && mateix(entrada.first(), seguent));
      const double alcada = kLinia * static_cast<double>(entrada.size());
      c.reservar(alcada <= capacitat ? alcada : kLinia);
      if (!primera) c.linia(c.esquerra(), c.dreta());
      primera = false;
      for (const LiniaLlibre& l : entrada) {
        QStringList t = {l.Data.toString(QStringLiteral("dd/MM/yy")),
                         numeroAssentament(l, ambDues)};
        if (llibre == LlibreDiari::DiariCC) t << l.CentreCost;
        t << l.Subcompte << l.Titol << l.Concepte;
        if (llibre == LlibreDiari::Diari) t << l.Document;
        t << impLinia(l.Deure) << impLinia(l.Haver);
        dissenys::fila(c, cols.c, t, ambDues && l.Especial);
        sumaD = arr(sumaD + l.Deure);
        sumaH = arr(sumaH + l.Haver);
      }
    }
    acabant = true;
    c.reservar(5.0);
    c.linia(c.esquerra(), c.dreta());
    dissenys::fila(c, sumes, {QStringLiteral("Total"), imp(sumaD), imp(sumaH)}, true);
    return c.acabar();
  }

  // The ledgers: one group per subaccount (or centre) with its running balance,
  // which starts from the lines of the working year before the period. A
  // subaccount with a balance brought forward and no line in the period is
  // printed too, in code order among the others, so that the grand total
  // holds every balance it adds.
  auto clauDe = [cc](const LiniaLlibre& l) { return cc ? l.CentreCost : l.Subcompte; };
  QHash<QString, QPair<double, double>> anterior;
  QHash<QString, QString> noms;
  QStringList sols;  // keys with a balance brought forward, in code order
  {
    LectorLinies previes;
    LiniaLlibre l;
    if (previes.obrir(inf, llibre, true)) {
      while (previes.seguent(&l)) {
        QPair<double, double>& s = anterior[clauDe(l)];
        s.first = arr(s.first + l.Deure);
        s.second = arr(s.second + l.Haver);
        noms.insert(clauDe(l), cc ? l.NomCentre : l.Titol);
      }
    }
    if (!previes.error().isEmpty()) fallar(previes.error());
    for (auto it = anterior.cbegin(); it != anterior.cend(); ++it)
      if (it->first != 0 || it->second != 0) sols << it.key();
    std::sort(sols.begin(), sols.end(), [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
  }

  double totalD = 0, totalH = 0;
  qsizetype proper = 0;  // the next of `sols` still to print
  const QString prefix = cc ? QStringLiteral("Centre de cost: ") : QStringLiteral("Subcompte: ");
  // One group: its heading, the balance brought forward, the lines of the
  // period that follow under the same key, and its total.
  auto grup = [&](const QString& clau, const QString& nom, bool ambLinies) {
    c.reservar(15.0);
    grupActual.clear();
    c.avancar(1.0);
    const QString capGrup = prefix + clau + QStringLiteral(" ") + nom;
    dissenys::fila(c, {{c.esquerra(), c.amplada()}}, {capGrup}, true);
    d = 0;
    h = 0;
    saldo = 0;
    const auto previ = anterior.constFind(clau);
    if (previ != anterior.cend() && (previ->first != 0 || previ->second != 0)) {
      d = previ->first;
      h = previ->second;
      saldo = arr(d - h);
      QStringList t = {QString(), QString()};
      if (cc)
        t << QString() << QStringLiteral("Saldo anterior");
      else
        t << QStringLiteral("Saldo anterior") << QString();
      t << imp(d) << imp(h) << imp(saldo);
      dissenys::fila(c, cols.c, t);
    }
    grupActual = capGrup;
    LiniaLlibre l;
    while (ambLinies && hiHa && clauDe(seguent) == clau) {
      avancar(&l);
      c.reservar(kLinia);  // a page break carries the sums before this line
      saldo = arr(saldo + l.Deure - l.Haver);
      d = arr(d + l.Deure);
      h = arr(h + l.Haver);
      QStringList t = {l.Data.toString(QStringLiteral("dd/MM/yy")), numeroAssentament(l, ambDues)};
      if (cc)
        t << l.Subcompte << l.Concepte;
      else
        t << l.Concepte << l.Document;
      t << impLinia(l.Deure) << impLinia(l.Haver) << imp(saldo);
      dissenys::fila(c, cols.c, t, ambDues && l.Especial);
    }
    c.reservar(kLinia + 0.5);
    c.linia(cols.c.at(4).x, c.dreta());
    dissenys::fila(
        c, sumesMajor,
        {(cc ? QStringLiteral("Total centre ") : QStringLiteral("Total subcompte ")) + clau, imp(d),
         imp(h), imp(arr(d - h))},
        true);
    grupActual.clear();
    totalD = arr(totalD + d);
    totalH = arr(totalH + h);
  };
  // The keys brought forward that come before `clau`; the one equal to it is
  // printed with its lines.
  QSet<QString> ambLiniesFetes;
  auto solsAbans = [&](const QString* clau) {
    while (proper < sols.size()) {
      const QString& k = sols.at(proper);
      if (ambLiniesFetes.contains(k) || (clau && k == *clau)) {
        ++proper;
        continue;
      }
      if (clau && clau->compare(k, Qt::CaseInsensitive) < 0) break;
      grup(k, noms.value(k), false);
      ++proper;
    }
  };
  while (hiHa) {
    const QString clau = clauDe(seguent);
    const QString nom = cc ? seguent.NomCentre : seguent.Titol;
    if (anterior.contains(clau)) ambLiniesFetes.insert(clau);
    solsAbans(&clau);
    grup(clau, nom, true);
  }
  solsAbans(nullptr);
  acabant = true;
  c.reservar(6.0);
  c.avancar(1.0);
  c.linia(c.esquerra(), c.dreta());
  dissenys::fila(c, sumesMajor,
                 {QStringLiteral("Total"), imp(totalD), imp(totalH), imp(arr(totalD - totalH))},
                 true);
  return c.acabar();
}

const bool registrats = [] {
  for (LlibreDiari l :
       {LlibreDiari::Diari, LlibreDiari::Major, LlibreDiari::DiariCC, LlibreDiari::MajorCC})
    informes::registrarDisseny(fitxerLlibre(l),
                               [l](const Informe& inf) { return paginarLlibre(inf, l); });
  return true;
}();

}  // namespace

double importFormula(const QString& text) {
  QString t = text.trimmed();
  static const QRegularExpression milers(QStringLiteral(R"(^[-+]?\d{1,3}(\.\d{3})+$)"));
  if (t.contains(QLatin1Char(',')) || milers.match(t).hasMatch()) {
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0.0;
}

struct LectorLinies::Cursor {
  QSqlQuery q;
  LiniaLlibre linia;
  int esp = 0;
  bool hiHa = false;
};

LectorLinies::LectorLinies() = default;
LectorLinies::~LectorLinies() = default;

bool LectorLinies::obrir(const Informe& inf, LlibreDiari llibre, bool anteriors) {
  Q_UNUSED(registrats);
  error_.clear();
  cursors_.clear();
  cc_ = esCC(llibre);
  QSqlDatabase db = inf.connexio(indexComptabilitat(llibre));
  if (!db.isValid() || !db.isOpen()) {
    error_ = QStringLiteral("la base de dades de comptabilitat no és accessible");
    return false;
  }
  QDate dataI = inf.formula(QStringLiteral("DataI")).toDate();
  QDate dataF = inf.formula(QStringLiteral("DataF")).toDate();
  if (!dataI.isValid() || !dataF.isValid()) return true;  // no period, no lines
  if (anteriors) {
    dataF = dataI.addDays(-1);
    dataI = QDate(static_cast<int>(numeroFormula(inf, "AnyTreball")), 1, 1);
    if (!dataI.isValid() || dataI > dataF) return true;
  }

  const int negre = static_cast<int>(numeroFormula(inf, "Negre"));
  const int espI = negre == 2 ? 1 : 0;
  const int espF = negre == 1 ? 0 : 1;
  const bool cc = cc_;
  QString sql = QStringLiteral(
      "SELECT a.\"Data\", a.\"Assentament\", a.\"Apunt\", a.\"Esp\", a.\"Subcompte\", p.\"Titol\", "
      "a.\"Concepte\", a.\"Document\", a.\"Deure\", a.\"Haver\"");
  if (cc)
    sql += QStringLiteral(
        ", c.\"CentreCost\", cc.\"Nom\", c.\"Tipus\", c.\"Import\" FROM \"AssCC\" c "
        "JOIN \"Apunts\" a ON a.\"Empresa\" = c.\"Empresa\" AND a.\"NumeroCC\" = "
        "c.\"NumeroCC\" LEFT JOIN \"Centres Cost\" cc ON cc.\"Empresa\" = "
        "c.\"Empresa\" AND cc.\"CentreCost\" = c.\"CentreCost\"");
  else
    sql += QStringLiteral(" FROM \"Apunts\" a");
  sql += QStringLiteral(
      " LEFT JOIN \"Pla\" p ON p.\"Empresa\" = a.\"Empresa\" AND p.\"AnyTreball\" = "
      "a.\"AnyTreball\" AND p.\"Codi\" = a.\"Subcompte\" WHERE a.\"Empresa\" = ? AND a.\"Data\" "
      ">= ? AND a.\"Data\" <= ? AND ");
  // The journal book reads in date order from the date index: its series and
  // subaccount ranges are checked on each line rather than searched by.
  sql += llibre == LlibreDiari::Diari
             ? QStringLiteral(
                   "a.\"Esp\" + 0 >= ? AND a.\"Esp\" + 0 <= ? AND "
                   "(a.\"Subcompte\" || '') COLLATE JET >= ? AND "
                   "(a.\"Subcompte\" || '') COLLATE JET <= ?")
             : QStringLiteral(
                   "a.\"Esp\" >= ? AND a.\"Esp\" <= ? AND a.\"Subcompte\" >= ? AND "
                   "a.\"Subcompte\" <= ?");
  QVariantList valors = {static_cast<int>(numeroFormula(inf, "Empresa")),
                         data::dataSql(dataI),
                         data::dataSql(dataF),
                         espI,
                         espF,
                         textFormula(inf, "SubcI"),
                         textFormula(inf, "SubcF")};
  if (cc) {
    sql += QStringLiteral(
        " AND a.\"NumeroCC\" > 0 AND COALESCE(c.\"CentreCost\", '') COLLATE JET >= ? AND "
        "COALESCE(c.\"CentreCost\", '') COLLATE JET <= ?");
    valors << textFormula(inf, "CCI") << textFormula(inf, "CCF");
  } else {
    sql += QStringLiteral(
        " AND a.\"Assentament\" >= ? AND a.\"Assentament\" <= ? AND a.\"Apunt\" >= ? AND "
        "a.\"Apunt\" <= ? AND COALESCE(a.\"Document\", '') COLLATE JET >= ? AND "
        "COALESCE(a.\"Document\", '') COLLATE JET <= ? AND COALESCE(a.\"Projecte\", '') COLLATE "
        "JET >= ? AND COALESCE(a.\"Projecte\", '') COLLATE JET <= ?");
    valors << numeroFormula(inf, "AssI") << numeroFormula(inf, "AssF") << numeroFormula(inf, "ApI")
           << numeroFormula(inf, "ApF") << textFormula(inf, "DocI") << textFormula(inf, "DocF")
           << textFormula(inf, "ProjectI") << textFormula(inf, "ProjectF");
  }
  // The journal book reads each working year on its own, in date order from
  // the year's date index, and merges them; the ledgers read the working year.
  QVariantList anys;
  if (esMajor(llibre)) {
    anys << static_cast<int>(numeroFormula(inf, "AnyTreball"));
  } else if (llibre == LlibreDiari::Diari) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "WITH RECURSIVE y(a) AS (SELECT MIN(\"AnyTreball\") FROM \"Apunts\" WHERE "
            "\"Empresa\" = ? UNION ALL SELECT (SELECT MIN(\"AnyTreball\") FROM \"Apunts\" "
            "WHERE \"Empresa\" = ? AND \"AnyTreball\" > y.a) FROM y WHERE y.a IS NOT NULL) "
            "SELECT a FROM y WHERE a IS NOT NULL")) ||
        !data::executar(q, {valors.first(), valors.first()}, &error_)) {
      if (error_.isEmpty()) error_ = q.lastError().text();
      return false;
    }
    while (q.next()) anys << q.value(0);
    if (q.lastError().isValid()) {
      error_ = q.lastError().text();
      return false;
    }
  }
  if (!anys.isEmpty()) sql += QStringLiteral(" AND a.\"AnyTreball\" = ?");
  switch (llibre) {
    case LlibreDiari::Diari:
      sql += QStringLiteral(" ORDER BY a.\"Data\", a.\"Assentament\", a.\"Esp\", a.\"Apunt\"");
      break;
    case LlibreDiari::DiariCC:
      sql += QStringLiteral(
          " ORDER BY a.\"Data\", a.\"Assentament\", a.\"Esp\", a.\"Apunt\", c.\"CentreCost\"");
      break;
    case LlibreDiari::Major:
      sql += QStringLiteral(
          " ORDER BY a.\"Subcompte\", a.\"Data\", a.\"Assentament\", a.\"Esp\", a.\"Apunt\"");
      break;
    case LlibreDiari::MajorCC:
      sql += QStringLiteral(
          " ORDER BY c.\"CentreCost\", a.\"Subcompte\", a.\"Data\", a.\"Assentament\", a.\"Esp\", "
          "a.\"Apunt\"");
      break;
  }

  const qsizetype consultes = anys.isEmpty() ? 1 : anys.size();
  for (qsizetype k = 0; k < consultes; ++k) {
    auto c = std::make_unique<Cursor>();
    c->q = QSqlQuery(db);
    c->q.setForwardOnly(true);
    QVariantList v = valors;
    if (!anys.isEmpty()) v << anys.at(k);
    if (!c->q.prepare(sql) || !data::executar(c->q, v, &error_)) {
      if (error_.isEmpty()) error_ = c->q.lastError().text();
      cursors_.clear();
      return false;
    }
    if (!llegir(*c)) {
      if (!error_.isEmpty()) {
        cursors_.clear();
        return false;
      }
      continue;
    }
    cursors_.push_back(std::move(c));
  }
  return true;
}

bool LectorLinies::llegir(Cursor& c) {
  QSqlQuery& q = c.q;
  c.hiHa = q.next();
  if (!c.hiHa) {
    // The end of the lines, or a failure while reading them.
    if (q.lastError().isValid()) error_ = q.lastError().text();
    return false;
  }
  LiniaLlibre& l = c.linia;
  l = LiniaLlibre();
  l.Data = data::dataDeSql(q.value(0));
  l.Assentament = q.value(1).toInt();
  l.Apunt = q.value(2).toInt();
  c.esp = q.value(3).toInt();
  l.Especial = c.esp != 0;
  l.Subcompte = q.value(4).toString().trimmed();
  l.Titol = q.value(5).toString().trimmed();
  l.Concepte = q.value(6).toString().trimmed();
  l.Document = q.value(7).toString().trimmed();
  l.Deure = q.value(8).toDouble();
  l.Haver = q.value(9).toDouble();
  if (cc_) {
    l.CentreCost = q.value(10).toString().trimmed();
    l.NomCentre = q.value(11).toString().trimmed();
    const double import = q.value(13).toDouble();
    const bool haver =
        q.value(12).toString().trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
    l.Deure = haver ? 0 : import;
    l.Haver = haver ? import : 0;
  }
  return true;
}

bool LectorLinies::seguent(LiniaLlibre* l) {
  if (cursors_.empty() || !error_.isEmpty()) return false;
  // The earliest line of the years' cursors, in the journal book's order.
  std::size_t millor = 0;
  for (std::size_t k = 1; k < cursors_.size(); ++k) {
    const Cursor& a = *cursors_[k];
    const Cursor& b = *cursors_[millor];
    if (std::tie(a.linia.Data, a.linia.Assentament, a.esp, a.linia.Apunt) <
        std::tie(b.linia.Data, b.linia.Assentament, b.esp, b.linia.Apunt))
      millor = k;
  }
  Cursor& c = *cursors_[millor];
  *l = std::move(c.linia);
  if (!llegir(c)) {
    if (!error_.isEmpty()) return false;
    cursors_.erase(cursors_.begin() + static_cast<std::ptrdiff_t>(millor));
  }
  return true;
}

bool liniesLlibre(const Informe& inf, LlibreDiari llibre, QList<LiniaLlibre>* linies,
                  QString* error, bool anteriors) {
  linies->clear();
  LectorLinies lector;
  LiniaLlibre l;
  if (lector.obrir(inf, llibre, anteriors))
    while (lector.seguent(&l)) linies->append(l);
  if (!lector.error().isEmpty()) {
    linies->clear();
    if (error) *error = lector.error();
    return false;
  }
  return true;
}

}  // namespace ledger
