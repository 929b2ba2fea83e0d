#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/Installacio.h"
#include "data/BaseDades.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Conversor.h"
#include "shell/Estat.h"
#include "shell/FinestraConfiguracio.h"
#include "shell/LlistaTaulesFinestra.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "shell/Opcions.h"
#include "shell/Ordres.h"
#include "shell/Sobre.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

TEST(HistoricConfiguracio, EitherHistoryFileSwitchesTheOtherPathToItsTwin) {
  const struct {
    const char* comptabilitat;
    const char* facturacio;
    const char* esperatC;
    const char* esperatF;
    char historic;
  } casos[] = {
      {"/dades/Tessimor.mdb", "/fact/Veltara.mdb", "/dades/Tessimor.mdb", "/fact/Veltara.mdb", 'N'},
      {"/dades/Historic Tessimor.mdb", "/fact/Veltara.mdb", "/dades/Historic Tessimor.mdb",
       "/fact/Historic Veltara.mdb", 'S'},
      {"/dades/HISTORIC tessimor.MDB", "/fact/Veltara.mdb", "/dades/HISTORIC tessimor.MDB",
       "/fact/Historic Veltara.mdb", 'S'},
      {"/dades/Tessimor.mdb", "/fact/historic veltara.mdb", "/dades/Historic Tessimor.mdb",
       "/fact/historic veltara.mdb", 'S'},
      // Only the file name counts, not a folder of that name.
      {"/Historic Tessimor.mdb/Tessimor.mdb", "/f/Veltara.mdb",
       "/Historic Tessimor.mdb/Tessimor.mdb", "/f/Veltara.mdb", 'N'},
      {"/dades/Historic Tessimor.mdb", "/dades/Historic Veltara.mdb",
       "/dades/Historic Tessimor.mdb", "/dades/Historic Veltara.mdb", 'S'},
  };
  for (const auto& c : casos) {
    const auto r =
        commutarHistoric(QString::fromUtf8(c.comptabilitat), QString::fromUtf8(c.facturacio));
    ASSERT_TRUE(r) << c.comptabilitat;
    EXPECT_EQ(r->comptabilitat, QString::fromUtf8(c.esperatC)) << c.comptabilitat;
    EXPECT_EQ(r->facturacio, QString::fromUtf8(c.esperatF)) << c.comptabilitat;
    EXPECT_EQ(r->historic, QChar(c.historic)) << c.comptabilitat;
  }
  QString error;
  EXPECT_FALSE(commutarHistoric(QStringLiteral("/d/Historic Tessimor.mdb"),
                                QStringLiteral("Veltara.mdb"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(HistoricConfiguracio, YearAndPathsAreChecked) {
  const QString c = QStringLiteral("/d/Tessimor.mdb"), f = QStringLiteral("/d/Veltara.mdb");
  const QString camiBlanc = QStringLiteral("El cami de les base de dades no pot estar en blanc.");
  const QString anyIncorrecte = QString::fromUtf8("L'any de treball és incorrecte.");
  EXPECT_EQ(refusAnyTreball(QStringLiteral("2026"), c, f, true), QString());
  EXPECT_EQ(refusAnyTreball(QStringLiteral(" 2026 "), c, f, true), QString());
  EXPECT_EQ(refusAnyTreball(QStringLiteral("2026"), QStringLiteral("  "), f, true), camiBlanc);
  EXPECT_EQ(refusAnyTreball(QStringLiteral("2026"), c, QStringLiteral(" "), true), camiBlanc);
  EXPECT_EQ(refusAnyTreball(QStringLiteral("2026"), c, QString(), false), QString());
  for (const char* any : {"20a1", "201", "", "20261", "-201", "2,01"})
    EXPECT_EQ(refusAnyTreball(QString::fromUtf8(any), c, f, true), anyIncorrecte) << any;
}

TEST(HistoricConfiguracio, PathsTheSettingsCannotHoldAreRefusedSayingWhy) {
  const QString f = QStringLiteral("/d/Veltara.mdb");
  // 250 bytes fit; one more does not, nor does a history twin that grows past them.
  const QString justa = u'/' + QString(236, u'a') + QStringLiteral("/Tessimor.mdb");
  ASSERT_EQ(justa.size(), 250);
  EXPECT_EQ(refusAnyTreball(QStringLiteral("2026"), justa, f, true), QString());
  const QString llarga = u'/' + QString(237, u'a') + QStringLiteral("/Tessimor.mdb");
  const QString refusLlarga = refusAnyTreball(QStringLiteral("2026"), llarga, f, true);
  EXPECT_TRUE(refusLlarga.contains(QStringLiteral("massa llarg"))) << refusLlarga.toStdString();
  EXPECT_TRUE(refusLlarga.contains(QStringLiteral("251")));
  const QString carpeta = u'/' + QString(230, u'a') + u'/';
  EXPECT_FALSE(refusAnyTreball(QStringLiteral("2026"), carpeta + kHistoricComptabilitat,
                               carpeta + QStringLiteral("Veltara.mdb"), true)
                   .isEmpty());
  // Windows-1252 holds "çàé€" but neither "ő" nor "日".
  EXPECT_EQ(
      refusAnyTreball(QStringLiteral("2026"), QString::fromUtf8("/d/Comptes çàé€/T.mdb"), f, true),
      QString());
  const QString refusLletra =
      refusAnyTreball(QStringLiteral("2026"), QString::fromUtf8("/d/Kőrös 日本/T.mdb"), f, true);
  EXPECT_TRUE(refusLletra.contains(QString::fromUtf8("(ő日本)"))) << refusLletra.toStdString();
  EXPECT_FALSE(refusAnyTreball(QStringLiteral("2026"), QStringLiteral("/d/T.mdb"),
                               QString::fromUtf8("/d/ő/Veltara.mdb"), true)
                   .isEmpty());
}

class ConfiguracioTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    tessimor::test::anotarMissatges(missatges_);
    setPasClau([] { return true; });
    QDir d(carpeta());
    comptabilitat_ = d.filePath(kNomBDComptabilitat);
    facturacio_ = d.filePath(kNomBDFacturacio);
    // The history twins are copies of the live databases.
    ASSERT_TRUE(QFile::copy(comptabilitat_, d.filePath(kHistoricComptabilitat)));
    ASSERT_TRUE(QFile::copy(facturacio_, d.filePath(kHistoricFacturacio)));
    ASSERT_TRUE(llegirRegistreConfig());
    aplicarRegistreAlEstat();
    estat().AnyTreball = 2026;
  }
  void TearDown() override {
    setRespostesMissatge({});
    setPasClau({});
    setDialegsConfiguracio({});
    BaseDadesTest::TearDown();
  }
  RegistreConfiguracio registre() const {
    QFile f(camiFitxerConfiguracio());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return RegistreConfiguracio::deBytes(f.readAll());
  }
  static QString net(const QString& camp) { return QString(camp).remove(QChar(0)).trimmed(); }
  QString historic(const QString& nom) const { return QDir(carpeta()).filePath(nom); }

  QStringList missatges_;
  QString comptabilitat_, facturacio_;
  tessimor::test::AvisosQt avisos_;
};

TEST_F(ConfiguracioTest, TheHistorySwitchGoesBothWaysAndFollowsTheFileNames) {
  estat().Empresa = 7;
  ASSERT_TRUE(modificarRegistreConfig([](RegistreConfiguracio& r) { r.Empresa = 7; }));

  // To the history databases by choosing the accounting twin.
  ResultatAnyTreball r =
      desarAnyTreball(QStringLiteral("2025"), historic(kHistoricComptabilitat), facturacio_);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_FALSE(r.primeraConfiguracio);
  EXPECT_EQ(estat().Historic, QChar(u'S'));
  EXPECT_EQ(estat().CamiFacturacio, historic(kHistoricFacturacio));
  EXPECT_EQ(estat().AnyTreball, 2025);
  EXPECT_EQ(estat().Empresa, 7);  // only the stored company is dropped
  RegistreConfiguracio reg = registre();
  EXPECT_EQ(reg.Historic, QStringLiteral("S"));
  EXPECT_EQ(net(reg.CamiFacturacio), historic(kHistoricFacturacio));
  EXPECT_EQ(reg.AnyTreball, QStringLiteral("2025"));
  EXPECT_EQ(reg.Empresa, 0);

  // Saved again with nothing changed, the history databases stay history.
  r = desarAnyTreball(QStringLiteral("2025"), historic(kHistoricComptabilitat),
                      historic(kHistoricFacturacio));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(estat().Historic, QChar(u'S'));
  EXPECT_EQ(registre().Historic, QStringLiteral("S"));

  // Back to the live databases.
  r = desarAnyTreball(QStringLiteral("2025"), comptabilitat_, facturacio_);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(estat().Historic, QChar(u'N'));
  EXPECT_EQ(estat().CamiComptabilitat, comptabilitat_);
  EXPECT_EQ(registre().Historic, QStringLiteral("N"));

  // The invoicing twin alone switches the accounting path.
  r = desarAnyTreball(QStringLiteral("2025"), comptabilitat_, historic(kHistoricFacturacio));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(estat().CamiComptabilitat, historic(kHistoricComptabilitat));
  EXPECT_EQ(estat().Historic, QChar(u'S'));
  EXPECT_EQ(net(registre().CamiComptabilitat), historic(kHistoricComptabilitat));
}

TEST_F(ConfiguracioTest, AFailedSaveKeepsTheYearPathsFlagAndFile) {
  ASSERT_TRUE(desarAnyTreball(QStringLiteral("2026"), comptabilitat_, facturacio_).ok);
  const QByteArray abans = [] {
    QFile f(camiFitxerConfiguracio());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  const EstatTreball e = estat();
  // The invoicing path has no folder to put the twin in.
  const ResultatAnyTreball r = desarAnyTreball(
      QStringLiteral("2030"), historic(kHistoricComptabilitat), QStringLiteral("Veltara.mdb"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_EQ(estat().AnyTreball, e.AnyTreball);
  EXPECT_EQ(estat().CamiComptabilitat, e.CamiComptabilitat);
  EXPECT_EQ(estat().CamiFacturacio, e.CamiFacturacio);
  EXPECT_EQ(estat().Historic, e.Historic);
  QFile f(camiFitxerConfiguracio());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), abans);
}

TEST_F(ConfiguracioTest, FailedSaveThroughTheWindowSaysWhyAndReopensNothing) {
  auto* w = new Configuracio;
  QPointer<Configuracio> viva(w);
  w->show();
  w->findChild<QLineEdit*>(QStringLiteral("teAnyTreball"))->setText(QStringLiteral("2026"));
  w->findChild<QLineEdit*>(QStringLiteral("teCami"))->setText(historic(kHistoricComptabilitat));
  w->findChild<QLineEdit*>(QStringLiteral("teCamiF"))->setText(QStringLiteral("Veltara.mdb"));
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAceptar(0)")), Qt::LeftButton);
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_TRUE(missatges_[0].startsWith(QStringLiteral("Tessimor|ERROR IMPREVIST.")))
      << missatges_[0].toStdString();
  EXPECT_TRUE(viva && viva->isVisible() && viva->isEnabled());
  EXPECT_EQ(estat().CamiComptabilitat, comptabilitat_);
  EXPECT_EQ(data::bd(data::kConnComptabilitat).databaseName(), comptabilitat_);
  delete w;
}

TEST_F(ConfiguracioTest, AcceptOnTheFirstTabReopensTheHistoryDatabases) {
  auto* w = new Configuracio;
  QPointer<Configuracio> viva(w);
  w->show();
  EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("teCami"))->text(), comptabilitat_);
  // A set-up that wrote no year: the year the program works in.
  EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("teAnyTreball"))->text(),
            QStringLiteral("2026"));
  auto* any = w->findChild<QLineEdit*>(QStringLiteral("teAnyTreball"));
  any->setText(QStringLiteral("20a1"));
  auto* aplicar = w->findChild<QPushButton*>(QStringLiteral("btAceptar(1)"));
  QTest::mouseClick(aplicar, Qt::LeftButton);
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_EQ(missatges_[0], QString::fromUtf8("Tessimor|L'any de treball és incorrecte."));

  any->setText(QStringLiteral("2024"));
  w->findChild<QLineEdit*>(QStringLiteral("teCamiF"))->setText(historic(kHistoricFacturacio));
  QTest::mouseClick(aplicar, Qt::LeftButton);
  EXPECT_EQ(missatges_.size(), 1);
  EXPECT_TRUE(viva && viva->isVisible());  // "Aplicar" leaves it open
  EXPECT_EQ(data::bd(data::kConnComptabilitat).databaseName(), historic(kHistoricComptabilitat));
  EXPECT_EQ(data::bd(data::kConnFacturacio).databaseName(), historic(kHistoricFacturacio));
  EXPECT_EQ(estat().AnyTreball, 2024);
  EXPECT_TRUE(estat().esHistoric());
  // The boxes keep what the user typed.
  EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("teCami"))->text(), comptabilitat_);

  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAceptar(0)")), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(viva);
  EXPECT_TRUE(estat().esHistoric());  // nothing changed: still the history databases
}

