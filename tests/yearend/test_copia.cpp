#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "data/BaseDades.h"
#include "shell/Biblioteques.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "tests/support/Fixtures.h"
#include "yearend/Copia.h"
#include "yearend/CopiaLogica.h"

namespace {

const QDate kAvui(2026, 12, 31);
const QDateTime kMoment(kAvui, QTime(10, 20, 30));

QByteArray llegir(const QString& cami) {
  QFile f(cami);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escriure(const QString& cami, const QByteArray& dades) {
  QFile f(cami);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(dades), dades.size());
}

TEST(CapcaleraCopia, EightLinesAsWritten) {
  CapcaleraCopia c;
  c.Tipus = QStringLiteral("Facturació");
  c.Empresa = QStringLiteral("  Fusteria Puig, S.L.  ");
  c.Data = QStringLiteral("31/12/26 10:20:30");
  c.MidaImatge = 81920;
  c.MidaDades = 7;
  c.SignaturaImatge = QStringLiteral("0123456789abcdef0123456789abcdef");
  c.SignaturaDades = QStringLiteral("fedcba9876543210fedcba9876543210");
  EXPECT_EQ(escriureCapcalera(c),
            QByteArray("Backup Morvani 0.0.1\r\nFacturaci\xf3\r\nFusteria Puig, S.L.\r\n"
                       "31/12/26 10:20:30\r\n 81920 \r\n 7 \r\n"
                       "0123456789abcdef0123456789abcdef\r\nfedcba9876543210fedcba9876543210\r\n"));
}

TEST(CapcaleraCopia, FieldsAndLengthsAsRead) {
  EXPECT_EQ(llegirCampCapcalera(QStringLiteral("  Backup Morvani 0.0.1")), kMagicCopia);
  EXPECT_EQ(llegirCampCapcalera(QStringLiteral("Backup Morvani 0.0.1,resta")), kMagicCopia);
  EXPECT_EQ(llegirCampCapcalera(QStringLiteral("backup morvani 0.0.1")),
            QStringLiteral("backup morvani 0.0.1"));

  struct Cas {
    const char* linia;
    bool ok;
    int32_t mida;
  };
  const Cas casos[] = {
      {" 81920 ", true, 81920},
      {"12abc", true, 12},
      {"", true, 0},
      {"   ", true, 0},
      {"-5", true, -5},
      {" 2147483647 ", true, 2147483647},
      {"2147483648", false, 0},
      {"99999999999999999", false, 0},
  };
  for (const Cas& c : casos) {
    int32_t mida = 0;
    EXPECT_EQ(llegirMidaCapcalera(QString::fromLatin1(c.linia), &mida), c.ok) << c.linia;
    if (c.ok) {
      EXPECT_EQ(mida, c.mida) << c.linia;
    }
  }
}

TEST(CapcaleraCopia, PercentagesWithTheirSignPlace) {
  struct Cas {
    int64_t a, b;
    const char* text;
  };
  const Cas casos[] = {{100, 50, " 50"},
                       {100, 100, " 0"},
                       {100, 150, "-50"},
                       {3, 1, " 66.66666"},
                       {0, 0, " 0"},
                       {4096, 1024, " 75"},
                       // Large images must not overflow the product.
                       {300000000, 100000000, " 66.66666"}};
  for (const Cas& c : casos)
    EXPECT_EQ(textPercentatge(PercentatgeReduccio(c.a, c.b)), QLatin1String(c.text))
        << c.a << ":" << c.b;
}

TEST(CapcaleraCopia, RestoredNamesBesideTheAccountingDatabase) {
  EXPECT_EQ(camiRestaurat(TipusCopia::Comptabilitat, QStringLiteral("/dades/c/Tessimor.mdb"),
                          QDate(2026, 3, 5)),
            QStringLiteral("/dades/c/Conta050326.mdb"));
  EXPECT_EQ(camiRestaurat(TipusCopia::Facturacio, QStringLiteral("/dades/c/Tessimor.mdb"),
                          QDate(2026, 3, 5)),
            QStringLiteral("/dades/c/Factu050326.mdb"));
}

class CopiaTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("Fusteria Puig, S.L."), 7, true);
    afegirCompte(QStringLiteral("4300001"), QStringLiteral("Client àvid"));
    disquet_ = QDir(carpeta()).filePath(QStringLiteral("disquet"));
    ASSERT_TRUE(QDir().mkpath(disquet_));
  }

  QString aDisquet(const QString& nom) const { return QDir(disquet_).filePath(nom); }

  ResultatCopia copiar(TipusCopia t = TipusCopia::Comptabilitat) {
    const EstatTreball& e = estat();
    return FerCopia(t, t == TipusCopia::Comptabilitat ? e.CamiComptabilitat : e.CamiFacturacio,
                    e.NomEmpresa, disquet_, kMoment, [this](const QString& l) { linies_ << l; });
  }

  ResultatCopia restaurar(TipusCopia t = TipusCopia::Comptabilitat, bool si = true) {
    linies_.clear();
    preguntes_ = 0;
    return RestaurarCopia(
        t, estat().CamiComptabilitat, disquet_, kAvui, [this](const QString& l) { linies_ << l; },
        [this, si](const CapcaleraCopia& c) {
          ++preguntes_;
          capcalera_ = c;
          return si;
        });
  }

  QStringList linies(const QString& cami) const {
    QStringList l = QString::fromLatin1(llegir(cami)).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
  }

  // Rows of a table of a database file, in a fixed order, as text.
  static QStringList files(const QString& cami, const QString& taula) {
    QStringList out;
    const QString conn = QStringLiteral("CopiaTestLectura");
    {
      QString error;
      EXPECT_TRUE(data::obrir(conn, cami, &error)) << error.toStdString();
      QSqlQuery q(data::bd(conn));
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(taula)));
      while (q.next()) {
        QStringList f;
        for (int i = 0; i < q.record().count(); ++i) f << q.value(i).toString();
        out << f.join(u'|');
      }
    }
    data::tancar(conn);
    out.sort();
    return out;
  }

  QString disquet_;
  QStringList linies_;
  int preguntes_ = 0;
  CapcaleraCopia capcalera_;
};

