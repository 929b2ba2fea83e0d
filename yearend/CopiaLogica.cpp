#include "yearend/CopiaLogica.h"

#include <fcntl.h>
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
    case ENOENT:
      return QStringLiteral("la carpeta no existeix");
    default:
      return QString::fromLocal8Bit(std::strerror(e));
  }
}

// Free bytes of the disk that holds `cami`, -1 when unknown.
int64_t espaiLliure(const QString& cami) {
  const QStorageInfo disc(QFileInfo(cami).absoluteFilePath());
  return disc.isValid() ? disc.bytesAvailable() : -1;
}

// Why a file could not be written, in the words the user acts on: a disk
// without room for it says so, with the room it had when the operation
// began (a full disk has none left by the time it fails).
QString motiuEscriptura(const QString& cami, int e, const QString& errorSistema, int64_t calen,
                        int64_t lliureInicial) {
  const QString nom = QDir::toNativeSeparators(cami);
  const bool faltava = lliureInicial >= 0 && lliureInicial < calen;
  if (faltava)
    return QStringLiteral(
               "No queda prou espai lliure al disc per escriure %1: calen %2 bytes i, en "
               "començar, n'hi havia %3.")
        .arg(nom)
        .arg(calen)
        .arg(lliureInicial);
  if (e == ENOSPC)
    return QStringLiteral("No queda prou espai lliure al disc per escriure %1.").arg(nom);
  return QStringLiteral("No s'ha pogut escriure %1: %2").arg(nom, e ? textErrno(e) : errorSistema);
}

// Flushes a folder's entries, so that the renames made in it survive a
// power cut.
void sincronitzarCarpeta(const QString& carpeta) {
  const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Called between the steps that put a backup in place; false stops there.
class Punts {
 public:
  explicit Punts(const PuntCopia& punt) : punt_(punt) {}
  bool seguir() { return !(aturat_ = punt_ && !punt_(++pas_)); }
  bool aturat() const { return aturat_; }

 private:
  const PuntCopia& punt_;
  int pas_ = 0;
  bool aturat_ = false;
};

// Writes the bytes as a new file readable by its owner alone, and flushes
// it to the disk. A failure removes what was written.
bool escriureSincronitzat(const QString& cami, const QByteArray& dades, int64_t calen,
                          int64_t lliureInicial, QString* error, Punts* punts = nullptr) {
  const QByteArray nom = QFile::encodeName(cami);
  const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = motiuEscriptura(cami, errno, QString(), calen, lliureInicial);
    return false;
  }
  ::fchmod(fd, S_IRUSR | S_IWUSR);
  const auto fallar = [&](int e) {
    ::close(fd);
    ::unlink(nom.constData());
    *error = motiuEscriptura(cami, e, QString(), calen, lliureInicial);
    return false;
  };
  const auto escriureFins = [&](qsizetype& fet, qsizetype fins) {
    while (fet < fins) {
      const ssize_t n = ::write(fd, dades.constData() + fet, size_t(fins - fet));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n < 0 ? errno : ENOSPC;
      fet += n;
    }
    return 0;
  };
  qsizetype fet = 0;
  // A stop half-way leaves the file as a kill in the middle of the write.
  if (punts) {
    if (const int e = escriureFins(fet, dades.size() / 2)) return fallar(e);
    if (!punts->seguir()) return ::close(fd), false;
  }
  if (const int e = escriureFins(fet, dades.size())) return fallar(e);
  if (punts && !punts->seguir()) return ::close(fd), false;
  if (::fsync(fd) != 0) return fallar(errno);
  if (::close(fd) != 0) {
    const int e = errno;
    ::unlink(nom.constData());
    *error = motiuEscriptura(cami, e, QString(), calen, lliureInicial);
    return false;
  }
  return true;
}

