#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "data/BaseDades.h"
#include "journal/EntradaCC.h"
#include "shell/Buscar.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Fixtures.h"

namespace {

class FinestraEntradaCC : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    centre("OBERT", QDate());
    centre("JUST", QDate(2026, 2, 15));
    setRespostesMissatge([this](const QString&, const QString& text) {
      missatges << text;
      return resposta;
    });
  }
  void TearDown() override {
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }
  void centre(const char* codi, QDate alta) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Centres Cost\" (\"Empresa\", \"CentreCost\", \"Nom\", "
                       "\"DataAlta\") VALUES (1, ?, ?, ?)"),
        {QString::fromLatin1(codi), QStringLiteral("Centre ") + QString::fromLatin1(codi),
         data::dataSql(alta)}));
  }
  QLineEdit* editor(EntradaCC& w) { return w.findChild<QLineEdit*>(QStringLiteral("Text")); }
  QTableWidget* graella(EntradaCC& w) {
    return w.findChild<QTableWidget*>(QStringLiteral("gdLinies"));
  }
  void escriure(QWidget* on, const QString& text) {
    QTest::keyClicks(on, text);
    QTest::keyClick(on, Qt::Key_Return);
  }

  QStringList missatges;
  int resposta = QMessageBox::Yes;
  tessimor::test::AvisosQt avisos_;
};

TEST_F(FinestraEntradaCC, TypingThirtyAndSeventyPercentOfTwoHundredKeepsSixtyAndOneHundredForty) {
  RepartimentsAssentament reps;
  reps.posar(2, {{QStringLiteral("ALTRA"), {}, {}, 100, 5, {}}});
  EntradaCC w(reps);
  w.preparar(1, QStringLiteral("6000001"), QStringLiteral("COMPRES"), 200, QDate(2026, 2, 15));
  w.show();
  ASSERT_TRUE(editor(w)->isVisible());  // opened on the empty row's code
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbImport"))->text(),
            QStringLiteral(" Import: 200"));

  escriure(editor(w), QStringLiteral("obert"));
  EXPECT_EQ(w.files()[0].Codi, QStringLiteral("OBERT"));
  EXPECT_EQ(w.files()[0].Descripcio, QStringLiteral("Centre OBERT"));
  EXPECT_EQ(graella(w)->currentColumn(), kColPercentatge);
  QTest::keyClick(graella(w), Qt::Key_3);  // opens the editor with the key
  ASSERT_TRUE(editor(w)->isVisible());
  escriure(editor(w), QStringLiteral("0"));
  EXPECT_EQ(w.files()[0].Import, QStringLiteral("60,00"));
  EXPECT_EQ(graella(w)->currentColumn(), kColImportCC);
  QTest::keyClick(graella(w), Qt::Key_Return);  // next row, added
  ASSERT_EQ(w.files().size(), 2);
  EXPECT_EQ(graella(w)->currentRow(), 1);

  QTest::keyClick(graella(w), Qt::Key_O);
  escriure(editor(w), QStringLiteral("BERT"));
  // Refused, and Enter then leaves the emptied code for the percentage.
  EXPECT_EQ(missatges, (QStringList{kCentreRepetit, kPrimerCodiCentre}));
  EXPECT_TRUE(w.files()[1].Codi.isEmpty());
  EXPECT_EQ(graella(w)->currentColumn(), kColCentre);
  QTest::keyClick(graella(w), Qt::Key_J);
  escriure(editor(w), QStringLiteral("UST"));
  QTest::keyClick(graella(w), Qt::Key_7);
  escriure(editor(w), QStringLiteral("0"));
  EXPECT_EQ(w.files()[1].Import, QStringLiteral("140,00"));
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbDescompte"))->text(), QStringLiteral("100,00%"));
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbSuma"))->text(), QStringLiteral("200,00"));

  QTest::keyClick(graella(w), Qt::Key_F12);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  const QList<FilaRepartiment> desades = reps.files(1);
  ASSERT_EQ(desades.size(), 2);
  EXPECT_EQ(desades[0].CentreCost, QStringLiteral("OBERT"));
  EXPECT_DOUBLE_EQ(desades[0].Import, 60);
  EXPECT_EQ(desades[1].CentreCost, QStringLiteral("JUST"));
  EXPECT_DOUBLE_EQ(desades[1].Percentatge, 70);
  EXPECT_DOUBLE_EQ(desades[1].Import, 140);
  EXPECT_EQ(reps.files(2).size(), 1);  // other numbers untouched
}

TEST_F(FinestraEntradaCC, TheCommandsAnswerTheirAltKeys) {
  for (const auto& [tecla, resultat] :
       {std::pair{Qt::Key_G, QDialog::Accepted}, std::pair{Qt::Key_S, QDialog::Rejected}}) {
    RepartimentsAssentament reps;
    reps.posar(1, {{QStringLiteral("OBERT"), {}, {}, 100, 200, {}}});
    EntradaCC w(reps);
    w.setResult(-1);
    w.preparar(1, QStringLiteral("6000001"), QStringLiteral("COMPRES"), 200, QDate(2026, 2, 15));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    graella(w)->setFocus();
    QTest::keyClick(graella(w), tecla, Qt::AltModifier);
    EXPECT_EQ(w.result(), resultat) << tecla;
  }
}

