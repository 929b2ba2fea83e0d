/*
 * Drives the book window the way a user would, in its journal and ledger modes: it opens the
 * window by name, fills in fields, clicks the buttons and looks at what happened. Since the output
 * is set to lay pages out without printing, the result of a click is read from the record of the
 * last print, and failures from the messages shown. Each test has a fresh database with one
 * company, and options such as cost centres have to be set in the shared state before the window
 * is opened, because the window adapts to them. That record and the output settings are global and
 * have to be cleared or restored between tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data/BaseDades.h"
#include "ledger/Diari.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

class FinestraDiari : public tessimor::test::BaseDadesTest {
 protected:
  // The last print is forgotten here as well as in TearDown, so a test cannot take a record left
  // by another one for its own.
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    informes::setSortida(informes::Sortida::Cap);
    informes::oblidarDarreraImpressio();
  }
  // The window goes before the base class takes down the database and the state it works on. The
  // pointer is a QPointer, so it is already null if the window was destroyed earlier, and deleting
  // null does nothing.
  void TearDown() override {
    delete finestra_;
    informes::oblidarDarreraImpressio();
    BaseDadesTest::TearDown();
  }

  // Destroys the window of the previous call first, so each call starts from initial values and
  // only one window exists at a time. Returns null if the factory gives nothing or another type,
  // hence the ASSERT_TRUE around the calls.
  Diari* obrir(const QString& mode) {
    delete finestra_;
    finestra_ = qobject_cast<Diari*>(crearFinestra(QStringLiteral("Diari"), mode));
    return finestra_;
  }
  // Finds a control by object name and type, a line edit unless told otherwise. The name is
  // case-sensitive (note TeDataF beside teDataI), and a wrong name or type gives null, which most
  // callers use without checking.
  template <class T = QLineEdit>
  T* control(const char* nom) const {
    return finestra_->findChild<T*>(QString::fromLatin1(nom));
  }

  QPointer<Diari> finestra_;
  tessimor::test::AvisosQt avisos_;
};

}  // namespace

TEST_F(FinestraDiari, ModesDelLlibre) {
  // With this flag off the window offers the choice between official and special series; further
  // down, where the flag is left alone, the same box is hidden.
  estat().ModeOficial = false;
  ASSERT_TRUE(obrir(QStringLiteral("Diari")));
  EXPECT_EQ(finestra_->windowTitle(), QStringLiteral("Llibre Diari"));
  EXPECT_EQ(control<QCheckBox>("ckOficial")->text(), QStringLiteral("Diari Oficial"));
  // isHidden asks whether the control itself was hidden, so it works even if the window is not on
  // screen, where isVisible would be false for every control.
  EXPECT_FALSE(control("teSumaD")->isHidden());
  EXPECT_FALSE(control<QCheckBox>("ckOficial")->isHidden());

  ASSERT_TRUE(obrir(QStringLiteral("Major")));
  EXPECT_EQ(finestra_->windowTitle(), QStringLiteral("Llibre Major"));
  EXPECT_EQ(control<QCheckBox>("ckOficial")->text(), QStringLiteral("Major Oficial"));
  EXPECT_EQ(control<QCheckBox>("ckEspecial")->text(), QStringLiteral("Diari Especial"));
  // The ledger takes no opening sums, so both fields go, and their labels with them.
  for (const char* nom : {"teSumaD", "teSumaH"}) EXPECT_TRUE(control(nom)->isHidden()) << nom;
  for (const char* nom : {"lbSumaD", "lbSumaH"})
    EXPECT_TRUE(control<QLabel>(nom)->isHidden()) << nom;
  // A mode given once is kept.
  finestra_->Engegar(QStringLiteral("Diari"));
  EXPECT_EQ(finestra_->mode(), QStringLiteral("Major"));
}

TEST_F(FinestraDiari, CadaFilaDeLimitsTeLaSevaEtiqueta) {
  ASSERT_TRUE(obrir(QStringLiteral("Diari")));
  for (const auto& [caixa, etiqueta] :
       {std::pair{"teAssI", "Assentament"}, std::pair{"teApI", "Línia"},
        std::pair{"teSubcI", "Subcompte"}, std::pair{"teDocI", "Document"},
        std::pair{"teProjectI", "Projecte"}}) {
    SCOPED_TRACE(caixa);
    QLineEdit* e = control(caixa);
    ASSERT_NE(e, nullptr);
    // The label is looked for in the grid and not by name: the row of the lower-limit field is
    // obtained from the layout, and column 0 of that row must hold the expected text. A field
    // moved to another row would keep its name and still be caught here.
    auto* graella = qobject_cast<QGridLayout*>(e->parentWidget()->layout());
    ASSERT_NE(graella, nullptr);
    int fila = -1, columna = -1, files = 0, columnes = 0;
    graella->getItemPosition(graella->indexOf(e), &fila, &columna, &files, &columnes);
    QLayoutItem* primer = graella->itemAtPosition(fila, 0);
    auto* l = primer ? qobject_cast<QLabel*>(primer->widget()) : nullptr;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text(), QString::fromUtf8(etiqueta));
  }
}

TEST_F(FinestraDiari, ValorsInicialsSegonsLaLlargadaDelsSubcomptes) {
  for (const int digits : {5, 7}) {
    // The length of the account codes is read when the window opens, so it is set first and the
    // window is opened again for each value. With 5 digits the limits are 10000 and 79999, with 7
    // they are 1000000 and 7999999.
    estat().DigitsComptabilitat = static_cast<int16_t>(digits);
    ASSERT_TRUE(obrir(QStringLiteral("Diari")));
    EXPECT_EQ(control("teSubcI")->text(), QStringLiteral("1") + QString(digits - 1, u'0'));
    EXPECT_EQ(control("teSubcF")->text(), QStringLiteral("7") + QString(digits - 1, u'9'));
    EXPECT_EQ(control("teSubcF")->maxLength(), digits);
  }
  EXPECT_EQ(control("teDataI")->text(), QStringLiteral("01/01/26"));
  EXPECT_EQ(control("TeDataF")->text(), QStringLiteral("31/12/26"));
  EXPECT_EQ(control("teTitol")->text(), QStringLiteral("EXERCICI 2026"));
  EXPECT_TRUE(control<QCheckBox>("ckOficial")->isHidden());
  EXPECT_TRUE(control<QCheckBox>("ckCC")->isHidden());  // company without cost centres
}

TEST_F(FinestraDiari, CentresCostDesactivenElsAltresLimits) {
  // Has to be set before opening; without it the cost-centre box stays hidden.
  estat().AmbCentresCost = true;
  ASSERT_TRUE(obrir(QStringLiteral("Diari")));
  const char* limits[] = {"teAssI", "teAssF", "teApI",      "teApF",
                          "teDocI", "teDocF", "teProjectI", "teProjectF"};
  // A value typed before switching, to check at the end that the limits are only disabled and not
  // cleared. Account limits stay enabled because the cost-centre books use them as well.
  control("teAssI")->setText(QStringLiteral("5"));
  EXPECT_FALSE(control("teCCI")->isEnabled());
  control<QCheckBox>("ckCC")->setChecked(true);
  for (const char* nom : limits) EXPECT_FALSE(control(nom)->isEnabled()) << nom;
  EXPECT_TRUE(control("teCCI")->isEnabled());
  EXPECT_TRUE(control("teSubcI")->isEnabled());
  control<QCheckBox>("ckCC")->setChecked(false);
  for (const char* nom : limits) EXPECT_TRUE(control(nom)->isEnabled()) << nom;
  EXPECT_EQ(control("teAssI")->text(), QStringLiteral("5"));
}

TEST_F(FinestraDiari, AcceptarImprimeixElLlibreDelModeCadaCop) {
  estat().AmbCentresCost = true;
  ASSERT_TRUE(obrir(QStringLiteral("Major")));
  control("teAssI")->setText(QStringLiteral("12abc"));
  control("teAssF")->clear();
  control("tePagina")->setText(QStringLiteral("3"));
  auto* acceptar = control<QPushButton>("btAceptar");
  QTest::mouseClick(acceptar, Qt::LeftButton);
  // Taken by value, because the record is cleared and written again below while this one is still
  // needed for comparison. The indices checked next are those of the ledger: entry limits at 4 and
  // 5, page at 14, year at 15, series at 16.
  informes::Impressio primera = informes::darreraImpressio();
  EXPECT_EQ(primera.fitxer, QStringLiteral("major.rpt"));
  EXPECT_EQ(primera.formules.value(4), QStringLiteral("AssI=12"));
  EXPECT_EQ(primera.formules.value(5), QStringLiteral("AssF=0"));
  EXPECT_EQ(primera.formules.value(14), QStringLiteral("Pagina=3"));
  EXPECT_EQ(primera.formules.value(15), QStringLiteral("AnyTreball=2026"));
  EXPECT_EQ(primera.formules.value(16), QStringLiteral("Negre=1"));
  EXPECT_EQ(primera.fonts.value(0), estat().CamiComptabilitat);
  EXPECT_EQ(primera.fonts.value(1), estat().CamiFacturacio);

  // Without clearing the record, the next comparison would also pass if the second click printed
  // nothing.
  informes::oblidarDarreraImpressio();
  QTest::mouseClick(acceptar, Qt::LeftButton);
  EXPECT_EQ(informes::darreraImpressio().formules, primera.formules);

  control<QCheckBox>("ckCC")->setChecked(true);
  QTest::mouseClick(acceptar, Qt::LeftButton);
  const informes::Impressio& cc = informes::darreraImpressio();
  EXPECT_EQ(cc.fitxer, QStringLiteral("majorcc.rpt"));
  // Slot 4 held AssI in the plain ledger and now holds the lower cost centre. That book ends at
  // slot 10, so slot 14, where the page number was, must be blank.
  EXPECT_EQ(cc.formules.value(4), QStringLiteral("CCI=''"));
  EXPECT_EQ(cc.formules.value(9), QStringLiteral("AnyTreball=2026"));
  EXPECT_EQ(cc.formules.value(14), QString());  // nothing left of the plain ledger
  EXPECT_TRUE(acceptar->isEnabled());
}

TEST_F(FinestraDiari, UnaImpressioFallidaEsDiuIDeixaLaFinestraUsable) {
  estat().AmbCentresCost = true;
  QStringList missatges;
  tessimor::test::anotarMissatges(missatges);
  // A folder that does not exist: the pages cannot be written.
  informes::setSortida(informes::Sortida::Pdf);
  informes::setCarpetaPdf(QStringLiteral("/no/existeix/cap/carpeta"));
  // All four books are tried, each in a new window. A failed print must give exactly one message
  // and leave both the button and the window enabled, so the user can change something and try
  // again.
  for (const char* mode : {"Diari", "Major"}) {
    for (const bool cc : {false, true}) {
      missatges.clear();
      ASSERT_TRUE(obrir(QString::fromLatin1(mode)));
      control<QCheckBox>("ckCC")->setChecked(cc);
      auto* acceptar = control<QPushButton>("btAceptar");
      QTest::mouseClick(acceptar, Qt::LeftButton);
      EXPECT_EQ(missatges,
                QStringList{QStringLiteral("Tessimor|No s'ha pogut imprimir el llistat.")})
          << mode << cc;
      EXPECT_TRUE(acceptar->isEnabled());
      EXPECT_TRUE(finestra_->isEnabled());
    }
  }
  informes::setSortida(informes::Sortida::Cap);
  informes::setCarpetaPdf(QString());
  missatges.clear();
  // The window of the last failed attempt is used again on purpose: with a valid output the same
  // click must now go through without a message.
  QTest::mouseClick(control<QPushButton>("btAceptar"), Qt::LeftButton);
  EXPECT_TRUE(missatges.isEmpty());
  setRespostesMissatge({});
}

TEST_F(FinestraDiari, ElMenuObreUnLlibreDiariIUnMajorAlCostat) {
  MDIPrincipal principal;
  principal.show();
  QPointer<QWidget> diari = ActivarFinestra(QStringLiteral("Llibre Diari"), QStringLiteral("Diari"),
                                            QStringLiteral("Diari"));
  ASSERT_TRUE(qobject_cast<Diari*>(diari.data()));
  // The same caption, form and mode bring back the window that is already open. With another mode,
  // as below, a second window of the same form is created beside it.
  EXPECT_EQ(ActivarFinestra(QStringLiteral("Llibre Diari"), QStringLiteral("Diari"),
                            QStringLiteral("Diari")),
            diari.data());
  QPointer<QWidget> major = ActivarFinestra(QStringLiteral("Llibre Major"), QStringLiteral("Diari"),
                                            QStringLiteral("Major"));
  ASSERT_TRUE(major);
  EXPECT_NE(major.data(), diari.data());
  EXPECT_EQ(qobject_cast<Diari*>(major.data())->mode(), QStringLiteral("Major"));
  auto* marc = qobject_cast<QMdiSubWindow*>(diari->parentWidget());
  ASSERT_TRUE(marc);
  // The frame has neither a close nor a maximize button, so the way out is the window's own
  // btTancar, used next.
  EXPECT_FALSE(marc->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(marc->windowFlags() & Qt::WindowMaximizeButtonHint);
  QTest::mouseClick(diari->findChild<QPushButton*>(QStringLiteral("btTancar")), Qt::LeftButton);
  // Closing only schedules the deletion, and no event loop runs here to carry it out. Delivering
  // the pending deletions by hand lets the QPointer turn null and leaves the ledger as the one
  // window in the area.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(diari);
  EXPECT_EQ(principal.area()->subWindowList().size(), 1);
  delete major;
}

TEST_F(FinestraDiari, UnSolCentreDeCostDonaElSubtitol) {
  estat().AmbCentresCost = true;
  ASSERT_TRUE(data::executar(
      comptabilitat(), QStringLiteral("INSERT INTO \"Centres Cost\" (\"Empresa\", "
                                      "\"CentreCost\", \"Nom\") VALUES (1, 'C1', ' TALLER ')")));
  ASSERT_TRUE(obrir(QStringLiteral("Diari")));
  control<QCheckBox>("ckCC")->setChecked(true);
  control("teCCI")->setText(QStringLiteral("c1"));
  control("teCCF")->setText(QStringLiteral("C1"));
  // setText does not emit editingFinished, the signal sent when a user leaves the field, so the
  // test emits it to make the window look at the limits.
  emit control("teCCF")->editingFinished();
  // "c1" and "C1" count as the same centre, and its name is trimmed before going into the title,
  // since it was stored as ' TALLER '.
  EXPECT_EQ(control("teTitol")->text(), QStringLiteral("EXERCICI 2026 (TALLER)"));
  control("teCCF")->setText(QStringLiteral("C2"));
  emit control("teCCF")->editingFinished();
  // Once the limits no longer name a single centre, the title already written stays as it is.
  EXPECT_EQ(control("teTitol")->text(), QStringLiteral("EXERCICI 2026 (TALLER)"));
}

TEST_F(FinestraDiari, ElsApuntsQueNoEsPodenLlegirCancelenLaImpressio) {
  tessimor::test::AvisosQt avisos;
  QStringList missatges;
  tessimor::test::anotarMissatges(missatges);
  ASSERT_TRUE(data::executar(estat().BDComptabilitat(),
                             QStringLiteral("ALTER TABLE \"Apunts\" RENAME TO \"ApuntsFora\"")));
  for (const char* mode : {"Diari", "Major"}) {
    SCOPED_TRACE(mode);
    missatges.clear();
    informes::oblidarDarreraImpressio();
    ASSERT_TRUE(obrir(QString::fromLatin1(mode)));
    auto* acceptar = control<QPushButton>("btAceptar");
    QTest::mouseClick(acceptar, Qt::LeftButton);
    ASSERT_EQ(missatges.size(), 1);
    // Only the start is compared, because the parenthesis that follows holds details that can
    // vary.
    EXPECT_TRUE(missatges.first().startsWith(
        QStringLiteral("Tessimor|No s'ha pogut imprimir el llistat.\nNo s'han pogut llegir els "
                       "apunts de la comptabilitat (")))
        << missatges.first().toStdString();
    // Nothing of the book was printed.
    EXPECT_TRUE(informes::darreraImpressio().pagines.isEmpty());
    EXPECT_EQ(informes::darreraImpressio().nombrePagines, 0);
    EXPECT_TRUE(acceptar->isEnabled());
    EXPECT_TRUE(finestra_->isEnabled());
  }
  // Readable again: the same window prints.
  ASSERT_TRUE(data::executar(estat().BDComptabilitat(),
                             QStringLiteral("ALTER TABLE \"ApuntsFora\" RENAME TO \"Apunts\"")));
  missatges.clear();
  // The window still open is the ledger from the last turn of the loop, which has already failed
  // once. It must print now without being reopened.
  QTest::mouseClick(control<QPushButton>("btAceptar"), Qt::LeftButton);
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  EXPECT_EQ(informes::darreraImpressio().pagines.size(), 1);
  setRespostesMissatge({});
}
