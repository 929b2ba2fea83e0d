#include "ledger/Dissenys.h"

#include <QSqlError>

#include "data/BaseDades.h"
#include "journal/Assentament.h"
#include "ledger/DissenysDiari.h"
#include "shell/Estat.h"

namespace dissenys {

double ampla(const QString& t, double mida, bool negreta) {
  return informes::amplaTextMm(t, mida, negreta);
}

QString ajustat(const QString& t, double amplada, double mida, bool negreta) {
  return informes::textRetallat(t, amplada, mida, negreta);
}

void text(informes::Composicio& c, double x, double amplada, double alcada, const QString& t,
          bool negreta, Qt::Alignment alineacio, double mida) {
  c.text(x, amplada, alcada, ajustat(t, amplada, mida, negreta), negreta, alineacio, mida);
}

void fila(informes::Composicio& c, const QList<informes::Composicio::Columna>& columnes,
          const QStringList& textos, bool negreta, double alcada, double mida) {
  QStringList ajustats;
  for (qsizetype i = 0; i < textos.size() && i < columnes.size(); ++i)
    ajustats << ajustat(textos.at(i), columnes.at(i).amplada, mida, negreta);
  c.fila(columnes, ajustats, negreta, alcada, mida);
}

void capcalera(informes::Composicio& k, const QString& empresa, const QString& titol,
               const QString& subtitol, const QString& pagina) {
  const double ampleP = 30.0;
  text(k, k.esquerra(), k.amplada() - ampleP - 2, 5, empresa, true, Qt::AlignLeft, 10);
  text(k, k.dreta() - ampleP, ampleP, 5, pagina, false, Qt::AlignRight, 8);
  k.avancar(6);
  text(k, k.esquerra(), k.amplada(), 6, titol, true, Qt::AlignHCenter, 12);
  k.avancar(6);
  text(k, k.esquerra(), k.amplada(), 5, subtitol, false, Qt::AlignHCenter, 9);
  k.avancar(8);
}

QString textNoImprimit(const informes::Informe& inf) {
  QString text = QStringLiteral("No s'ha pogut imprimir el llistat.");
  if (!inf.error().isEmpty()) text += QLatin1Char('\n') + inf.error();
  return text;
}

QString import(double valor) { return textImportCarregat(valor, estat().DecimalsTreball); }

double llegirImport(const QString& t) { return ledger::importFormula(t); }

Lectura::Lectura(const informes::Informe& inf, int font, const QString& sql,
                 const QVariantList& valors, const QString& que)
    : que_(que) {
  QSqlDatabase db = inf.connexio(font);
  if (!db.isValid() || !db.isOpen()) {
    const QString nom = inf.fontDades(font).trimmed();
    fallar(nom.isEmpty() ? QStringLiteral("la base de dades no és accessible")
                         : QStringLiteral("la base de dades %1 no és accessible").arg(nom));
  }
  q_ = QSqlQuery(db);
  q_.setForwardOnly(true);
  QString error;
  if (!data::consulta(q_, sql, valors, &error)) fallar(error);
}

void Lectura::fallar(const QString& error) const {
  throw informes::ErrorInforme{QStringLiteral("No s'han pogut llegir %1 (%2).").arg(que_, error)};
}

bool Lectura::seguent() {
  if (q_.next()) return true;
  // The end of the rows, or a failure while reading them.
  if (q_.lastError().isValid()) fallar(q_.lastError().text());
  return false;
}

QVariant valorLlegit(const informes::Informe& inf, int font, const QString& sql,
                     const QVariantList& valors, const QString& que, const QVariant& perDefecte) {
  Lectura l(inf, font, sql, valors, que);
  return l.seguent() ? l.valor(0) : perDefecte;
}

QString nomEmpresa(const informes::Informe& inf, int font, int empresa) {
  return valorLlegit(inf, font,
                     QStringLiteral("SELECT \"Nom\" FROM \"Empreses\" WHERE \"Empresa\" = ?"),
                     {empresa}, QStringLiteral("el nom de l'empresa"))
      .toString()
      .trimmed();
}

}  // namespace dissenys
