#include "masters/SubcomptesLogica.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>
#include <limits>

#include "data/BaseDades.h"
#include "data/Import.h"
#include "journal/Saldos.h"

namespace masters {

namespace {

const QStringList kClients = {QStringLiteral("430"), QStringLiteral("432"), QStringLiteral("433"),
                              QStringLiteral("434"), QStringLiteral("435"), QStringLiteral("440"),
                              QStringLiteral("445")};
const QStringList kProveidors = {QStringLiteral("400"), QStringLiteral("402"),
                                 QStringLiteral("403"), QStringLiteral("404"),
                                 QStringLiteral("405"), QStringLiteral("410")};

struct TaulaFacturacio {
  QString taula;
  QString codi;
  QString capcalera;  // invoice headers joined to the due items
  bool client;
};

TaulaFacturacio taulaDe(TipusSubcompte t) {
  if (t == TipusSubcompte::Client)
    return {QStringLiteral("Clients"), QStringLiteral("CodiDeClient"),
            QStringLiteral("Històric Factures Clients"), true};
  return {QStringLiteral("Proveïdors"), QStringLiteral("CodiDeProveïdor"),
          QStringLiteral("Històric Factures Proveïdors"), false};
}

// The customer or supplier number of a code made of digits.
std::optional<qint64> numeroDe(const QString& codi) {
  const QString t = codi.trimmed();
  if (t.isEmpty() || t.size() > 18) return std::nullopt;
  for (QChar c : t)
    if (!c.isDigit() || c.unicode() > 0x7F) return std::nullopt;
  return t.toLongLong();
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A statement the database rejects is a failure, not an empty answer.
bool preparar(QSqlQuery& q, const QString& sql, QString* error) {
  if (q.prepare(sql)) return true;
  if (error) *error = q.lastError().text();
  return false;
}

// A percentage box as a whole number: its value rounded half to even, 0 when
// it holds no number.
int enterDe(const QString& caixa) {
  const std::optional<double> llegit = data::llegirImport(caixa);
  if (!llegit) return 0;
  const double v = std::nearbyint(*llegit);
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int>(v);
}

// The first code after every code that begins with `prefix`.
QString seguentPrefix(const QString& prefix) {
  QString s = prefix;
  s[s.size() - 1] = QChar(s.at(s.size() - 1).unicode() + 1);
  return s;
}

QString dataText(const QVariant& v) {
  const QDate d = data::dataDeSql(v);
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : text(v);
}

}  // namespace

TipusSubcompte classificar(const QString& codi) {
  const QString tres = codi.trimmed().left(3);
  if (tres.size() < 3) return TipusSubcompte::Altre;
  if (kClients.contains(tres)) return TipusSubcompte::Client;
  if (kProveidors.contains(tres)) return TipusSubcompte::Proveidor;
  return TipusSubcompte::Altre;
}

QString completarCodi(const QString& text, int digits) {
  if (text.isEmpty() || text.back().isSpace()) return text.trimmed();
  QString t = text.trimmed();
  if (t.size() < digits) t.append(QString(digits - t.size(), QLatin1Char('0')));
  return t.left(digits);
}

FormaPagament FormaPagament::perDefecte() {
  FormaPagament f;
  f.parts = {QStringLiteral("01"), QStringLiteral("000"), QStringLiteral("000"),
             QStringLiteral("00"), QStringLiteral("00"),  QStringLiteral("00")};
  return f;
}

FormaPagament FormaPagament::llegir(const QString& text) {
  FormaPagament f;
  int posicio = 0;
  for (size_t i = 0; i < kAmplades.size(); ++i) {
    f.parts[i] = text.mid(posicio, kAmplades[i]);
    posicio += kAmplades[i];
  }
  return f;
}

QString FormaPagament::text() const {
  QString t;
  for (const QString& p : parts) t += p;
  return t;
}

ComprovacioFPag comprovarFormaPagament(int index, const QString& caixa) {
  ComprovacioFPag r;
  const QString t = caixa.trimmed();
  if (!t.isEmpty() && !esNumeric(t)) {
    r.missatge = QStringLiteral("Ha de ser un valor numèric");
    r.buidar = true;
    return r;
  }
  const int amplada = FormaPagament::kAmplades[static_cast<size_t>(index)];
  r.text = t.size() < amplada ? QString(amplada - t.size(), QLatin1Char('0')) + t : t;
  const double v = valorNumeric(r.text);
  if (index == 0 && v > 9)
    r.missatge = QStringLiteral("Ha de ser inferior o igual a 9");
  else if (index >= 3 && v > 30)
    r.missatge = QStringLiteral("Ha de ser inferior o igual a 30");
  return r;
}

bool nifSenseLletra(const QString& nif) {
  const QString t = nif.trimmed();
  return !t.isEmpty() && esNumeric(t);
}

QString SubcomptesLogica::ultimDelCompte(const QString& tresDigits) const {
  if (tresDigits.isEmpty()) return {};
  // A range on the code, so that the chart's index answers it.
  return data::valor(ctx_.comptabilitat,
                     QStringLiteral("SELECT \"Codi\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                                    "\"AnyTreball\" = ? AND \"Codi\" > ? AND \"Codi\" < ? "
                                    "ORDER BY \"Codi\" DESC LIMIT 1"),
                     {ctx_.empresa, ctx_.any, tresDigits, seguentPrefix(tresDigits)})
      .toString();
}

QString SubcomptesLogica::textUltim(const QString& tresDigits, const QString& codi) {
  return QStringLiteral("Ultim del compte ") + tresDigits + QStringLiteral(" --> ") + codi;
}

std::optional<QString> SubcomptesLogica::massaPatrimonial(const QString& codi) const {
  QSqlQuery q(ctx_.comptabilitat);
  q.setForwardOnly(true);
  q.prepare(
      QStringLiteral("SELECT \"Descripcio\" FROM \"MP\" WHERE \"Empresa\" = ? AND "
                     "(\"Compte\" = ? OR \"Compte\" = ?) ORDER BY rowid LIMIT 1"));
  if (!data::executar(q, {ctx_.empresa, codi.left(3), codi.left(4)}) || !q.next())
    return std::nullopt;
  return text(q.value(0));
}

ComprovacioCodi SubcomptesLogica::comprovarCodi(const QString& text) const {
  ComprovacioCodi r;
  r.codi = completarCodi(text, ctx_.digits);
  r.tipus = classificar(r.codi);
  if (r.codi.size() == ctx_.digits) {
    r.massa = massaPatrimonial(r.codi);
    if (!r.massa) {
      r.avis = {kAvisSenseMassa, kTitolTessimor, QStringLiteral("teSubcompte")};
      return r;
    }
  }
  QString error;
  const bool hiEs = existeix(r.codi, &error);
  if (!error.isEmpty()) {
    r.avis = {error, kTitolComptabilitat, QStringLiteral("teSubcompte")};
    return r;
  }
  if (hiEs) {
    r.avis = {kAvisJaExisteix, kTitolTessimor, QStringLiteral("teSubcompte")};
    return r;
  }
  if (r.tipus != TipusSubcompte::Altre) r.facturacio = dadesFacturacio(r.codi);
  return r;
}

Avis SubcomptesLogica::comprovarAcceptar(const QString& codi, const QString& descripcio) {
  if (!esNumeric(codi))
    return {QStringLiteral("El codi de subcompte ha de ser numèric."), kTitolComptabilitat,
            QStringLiteral("teSubcompte")};
  if (descripcio.trimmed().isEmpty())
    return {QStringLiteral("La descripció del subcompte no pot estar en blanc"),
            kTitolComptabilitat, QStringLiteral("teDescripcio")};
  return {};
}

bool SubcomptesLogica::existeix(const QString& codi, QString* error) const {
  QSqlQuery q(ctx_.comptabilitat);
  q.setForwardOnly(true);
  q.prepare(
      QStringLiteral("SELECT 1 FROM \"Pla\" WHERE \"Empresa\" = ? AND \"Codi\" = ? AND "
                     "\"AnyTreball\" = ?"));
  if (!data::executar(q, {ctx_.empresa, codi, ctx_.any}, error)) return false;
  return q.next();
}

std::optional<DadesFacturacio> SubcomptesLogica::dadesFacturacio(const QString& codi,
                                                                 QString* error) const {
  const TipusSubcompte tipus = classificar(codi);
  const std::optional<qint64> numero = numeroDe(codi);
  if (tipus == TipusSubcompte::Altre || !numero) return std::nullopt;
  const TaulaFacturacio t = taulaDe(tipus);
  QString sql = QStringLiteral(
      "SELECT \"Nom\", \"nif\", \"adreça\", \"població\", \"codipostal\", \"Província\", "
      "\"FormaPagament\", \"%Descompte\", \"%PagAvançat\"");
  if (t.client)
    sql += QStringLiteral(", \"CodiBanc\", \"CodiSucursal\", \"CompteCorrent\", \"DigitControl\"");
  sql += QStringLiteral(" FROM \"%1\" WHERE \"Empresa\" = ? AND \"%2\" = ?").arg(t.taula, t.codi);
  QSqlQuery q(ctx_.facturacio);
  q.setForwardOnly(true);
  if (!preparar(q, sql, error) || !data::executar(q, {ctx_.dadesEmpresa, *numero}, error))
    return std::nullopt;
  if (!q.next()) return std::nullopt;
  DadesFacturacio d;
  d.nom = text(q.value(0));
  d.nif = text(q.value(1));
  d.adreca = text(q.value(2));
  d.poblacio = text(q.value(3));
  d.codiPostal = text(q.value(4));
  d.provincia = text(q.value(5));
  d.formaPagament = FormaPagament::llegir(text(q.value(6)));
  d.descompte = text(q.value(7));
  d.prontePagament = text(q.value(8));
  if (t.client) {
    d.banc = text(q.value(9));
    d.sucursal = text(q.value(10));
    d.compteCorrent = text(q.value(11));
    d.digitControl = text(q.value(12));
  }
  return d;
}

std::vector<Venciment> SubcomptesLogica::venciments(const QString& codi, QString* error) const {
  std::vector<Venciment> v;
  const TipusSubcompte tipus = classificar(codi);
  const std::optional<qint64> numero = numeroDe(codi);
  if (tipus == TipusSubcompte::Altre || !numero) return v;
  const TaulaFacturacio t = taulaDe(tipus);
  // The series is part of an invoice's identity: an official and a special
  // invoice may share number and date.
  const QString sql =
      QStringLiteral(
          "SELECT c.\"Factura\", c.\"DataFactura\", c.\"ImportVenciment\", c.\"DataVenciment\", "
          "c.\"Cobrada/Pagada\" FROM \"Cartera\" c JOIN \"%1\" h ON h.\"Empresa\" = c.\"Empresa\" "
          "AND h.\"Factura\" = c.\"Factura\" AND h.\"Data\" = c.\"DataFactura\" "
          "AND h.\"Esp\" = c.\"Esp\" WHERE c.\"FacturaClient\" = ? AND c.\"Empresa\" = ? "
          "AND h.\"%2\" = ?")
          .arg(t.capcalera, t.codi);
  QSqlQuery q(ctx_.facturacio);
  q.setForwardOnly(true);
  if (!preparar(q, sql, error) ||
      !data::executar(q, {t.client ? 1 : 0, ctx_.empresa, *numero}, error))
    return v;
  while (q.next()) {
    Venciment r;
    r.factura = text(q.value(0));
    r.dataFactura = dataText(q.value(1));
    r.import = formatMascara(q.value(2).toDouble(), QStringLiteral("#,##0.00"));
    r.dataVenciment = dataText(q.value(3));
    r.cobrat = q.value(4).toInt() != 0 ? QStringLiteral("Si") : QStringLiteral("No");
    v.push_back(r);
  }
  return v;
}

bool SubcomptesLogica::carregar(const QString& codi, SubcompteCarregat* r, QString* error) const {
  *r = SubcompteCarregat{};
  QSqlQuery q(ctx_.comptabilitat);
  q.setForwardOnly(true);
  q.prepare(
      QStringLiteral("SELECT \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                     "\"Codi\" = ? AND \"AnyTreball\" = ?"));
  if (!data::executar(q, {ctx_.empresa, codi, ctx_.any}, error)) return false;
  if (!q.next()) return true;
  r->existeix = true;
  r->codi = text(q.value(0));
  r->titol = text(q.value(1));
  if (classificar(r->codi) == TipusSubcompte::Altre) return true;
  QString e;
  r->facturacio = dadesFacturacio(r->codi, &e);
  if (!e.isEmpty()) {
    if (error) *error = e;
    return false;
  }
  if (r->facturacio) {
    r->venciments = venciments(r->codi, &e);
    if (!e.isEmpty()) {
      if (error) *error = e;
      return false;
    }
  }
  return true;
}

bool SubcomptesLogica::escriurePla(const Subcompte& s, QString* error) const {
  const QString titol = s.descripcio.toUpper().left(50);
  QString e;
  const bool hiEs = existeix(s.codi, &e);
  if (!e.isEmpty()) {
    if (error) *error = e;
    return false;
  }
  if (hiEs) {
    // An existing row keeps its balances: only its title changes.
    return data::executar(ctx_.comptabilitat,
                          QStringLiteral("UPDATE \"Pla\" SET \"Titol\" = ? WHERE \"Empresa\" = ? "
                                         "AND \"Codi\" = ? AND \"AnyTreball\" = ?"),
                          {titol, ctx_.empresa, s.codi, ctx_.any}, error);
  }
  QStringList columnes = {QStringLiteral("\"Empresa\""), QStringLiteral("\"AnyTreball\""),
                          QStringLiteral("\"Codi\""), QStringLiteral("\"Titol\"")};
  QVariantList valors = {ctx_.empresa, ctx_.any, s.codi, titol};
  for (bool oficial : {true, false}) {
    for (int mes = 0; mes <= 12; ++mes) {
      for (bool deure : {true, false}) {
        columnes << QLatin1Char('"') + PlaComptes::columna(deure, mes, oficial) + QLatin1Char('"');
        valors << 0.0;
      }
    }
  }
  QStringList marques;
  for (qsizetype i = 0; i < columnes.size(); ++i) marques << QStringLiteral("?");
  return data::executar(
      ctx_.comptabilitat,
      QStringLiteral("INSERT INTO \"Pla\" (%1) VALUES (%2)")
          .arg(columnes.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
      valors, error);
}

bool SubcomptesLogica::escriureFacturacio(const Subcompte& s, TipusSubcompte tipus,
                                          QString* error) const {
  const TaulaFacturacio t = taulaDe(tipus);
  const std::optional<qint64> numero = numeroDe(s.codi);
  if (!numero) {
    if (error) *error = QStringLiteral("El codi de subcompte ha de ser numèric.");
    return false;
  }
  const DadesFacturacio& d = s.dades;
  const QString nom = s.descripcio.toUpper().left(50);
  // Written on every save, in this order.
  QStringList columnes = {QStringLiteral("Empresa"),       t.codi,
                          QStringLiteral("Nom"),           QStringLiteral("nif"),
                          QStringLiteral("adreça"),        QStringLiteral("població"),
                          QStringLiteral("codipostal"),    QStringLiteral("Província"),
                          QStringLiteral("FormaPagament"), QStringLiteral("%Descompte"),
                          QStringLiteral("%PagAvançat")};
  QVariantList valors = {ctx_.dadesEmpresa,
                         *numero,
                         nom,
                         d.nif.toUpper().left(12),
                         d.adreca.toUpper().left(50),
                         d.poblacio.toUpper().left(50),
                         d.codiPostal.left(5),
                         d.provincia.left(20),
                         d.formaPagament.text().left(14),
                         enterDe(d.descompte),
                         enterDe(d.prontePagament)};
  if (t.client) {
    columnes << QStringLiteral("CodiBanc") << QStringLiteral("CodiSucursal")
             << QStringLiteral("CompteCorrent") << QStringLiteral("DigitControl");
    valors << d.banc.left(4) << d.sucursal.left(4) << d.compteCorrent.left(10)
           << d.digitControl.left(2);
  }

  QSqlQuery q(ctx_.facturacio);
  q.setForwardOnly(true);
  q.prepare(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"Empresa\" = ? AND \"%2\" = ?")
                .arg(t.taula, t.codi));
  if (!data::executar(q, {ctx_.dadesEmpresa, *numero}, error)) return false;
  const bool existeix = q.next();
  q.finish();

  if (existeix) {
    // Every other field of an existing row stays as the invoicing program left it.
    QStringList assignacions;
    for (const QString& c : columnes) assignacions << QStringLiteral("\"%1\" = ?").arg(c);
    valors << ctx_.dadesEmpresa << *numero;
    return data::executar(
        ctx_.facturacio,
        QStringLiteral("UPDATE \"%1\" SET %2 WHERE \"Empresa\" = ? AND \"%3\" = ?")
            .arg(t.taula, assignacions.join(QStringLiteral(", ")), t.codi),
        valors, error);
  }

  const QString buit = QStringLiteral("");
  columnes << QStringLiteral("NomComercial") << QStringLiteral("Pais")
           << QStringLiteral("NomDeContacte") << QStringLiteral("CàrrecContacte")
           << QStringLiteral("Telèfon") << QStringLiteral("Fax") << QStringLiteral("Email")
           << QStringLiteral("Notes");
  valors << nom << buit << buit << buit << buit << buit << buit << buit;
  if (t.client) {
    columnes << QStringLiteral("CòpiesFactura") << QStringLiteral("TarifaPreus")
             << QStringLiteral("AlbaransAmbPreus") << QStringLiteral("RecàrrecEquivalència")
             << QStringLiteral("ImpNota") << QStringLiteral("ImpMonRef");
    valors << 1 << 1 << true << false << false << false;
    for (const char* c : {"Transportista", "NomEntrega", "AdreçaEntrega", "PoblacioEntrega",
                          "ProvinciaEntrega", "CodiPostalEntrega", "Telèfon1", "Portàtil"}) {
      columnes << QString::fromUtf8(c);
      valors << buit;
    }
  } else {
    columnes << QStringLiteral("Telèfon2") << QStringLiteral("Mòbil")
             << QStringLiteral("TarifaPreus");
    valors << buit << buit << 0;
  }
  QStringList cometes, marques;
  for (const QString& c : columnes) {
    cometes << QStringLiteral("\"%1\"").arg(c);
    marques << QStringLiteral("?");
  }
  return data::executar(
      ctx_.facturacio,
      QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
          .arg(t.taula, cometes.join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
      valors, error);
}

ResultatDesar SubcomptesLogica::desar(const Subcompte& s) const {
  ResultatDesar r;
  const TipusSubcompte tipus = classificar(s.codi);
  data::Transaccio comptabilitat(ctx_.comptabilitat);
  if (!comptabilitat.ok()) {
    r.error = comptabilitat.error();
    return r;
  }
  if (!escriurePla(s, &r.error)) return r;
  if (tipus != TipusSubcompte::Altre) {
    data::Transaccio facturacio(ctx_.facturacio);
    if (!facturacio.ok()) {
      r.error = facturacio.error();
      return r;
    }
    if (!escriureFacturacio(s, tipus, &r.error)) return r;
    // The invoicing row is committed only once the chart row is written; the
    // chart's commit follows, so a failure between the two leaves a customer
    // or supplier row that the next attempt finds and rewrites.
    if (!facturacio.commit(&r.error)) return r;
    if (!comptabilitat.commit(&r.error)) {
      r.parcial = true;
      return r;
    }
    r.ok = true;
    return r;
  }
  r.ok = comptabilitat.commit(&r.error);
  return r;
}

QString SubcomptesLogica::seguentCodi(const QString& codi) {
  const std::optional<qint64> n = numeroDe(codi);
  return n ? QString::number(*n + 1) : QString();
}

}  // namespace masters
