#include "portfolio/CarteraLogica.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "data/BaseDades.h"
#include "data/Import.h"
#include "journal/AnyTancat.h"
#include "journal/Saldos.h"
#include "shell/Conversor.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"

namespace {

const QString kTitolTessimor = QStringLiteral("Tessimor");
const QString kTitolVeltara = QStringLiteral("Veltara");

struct Fallada {
  QString text;
};

QSqlQuery preparar(QSqlDatabase db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) throw Fallada{q.lastError().text()};
  return q;
}

void executarO(QSqlQuery& q, const QVariantList& valors) {
  QString error;
  if (!data::executar(q, valors, &error)) throw Fallada{error};
}

void executarO(QSqlDatabase db, const QString& sql, const QVariantList& valors) {
  QString error;
  if (!data::executar(db, sql, valors, &error)) throw Fallada{error};
}

int boolea(bool b) { return b ? 1 : 0; }

// A whole number typed in a range box, or nothing.
std::optional<qlonglong> numero(const QString& text) {
  bool ok = false;
  const qlonglong n = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

void limit(FiltreSql& f, const QString& camp, const QString& op, const QVariant& v) {
  f.Text += QStringLiteral(" AND \"%1\" %2 ?").arg(camp, op);
  f.Valors << v;
}

void limitNumero(FiltreSql& f, const QString& camp, const QString& op, const QString& text) {
  if (auto n = numero(text)) limit(f, camp, op, *n);
}

void limitData(FiltreSql& f, const QString& camp, const QString& op, const QString& text) {
  const QDate d = llegirData(text);
  if (d.isValid()) limit(f, camp, op, data::dataSql(d));
}

const QStringList& campsCartera() {
  static const QStringList c{QStringLiteral("Empresa"),
                             QStringLiteral("Factura"),
                             QStringLiteral("Esp"),
                             QStringLiteral("DataFactura"),
                             QStringLiteral("Venciment"),
                             QStringLiteral("FacturaClient"),
                             QStringLiteral("Codi"),
                             QStringLiteral("DataVenciment"),
                             QStringLiteral("ImportVenciment"),
                             QStringLiteral("Cobrada/Pagada"),
                             QStringLiteral("CompteCaixa"),
                             QStringLiteral("Descomptes"),
                             QStringLiteral("CompteDemores"),
                             QStringLiteral("Comptabilitzat"),
                             QStringLiteral("Descomptat"),
                             QStringLiteral("DataRegistre"),
                             QStringLiteral("TipusPagament"),
                             QStringLiteral("Remesa"),
                             QStringLiteral("UltimaRemesa")};
  return c;
}

// The columns, each qualified by `taula` unless it is empty.
QString columnesCartera(const QString& taula) {
  QStringList l;
  for (const QString& c : campsCartera())
    l << (taula.isEmpty() ? QStringLiteral("\"%1\"").arg(c)
                          : QStringLiteral("%1.\"%2\"").arg(taula, c));
  return l.join(QStringLiteral(", "));
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// An amount column: a number as stored, or a text in the Catalan form that an
// earlier writer left there.
std::optional<double> importDe(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::QString) return llegirImport(v.toString());
  bool ok = false;
  const double x = v.toDouble(&ok);
  return ok ? std::optional<double>(x) : std::nullopt;
}

Venciment llegirVenciment(const QSqlQuery& q) {
  const QSqlRecord r = q.record();
  auto v = [&](const char* nom) { return r.value(QString::fromUtf8(nom)); };
  Venciment x;
  x.Factura = v("Factura").toInt();
  x.DataFactura = data::dataDeSql(v("DataFactura"));
  x.Codi = text(v("Codi"));
  if (r.indexOf(QStringLiteral("Nom")) >= 0) x.Nom = text(v("Nom"));
  x.Esp = v("Esp").toBool();
  x.FacturaClient = v("FacturaClient").toBool();
  x.NumVenciment = v("Venciment").toInt();
  x.DataVenciment = data::dataDeSql(v("DataVenciment"));
  x.Import = v("ImportVenciment").toDouble();
  x.Cobrada = v("Cobrada/Pagada").toBool();
  x.Comptabilitzat = v("Comptabilitzat").toBool();
  x.Descomptat = v("Descomptat").toBool();
  x.UltimaRemesa = v("UltimaRemesa").toBool();
  x.Remesa = text(v("Remesa"));
  x.CompteCaixa = text(v("CompteCaixa"));
  x.Descomptes = importDe(v("Descomptes"));
  x.CompteDemores = text(v("CompteDemores"));
  x.DataRegistre = text(v("DataRegistre"));
  x.TipusPagament = text(v("TipusPagament"));
  return x;
}

// The bill account of a discounted item: 441/431 for customers, 411/401 for suppliers.
QString compteEfectes(const Venciment& v, bool deClients, int digits) {
  if (deClients)
    return compteFix(
        v.Codi.startsWith(QLatin1String("440")) ? QStringLiteral("441") : QStringLiteral("431"),
        digits);
  return compteFix(
      v.Codi.startsWith(QLatin1String("410")) ? QStringLiteral("411") : QStringLiteral("401"),
      digits);
}

LiniaReserva linia(int apunt, const QString& subcompte, bool aDeure, double import,
                   const QString& prefix, const Venciment& v, bool contrapartida) {
  LiniaReserva l;
  l.Apunt = apunt;
  l.Subcompte = subcompte.trimmed();
  (aDeure ? l.Deure : l.Haver) = import;
  // The column holds 30 characters.
  l.Concepte = (prefix + etiquetaVenciment(v)).left(30);
  if (contrapartida) l.Contrapartida = v.Codi.trimmed();
  return l;
}

}  // namespace

