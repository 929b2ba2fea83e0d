#include "journal/CriterisLogica.h"

#include <QRegularExpression>
#include <cmath>

#include "data/BaseDades.h"
#include "data/CriterisText.h"
#include "data/Import.h"
#include "shell/Entrada.h"

namespace {

enum class Forma { Data, Numero, Text };

Forma formaDe(const QString& camp) {
  if (camp == QLatin1String("Data")) return Forma::Data;
  if (camp == QLatin1String("Assentament") || camp == QLatin1String("Deure") ||
      camp == QLatin1String("Haver") || camp == QLatin1String("Factura"))
    return Forma::Numero;
  return Forma::Text;
}

// A number typed as every amount box reads it; whole numbers stay whole so
// that entry and invoice numbers compare as integers.
bool llegirNumeroSql(const QString& text, QVariant* valor) {
  const std::optional<double> v = data::llegirImport(text);
  if (!v) return false;
  if (*v == std::floor(*v) && std::fabs(*v) < 9.0e15)
    *valor = QVariant(static_cast<qlonglong>(*v));
  else
    *valor = QVariant(*v);
  return true;
}

// The pattern of "Like": "*" any run and "?" one character, as users type
// them; the database's own wildcards are taken literally.
QString patroLike(const QString& valor) {
  QString r;
  for (const QChar c : valor) {
    if (c == u'\\' || c == u'%' || c == u'_') {
      r += u'\\';
      r += c;
    } else if (c == u'*') {
      r += u'%';
    } else if (c == u'?') {
      r += u'_';
    } else {
      r += c;
    }
  }
  return r;
}

}  // namespace

const QStringList& campsCriteri() {
  static const QStringList k{
      QStringLiteral("Data"),     QStringLiteral("Assentament"), QStringLiteral("Subcompte"),
      QStringLiteral("Deure"),    QStringLiteral("Haver"),       QStringLiteral("Concepte"),
      QStringLiteral("Document"), QStringLiteral("Projecte"),    QStringLiteral("Factura")};
  return k;
}

const QStringList& itemsCondicio() {
  static const QStringList k{QStringLiteral("=      Igual que"),
                             QStringLiteral(">      Més gran que"),
                             QStringLiteral("<      Més petit que"),
                             QStringLiteral(">=    Més gran o igual"),
                             QStringLiteral("<=    Més petit o igual"),
                             QStringLiteral("<>    Diferent que     "),
                             QStringLiteral("Like Com")};
  return k;
}

QString condicioDeItem(const QString& item) { return item.left(4).trimmed(); }

const QStringList& condicions() {
  static const QStringList k{QStringLiteral("="),   QStringLiteral(">"),  QStringLiteral("<"),
                             QStringLiteral(">="),  QStringLiteral("<="), QStringLiteral("<>"),
                             QStringLiteral("Like")};
  return k;
}

int columnaSubcompteResultat(bool modeOficial) { return modeOficial ? 3 : 4; }

namespace {

const char kSelectOficial[] =
    "SELECT \"Data\", \"Assentament\" AS \"Assent\", \"Apunt\", \"Subcompte\", \"Deure\", "
    "\"Haver\", \"Concepte\", \"Document\", \"Projecte\", \"Factura\" FROM \"Apunts\" ";
const char kSelectEspecial[] =
    "SELECT \"Data\", \"Assentament\" AS \"Assent\", \"Apunt\", "
    "CASE WHEN \"Esp\" <> 0 THEN 'ESP' ELSE 'NOR' END AS \"Tip\", \"Subcompte\", \"Deure\", "
    "\"Haver\", \"Concepte\", \"Document\", \"Projecte\", \"Factura\" FROM \"Apunts\" ";

}  // namespace

ConsultaCriteris consultaBuida(int32_t empresa) {
  return {QString::fromLatin1(kSelectOficial) +
              QStringLiteral("WHERE \"Empresa\" = ? AND \"Assentament\" = 0"),
          {empresa}};
}

bool construirConsulta(QList<Criteri>& criteris, int32_t empresa, int16_t any, bool modeOficial,
                       const QDate& avui, ConsultaCriteris* consulta, QString* error) {
  auto fallar = [&](const QString& e) {
    if (error) *error = e;
    return false;
  };
  if (criteris.isEmpty()) return fallar(kNoHiHaCriteris);
  QString text;
  QVariantList valors;
  for (int i = 0; i < criteris.size(); ++i) {
    Criteri& c = criteris[i];
    if (!campsCriteri().contains(c.Camp))
      return fallar(QStringLiteral("Camp desconegut: %1").arg(c.Camp));
    if (!condicions().contains(c.Condicio))
      return fallar(QStringLiteral("Condició desconeguda: %1").arg(c.Condicio));
    if (i > 0)
      text += c.Enllac == QLatin1String("I") ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    const bool like = c.Condicio == QLatin1String("Like");
    QVariant valor;
    switch (formaDe(c.Camp)) {
      case Forma::Data: {
        if (c.Valor.trimmed().isEmpty()) c.Valor = textData(avui);
        const QDate d = llegirData(c.Valor);
        if (!d.isValid()) return fallar(QStringLiteral("Data incorrecta: %1").arg(c.Valor));
        valor = data::dataSql(d);
        break;
      }
      case Forma::Numero:
        if (c.Valor.trimmed().isEmpty()) c.Valor = QStringLiteral("0");
        if (!llegirNumeroSql(c.Valor, &valor))
          return fallar(QStringLiteral("Número incorrecte: %1").arg(c.Valor));
        break;
      case Forma::Text:
        valor = data::valorText(like ? patroLike(c.Valor) : c.Valor);
        break;
    }
    // Field and comparison are checked against the fixed lists above. The
    // subaccount is a key, never missing; the other texts are optional.
    if (formaDe(c.Camp) == Forma::Text && c.Camp != QLatin1String("Subcompte"))
      text += data::textCriteri(c.Camp);
    else
      text += QLatin1Char('"') + c.Camp + QLatin1Char('"');
    if (like)
      text += formaDe(c.Camp) == Forma::Text ? QStringLiteral(" LIKE ? ESCAPE '\\'")
                                             : QStringLiteral(" LIKE ?");
    else
      text += c.Condicio + QLatin1Char('?');
    valors << valor;
  }
  ConsultaCriteris r;
  r.Sql = QString::fromLatin1(modeOficial ? kSelectOficial : kSelectEspecial) +
          QStringLiteral("WHERE \"AnyTreball\" = ? AND \"Empresa\" = ? ");
  r.Valors << any << empresa;
  if (modeOficial) {
    r.Sql += QStringLiteral("AND \"Esp\" = ? ");
    r.Valors << false;
  }
  r.Sql += QStringLiteral("AND (") + text + QStringLiteral(") ORDER BY \"Data\", ");
  if (!modeOficial) r.Sql += QStringLiteral("\"Esp\", ");
  r.Sql += QStringLiteral("\"Assentament\", \"Apunt\"");
  r.Valors << valors;
  if (consulta) *consulta = r;
  return true;
}
