#include "yearend/HistoricLogica.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include "data/BaseDades.h"
#include "data/Esquema.h"

namespace {

using P = PeriodeHistoric;
using E = EsborratHistoric;

PasHistoric pas(const char* taula, bool facturacio, bool perEmpresa, P periode, QList<int> claus,
                E esborrat = E::Res) {
  PasHistoric p;
  p.taula = QString::fromUtf8(taula);
  p.facturacio = facturacio;
  p.perEmpresa = perEmpresa;
  p.periode = periode;
  p.claus = std::move(claus);
  p.esborrat = esborrat;
  return p;
}

PasHistoric linies(const char* taula, QList<int> claus, const char* capcalera, const char* numero,
                   const char* condicio, const char* tercer) {
  PasHistoric p = pas(taula, true, true, P::Data, std::move(claus), E::Documents);
  p.capcalera = QString::fromUtf8(capcalera);
  p.numero = QString::fromUtf8(numero);
  p.condicio = QString::fromUtf8(condicio);
  p.tercer = QString::fromUtf8(tercer);
  return p;
}

QString cometes(const QString& nom) {
  QString n = nom;
  return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The table's own name in `db` (names compare without regard to case).
QString nomTaula(QSqlDatabase db, const QString& nom) {
  for (const QString& t : db.tables())
    if (t.compare(nom, Qt::CaseInsensitive) == 0) return t;
  return {};
}

// The step's selection of rows of one company and year, with its values.
QString seleccio(const PasHistoric& p, int32_t empresa, int any, QVariantList* valors) {
  QStringList condicions;
  if (p.perEmpresa) {
    condicions << QStringLiteral("\"Empresa\" = ?");
    *valors << empresa;
  }
  const QDate dataI(any, 1, 1), dataF(any, 12, 31);
  switch (p.periode) {
    case P::Cap:
      break;
    case P::Data:
    case P::DataFactura: {
      const QString camp =
          p.periode == P::Data ? QStringLiteral("\"Data\"") : QStringLiteral("\"DataFactura\"");
      condicions << camp + QStringLiteral(" >= ? AND ") + camp + QStringLiteral(" <= ?");
      *valors << data::dataSql(dataI) << data::dataSql(dataF);
      break;
    }
    case P::AnyTreball:
      condicions << QStringLiteral("\"AnyTreball\" = ?");
      *valors << any;
      break;
  }
  return condicions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicions.join(u" AND ");
}

// Key values compare as the text columns do: case- and accent-blind.
QString plec(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("\x01");
  QString t = v.toString().normalized(QString::NormalizationForm_D).toCaseFolded();
  QString r;
  r.reserve(t.size());
  for (QChar c : t)
    if (c.category() != QChar::Mark_NonSpacing) r += c;
  return r;
}

using data::falla;

bool fallarConsulta(QString* error, const QString& taula, const QSqlQuery& q) {
  return falla(error, taula + QStringLiteral(": ") + q.lastError().text());
}

QString textRegistre(const QSqlRecord& r, bool perEmpresa) {
  const int primer = perEmpresa ? 1 : 0;
  QStringList parts;
  for (int i = primer; i < primer + 2 && i < r.count(); ++i) parts << r.value(i).toString();
  return parts.join(QStringLiteral("  "));
}

void processar() { QCoreApplication::processEvents(); }

// Deletes the documents of the period whose header meets the step's
// condition: each document's lines (same company, number, date and set),
// then its header.
bool esborrarDocuments(QSqlDatabase viva, const PasHistoric& p, int32_t empresa, int any,
                       const ProgresHistoric& progres, QString* error) {
  const QString capcalera = nomTaula(viva, p.capcalera);
  const QString linies = nomTaula(viva, p.taula);
  if (capcalera.isEmpty() || linies.isEmpty()) return true;
  QString sql = QStringLiteral(
                    "SELECT rowid, %1, \"Data\", \"Esp\", %2 FROM %3"
                    " WHERE \"Empresa\" = ? AND \"Data\" >= ? AND \"Data\" <= ?")
                    .arg(cometes(p.numero), cometes(p.tercer), cometes(capcalera));
  if (!p.condicio.isEmpty()) sql += QStringLiteral(" AND ") + p.condicio;
  sql += QStringLiteral(" ORDER BY rowid");
  QSqlQuery documents(viva);
  documents.setForwardOnly(true);
  if (!documents.prepare(sql) ||
      !data::executar(
          documents, {empresa, data::dataSql(QDate(any, 1, 1)), data::dataSql(QDate(any, 12, 31))}))
    return fallarConsulta(error, capcalera, documents);
  QSqlQuery esborrarLinies(viva), esborrarCapcalera(viva);
  if (!esborrarLinies.prepare(
          QStringLiteral("DELETE FROM %1 WHERE \"Empresa\" = ? AND %2 IS ? AND \"Data\" IS ?"
                         " AND \"Esp\" IS ?")
              .arg(cometes(linies), cometes(p.numero))))
    return fallarConsulta(error, linies, esborrarLinies);
  if (!esborrarCapcalera.prepare(
          QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(cometes(capcalera))))
    return fallarConsulta(error, capcalera, esborrarCapcalera);
  // Read first: the headers are deleted as the list is gone through.
  QList<QVariantList> llista;
  while (documents.next())
    llista.append({documents.value(0), documents.value(1), documents.value(2), documents.value(3),
                   documents.value(4)});
  documents.finish();
  for (const QVariantList& d : llista) {
    if (!data::executar(esborrarLinies, {empresa, d.at(1), d.at(2), d.at(3)}))
      return fallarConsulta(error, linies, esborrarLinies);
    if (progres.registre)
      progres.registre(d.at(1).toString() + QLatin1Char(' ') + d.at(4).toString());
    processar();
    if (!data::executar(esborrarCapcalera, {d.at(0)}))
      return fallarConsulta(error, capcalera, esborrarCapcalera);
  }
  return true;
}

bool esborrarPas(QSqlDatabase viva, const PasHistoric& p, int32_t empresa, int any,
                 const ProgresHistoric& progres, QString* error) {
  if (p.esborrat == E::Res) return true;
  if (p.esborrat == E::Documents) return esborrarDocuments(viva, p, empresa, any, progres, error);
  const QString taula = nomTaula(viva, p.taula);
  if (taula.isEmpty()) return true;
  QVariantList valors;
  QString sql =
      QStringLiteral("DELETE FROM ") + cometes(taula) + seleccio(p, empresa, any, &valors);
  if (p.esborrat == E::Cobrades) sql += QStringLiteral(" AND \"Cobrada/Pagada\" <> 0");
  QString motiu;
  if (!data::executar(viva, sql, valors, &motiu))
    return falla(error, taula + QStringLiteral(": ") + motiu);
  return true;
}

}  // namespace

const QList<PasHistoric>& planHistoric() {
  static const QList<PasHistoric> pla = {
      pas("Projectes", false, true, P::Cap, {1}),
      pas("Departaments", false, true, P::Cap, {1}),
      // Several rows per template: the template and the line number.
      pas("Patrons", false, false, P::Cap, {0, 2}),
      pas("Centres Cost", false, true, P::Cap, {1}),
      pas("AssCC", false, true, P::Data, {1, 2, 3, 4}, E::Periode),
      pas("Pla", false, true, P::AnyTreball, {1, 2}, E::Periode),
      // Selected by the year of the entry, as they are deleted.
      pas("Apunts", false, true, P::AnyTreball, {1, 2, 3, 4}, E::Periode),
      pas("MP", false, true, P::Cap, {1}),
      pas("MPAbreujat", false, true, P::Cap, {1}),
      pas("Empreses", true, true, P::Cap, {}),
      pas("Clients", true, true, P::Cap, {1}),
      pas("Proveïdors", true, true, P::Cap, {1}),
      pas("Telefons", true, true, P::Cap, {1}),
      pas("Productes", true, true, P::Cap, {1}),
      pas("Famílies", true, true, P::Cap, {1}),
      pas("SubFamílies", true, true, P::Cap, {1}),
      pas("Bancs", true, false, P::Cap, {0, 1}),
      pas("Moneda", true, false, P::Cap, {}),
      pas("Amortitzacions", true, true, P::Cap, {1, 2, 3}),
      pas("Conceptes Factures", true, false, P::Cap, {0}),
      pas("Dades Generals", true, true, P::Cap, {}),
      pas("Configuració Rebuts", true, false, P::Cap, {}),
      pas("Tipus Iva", true, false, P::Cap, {0}),
      // A customer's and a supplier's due item may share invoice, set, date
      // and due number: the customer flag tells them apart.
      pas("Cartera", true, true, P::DataFactura, {1, 2, 3, 4, 5}, E::Cobrades),
      pas("CAlbarans", true, true, P::Data, {1, 2}),
      linies("LAlbarans", {1, 2, 3}, "CAlbarans", "Albarà", "\"Facturat\" = 0", "CodiDeClient"),
      pas("CAlbaransP", true, true, P::Data, {1, 2}),
      linies("LAlbaransP", {1, 2, 3}, "CAlbaransP", "Albarà", "", "CodiDeProveïdor"),
      pas("Històric Factures Clients", true, true, P::Data, {1, 2}),
      // An invoice's lines differ only in their delivery note and line number.
      linies("Factures", {1, 2, 3, 4, 5}, "Històric Factures Clients", "Factura",
             "\"Cobrada\" <> 0", "CodiDeClient"),
      // Official and special supplier invoices may share number and date.
      pas("Històric Factures Proveïdors", true, true, P::Data, {1, 2, 3, 4, 5}),
      linies("FacturesP", {1, 2, 3, 4, 5}, "Històric Factures Proveïdors", "Factura",
             "\"Pagada\" <> 0", "CodiDeProveïdor"),
      pas("Pressupostos", true, true, P::Data, {1, 2}, E::Periode),
      pas("LPressupostos", true, true, P::Data, {1, 2, 3}, E::Periode),
  };
  return pla;
}

std::optional<CamisHistoric> camisHistoric(const QString& camiComptabilitat,
                                           const QString& camiFacturacio) {
  auto carpeta = [](const QString& cami) -> std::optional<QString> {
    const qsizetype i =
        std::max(cami.lastIndexOf(QLatin1Char('/')), cami.lastIndexOf(QLatin1Char('\\')));
    if (i < 0) return std::nullopt;
    return cami.left(i + 1);
  };
  const auto c = carpeta(camiComptabilitat), f = carpeta(camiFacturacio);
  if (!c || !f) return std::nullopt;
  return CamisHistoric{*c + QStringLiteral("Historic Tessimor.mdb"),
                       *f + QStringLiteral("Historic Veltara.mdb")};
}

bool obrirHistoric(const QString& connexio, const QString& cami, const QString& camiViu,
                   bool facturacio, QString* error) {
  const QFileInfo historic(cami), viu(camiViu);
  if (viu.exists() && historic.exists() && historic.canonicalFilePath() == viu.canonicalFilePath())
    return falla(error, QStringLiteral("La base de dades de treball ja és l'històric"));
  const bool ok =
      historic.exists() ? data::obrir(connexio, cami, error) : data::crear(connexio, cami, error);
  if (!ok) return false;
  QSqlDatabase db = data::bd(connexio);
  const bool esquema = facturacio ? data::crearEsquemaFacturacio(db, error)
                                  : data::crearEsquemaComptabilitat(db, error);
  if (!esquema) {
    data::tancar(connexio);
    return false;
  }
  return true;
}

std::optional<int> anyHistoric(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok || n < 0) return std::nullopt;
  if (t.size() == 4) return n;
  if (t.size() <= 2) return n >= 30 ? 1900 + n : 2000 + n;
  return std::nullopt;
}