ContextCartera ContextCartera::deEstat() {
  const EstatTreball& e = estat();
  ContextCartera c;
  c.Comptabilitat = e.BDComptabilitat();
  c.Facturacio = e.BDFacturacio();
  c.Temporal = e.BDTemporal();
  c.Empresa = e.Empresa;
  c.DadesEmpresa = e.DadesEmpresa;
  c.AnyTreball = e.AnyTreball;
  c.Digits = e.DigitsComptabilitat;
  c.Decimals = e.DecimalsTreball;
  return c;
}

FiltreSql filtreCartera(const CriterisCartera& c, bool ambRemesa) {
  FiltreSql f;
  limit(f, QStringLiteral("FacturaClient"), QStringLiteral("="), boolea(c.Cobrar));
  limit(f, QStringLiteral("Esp"), QStringLiteral("="), boolea(c.Especial));
  if (c.PCobrar) f.Text += QStringLiteral(" AND COALESCE(\"Cobrada/Pagada\", 0) = 0");
  if (c.Descomptats) f.Text += QStringLiteral(" AND \"Descomptat\" = 1");
  if (c.Cobrats) f.Text += QStringLiteral(" AND \"Cobrada/Pagada\" = 1");
  if (c.Comptabilitzats) f.Text += QStringLiteral(" AND \"Comptabilitzat\" = 1");
  limitNumero(f, QStringLiteral("Codi"), QStringLiteral(">="), c.ClientI);
  limitNumero(f, QStringLiteral("Codi"), QStringLiteral("<="), c.ClientF);
  limitNumero(f, QStringLiteral("Factura"), QStringLiteral(">="), c.FacturaI);
  limitNumero(f, QStringLiteral("Factura"), QStringLiteral("<="), c.FacturaF);
  limitData(f, QStringLiteral("DataFactura"), QStringLiteral(">="), c.DataI);
  limitData(f, QStringLiteral("DataFactura"), QStringLiteral("<="), c.DataF);
  limitData(f, QStringLiteral("DataVenciment"), QStringLiteral(">="), c.DataVI);
  limitData(f, QStringLiteral("DataVenciment"), QStringLiteral("<="), c.DataVF);
  if (ambRemesa && c.Remesa) f.Text += QStringLiteral(" AND \"UltimaRemesa\" = 1");
  return f;
}

bool esCampOrdre(const QString& camp) { return campsCartera().contains(camp) || camp == "Nom"; }