TEST_F(ConfiguracioTest, WithNoSavedSettingsOnlyTheFirstAndPrinterTabsWork) {
  QFile::remove(camiFitxerConfiguracio());
  estat().CamiComptabilitat.clear();
  estat().CamiFacturacio.clear();
  estat().Empresa = 5;
  auto* w = new Configuracio;
  QPointer<Configuracio> viva(w);
  w->show();
  auto* tab = w->findChild<QTabWidget*>();
  ASSERT_TRUE(tab);
  EXPECT_TRUE(tab->isTabEnabled(0));
  EXPECT_FALSE(tab->isTabEnabled(1));
  EXPECT_FALSE(tab->isTabEnabled(2));
  EXPECT_TRUE(tab->isTabEnabled(3));
  EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("teCami"))->text().isEmpty());

  w->findChild<QLineEdit*>(QStringLiteral("teAnyTreball"))->setText(QStringLiteral("2026"));
  w->findChild<QLineEdit*>(QStringLiteral("teCami"))->setText(comptabilitat_);
  w->findChild<QLineEdit*>(QStringLiteral("teCamiF"))->setText(facturacio_);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAceptar(1)")), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A first configuration closes every window, this one included.
  EXPECT_FALSE(viva);
  EXPECT_EQ(estat().Empresa, 0);
  EXPECT_EQ(estat().Historic, QChar(u'N'));
  const RegistreConfiguracio r = registre();
  EXPECT_EQ(r.Empresa, 0);
  EXPECT_EQ(net(r.CamiComptabilitat), comptabilitat_);
  EXPECT_EQ(r.AnyTreball, QStringLiteral("2026"));
}

