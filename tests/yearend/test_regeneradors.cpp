#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "data/BaseDades.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"
#include "yearend/RegAss.h"
#include "yearend/RegBal.h"

namespace {

const QString kAvisBalancos = QStringLiteral(
    "Tessimor|ATENCIÓ!!!  Per regenerar els balanços correctament, no hi pot haver cap terminal "
    "de treball que utilitzi Tessimor en aquest moment.");
const QString kAvisProcessos = QStringLiteral(
    "Tessimor|ATENCIÓ!!!  Per regenerar els processos correctament, no hi pot haver cap terminal "
    "de treball que utilitzi Tessimor en aquest moment.");

class Regeneradors : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    afegirComptes({"430", "4300001", "700", "7000001"});
    estat().ColorFons = QStringLiteral("32768");
  }
  void TearDown() override {
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }

  template <class T>
  std::unique_ptr<T> obrir(const char* nom) {
    QWidget* w = crearFinestra(QString::fromLatin1(nom));
    auto* t = qobject_cast<T*>(w);
    EXPECT_NE(t, nullptr) << nom;
    return std::unique_ptr<T>(t);
  }

  void apunt(int ass, int apunt, const char* data, const char* subcompte, double deure,
             double haver) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                       "\"TipusAssentament\") VALUES (1, ?, ?, 0, 2026, ?, ?, ?, ?, 'N')"),
        {ass, apunt, QString::fromLatin1(data), QString::fromLatin1(subcompte), deure, haver}));
  }

  static void clicar(QWidget* w, const char* boto) {
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(boto));
    ASSERT_NE(b, nullptr) << boto;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  // After a run: panel back, labels hidden, every box in the background colour.
  static void comprovarRepos(Regenerador* w, int caixes) {
    EXPECT_FALSE(estat().Ocupat);
    EXPECT_TRUE(w->findChild<QFrame*>(QStringLiteral("Picture1"))->isEnabled());
    for (const char* nom : {"LbAct1", "lbAct2", "lbEt", "Animació"}) {
      if (auto* c = w->findChild<QWidget*>(QString::fromUtf8(nom))) {
        EXPECT_TRUE(c->isHidden()) << nom;
      }
    }
    for (int i = 0; i < caixes; ++i) EXPECT_EQ(ColorFonsDe(w->caixa(i)), 32768u) << i;
  }
};

TEST_F(Regeneradors, TheBoxesOfBothWindows) {
  auto bal = obrir<RegBal>("RegBal");
  ASSERT_TRUE(bal);
  EXPECT_EQ(bal->windowTitle(), QStringLiteral("Regenerador de balanços"));
  const QStringList mesos{"Inicial", "Gener", "Febrer",   "Març",    "Abril",    "Maig",    "Juny",
                          "Juliol",  "Agost", "Setembre", "Octubre", "Novembre", "Desembre"};
  for (int i = 0; i < 13; ++i) {
    QCheckBox* c = bal->findChild<QCheckBox*>(QStringLiteral("cKMesos(%1)").arg(i));
    ASSERT_NE(c, nullptr) << i;
    EXPECT_EQ(c->text(), mesos.at(i));
    EXPECT_FALSE(c->isChecked());
  }
  clicar(bal.get(), "btActivar");
  for (int i = 0; i < 13; ++i) EXPECT_TRUE(bal->caixa(i)->isChecked());
  clicar(bal.get(), "btDesactivar");
  for (int i = 0; i < 13; ++i) EXPECT_FALSE(bal->caixa(i)->isChecked());

  auto ass = obrir<RegAss>("RegAss");
  ASSERT_TRUE(ass);
  EXPECT_EQ(ass->windowTitle(), QStringLiteral("Regenerador d'assentaments"));
  EXPECT_EQ(ass->caixa(1)->text(), QStringLiteral("Busca desquadraments"));
  EXPECT_EQ(ass->caixa(3), nullptr);
  EXPECT_EQ(ass->findChild<QPushButton*>(QStringLiteral("btRegenerar"))->text(),
            QStringLiteral("Generar Processos"));
}

TEST_F(Regeneradors, RegBalRunsOnlyPastTheWarning) {
  apunt(1, 1, "2026-04-04", "4300001", 12.5, 0);
  apunt(1, 2, "2026-04-04", "7000001", 0, 12.5);
  auto w = obrir<RegBal>("RegBal");
  ASSERT_TRUE(w);
  w->caixa(4)->setChecked(true);

  QStringList vist;
  setRespostesMissatge([&](const QString& t, const QString& m) {
    vist << t + u'|' + m;
    return int(QMessageBox::Cancel);
  });
  estat().Ocupat = false;
  clicar(w.get(), "btRegenerar");
  EXPECT_EQ(vist, QStringList{kAvisBalancos});
  EXPECT_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("SD04")), 0);
  EXPECT_FALSE(estat().Ocupat);

  QStringList missatges;
  tessimor::test::anotarMissatges(missatges);
  clicar(w.get(), "btRegenerar");
  EXPECT_EQ(missatges, (QStringList{kAvisBalancos,
                                    QStringLiteral("Tessimor|Fi de la regeneració de balanços")}));
  EXPECT_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("SD04")), 12.5);
  EXPECT_EQ(saldo(QStringLiteral("700"), QStringLiteral("SH04")), 12.5);
  comprovarRepos(w.get(), 13);
}