QList<Venciment> llistarCartera(const ContextCartera& ctx, const CriterisCartera& c,
                                const QString& campOrdre, QString* error) {
  QList<Venciment> r;
  const FiltreSql f = filtreCartera(c);
  // The criteria name Cartera's columns; the join's table has no column of those names
  // but Empresa, so the filter is applied in a subquery over Cartera alone.
  const QString tercers = c.Cobrar ? QStringLiteral("Clients") : QStringLiteral("Proveïdors");
  const QString codiTercer =
      c.Cobrar ? QStringLiteral("CodiDeClient") : QStringLiteral("CodiDeProveïdor");
  const QString ordre = esCampOrdre(campOrdre) ? campOrdre : QStringLiteral("DataVenciment");
  QSqlQuery q(ctx.Facturacio);
  const QString sql =
      QStringLiteral(
          "SELECT %1, t.\"Nom\" AS \"Nom\" FROM (SELECT * FROM \"Cartera\" WHERE \"Empresa\" = "
          "?%2) "
          "AS c INNER JOIN \"%3\" AS t ON t.\"%4\" = c.\"Codi\" WHERE t.\"Empresa\" = ? "
          "ORDER BY \"%5\", c.rowid")
          .arg(columnesCartera(QStringLiteral("c")), f.Text, tercers, codiTercer, ordre);
  QVariantList valors{ctx.Empresa};
  valors << f.Valors << ctx.DadesEmpresa;
  if (!q.prepare(sql) || !data::executar(q, valors, error)) {
    if (error && error->isEmpty()) *error = q.lastError().text();
    return r;
  }
  while (q.next()) r << llegirVenciment(q);
  return r;
}

double totalCartera(const ContextCartera& ctx, const CriterisCartera& c) {
  const FiltreSql f = filtreCartera(c);
  QVariantList valors{ctx.Empresa};
  valors << f.Valors;
  return data::valor(ctx.Facturacio,
                     QStringLiteral("SELECT SUM(\"ImportVenciment\") FROM \"Cartera\" WHERE "
                                    "\"Empresa\" = ?") +
                         f.Text,
                     valors, 0.0)
      .toDouble();
}

ParametresInicials parametresInicials(const ContextCartera& ctx, bool cobrar, bool especial) {
  ParametresInicials p;
  const QString yy = QString::number(ctx.AnyTreball % 100).rightJustified(2, u'0');
  p.DataI = p.DataVI = QStringLiteral("01/01/") + yy;
  p.DataF = p.DataVF = QStringLiteral("31/12/") + yy;
  p.FacturaI = QStringLiteral("1");
  p.FacturaF = QStringLiteral("9999999");
  QSqlQuery q(ctx.Facturacio);
  if (!q.prepare(QStringLiteral(
          "SELECT MIN(\"DataFactura\"), MAX(\"DataFactura\"), MIN(\"DataVenciment\"), "
          "MAX(\"DataVenciment\"), MIN(\"Factura\"), MAX(\"Factura\"), COUNT(*) FROM \"Cartera\" "
          "WHERE \"Empresa\" = ? AND \"FacturaClient\" = ? AND \"Esp\" = ?")) ||
      !data::executar(q, {ctx.Empresa, boolea(cobrar), boolea(especial)}) || !q.next() ||
      q.value(6).toInt() == 0)
    return p;
  p.DataI = textData(data::dataDeSql(q.value(0)));
  p.DataF = textData(data::dataDeSql(q.value(1)));
  p.DataVI = textData(data::dataDeSql(q.value(2)));
  p.DataVF = textData(data::dataDeSql(q.value(3)));
  p.FacturaI = q.value(4).toString();
  p.FacturaF = q.value(5).toString();
  return p;
}

QString FacturaNoComptabilitzada(const ContextCartera& ctx, int32_t factura, int any,
                                 const QString& codi, bool especial) {
  const QVariant n = data::valor(
      ctx.Comptabilitat,
      QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? "
                     "AND \"Factura\" = ? AND \"Esp\" = ? AND \"TipusAssentament\" = 'F' AND "
                     "\"Subcompte\" = ?"),
      {ctx.Empresa, any, factura, boolea(especial), codi.trimmed()}, 0);
  if (n.toInt() > 0) return QString();
  return QStringLiteral(" (") + QString::number(factura) + QStringLiteral(") ");
}