TEST_F(ConfiguracioTest, ColoursRoundTripThroughTheSettingsFile) {
  const struct {
    uint32_t fons, lletra, resaltat;
  } casos[] = {{0x00AC8D75u, 0x8000000Eu, 0x0000FFFFu},
               {0x00112233u, 0x80000008u, 0x00FFFFFFu},
               {0u, 0x00000080u, 0x8000000Du}};
  for (const auto& c : casos) {
    ASSERT_TRUE(desarColors(c.fons, c.lletra, c.resaltat));
    reiniciarEstat();
    ASSERT_TRUE(llegirRegistreConfig());
    aplicarRegistreAlEstat();
    uint32_t v = 1;
    ASSERT_TRUE(llegirColor(estat().ColorFons, &v));
    EXPECT_EQ(v, c.fons);
    ASSERT_TRUE(llegirColor(estat().ColorLletra, &v));
    EXPECT_EQ(v, c.lletra);
    ASSERT_TRUE(llegirColor(estat().ColorResaltat, &v));
    EXPECT_EQ(v, c.resaltat);
    const RegistreConfiguracio r = registre();
    for (const QString& camp : {r.ColorFons, r.ColorLletra, r.ColorResaltat})
      EXPECT_EQ(camp.size(), 10);
  }
  // The paths and the printer of the record are left as they were.
  EXPECT_EQ(net(registre().CamiComptabilitat), comptabilitat_);
}