TEST_F(CopiaTest, BackupThenRestoreGivesTheSameRows) {
  const QString cami = estat().CamiComptabilitat;
  const QByteArray abans = llegir(cami);
  escriure(aDisquet(QStringLiteral("backup_Veltara.alz")), "vella");
  escriure(aDisquet(QStringLiteral("notes.txt")), "meves");

  const ResultatCopia r = copiar();
  ASSERT_EQ(r.estat, ResultatCopia::Feta) << r.Error.toStdString();
  EXPECT_FALSE(QFile::exists(cami + QStringLiteral(".cpt")));
  EXPECT_EQ(llegir(cami), abans);
  // Only its own pair is replaced.
  EXPECT_EQ(llegir(aDisquet(QStringLiteral("backup_Veltara.alz"))), "vella");
  EXPECT_EQ(llegir(aDisquet(QStringLiteral("notes.txt"))), "meves");

  const QStringList cap = linies(aDisquet(QStringLiteral("backup_Tessimor.aib")));
  ASSERT_EQ(cap.size(), 8);
  EXPECT_EQ(cap[0], kMagicCopia);
  EXPECT_EQ(cap[1], QStringLiteral("Comptabilitat"));
  EXPECT_EQ(cap[2], QStringLiteral("Fusteria Puig, S.L."));
  EXPECT_EQ(cap[3], QStringLiteral("31/12/26 10:20:30"));
  const QByteArray alz = llegir(aDisquet(QStringLiteral("backup_Tessimor.alz")));
  EXPECT_EQ(cap[5], QStringLiteral(" %1 ").arg(alz.size()));
  EXPECT_EQ(cap[7], CalcularMD5Dades(alz));
  const std::optional<QByteArray> imatge = descomprimir(alz, cap[4].trimmed().toInt());
  ASSERT_TRUE(imatge.has_value());
  EXPECT_EQ(cap[6], CalcularMD5Dades(*imatge));
  EXPECT_EQ(linies_.first(), QStringLiteral("Esborrant arxius..."));
  EXPECT_EQ(linies_.last(), QStringLiteral("Operació realitzada"));
  EXPECT_TRUE(linies_.contains(cap[6]) && linies_.contains(cap[7]));

  // A copy already restored today is replaced whole.
  const QString desti = camiRestaurat(TipusCopia::Comptabilitat, cami, kAvui);
  escriure(desti, QByteArray(imatge->size() + 5000, 'x'));
  const ResultatCopia rr = restaurar();
  ASSERT_EQ(rr.estat, ResultatCopia::Feta) << rr.Error.toStdString();
  EXPECT_EQ(rr.Cami, desti);
  EXPECT_EQ(preguntes_, 1);
  EXPECT_EQ(capcalera_.Empresa, QStringLiteral("Fusteria Puig, S.L."));
  EXPECT_EQ(llegir(desti), *imatge);
  EXPECT_EQ(linies_.last(), QStringLiteral("Operació realitzada."));
  for (const char* taula : {"Pla", "PGCinicial"})
    EXPECT_EQ(files(desti, QLatin1String(taula)), files(cami, QLatin1String(taula))) << taula;
  EXPECT_FALSE(files(desti, QStringLiteral("Pla")).isEmpty());
}

