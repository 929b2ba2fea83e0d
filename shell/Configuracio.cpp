/*
 * Finds the data folder and carries the settings record between Tessimor.Dat, the image in
 * estat().RegistreConfig and the separate fields of the working state. The file paths are built on
 * carpetaDades, so asking for one can create the folder. Each read or write opens the settings
 * file afresh and closes it on return, while the image stays shared. llegirRegistreConfig must
 * therefore run before aplicarRegistreAlEstat, which looks only at the image. The special-mode
 * letter stays out of that record and goes through QSettings to secret.ini.
 */
#include "shell/Configuracio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

#include "shell/Cp1252.h"

namespace {

// Successful openings of the settings file so far; a failed one is not counted.
int gComptadorFitxers = 0;

QString camiSecret() { return QDir(carpetaDades()).filePath(QStringLiteral("secret.ini")); }

// The leading number of a text: blanks skipped, reading stops at the first
// character that cannot continue a number.
double numeroInicial(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  qsizetype j = i;
  if (j < text.size() && (text[j] == u'-' || text[j] == u'+')) ++j;
  bool punt = false;
  while (j < text.size() && (text[j].isDigit() || (!punt && text[j] == u'.'))) {
    if (text[j] == u'.') punt = true;
    ++j;
  }
  bool ok = false;
  const double v = text.mid(i, j - i).toDouble(&ok);
  return ok ? v : 0.0;
}

// Gives fifteen characters either way: a field that is empty or starts with a null takes the
// default as decimal text, 0x0000FFFF becoming "65535" and ten blanks, and a longer field is cut.
QString colorInicial(const QString& camp, uint32_t perDefecte) {
  if (camp.isEmpty() || camp.at(0) == QChar(0)) return textColor(perDefecte).leftJustified(15);
  return camp.leftJustified(15, u' ', true);
}

}  // namespace

QString camiCarpetaDades() {
  const QByteArray env = qgetenv("TESSIMOR_DIR");
  // An empty variable counts as unset, and a relative path is resolved against the current
  // directory.
  const QString cami = env.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                 QStringLiteral("/Tessimor")
                           : QString::fromLocal8Bit(env);
  return QDir(cami).absolutePath();
}