TEST_F(ConfiguracioTest, TheColoursTabStartsFromTheConfiguredColoursAndSavesTheSamples) {
  ASSERT_TRUE(desarColors(0x00102030u, 0x00405060u, 0x00708090u));
  auto* w = new Configuracio;
  w->show();
  EXPECT_EQ(w->colorMostra(0), 0x00102030u);
  EXPECT_EQ(w->colorMostra(1), 0x00405060u);
  EXPECT_EQ(w->colorMostra(2), 0x00708090u);

  // "Predeterminats" changes the samples only.
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btPreder")), Qt::LeftButton);
  EXPECT_EQ(w->colorMostra(0), kColorFonsPerDefecte);
  EXPECT_EQ(w->colorMostra(1), kColorLletraPerDefecte);
  EXPECT_EQ(w->colorMostra(2), kColorResaltatPerDefecte);
  uint32_t v = 0;
  ASSERT_TRUE(llegirColor(registre().ColorFons, &v));
  EXPECT_EQ(v, 0x00102030u);

  // A cancelled colour dialog leaves the sample; a chosen colour replaces it.
  std::optional<QColor> tria;
  setDialegsConfiguracio({{}, [&tria](QWidget*, const QColor&) { return tria; }});
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("picBuscar(1)")), Qt::LeftButton);
  EXPECT_EQ(w->colorMostra(1), kColorLletraPerDefecte);
  tria = QColor(0x11, 0x22, 0x33);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("picBuscar(1)")), Qt::LeftButton);
  EXPECT_EQ(w->colorMostra(1), 0x00332211u);

  QPointer<Configuracio> viva(w);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3(0)")), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(viva);
  const RegistreConfiguracio r = registre();
  ASSERT_TRUE(llegirColor(r.ColorFons, &v));
  EXPECT_EQ(v, kColorFonsPerDefecte);
  ASSERT_TRUE(llegirColor(r.ColorLletra, &v));
  EXPECT_EQ(v, 0x00332211u);
  ASSERT_TRUE(llegirColor(estat().ColorResaltat, &v));
  EXPECT_EQ(v, kColorResaltatPerDefecte);

  // "Aplicar" saves and shows the window again at once, on the colours tab,
  // loaded with the colours just saved.
  w = new Configuracio;
  viva = w;
  w->show();
  tria = QColor(0x40, 0x50, 0x60);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("picBuscar(0)")), Qt::LeftButton);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3(1)")), Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(viva);
  Configuracio* nova = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<Configuracio*>(t); c && c->isVisible()) nova = c;
  ASSERT_TRUE(nova);
  EXPECT_EQ(nova->findChild<QTabWidget*>()->currentIndex(), 1);
  EXPECT_EQ(nova->colorMostra(0), 0x00605040u);
  EXPECT_EQ(nova->colorMostra(1), 0x00332211u);
  delete nova;
}