TEST_F(CopiaTest, InvoicingCopyGoesBesideTheAccountingDatabase) {
  ASSERT_EQ(copiar(TipusCopia::Facturacio).estat, ResultatCopia::Feta);
  EXPECT_EQ(linies(aDisquet(QStringLiteral("backup_Veltara.aib"))).value(1),
            QStringLiteral("Facturació"));
  // The accounting database lives in another folder than the invoicing one.
  const QString altra = QDir(carpeta()).filePath(QStringLiteral("conta"));
  ASSERT_TRUE(QDir().mkpath(altra));
  const QString camiFacturacio = estat().CamiFacturacio;
  estat().CamiComptabilitat = QDir(altra).filePath(QStringLiteral("Tessimor.mdb"));
  const ResultatCopia r = restaurar(TipusCopia::Facturacio);
  ASSERT_EQ(r.estat, ResultatCopia::Feta) << r.Error.toStdString();
  EXPECT_EQ(r.Cami, QDir(altra).filePath(QStringLiteral("Factu311226.mdb")));
  EXPECT_EQ(files(r.Cami, QStringLiteral("Empreses")),
            files(camiFacturacio, QStringLiteral("Empreses")));
}

TEST_F(CopiaTest, DamagedBackupsAreRefusedAndWriteNothing) {
  ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
  const QString aib = aDisquet(QStringLiteral("backup_Tessimor.aib"));
  const QString alz = aDisquet(QStringLiteral("backup_Tessimor.alz"));
  const QByteArray capBona = llegir(aib);
  const QByteArray dadesBones = llegir(alz);
  const QString desti = camiRestaurat(TipusCopia::Comptabilitat, estat().CamiComptabilitat, kAvui);

  const auto canviarLinia = [&](int n, const QByteArray& nova) {
    QList<QByteArray> l = capBona.split('\n');
    l[n] = nova + '\r';
    return l.join('\n');
  };
  QByteArray corrupte = dadesBones;
  corrupte[corrupte.size() / 2] = char(corrupte[corrupte.size() / 2] ^ 0x5a);
  QByteArray corrupteSignat = dadesBones;
  corrupteSignat[corrupteSignat.size() - 3] = char(corrupteSignat[corrupteSignat.size() - 3] ^ 1);

  struct Cas {
    const char* nom;
    QByteArray capcalera;
    QByteArray dades;
    ResultatCopia::Estat estat;
    QString darrera;
    int preguntes;
  };
  const Cas casos[] = {
      {"foreign header", "Copia antiga 0.0.9\r\n", dadesBones, ResultatCopia::Refusada,
       QStringLiteral("L'arxiu no té un format conegut per aquesta versió del programa"), 0},
      {"one byte longer", capBona, dadesBones + 'x', ResultatCopia::Refusada,
       QStringLiteral("Error en la mida de l'arxiu d'entrada"), 1},
      {"one byte shorter", capBona, dadesBones.left(dadesBones.size() - 1), ResultatCopia::Refusada,
       QStringLiteral("Error en la mida de l'arxiu d'entrada"), 1},
      {"damaged data", capBona, corrupte, ResultatCopia::Refusada,
       QStringLiteral("Error en la signatura digital de l'arxiu comprimit."), 1},
      {"wrong image digest", canviarLinia(6, "00000000000000000000000000000000"), dadesBones,
       ResultatCopia::Refusada,
       QStringLiteral("Error en la signatura digital de l'arxiu descomprimit."), 1},
      {"damaged data with a matching digest",
       canviarLinia(7, CalcularMD5Dades(corrupteSignat).toLatin1()), corrupteSignat,
       ResultatCopia::Fallida, QString(), 1},
      {"header cut short", capBona.split('\n').mid(0, 5).join('\n'), dadesBones,
       ResultatCopia::Fallida, QString(), 1},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.nom);
    escriure(aib, c.capcalera);
    escriure(alz, c.dades);
    escriure(desti, "anterior");
    const ResultatCopia r = restaurar();
    EXPECT_EQ(r.estat, c.estat);
    if (!c.darrera.isEmpty()) {
      EXPECT_EQ(linies_.last(), c.darrera);
    }
    if (c.estat == ResultatCopia::Fallida) {
      EXPECT_FALSE(r.Error.isEmpty());
    }
    EXPECT_EQ(preguntes_, c.preguntes);
    EXPECT_EQ(llegir(desti), QByteArray("anterior"));
    EXPECT_EQ(QDir(QFileInfo(desti).absolutePath())
                  .entryList({QStringLiteral("Conta*")}, QDir::Files | QDir::Hidden)
                  .size(),
              1);
  }
  EXPECT_EQ(linies_.first(), QStringLiteral("Llegint informació de la còpia del diskette..."));

  // The magic check line shows what was read; the file is closed again, so
  // that a good header can be put in its place and restored at once.
  escriure(aib, capBona);
  escriure(alz, dadesBones);
  EXPECT_EQ(restaurar().estat, ResultatCopia::Feta);
  EXPECT_EQ(linies_.at(2), kMagicCopia + u':' + kMagicCopia);
}

