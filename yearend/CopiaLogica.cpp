#include "yearend/CopiaLogica.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "data/BaseDades.h"
#include "shell/Biblioteques.h"
#include "shell/Configuracio.h"
#include "shell/Cp1252.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"

namespace {

const QString kConnCompactar = QStringLiteral("CopiaCompactar");

// zlib cannot expand a stream by more than about 1032 to 1; a header that
// announces more than that is not believed, so that it cannot make the
// restore reserve an absurd amount of memory.
constexpr int64_t kExpansioMaxima = 1100;

QString carpetaDisquetPerDefecte() {
  return QDir(carpetaDades()).filePath(QStringLiteral("Copies"));
}

QString camiDisquet(const QString& carpeta, const QString& nom) {
  return QDir(carpeta).filePath(nom);
}

ResultatCopia fallida(const QString& error) {
  ResultatCopia r;
  r.estat = ResultatCopia::Fallida;
  r.Error = error;
  return r;
}

ResultatCopia refusada(const ImprimirCopia& imprimir, const QString& linia) {
  imprimir(linia);
  ResultatCopia r;
  r.estat = ResultatCopia::Refusada;
  return r;
}

QString textErrno(int e) {
  switch (e) {
    case ENOSPC:
      return QStringLiteral("no queda espai lliure al disc");
    case EDQUOT:
      return QStringLiteral("s'ha exhaurit la quota de disc de l'usuari");
    case EFBIG:
      return QStringLiteral("el fitxer passa de la mida que el sistema permet");
    case EROFS:
      return QStringLiteral("el disc només es pot llegir");
    case EACCES:
    case EPERM:
      return QStringLiteral("no hi ha permís per escriure-hi");
    case EIO:
      return QStringLiteral("error d'entrada i sortida del disc");
    default:
      return QString::fromLocal8Bit(std::strerror(e));
  }
}

// Why a file could not be written, in the words the user acts on: a disk
// without room for it says so.
QString motiuEscriptura(const QString& cami, const QString& errorSistema, int64_t calen) {
  const QStorageInfo disc(QFileInfo(cami).absolutePath());
  const QString nom = QDir::toNativeSeparators(cami);
  if (disc.isValid() && disc.bytesAvailable() < calen)
    return QStringLiteral(
               "No queda prou espai lliure al disc per escriure %1: calen %2 bytes i "
               "n'hi ha %3.")
        .arg(nom)
        .arg(calen)
        .arg(disc.bytesAvailable());
  return QStringLiteral("No s'ha pogut escriure %1: %2").arg(nom, errorSistema);
}

// The file under a temporary name beside it, written whole and flushed, to
// be put in place by commit(); cancelled when left uncommitted. Backups and
// restored copies hold the books: only their owner reads them.
class FitxerNou {
 public:
  explicit FitxerNou(const QString& cami) : f_(cami) {}
  ~FitxerNou() {
    if (obert_) f_.cancelWriting();
  }
  bool escriure(const QByteArray& dades, QString* error) {
    obert_ = f_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!obert_) {
      *error = motiuEscriptura(f_.fileName(), f_.errorString(), dades.size());
      return false;
    }
    // Written straight to the descriptor, so that the system's reason for a
    // failure is known.
    const int fd = f_.handle();
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    for (qsizetype fet = 0; fet < dades.size();) {
      const ssize_t n = ::write(fd, dades.constData() + fet, size_t(dades.size() - fet));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        *error = motiuEscriptura(f_.fileName(), textErrno(n < 0 ? errno : ENOSPC), dades.size());
        return false;
      }
      fet += n;
    }
    mida_ = dades.size();
    return true;
  }
  bool commit(QString* error) {
    obert_ = false;
    if (f_.commit()) return true;
    *error = motiuEscriptura(f_.fileName(), f_.errorString(), mida_);
    return false;
  }

 private:
  QSaveFile f_;
  bool obert_ = false;
  int64_t mida_ = 0;
};

// Writes the bytes as the file, whole or not at all.
bool escriureFitxer(const QString& cami, const QByteArray& dades, QString* error,
                    const std::function<void()>& abansDeReemplacar = {}) {
  FitxerNou f(cami);
  if (!f.escriure(dades, error)) return false;
  if (abansDeReemplacar) abansDeReemplacar();
  return f.commit(error);
}