bool omplirSeleccio(const ContextCartera& ctx, const QList<Venciment>& items, QString* error) {
  try {
    data::Transaccio tr(ctx.Temporal);
    if (!tr.ok()) throw Fallada{tr.error()};
    executarO(ctx.Temporal, QStringLiteral("DELETE FROM \"Cartera\""), {});
    QStringList marques;
    for (int i = 0; i < campsCartera().size(); ++i) marques << QStringLiteral("?");
    QSqlQuery ins = preparar(
        ctx.Temporal, QStringLiteral("INSERT INTO \"Cartera\" (%1) VALUES (%2)")
                          .arg(columnesCartera(QString()), marques.join(QStringLiteral(", "))));
    for (const Venciment& v : items) {
      bool esNumero = false;
      const qlonglong codi = v.Codi.toLongLong(&esNumero);
      executarO(
          ins, {ctx.Empresa, v.Factura, boolea(v.Esp), data::dataSql(v.DataFactura), v.NumVenciment,
                boolea(v.FacturaClient), esNumero ? QVariant(codi) : QVariant(v.Codi),
                data::dataSql(v.DataVenciment), v.Import, boolea(v.Cobrada), v.CompteCaixa,
                v.Descomptes ? QVariant(*v.Descomptes) : QVariant(), v.CompteDemores,
                boolea(v.Comptabilitzat), boolea(v.Descomptat), v.DataRegistre, v.TipusPagament,
                v.Remesa, boolea(v.UltimaRemesa)});
    }
    QString e;
    if (!tr.commit(&e)) throw Fallada{e};
  } catch (const Fallada& f) {
    if (error) *error = f.text;
    return false;
  }
  return true;
}

QList<Venciment> llegirSeleccio(const ContextCartera& ctx) {
  QList<Venciment> r;
  QSqlQuery q(ctx.Temporal);
  if (!q.exec(QStringLiteral("SELECT * FROM \"Cartera\" ORDER BY rowid"))) return r;
  while (q.next()) r << llegirVenciment(q);
  return r;
}

QString comprovarSeleccio(const ContextCartera& ctx, const QList<Venciment>& items, bool especial) {
  QString noComptabilitzades;
  int descomptats = 0, noDescomptats = 0, cobrats = 0, comptabilitzats = 0;
  for (const Venciment& v : items) {
    noComptabilitzades +=
        FacturaNoComptabilitzada(ctx, v.Factura, v.DataFactura.year(), v.Codi, especial);
    (v.Descomptat ? descomptats : noDescomptats)++;
    if (v.Cobrada) ++cobrats;
    if (v.Comptabilitzat) ++comptabilitzats;
  }
  if (!noComptabilitzades.isEmpty())
    return QStringLiteral("Les factures '") + noComptabilitzades +
           QStringLiteral(
               "' encara no han estat comptabilitzades. Primer s'han de comptabilitzar per poder "
               "cobrar o descomptar els venciments");
  if (descomptats > 0 && noDescomptats > 0)
    return QStringLiteral(
        "En els venciments seleccionats, hi han venciments descomptats i venciments que no, "
        "s'haurien de seleccionar per seperat.");
  if (cobrats > 0) return QStringLiteral("No es poden cobrar venciments que ja estan cobrats.");
  if (items.isEmpty()) return QStringLiteral("No s'ha seleccionat cap venciment");
  if (comptabilitzats > 0) return QStringLiteral("No es poden marcar els ja comptabilitzats.");
  return QString();
}

double importInteres(const QString& text, int decimals) {
  return data::llegirImport(text, decimals).value_or(0.0);
}

QList<double> quotesInteres(double interes, const QList<Venciment>& items, int decimals) {
  QList<double> r;
  double pes = 0;
  for (const Venciment& v : items) pes += std::fabs(data::arrodonir(v.Import, decimals));
  double repartit = 0;
  for (qsizetype i = 0; i < items.size(); ++i) {
    double quota;
    if (i + 1 == items.size()) {
      quota = data::arrodonir(interes - repartit, decimals);
    } else {
      const double part = pes > 0 ? std::fabs(data::arrodonir(items.at(i).Import, decimals)) / pes
                                  : 1.0 / static_cast<double>(items.size());
      quota = data::arrodonir(interes * part, decimals);
    }
    repartit = data::arrodonir(repartit + quota, decimals);
    r << quota;
  }
  return r;
}

QString textImportCartera(const std::optional<double>& import, int decimals) {
  if (!import) return QString();
  return formatarImport(*import, decimals).value_or(QString::number(*import));
}

QString compteFix(const QString& prefix, int digits) {
  return prefix + QString(qMax(0, digits - static_cast<int>(prefix.size())), u'0');
}

QString etiquetaVenciment(const Venciment& v) {
  return QString::number(v.Factura) + QStringLiteral(" V") + QString::number(v.NumVenciment) +
         textData(v.DataVenciment);
}

QDate dataRegistre(const DadesReserva& d, const Venciment& v) {
  const QDate typed = llegirData(d.DataR);
  return typed.isValid() ? typed : v.DataVenciment;
}