TEST_F(CopiaTest, AnsweringNoWritesNothing) {
  ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
  const ResultatCopia r = restaurar(TipusCopia::Comptabilitat, false);
  EXPECT_EQ(r.estat, ResultatCopia::Cancelada);
  EXPECT_EQ(linies_.last(), QStringLiteral("Operació cancelada per l'usuari."));
  EXPECT_FALSE(
      QFile::exists(camiRestaurat(TipusCopia::Comptabilitat, estat().CamiComptabilitat, kAvui)));
  EXPECT_EQ(textConfirmacioRestaurar(capcalera_),
            QStringLiteral("La còpia de seguretat del disquet és la següent: \n\nCOMPTABILITAT\n"
                           "Empresa: Fusteria Puig, S.L.\nData:       ") +
                QStringLiteral("31/12/26 10:20:30\n\nRestaurar la còpia?"));
}

TEST_F(CopiaTest, MissingDiskettesFailWithTheirReason) {
  const QString absent = QDir(carpeta()).filePath(QStringLiteral("cap"));
  const ResultatCopia r = RestaurarCopia(
      TipusCopia::Comptabilitat, estat().CamiComptabilitat, absent, kAvui, [](const QString&) {},
      [](const CapcaleraCopia&) { return true; });
  EXPECT_EQ(r.estat, ResultatCopia::Fallida);
  EXPECT_FALSE(r.Error.isEmpty());
  const ResultatCopia c = FerCopia(TipusCopia::Comptabilitat, estat().CamiComptabilitat, QString(),
                                   absent, kMoment, [](const QString&) {});
  EXPECT_EQ(c.estat, ResultatCopia::Fallida);
  EXPECT_FALSE(c.Error.isEmpty());
}

// A disk that takes no file beyond `bytes` from the moment the step printed
// as `pas` starts, for the rest of the operation.
class DiscPle {
 public:
  DiscPle(QString pas, rlim_t bytes) : pas_(std::move(pas)), bytes_(bytes) {
    getrlimit(RLIMIT_FSIZE, &abans_);
    senyal_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~DiscPle() {
    setrlimit(RLIMIT_FSIZE, &abans_);
    std::signal(SIGXFSZ, senyal_);
  }
  void imprimir(const QString& linia) {
    if (linia != pas_) return;
    rlimit l = abans_;
    l.rlim_cur = bytes_;
    setrlimit(RLIMIT_FSIZE, &l);
  }

 private:
  QString pas_;
  rlim_t bytes_;
  rlimit abans_{};
  void (*senyal_)(int) = nullptr;
};

QStringList fitxersDe(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::Files, QDir::Name);
}

TEST_F(CopiaTest, AFullDiskKeepsThePreviousBackupAndLeavesNothingBehind) {
  ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
  const QString aib = aDisquet(QStringLiteral("backup_Tessimor.aib"));
  const QString alz = aDisquet(QStringLiteral("backup_Tessimor.alz"));
  const QByteArray capAnterior = llegir(aib), dadesAnteriors = llegir(alz);
  const QString cpt = estat().CamiComptabilitat + QStringLiteral(".cpt");
  const QStringList carpetaDades = fitxersDe(carpeta());
  const char* passos[] = {"Compactant la base de dades...", "Escrivint les dades al diskette..."};
  for (const char* pas : passos) {
    SCOPED_TRACE(pas);
    ResultatCopia r;
    {
      DiscPle ple(QString::fromUtf8(pas), 512);
      r = FerCopia(TipusCopia::Comptabilitat, estat().CamiComptabilitat, estat().NomEmpresa,
                   disquet_, kMoment.addDays(1), [&ple](const QString& l) { ple.imprimir(l); });
    }
    EXPECT_EQ(r.estat, ResultatCopia::Fallida);
    EXPECT_TRUE(r.Error.startsWith(QStringLiteral("No ")) && r.Error.size() > 20)
        << r.Error.toStdString();
    EXPECT_FALSE(r.Error.contains(QStringLiteral("Unknown"))) << r.Error.toStdString();
    EXPECT_EQ(llegir(aib), capAnterior);
    EXPECT_EQ(llegir(alz), dadesAnteriors);
    EXPECT_FALSE(QFile::exists(cpt));
    EXPECT_EQ(fitxersDe(carpeta()), carpetaDades);
    EXPECT_EQ(fitxersDe(disquet_), (QStringList{QStringLiteral("backup_Tessimor.aib"),
                                                QStringLiteral("backup_Tessimor.alz")}));
  }
  // The previous backup still restores.
  EXPECT_EQ(restaurar().estat, ResultatCopia::Feta);
}