QString carpetaDades() {
  const QString cami = camiCarpetaDades();
  // A folder made here is private to its user; an existing one keeps the
  // rights its administrator gave it.
  if (!QFileInfo::exists(cami) && QDir().mkpath(cami))
    QFile::setPermissions(cami,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The path is returned even when the folder could not be made; the failure shows later, when a
  // file in it is opened.
  return cami;
}

QString camiFitxerConfiguracio() {
  return QDir(carpetaDades()).filePath(QStringLiteral("Tessimor.Dat"));
}
QString camiTemporal() { return QDir(carpetaDades()).filePath(QStringLiteral("Temporal.mdb")); }
QString camiFons() { return QDir(carpetaDades()).filePath(QStringLiteral("fons.img")); }

std::unique_ptr<QFile> ObrirFitxerConfiguracio() {
  auto f = std::make_unique<QFile>(camiFitxerConfiguracio());
  // These rights apply only when this call creates the file.
  if (!f->open(QIODevice::ReadWrite, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return nullptr;
  estat().FitxerConfig = static_cast<int16_t>(++gComptadorFitxers);
  return f;
}

bool llegirRegistreConfig() {
  auto f = ObrirFitxerConfiguracio();
  if (!f) return false;
  estat().RegistreConfig = RegistreConfiguracio::deBytes(f->read(RegistreConfiguracio::kMida));
  return true;
}

bool escriureRegistreConfig() {
  auto f = ObrirFitxerConfiguracio();
  if (!f) return false;
  const QByteArray bytes = estat().RegistreConfig.aBytes();
  // Opening does not truncate, so bytes after the record stay as they are. The flush lets a failed
  // write reach the result instead of being lost when the file closes.
  return f->seek(0) && f->write(bytes) == bytes.size() && f->flush();
}

bool modificarRegistreConfig(const std::function<void(RegistreConfiguracio&)>& canvi) {
  // The read replaces the image in memory, so earlier changes not yet written are dropped; make
  // them inside `canvi`. A failed read writes nothing.
  if (!llegirRegistreConfig()) return false;
  canvi(estat().RegistreConfig);
  return escriureRegistreConfig();
}

void aplicarRegistreAlEstat() {
  EstatTreball& e = estat();
  const RegistreConfiguracio& r = e.RegistreConfig;
  // The cleaning is done on a copy, so the record image keeps its own bytes for the next write.
  e.CamiComptabilitat = QString(r.CamiComptabilitat).remove(QChar(0)).trimmed();
  e.CamiFacturacio = QString(r.CamiFacturacio).remove(QChar(0)).trimmed();
  e.Historic = r.Historic.isEmpty() ? QChar(0) : r.Historic.at(0);
  e.Empresa = r.Empresa;
  // Nulls become a character that ends the number, so a field full of them gives 0 and thereby the
  // current year.
  const double any = std::round(numeroInicial(QString(r.AnyTreball).replace(QChar(0), u'x')));
  e.AnyTreball =
      static_cast<int16_t>(any == 0 ? QDate::currentDate().year() : static_cast<int>(any));
  e.ColorFons = colorInicial(r.ColorFons, kColorFonsPerDefecte);
  e.ColorLletra = colorInicial(r.ColorLletra, kColorLletraPerDefecte);
  e.ColorResaltat = colorInicial(r.ColorResaltat, kColorResaltatPerDefecte);
}

QString textColor(uint32_t color) { return QString::number(color); }

bool llegirColor(const QString& text, uint32_t* color) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  // The range covers both forms: "-2147483634" plus 2^32 is 2147483662, that is 0x8000000E. On
  // failure `color` is left untouched.
  if (!ok || v < INT32_MIN || v > static_cast<qint64>(UINT32_MAX)) return false;
  *color = static_cast<uint32_t>(v < 0 ? v + (qint64(1) << 32) : v);
  return true;
}

QString refusCamiConfiguracio(const QString& cami) {
  const QByteArray bytes = aCp1252(cami);
  QString fora;
  // The shared index needs one byte from aCp1252 for each UTF-16 unit. A '?' where the path has
  // another character marks one that could not be converted; it is listed once.
  for (qsizetype i = 0; i < cami.size(); ++i)
    if (bytes.at(i) == '?' && cami.at(i) != u'?' && !fora.contains(cami.at(i))) fora += cami.at(i);
  if (!fora.isEmpty())
    return QStringLiteral(
               "El camí \"%1\" té caràcters que el fitxer de configuració no pot guardar (%2). "
               "Trieu una carpeta el nom de la qual no els tingui.")
        .arg(cami, fora);
  constexpr int kMida = 250;
  if (bytes.size() > kMida)
    return QStringLiteral(
               "El camí \"%1\" és massa llarg: té %2 caràcters i el fitxer de configuració només "
               "en pot guardar %3. Trieu una carpeta amb un camí més curt.")
        .arg(cami)
        .arg(bytes.size())
        .arg(kMida);
  return QString();
}

QChar lletraModeEspecial() {
  QSettings s(camiSecret(), QSettings::IniFormat);
  const QString v = s.value(QStringLiteral("LletraModeEspecial")).toString().trimmed();
  // Anything but exactly one letter reads as never set.
  if (v.size() != 1 || !v.at(0).isLetter()) return {};
  return v.at(0).toUpper();
}

bool desarLletraModeEspecial(QChar lletra) {
  if (!lletra.isLetter()) return false;
  {
    // Created private before the secret is written into it.
    QFile f(camiSecret());
    if (!f.open(QIODevice::ReadWrite)) return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  {
    QSettings s(camiSecret(), QSettings::IniFormat);
    s.setValue(QStringLiteral("LletraModeEspecial"), QString(lletra.toUpper()));
    s.sync();
    if (s.status() != QSettings::NoError) return false;
  }
  // QSettings may put a new file in place of the old one when it syncs, so the rights are set
  // again.
  return QFile::setPermissions(camiSecret(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