bool CopiarTaulaHistoric(QSqlDatabase viva, QSqlDatabase historic, const PasHistoric& p,
                         int32_t empresa, int any, const ProgresHistoric& progres, QString* error) {
  const QString origen = nomTaula(viva, p.taula);
  if (origen.isEmpty()) return true;
  const QString desti = nomTaula(historic, p.taula);
  if (desti.isEmpty())
    return falla(error, QStringLiteral("La taula %1 no es troba a l'històric").arg(p.taula));
  const QStringList columnesHistoric = data::columnesDe(historic, desti);

  QVariantList valorsSeleccio;
  const QString condicio = seleccio(p, empresa, any, &valorsSeleccio);
  QSqlQuery files(viva);
  files.setForwardOnly(true);
  if (!files.prepare(QStringLiteral("SELECT * FROM ") + cometes(origen) + condicio +
                     QStringLiteral(" ORDER BY rowid")) ||
      !data::executar(files, valorsSeleccio))
    return fallarConsulta(error, origen, files);
  const QSqlRecord registre = files.record();
  const int n = registre.count();
  if (columnesHistoric.size() < n)
    return falla(error, QStringLiteral("La taula %1 de l'històric té menys columnes").arg(p.taula));
  for (int c : p.claus)
    if (c >= n) return falla(error, QStringLiteral("La taula %1 no té la clau").arg(p.taula));

  // The history row of the same selection whose key columns hold the values.
  QString sqlCerca = QStringLiteral("SELECT rowid FROM ") + cometes(desti) + condicio;
  for (int c : p.claus)
    sqlCerca += (condicio.isEmpty() && c == p.claus.first() ? QStringLiteral(" WHERE ")
                                                            : QStringLiteral(" AND ")) +
                cometes(columnesHistoric.at(c)) + QStringLiteral(" IS ?");
  sqlCerca += QStringLiteral(" ORDER BY rowid LIMIT 1 OFFSET ?");
  QStringList noms, marques, assignacions;
  for (int i = 0; i < n; ++i) {
    noms << cometes(columnesHistoric.at(i));
    marques << QStringLiteral("?");
    assignacions << cometes(columnesHistoric.at(i)) + QStringLiteral(" = ?");
  }
  QSqlQuery cerca(historic), afegir(historic), modificar(historic);
  if (!cerca.prepare(sqlCerca)) return fallarConsulta(error, desti, cerca);
  if (!afegir.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(cometes(desti), noms.join(u','), marques.join(u','))))
    return fallarConsulta(error, desti, afegir);
  if (!modificar.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                             .arg(cometes(desti), assignacions.join(u','))))
    return fallarConsulta(error, desti, modificar);

  QHash<QString, int> vistes;
  bool primera = true;
  while (files.next()) {
    if (primera && progres.taula) progres.taula(p.taula);
    primera = false;
    processar();
    QVariantList valorsCerca = valorsSeleccio;
    QString signatura;
    for (int c : p.claus) {
      valorsCerca << files.value(c);
      signatura += plec(files.value(c)) + QLatin1Char('\x02');
    }
    const int ordre = vistes[signatura]++;
    valorsCerca << ordre;
    if (!data::executar(cerca, valorsCerca)) return fallarConsulta(error, desti, cerca);
    const QVariant rowid = cerca.next() ? cerca.value(0) : QVariant();
    cerca.finish();
    if (progres.registre) progres.registre(textRegistre(files.record(), p.perEmpresa));
    QVariantList valors;
    for (int i = 0; i < n; ++i) valors << files.value(i);
    if (rowid.isNull()) {
      if (!data::executar(afegir, valors)) return fallarConsulta(error, desti, afegir);
    } else {
      valors << rowid;
      if (!data::executar(modificar, valors)) return fallarConsulta(error, desti, modificar);
    }
  }
  return true;
}

