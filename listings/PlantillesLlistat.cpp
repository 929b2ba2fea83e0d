/*
 * Stores report templates as rows of one table and turns them back into a Plantilla or a runnable
 * statement. Reading and writing share one column list, so the positions in kColumnes, valorsFila
 * and llegirPlantilla have to agree. A totals row travels as one text, built by textTotals and
 * taken apart by llegirTotals. To run a template, valorsDePlantilla gathers the parameter values
 * and consultaDePlantilla hands them with the SQL to consultaSegura.
 */
#include "listings/PlantillesLlistat.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "data/BaseDades.h"
#include "data/Esquema.h"

namespace listings {

namespace {

const QString kTaula = QStringLiteral("Plantilles Llistats");

// The order is a contract: 0 to 2 are company, name and description, 3 to 7 the groupings, 8 to 12
// the parameters, 13 to 20 the totals, then 21, 22 and 23. guardarPlantilla splits this text at
// its commas, so no column name may contain one.
const char kColumnes[] =
    R"("Empresa", "Nom", "Descripcio", "Agrupament1", "Agrupament2", "Agrupament3",
       "Agrupament4", "Agrupament5", "Parametre1", "Parametre2", "Parametre3", "Parametre4",
       "Parametre5", "Totals1", "Totals2", "Totals3", "Totals4", "Totals5", "Totals6",
       "Totals7", "Totals8", "PerAgrupament", "SQL", "Parametres")";

QString siNo(bool b) { return b ? QStringLiteral("SI") : QStringLiteral("NO"); }

// Gives one value per column of kColumnes, in that order. Lists shorter than their columns are
// padded with empty strings, so a later value never slides into an earlier column.
QVariantList valorsFila(int empresa, const Plantilla& p) {
  QVariantList v{empresa, p.nom, p.descripcio};
  for (int i = 0; i < kNivellsAgrupament; ++i)
    v << (i < p.agrupament.size() ? p.agrupament[i] : QString());
  for (int i = 0; i < kFilesFiltre; ++i)
    v << (i < p.parametres.size() ? p.parametres[i] : QString());
  for (int i = 0; i < kFilesTotals; ++i)
    v << (i < p.totals.size() ? textTotals(p.totals[i]) : QString());
  v << p.perAgrupament << p.sql << p.ambParametres;
  return v;
}

}  // namespace

QString textTotals(const FilaTotals& f) {
  return f.camp + u',' + siNo(f.suma) + u',' + siNo(f.promig) + u',' + siNo(f.min) + u',' +
         siNo(f.max);
}

// The flags are read at fixed offsets after the first comma: 0, 3, 6 and 9, as each is two letters
// and a comma. "Import,SI,NO,NO,SI" gives the field Import with suma and max set. Without a comma
// the whole text is the field and all four flags stay false.
FilaTotals llegirTotals(const QString& text) {
  FilaTotals f;
  const qsizetype coma = text.indexOf(u',');
  f.camp = coma < 0 ? text : text.left(coma);
  const QString r = coma < 0 ? QString() : text.mid(coma + 1);
  f.suma = r.mid(0, 2) == u"SI";
  f.promig = r.mid(3, 2) == u"SI";
  f.min = r.mid(6, 2) == u"SI";
  f.max = r.mid(9, 2) == u"SI";
  return f;
}

bool assegurarTaulaPlantilles(QSqlDatabase db) {
  if (!data::columnesDe(db, kTaula).isEmpty()) return true;
  return data::crearEsquemaComptabilitat(db);
}

QStringList nomsPlantilles(QSqlDatabase db, int empresa) {
  QStringList noms;
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT \"Nom\" FROM \"Plantilles Llistats\" WHERE \"Empresa\" = ?"));
  // A failed query gives the same empty list as a company without templates.
  if (!data::executar(q, {empresa})) return noms;
  while (q.next()) noms << q.value(0).toString();
  std::sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) {
    return QString::localeAwareCompare(a, b) < 0;
  });
  return noms;
}

