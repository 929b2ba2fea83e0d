#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "platform/system/Sistema.h"
#include "shell/Missatges.h"
#include "shell/Sobre.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

TEST(Sobre, DescriptionLinesAndAMissingComputerName) {
  DadesSistema d{QStringLiteral("Plataforma: Linux "), QString::fromUtf8("Versió: 6.01"),
                 QStringLiteral("Ordinador: taula"), QStringLiteral("Usuari: anna")};
  EXPECT_EQ(descripcioSobre(d), QString::fromUtf8("Gestió Comptable\n\nPlataforma: Linux\n"
                                                  "Versió: 6.01\nOrdinador: taula\nUsuari: anna"));
  d.ordinador.clear();
  EXPECT_TRUE(descripcioSobre(d).endsWith(QString::fromUtf8("Versió: 6.01\nUsuari: anna")));
}

TEST(Sobre, TheSystemAnswersForPlatformVersionComputerAndUser) {
  const DadesSistema d = llegirDadesSistema();
  EXPECT_EQ(d.plataforma, QStringLiteral("Plataforma: Linux"));
  EXPECT_TRUE(
      QRegularExpression(QString::fromUtf8("^Versió: \\d+\\.\\d\\d$")).match(d.versio).hasMatch())
      << d.versio.toStdString();
  ASSERT_TRUE(sistema::nomOrdinador());
  EXPECT_EQ(d.ordinador, QStringLiteral("Ordinador: ") + *sistema::nomOrdinador());
  ASSERT_TRUE(sistema::nomUsuari());
  EXPECT_FALSE(sistema::nomUsuari()->isEmpty());
  EXPECT_EQ(d.usuari, QStringLiteral("Usuari: ") + *sistema::nomUsuari());
}

class SobreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tessimor::test::assegurarAplicacio();
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir_.path());
    tessimor::test::anotarMissatges(missatges_);
    Sobre::setIniciPrograma([this](const QString& cami) {
      iniciats_ << cami;
      return true;
    });
  }
  void TearDown() override {
    setRespostesMissatge({});
    Sobre::setIniciPrograma({});
  }
  void posar(const QString& clau, const QString& valor, const QVariant& v) {
    QSettings s(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Tessimor"),
                QStringLiteral("Registre"));
    s.setValue(QString(clau).replace(u'\\', u'/') + u'/' + valor, v);
    s.sync();
  }
  void premerSistema() {
    Sobre s;
    QTest::mouseClick(s.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
  }

  QTemporaryDir dir_;
  QStringList missatges_, iniciats_;
};

const QString kNoHiHa = QStringLiteral("|System Information Is Unavailable At This Time");

TEST_F(SobreTest, WithoutEitherValueTheToolIsUnavailable) {
  premerSistema();
  EXPECT_EQ(missatges_, QStringList{kNoHiHa});
  EXPECT_TRUE(iniciats_.isEmpty());

  // A registered folder that holds no tool is no better.
  posar(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
        dir_.path());
  premerSistema();
  EXPECT_EQ(missatges_, (QStringList{kNoHiHa, kNoHiHa}));
  EXPECT_TRUE(iniciats_.isEmpty());
}

TEST_F(SobreTest, TheToolIsStartedFromItsPathOrFromItsFolder) {
  const QString programa = QDir(dir_.path()).filePath(QStringLiteral("MSINFO32.EXE"));
  QFile f(programa);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  posar(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"),
        dir_.path());
  premerSistema();
  EXPECT_EQ(iniciats_, QStringList{programa});

  posar(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
        QStringLiteral("/opt/eines/infosistema"));
  premerSistema();
  EXPECT_EQ(iniciats_, (QStringList{programa, QStringLiteral("/opt/eines/infosistema")}));
  EXPECT_TRUE(missatges_.isEmpty());

  // A tool that does not start is reported like a missing one.
  Sobre::setIniciPrograma([](const QString&) { return false; });
  premerSistema();
  EXPECT_EQ(missatges_, QStringList{kNoHiHa});
}

TEST_F(SobreTest, KeyValuesAreReadAsTextUnderTheMachineRootOnly) {
  posar(QStringLiteral("SOFTWARE\\Prova"), QStringLiteral("Nombre"), 42);
  posar(QStringLiteral("SOFTWARE\\Prova"), QStringLiteral("Text"), QStringLiteral("hola"));
  QString v = QStringLiteral("x");
  EXPECT_TRUE(Sobre::GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Prova"),
                                 QStringLiteral("Nombre"), v));
  EXPECT_EQ(v, QStringLiteral("42"));
  EXPECT_TRUE(Sobre::GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Prova"),
                                 QStringLiteral("Text"), v));
  EXPECT_EQ(v, QStringLiteral("hola"));
  EXPECT_FALSE(Sobre::GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Prova"),
                                  QStringLiteral("Cap"), v));
  EXPECT_EQ(v, QString());
  v = QStringLiteral("x");
  EXPECT_FALSE(Sobre::GetKeyValue(0x80000001u, QStringLiteral("SOFTWARE\\Prova"),
                                  QStringLiteral("Text"), v));
  EXPECT_EQ(v, QString());
}

TEST_F(SobreTest, TheBoxShowsTitleVersionAndDescription) {
  Sobre s;
  EXPECT_EQ(s.windowTitle(), QStringLiteral("Sobre Comptabilitat"));
  EXPECT_EQ(s.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
            QString::fromUtf8("Versió ") + QStringLiteral(TESSIMOR_VERSION));
  EXPECT_EQ(s.findChild<QLabel*>(QStringLiteral("lblDescription"))->text(),
            descripcioSobre(llegirDadesSistema()));
  EXPECT_EQ(s.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("Acceptar"));
}

}  // namespace