QList<LiniaReserva> liniesCobrament(const Venciment& v, const DadesReserva& d, double interes,
                                    int digits, int decimals) {
  QList<LiniaReserva> r;
  const bool c = d.DeClients;
  const double import = data::arrodonir(v.Import, decimals);
  if (!v.Descomptat) {
    const QString prefix = c ? QStringLiteral("Cob. Fra ") : QStringLiteral("Pag. Fra ");
    r << linia(1, v.Codi, !c, import, prefix, v, false)
      << linia(2, d.SubcCaixa, c, import, prefix, v, true);
  } else {
    const QString prefix = QStringLiteral("Efectes Fra ");
    r << linia(1, compteEfectes(v, c, digits), !c, import, prefix, v, true)
      << linia(2, compteFix(QStringLiteral("5208"), digits), c, import, prefix, v, true);
  }
  interes = data::arrodonir(interes, decimals);
  if (interes != 0) {
    const QString prefix = QStringLiteral("Int.Cob.Fra ");
    r << linia(3, d.SubcCaixa, false, interes, prefix, v, true)
      << linia(4, d.Interessos, true, interes, prefix, v, true);
  }
  return r;
}

QList<LiniaReserva> liniesDescompte(const Venciment& v, const DadesReserva& d, int digits,
                                    int decimals) {
  const bool c = d.DeClients;
  const double import = data::arrodonir(v.Import, decimals);
  const QString efectes = QStringLiteral("Efectes Fra ");
  return {linia(1, v.Codi, !c, import, efectes, v, false),
          linia(2, compteEfectes(v, c, digits), c, import, efectes, v, true),
          linia(3, compteFix(QStringLiteral("5208"), digits), !c, import, efectes, v, true),
          linia(4, d.SubcCaixa, c, import,
                c ? QStringLiteral("Cob. Fra ") : QStringLiteral("Pag. Fra "), v, true)};
}

namespace {

// The refusal of a booking with neither action chosen.
QString senseAccio(const DadesReserva& d) {
  QString opcions = d.DeClients ? QStringLiteral("\"Marcar com a cobrats i comptabilitzar\"")
                                : QStringLiteral("\"Marcar com a pagats i comptabilitzar\"");
  if (!d.Descomptats) opcions += QStringLiteral(" o \"Marcar com a descomptats i comptabilitzar\"");
  return QStringLiteral(
             "No s'ha triat cap acció: cal marcar %1. Sense cap acció no es comptabilitza ni es "
             "marca cap venciment.")
      .arg(opcions);
}

}  // namespace

Refus validarReserva(const ContextCartera& ctx, const DadesReserva& d) {
  if (!d.Marcar && !d.MarcarDescomptats) return {kTitolVeltara, senseAccio(d)};
  const QDate data = llegirData(d.DataR);
  if (data.isValid() && data.year() != ctx.AnyTreball)
    return {kTitolTessimor,
            QStringLiteral("L'Any de treball es diferent al de la data de registre.")};
  // An interest typed that is no amount is refused, never booked as none.
  if (!d.TPInteres.trimmed().isEmpty() && !data::llegirImport(d.TPInteres))
    return {kTitolVeltara,
            QStringLiteral("L'import dels interessos no és correcte: ") + d.TPInteres.trimmed()};
  auto existeix = [&](const QString& codi) {
    return data::valor(ctx.Comptabilitat,
                       QStringLiteral("SELECT COUNT(*) FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                                      "\"AnyTreball\" = ? AND length(\"Codi\") = ? AND "
                                      "\"Codi\" = ?"),
                       {ctx.Empresa, ctx.AnyTreball, ctx.Digits, codi}, 0)
               .toInt() > 0;
  };
  const bool ambSubcomptes =
      data::valor(ctx.Comptabilitat,
                  QStringLiteral("SELECT COUNT(*) FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                                 "\"AnyTreball\" = ? AND length(\"Codi\") = ?"),
                  {ctx.Empresa, ctx.AnyTreball, ctx.Digits}, 0)
          .toInt() > 0;
  if (!ambSubcomptes) return {};
  const bool interes = importInteres(d.TPInteres, ctx.Decimals) != 0;
  // The interest lines of a discounted bill go through the cash subaccount
  // too, so it is checked like any other account of the entry.
  bool falta = (!d.Descomptats || interes) && !existeix(d.SubcCaixa.trimmed());
  if (interes && !existeix(d.Interessos.trimmed())) falta = true;
  if (falta)
    return {kTitolVeltara, QStringLiteral("El subcompte de caixa o el d'interessos és inexistent")};
  return {};
}