TEST_F(Regeneradors, AFailedRunSaysSoAndLeavesTheBusyState) {
  apunt(1, 1, "2026-04-04", "4300001", 12.5, 0);
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("CREATE TRIGGER \"falla\" BEFORE UPDATE ON \"Pla\" "
                                            "BEGIN SELECT RAISE(ABORT, 'disc ple'); END")));
  auto w = obrir<RegBal>("RegBal");
  ASSERT_TRUE(w);
  w->caixa(4)->setChecked(true);
  QStringList missatges;
  tessimor::test::anotarMissatges(missatges);
  clicar(w.get(), "btRegenerar");
  ASSERT_EQ(missatges.size(), 2);
  EXPECT_TRUE(missatges.at(1).startsWith(
      QStringLiteral("Tessimor|S'ha produit un error al regenerar balanços.\n")));
  EXPECT_TRUE(missatges.at(1).contains(QStringLiteral("disc ple")));
  EXPECT_FALSE(estat().Ocupat);
  EXPECT_TRUE(w->findChild<QFrame*>(QStringLiteral("Picture1"))->isEnabled());
  EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("LbAct1"))->isHidden());
  EXPECT_FALSE(w->enMarxa());
}

TEST_F(Regeneradors, RegAssTellsAnEmptyYearAndACorrectOne) {
  auto w = obrir<RegAss>("RegAss");
  ASSERT_TRUE(w);
  QStringList missatges;
  tessimor::test::anotarMissatges(missatges);
  clicar(w.get(), "btRegenerar");
  EXPECT_EQ(missatges,
            QStringList{QStringLiteral("Tessimor|No hi han assentaments en l'exercici 2026.")});

  apunt(3, 1, "2026-04-04", "4300001", 12.5, 0);
  apunt(3, 2, "2026-04-04", "7000001", 0, 12.5);
  missatges.clear();
  clicar(w.get(), "btRegenerar");
  EXPECT_EQ(missatges,
            (QStringList{kAvisProcessos,
                         QStringLiteral("Tessimor|Assentaments correctes i en ordre\nFi dels "
                                        "processos.")}));

  missatges.clear();
  clicar(w.get(), "btActivar");
  clicar(w.get(), "btRegenerar");
  // The company has no balance structure yet.
  EXPECT_EQ(missatges,
            (QStringList{kAvisProcessos,
                         QStringLiteral("Tessimor|Falten les masses patrimonials dels comptes: "
                                        "(430) (700) "),
                         QStringLiteral("Tessimor|Falten les masses patrimonials abreujades dels "
                                        "comptes: (430) (700) ")}));
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT MAX(\"Assentament\") FROM "
                                                        "\"Apunts\""))
                .toInt(),
            1);
  comprovarRepos(w.get(), 3);
}

TEST_F(Regeneradors, RegAssReportsAClosingThatNoLongerMatches) {
  apunt(1, 1, "2026-04-04", "4300001", 50, 0);
  apunt(1, 2, "2026-04-04", "7000001", 0, 50);
  // A closing written before the entry above was raised from 40 to 50.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                     "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                     "\"TipusAssentament\") VALUES (1, 2, 1, 0, 2026, '2026-12-31', '1290000', "
                     "40, 0, 'T'), (1, 2, 2, 0, 2026, '2026-12-31', '4300001', 0, 40, 'T')")));
  auto w = obrir<RegAss>("RegAss");
  ASSERT_TRUE(w);
  QStringList missatges;
  tessimor::test::anotarMissatges(missatges);
  w->findChild<QCheckBox*>(QStringLiteral("cKMesos(1)"))->setChecked(true);
  clicar(w.get(), "btRegenerar");
  ASSERT_EQ(missatges.size(), 2);
  EXPECT_EQ(missatges.at(1),
            QStringLiteral("Tessimor|El tancament de l'exercici ja no quadra amb els saldos dels "
                           "subcomptes (s'han de tornar a fer el tancament i l'obertura de "
                           "l'exercici següent): (1290000) (4300001)"));
  comprovarRepos(w.get(), 3);
}

TEST_F(Regeneradors, ClosesItselfWhileAnotherWindowIsOpen) {
  QStringList missatges;
  tessimor::test::anotarMissatges(missatges);
  QWidget altra;
  altra.setWindowTitle(QStringLiteral("Altra"));
  altra.show();
  QPointer<QWidget> w = crearFinestra(QStringLiteral("RegAss"));
  ASSERT_TRUE(w);
  MostrarFilla(w);
  QTRY_VERIFY(!w || !w->isVisible());
  EXPECT_EQ(missatges, QStringList{QStringLiteral(
                           "Tessimor|Per escollir aquesta opció s'han de tancar tots els "
                           "formularis oberts.")});
  altra.close();

  // Alone, it stays.
  missatges.clear();
  QPointer<QWidget> sola = crearFinestra(QStringLiteral("RegBal"));
  MostrarFilla(sola);
  QTest::qWait(50);
  EXPECT_TRUE(sola && sola->isVisible());
  EXPECT_TRUE(missatges.isEmpty());
  if (sola) delete sola.data();
}

}  // namespace