// VACUUM INTO writes a compact copy through its own connection, so that the
// image holds every committed page. The copy starts as an empty private file.
bool compactar(const QString& origen, const QString& desti, QString* error) {
  {
    QFile buit(desti);
    if (!buit.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      *error = motiuEscriptura(desti, buit.errorString(), 1);
      return false;
    }
  }
  if (!data::obrir(kConnCompactar, origen, error)) return false;
  bool ok;
  {
    QSqlQuery q(data::bd(kConnCompactar));
    ok = q.prepare(QStringLiteral("VACUUM INTO ?")) && data::executar(q, {desti}, error);
    if (!ok) {
      constexpr int kSqlitePle = 13;
      const QSqlError e = q.lastError();
      const bool ple =
          e.nativeErrorCode().toInt() % 256 == kSqlitePle ||
          QStorageInfo(QFileInfo(desti).absolutePath()).bytesAvailable() < QFileInfo(origen).size();
      *error = ple ? QStringLiteral(
                         "No queda prou espai lliure al disc per compactar la base de "
                         "dades a %1.")
                         .arg(QDir::toNativeSeparators(desti))
                   : QStringLiteral("No s'ha pogut compactar la base de dades: ") + e.text();
    }
  }
  data::tancar(kConnCompactar);
  return ok;
}

// One line of the header, without its CR LF; nothing past the end.
std::optional<QString> llegirLinia(QFile& f) {
  if (f.atEnd()) return std::nullopt;
  QByteArray l = f.readLine();
  while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
  return deCp1252(l);
}

QString textMida(int64_t n) { return QString::number(n); }

}  // namespace

DadesTipusCopia dadesTipusCopia(TipusCopia tipus) {
  if (tipus == TipusCopia::Comptabilitat)
    return {QStringLiteral("backup_Tessimor"), QStringLiteral("Còpia COMPTABILITAT"),
            QStringLiteral("Restaurar còpia COMPTABILITAT"), QStringLiteral("Comptabilitat"),
            QStringLiteral("Conta")};
  return {QStringLiteral("backup_Veltara"), QStringLiteral("Còpia FACTURACIO"),
          QStringLiteral("Restaurar còpia FACTURACIO"), QStringLiteral("Facturació"),
          QStringLiteral("Factu")};
}

QString carpetaDisquet() {
  const QString triada = qEnvironmentVariable("TESSIMOR_DISQUET");
  return triada.isEmpty() ? carpetaDisquetPerDefecte() : triada;
}

float PercentatgeReduccio(int64_t a, int64_t b) {
  if (a == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(a - b) * 100.0 / static_cast<double>(a));
}

QString textPercentatge(float percentatge) {
  const QString t = QString::number(static_cast<double>(percentatge), 'g', 7);
  return t.startsWith(u'-') ? t : QStringLiteral(" ") + t;
}

QByteArray escriureCapcalera(const CapcaleraCopia& c) {
  const auto mida = [](int32_t n) {
    return QStringLiteral(" ") + QString::number(n) + QStringLiteral(" ");
  };
  const QStringList linies{
      c.Magic,           c.Tipus,           c.Empresa.trimmed(), c.Data, mida(c.MidaImatge),
      mida(c.MidaDades), c.SignaturaImatge, c.SignaturaDades};
  QByteArray out;
  for (const QString& l : linies) out += aCp1252(l) + "\r\n";
  return out;
}

QString llegirCampCapcalera(const QString& linia) {
  int i = 0;
  while (i < linia.size() && (linia.at(i) == u' ' || linia.at(i) == u'\t')) ++i;
  const int coma = linia.indexOf(u',', i);
  return linia.mid(i, coma < 0 ? -1 : coma - i);
}

