/*
 * Tests how a company gets its books: seeding the chart and balance structures from template
 * tables, the chooser window that starts the seeding, and the record window that adds or edits
 * companies. SembraTest fills small templates and calls the seeding functions directly;
 * TriaEmpresaTest builds on it and reaches the same seeding through the chooser and its password
 * window. Modal windows block their caller, so each test hands its steps to quanModal() before the
 * call that opens the window. The working company and year live in the shared estat(), and
 * messages collect in missatges_ as "title|text".
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "data/BaseDades.h"
#include "shell/Biblioteques.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Empreses.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "shell/Sembra.h"
#include "shell/TriaEmpresa.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

using tessimor::test::quanModal;

TEST(AjustarCodiPlantilla, FitsSubaccountsToTheCompanyLength) {
  // Template subaccounts have seven digits; shorter codes are headings and pass unchanged apart
  // from outer blanks. Ordinary subaccounts lose digits or gain zeros at the right end. The 472
  // and 477 codes change after their third digit instead: 4720016 cut to 5 is 472 + 16 = 47216,
  // where a cut from the right would give 47200 for every VAT rate.
  const struct {
    const char* codi;
    int digits;
    const char* esperat;
  } casos[] = {
      {"1", 5, "1"},
      {"4300", 5, "4300"},
      {" 430 ", 9, "430"},
      {"4300000", 5, "43000"},
      {"4300000", 6, "430000"},
      {"4300000", 7, "4300000"},
      {"4300000", 9, "430000000"},
      // The VAT families keep their last digits, which tell them apart.
      {"4720016", 5, "47216"},
      {"4770021", 6, "477021"},
      {"4720016", 7, "4720016"},
      {"4720016", 9, "472000016"},
      {"4770021", 12, "477000000021"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.codi) + " / " + std::to_string(c.digits));
    EXPECT_EQ(ajustarCodiPlantilla(QString::fromLatin1(c.codi), c.digits),
              QString::fromLatin1(c.esperat));
  }
}

class SembraTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    // The base fixture comes first because the databases used below are its own.
    tessimor::test::anotarMissatges(missatges_);
    QSqlDatabase db = comptabilitat();
    // The templates are emptied so that the tests can count on exact figures: eight chart rows and
    // three rows in each structure.
    for (const char* t : {"PGCinicial", "MPInicial", "MPAbreujatInicial"})
      ASSERT_TRUE(data::executar(db, QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t))));
    // A small chart with one case of each kind: three headings, an ordinary subaccount, two VAT
    // accounts, and two banks that differ only in their last digit.
    const char* pla[][2] = {
        {"1", "FINANÇAMENT BÀSIC"},
        {"43", "CLIENTS"},
        {"430", "CLIENTS"},
        {"4300000", "CLIENTS (EUROS)"},
        {"4720016", "IVA SUPORTAT 16%"},
        {"4770016", "IVA REPERCUTIT 16%"},
        {"5720001", "BANC U"},
        {"5720002", "BANC DOS"},
    };
    for (const auto& f : pla)
      ASSERT_TRUE(data::executar(
          db, QStringLiteral("INSERT INTO \"PGCinicial\" (\"Codi\", \"Titol\") VALUES (?, ?)"),
          {QString::fromUtf8(f[0]), QString::fromUtf8(f[1])}));
    // Both structure templates get the same three rows, filled by column position. For i = 2 the
    // row is A2, 2, LINIA 2, 22, +2, A, B, 20, N, which the column check in
    // ExistingBooksAreLeftAlone relies on.
    for (const char* t : {"MPInicial", "MPAbreujatInicial"})
      for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(data::executar(
            db,
            QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(t)),
            {QStringLiteral("A%1").arg(i), i, QStringLiteral("LINIA %1").arg(i),
             QStringLiteral("2%1").arg(i), QStringLiteral("+%1").arg(i), QStringLiteral("A"),
             QStringLiteral("B"), i * 10, QStringLiteral("N")}));
  }
  void TearDown() override {
    // The replies are shared by the whole program, so they are cleared here, before the next test
    // can pick them up.
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }
  // Codes of one company in the working year only. They sort as text, so a heading comes just
  // before the accounts under it: 43, 430, 4300000.
  QStringList codis(int empresa) const {
    QStringList r;
    QSqlQuery q(comptabilitat());
    q.prepare(
        QStringLiteral("SELECT \"Codi\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                       "\"AnyTreball\" = ? ORDER BY \"Codi\""));
    q.addBindValue(empresa);
    q.addBindValue(estat().AnyTreball);
    q.exec();
    while (q.next()) r << q.value(0).toString();
    return r;
  }
  // A table name cannot be a bound value, so it is put into the SQL text; the company is bound.
  int files(const QString& taula, int empresa) const {
    return data::valor(
               comptabilitat(),
               QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Empresa\" = ?").arg(taula),
               {empresa})
        .toInt();
  }
  QStringList missatges_;
  tessimor::test::AvisosQt avisos_;
};

TEST_F(SembraTest, ChartCodesFollowTheSubaccountLength) {
  const struct {
    int digits;
    QStringList esperat;
  } casos[] = {
      // Cut to 5 the two banks become one code: the first stays.
      {5, {"1", "43", "430", "43000", "47216", "47716", "57200"}},
      {7, {"1", "43", "430", "4300000", "4720016", "4770016", "5720001", "5720002"}},
      {9, {"1", "43", "430", "430000000", "472000016", "477000016", "572000100", "572000200"}},
  };
  // Each length gets a company of its own, from 11 on, since a company that already has a chart
  // would not be seeded again. The title check after the loop reads company 11, the one with 5
  // digits.
  int empresa = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.digits);
    ++empresa;
    int crides = 0;
    // Progress reports the template row, counted from 0, and the total. It follows the rows read
    // and not the accounts stored: with 5 digits there are still eight calls, though only seven
    // codes result.
    const auto progres = [&crides](int fila, int total) {
      EXPECT_EQ(fila, crides);
      EXPECT_EQ(total, 8);
      ++crides;
    };
    QString error;
    ASSERT_EQ(sembrarPla(comptabilitat(), empresa, estat().AnyTreball, c.digits, progres, &error),
              ResultatSembra::Sembrat)
        << error.toStdString();
    EXPECT_EQ(crides, 8);
    EXPECT_EQ(codis(empresa), c.esperat);
  }
  // The title shows which bank kept the shared code 57200: the first in the template, not the last
  // one written.
  EXPECT_EQ(data::valor(comptabilitat(),
                        QStringLiteral("SELECT \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = 11 "
                                       "AND \"Codi\" = '57200'"))
                .toString(),
            QStringLiteral("BANC U"));
  EXPECT_EQ(data::valor(comptabilitat(),
                        QStringLiteral("SELECT SUM(\"SDOB\" + \"SH12\" + \"NDOB\" + \"NH12\") "
                                       "FROM \"Pla\""))
                .toDouble(),
            0.0);
}

TEST_F(SembraTest, ExistingBooksAreLeftAlone) {
  afegirCompte(QStringLiteral("100"), QStringLiteral("CAPITAL"));  // company 0, working year
  // A single account is enough to count as an existing chart: nothing is added to it and nothing
  // is replaced.
  EXPECT_EQ(sembrarPla(comptabilitat(), 0, estat().AnyTreball, 7), ResultatSembra::JaExisteix);
  EXPECT_EQ(codis(0), QStringList{QStringLiteral("100")});
  // Another year of the same company has no chart yet.
  EXPECT_EQ(sembrarPla(comptabilitat(), 0, estat().AnyTreball + 1, 7), ResultatSembra::Sembrat);

  ASSERT_EQ(
      sembrarEstructura(comptabilitat(), 0, QStringLiteral("MP"), QStringLiteral("MPInicial")),
      ResultatSembra::Sembrat);
  // The second call must refuse before it copies anything, or the count below would be 6.
  EXPECT_EQ(
      sembrarEstructura(comptabilitat(), 0, QStringLiteral("MP"), QStringLiteral("MPInicial")),
      ResultatSembra::JaExisteix);
  EXPECT_EQ(files(QStringLiteral("MP"), 0), 3);
  // Column k of the template went to column k + 1.
  QSqlQuery q(comptabilitat());
  // SELECT * is deliberate, as the positions are what is tested. Column 0 takes the company, so
  // the template's column 7, 2 × 10 = 20, is found at 8 and its last column, N, at 9.
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"MP\" WHERE \"CodiBalanç\" = 'A2'")));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 0);
  EXPECT_EQ(q.value(2).toInt(), 2);
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("LINIA 2"));
  EXPECT_EQ(q.value(4).toString(), QStringLiteral("22"));
  EXPECT_EQ(q.value(8).toInt(), 20);
  EXPECT_EQ(q.value(9).toString(), QStringLiteral("N"));
}

TEST_F(SembraTest, AFailedSeedingLeavesNoHalfChart) {
  // The trigger stops the seventh of the eight template rows, when the earlier ones have already
  // been inserted. In SQLite, RAISE(ABORT) undoes only the failing statement, so the rows before
  // it go away only if the seeding rolls back as a whole.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("CREATE TRIGGER \"atura\" BEFORE INSERT ON \"Pla\" "
                                            "WHEN NEW.\"Codi\" = '5720001' "
                                            "BEGIN SELECT RAISE(ABORT, 'disc ple'); END")));
  QString error;
  // The empty braces pass no progress function; seeding has to work without one.
  EXPECT_EQ(sembrarPla(comptabilitat(), 5, estat().AnyTreball, 7, {}, &error),
            ResultatSembra::Error);
  EXPECT_TRUE(error.contains(QStringLiteral("disc ple"))) << error.toStdString();
  EXPECT_TRUE(codis(5).isEmpty());
  // With the fault gone the chart is seeded whole next time.
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DROP TRIGGER \"atura\"")));
  // This also proves the rollback: one account left behind would make the answer JaExisteix.
  EXPECT_EQ(sembrarPla(comptabilitat(), 5, estat().AnyTreball, 7), ResultatSembra::Sembrat);
  EXPECT_EQ(codis(5).size(), 8);
}

// ---- The company chooser -----------------------------------------------------

class TriaEmpresaTest : public SembraTest {
 protected:
  // BETA is stored before ALFA, so the chooser's order by name cannot come from the order of
  // creation. Their lengths differ, 9 and 5, to tell whose setting the seeding used. Company 0
  // with the name "*" stands for no company chosen yet.
  void SetUp() override {
    SembraTest::SetUp();
    crearEmpresa(2, QStringLiteral("BETA SA"), 9, false);
    crearEmpresa(1, QStringLiteral("ALFA SL"), 5, false);
    estat().Empresa = 0;
    estat().NomEmpresa = QStringLiteral("*");
  }
  // The caller owns the window, but closing it may destroy it first. Tests that close it therefore
  // hold it in a QPointer, which turns null by itself, and may still delete it at the end.
  TriaEmpresa* obrir() {
    auto* w = new TriaEmpresa;
    w->show();
    return w;
  }
  // Also used on the password window. The ASSERT needs a function that returns void, and it ends
  // only this helper.
  static void clicar(QWidget* w, const char* nom) {
    auto* b = w->findChild<QAbstractButton*>(QString::fromUtf8(nom));
    ASSERT_NE(b, nullptr) << nom;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  static QString text(QWidget* w, const char* nom) {
    return w->findChild<QLineEdit*>(QString::fromUtf8(nom))->text();
  }
};

TEST_F(TriaEmpresaTest, ChoosingACompanySetsItsPasswordAndSeedsItsBooks) {
  QPointer<TriaEmpresa> w = obrir();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Especificar Empresa"));
  // Ordered by name: ALFA first.
  EXPECT_EQ(text(w, "Nom"), QStringLiteral("ALFA SL"));
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Data1Titol"))->text(),
            QStringLiteral("Fitxa Empresa: 1"));
  clicar(w, "Data1Seguent");
  EXPECT_EQ(text(w, "Nom"), QStringLiteral("BETA SA"));
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Data1Titol"))->text(),
            QStringLiteral("Fitxa Empresa: 2"));
  // Reloading (as an activation does) keeps the company on screen.
  w->activar();
  EXPECT_EQ(text(w, "Nom"), QStringLiteral("BETA SA"));

  // Starts as true so that the check below fails if the password window never opens.
  bool ocupatDurantLaClau = true;
  // Set up before the click on BotóTriar, which does not return until the password window has
  // closed. The busy flag must be off while that window waits for the user.
  quanModal([&](QWidget* clau) {
    ocupatDurantLaClau = estat().Ocupat;
    auto* caixa = clau->findChild<QLineEdit*>(QStringLiteral("tePassword"));
    QTest::keyClicks(caixa, QStringLiteral("beta"));
    QTest::keyClick(caixa, Qt::Key_Return);
  });
  clicar(w, "BotóTriar");

  EXPECT_FALSE(ocupatDurantLaClau);
  EXPECT_FALSE(estat().Ocupat);
  EXPECT_EQ(estat().Empresa, 2);
  // The company had no password, so the one typed is stored as its own, and only as an MD5 digest.
  EXPECT_EQ(data::valor(facturacio(), QStringLiteral("SELECT \"Password\" FROM \"Empreses\" "
                                                     "WHERE \"Empresa\" = 2"))
                .toString(),
            CalcularMD5(QStringLiteral("beta")));
  // Company 2 works with 9 digits, so the seven-digit accounts are lengthened and both banks
  // survive as separate codes.
  EXPECT_EQ(codis(2), (QStringList{"1", "43", "430", "430000000", "472000016", "477000016",
                                   "572000100", "572000200"}));
  EXPECT_EQ(files(QStringLiteral("MP"), 2), 3);
  EXPECT_EQ(files(QStringLiteral("MPAbreujat"), 2), 3);
  // The stored configuration is read again, so this checks that the choice was saved and not just
  // held in memory.
  ASSERT_TRUE(llegirRegistreConfig());
  EXPECT_EQ(estat().RegistreConfig.Empresa, 2);
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(u'\n').toStdString();
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull() || !w->isVisible());  // every window but the main one closed
  // If the window has already destroyed itself, this deletes a null pointer, which does nothing.
  delete w.data();
}

TEST_F(TriaEmpresaTest, PageKeysMoveThroughTheCompaniesFromTheButtons) {
  std::unique_ptr<TriaEmpresa> w(obrir());
  QWidget* triar = w->findChild<QWidget*>(QString::fromUtf8("BotóTriar"));
  // The keys go to a button and not to the record's own boxes, so the window has to catch them
  // wherever the focus is.
  triar->setFocus();
  // Starts on ALFA. The second Page Down is already at the last company and must stay there,
  // without wrapping round to the first.
  const struct {
    Qt::Key tecla;
    const char* nom;
  } passos[] = {{Qt::Key_PageDown, "BETA SA"},
                {Qt::Key_PageDown, "BETA SA"},
                {Qt::Key_PageUp, "ALFA SL"},
                {Qt::Key_End, "BETA SA"},
                {Qt::Key_Home, "ALFA SL"}};
  for (const auto& p : passos) {
    QTest::keyClick(triar, p.tecla);
    EXPECT_EQ(text(w.get(), "Nom"), QString::fromLatin1(p.nom)) << p.tecla;
  }
}

TEST_F(TriaEmpresaTest, TheSeedingProgressLeavesTheBoxesTheirSize) {
  QPointer<TriaEmpresa> w = obrir();
  // Sizes are final only once the window is on screen; measuring earlier would compare a layout
  // still in progress.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  const auto geometries = [&] {
    // A change of visibility only posts a request for a new layout. It is delivered here, or both
    // measurements would be equal simply because nothing had been laid out yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QList<QRect> r{w->rect()};  // the window neither grows nor squeezes its boxes
    for (const char* nom : {"Nom", "NIF", "Data1", "BotóTriar", "BotóTancar"})
      r << w->findChild<QWidget*>(QString::fromUtf8(nom))->geometry();
    return r;
  };
  const QList<QRect> abans = geometries();
  // As the seeding shows them.
  w->findChild<QWidget*>(QStringLiteral("lbEstat"))->setVisible(true);
  w->findChild<QWidget*>(QStringLiteral("Barra"))->setVisible(true);
  EXPECT_EQ(geometries(), abans);
  delete w.data();
}

TEST_F(TriaEmpresaTest, LeavingThePasswordWindowSeedsNothing) {
  QPointer<TriaEmpresa> w = obrir();
  // The chooser shows ALFA, company 1, when it opens, so the checks below look for books of
  // company 1. Leaving the password window must undo the choice completely: no company, no busy
  // flag, no books, and a stored configuration still at 0.
  quanModal([](QWidget* clau) { clicar(clau, "btSortir"); });
  clicar(w, "BotóTriar");
  EXPECT_EQ(estat().Empresa, 0);
  EXPECT_FALSE(estat().Ocupat);
  EXPECT_TRUE(codis(1).isEmpty());
  EXPECT_EQ(files(QStringLiteral("MP"), 1), 0);
  ASSERT_TRUE(llegirRegistreConfig());
  EXPECT_EQ(estat().RegistreConfig.Empresa, 0);
  QApplication::processEvents();
  delete w.data();
}

TEST_F(TriaEmpresaTest, SortirWithoutACompanyWarns) {
  QPointer<TriaEmpresa> w = obrir();
  // The warning does not hold the user back: the window closes after it and destroys itself, as
  // the last check shows.
  clicar(w, "BotóTancar");
  EXPECT_EQ(missatges_,
            QStringList{QStringLiteral("Tessimor|Cal escollir una empresa per poder treballar.")});
  QApplication::processEvents();
  EXPECT_TRUE(w.isNull());
}

TEST_F(SembraTest, WithNoCompanyTheChooserOpensTheCompanyWindow) {
  // Built on SembraTest and not on TriaEmpresaTest, whose SetUp creates companies; this case needs
  // an empty table.
  MDIPrincipal principal;
  principal.show();
  QString titolRegistre;
  // Cancelling the record window leaves the table still empty, so the chooser has nothing to offer
  // and must close by itself.
  quanModal([&](QWidget* w) {
    titolRegistre = w->windowTitle();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btCancelar")), Qt::LeftButton);
  });
  QPointer<QWidget> w = crearFinestra(QStringLiteral("TriaEmpresa"));
  ASSERT_FALSE(w.isNull());
  MostrarFilla(w);
  // The chooser acts from the event loop after it is shown, so the test waits in steps of 10 ms,
  // half a second at most, and stops as soon as the window is gone.
  for (int i = 0; i < 50 && !w.isNull(); ++i) QTest::qWait(10);
  EXPECT_EQ(missatges_, QStringList{QStringLiteral("Comptabilitat|Cal donar d'alta una empresa")});
  EXPECT_EQ(titolRegistre, QStringLiteral("Afegir empresa"));
  EXPECT_TRUE(w.isNull());
}

// ---- The company record window -------------------------------------------------

class EmpresesTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    tessimor::test::anotarMissatges(missatges_);
  }
  void TearDown() override {
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }
  static QLineEdit* entrada(QWidget* w, int i) {
    return w->findChild<QLineEdit*>(QStringLiteral("Entrada(%1)").arg(i));
  }
  // Types into a box and leaves it, as the user does.
  static void teclejar(QWidget* w, int i, const QString& text) {
    QLineEdit* caixa = entrada(w, i);
    caixa->setFocus();
    caixa->clear();
    QTest::keyClicks(caixa, text);
    // Real focus changes depend on the window being active, so the event for leaving the box is
    // sent directly. sendEvent() handles it before returning and does not take ownership, which is
    // why it can live on the stack.
    QFocusEvent sortida(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(caixa, &sortida);
  }
  static void acceptar(QWidget* w) {
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAceptar")), Qt::LeftButton);
  }
  // The column name goes into the SQL as UTF-8 because some, such as DígitsComptabilitat, have
  // accents. The result stays a QVariant so that a test can tell NULL from an empty text.
  QVariant camp(int empresa, const char* nom) const {
    return data::valor(facturacio(),
                       QStringLiteral("SELECT \"%1\" FROM \"Empreses\" WHERE \"Empresa\" = ?")
                           .arg(QString::fromUtf8(nom)),
                       {empresa});
  }
  QStringList missatges_;
  tessimor::test::AvisosQt avisos_;
};

TEST_F(EmpresesTest, AddingACompanyAppliesTheRulesOfItsBoxes) {
  QString bmp = carpeta() + QStringLiteral("/logo.bmp");
  QImage imatge(4, 3, QImage::Format_RGB32);
  imatge.fill(Qt::red);
  ASSERT_TRUE(imatge.save(bmp, "BMP"));
  QFile f(bmp);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The raw bytes of the file are kept to compare with the stored picture, which must be the same
  // file byte for byte and not an image encoded again.
  const QByteArray bytesBmp = f.readAll();

  auto finestra = crearFinestraRegistre(QStringLiteral("Empreses"));
  ASSERT_NE(finestra, nullptr);
  QString codiMostrat;
  quanModal([&](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Afegir empresa"));
    codiMostrat = entrada(w, 0)->text();
    EXPECT_FALSE(w->findChild<QToolButton*>(QStringLiteral("btClau"))->isVisible());
    // A blank name is refused and the window stays.
    acceptar(w);
    EXPECT_TRUE(w->isVisible());
    teclejar(w, 2, QString::fromUtf8("fusteria l'avet"));
    teclejar(w, 3, QStringLiteral("carrer major, 5"));
    teclejar(w, 6, QStringLiteral("08001"));
    teclejar(w, 12, QStringLiteral("Info@Avet.CAT"));
    teclejar(w, 13, QStringLiteral("13"));
    EXPECT_EQ(entrada(w, 3)->text(), QStringLiteral("CARRER MAJOR, 5"));
    EXPECT_EQ(entrada(w, 12)->text(), QStringLiteral("info@avet.cat"));
    w->findChild<QCheckBox*>(QStringLiteral("ckPIVA"))->setChecked(true);
    // The window reached by quanModal() is the Empreses created above, so the cast holds. Picture3
    // fills LogoReb; the Logo column, given no picture, must stay NULL.
    EXPECT_TRUE(static_cast<Empreses*>(w)->carregarImatge(QStringLiteral("Picture3"), bmp));
    acceptar(w);
  });
  // Engegar() blocks until the record window closes, and the steps above run inside it. Here true
  // means adding; the later tests pass false and a code to edit.
  finestra->Engegar(true, QStringLiteral("0"));

  EXPECT_EQ(codiMostrat, QStringLiteral("1"));  // the first company of an empty table
  EXPECT_EQ(
      missatges_,
      QStringList{QStringLiteral("Comptabilitat|El nom de l'empresa no pot estar en blanc.")});
  // The apostrophe typed became "´", and the name went to upper case.
  EXPECT_EQ(camp(1, "Nom").toString(), QString::fromUtf8("FUSTERIA L´AVET"));
  // Nothing was typed for the commercial name, so it takes the corrected name. Likewise,
  // DadesEmpresa below defaults to the company's own code.
  EXPECT_EQ(camp(1, "NomComercial").toString(), QString::fromUtf8("FUSTERIA L´AVET"));
  EXPECT_EQ(camp(1, "CodiPostal").toString(), QStringLiteral("08001"));
  EXPECT_EQ(camp(1, "Email").toString(), QStringLiteral("info@avet.cat"));
  EXPECT_EQ(camp(1, "DígitsComptabilitat").toInt(), 7);  // 13 is out of range
  EXPECT_EQ(camp(1, "DadesEmpresa").toInt(), 1);
  EXPECT_TRUE(camp(1, "PreusIVA").toBool());
  EXPECT_TRUE(camp(1, "Logo").isNull());
  EXPECT_EQ(camp(1, "LogoReb").toByteArray(), bytesBmp);
}

TEST_F(EmpresesTest, SubaccountLengthRules) {
  // Accepted lengths run from 5 to 12. Both limits are tried along with their neighbours 4 and 13;
  // an empty, zero or non-numeric box falls back to 7 without a message, and the company is still
  // stored.
  const struct {
    const char* tecleig;
    int esperat;
  } casos[] = {{"", 7}, {"0", 7}, {"4", 7}, {"13", 7}, {"12", 12}, {"5", 5}, {"x", 7}};
  // Each case adds one company to a table that starts empty, so the counter keeps step with the
  // codes given: 1, 2, 3 and so on.
  int codi = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tecleig);
    ++codi;
    auto finestra = crearFinestraRegistre(QStringLiteral("Empreses"));
    quanModal([&](QWidget* w) {
      teclejar(w, 2, QStringLiteral("EMPRESA %1").arg(codi));
      teclejar(w, 13, QString::fromLatin1(c.tecleig));
      acceptar(w);
    });
    finestra->Engegar(true, QStringLiteral("0"));
    EXPECT_EQ(camp(codi, "DígitsComptabilitat").toInt(), c.esperat);
  }
}

TEST_F(EmpresesTest, ACodeTakenMeanwhileGivesTheNextOne) {
  // With only company 4 stored, the next code offered is 5: one more than the highest, not the
  // first gap.
  crearEmpresa(4, QStringLiteral("QUATRE"), 7, false);
  auto finestra = crearFinestraRegistre(QStringLiteral("Empreses"));
  quanModal([&](QWidget* w) {
    EXPECT_EQ(entrada(w, 0)->text(), QStringLiteral("5"));
    // Another workstation stores company 5 before this one saves.
    crearEmpresa(5, QStringLiteral("CINC"), 7, false);
    // The window offered 5 when it opened, but that code is now taken. Saving must choose 6 and
    // carry it into DadesEmpresa too, or SIS would share the data of CINC.
    teclejar(w, 2, QStringLiteral("SIS"));
    acceptar(w);
  });
  finestra->Engegar(true, QStringLiteral("0"));
  EXPECT_EQ(camp(5, "Nom").toString(), QStringLiteral("CINC"));
  EXPECT_EQ(camp(6, "Nom").toString(), QStringLiteral("SIS"));
  EXPECT_EQ(camp(6, "DadesEmpresa").toInt(), 6);  // still its own customers
}

TEST_F(EmpresesTest, AFailedSaveKeepsTheWindowWithWhatWasTyped) {
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("CREATE TRIGGER \"atura\" BEFORE INSERT ON "
                                            "\"Empreses\" BEGIN SELECT RAISE(ABORT, 'bloquejat'); "
                                            "END")));
  auto finestra = crearFinestraRegistre(QStringLiteral("Empreses"));
  bool obertaDespresError = false;
  QString nomDespresError;
  quanModal([&](QWidget* w) {
    teclejar(w, 2, QStringLiteral("DELTA"));
    acceptar(w);
    // Noted between the two attempts, since the second one closes the window.
    obertaDespresError = w->isVisible();
    nomDespresError = entrada(w, 2)->text();
    // With the trigger gone, the same window is accepted again without retyping, which works only
    // if the failed save left its boxes intact.
    data::executar(facturacio(), QStringLiteral("DROP TRIGGER \"atura\""));
    acceptar(w);
  });
  finestra->Engegar(true, QStringLiteral("0"));
  EXPECT_TRUE(obertaDespresError);
  EXPECT_EQ(nomDespresError, QStringLiteral("DELTA"));
  // One message in all: the second attempt succeeds in silence. ASSERT ends the test here if the
  // list is empty, before the lines below index it.
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_TRUE(missatges_[0].startsWith(QStringLiteral("Comptabilitat|ERROR.\n\n(")));
  EXPECT_TRUE(missatges_[0].contains(QStringLiteral("bloquejat")));
  EXPECT_EQ(camp(1, "Nom").toString(), QStringLiteral("DELTA"));
}

TEST_F(EmpresesTest, ChangingTheWorkingCompanyCanClearItsPassword) {
  crearEmpresa(7, QStringLiteral("SET"), 9, false);  // the working company
  crearEmpresa(8, QStringLiteral("VUIT"), 7, false);
  estat().Empresa = 7;
  // There is no WHERE, so both companies get the password x. The last check needs it on company 8,
  // to show that cancelling left it there.
  ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("UPDATE \"Empreses\" SET "
                                                          "\"Password\" = 'x', \"TipusMoneda\" = "
                                                          "'EUR', \"DadesEmpresa\" = 8")));
  {
    auto finestra = crearFinestraRegistre(QStringLiteral("Empreses"));
    quanModal([&](QWidget* w) {
      EXPECT_FALSE(w->findChild<QToolButton*>(QStringLiteral("btClau"))->isHidden());
      EXPECT_EQ(entrada(w, 13)->text(), QStringLiteral("9"));
      EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("dcDadesEmpresa"))->currentText(),
                QStringLiteral("8"));
      // Pressing the button warns the user; the password read after the save is NULL, not an empty
      // text.
      QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("btClau")), Qt::LeftButton);
      // Only this box is edited. The checks after the save make sure that the columns not touched,
      // such as the currency and the shared customers of company 8, come through unchanged.
      teclejar(w, 4, QStringLiteral("girona"));
      acceptar(w);
    });
    finestra->Engegar(false, QStringLiteral("7"));
    EXPECT_EQ(finestra->titol(), QStringLiteral("Modificar empresa"));
  }
  EXPECT_EQ(missatges_, QStringList{QString::fromUtf8(
                            "Tessimor|Per entrar el nou password s'haurà d'especificar "
                            "l'empresa de treball de nou")});
  EXPECT_TRUE(camp(7, "Password").isNull());
  EXPECT_EQ(camp(7, "Població").toString(), QStringLiteral("GIRONA"));
  EXPECT_EQ(camp(7, "DadesEmpresa").toInt(), 8);
  EXPECT_EQ(camp(7, "TipusMoneda").toString(), QStringLiteral("EUR"));
  EXPECT_EQ(camp(7, "Nom").toString(), QStringLiteral("SET"));

  // Another company: no password button, and cancelling stores nothing.
  auto finestra = crearFinestraRegistre(QStringLiteral("Empreses"));
  // Company 7 is still the working one, so for company 8 the password button is hidden.
  quanModal([&](QWidget* w) {
    EXPECT_TRUE(w->findChild<QToolButton*>(QStringLiteral("btClau"))->isHidden());
    teclejar(w, 2, QStringLiteral("CANVIAT"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btCancelar")), Qt::LeftButton);
  });
  finestra->Engegar(false, QStringLiteral("8"));
  EXPECT_EQ(camp(8, "Nom").toString(), QStringLiteral("VUIT"));
  EXPECT_EQ(camp(8, "Password").toString(), QStringLiteral("x"));
}

}  // namespace

namespace {

TEST_F(EmpresesTest, TabVisitsEveryControlInTheOrderOfTheWindow) {
  auto finestra = crearFinestraRegistre(QStringLiteral("Empreses"));
  ASSERT_NE(finestra, nullptr);
  QStringList visitats;
  quanModal([&](QWidget* w) {
    entrada(w, 2)->setFocus();
    // Each turn notes the focused control and then presses Tab, so the count must equal the length
    // of the expected list; a control added to the window changes both.
    for (int i = 0; i < 22; ++i) {
      QWidget* f = w->focusWidget();
      visitats << (f ? f->objectName() : QString());
      QTest::keyClick(f, Qt::Key_Tab);
    }
    // Closes the window without saving, so that Engegar() can return.
    static_cast<QDialog*>(w)->reject();
  });
  finestra->Engegar(true, QStringLiteral("0"));
  // The order follows the places on screen and not the numbers of the boxes: 2 comes before 1, and
  // 7 before 3.
  const QStringList esperat = {
      "Entrada(2)",  "Entrada(1)",  "Entrada(7)",     "Entrada(3)", "Entrada(4)",  "Entrada(6)",
      "Entrada(5)",  "Entrada(8)",  "Entrada(10)",    "Entrada(9)", "Entrada(11)", "Entrada(12)",
      "teNotes",     "Entrada(13)", "dcDadesEmpresa", "ckPIVA",     "Entrada(14)", "Entrada(15)",
      "Entrada(16)", "Entrada(17)", "btAceptar",      "btCancelar"};
  EXPECT_EQ(visitats, esperat);
}

}  // namespace