namespace {

// Writes and posts the entries of the scratch rows; throws on any failure.
int escriureAssentaments(const ContextCartera& ctx, const DadesReserva& d,
                         const QList<Venciment>& items, const QList<double>& interessos,
                         const ProgresReserva& progres) {
  std::map<int, std::unique_ptr<PlaComptes>> plans;
  QSqlQuery ins = preparar(
      ctx.Comptabilitat,
      QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                     "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", \"Concepte\", "
                     "\"Contrapartida\", \"Factura\", \"Document\", \"Projecte\", "
                     "\"TipusAssentament\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', "
                     "'C')"));
  QSqlQuery maxim = preparar(
      ctx.Comptabilitat, QStringLiteral("SELECT MAX(\"Assentament\") FROM \"Apunts\" WHERE "
                                        "\"Empresa\" = ? AND \"AnyTreball\" = ? AND \"Esp\" = ?"));
  int n = 0;
  const int total = static_cast<int>(items.size());
  for (const Venciment& v : items) {
    const double interes = interessos.at(n);
    const QDate data = dataRegistre(d, v);
    if (!data.isValid())
      throw Fallada{QStringLiteral("El venciment %1 no té data.").arg(etiquetaVenciment(v))};
    ++n;
    if (progres) progres(n, total, QStringLiteral("Comptabilitzant ..."));
    const int any = data.year();
    executarO(maxim, {ctx.Empresa, any, boolea(v.Esp)});
    const int32_t numero = (maxim.next() ? maxim.value(0).toInt() : 0) + 1;
    maxim.finish();
    auto& pla = plans[any];
    if (!pla) pla = std::make_unique<PlaComptes>(ctx.Comptabilitat, ctx.Empresa, any, ctx.Decimals);
    const QList<LiniaReserva> linies =
        d.MarcarDescomptats ? liniesDescompte(v, d, ctx.Digits, ctx.Decimals)
                            : liniesCobrament(v, d, interes, ctx.Digits, ctx.Decimals);
    for (const LiniaReserva& l : linies) {
      QString error;
      if (!ActualitzarSaldosPla(*pla, l.Subcompte, data.month(), l.Deure, l.Haver, true, !v.Esp,
                                &error))
        throw Fallada{kErrorActualitzacioPla + QStringLiteral("\n") + error};
      executarO(ins, {ctx.Empresa, numero, l.Apunt, boolea(v.Esp), any, data::dataSql(data),
                      l.Subcompte, l.Deure, l.Haver, l.Concepte, l.Contrapartida, v.Factura});
    }
  }
  return n;
}

// The state columns of a due item that a booking writes, in this order.
const QStringList& campsEstat() {
  static const QStringList c{QStringLiteral("Cobrada/Pagada"), QStringLiteral("CompteCaixa"),
                             QStringLiteral("Descomptes"),     QStringLiteral("CompteDemores"),
                             QStringLiteral("Descomptat"),     QStringLiteral("Comptabilitzat"),
                             QStringLiteral("DataRegistre"),   QStringLiteral("TipusPagament"),
                             QStringLiteral("UltimaRemesa")};
  return c;
}

const QString kClauVenciment = QStringLiteral(
    "\"Empresa\" = ? AND \"Factura\" = ? AND \"DataFactura\" = ? AND \"FacturaClient\" = ? AND "
    "\"Esp\" = ? AND \"Venciment\" = ?");

QVariantList clauVenciment(const ContextCartera& ctx, const Venciment& v, bool deClients) {
  return {ctx.Empresa,       v.Factura,     data::dataSql(v.DataFactura),
          boolea(deClients), boolea(v.Esp), v.NumVenciment};
}

// What the marking changed, so that it can be put back when the entries
// cannot be committed after the marks were.
struct Desfer {
  QList<QPair<QVariantList, QVariantList>> venciments;  // key, previous state
  QList<QVariantList> factures;                         // headers set collected
};

