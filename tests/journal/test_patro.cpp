/*
 * Reads journal entry templates from the "Patrons" table and checks them in three ways: as a
 * structure with titles from one company's chart, as rows of the lookup query, and as lines filled
 * into the journal window's grid. One fixture seeds the templates and two accounts, and each test
 * builds on that data. The window test replaces both the message box and the lookup with
 * callbacks, so it runs without a user. Those callbacks share local variables with the test body,
 * which changes the answer between clicks and clears both callbacks before returning.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/BaseDades.h"
#include "journal/Patro.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

namespace {

// Template 1 is complete in company 1's chart, template 2 lacks 6210001 and 4750001, and template
// 3 has another description. The tests rely on these exact numbers and on the insertion of just
// two accounts, so a new account or line here can change their expectations.
class Patrons : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    afegirCompte(QStringLiteral("6000001"), QStringLiteral("COMPRES"));
    afegirCompte(QStringLiteral("5720001"), QStringLiteral("BANC"));
    // Two templates share a description; template 2 names two missing subaccounts.
    linia(1, "LLOGUER", 1, "6000001", 100, 0, "LLOGUER GENER");
    linia(1, "LLOGUER", 2, "5720001", 0, 100, "LLOGUER GENER");
    // Null amounts and a null concept must come back as empty cells, unlike the zeros of the next
    // line.
    linia(2, "LLOGUER", 1, "6210001", QVariant(), QVariant(), nullptr);
    linia(2, "LLOGUER", 2, "4750001", 0, 0, "IRPF");
    linia(2, "LLOGUER", 3, "5720001", 1234.5, 0, "BANC");
    linia(3, "ALTRE", 1, "6000001", 1, 0, "X");
  }
  // Inserts one template line, with the bound values in the order of the column list. A null
  // concepte is stored as SQL NULL. A failed ASSERT_TRUE leaves this helper but does not stop
  // SetUp(), although the test is still marked as failed.
  void linia(int patro, const char* desc, int apunt, const char* subc, QVariant deure,
             QVariant haver, const char* concepte) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Patrons\" (\"Patro\", \"Descripcio\", \"Apunt\", "
                       "\"Subcompte\", \"Deure\", \"Haver\", \"Concepte\", \"Document\", "
                       "\"Projecte\") VALUES (?, ?, ?, ?, ?, ?, ?, 'D1', NULL)"),
        {patro, QString::fromLatin1(desc), apunt, QString::fromLatin1(subc), deure, haver,
         concepte ? QVariant(QString::fromLatin1(concepte)) : QVariant()}));
  }
};

TEST_F(Patrons, ATemplateIsReadByItsNumberWithTheTitlesOfTheWorkingChart) {
  const std::optional<Patro> u = LlegirPatro(comptabilitat(), 1, 1, 2026);
  ASSERT_TRUE(u);
  ASSERT_EQ(u->Linies.size(), 2);
  EXPECT_FALSE(u->FaltenSubcomptes);
  // The stored 0 is shown as "0", whereas the null amounts of template 2 below give "". The NULL
  // "Projecte" becomes the empty last cell.
  EXPECT_EQ(celesDePatro(u->Linies[0], 1),
            (QStringList{"1", "6000001", "COMPRES", "100", "0", "LLOGUER GENER", "D1", ""}));

  const std::optional<Patro> dos = LlegirPatro(comptabilitat(), 2, 1, 2026);
  ASSERT_TRUE(dos);
  ASSERT_EQ(dos->Linies.size(), 3);
  EXPECT_TRUE(dos->FaltenSubcomptes);
  EXPECT_EQ(celesDePatro(dos->Linies[0], 1),
            (QStringList{"1", "6210001", "", "", "", "", "D1", ""}));
  EXPECT_EQ(dos->Linies[2].Titol, QStringLiteral("BANC"));
  // The amount takes a decimal comma but no thousands separator or padding: 1234.5 gives "1234,5".
  // The window's total label formats the same sum as "1.234,50".
  EXPECT_EQ(dos->Linies[2].Deure, QStringLiteral("1234,5"));

  // Another company sees the same template with its own chart's titles.
  estat().Empresa = 2;
  // The flag was false for this template in company 1, so it depends on the chart being read and
  // not on the template alone.
  const std::optional<Patro> altra = LlegirPatro(comptabilitat(), 1, 2, 2026);
  ASSERT_TRUE(altra);
  EXPECT_EQ(altra->Linies.size(), 2);
  EXPECT_TRUE(altra->FaltenSubcomptes);

  // Number 9 has no rows, yet the optional holds a value. A caller has to look at Linies to tell
  // that the template does not exist.
  const std::optional<Patro> esborrat = LlegirPatro(comptabilitat(), 9, 1, 2026);
  ASSERT_TRUE(esborrat);
  EXPECT_TRUE(esborrat->Linies.isEmpty());
  EXPECT_FALSE(esborrat->FaltenSubcomptes);
}

TEST_F(Patrons, TheLookupKeepsTemplatesOfTheSameDescriptionApart) {
  const ParametresBuscar p = parametresBuscarPatro();
  QSqlQuery q(comptabilitat());
  // The SQL position 2 counts from one and value(1) below counts from zero, so both mean the
  // template number. It breaks the tie between the two "LLOGUER" templates, whose order would
  // otherwise be undefined.
  ASSERT_TRUE(q.exec(p.SQL + QStringLiteral(" ORDER BY \"") + p.Ordre + QStringLiteral("\", 2")));
  QStringList files;
  while (q.next()) files << q.value(1).toString() + u' ' + q.value(2).toString();
  // Six stored lines give three rows, one for each template.
  EXPECT_EQ(files, (QStringList{"3 ALTRE", "1 LLOGUER", "2 LLOGUER"}));
  EXPECT_EQ(p.Formulari, QStringLiteral("Patrons"));
  EXPECT_EQ(p.Titol, QStringLiteral("Assentaments Patró"));
}

}  // namespace

// ---- From the journal window -----------------------------------------------

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "journal/Assentaments.h"
#include "journal/Esborrar.h"
#include "shell/Missatges.h"

namespace {

TEST_F(Patrons, TheTypeButtonPFillsTheGridAndWarnsOnceForMissingSubaccounts) {
  QStringList missatges;
  // Stays null until the window exists, so the message callback can tell whether there is a label
  // to read.
  Assentaments* actiu = nullptr;
  QString deureAlMissatge;  // the totals already count the lines when the box shows
  int resposta = QMessageBox::Yes;
  setRespostesMissatge([&](const QString&, const QString& text) {
    missatges << text;
    if (actiu) deureAlMissatge = actiu->findChild<QLabel*>(QStringLiteral("lbSDeure"))->text();
    return resposta;
  });
  // One answer for each of the five clicks on the button, in order: cancel, template 2, cancel,
  // template 1, template 2. An empty string means cancelled. takeFirst() needs a non-empty list,
  // so another click needs another entry here.
  QStringList triats{QString(), QStringLiteral("2"), QString(), QStringLiteral("1"),
                     QStringLiteral("2")};
  setBuscadorAssentaments([&](const ParametresBuscar& p, QWidget*) {
    EXPECT_EQ(p.Titol, QStringLiteral("Assentaments Patró"));
    return triats.takeFirst();
  });
  {
    Assentaments w;
    actiu = &w;
    w.Engegar(0, false);
    auto* p = w.findChild<QToolButton*>(QStringLiteral("obTipusAss(3)"));
    ASSERT_TRUE(p);
    auto* n = w.findChild<QToolButton*>(QStringLiteral("obTipusAss(0)"));
    // Joins the type label with the checked state of button 3 and then button 0. "01" therefore
    // means the plain type is selected, and "10" the template type.
    auto tipusMostrat = [&] {
      return w.findChild<QLabel*>(QStringLiteral("lbTipusA"))->text() + u' ' +
             QString::number(p->isChecked()) + QString::number(n->isChecked());
    };
    // Cancelled on a new entry: it stays a plain one, and shows so.
    QTest::mouseClick(p, Qt::LeftButton);
    EXPECT_EQ(w.tipusAss(), QStringLiteral("N"));
    EXPECT_EQ(tipusMostrat(), QStringLiteral("ASSENTAMENT PER DEFECTE 01"));

    QTest::mouseClick(p, Qt::LeftButton);
    // Two subaccounts are missing but one warning is expected. The grid held no lines yet, so the
    // question about replacing them is not asked.
    EXPECT_EQ(missatges, QStringList{kSubcomptesPatroInexistents});
    EXPECT_EQ(deureAlMissatge, QStringLiteral("1.234,50"));
    ASSERT_EQ(w.files(), 5);  // title row, three lines, the blank line
    EXPECT_EQ(w.cela(1, kColSubcompte), QStringLiteral("6210001"));
    EXPECT_EQ(w.cela(3, kColDescripcio), QStringLiteral("BANC"));
    EXPECT_EQ(w.cela(3, kColAp), QStringLiteral("3"));
    EXPECT_EQ(w.tipusAss(), QStringLiteral("P"));
    EXPECT_EQ(tipusMostrat(), QStringLiteral("ASSENTAMENTS PATRO 10"));

    // Cancelled: nothing changes.
    missatges.clear();
    QTest::mouseClick(p, Qt::LeftButton);
    EXPECT_TRUE(missatges.isEmpty());
    EXPECT_EQ(w.files(), 5);
    EXPECT_EQ(tipusMostrat(), QStringLiteral("ASSENTAMENTS PATRO 10"));
    // Template 1, of two lines, replaces the three lines once the user agrees.
    QTest::mouseClick(p, Qt::LeftButton);
    EXPECT_EQ(missatges, QStringList{kPreguntaAnular});
    ASSERT_EQ(w.files(), 4);
    EXPECT_EQ(w.cela(1, kColSubcompte), QStringLiteral("6000001"));
    EXPECT_EQ(w.cela(2, kColSubcompte), QStringLiteral("5720001"));
    EXPECT_EQ(w.cela(3, kColSubcompte), QString());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbSDeure"))->text(), QStringLiteral("100,00"));
    // Answered No, the lines stay as they are.
    missatges.clear();
    // The callback reads this variable by reference, so the next question is answered No. The
    // lookup still returns template 2 first, which shows that a choice alone does not replace the
    // lines.
    resposta = QMessageBox::No;
    QTest::mouseClick(p, Qt::LeftButton);
    EXPECT_EQ(missatges, QStringList{kPreguntaAnular});
    ASSERT_EQ(w.files(), 4);
    EXPECT_EQ(w.cela(1, kColSubcompte), QStringLiteral("6000001"));
    EXPECT_EQ(tipusMostrat(), QStringLiteral("ASSENTAMENTS PATRO 10"));

    // Saved, the template entry is a "P" one; the entry typed next is a plain one.
    resposta = QMessageBox::Yes;
    missatges.clear();
    w.findChild<QLineEdit*>(QStringLiteral("teData"))->setText(QStringLiteral("10/02/26"));
    w.DesarAssentament();
    ASSERT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
    EXPECT_EQ(w.tipusAss(), QStringLiteral("N"));
    EXPECT_EQ(tipusMostrat(), QStringLiteral("ASSENTAMENT PER DEFECTE 01"));
    w.setCela(1, kColSubcompte, QStringLiteral("6000001"));
    w.setCela(1, kColDeure, QStringLiteral("5"));
    w.setCela(1, kColConcepte, QStringLiteral("A MA"));
    // Row 0 is the title row, so three rows are needed before the second line can be written at
    // row 2.
    w.setFiles(3);
    w.setCela(2, kColSubcompte, QStringLiteral("5720001"));
    w.setCela(2, kColHaver, QStringLiteral("5"));
    w.setCela(2, kColConcepte, QStringLiteral("A MA"));
    w.DesarAssentament();
    ASSERT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
    // The inner DISTINCT reduces the lines of each entry to one number and type pair. Entry 1 with
    // type P and entry 2 with type N then join as "1P 2N".
    EXPECT_EQ(data::valor(comptabilitat(),
                          QStringLiteral("SELECT group_concat(\"Assentament\" || "
                                         "\"TipusAssentament\", ' ') FROM (SELECT DISTINCT "
                                         "\"Assentament\", \"TipusAssentament\" FROM \"Apunts\" "
                                         "ORDER BY 1)"))
                  .toString(),
              QStringLiteral("1P 2N"));
    w.close();
  }
  // Both callbacks capture locals of this test by reference, so they must be removed before it
  // returns. The window is closed and destroyed first, while they are still valid.
  setBuscadorAssentaments({});
  setRespostesMissatge({});
}

}  // namespace