// The file under a temporary name beside it, written whole and flushed, to
// be put in place by commit(); cancelled when left uncommitted. Restored
// copies hold the books: only their owner reads them.
class FitxerNou {
 public:
  FitxerNou(const QString& cami, int64_t lliureInicial) : f_(cami), lliure_(lliureInicial) {}
  ~FitxerNou() {
    if (obert_) f_.cancelWriting();
  }
  bool escriure(const QByteArray& dades, QString* error) {
    mida_ = dades.size();
    obert_ = f_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!obert_) {
      *error = motiuEscriptura(f_.fileName(), 0, f_.errorString(), mida_, lliure_);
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
        *error = motiuEscriptura(f_.fileName(), n < 0 ? errno : ENOSPC, QString(), mida_, lliure_);
        return false;
      }
      fet += n;
    }
    return true;
  }
  bool commit(QString* error) {
    obert_ = false;
    if (f_.commit()) return true;
    *error = motiuEscriptura(f_.fileName(), 0, f_.errorString(), mida_, lliure_);
    return false;
  }

 private:
  QSaveFile f_;
  int64_t lliure_;
  bool obert_ = false;
  int64_t mida_ = 0;
};

// Writes the bytes as the file, whole or not at all.
bool escriureFitxer(const QString& cami, const QByteArray& dades, int64_t lliureInicial,
                    QString* error, const std::function<void()>& abansDeReemplacar = {}) {
  FitxerNou f(cami, lliureInicial);
  if (!f.escriure(dades, error)) return false;
  if (abansDeReemplacar) abansDeReemplacar();
  return f.commit(error);
}