TEST_F(CopiaTest, ARestoreOnAFullDiskSaysSoAndKeepsTheEarlierCopy) {
  ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
  const QString desti = camiRestaurat(TipusCopia::Comptabilitat, estat().CamiComptabilitat, kAvui);
  escriure(desti, "restaurada abans");
  const QStringList abans = fitxersDe(carpeta());
  DiscPle ple(QStringLiteral("Escrivint les dades recuperades al disc..."), 512);
  const ResultatCopia r = RestaurarCopia(
      TipusCopia::Comptabilitat, estat().CamiComptabilitat, disquet_, kAvui,
      [&ple](const QString& l) { ple.imprimir(l); }, [](const CapcaleraCopia&) { return true; });
  EXPECT_EQ(r.estat, ResultatCopia::Fallida);
  EXPECT_TRUE(r.Error.contains(QDir::toNativeSeparators(desti))) << r.Error.toStdString();
  EXPECT_EQ(llegir(desti), "restaurada abans");
  EXPECT_EQ(fitxersDe(carpeta()), abans);
}

TEST_F(CopiaTest, BackupsAndRestoredCopiesAreReadableByTheirOwnerAlone) {
  ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
  const ResultatCopia r = restaurar();
  ASSERT_EQ(r.estat, ResultatCopia::Feta);
  const QFileDevice::Permissions propietari = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QFileDevice::Permissions altres = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther;
  for (const QString& f : {aDisquet(QStringLiteral("backup_Tessimor.aib")),
                           aDisquet(QStringLiteral("backup_Tessimor.alz")), r.Cami}) {
    const QFileDevice::Permissions p = QFileInfo(f).permissions();
    EXPECT_EQ(p & propietari, propietari) << f.toStdString();
    EXPECT_FALSE(p & altres) << f.toStdString();
  }
}

TEST_F(CopiaTest, BackupsOfBothDatabasesStayAndEachRestores) {
  ASSERT_EQ(copiar(TipusCopia::Comptabilitat).estat, ResultatCopia::Feta);
  ASSERT_EQ(copiar(TipusCopia::Facturacio).estat, ResultatCopia::Feta);
  const QByteArray veltara = llegir(aDisquet(QStringLiteral("backup_Veltara.alz")));
  // A later backup of the accounting database leaves the invoicing one alone.
  ASSERT_EQ(copiar(TipusCopia::Comptabilitat).estat, ResultatCopia::Feta);
  EXPECT_EQ(fitxersDe(disquet_), (QStringList{"backup_Tessimor.aib", "backup_Tessimor.alz",
                                              "backup_Veltara.aib", "backup_Veltara.alz"}));
  EXPECT_EQ(llegir(aDisquet(QStringLiteral("backup_Veltara.alz"))), veltara);

  const ResultatCopia conta = restaurar(TipusCopia::Comptabilitat);
  ASSERT_EQ(conta.estat, ResultatCopia::Feta) << conta.Error.toStdString();
  EXPECT_EQ(files(conta.Cami, QStringLiteral("Pla")),
            files(estat().CamiComptabilitat, QStringLiteral("Pla")));
  const ResultatCopia factu = restaurar(TipusCopia::Facturacio);
  ASSERT_EQ(factu.estat, ResultatCopia::Feta) << factu.Error.toStdString();
  EXPECT_EQ(files(factu.Cami, QStringLiteral("Empreses")),
            files(estat().CamiFacturacio, QStringLiteral("Empreses")));
}