// The new state of each due item, found by its key, and of its invoice once
// no instalment is open. An item that is gone, or no longer open, throws.
Desfer marcarVenciments(const ContextCartera& ctx, const DadesReserva& d,
                        const QList<Venciment>& items, const QList<double>& interessos,
                        const ProgresReserva& progres) {
  Desfer desfer;
  QStringList columnes;
  for (const QString& c : campsEstat()) columnes << u'"' + c + u'"';
  QSqlQuery abans =
      preparar(ctx.Facturacio, QStringLiteral("SELECT %1 FROM \"Cartera\" WHERE %2")
                                   .arg(columnes.join(QStringLiteral(", ")), kClauVenciment));
  // Still open: not collected, not posted, and not discounted when it is to be.
  QSqlQuery update = preparar(
      ctx.Facturacio,
      QStringLiteral("UPDATE \"Cartera\" SET \"Cobrada/Pagada\" = ?, \"CompteCaixa\" = ?, "
                     "\"Descomptes\" = ?, \"CompteDemores\" = ?, \"Descomptat\" = ?, "
                     "\"Comptabilitzat\" = CASE WHEN ? THEN \"Comptabilitzat\" ELSE 1 END, "
                     "\"DataRegistre\" = ?, \"TipusPagament\" = ?, \"UltimaRemesa\" = 0 WHERE ") +
          kClauVenciment +
          QStringLiteral(" AND COALESCE(\"Cobrada/Pagada\", 0) = 0 AND "
                         "COALESCE(\"Comptabilitzat\", 0) = 0 AND (? = 0 OR "
                         "COALESCE(\"Descomptat\", 0) = 0)"));
  QSqlQuery oberts = preparar(
      ctx.Facturacio,
      QStringLiteral("SELECT COUNT(*) FROM \"Cartera\" WHERE \"Empresa\" = ? AND \"Factura\" = ? "
                     "AND \"DataFactura\" = ? AND \"Esp\" = ? AND COALESCE(\"Cobrada/Pagada\", 0) "
                     "= 0 AND \"FacturaClient\" = ?"));
  const QString capcalera = d.DeClients ? QStringLiteral("Històric Factures Clients")
                                        : QStringLiteral("Històric Factures Proveïdors");
  const QString camp = d.DeClients ? QStringLiteral("Cobrada") : QStringLiteral("Pagada");
  QSqlQuery factura = preparar(
      ctx.Facturacio,
      QStringLiteral("UPDATE \"%1\" SET \"%2\" = 1 WHERE \"Empresa\" = ? AND \"Factura\" = ? AND "
                     "\"Data\" = ? AND \"Esp\" = ? AND COALESCE(\"%2\", 0) = 0")
          .arg(capcalera, camp));
  int n = 0;
  const int total = static_cast<int>(items.size());
  for (const Venciment& v : items) {
    const double interes = interessos.at(n);
    ++n;
    if (progres)
      progres(n, total,
              QStringLiteral("Venciment ") + v.Codi + QStringLiteral(" - ") +
                  textData(v.DataVenciment));
    const QVariantList clau = clauVenciment(ctx, v, d.DeClients);
    executarO(abans, clau);
    QVariantList previ;
    if (abans.next())
      for (int i = 0; i < campsEstat().size(); ++i) previ << abans.value(i);
    abans.finish();
    QVariantList valors{boolea(d.Marcar),
                        d.SubcCaixa,
                        interes != 0 ? QVariant(interes) : QVariant(0),
                        interes != 0 ? d.Interessos : QStringLiteral("0"),
                        boolea(d.MarcarDescomptats),
                        boolea(d.MarcarDescomptats),
                        textData(dataRegistre(d, v)),
                        d.TipusPagament};
    valors << clau << boolea(d.MarcarDescomptats);
    executarO(update, valors);
    if (update.numRowsAffected() != 1)
      throw Fallada{QStringLiteral("El venciment %1 no s'ha pogut marcar: ja no és pendent o ja no "
                                   "existeix.")
                        .arg(etiquetaVenciment(v))};
    desfer.venciments << qMakePair(clau, previ);
    const QVariant dataFactura = data::dataSql(v.DataFactura);
    executarO(oberts, {ctx.Empresa, v.Factura, dataFactura, boolea(v.Esp), boolea(d.DeClients)});
    const int queden = oberts.next() ? oberts.value(0).toInt() : 0;
    oberts.finish();
    if (queden == 0) {
      const QVariantList f{ctx.Empresa, v.Factura, dataFactura, boolea(v.Esp)};
      executarO(factura, f);
      if (factura.numRowsAffected() > 0) desfer.factures << f;
    }
  }
  return desfer;
}