bool llegirMidaCapcalera(const QString& linia, int32_t* mida) {
  int i = 0;
  while (i < linia.size() && linia.at(i).isSpace()) ++i;
  bool negatiu = false;
  if (i < linia.size() && (linia.at(i) == u'-' || linia.at(i) == u'+'))
    negatiu = linia.at(i++) == u'-';
  int64_t n = 0;
  for (; i < linia.size() && linia.at(i) >= u'0' && linia.at(i) <= u'9'; ++i) {
    n = n * 10 + (linia.at(i).unicode() - u'0');
    if (n > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (negatiu) n = -n;
  if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min())
    return false;
  *mida = static_cast<int32_t>(n);
  return true;
}

QString textDataCopia(const QDateTime& moment) {
  // The program's own short form, whatever the system's language.
  return textData(moment.date()) + QStringLiteral(" ") +
         moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString camiRestaurat(TipusCopia tipus, const QString& camiComptabilitat, const QDate& dia) {
  return QDir(QFileInfo(camiComptabilitat).absolutePath())
      .filePath(dadesTipusCopia(tipus).Prefix + dia.toString(QStringLiteral("ddMMyy")) +
                QStringLiteral(".mdb"));
}

QString textConfirmacioRestaurar(const CapcaleraCopia& c) {
  return QStringLiteral("La còpia de seguretat del disquet és la següent: \n\n") +
         c.Tipus.toUpper() + QStringLiteral("\nEmpresa: ") + c.Empresa +
         QStringLiteral("\nData:       ") + c.Data + QStringLiteral("\n\nRestaurar la còpia?");
}

ResultatCopia FerCopia(TipusCopia tipus, const QString& camiBD, const QString& nomEmpresa,
                       const QString& carpeta, const QDateTime& moment,
                       const ImprimirCopia& imprimir,
                       const std::function<void()>& tancarConnexions) {
  const DadesTipusCopia d = dadesTipusCopia(tipus);
  const QString cpt = camiBD + QStringLiteral(".cpt");

  imprimir(QStringLiteral("Esborrant arxius..."));
  QFile::remove(cpt);
  if (carpeta == carpetaDisquetPerDefecte()) QDir().mkpath(carpeta);

  imprimir(QStringLiteral("Compactant la base de dades..."));
  if (tancarConnexions) tancarConnexions();
  // The compacted copy is a whole copy of the books beside them: it goes
  // however the backup ends, and as soon as it has been read.
  struct Esborrar {
    QString cami;
    ~Esborrar() { QFile::remove(cami); }
  } treureCpt{cpt};
  QString error;
  if (!compactar(camiBD, cpt, &error)) return fallida(error);

  const int64_t o = QFileInfo(camiBD).size();
  const int64_t c = QFileInfo(cpt).size();
  imprimir(QStringLiteral("Reducció del ") + textPercentatge(PercentatgeReduccio(o, c)) +
           QStringLiteral("% (") + textMida(o) + u':' + textMida(c) + u')');

  imprimir(QStringLiteral("Llegint la informació de la base de dades..."));
  QByteArray imatge;
  {
    QFile f(cpt);
    if (!f.open(QIODevice::ReadOnly)) return fallida(f.errorString());
    imatge = f.readAll();
    if (imatge.size() != c) return fallida(f.errorString());
  }
  QFile::remove(cpt);
  if (c > std::numeric_limits<int32_t>::max())
    return fallida(QStringLiteral("La base de dades és massa gran per a una còpia."));

  imprimir(QStringLiteral("Comprimint les dades..."));
  const std::optional<QByteArray> comprimit = comprimir(imatge);
  if (!comprimit) return fallida(QStringLiteral("No s'han pogut comprimir les dades."));
  const int64_t z = comprimit->size();
  imprimir(QStringLiteral("Reducció del ") + textPercentatge(PercentatgeReduccio(c, z)) +
           QStringLiteral("% (") + textMida(c) + u':' + textMida(z) + u')');
  imprimir(QStringLiteral("Reducció total del ") + textPercentatge(PercentatgeReduccio(o, z)) +
           u'%');

  CapcaleraCopia cap;
  cap.Tipus = d.Tipus;
  cap.Empresa = nomEmpresa.trimmed();
  cap.Data = textDataCopia(moment);
  cap.MidaImatge = static_cast<int32_t>(c);
  cap.MidaDades = static_cast<int32_t>(z);
  imprimir(QStringLiteral("Calculant signatura digital de la base de dades compactada..."));
  cap.SignaturaImatge = CalcularMD5Dades(imatge);
  imatge = QByteArray();
  imprimir(cap.SignaturaImatge);
  imprimir(QStringLiteral("Calculant signatura digital de la base de dades comprimida..."));
  cap.SignaturaDades = CalcularMD5Dades(*comprimit);
  imprimir(cap.SignaturaDades);
  if (cap.SignaturaImatge.isEmpty() || cap.SignaturaDades.isEmpty())
    return fallida(QStringLiteral("No s'ha pogut calcular la signatura digital."));

  // Both files are written whole under temporary names before either takes
  // the place of the previous backup, which therefore stays until the new
  // one is complete.
  FitxerNou capcalera(camiDisquet(carpeta, d.NomBase + QStringLiteral(".aib")));
  if (!capcalera.escriure(escriureCapcalera(cap), &error)) return fallida(error);
  imprimir(QStringLiteral("Escrivint les dades al diskette..."));
  FitxerNou dades(camiDisquet(carpeta, d.NomBase + QStringLiteral(".alz")));
  if (!dades.escriure(*comprimit, &error)) return fallida(error);
  if (!dades.commit(&error) || !capcalera.commit(&error)) return fallida(error);
  // The folder holds one backup at a time; only the backup pairs go, since
  // it may be any folder of the user's.
  for (const TipusCopia t : {TipusCopia::Comptabilitat, TipusCopia::Facturacio})
    if (t != tipus)
      for (const char* ext : {".aib", ".alz"})
        QFile::remove(camiDisquet(carpeta, dadesTipusCopia(t).NomBase + QLatin1String(ext)));

  imprimir(QStringLiteral("Esborrant base de dades compactada..."));
  imprimir(QStringLiteral("Operació realitzada"));
  ResultatCopia r;
  r.estat = ResultatCopia::Feta;
  return r;
}

ResultatCopia RestaurarCopia(TipusCopia tipus, const QString& camiComptabilitat,
                             const QString& carpeta, const QDate& avui,
                             const ImprimirCopia& imprimir,
                             const std::function<bool(const CapcaleraCopia&)>& confirmar) {
  const DadesTipusCopia d = dadesTipusCopia(tipus);
  const QString kFiCapcalera = QStringLiteral("L'arxiu de capçalera de la còpia està incomplet.");

  imprimir(QStringLiteral("Llegint informació de la còpia del diskette..."));
  CapcaleraCopia cap;
  {
    QFile f(camiDisquet(carpeta, d.NomBase + QStringLiteral(".aib")));
    if (!f.open(QIODevice::ReadOnly)) return fallida(f.errorString());
    const std::optional<QString> l1 = llegirLinia(f);
    if (!l1) return fallida(kFiCapcalera);
    cap.Magic = llegirCampCapcalera(*l1);
    imprimir(QStringLiteral("Comprovant versió de la còpia..."));
    imprimir(kMagicCopia + u':' + cap.Magic);
    if (cap.Magic != kMagicCopia)
      return refusada(imprimir,
                      QStringLiteral("L'arxiu no té un format conegut per aquesta versió del "
                                     "programa"));

    std::optional<QString> l[8];
    for (int i = 1; i < 4; ++i)
      if (!(l[i] = llegirLinia(f))) return fallida(kFiCapcalera);
    cap.Tipus = *l[1];
    cap.Empresa = *l[2];
    cap.Data = *l[3];
    imprimir(QStringLiteral("Tipus: ") + cap.Tipus);
    imprimir(QStringLiteral("Empresa: ") + cap.Empresa);
    imprimir(QStringLiteral("Data: ") + cap.Data);
    if (!confirmar(cap)) {
      imprimir(QStringLiteral("Operació cancelada per l'usuari."));
      ResultatCopia r;
      r.estat = ResultatCopia::Cancelada;
      return r;
    }
    for (int i = 4; i < 8; ++i)
      if (!(l[i] = llegirLinia(f))) return fallida(kFiCapcalera);
    if (!llegirMidaCapcalera(*l[4], &cap.MidaImatge) || !llegirMidaCapcalera(*l[5], &cap.MidaDades))
      return fallida(QStringLiteral("Les mides de la capçalera de la còpia no són vàlides."));
    cap.SignaturaImatge = *l[6];
    cap.SignaturaDades = *l[7];
  }

  const QString alz = camiDisquet(carpeta, d.NomBase + QStringLiteral(".alz"));
  imprimir(QStringLiteral("Comprovant la mida de l'entrada..."));
  const QFileInfo info(alz);
  if (!info.isFile())
    return fallida(QStringLiteral("No s'ha trobat l'arxiu ") + QDir::toNativeSeparators(alz));
  imprimir(textMida(cap.MidaDades) + u':' + textMida(info.size()));
  if (info.size() != cap.MidaDades)
    return refusada(imprimir, QStringLiteral("Error en la mida de l'arxiu d'entrada"));

  imprimir(QStringLiteral("Llegint les dades del diskette..."));
  QByteArray dades;
  {
    QFile f(alz);
    if (!f.open(QIODevice::ReadOnly)) return fallida(f.errorString());
    dades = f.readAll();
    if (dades.size() != cap.MidaDades) return fallida(f.errorString());
  }

  imprimir(QStringLiteral("Comprovant signatura digital de la còpia..."));
  const QString signaturaDades = CalcularMD5Dades(dades);
  imprimir(cap.SignaturaDades + u':' + signaturaDades);
  if (signaturaDades.isEmpty() || signaturaDades != cap.SignaturaDades)
    return refusada(imprimir,
                    QStringLiteral("Error en la signatura digital de l'arxiu comprimit."));

  imprimir(QStringLiteral("Descomprimint les dades..."));
  if (cap.MidaImatge < 0 || cap.MidaImatge > int64_t{cap.MidaDades} * kExpansioMaxima + 1024)
    return fallida(QStringLiteral("La mida de la base de dades de la còpia no és vàlida."));
  std::optional<QByteArray> imatge = descomprimir(dades, cap.MidaImatge);
  dades = QByteArray();
  if (!imatge) return fallida(QStringLiteral("No s'han pogut descomprimir les dades."));
  const int64_t r = imatge->size();
  imprimir(QStringLiteral("Expansió del ") +
           textPercentatge(PercentatgeReduccio(r, cap.MidaDades)) + QStringLiteral("% (") +
           textMida(cap.MidaDades) + u':' + textMida(r) + u')');

  imprimir(QStringLiteral("Comprovant signatura digital de la informació recuperada..."));
  const QString signaturaImatge = CalcularMD5Dades(*imatge);
  imprimir(cap.SignaturaImatge + u':' + signaturaImatge);
  // The digest covers only the first (length modulo 65536) bytes, so the
  // length is checked too.
  if (signaturaImatge.isEmpty() || signaturaImatge != cap.SignaturaImatge || r != cap.MidaImatge)
    return refusada(imprimir,
                    QStringLiteral("Error en la signatura digital de l'arxiu descomprimit."));

  imprimir(QStringLiteral("Escrivint les dades recuperades al disc..."));
  const QString desti = camiRestaurat(tipus, camiComptabilitat, avui);
  QString error;
  // A log or index left by an earlier copy of that name would be taken as
  // part of the new one.
  const auto netejar = [&desti] {
    QFile::remove(desti + QStringLiteral("-wal"));
    QFile::remove(desti + QStringLiteral("-shm"));
  };
  if (!escriureFitxer(desti, *imatge, &error, netejar)) return fallida(error);

  imprimir(QStringLiteral("Operació realitzada."));
  ResultatCopia res;
  res.estat = ResultatCopia::Feta;
  res.Cami = desti;
  return res;
}

void TancarConnexionsCopia() {
  data::tancar(data::kConnComptabilitat);
  data::tancar(data::kConnFacturacio);
}

bool ReobrirConnexionsCopia(QString* error) {
  const EstatTreball& e = estat();
  bool ok = true;
  QString motiu;
  if (!e.CamiComptabilitat.isEmpty())
    ok = data::obrir(data::kConnComptabilitat, e.CamiComptabilitat, &motiu) && ok;
  if (!e.CamiFacturacio.isEmpty())
    ok = data::obrir(data::kConnFacturacio, e.CamiFacturacio, &motiu) && ok;
  if (!ok && error) *error = motiu;
  return ok;
}
