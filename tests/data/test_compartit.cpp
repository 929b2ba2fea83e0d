// Several workstations on one data folder: locks, journal files and
// folders that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/BaseDades.h"
#include "tests/support/Fixtures.h"

namespace {

const QString kConn = QStringLiteral("compartit");
const QString kAltra = QStringLiteral("compartit2");

QString modeJournal(const QString& nom) {
  return data::valor(data::bd(nom), QStringLiteral("PRAGMA journal_mode")).toString();
}

class Compartit : public ::testing::Test {
 protected:
  void SetUp() override {
    tessimor::test::assegurarAplicacio();
    cami_ = dir_.filePath(QStringLiteral("Tessimor.mdb"));
    ASSERT_TRUE(data::crear(kConn, cami_));
    QSqlDatabase db = data::bd(kConn);
    ASSERT_TRUE(
        data::executar(db, QStringLiteral("CREATE TABLE t (p INTEGER, i INTEGER, j INTEGER)")));
    ASSERT_TRUE(data::executar(db, QStringLiteral("CREATE TABLE total (p INTEGER, n INTEGER)")));
    ASSERT_TRUE(data::executar(db, QStringLiteral("INSERT INTO total VALUES (1, 0), (2, 0)")));
  }
  void TearDown() override {
    data::tancar(kConn);
    data::tancar(kAltra);
  }
  QTemporaryDir dir_;
  QString cami_;
};

TEST_F(Compartit, TwoProcessesSavingInALoopLoseNothingAndAreNeverRefused) {
  data::tancar(kConn);
  constexpr int kVegades = 15;
  QProcess a, b;
  const QStringList args{QStringLiteral("desar"), cami_};
  a.start(QStringLiteral(ESCRIPTOR_COMPARTIT),
          args + QStringList{"1", QString::number(kVegades), "80"});
  b.start(QStringLiteral(ESCRIPTOR_COMPARTIT),
          args + QStringList{"2", QString::number(kVegades), "80"});
  ASSERT_TRUE(a.waitForFinished(20000));
  ASSERT_TRUE(b.waitForFinished(20000));
  EXPECT_EQ(a.exitCode(), 0);
  EXPECT_EQ(b.exitCode(), 0);
  // Each save holds the lock 80 ms, far less than the wait: none is refused.
  EXPECT_EQ(a.readAllStandardOutput().trimmed(), "0");
  EXPECT_EQ(b.readAllStandardOutput().trimmed(), "0");

  ASSERT_TRUE(data::obrir(kConn, cami_));
  QSqlDatabase db = data::bd(kConn);
  for (int p : {1, 2}) {
    EXPECT_EQ(data::valor(db, QStringLiteral("SELECT COUNT(*) FROM t WHERE p = ?"), {p}).toInt(),
              kVegades * 5);
    EXPECT_EQ(
        data::valor(db, QStringLiteral("SELECT COUNT(DISTINCT i) FROM t WHERE p = ?"), {p}).toInt(),
        kVegades);
    EXPECT_EQ(data::valor(db, QStringLiteral("SELECT n FROM total WHERE p = ?"), {p}).toInt(),
              kVegades * 5);
  }
}

TEST_F(Compartit, ALockHeldPastTheWaitRefusesWithItsOwnMessageAndWritesNothing) {
  ASSERT_TRUE(data::obrir(kAltra, cami_));
  data::Transaccio primera(data::bd(kConn));
  ASSERT_TRUE(primera.ok());
  ASSERT_TRUE(data::executar(data::bd(kConn), QStringLiteral("INSERT INTO t VALUES (1, 1, 1)")));

  QElapsedTimer rellotge;
  rellotge.start();
  data::Transaccio segona(data::bd(kAltra));
  EXPECT_FALSE(segona.ok());
  EXPECT_GE(rellotge.elapsed(), 3000);  // it waited before giving up
  EXPECT_EQ(segona.error(), data::kMissatgeBloqueig);
  QString error;
  EXPECT_FALSE(segona.commit(&error));
  EXPECT_EQ(error, data::kMissatgeBloqueig);

  primera.rollback();
  EXPECT_EQ(data::valor(data::bd(kAltra), QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
}

TEST_F(Compartit, BooksKeepARollbackJournalAndTemporalKeepsItInMemory) {
  EXPECT_EQ(modeJournal(kConn), QStringLiteral("delete"));
  const QString temporal = dir_.filePath(QStringLiteral("Temporal.mdb"));
  ASSERT_TRUE(data::crear(data::kConnTemporal, temporal));
  EXPECT_EQ(modeJournal(data::kConnTemporal), QStringLiteral("memory"));
  data::tancar(data::kConnTemporal);
}

TEST_F(Compartit, ALogLeftByAnEarlierVersionIsFoldedInAndRemoved) {
  data::tancar(kConn);
  ASSERT_EQ(QProcess::execute(QStringLiteral(ESCRIPTOR_COMPARTIT), {QStringLiteral("wal"), cami_}),
            0);
  ASSERT_TRUE(QFile::exists(cami_ + QStringLiteral("-wal")));
  ASSERT_TRUE(data::obrir(kConn, cami_));
  EXPECT_EQ(modeJournal(kConn), QStringLiteral("delete"));
  EXPECT_EQ(data::valor(data::bd(kConn), QStringLiteral("SELECT COUNT(*) FROM w")).toInt(), 3);
  data::tancar(kConn);
  EXPECT_FALSE(QFile::exists(cami_ + QStringLiteral("-wal")));
  EXPECT_FALSE(QFile::exists(cami_ + QStringLiteral("-shm")));
  ASSERT_TRUE(data::obrir(kConn, cami_));
  EXPECT_EQ(data::valor(data::bd(kConn), QStringLiteral("SELECT COUNT(*) FROM w")).toInt(), 3);
}

// Takes write access away from a path, even from root (immutable flag), and
// gives it back when destroyed; inactive when neither works here.
class SenseEscriptura {
 public:
  explicit SenseEscriptura(const QString& cami) : cami_(cami) {
    mode_ = QFileInfo(cami).isDir() ? 0555 : 0444;
    ::chmod(QFile::encodeName(cami).constData(), mode_);
    if (escrivible() &&
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), cami}) == 0)
      immutable_ = true;
  }
  ~SenseEscriptura() {
    if (immutable_) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), cami_});
    ::chmod(QFile::encodeName(cami_).constData(), mode_ | 0200);
  }
  bool actiu() const { return !escrivible(); }

 private:
  bool escrivible() const { return ::access(QFile::encodeName(cami_).constData(), W_OK) == 0; }
  QString cami_;
  mode_t mode_;
  bool immutable_ = false;
};

