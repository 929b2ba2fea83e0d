/*
 * Checks period arithmetic, the trial balance window from its opening values to the printed page,
 * and the period panel as it behaves in three report windows. The fixture seeds a company and its
 * accounts, records messages in a list, and sets the report output so that tests can inspect the
 * last printed pages in memory. Widgets are found by object name and driven by clicks and text
 * changes. The balances printed come from entries saved through the journal's own logic, so a
 * change there can show up here.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>

#include "data/BaseDades.h"
#include "journal/AssentamentLogica.h"
#include "ledger/BSS.h"
#include "ledger/Periode.h"
#include "platform/reports/Informe.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Opcions.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Llibre.h"

using namespace ledger;

namespace {

TEST(Periode, DarrerDiaIDatesDelsPeriodes) {
  struct Cas {
    int mes, yy;
    const char* dia;
  };
  // Years have two digits, and 0 counts as a leap year like 2000. February thus ends on 29 for 0
  // and 96, and on 28 for 1.
  for (const Cas& c : {Cas{2, 0, "29"}, Cas{2, 1, "28"}, Cas{2, 96, "29"}, Cas{4, 1, "30"},
                       Cas{11, 1, "30"}, Cas{12, 1, "31"}, Cas{1, 1, "31"}})
    EXPECT_EQ(UltimDiaMes(c.mes, c.yy), QString::fromLatin1(c.dia)) << c.mes << "/" << c.yy;
  EXPECT_EQ(datesAny(2000).inici, QStringLiteral("01/01/00"));
  EXPECT_EQ(datesAny(2000).fi, QStringLiteral("31/12/00"));
  // Months count from zero, as list positions do, so 1 is February. Unlike UltimDiaMes(), this
  // takes the full year.
  EXPECT_EQ(datesMes(1, 2000).fi, QStringLiteral("29/02/00"));
  EXPECT_EQ(datesMes(1, 2001).fi, QStringLiteral("28/02/01"));
  // An index of -1, which a combo box reports when nothing is chosen, counts as the first month.
  // datesTrimestre() below treats it the same way, giving 31/03 as the end.
  EXPECT_EQ(datesMes(-1, 2001).inici, QStringLiteral("01/01/01"));
  const Dates segon = datesTrimestre(1, 1999);
  EXPECT_EQ(segon.inici, QStringLiteral("01/04/99"));
  EXPECT_EQ(segon.fi, QStringLiteral("30/06/99"));
  EXPECT_EQ(datesTrimestre(-1, 1999).fi, QStringLiteral("31/03/99"));
  EXPECT_EQ(textPeriode(kTrimestres, QStringLiteral("Segon"), {}, {}, 1999, false),
            QStringLiteral("SEGON TRIMESTRE 1999"));
  // The upper-casing must also handle letters outside ASCII, here the ç of "Març".
  EXPECT_EQ(textPeriode(kMesos, QStringLiteral("Març"), {}, {}, 1999, false),
            QStringLiteral("MARÇ 1999"));
  EXPECT_EQ(
      textPeriode(kAnual, {}, QStringLiteral("01/01/99"), QStringLiteral("31/12/99"), 1999, false),
      QStringLiteral("ENTRE EL 01/01/99 I EL 31/12/99"));
}

// Holds one company with accounts of one, two, three and seven digits, which gives the window's
// four level boxes something to list. The recorded messages live in the fixture, so each test
// starts with an empty list.
class FinestraBSS : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("EMPRESA PROVA"), 7, false);
    afegirComptes({"4", "43", "430", "4300001", "7", "70", "700", "7000001"});
    informes::setSortida(informes::Sortida::Cap);
    // Clears what an earlier test printed; otherwise a test expecting no print could find an old
    // file name.
    informes::oblidarDarreraImpressio();
    tessimor::test::anotarMissatges(missatges_);
  }
  void TearDown() override {
    // The recorder writes to a member of this fixture, so it must be removed before the object is
    // destroyed.
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }

  // Finds a child widget by type and object name. ASSERT_NE cannot be used in a function that
  // returns a value, so EXPECT_NE reports the missing name and the pointer goes back to the caller
  // as it is.
  template <typename T>
  T* fill(BSS& w, const char* nom) {
    T* c = w.findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
  }

  QStringList missatges_;
};

TEST_F(FinestraBSS, CarregaAmbElsValorsDeDissenyIElPeriodeSegueixElSubtitol) {
  BSS w;
  w.Engegar(QStringLiteral("BSS"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Balanç de Sumes i Saldos"));
  EXPECT_EQ(fill<QLineEdit>(w, "teSubcI")->text(), QStringLiteral("1"));
  // The upper limit has seven digits, like the seeded subaccounts, and the field accepts no more
  // than seven.
  EXPECT_EQ(fill<QLineEdit>(w, "teSubcF")->text(), QStringLiteral("7999999"));
  EXPECT_EQ(fill<QLineEdit>(w, "teSubcF")->maxLength(), 7);
  EXPECT_EQ(fill<QLineEdit>(w, "teTitol")->text(), QStringLiteral("EXERCICI 2026"));
  EXPECT_EQ(fill<QLineEdit>(w, "teDataI")->text(), QStringLiteral("01/01/26"));
  EXPECT_EQ(fill<QLineEdit>(w, "TeDataF")->text(), QStringLiteral("31/12/26"));
  // No Opcions row: accounts and subaccounts, zero balances and accumulated.
  const bool nivells[] = {false, false, true, true};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(w.findChild<QCheckBox*>(QStringLiteral("ckNivell(%1)").arg(i))->isChecked(),
              nivells[i]);
  EXPECT_TRUE(fill<QCheckBox>(w, "ckZeros")->isChecked());
  EXPECT_TRUE(fill<QCheckBox>(w, "ckAcumulats")->isChecked());
  // isHidden() reports the box's own state. isVisible() would also be false whenever the parent
  // window is not shown, so it could not tell the two apart.
  EXPECT_TRUE(fill<QCheckBox>(w, "ckCC")->isHidden());

  auto* teTitol = fill<QLineEdit>(w, "teTitol");
  auto* cbMesos = fill<QComboBox>(w, "cbMesos");
  // The button numbers do not follow the order on trial here: 1 is months, 0 quarters, 3 the whole
  // year and 2 free dates.
  w.findChild<QRadioButton*>(QStringLiteral("obData(1)"))->click();
  // The list starts at today's month but the dates use the working year. In March, the index is 2,
  // the first date "01/03/26" and the subtitle "MARÇ 2026", whatever the current year is.
  const int mes = QDate::currentDate().month();
  EXPECT_EQ(cbMesos->currentIndex(), mes - 1);
  EXPECT_EQ(fill<QLineEdit>(w, "teDataI")->text(),
            QStringLiteral("01/%1/26").arg(mes, 2, 10, QLatin1Char('0')));
  EXPECT_EQ(teTitol->text(), nomsMesos().at(mes - 1).toUpper() + QStringLiteral(" 2026"));

  w.findChild<QRadioButton*>(QStringLiteral("obData(0)"))->click();
  // Quarters start at the first one regardless of today's date, unlike months.
  EXPECT_EQ(teTitol->text(), QStringLiteral("PRIMER TRIMESTRE 2026"));
  EXPECT_EQ(fill<QLineEdit>(w, "TeDataF")->text(), QStringLiteral("31/03/26"));
  w.findChild<QRadioButton*>(QStringLiteral("obData(3)"))->click();
  EXPECT_EQ(teTitol->text(), QStringLiteral("EXERCICI 2026"));

  w.findChild<QRadioButton*>(QStringLiteral("obData(2)"))->click();
  EXPECT_TRUE(fill<QLineEdit>(w, "teDataI")->isEnabled());
  // Free dates start from those of the previous choice, so changing the first one keeps 31/12/26
  // as the end. Each valid edit rewrites the subtitle.
  fill<QLineEdit>(w, "teDataI")->setText(QStringLiteral("15/03/26"));
  EXPECT_EQ(teTitol->text(), QStringLiteral("ENTRE EL 15/03/26 I EL 31/12/26"));
  // Day 32 is no date, so the subtitle keeps the last valid range.
  fill<QLineEdit>(w, "teDataI")->setText(QStringLiteral("32/03/26"));
  EXPECT_EQ(teTitol->text(), QStringLiteral("ENTRE EL 15/03/26 I EL 31/12/26"));

  // At least one series stays ticked.
  auto* oficial = fill<QCheckBox>(w, "ckOficial");
  oficial->setChecked(false);
  EXPECT_TRUE(fill<QCheckBox>(w, "ckEspecial")->isChecked());
}

TEST_F(FinestraBSS, OpcionsDeLEmpresaICentreDeCostAlSubtitol) {
  FilaOpcions o;
  o.Nivell1 = true;
  o.NivellSubcompte = true;
  o.Acumulats = true;
  // Must be stored before the window is opened, because Engegar() is expected to show these values
  // in place of the defaults.
  ASSERT_TRUE(desarOpcions(comptabilitat(), 1, o));
  // Makes the cost centre box appear; the previous test, without it, expects the box hidden.
  estat().AmbCentresCost = true;
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Centres Cost\" (\"Empresa\", "
                                            "\"CentreCost\", \"Nom\") VALUES (1, 'TALLER', "
                                            "'  Taller central ')")));
  BSS w;
  w.Engegar(QStringLiteral("BSS"));
  // Nivell1 maps to box 0 and NivellSubcompte to box 3. The zero balances box ends up unticked
  // because the stored row does not set it.
  const bool nivells[] = {true, false, false, true};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(w.findChild<QCheckBox*>(QStringLiteral("ckNivell(%1)").arg(i))->isChecked(),
              nivells[i]);
  EXPECT_FALSE(fill<QCheckBox>(w, "ckZeros")->isChecked());
  EXPECT_TRUE(fill<QCheckBox>(w, "ckAcumulats")->isChecked());

  auto* ckCC = fill<QCheckBox>(w, "ckCC");
  auto* ckProjecte = fill<QCheckBox>(w, "ckProjecte");
  EXPECT_FALSE(ckCC->isHidden());
  // Projects are ticked first so that ticking cost centres has something to undo. The two filters
  // exclude each other: the project box is both cleared and disabled, its field is locked, and
  // triarCami() picks the cost centre path.
  ckProjecte->setChecked(true);
  EXPECT_TRUE(fill<QLineEdit>(w, "teProjectI")->isEnabled());
  ckCC->setChecked(true);
  EXPECT_FALSE(ckProjecte->isChecked());
  EXPECT_FALSE(ckProjecte->isEnabled());
  EXPECT_FALSE(fill<QLineEdit>(w, "teProjectI")->isEnabled());
  EXPECT_TRUE(fill<QLineEdit>(w, "teCCI")->isEnabled());
  EXPECT_EQ(triarCami(w.criteris()), CamiBSS::CentresCost);

  // Codes equal but for case name one centre; the subtitle names it.
  struct Cas {
    const char *i, *f, *dataI, *esperat;
  };
  // The centre's name is stored with spaces around it and must appear trimmed. An invalid date
  // gives an optional holding an empty string, whereas a range of two different centres or an
  // unknown code gives an empty optional. value_or() turns the latter into "SENSE CANVI", which
  // keeps the two results distinct.
  const Cas casos[] = {
      {"taller", "TALLER", "01/01/26", "EXERCICI 2026 (Taller central)"},
      {"TALLER", "taller", "99/99/99", ""},
      {"TALLER", "ZZZ", "01/01/26", "SENSE CANVI"},
      {"ALTRE", "ALTRE", "01/01/26", "SENSE CANVI"},
  };
  for (const Cas& c : casos) {
    fill<QLineEdit>(w, "teTitol")->setText(QStringLiteral("SENSE CANVI"));
    {
      // setText() emits textChanged, which could make the window rewrite its subtitle. The blocker
      // holds the signal back during this one change, and its scope ends right after it.
      const QSignalBlocker b(fill<QLineEdit>(w, "teDataI"));
      fill<QLineEdit>(w, "teDataI")->setText(QString::fromLatin1(c.dataI));
    }
    const std::optional<QString> t =
        titolCentreCost(QString::fromLatin1(c.i), QString::fromLatin1(c.f), kAnual, QString(),
                        fill<QLineEdit>(w, "teDataI")->text(), QStringLiteral("31/12/26"), 2026);
    EXPECT_EQ(t.value_or(QStringLiteral("SENSE CANVI")), QString::fromUtf8(c.esperat)) << c.i;
  }
}

TEST_F(FinestraBSS, SenseNivellsAvisaIDeixaElsBotons) {
  BSS w;
  w.Engegar(QStringLiteral("BSS"));
  for (int i = 0; i < 4; ++i)
    w.findChild<QCheckBox*>(QStringLiteral("ckNivell(%1)").arg(i))->setChecked(false);
  // With no level ticked the window must warn, leave both buttons usable and print nothing. The
  // empty file name below relies on SetUp() having cleared the last print.
  fill<QPushButton>(w, "btAceptar")->click();
  EXPECT_EQ(missatges_,
            QStringList{QStringLiteral(
                "Tessimor|Per fer el balanç s'ha de seleccionar algun nivell de desglòs.")});
  EXPECT_TRUE(fill<QPushButton>(w, "btAceptar")->isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btTancar")->isEnabled());
  EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());
}

TEST_F(FinestraBSS, AcceptarImprimeixLesLiniesDelBalanc) {
  // A balanced entry: the debit of 4300001 equals the credit of 7000001, so the totals row must
  // end in a zero balance.
  Assentament a;
  a.Data = QDate(2026, 2, 3);
  a.Linies = {tessimor::test::linia("4300001", 1234.5, 0),
              tessimor::test::linia("7000001", 0, 1234.5)};
  ASSERT_TRUE(DesarAssentament(ContextAssentaments::deEstat(), a).ok());

  // QPointer becomes null if the window is destroyed by other means, so the delete at the end
  // stays valid in either case.
  QPointer<QWidget> obert = crearFinestra(QStringLiteral("BSS"), QStringLiteral("BSS"));
  auto* w = qobject_cast<BSS*>(obert.data());
  ASSERT_NE(w, nullptr);
  // Leaves just the period's three amount columns on the page, which the expected header row
  // depends on.
  fill<QCheckBox>(*w, "ckAcumulats")->setChecked(false);
  // Sets the number of the first page, so the heading must read "Pàgina 4" even though a single
  // page is printed.
  fill<QLineEdit>(*w, "tePagina")->setText(QStringLiteral("4"));
  fill<QPushButton>(*w, "btAceptar")->click();
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(QLatin1Char('\n')).toStdString();
  EXPECT_FALSE(estat().Ocupat);

  const informes::Impressio& imp = informes::darreraImpressio();
  EXPECT_EQ(imp.fitxer, QStringLiteral("bss.rpt"));
  EXPECT_EQ(imp.formules.size(), 31);
  EXPECT_EQ(imp.formules.value(10), QString());
  ASSERT_EQ(imp.pagines.size(), 1);
  const QList<QStringList> files = imp.pagines.first().files();
  // The default levels list accounts of three digits and subaccounts, so 4, 43, 7 and 70 are
  // absent. The balance is debit minus credit, hence -1.234,50 for 700. Each amount shows in an
  // account and again in its subaccount, but the totals count it once: 1.234,50 and not 2.469,00.
  const QList<QStringList> esperat{
      {"EMPRESA PROVA", "Pàgina 4"},
      {"BALANÇ DE SUMES I SALDOS"},
      {"EXERCICI 2026"},
      {"PERIODE"},
      {"Compte", "Títol", "Deure", "Haver", "Saldo"},
      {"430", "TITOL 430", "1.234,50", "0,00", "1.234,50"},
      {"4300001", "TITOL 4300001", "1.234,50", "0,00", "1.234,50"},
      {"700", "TITOL 700", "0,00", "1.234,50", "-1.234,50"},
      {"7000001", "TITOL 7000001", "0,00", "1.234,50", "-1.234,50"},
      {"", "TOTALS", "1.234,50", "1.234,50", "0,00"},
  };
  EXPECT_EQ(files, esperat);
  // Bold marks the accounts when subaccounts are listed.
  for (const informes::Element& e : imp.pagines.first().elements) {
    if (e.text == QLatin1String("430")) {
      EXPECT_TRUE(e.negreta);
    }
    if (e.text == QLatin1String("4300001")) {
      EXPECT_FALSE(e.negreta);
    }
  }
  delete obert;
}

TEST_F(FinestraBSS, UnBalancQueNoEsPotLlegirNoSImprimeixIDiuPerQue) {
  tessimor::test::AvisosQt avisos;
  Assentament a;
  a.Data = QDate(2026, 2, 3);
  a.Linies = {tessimor::test::linia("4300001", 10, 0), tessimor::test::linia("7000001", 0, 10)};
  ASSERT_TRUE(DesarAssentament(ContextAssentaments::deEstat(), a).ok());
  QPointer<QWidget> obert = crearFinestra(QStringLiteral("BSS"), QStringLiteral("BSS"));
  auto* w = qobject_cast<BSS*>(obert.data());
  ASSERT_NE(w, nullptr);
  // The balance computes; its heading cannot find the company's name.
  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("ALTER TABLE \"Empreses\" RENAME TO \"EmpresesFora\"")));
  // The entries are in the accounting database and the company name in the invoicing one. Renaming
  // the table there lets the balance succeed and makes the heading fail, which reaches the error
  // path of printing itself.
  fill<QPushButton>(*w, "btAceptar")->click();
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_TRUE(missatges_.first().startsWith(
      QStringLiteral("Tessimor|No s'ha pogut imprimir el llistat.\nNo s'han pogut llegir el "
                     "nom de l'empresa (")))
      << missatges_.first().toStdString();
  // The file name is recorded even when printing fails. It is the empty page list that shows
  // nothing was printed.
  EXPECT_EQ(informes::darreraImpressio().fitxer, QStringLiteral("bss.rpt"));
  EXPECT_TRUE(informes::darreraImpressio().pagines.isEmpty());
  EXPECT_EQ(estat().Comptador, 3);
  // After a failure the busy flag must be down and the window enabled again, or the user could not
  // try a second time.
  EXPECT_FALSE(estat().Ocupat);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_TRUE(fill<QPushButton>(*w, "btAceptar")->isEnabled());

  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("ALTER TABLE \"EmpresesFora\" RENAME TO \"Empreses\"")));
  missatges_.clear();
  // Printing again from the same window, once the table is back, proves that the failure left no
  // state behind that blocks it.
  fill<QPushButton>(*w, "btAceptar")->click();
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(informes::darreraImpressio().pagines.size(), 1);
  EXPECT_EQ(informes::darreraImpressio().pagines.first().files().first().first(),
            QStringLiteral("EMPRESA PROVA"));
  delete obert;
}

}  // namespace

namespace {

// The panel's rules that differ between the report windows.
TEST(SeleccioPeriodeFinestres, LlistaIAnualSegonsLaFinestra) {
  // This test has no fixture, so it has to provide the application object that widgets require and
  // reset the shared state that other tests may have changed.
  tessimor::test::assegurarAplicacio();
  reiniciarEstat();
  // A leap year, so February must end on 29 in the journal case below.
  estat().AnyTreball = 2000;
  for (FinestraInforme f : {FinestraInforme::BSS, FinestraInforme::Diari, FinestraInforme::BAP}) {
    SeleccioPeriode p(f);
    QLineEdit titol;
    p.setTitol(&titol);
    p.carregar();
    titol.setText(QStringLiteral("INICI"));
    p.obData(kMesos)->click();
    // The journal window leaves the month list without a choice, while the other two start at the
    // current month. aplicarLlista() then reads index -1 as January, ending on 31/01/00, and index
    // 1 as February, ending on 29/02/00.
    if (f == FinestraInforme::Diari) {
      // Nothing chosen until the user picks: dates and subtitle stay.
      EXPECT_EQ(p.cbMesos()->currentIndex(), -1);
      EXPECT_EQ(p.TeDataF()->text(), QStringLiteral("31/12/00"));
      EXPECT_EQ(titol.text(), QStringLiteral("INICI"));
      p.aplicarLlista();  // a click with no item counts as the first
      EXPECT_EQ(p.TeDataF()->text(), QStringLiteral("31/01/00"));
      p.cbMesos()->setCurrentIndex(1);
      p.aplicarLlista();
      EXPECT_EQ(p.TeDataF()->text(), QStringLiteral("29/02/00"));
      EXPECT_EQ(titol.text(), QStringLiteral("FEBRER 2000"));
    } else {
      EXPECT_EQ(p.cbMesos()->currentIndex(), QDate::currentDate().month() - 1);
    }
    p.obData(kTrimestres)->click();
    p.cbMesos()->setCurrentIndex(0);
    // setCurrentIndex() emits no change signal if the index is already 0, so the choice is applied
    // directly to get the same result in all three windows.
    p.aplicarLlista();
    EXPECT_EQ(titol.text(), QStringLiteral("PRIMER TRIMESTRE 2000"));
    p.obData(kAnual)->click();
    EXPECT_FALSE(p.cbMesos()->isEnabled());
    EXPECT_FALSE(p.teDataI()->isEnabled());
    // The full year reads as "EXERCICI" in the trial balance window and as a range of dates in the
    // other two.
    EXPECT_EQ(titol.text(), f == FinestraInforme::BSS
                                ? QStringLiteral("EXERCICI 2000")
                                : QStringLiteral("ENTRE EL 01/01/00 I EL 31/12/00"));
  }
  // The search text is trimmed before use. The first argument selects what is searched: 3 gives
  // cost centres and 5 projects.
  EXPECT_EQ(parametresBuscarCriteri(0, true, QStringLiteral(" 43 ")).Busca, QStringLiteral("43"));
  // indexOf() returns -1 when the text is absent, so this checks that the query has no length
  // condition when the second argument is false.
  EXPECT_TRUE(parametresBuscarCriteri(1, false, {}).SQL.indexOf(QStringLiteral("length")) < 0);
  EXPECT_EQ(parametresBuscarCriteri(3, false, {}).Titol, QStringLiteral("Buscar centre de cost"));
  EXPECT_EQ(parametresBuscarCriteri(5, false, {}).Formulari, QStringLiteral("Projectes"));
}

}  // namespace
