#include "ledger/DiariLogica.h"

#include <QDir>

#include "platform/reports/Informe.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"

namespace ledger {

LlibreDiari triarLlibre(bool major, bool centresCost) {
  if (major) return centresCost ? LlibreDiari::MajorCC : LlibreDiari::Major;
  return centresCost ? LlibreDiari::DiariCC : LlibreDiari::Diari;
}

QString fitxerLlibre(LlibreDiari llibre) {
  switch (llibre) {
    case LlibreDiari::Diari:
      return QStringLiteral("diari.rpt");
    case LlibreDiari::Major:
      return QStringLiteral("major.rpt");
    case LlibreDiari::DiariCC:
      return QStringLiteral("diariCC.rpt");
    case LlibreDiari::MajorCC:
      return QStringLiteral("majorcc.rpt");
  }
  return {};
}

QString numeroInicial(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text.at(i).isSpace()) ++i;
  QString xifres;
  if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) xifres += text.at(i++);
  bool punt = false;
  bool alguna = false;
  for (; i < n; ++i) {
    const QChar c = text.at(i);
    if (c.isDigit() && c.unicode() < 128) {
      xifres += c;
      alguna = true;
    } else if (c == u'.' && !punt) {
      xifres += c;
      punt = true;
    } else {
      break;
    }
  }
  if (!alguna) return QStringLiteral("0");
  const double v = xifres.toDouble();
  return QString::number(v == 0 ? 0.0 : v, 'g', 15);
}

int valorNegre(bool oficial, bool especial) {
  if (oficial && especial) return 3;
  if (especial) return 2;
  if (oficial) return 1;
  return 3;
}

QString formulaData(const QString& nom, const QString& text) {
  const QDate d = llegirData(text);
  return QStringLiteral("%1= date(%2,%3,%4)").arg(nom).arg(d.year()).arg(d.month()).arg(d.day());
}

QStringList formulesLlibre(LlibreDiari llibre, const CriterisDiari& c) {
  auto text = [](const char* nom, const QString& valor) {
    return QString::fromLatin1(nom) + QLatin1Char('=') + informes::textFormula(valor);
  };
  auto numero = [](const char* nom, const QString& valor) {
    return QString::fromLatin1(nom) + QLatin1Char('=') + numeroInicial(valor);
  };
  auto cru = [](const char* nom, const QString& valor) {
    return QString::fromLatin1(nom) + QLatin1Char('=') + valor;
  };
  const bool cc = llibre == LlibreDiari::DiariCC || llibre == LlibreDiari::MajorCC;
  const bool major = llibre == LlibreDiari::Major || llibre == LlibreDiari::MajorCC;

  QStringList f;
  f << QStringLiteral("Empresa=") + QString::number(c.Empresa)
    << formulaData(QStringLiteral("DataI"), c.DataI)
    << formulaData(QStringLiteral("DataF"), c.DataF) << text("Titol", c.Titol);
  if (cc) {
    f << text("CCI", c.CCI) << text("CCF", c.CCF);
  } else {
    f << numero("AssI", c.AssI) << numero("AssF", c.AssF) << numero("ApI", c.ApI)
      << numero("ApF", c.ApF);
  }
  f << text("SubcI", c.SubcI) << text("SubcF", c.SubcF);
  if (!cc) {
    f << text("DocI", c.DocI) << text("DocF", c.DocF) << text("ProjectI", c.ProjectI)
      << text("ProjectF", c.ProjectF);
  }
  f << cru("Pagina", c.Pagina);
  if (major) f << QStringLiteral("AnyTreball=") + QString::number(c.AnyTreball);
  f << QStringLiteral("Negre=") + QString::number(valorNegre(c.Oficial, c.Especial));
  if (!major) f << cru("SumaDebeInicial", c.SumaD) << cru("SumaHaverInicial", c.SumaH);
  return f;
}

std::optional<QString> impressoraCoincident(const QStringList& dispositius, const QString& text) {
  const QString buscat = text.trimmed();
  for (const QString& d : dispositius)
    if (d.trimmed() == buscat) return d;
  return std::nullopt;
}

void prepararLlibre(informes::Informe& inf, LlibreDiari llibre, const CriterisDiari& c,
                    const FontsLlibre& fonts) {
  const QString fitxer = QDir(fonts.CarpetaPrograma).filePath(fitxerLlibre(llibre));
  const bool cc = llibre == LlibreDiari::DiariCC || llibre == LlibreDiari::MajorCC;
  if (llibre == LlibreDiari::DiariCC) {
    inf.setFitxer(fitxer);
    // The control starts this book afresh; every field it uses is written below.
    inf.netejarFormules();
  }
  // Every book goes to the printer chosen; with none matching, to the
  // report's own rather than to one left from an earlier print.
  inf.setImpressora(impressoraCoincident(fonts.Impressores, c.Impressora).value_or(QString()));
  inf.netejarFormules(1, 30);
  const int darrer = cc ? 4 : 2;
  for (int i = 0; i <= darrer; ++i) inf.setFontDades(i, fonts.Comptabilitat);
  inf.setFontDades(llibre == LlibreDiari::DiariCC ? 0 : 1, fonts.Facturacio);
  if (llibre != LlibreDiari::DiariCC) inf.setFitxer(fitxer);
  const QStringList f = formulesLlibre(llibre, c);
  for (int i = 0; i < f.size(); ++i) inf.setFormula(i, f.at(i));
}

int imprimirLlibre(informes::Informe& inf, LlibreDiari llibre, const CriterisDiari& c,
                   const FontsLlibre& fonts) {
  prepararLlibre(inf, llibre, c, fonts);
  const int estatImpressio = inf.imprimir();
  if (llibre != LlibreDiari::Major) estat().Comptador = static_cast<int16_t>(estatImpressio);
  return estatImpressio;
}

}  // namespace ledger