TEST_F(ConfiguracioTest, TheWindowRefusesToStayBesideOtherWindows) {
  auto* w = new Configuracio;
  QPointer<Configuracio> viva(w);
  w->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(missatges_.isEmpty());
  EXPECT_FALSE(w->comprovarFinestres());

  QWidget altra;
  altra.setWindowTitle(QStringLiteral("Llibre Diari"));
  altra.show();
  EXPECT_TRUE(w->comprovarFinestres());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(viva);
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_EQ(missatges_[0],
            QString::fromUtf8(
                "Tessimor|Per escollir aquesta opció s'han de tancar tots els formularis oberts."));
}

TEST_F(ConfiguracioTest, InTheMainWindowAnotherChildWindowMakesItRefuse) {
  MDIPrincipal principal;
  auto* altra = new QWidget;
  altra->setWindowTitle(QStringLiteral("Opcions"));
  MostrarFilla(altra);
  auto* w = new Configuracio;
  QPointer<Configuracio> viva(w);
  MostrarFilla(w);
  // The main window is not shown here, so the check that activation runs is
  // called directly.
  EXPECT_TRUE(w->comprovarFinestres());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(viva);
  EXPECT_EQ(missatges_.size(), 1);

  // Alone beside the main window it stays.
  altra->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w = new Configuracio;
  viva = w;
  MostrarFilla(w);
  EXPECT_FALSE(w->comprovarFinestres());
  EXPECT_TRUE(viva);
  EXPECT_EQ(missatges_.size(), 1);
}