TEST_F(FinestraEntradaCC, WarnsAndAsksBeforeLosingChanges) {
  RepartimentsAssentament reps;
  reps.posar(1, {{QStringLiteral("OBERT"), {}, {}, 50, 100, {}},
                 {QStringLiteral("JUST"), {}, {}, 30, 60, {}}});
  EntradaCC w(reps);
  w.preparar(1, QStringLiteral("6000001"), QString(), 300, QDate(2026, 2, 15));
  w.show();
  // The stored share applies to the new line amount.
  EXPECT_EQ(w.files()[0].Import, QStringLiteral("150,00"));
  EXPECT_FALSE(w.canviat());

  // A percentage on a row without a code is refused.
  QTest::keyClick(editor(w), Qt::Key_Return);
  EXPECT_EQ(missatges, QStringList{kPrimerCodiCentre});
  EXPECT_EQ(graella(w)->currentRow(), 2);
  EXPECT_EQ(graella(w)->currentColumn(), kColCentre);

  // Over 100 per cent: warned, the editor reopens empty over the cell.
  missatges.clear();
  graella(w)->setCurrentCell(0, kColPercentatge);
  QTest::keyClick(graella(w), Qt::Key_8);
  escriure(editor(w), QStringLiteral("0"));
  EXPECT_EQ(missatges, QStringList{kSobrepassat100});
  EXPECT_TRUE(editor(w)->isVisible());
  EXPECT_TRUE(editor(w)->text().isEmpty());
  EXPECT_EQ(w.files()[0].Percentatge, QStringLiteral("80"));
  escriure(editor(w), QStringLiteral("25"));
  EXPECT_EQ(w.files()[0].Import, QStringLiteral("75,00"));
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbDescompte"))->text(), QStringLiteral("55,00%"));
  EXPECT_TRUE(w.canviat());

  // Escape in the editor goes back to the cell; on the grid it is "Sortir",
  // with its question.
  missatges.clear();
  resposta = QMessageBox::No;
  if (!editor(w)->isVisible()) QTest::keyClick(graella(w), Qt::Key_2);
  ASSERT_TRUE(editor(w)->isVisible());
  QTest::keyClick(editor(w), Qt::Key_Escape);
  EXPECT_FALSE(editor(w)->isVisible());
  EXPECT_TRUE(missatges.isEmpty());
  QTest::keyClick(graella(w), Qt::Key_Escape);
  EXPECT_EQ(missatges, QStringList{kSortirSenseGravar});
  EXPECT_TRUE(w.isVisible());

  missatges.clear();
  w.findChild<QAction*>(QStringLiteral("Sortir"))->trigger();
  EXPECT_EQ(missatges, QStringList{kSortirSenseGravar});
  EXPECT_TRUE(w.isVisible());
  resposta = QMessageBox::Yes;
  w.findChild<QAction*>(QStringLiteral("Sortir"))->trigger();
  EXPECT_FALSE(w.isVisible());
  // The edits are dropped; the kept shares follow the line's amount.
  ASSERT_EQ(reps.files(1).size(), 2);
  EXPECT_DOUBLE_EQ(reps.files(1).at(0).Percentatge, 50);
  EXPECT_DOUBLE_EQ(reps.files(1).at(0).Import, 150);
  EXPECT_DOUBLE_EQ(reps.files(1).at(1).Import, 90);
}

// A line of 200 spread 50/50 and corrected to 300: leaving the window
// untouched keeps the 150/150 it shows.
TEST_F(FinestraEntradaCC, LeavingUntouchedKeepsTheSharesShownForTheNewAmount) {
  RepartimentsAssentament reps;
  reps.posar(1, {{QStringLiteral("OBERT"), {}, {}, 50, 100, {}},
                 {QStringLiteral("JUST"), {}, {}, 50, 100, {}}});
  EntradaCC w(reps);
  w.preparar(1, QStringLiteral("6000001"), QString(), 300, QDate(2026, 2, 15));
  w.show();
  EXPECT_EQ(w.files()[0].Import, QStringLiteral("150,00"));
  w.findChild<QAction*>(QStringLiteral("Sortir"))->trigger();
  EXPECT_TRUE(missatges.isEmpty());
  EXPECT_FALSE(w.isVisible());
  const QList<FilaRepartiment> desades = reps.files(1);
  ASSERT_EQ(desades.size(), 2);
  for (const FilaRepartiment& d : desades) EXPECT_DOUBLE_EQ(d.Import, 150);
}

// The code's heading stands whole beside the search picture, and the
// centres' lookup shows a code of ten capitals and its heading whole.
TEST_F(FinestraEntradaCC, HeadingsAndCodesShowWhole) {
  RepartimentsAssentament reps;
  EntradaCC w(reps);
  w.preparar(1, QStringLiteral("6000001"), QString(), 300, QDate(2026, 2, 15));
  w.show();
  QHeaderView* capcalera = graella(w)->horizontalHeader();
  const QWidget* imatge = w.findChild<QWidget*>(QStringLiteral("BuscarBD"));
  ASSERT_TRUE(imatge);
  const QTableWidgetItem* titol = graella(w)->horizontalHeaderItem(kColCentre);
  const int text = QFontMetrics(capcalera->font()).horizontalAdvance(titol->text());
  const int ample = graella(w)->columnWidth(kColCentre);
  const int dreta = (titol->textAlignment() & Qt::AlignLeft) ? 4 + text : (ample + text) / 2;
  EXPECT_LE(dreta, imatge->x());
  for (int c = 0; c < 4; ++c) EXPECT_GE(graella(w)->columnWidth(c), capcalera->sectionSizeHint(c));

  centre("MANTENIMEN", QDate());
  int amplada = 0, cal = 0;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    if (auto* t = d->findChild<QTableView*>()) {
      amplada = t->columnWidth(1);
      cal = qMax(t->horizontalHeader()->sectionSizeHint(1),
                 static_cast<QAbstractItemView*>(t)->sizeHintForColumn(1));
    }
    d->done(0);
  });
  Buscar(parametresBuscarCentre(1, QDate(2026, 2, 15), QString()), &w);
  EXPECT_GT(cal, 0);
  EXPECT_GE(amplada, cal);
}

}  // namespace