// A backup stopped at each of its steps, as a kill there would leave it: the
// folder restores the previous backup or the new one, and the next backup
// leaves no temporary file behind.
TEST_F(CopiaTest, ABackupInterruptedAtAnyStepLeavesAFolderThatRestores) {
  ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
  const QString aib = aDisquet(QStringLiteral("backup_Tessimor.aib"));
  const QString alz = aDisquet(QStringLiteral("backup_Tessimor.alz"));
  const QByteArray capAnterior = llegir(aib), dadesAnteriors = llegir(alz);
  escriure(aDisquet(QStringLiteral("backup_Veltara.aib")), "altra");
  const QDateTime nou = kMoment.addDays(1);
  const QString dataAnterior = textDataCopia(kMoment), dataNova = textDataCopia(nou);
  const QStringList nomesParells{"backup_Tessimor.aib", "backup_Tessimor.alz",
                                 "backup_Veltara.aib"};

  int passos = 0;
  QSet<QString> vistes;
  for (int atura = 1;; ++atura) {
    SCOPED_TRACE(atura);
    // The folder as the previous backup left it.
    for (const QString& f : fitxersDe(disquet_))
      if (f.startsWith(QStringLiteral("backup_Tessimor"))) QFile::remove(aDisquet(f));
    escriure(aib, capAnterior);
    escriure(alz, dadesAnteriors);
    bool aturada = false;
    const ResultatCopia r = FerCopia(
        TipusCopia::Comptabilitat, estat().CamiComptabilitat, estat().NomEmpresa, disquet_, nou,
        [](const QString&) {}, {}, [&](int pas) { return !(aturada = pas == atura); });
    if (!aturada) {
      ASSERT_EQ(r.estat, ResultatCopia::Feta) << r.Error.toStdString();
      passos = atura - 1;
      break;
    }
    EXPECT_EQ(fitxersDe(disquet_).count(QStringLiteral("backup_Veltara.aib")), 1);
    const ResultatCopia rr = restaurar();
    ASSERT_EQ(rr.estat, ResultatCopia::Feta) << rr.Error.toStdString();
    EXPECT_TRUE(capcalera_.Data == dataAnterior || capcalera_.Data == dataNova)
        << capcalera_.Data.toStdString();
    vistes.insert(capcalera_.Data);
    EXPECT_EQ(fitxersDe(disquet_), nomesParells);

    // Stopped again, then the next backup: it cleans up and completes.
    for (const QString& f : fitxersDe(disquet_))
      if (f.startsWith(QStringLiteral("backup_Tessimor"))) QFile::remove(aDisquet(f));
    escriure(aib, capAnterior);
    escriure(alz, dadesAnteriors);
    FerCopia(
        TipusCopia::Comptabilitat, estat().CamiComptabilitat, estat().NomEmpresa, disquet_, nou,
        [](const QString&) {}, {}, [&](int pas) { return pas != atura; });
    ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
    EXPECT_EQ(fitxersDe(disquet_), nomesParells);
  }
  // Every write, flush, move and removal was a place to stop at, and both
  // outcomes were reached.
  EXPECT_GE(passos, 12);
  EXPECT_EQ(vistes, (QSet<QString>{dataAnterior, dataNova}));

  // Both previous files moved aside and the new data damaged: the previous
  // backup comes back.
  ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
  const QByteArray capBona = llegir(aib);
  for (int atura = 1;; ++atura) {
    escriure(aib, capBona);
    const ResultatCopia r = FerCopia(
        TipusCopia::Comptabilitat, estat().CamiComptabilitat, estat().NomEmpresa, disquet_, nou,
        [](const QString&) {}, {}, [&](int pas) { return pas != atura; });
    ASSERT_NE(r.estat, ResultatCopia::Feta);
    if (!QFile::exists(aib) && !QFile::exists(alz)) break;
    recuperarCopia(disquet_, QStringLiteral("backup_Tessimor"));
  }
  QByteArray danyades = llegir(alz + QStringLiteral(".nou"));
  ASSERT_FALSE(danyades.isEmpty());
  danyades[danyades.size() / 2] = char(danyades[danyades.size() / 2] ^ 0x5a);
  escriure(alz + QStringLiteral(".nou"), danyades);
  ASSERT_EQ(restaurar().estat, ResultatCopia::Feta);
  EXPECT_EQ(capcalera_.Data, textDataCopia(kMoment));
  EXPECT_EQ(fitxersDe(disquet_), nomesParells);
}

TEST_F(CopiaTest, TheFirstBackupInterruptedLeavesNothingThatTheNextOneKeeps) {
  for (int atura = 1; atura < 20; ++atura) {
    SCOPED_TRACE(atura);
    for (const QString& f : fitxersDe(disquet_)) QFile::remove(aDisquet(f));
    bool aturada = false;
    FerCopia(
        TipusCopia::Comptabilitat, estat().CamiComptabilitat, estat().NomEmpresa, disquet_, kMoment,
        [](const QString&) {}, {}, [&](int pas) { return !(aturada = pas == atura); });
    if (!aturada) break;
    // Either nothing restores, or the new backup whole.
    const ResultatCopia r = restaurar();
    if (r.estat == ResultatCopia::Feta) {
      EXPECT_EQ(capcalera_.Data, textDataCopia(kMoment));
    }
    ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
    EXPECT_EQ(fitxersDe(disquet_), (QStringList{QStringLiteral("backup_Tessimor.aib"),
                                                QStringLiteral("backup_Tessimor.alz")}));
    EXPECT_EQ(restaurar().estat, ResultatCopia::Feta);
  }
}