// Puts back what marcarVenciments changed, in one transaction.
bool desferMarques(const ContextCartera& ctx, const DadesReserva& d, const Desfer& desfer,
                   QString* error) {
  try {
    data::Transaccio tr(ctx.Facturacio);
    if (!tr.ok()) throw Fallada{tr.error()};
    QStringList assignacions;
    for (const QString& c : campsEstat()) assignacions << u'"' + c + QStringLiteral("\" = ?");
    QSqlQuery estat =
        preparar(ctx.Facturacio, QStringLiteral("UPDATE \"Cartera\" SET %1 WHERE %2")
                                     .arg(assignacions.join(QStringLiteral(", ")), kClauVenciment));
    for (const auto& [clau, previ] : desfer.venciments) executarO(estat, previ + clau);
    QSqlQuery factura = preparar(
        ctx.Facturacio,
        QStringLiteral("UPDATE \"%1\" SET \"%2\" = 0 WHERE \"Empresa\" = ? AND \"Factura\" = ? AND "
                       "\"Data\" = ? AND \"Esp\" = ?")
            .arg(d.DeClients ? QStringLiteral("Històric Factures Clients")
                             : QStringLiteral("Històric Factures Proveïdors"),
                 d.DeClients ? QStringLiteral("Cobrada") : QStringLiteral("Pagada")));
    for (const QVariantList& f : desfer.factures) executarO(factura, f);
    QString e;
    if (!tr.commit(&e)) throw Fallada{e};
    return true;
  } catch (const Fallada& f) {
    if (error) *error = f.text;
    return false;
  }
}

}  // namespace

int AnyTancatReserva(const ContextCartera& ctx, const DadesReserva& d) {
  if (!d.Marcar && !d.MarcarDescomptats) return 0;
  for (const Venciment& v : llegirSeleccio(ctx)) {
    const QDate data = dataRegistre(d, v);
    if (data.isValid() && AnyTancat(ctx.Comptabilitat, ctx.Empresa, data.year(), !v.Esp))
      return data.year();
  }
  return 0;
}

ResultatReserva Comptabilitzar(const ContextCartera& ctx, const DadesReserva& d,
                               const ProgresReserva& progres) {
  ResultatReserva r;
  if (!d.Marcar && !d.MarcarDescomptats) {
    r.Ok = false;
    r.Titol = kTitolVeltara;
    r.Missatge = senseAccio(d);
    return r;
  }
  const QList<Venciment> items = llegirSeleccio(ctx);
  if (items.isEmpty()) return r;
  // The interest typed is the booking's: each item's entry and state carry its share.
  const QList<double> interessos =
      quotesInteres(importInteres(d.TPInteres, ctx.Decimals), items, ctx.Decimals);
  const QString noFet =
      QStringLiteral("\n\nNo s'ha comptabilitzat res: les dades queden com estaven.");
  Desfer desfer;
  try {
    data::Transaccio trComptabilitat(ctx.Comptabilitat);
    if (!trComptabilitat.ok()) throw Fallada{trComptabilitat.error()};
    r.Assentaments = escriureAssentaments(ctx, d, items, interessos, progres);
    data::Transaccio trFacturacio(ctx.Facturacio);
    if (!trFacturacio.ok()) throw Fallada{trFacturacio.error()};
    desfer = marcarVenciments(ctx, d, items, interessos, progres);
    // The marks commit first: entries without marks could be booked a second
    // time, and marks without entries can be put back.
    QString error;
    if (!trFacturacio.commit(&error)) throw Fallada{error};
    if (!trComptabilitat.commit(&error)) {
      QString errorDesfer;
      if (!desferMarques(ctx, d, desfer, &errorDesfer)) {
        r.Ok = false;
        r.Assentaments = 0;
        r.Titol = kTitolVeltara;
        r.Missatge = error +
                     QStringLiteral(
                         "\n\nNo s'ha guardat cap assentament, però els venciments han quedat "
                         "marcats i no s'han pogut tornar a l'estat d'abans:\n") +
                     errorDesfer;
        return r;
      }
      throw Fallada{error};
    }
  } catch (const Fallada& f) {
    r.Ok = false;
    r.Assentaments = 0;
    r.Titol = kTitolVeltara;
    r.Missatge = f.text + noFet;
  }
  return r;
}