// VACUUM INTO writes a compact copy through its own connection, so that the
// image holds every committed page. The copy starts as an empty private file.
bool compactar(const QString& origen, const QString& desti, int64_t lliureInicial, QString* error) {
  {
    QFile buit(desti);
    if (!buit.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      *error = motiuEscriptura(desti, 0, buit.errorString(), 1, lliureInicial);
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
      const int64_t calen = QFileInfo(origen).size();
      const bool faltava = lliureInicial >= 0 && lliureInicial < calen;
      if (data::esBloqueig(e))
        *error = data::kMissatgeBloqueig;
      else if (faltava)
        *error = QStringLiteral(
                     "No queda prou espai lliure al disc per compactar la base de dades a %1: "
                     "calen fins a %2 bytes i, en començar, n'hi havia %3.")
                     .arg(QDir::toNativeSeparators(desti))
                     .arg(calen)
                     .arg(lliureInicial);
      else if (e.nativeErrorCode().toInt() % 256 == kSqlitePle)
        *error = QStringLiteral(
                     "No queda prou espai lliure al disc per compactar la base de "
                     "dades a %1.")
                     .arg(QDir::toNativeSeparators(desti));
      else
        *error = QStringLiteral("No s'ha pogut compactar la base de dades: ") + e.text();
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

// The names of a backup pair while a backup puts a new one in place: the new
// pair is written whole under ".nou" names, the previous one is moved aside
// under ".vell" names, the new one is moved in, and the previous one goes.
// The header is moved aside first and in last, so that the pair in place is
// always the previous one, the new one, or incomplete.
struct NomsCopia {
  QString Capcalera, Dades;
  QString CapcaleraNova, DadesNoves;
  QString CapcaleraVella, DadesVelles;
  explicit NomsCopia(const QString& carpeta, const QString& nomBase)
      : Capcalera(camiDisquet(carpeta, nomBase + QStringLiteral(".aib"))),
        Dades(camiDisquet(carpeta, nomBase + QStringLiteral(".alz"))),
        CapcaleraNova(Capcalera + QStringLiteral(".nou")),
        DadesNoves(Dades + QStringLiteral(".nou")),
        CapcaleraVella(Capcalera + QStringLiteral(".vell")),
        DadesVelles(Dades + QStringLiteral(".vell")) {}
};

bool existeix(const QString& cami) { return QFileInfo::exists(cami); }

// A header and a data file that make a whole backup: the header reads, the
// data file has its length and digest, and it expands to the image the
// header describes.
bool esCopiaSencera(const QString& capcalera, const QString& dades) {
  QFile f(capcalera);
  if (!f.open(QIODevice::ReadOnly)) return false;
  std::optional<QString> l[8];
  for (auto& linia : l)
    if (!(linia = llegirLinia(f))) return false;
  int32_t imatge = 0, mida = 0;
  if (llegirCampCapcalera(*l[0]) != kMagicCopia || !llegirMidaCapcalera(*l[4], &imatge) ||
      !llegirMidaCapcalera(*l[5], &mida) || imatge < 0 ||
      imatge > int64_t{mida} * kExpansioMaxima + 1024)
    return false;
  QFile d(dades);
  if (!d.open(QIODevice::ReadOnly) || d.size() != mida) return false;
  const QByteArray comprimit = d.readAll();
  if (comprimit.size() != mida || CalcularMD5Dades(comprimit) != *l[7]) return false;
  const std::optional<QByteArray> img = descomprimir(comprimit, imatge);
  return img && img->size() == imatge && CalcularMD5Dades(*img) == *l[6];
}

// Moves `de` over `a` when `de` exists; false, saying why, when the move failed.
bool posarAlLloc(const QString& de, const QString& a, QString* error = nullptr) {
  if (!existeix(de) ||
      ::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) == 0)
    return true;
  if (error)
    *error = QStringLiteral("No s'ha pogut canviar el nom de %1: %2")
                 .arg(QDir::toNativeSeparators(de), textErrno(errno));
  return false;
}

}  // namespace

void recuperarCopia(const QString& carpeta, const QString& nomBase) {
  const NomsCopia n(carpeta, nomBase);
  const bool hiHaNova = existeix(n.CapcaleraNova) || existeix(n.DadesNoves);
  const bool hiHaVella = existeix(n.CapcaleraVella) || existeix(n.DadesVelles);
  if (!hiHaNova && !hiHaVella) return;
  const auto treure = [](const QString& a, const QString& b) {
    QFile::remove(a);
    QFile::remove(b);
  };
  const auto triar = [&n](bool nova, bool vella) {
    return std::pair{nova && existeix(n.CapcaleraNova)
                         ? n.CapcaleraNova
                         : (vella && existeix(n.CapcaleraVella) ? n.CapcaleraVella : n.Capcalera),
                     nova && existeix(n.DadesNoves)
                         ? n.DadesNoves
                         : (vella && existeix(n.DadesVelles) ? n.DadesVelles : n.Dades)};
  };
  if (esCopiaSencera(n.Capcalera, n.Dades)) {
    // Interrupted before the previous pair was moved aside, or after the
    // new one was in place.
    treure(n.CapcaleraNova, n.DadesNoves);
    treure(n.CapcaleraVella, n.DadesVelles);
  } else if (const auto [c, d] = triar(true, false); hiHaNova && esCopiaSencera(c, d)) {
    // The new pair was whole: its move is completed. The previous pair goes
    // only once the new one is in place.
    if (posarAlLloc(n.DadesNoves, n.Dades) && posarAlLloc(n.CapcaleraNova, n.Capcalera))
      treure(n.CapcaleraVella, n.DadesVelles);
  } else if (const auto [cv, dv] = triar(false, true); hiHaVella && esCopiaSencera(cv, dv)) {
    // The previous pair comes back.
    if (posarAlLloc(n.DadesVelles, n.Dades) && posarAlLloc(n.CapcaleraVella, n.Capcalera))
      treure(n.CapcaleraNova, n.DadesNoves);
  } else {
    // Nothing whole to go back to; a half-written new pair is of no use.
    treure(n.CapcaleraNova, n.DadesNoves);
  }
  sincronitzarCarpeta(carpeta);
}

namespace {

// Puts the new pair in place of the previous one (see NomsCopia), each step
// flushed before the next. A failure before the previous pair was moved
// aside leaves it as it was; a failure after it, the state the next backup
// or restore completes.
bool posarCopia(const NomsCopia& n, const QString& carpeta, const QByteArray& capcalera,
                const QByteArray& dades, int64_t lliureInicial, Punts& punts, QString* error) {
  const int64_t calen = capcalera.size() + dades.size();
  if (!punts.seguir() ||
      !escriureSincronitzat(n.DadesNoves, dades, calen, lliureInicial, error, &punts))
    return false;
  if (!punts.seguir() ||
      !escriureSincronitzat(n.CapcaleraNova, capcalera, calen, lliureInicial, error, &punts)) {
    QFile::remove(n.DadesNoves);
    return false;
  }
  if (!punts.seguir()) return false;
  sincronitzarCarpeta(carpeta);
  if (!punts.seguir()) return false;
  if (!posarAlLloc(n.Capcalera, n.CapcaleraVella, error)) return false;
  if (!punts.seguir()) return false;
  if (!posarAlLloc(n.Dades, n.DadesVelles, error)) return false;
  if (!punts.seguir()) return false;
  sincronitzarCarpeta(carpeta);
  if (!punts.seguir()) return false;
  if (!posarAlLloc(n.DadesNoves, n.Dades, error)) return false;
  if (!punts.seguir()) return false;
  if (!posarAlLloc(n.CapcaleraNova, n.Capcalera, error)) return false;
  if (!punts.seguir()) return false;
  sincronitzarCarpeta(carpeta);
  if (!punts.seguir()) return false;
  QFile::remove(n.CapcaleraVella);
  if (!punts.seguir()) return false;
  QFile::remove(n.DadesVelles);
  if (!punts.seguir()) return false;
  sincronitzarCarpeta(carpeta);
  return true;
}

// The backup folder of the data folder, made by the first backup, holds the
// books: only their owner enters it.
void prepararCarpetaPerDefecte(const QString& carpeta) {
  QDir().mkpath(QFileInfo(carpeta).absolutePath());
  ::mkdir(QFile::encodeName(carpeta).constData(), S_IRWXU);
  QFile::setPermissions(carpeta,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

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
                       const ImprimirCopia& imprimir, const std::function<void()>& tancarConnexions,
                       const PuntCopia& punt) {
  const DadesTipusCopia d = dadesTipusCopia(tipus);
  const QString cpt = camiBD + QStringLiteral(".cpt");

  imprimir(QStringLiteral("Esborrant arxius..."));
  QFile::remove(cpt);
  if (carpeta == carpetaDisquetPerDefecte()) prepararCarpetaPerDefecte(carpeta);
  // An earlier backup cut short is completed or undone, and its temporary
  // files go; the other database's backup and every other file stay.
  recuperarCopia(carpeta, d.NomBase);
  // A disk that fills up has no room left by the time the write fails.
  const int64_t lliureCarpeta = espaiLliure(carpeta);
  const int64_t lliureBD = espaiLliure(camiBD);

  imprimir(QStringLiteral("Compactant la base de dades..."));
  if (tancarConnexions) tancarConnexions();
  // The compacted copy is a whole copy of the books beside them: it goes
  // however the backup ends, and as soon as it has been read.
  struct Esborrar {
    QString cami;
    ~Esborrar() { QFile::remove(cami); }
  } treureCpt{cpt};
  QString error;
  if (!compactar(camiBD, cpt, lliureBD, &error)) return fallida(error);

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

  imprimir(QStringLiteral("Escrivint les dades al diskette..."));
  const NomsCopia noms(carpeta, d.NomBase);
  const QByteArray capcalera = escriureCapcalera(cap);
  Punts punts(punt);
  if (!posarCopia(noms, carpeta, capcalera, *comprimit, lliureCarpeta, punts, &error)) {
    if (punts.aturat()) return fallida(QStringLiteral("Còpia interrompuda."));
    // What a failure left half moved is completed or put back; only a new
    // pair that ended in place is a backup made.
    recuperarCopia(carpeta, d.NomBase);
    QFile f(noms.Capcalera);
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != capcalera ||
        QFileInfo(noms.Dades).size() != z)
      return fallida(error);
  }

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
  // A backup cut short between its moves is completed or undone first.
  recuperarCopia(carpeta, d.NomBase);
  const QString desti = camiRestaurat(tipus, camiComptabilitat, avui);
  const int64_t lliureInicial = espaiLliure(QFileInfo(desti).absolutePath());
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
  QString error;
  // A log or index left by an earlier copy of that name would be taken as
  // part of the new one.
  const auto netejar = [&desti] {
    QFile::remove(desti + QStringLiteral("-wal"));
    QFile::remove(desti + QStringLiteral("-shm"));
  };
  if (!escriureFitxer(desti, *imatge, lliureInicial, &error, netejar)) return fallida(error);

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