TEST_F(CopiaTest, TheBackupFolderOfTheDataFolderIsItsOwnersAlone) {
  const QString copies = carpetaDisquet();
  ASSERT_TRUE(copies.startsWith(carpeta())) << copies.toStdString();
  const QFileDevice::Permissions privat =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  const QFileDevice::Permissions altres = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther | QFileDevice::ExeOther;
  // Made by the first backup, and one an earlier version made open to all.
  for (bool existia : {false, true}) {
    SCOPED_TRACE(existia);
    QDir(copies).removeRecursively();
    if (existia) {
      ASSERT_TRUE(QDir().mkpath(copies));
      ASSERT_TRUE(QFile::setPermissions(copies, privat | QFileDevice::ReadGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::ExeOther));
    }
    const ResultatCopia r = FerCopia(TipusCopia::Comptabilitat, estat().CamiComptabilitat,
                                     estat().NomEmpresa, copies, kMoment, [](const QString&) {});
    ASSERT_EQ(r.estat, ResultatCopia::Feta) << r.Error.toStdString();
    const QFileDevice::Permissions p = QFileInfo(copies).permissions();
    EXPECT_EQ(p & privat, privat);
    EXPECT_FALSE(p & altres);
    for (const QString& f : fitxersDe(copies)) {
      EXPECT_FALSE(QFileInfo(QDir(copies).filePath(f)).permissions() & altres) << f.toStdString();
    }
  }
}

// A small disk of its own; only where the tests may mount one.
class DiscPetit {
 public:
  DiscPetit(const QString& cami, int64_t bytes) : cami_(cami) {
    QDir().mkpath(cami);
    muntat_ = ::mount("tmpfs", QFile::encodeName(cami).constData(), "tmpfs", 0,
                      QByteArray("size=" + QByteArray::number(qint64(bytes))).constData()) == 0;
  }
  ~DiscPetit() {
    if (muntat_) ::umount2(QFile::encodeName(cami_).constData(), MNT_DETACH);
  }
  bool muntat() const { return muntat_; }

 private:
  QString cami_;
  bool muntat_ = false;
};

TEST_F(CopiaTest, AFullDiskSaysHowMuchRoomThereWasWhenTheAttemptBegan) {
  ASSERT_EQ(copiar().estat, ResultatCopia::Feta);
  const int64_t dades = QFileInfo(aDisquet(QStringLiteral("backup_Tessimor.alz"))).size();
  const QString petit = QDir(carpeta()).filePath(QStringLiteral("petit"));
  DiscPetit disc(petit, 4096);
  if (!disc.muntat()) GTEST_SKIP() << "no small disk can be mounted here";
  ASSERT_GT(dades, 4096);

  const int64_t lliure = QStorageInfo(petit).bytesAvailable();
  const ResultatCopia r = FerCopia(TipusCopia::Comptabilitat, estat().CamiComptabilitat,
                                   estat().NomEmpresa, petit, kMoment, [](const QString&) {});
  ASSERT_EQ(r.estat, ResultatCopia::Fallida);
  EXPECT_TRUE(r.Error.contains(QStringLiteral("n'hi havia %1.").arg(lliure)))
      << r.Error.toStdString();
  EXPECT_FALSE(r.Error.contains(QStringLiteral("n'hi ha 0"))) << r.Error.toStdString();
  EXPECT_TRUE(fitxersDe(petit).isEmpty());

  // The restore into a folder of the small disk.
  const QString compta = estat().CamiComptabilitat;
  estat().CamiComptabilitat = QDir(petit).filePath(QStringLiteral("Tessimor.mdb"));
  const ResultatCopia rr = restaurar();
  estat().CamiComptabilitat = compta;
  ASSERT_EQ(rr.estat, ResultatCopia::Fallida);
  EXPECT_TRUE(rr.Error.contains(QStringLiteral("n'hi havia %1.").arg(lliure)))
      << rr.Error.toStdString();
  EXPECT_TRUE(fitxersDe(petit).isEmpty());
}

TEST_F(CopiaTest, ALockHeldByAnotherWorkstationIsSaidInTheProgramsWords) {
  const QString altra = QStringLiteral("altraEstacio");
  ASSERT_TRUE(data::obrir(altra, estat().CamiComptabilitat));
  {
    QSqlQuery q(data::bd(altra));
    ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
  }
  const ResultatCopia r = copiar();
  data::tancar(altra);
  ASSERT_EQ(r.estat, ResultatCopia::Fallida);
  EXPECT_TRUE(r.Error.startsWith(data::kMissatgeBloqueig)) << r.Error.toStdString();
  EXPECT_FALSE(r.Error.contains(QStringLiteral("database is locked"))) << r.Error.toStdString();
  EXPECT_EQ(copiar().estat, ResultatCopia::Feta);
}

// The window, answering its boxes.
class CopiaFinestraTest : public CopiaTest {
 protected:
  void SetUp() override {
    CopiaTest::SetUp();
    qputenv("TESSIMOR_DISQUET", disquet_.toLocal8Bit());
    setRespostesMissatge([this](const QString& titol, const QString& text) {
      missatges_ << titol + u'|' + text;
      const bool connectades =
          data::esObert(data::kConnComptabilitat) && data::esObert(data::kConnFacturacio);
      connexions_ << connectades;
      return resposta_(titol, text);
    });
  }
  void TearDown() override {
    setRespostesMissatge({});
    qunsetenv("TESSIMOR_DISQUET");
    CopiaTest::TearDown();
  }