ResultatHistoric PassarHistoric(QSqlDatabase comptabilitat, QSqlDatabase facturacio,
                                QSqlDatabase historicComptabilitat, QSqlDatabase historicFacturacio,
                                const QList<int32_t>& empreses, int any,
                                const ProgresHistoric& progres) {
  ResultatHistoric r;
  data::Transaccio tHistoricC(historicComptabilitat), tHistoricF(historicFacturacio);
  data::Transaccio tVivaC(comptabilitat), tVivaF(facturacio);
  if (!tHistoricC.ok() || !tHistoricF.ok() || !tVivaC.ok() || !tVivaF.ok()) {
    for (const data::Transaccio* t : {&tHistoricC, &tHistoricF, &tVivaC, &tVivaF})
      if (!t->ok() && r.error.isEmpty()) r.error = t->error();
    return r;
  }
  const QList<PasHistoric>& pla = planHistoric();
  const int total = static_cast<int>(pla.size() * empreses.size());
  int fets = 0;
  for (int32_t empresa : empreses) {
    for (const PasHistoric& p : pla) {
      QSqlDatabase viva = p.facturacio ? facturacio : comptabilitat;
      QSqlDatabase historic = p.facturacio ? historicFacturacio : historicComptabilitat;
      if (!CopiarTaulaHistoric(viva, historic, p, empresa, any, progres, &r.error)) return r;
      if (!esborrarPas(viva, p, empresa, any, progres, &r.error)) return r;
      if (progres.pas) progres.pas(++fets, total);
    }
  }
  // The copies first: a failure from here on leaves at worst a row in both.
  if (!tHistoricC.commit(&r.error) || !tHistoricF.commit(&r.error)) return r;
  if (!tVivaC.commit(&r.error) || !tVivaF.commit(&r.error)) return r;
  r.ok = true;
  return r;
}