std::optional<Plantilla> llegirPlantilla(QSqlDatabase db, int empresa, const QString& nom) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT ") + QLatin1String(kColumnes) +
            QStringLiteral(" FROM \"Plantilles Llistats\" WHERE \"Empresa\" = ? AND \"Nom\" = ? "
                           "ORDER BY rowid LIMIT 1"));
  if (!data::executar(q, {empresa, nom}) || !q.next()) return std::nullopt;
  Plantilla p;
  p.nom = q.value(1).toString();
  p.descripcio = q.value(2).toString();
  // Blank groupings are skipped, so the levels close up: a row with only levels 1 and 3 filled
  // loads as two levels.
  for (int i = 0; i < kNivellsAgrupament; ++i) {
    const QString a = q.value(3 + i).toString();
    if (!a.trimmed().isEmpty()) p.agrupament << a;
  }
  // Blank parameters are kept, unlike blank groupings, because the position in the list is the
  // filter row's number.
  for (int i = 0; i < kFilesFiltre; ++i) p.parametres << q.value(8 + i).toString();
  for (int i = 0; i < kFilesTotals; ++i) {
    const QString t = q.value(13 + i).toString();
    // The first blank text ends the totals; later columns are not looked at.
    if (t.trimmed().isEmpty()) break;
    p.totals << llegirTotals(t);
  }
  p.perAgrupament = q.value(21).toBool();
  p.sql = q.value(22).toString();
  p.ambParametres = q.value(23).toBool();
  return p;
}

bool guardarPlantilla(QSqlDatabase db, int empresa, const Plantilla& p) {
  // valorsFila would silently drop the rows beyond the columns, so a template that is too long is
  // refused before anything is written.
  if (p.totals.size() > kFilesTotals || p.agrupament.size() > kNivellsAgrupament) return false;
  data::Transaccio t(db);
  if (!t.ok()) return false;
  // Picks the same row as llegirPlantilla, the lowest rowid of the name, so what is saved is what
  // is read next.
  const QVariant fila = data::valor(
      db,
      QStringLiteral("SELECT rowid FROM \"Plantilles Llistats\" WHERE \"Empresa\" = ? AND "
                     "\"Nom\" = ? ORDER BY rowid LIMIT 1"),
      {empresa, p.nom});
  QVariantList valors = valorsFila(empresa, p);
  QString sql;
  if (fila.isValid() && !fila.isNull()) {
    QStringList assignacions;
    // The column list spans several lines, hence the trim of each piece. The 24 assignments take
    // the 24 values in order, and the rowid appended below fills the last placeholder.
    for (const QString& c : QString::fromLatin1(kColumnes).split(u','))
      assignacions << c.trimmed() + QStringLiteral(" = ?");
    sql = QStringLiteral("UPDATE \"Plantilles Llistats\" SET ") +
          assignacions.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?");
    valors << fila;
  } else {
    // The 24 placeholders must match the number of names in kColumnes.
    sql = QStringLiteral("INSERT INTO \"Plantilles Llistats\" (") + QLatin1String(kColumnes) +
          QStringLiteral(") VALUES (") + QStringList(24, QStringLiteral("?")).join(u',') + u')';
  }
  if (!data::executar(db, sql, valors)) return false;
  return t.commit();
}

bool eliminarPlantilla(QSqlDatabase db, int empresa, const QString& nom) {
  return data::executar(
      db,
      QStringLiteral("DELETE FROM \"Plantilles Llistats\" WHERE \"Empresa\" = ? AND \"Nom\" = ?"),
      {empresa, nom});
}

QStringList parametresDe(const DefinicioLlistat& def) {
  QStringList p;
  for (int i = 0; i < kFilesFiltre; ++i) {
    // Rows missing from either list count as an empty filter row and as one without a parameter.
    const FilaFiltre fila = i < def.filtre.size() ? def.filtre[i] : FilaFiltre{};
    const QString parametre =
        i < def.valorsParametres.size() ? def.valorsParametres[i] : kSenseParametre;
    if (!def.ambParametres)
      p << QString();
    else
      p << (parametre == kSenseParametre ? kSenseParametre : fila.valor);
  }
  return p;
}

QStringList valorsDePlantilla(const Plantilla& p,
                              const std::function<QString(const QString&)>& demanar) {
  QStringList valors;
  for (int i = 0; i < kFilesFiltre; ++i) {
    const QString text = i < p.parametres.size() ? p.parametres[i] : QString();
    // The letter after the number keeps rows apart: for row 1, ":r1d" matches and ":r10d" does
    // not.
    const QRegularExpression marcador(QStringLiteral(":r%1[dtnx]").arg(i));
    // A row that is not asked for still adds an empty string, so value i stays with filter row i.
    // The name passed to `demanar` is the stored text without its first and last characters.
    if (p.ambParametres && text != kSenseParametre && !text.isEmpty() && p.sql.contains(marcador) &&
        demanar)
      valors << demanar(text.mid(1, text.size() - 2));
    else
      valors << QString();
  }
  return valors;
}

std::optional<ConsultaSegura> consultaDePlantilla(
    QSqlDatabase db, const Plantilla& p, const std::function<QString(const QString&)>& demanar,
    const Ambit& ambit) {
  // The values are asked for before consultaSegura sees the SQL, so `demanar` may have run even
  // when the result is null.
  return consultaSegura(db, p.sql, {}, valorsDePlantilla(p, demanar), ambit);
}

}  // namespace listings