TEST_F(ConfiguracioTest, TheMainWindowCommandsOpenTheseWindows) {
  MDIPrincipal principal;
  crearEmpresa(1, QStringLiteral("PRIMERA"), 7, false);
  // These four ignore the busy flag.
  estat().Ocupat = true;
  ASSERT_TRUE(executarMenu(QString::fromUtf8("Configuració")));
  EXPECT_TRUE(qobject_cast<Configuracio*>(
      FinestraOberta(QString::fromUtf8("Configuració dels parametres inicials"))));
  ASSERT_TRUE(executarMenu(QStringLiteral("&Opcions ...")));
  EXPECT_TRUE(qobject_cast<Opcions*>(FinestraOberta(QStringLiteral("Opcions"))));
  ASSERT_TRUE(executarMenu(QStringLiteral("&Sobre ...")));
  auto* sobre = qobject_cast<Sobre*>(FinestraOberta(QStringLiteral("Sobre Comptabilitat")));
  ASSERT_TRUE(sobre);
  EXPECT_FALSE(sobre->isModal());
  estat().Ocupat = false;
  ASSERT_TRUE(executarBoto(QStringLiteral("Conversio")));
  EXPECT_TRUE(
      qobject_cast<Conversions*>(FinestraOberta(QString::fromUtf8("Conversió de monedes"))));
  const QString llistes[][2] = {
      {QStringLiteral("&Departaments"), QStringLiteral("Departaments")},
      {QStringLiteral("&Projectes"), QStringLiteral("Projectes")},
      {QStringLiteral("&Centres de Cost"), QStringLiteral("Centres Cost")},
      {QStringLiteral("Assentaments &Patro"), QStringLiteral("Patrons")},
      {QString::fromUtf8("&Entrada i Edició"), QStringLiteral("Empreses")}};
  for (const auto& l : llistes) {
    ASSERT_TRUE(executarMenu(l[0]));
    EXPECT_TRUE(qobject_cast<LlistaTaules*>(FinestraOberta(l[1]))) << l[1].toStdString();
  }
  TancarFormularis();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ConfiguracioTest, CurrencyRowIsEditedSavedAndCancelled) {
  auto* w = new Configuracio;
  w->show();
  auto boto = [w](const char* nom) { return w->findChild<QPushButton*>(QString::fromLatin1(nom)); };
  auto caixa = [w](const char* nom) { return w->findChild<QLineEdit*>(QString::fromLatin1(nom)); };
  const DadesMoneda abans = *llegirMoneda(facturacio());
  EXPECT_EQ(caixa("MonedaTreball")->text(), abans.MonedaTreball);
  EXPECT_FALSE(caixa("MonedaTreball")->isEnabled());
  EXPECT_FALSE(boto("btDesar")->isEnabled());
  EXPECT_FALSE(boto("btAnular")->isEnabled());

  QTest::mouseClick(boto("btEditar"), Qt::LeftButton);
  EXPECT_TRUE(caixa("MonedaTreball")->isEnabled());
  EXPECT_FALSE(boto("btTancar")->isEnabled());
  EXPECT_FALSE(boto("btEditar")->isEnabled());
  caixa("MonedaTreball")->setText(QStringLiteral("  "));
  QTest::mouseClick(boto("btDesar"), Qt::LeftButton);
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_EQ(missatges_[0], QStringLiteral("Tessimor|La moneda de treball no pot estar en blanc"));
  EXPECT_TRUE(boto("btDesar")->isEnabled());

  caixa("MonedaTreball")->setText(QStringLiteral("PTA"));
  caixa("DecimalsTreball")->setText(QStringLiteral("0"));
  caixa("Valor")->setText(QStringLiteral("166,386"));
  caixa("DecimalsRef")->setText(QStringLiteral("2"));
  caixa("ValorRef")->setText(QStringLiteral("1"));
  QTest::mouseClick(boto("btDesar"), Qt::LeftButton);
  DadesMoneda m = *llegirMoneda(facturacio());
  EXPECT_EQ(m.MonedaTreball, QStringLiteral("PTA"));
  EXPECT_EQ(m.DecimalsTreball, 0);
  EXPECT_DOUBLE_EQ(m.Valor, 166.386);
  EXPECT_EQ(m.MonedaRef, abans.MonedaRef);
  EXPECT_DOUBLE_EQ(m.ValorRef, 1);
  EXPECT_TRUE(boto("btTancar")->isEnabled());
  EXPECT_FALSE(caixa("Valor")->isEnabled());
  // The values show whole.
  w->findChild<QTabWidget*>()->setCurrentIndex(2);
  QCoreApplication::processEvents();
  for (const char* nom : {"Valor", "ValorRef"}) {
    QLineEdit* c = caixa(nom);
    c->setText(QStringLiteral("166,386"));
    EXPECT_GT(c->width(), c->fontMetrics().horizontalAdvance(c->text()) + 6) << nom;
  }

  QTest::mouseClick(boto("btEditar"), Qt::LeftButton);
  caixa("MonedaTreball")->setText(QStringLiteral("XXX"));
  QTest::mouseClick(boto("btAnular"), Qt::LeftButton);
  EXPECT_EQ(caixa("MonedaTreball")->text(), QStringLiteral("PTA"));
  EXPECT_EQ(llegirMoneda(facturacio())->MonedaTreball, QStringLiteral("PTA"));

  // "Tancar" loads the currency into the working state and closes.
  QPointer<Configuracio> viva(w);
  QTest::mouseClick(boto("btTancar"), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(viva);
  EXPECT_EQ(estat().MonedaTreball, QStringLiteral("PTA"));
  EXPECT_EQ(estat().DecimalsTreball, 0);
}

TEST_F(ConfiguracioTest, SavingTheCurrencyWithoutARowIsAFailure) {
  ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("DELETE FROM \"Moneda\"")));
  DadesMoneda m;
  m.MonedaTreball = QStringLiteral("EUR");
  QString error;
  EXPECT_FALSE(desarMoneda(facturacio(), m, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(llegirMoneda(facturacio()));
}

TEST_F(ConfiguracioTest, PrinterAndBackgroundPicture) {
  auto* w = new Configuracio;
  w->show();
  auto* cb = w->findChild<QComboBox*>(QStringLiteral("cbImpr"));
  ASSERT_TRUE(cb);
  cb->setEditText(QStringLiteral("Impressora del despatx"));
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAcepI(1)")), Qt::LeftButton);
  EXPECT_EQ(net(registre().Impressora), QStringLiteral("Impressora del despatx"));
  EXPECT_EQ(registre().Impressora.size(), 255);

  // The picture chosen replaces fons.img; a cancelled dialog changes nothing.
  const QString imatge = QDir(carpeta()).filePath(QStringLiteral("paisatge.bmp"));
  QImage(4, 4, QImage::Format_RGB32).save(imatge, "BMP");
  QString tria;
  setDialegsConfiguracio(
      {[&tria](QWidget*, const QString&, const QString&, const QString&) { return tria; }, {}});
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btFons")), Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(camiFons()));
  tria = imatge;
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btFons")), Qt::LeftButton);
  QFile a(imatge), b(camiFons());
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());

  // The database browse puts the chosen path in its box, as chosen.
  tria = historic(kHistoricFacturacio);
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BuscarBDF")), Qt::LeftButton);
  EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("teCamiF"))->text(), tria);
  EXPECT_EQ(estat().CamiFacturacio, facturacio_);  // nothing saved yet
  delete w;
}

}  // namespace

namespace {

TEST_F(ConfiguracioTest, ANewWorkingYearGetsTheChartOfTheWorkingCompany) {
  crearEmpresa(1, QStringLiteral("PROVES"));
  const auto files = [this](int any) {
    return data::valor(comptabilitat(),
                       QStringLiteral("SELECT count(*) FROM \"Pla\" WHERE \"Empresa\" = 1 AND "
                                      "\"AnyTreball\" = ?"),
                       {any})
        .toInt();
  };
  const int del2026 = files(2026);
  ASSERT_GT(del2026, 0);
  auto* w = new Configuracio;
  w->show();
  w->findChild<QLineEdit*>(QStringLiteral("teAnyTreball"))->setText(QStringLiteral("2027"));
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAceptar(1)")), Qt::LeftButton);
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(u'\n').toStdString();
  EXPECT_EQ(estat().AnyTreball, 2027);
  EXPECT_EQ(estat().Empresa, 1);
  EXPECT_EQ(files(2027), del2026);
  EXPECT_FALSE(estat().Ocupat);
  // Applying the same year again seeds nothing more.
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAceptar(1)")), Qt::LeftButton);
  EXPECT_EQ(files(2027), del2026);
  delete w;
}

}  // namespace
