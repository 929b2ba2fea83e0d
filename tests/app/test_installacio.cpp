// Rights of what the set-up makes in a data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/Installacio.h"
#include "tests/support/Fixtures.h"

namespace {

unsigned mode(const QString& cami) {
  struct stat st {};
  if (::stat(QFile::encodeName(cami).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

TEST(Installacio, MakesANewFolderPrivateAndLeavesAnExistingOnesRights) {
  tessimor::test::assegurarAplicacio();
  struct Cas {
    bool existeix;
    unsigned modeCarpeta;
  } casos[] = {{false, 0700}, {true, 0755}};
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.existeix ? "existing folder" : "new folder");
    QTemporaryDir arrel;
    const QString carpeta = arrel.filePath(QStringLiteral("dades"));
    if (c.existeix) {
      ASSERT_TRUE(QDir().mkpath(carpeta));
      ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 0755), 0);
    }
    QString error;
    ASSERT_TRUE(prepararCarpetaDades(carpeta, &error)) << error.toStdString();
    EXPECT_EQ(mode(carpeta), c.modeCarpeta);
    const QDir d(carpeta);
    for (const QString& f : {kNomBDComptabilitat, kNomBDFacturacio, QStringLiteral("Temporal.mdb"),
                             QStringLiteral("Tessimor.Dat")})
      EXPECT_EQ(mode(d.filePath(f)), 0600u) << f.toStdString();
  }
}

TEST(Installacio, RefusesAFolderWhoseBooksTheSettingsCouldNotNameAndMakesNothing) {
  tessimor::test::assegurarAplicacio();
  QTemporaryDir arrel;
  const QString llarga = arrel.filePath(QString(250, u'a'));
  for (const QString& carpeta : {llarga, arrel.filePath(QString::fromUtf8("llibres ő"))}) {
    SCOPED_TRACE(carpeta.toStdString());
    QString error;
    EXPECT_FALSE(prepararCarpetaDades(carpeta, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("fitxer de configuració"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(carpeta));
  }
}

}  // namespace
