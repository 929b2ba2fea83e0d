#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "data/BaseDades.h"
#include "shell/Biblioteques.h"
#include "shell/Clau.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

using tessimor::test::quanModal;

TEST(ComprovarClau, SpecialLetterAtTheEndOpensTheSpecialMode) {
  tessimor::test::assegurarAplicacio();
  const QString abc = CalcularMD5(QStringLiteral("abc"));
  ASSERT_EQ(abc, QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
  const QString abcK = CalcularMD5(QStringLiteral("abcK"));
  const QString buit = CalcularMD5(QString());
  const struct {
    const char* tecleig;
    QString desada;
    QChar lletra;
    bool acceptada;
    bool oficial;
    const char* caixa;
  } casos[] = {
      {"abc", abc, u'K', true, true, "abc"},
      {"abcK", abc, u'K', true, false, "abc"},
      {"abck", abc, u'K', true, false, "abc"},  // either case
      {"abd", abc, u'K', false, true, "abd"},
      {"abdK", abc, u'K', false, false, "abd"},     // wrong, but the mode is set
      {"abcK", abcK, u'K', true, false, "abc"},     // a first password typed with the letter
      {"abcK", abc, QChar(), false, true, "abcK"},  // no letter set: no special mode
      {"", buit, u'K', true, true, ""},
      {"K", buit, u'K', true, false, ""},
      {"abc", abc.toUpper(), u'K', true, true, "abc"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleig);
    const ComprovacioClau r = comprovarClau(QString::fromUtf8(c.tecleig), c.desada, c.lletra);
    EXPECT_EQ(r.acceptada, c.acceptada);
    EXPECT_EQ(r.modeOficial, c.oficial);
    EXPECT_EQ(r.textCaixa, QString::fromUtf8(c.caixa));
  }
}

class ClauTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    tessimor::test::anotarMissatges(missatges_);
    crearEmpresa(3, QStringLiteral("GAMMA SL"), 7, false);
    ASSERT_TRUE(desarLletraModeEspecial(u'K'));
  }
  void TearDown() override {
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }
  QVariant clauDesada() const {
    return data::valor(
        facturacio(),
        QStringLiteral("SELECT \"Password\" FROM \"Empreses\" WHERE \"Empresa\" = 3"));
  }
  // Types `text` into the password window and presses "Acceptar"; the window
  // stays open for the next attempt when the text is refused.
  static void teclejar(QWidget* w, const QString& text) {
    auto* caixa = w->findChild<QLineEdit*>(QStringLiteral("tePassword"));
    ASSERT_NE(caixa, nullptr);
    caixa->clear();
    QTest::keyClicks(caixa, text);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAceptar")), Qt::LeftButton);
  }
  QStringList missatges_;
  tessimor::test::AvisosQt avisos_;
};

TEST_F(ClauTest, FirstPasswordIsStoredAsTypedAndLeavesTheMode) {
  QString etiqueta;
  quanModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Tessimor - Clau d'accés a l'empresa"));
    // The caption shows whole beside the frame's icon and three buttons.
    QFont lletra = QApplication::font("QMdiSubWindowTitleBar");
    lletra.setBold(true);
    EXPECT_GE(w->width(), QFontMetrics(lletra).horizontalAdvance(w->windowTitle()) +
                              4 * w->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("teEmpresa"))->text(),
              QStringLiteral("GAMMA SL"));
    etiqueta = w->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    teclejar(w, QStringLiteral("secretk"));
  });
  EXPECT_TRUE(DemanarClau());
  EXPECT_EQ(etiqueta, QStringLiteral("Entrar nou password per l'empresa"));
  EXPECT_EQ(clauDesada().toString(), CalcularMD5(QStringLiteral("secretk")));
  EXPECT_TRUE(estat().ModeOficial);  // no special view without a checked password
  EXPECT_TRUE(missatges_.isEmpty());

  // From now on the letter is taken off, the rest fails, the whole text matches.
  quanModal([&](QWidget* w) {
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Password"));
    teclejar(w, QStringLiteral("secretk"));
  });
  EXPECT_TRUE(DemanarClau());
  EXPECT_FALSE(estat().ModeOficial);
}

TEST_F(ClauTest, RightWrongAndSpecialPasswordsAndTheStatusMark) {
  MDIPrincipal principal;  // its status bar carries the mark
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("UPDATE \"Empreses\" SET \"Password\" = ?"),
                             {CalcularMD5(QStringLiteral("obert"))}));
  // A wrong text with the letter sets the special mode while the window stays
  // open; the right one then opens the official mode.
  bool modeDespresDelError = true;
  QString marcaDespresDelError, caixaDespresDelError;
  quanModal([&](QWidget* w) {
    teclejar(w, QStringLiteral("tancatK"));
    modeDespresDelError = estat().ModeOficial;
    marcaDespresDelError = principal.textPanell(2);
    caixaDespresDelError = w->findChild<QLineEdit*>(QStringLiteral("tePassword"))->text();
    EXPECT_TRUE(w->isVisible());
    teclejar(w, QStringLiteral("obert"));
  });
  EXPECT_TRUE(DemanarClau());
  EXPECT_FALSE(modeDespresDelError);
  EXPECT_EQ(marcaDespresDelError, QStringLiteral("ESP"));
  EXPECT_EQ(caixaDespresDelError, QStringLiteral("tancat"));  // the letter taken off
  EXPECT_EQ(missatges_, QStringList{QStringLiteral("Tessimor|Password incorrecte.")});
  EXPECT_TRUE(estat().ModeOficial);
  EXPECT_EQ(principal.textPanell(2), QString());

  quanModal([&](QWidget* w) { teclejar(w, QStringLiteral("obertk")); });
  EXPECT_TRUE(DemanarClau());
  EXPECT_FALSE(estat().ModeOficial);
  EXPECT_EQ(principal.textPanell(2), QStringLiteral("ESP"));
  EXPECT_EQ(clauDesada().toString(), CalcularMD5(QStringLiteral("obert")));  // never rewritten
}

TEST_F(ClauTest, SortirGivesUpTheCompany) {
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("UPDATE \"Empreses\" SET \"Password\" = ?"),
                             {CalcularMD5(QStringLiteral("obert"))}));
  ASSERT_TRUE(modificarRegistreConfig([](RegistreConfiguracio& r) {
    r.Empresa = 3;
    r.Impressora = QStringLiteral("Impressora de l'altre lloc");
  }));
  quanModal([&](QWidget* w) {
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btSortir")), Qt::LeftButton);
  });
  EXPECT_FALSE(DemanarClau());
  EXPECT_EQ(estat().Empresa, 0);
  ASSERT_TRUE(llegirRegistreConfig());
  EXPECT_EQ(estat().RegistreConfig.Empresa, 0);
  EXPECT_EQ(estat().RegistreConfig.Impressora.trimmed(),
            QStringLiteral("Impressora de l'altre lloc"));
}

}  // namespace