  QStringList missatges_;
  QList<bool> connexions_;
  std::function<int(const QString&, const QString&)> resposta_ =
      [](const QString&, const QString&) { return int(QMessageBox::Ok); };
};

TEST_F(CopiaFinestraTest, BackupAndRestoreThroughTheButtons) {
  QWidget* w = crearFinestra(QStringLiteral("Copia"));
  ASSERT_NE(w, nullptr);
  auto* copia = qobject_cast<Copia*>(w);
  ASSERT_NE(copia, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Còpia de seguretat"));
  EXPECT_TRUE(w->findChild<QRadioButton*>(QStringLiteral("obTipus(0)"))->isChecked());

  // A cancelled first box closes nothing.
  resposta_ = [](const QString&, const QString&) { return int(QMessageBox::Cancel); };
  w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(
      missatges_,
      QStringList{QStringLiteral("Còpia COMPTABILITAT|Posar un disquet formatat a la unitat A:")});
  EXPECT_EQ(estat().Comptador, 2);
  EXPECT_TRUE(copia->liniesPanell().isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(disquet_).filePath(QStringLiteral("backup_Tessimor.aib"))));

  missatges_.clear();
  connexions_.clear();
  resposta_ = [](const QString&, const QString&) { return int(QMessageBox::Ok); };
  w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  ASSERT_EQ(missatges_.size(), 2);
  EXPECT_EQ(missatges_[1], QStringLiteral("Tessimor|Operació finalitzada amb exit."));
  EXPECT_EQ(copia->liniesPanell().last(), QStringLiteral("Operació realitzada"));
  EXPECT_TRUE(copia->liniesPanell().at(2).startsWith(QStringLiteral("Reducció del ")));
  EXPECT_TRUE(data::esObert(data::kConnComptabilitat));
  EXPECT_TRUE(data::esObert(data::kConnFacturacio));
  EXPECT_FALSE(estat().Ocupat);
  EXPECT_TRUE(w->isEnabled());

  missatges_.clear();
  connexions_.clear();
  resposta_ = [](const QString&, const QString& text) {
    return int(text.endsWith(QStringLiteral("Restaurar la còpia?")) ? QMessageBox::Yes
                                                                    : QMessageBox::Ok);
  };
  w->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
  const QString desti =
      camiRestaurat(TipusCopia::Comptabilitat, estat().CamiComptabilitat, QDate::currentDate());
  ASSERT_EQ(missatges_.size(), 3);
  EXPECT_TRUE(missatges_[1].startsWith(
      QStringLiteral("Tessimor|La còpia de seguretat del disquet és la següent: ")));
  EXPECT_EQ(missatges_[2], QStringLiteral("Tessimor|Operació finalitzada amb èxit.\n\nLa base de "
                                          "dades s'ha restaurat al camí:\n") +
                               desti);
  // The connections are closed from the first box on, until the end.
  EXPECT_EQ(connexions_, (QList<bool>{true, false, false}));
  EXPECT_EQ(estat().Comptador, 6);
  EXPECT_TRUE(QFile::exists(desti));
  EXPECT_TRUE(data::esObert(data::kConnComptabilitat));
  EXPECT_TRUE(data::esObert(data::kConnFacturacio));
  EXPECT_FALSE(estat().Ocupat);

  // A failure is shown on the panel and in a box, and the connections come back.
  missatges_.clear();
  QFile::remove(QDir(disquet_).filePath(QStringLiteral("backup_Tessimor.aib")));
  w->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
  ASSERT_EQ(missatges_.size(), 2);
  EXPECT_EQ(copia->liniesPanell().last(),
            QStringLiteral("Error en l'accés a disc, operació avortada"));
  EXPECT_TRUE(data::esObert(data::kConnComptabilitat));
  EXPECT_FALSE(estat().Ocupat);
  delete w;
}

TEST_F(CopiaFinestraTest, ClosesItselfBesideOtherWindows) {
  QWidget altra;
  altra.setWindowTitle(QStringLiteral("Altra"));
  altra.show();
  auto* w = new Copia;
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<Copia> viva(w);
  w->show();
  for (int i = 0; i < 20 && viva && viva->isVisible(); ++i) QApplication::processEvents();
  EXPECT_TRUE(missatges_.contains(QStringLiteral(
      "Tessimor|Per escollir aquesta opció s'han de tancar tots els formularis oberts.")));
  EXPECT_TRUE(!viva || !viva->isVisible());
  delete viva.data();
}

}  // namespace