TEST_F(Compartit, ABookThatCannotBeWrittenOpensReadOnlyAndRefusesEveryWrite) {
  ASSERT_TRUE(data::executar(data::bd(kConn), QStringLiteral("INSERT INTO t VALUES (1, 1, 1)")));
  data::tancar(kConn);
  for (const bool carpeta : {false, true}) {
    SCOPED_TRACE(carpeta ? "folder" : "file");
    SenseEscriptura bloqueig(carpeta ? dir_.path() : cami_);
    if (!bloqueig.actiu()) GTEST_SKIP() << "write access cannot be taken away here";
    ASSERT_TRUE(data::obrir(kConn, cami_));
    {
      QSqlDatabase db = data::bd(kConn);
      EXPECT_TRUE(data::nomesLectura(db));
      EXPECT_EQ(data::valor(db, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
      data::Transaccio tr(db);
      EXPECT_FALSE(tr.ok());
      EXPECT_EQ(tr.error(), data::missatgeNomesLectura(db));
      EXPECT_TRUE(tr.error().contains(QStringLiteral("només es pot llegir")));
    }
    data::tancar(kConn);
  }
  ASSERT_TRUE(data::obrir(kConn, cami_));
  EXPECT_FALSE(data::nomesLectura(data::bd(kConn)));
}

TEST(FitxersNous, ADatabaseCreatedHereIsReadableByItsOwnerAlone) {
  tessimor::test::assegurarAplicacio();
  QTemporaryDir dir;
  const QString cami = dir.filePath(QStringLiteral("Veltara.mdb"));
  ASSERT_TRUE(data::crear(kConn, cami));
  ASSERT_TRUE(data::executar(data::bd(kConn), QStringLiteral("CREATE TABLE x (v)")));
  data::tancar(kConn);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(cami).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
