#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "data/BaseDades.h"
#include "data/Esquema.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "shell/Presentacio.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Fixtures.h"

namespace {

struct Obertura {
  QString nom;
  QString mode;
};

// What the stand-in windows saw: which were built and with which mode.
std::vector<Obertura>& obertures() {
  static std::vector<Obertura> o;
  return o;
}

// A child window that takes its caption from its mode, as the windows opened
// by the menus do.
class FinestraFalsa : public QWidget {
  Q_OBJECT
 public:
  explicit FinestraFalsa(QString nom) : nom_(std::move(nom)) { resize(300, 200); }
  Q_INVOKABLE void Engegar(const QString& mode) {
    obertures().push_back({nom_, mode});
    static const QHash<QString, QString> kTitols = {
        {QStringLiteral("Diari/Diari"), QStringLiteral("Llibre Diari")},
        {QStringLiteral("Diari/Major"), QStringLiteral("Llibre Major")},
        {QStringLiteral("BAP/BAP"), QStringLiteral("Balanç de Situació (Actiu/Passiu)")},
        {QStringLiteral("BAP/BPG"), QStringLiteral("Balanç d'Explotació (Pèrdues i Guanys)")},
        {QStringLiteral("BSS/BSS"), QStringLiteral("Balanç de Sumes i Saldos")},
    };
    setWindowTitle(kTitols.value(nom_ + u'/' + mode, nom_ + u' ' + mode));
  }

 private:
  QString nom_;
};

class RegistreFals : public FinestraRegistre {
 public:
  void Engegar(bool Afeg, const QString& Subc) override {
    obertures().push_back(
        {QStringLiteral("Empreses"), (Afeg ? QStringLiteral("Afeg ") : "") + Subc});
  }
  QString titol() const override { return QStringLiteral("Afegir empresa"); }
};

const QStringList kFinestres = {"TriaEmpresa",
                                "Pla",
                                "MP",
                                "Assentaments",
                                "Diari",
                                "Cartera",
                                "BSS",
                                "BAP",
                                "TFiAny",
                                "BAnuals",
                                "BCC",
                                "InformesFactures",
                                "RegBal",
                                "RegAss",
                                "BuscarCriteris",
                                "EsborrarAnysAnteriors",
                                "Opcions",
                                "Copia",
                                "ImprimirTaules",
                                "Configuracio",
                                "Sobre",
                                "Conversions"};

void registrarFalses() {
  for (const QString& nom : kFinestres)
    registrarFinestra(nom, [nom](const QString& mode) -> QWidget* {
      auto* w = new FinestraFalsa(nom);
      w->Engegar(mode);
      return w;
    });
  registrarFinestraRegistre(QStringLiteral("Empreses"),
                            [](QWidget*) { return std::make_unique<RegistreFals>(); });
}

struct Missatge_ {
  QString titol;
  QString text;
};

class Principal : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    registrarFalses();
    obertures().clear();
    setRespostesMissatge([this](const QString& titol, const QString& text) {
      missatges_.push_back({titol, text});
      return resposta_;
    });
    setPasClau([this] {
      ++clausDemanades_;
      return true;
    });
    setFinalitzador([this] { ++finals_; });
    registrarLlistaTaules([this](const ParametresLlista& p) {
      llistes_.push_back(p);
      auto* w = new QWidget;
      w->setWindowTitle(p.Titol);
      MostrarFilla(w);
      return true;
    });
    estat().Historic = u'N';
  }

  void TearDown() override {
    principal_.reset();
    setRespostesMissatge({});
    setPasClau({});
    setFinalitzador({});
    registrarLlistaTaules({});
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BaseDadesTest::TearDown();
  }

  MDIPrincipal* carregar() {
    principal_ = std::make_unique<MDIPrincipal>();
    principal_->Carregar();
    return principal_.get();
  }

  bool actiu(const QString& titol) const {
    QAction* a = principal_->accio(titol);
    if (!a) a = principal_->menu(titol)->menuAction();
    return a->isEnabled();
  }

  QStringList noms() const {
    QStringList l;
    for (const Obertura& o : obertures()) l << o.nom;
    return l;
  }

  std::unique_ptr<MDIPrincipal> principal_;
  std::vector<Missatge_> missatges_;
  std::vector<ParametresLlista> llistes_;
  int resposta_ = QMessageBox::Ok;
  int clausDemanades_ = 0;
  int finals_ = 0;
  tessimor::test::AvisosQt avisos_;
};

const char* const kWorkingMenus[] = {"&Pla Comptable",   "Treballs &Diaris", "Treballs &Mensuals",
                                     "Treballs &Anuals", "&Analítica",       "&Llistats Factures"};

// ---- Menus, toolbar and status bar -------------------------------------------

TEST_F(Principal, MenuBarHoldsEveryItemInOrder) {
  MDIPrincipal w;
  const QList<QPair<QString, QStringList>> esperat = {
      {"&Arxiu", {"Especi&ficar empresa", "&Empreses>", "-", "&Sortir"}},
      {"&Pla Comptable", {"Manteniment &Pla Comptable", "&Masses Patrimonials"}},
      {"Treballs &Diaris", {"&Assentaments", "Llibre &Diari", "Control de &Cartera"}},
      {"Treballs &Mensuals",
       {"Llibre &Major", "Balanç de &Sumes i Saldos", "Balanç de Situació (Actiu/Passiu)",
        "Balanç d'Explotació (Pèrdues/Guanys)"}},
      {"Treballs &Anuals",
       {"&Regularització, Tancament i Inici", "Balanç de &Situació Anual",
        "Balanç d'&Explotació Anual"}},
      {"&Analítica",
       {"&Departaments", "&Projectes", "-", "&Centres de Cost", "&Resums per Centres de Cost"}},
      {"&Llistats Factures",
       {"Llistat Factures &Vendes", "Llistat Factures &Compres", "Llibre d'&Ingressos",
        "Llibre de &Despeses"}},
      {"&Utilitats",
       {"Assentaments &Patro", "Regenerador de &Balanços", "Regenerador d'&Assentaments",
        "&Buscar Assentaments", "-", "Passar dades a històric", "-", "&Opcions ...",
        "Copia de seguretat", "Assistent per llistats personalitzats", "-", "Configuració"}},
      {"&Sobre ...", {}},
  };
  const QList<QAction*> barra = w.menuBar()->actions();
  ASSERT_EQ(barra.size(), esperat.size());
  for (int i = 0; i < barra.size(); ++i) {
    SCOPED_TRACE(esperat[i].first.toStdString());
    EXPECT_EQ(barra[i]->text(), esperat[i].first);
    QStringList items;
    if (QMenu* m = barra[i]->menu()) {
      for (QAction* a : m->actions()) {
        EXPECT_TRUE(a->shortcut().isEmpty());
        items << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + (a->menu() ? QStringLiteral(">") : QString()));
      }
    }
    EXPECT_EQ(items, esperat[i].second);
  }
  QMenu* empreses = w.menu(QStringLiteral("&Empreses"));
  ASSERT_NE(empreses, nullptr);
  ASSERT_EQ(empreses->actions().size(), 1);
  EXPECT_EQ(empreses->actions().first()->text(), QStringLiteral("&Entrada i Edició"));
  // Every item runs a command of its own.
  for (const QString& ordre : ordresMenu())
    EXPECT_NE(w.accio(ordre), nullptr) << ordre.toStdString();
}

TEST_F(Principal, ToolbarAndStatusBar) {
  MDIPrincipal w;
  QToolBar* barra = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
  ASSERT_NE(barra, nullptr);
  const QList<QPair<QString, QString>> botons = {
      {"Apunts", "Control d'assentaments"},
      {"PGC", "Pla general comptable"},
      {"Diari", "LlibreDiari"},
      {"AP", "Balanç de situació o Actiu/Passiu"},
      {"PG", "Balanç d'explotació o de Pèrdues i Guanys"},
      {"BSS", "Balanç de sumes i saldos"},
      {"Major", "Llibre Major"},
      {"BuscarC", "Buscar assentaments amb criteris"},
      {"Conversio", "Conversió de moneda de treball a moneda de ref."},
      {"Sortir", "Sortir "},
  };
  const QList<QAction*> accions = barra->actions();
  ASSERT_EQ(accions.size(), botons.size());
  for (int i = 0; i < accions.size(); ++i) {
    EXPECT_EQ(accions[i]->objectName(), botons[i].first);
    EXPECT_EQ(accions[i]->toolTip(), botons[i].second);
  }
  EXPECT_FALSE(executarBoto(QStringLiteral("Cap")));

  QStatusBar* estatBarra = w.findChild<QStatusBar*>(QStringLiteral("Imatge"));
  ASSERT_NE(estatBarra, nullptr);
  EXPECT_EQ(w.textPanell(3), QStringLiteral("NÚM"));
  EXPECT_EQ(w.textPanell(4), QStringLiteral("INS"));
  EXPECT_EQ(w.textPanell(5), QStringLiteral("DESP"));
  EXPECT_EQ(w.textPanell(6), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_FALSE(w.textPanell(7).isEmpty());
  EXPECT_EQ(w.textPanell(2), QString());
  MarcaModeEspecial(true);
  EXPECT_EQ(w.textPanell(2), QStringLiteral("ESP"));
  MarcaModeEspecial(false);
  EXPECT_EQ(w.textPanell(2), QString());
}

// ---- Start-up and the databases ----------------------------------------------

TEST_F(Principal, FirstStartWithoutCompaniesLeavesReducedMenus) {
  MDIPrincipal* w = carregar();
  EXPECT_EQ(clausDemanades_, 0);
  EXPECT_EQ(estat().NomEmpresa, QStringLiteral("*"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tessimor - *    EXERCICI 2026"));
  for (const char* m : kWorkingMenus) EXPECT_FALSE(actiu(QString::fromUtf8(m))) << m;
  EXPECT_FALSE(actiu(QStringLiteral("&Opcions ...")));
  EXPECT_FALSE(actiu(QStringLiteral("Assentaments &Patro")));
  EXPECT_TRUE(actiu(QStringLiteral("&Arxiu")));
  EXPECT_TRUE(actiu(QStringLiteral("Configuració")));
  EXPECT_TRUE(actiu(QStringLiteral("&Sobre ...")));
  EXPECT_TRUE(w->barraEines()->isHidden());

  // The activation check asks for a first company.
  ASSERT_EQ(missatges_.size(), 1u);
  EXPECT_EQ(missatges_[0].titol, QStringLiteral("Tessimor"));
  EXPECT_EQ(
      missatges_[0].text,
      QStringLiteral("No hi ha cap empresa entrada, primer s'haurà de donar d'alta una empresa"));
  ASSERT_EQ(obertures().size(), 1u);
  EXPECT_EQ(obertures()[0].nom, QStringLiteral("Empreses"));
  EXPECT_EQ(obertures()[0].mode, QStringLiteral("Afeg 0"));
  EXPECT_EQ(estat().MonedaTreball, QStringLiteral("Pts"));
  EXPECT_EQ(estat().DigitsComptabilitat, 7);
}

TEST_F(Principal, LoadReadsTheSettingsFileWhenNoPathIsKnown) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  const QString cami = estat().CamiComptabilitat;
  estat().CamiComptabilitat.clear();
  estat().CamiFacturacio.clear();
  estat().Empresa = 1;
  carregar();
  // The set-up's settings name the two databases and no company.
  EXPECT_EQ(estat().CamiComptabilitat, cami);
  EXPECT_EQ(estat().Empresa, 0);
  EXPECT_EQ(estat().AnyTreball, QDate::currentDate().year());
  ASSERT_EQ(missatges_.size(), 1u);
  EXPECT_EQ(missatges_[0].text,
            QStringLiteral("No hi ha cap empresa activa, primer s'haurà d'especificar l'empresa de "
                           "treball"));
}

TEST_F(Principal, DatabasesThatCannotBeOpenedLeaveOnlyConfigurationAndAbout) {
  estat().CamiComptabilitat = carpeta() + QStringLiteral("/noexisteix.mdb");
  MDIPrincipal* w = carregar();
  ASSERT_GE(missatges_.size(), 1u);
  EXPECT_EQ(missatges_[0].titol, QStringLiteral("Error de selecció de base de dades"));
  EXPECT_EQ(
      missatges_[0].text,
      QStringLiteral("S´ha d'escollir de nou la Base de Dades. Nom, camí o tipus incorrecte"));
  EXPECT_FALSE(actiu(QStringLiteral("&Arxiu")));
  for (const char* m : kWorkingMenus) EXPECT_FALSE(actiu(QString::fromUtf8(m))) << m;
  EXPECT_FALSE(actiu(QStringLiteral("Copia de seguretat")));
  EXPECT_TRUE(actiu(QStringLiteral("&Utilitats")));
  EXPECT_TRUE(actiu(QStringLiteral("Configuració")));
  EXPECT_TRUE(actiu(QStringLiteral("&Sobre ...")));
  EXPECT_TRUE(w->barraEines()->isHidden());
  // The first load still gives the window its caption.
  EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Tessimor - ")));
  EXPECT_FALSE(ObrirBasesDades());
}

TEST_F(Principal, OpeningCompletesTheSchemaOfOurDatabasesOnly) {
  // A book made by an earlier version lacks a table.
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DROP TABLE \"Patrons\"")));
  ASSERT_TRUE(ObrirBasesDades());
  EXPECT_FALSE(data::columnesDe(comptabilitat(), QStringLiteral("Patrons")).isEmpty());

  // A foreign SQLite file gets none of our tables and still fails to open.
  const QString altre = carpeta() + QStringLiteral("/altre.mdb");
  ASSERT_TRUE(data::crear(QStringLiteral("altre"), altre));
  ASSERT_TRUE(
      data::executar(data::bd(QStringLiteral("altre")), QStringLiteral("CREATE TABLE t (x)")));
  data::tancar(QStringLiteral("altre"));
  estat().CamiFacturacio = altre;
  EXPECT_FALSE(ObrirBasesDades());
  EXPECT_TRUE(data::columnesDe(facturacio(), QStringLiteral("Empreses")).isEmpty());
}

TEST_F(Principal, WorkingCompanyGivesCaptionMenusCurrencyAndPassword) {
  crearEmpresa(3, QStringLiteral("FUSTERIA ROCA SL"), 9, false);
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("UPDATE \"Empreses\" SET \"TipusMoneda\" = ? "
                                            "WHERE \"Empresa\" = 3"),
                             {QStringLiteral("EUR")}));
  estat().DecimalsTreball = 0;
  estat().MonedaTreball.clear();
  MDIPrincipal* w = carregar();
  EXPECT_EQ(clausDemanades_, 1);
  EXPECT_TRUE(missatges_.empty());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tessimor - FUSTERIA ROCA SL    EXERCICI 2026"));
  for (const char* m : kWorkingMenus) EXPECT_TRUE(actiu(QString::fromUtf8(m))) << m;
  EXPECT_TRUE(actiu(QStringLiteral("Copia de seguretat")));
  EXPECT_FALSE(w->barraEines()->isHidden());
  EXPECT_EQ(estat().DigitsComptabilitat, 9);
  // Decimals from Moneda, the currency name from the company.
  EXPECT_EQ(estat().DecimalsTreball,
            data::valor(facturacio(), QStringLiteral("SELECT \"DecimalsTreball\" FROM \"Moneda\""))
                .toInt());
  EXPECT_EQ(estat().MonedaTreball, QStringLiteral("EUR"));
  QColor espai;
  ASSERT_TRUE(colorWindows(0x8000000Cu, &espai));
  EXPECT_EQ(w->area()->color(), espai);
}

TEST_F(Principal, MessageBoxesOpenOverTheMainWindow) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  MDIPrincipal* w = carregar();
  w->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  auto* filla = new QWidget;
  filla->setWindowTitle(QStringLiteral("Filla"));
  MostrarFilla(filla);
  auto* caixa = new QLineEdit(filla);
  // A window being prepared, not shown yet.
  QDialog amagada;
  amagada.resize(200, 100);
  setRespostesMissatge({});
  // From the program's logic (no window given), from a control of a child
  // window and from a window that is not shown yet.
  // A long text wraps as the box is shown: it is centred at its final size.
  const QString llarg = QStringLiteral(
                            "Una línia de text prou llarga perquè la caixa l'hagi de "
                            "partir en diverses línies quan es mostra. ")
                            .repeated(4);
  const std::pair<QWidget*, QString> casos[] = {{nullptr, QStringLiteral("Prova")},
                                                {caixa, QStringLiteral("Prova")},
                                                {&amagada, QStringLiteral("Prova")},
                                                {nullptr, llarg},
                                                {caixa, llarg}};
  for (const auto& [pare, text] : casos) {
    SCOPED_TRACE(pare ? pare->metaObject()->className() : "no window");
    QRect lloc;
    QWidget* pareCaixa = nullptr;
    QTimer::singleShot(50, [&] {
      if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        lloc = m->frameGeometry();
        pareCaixa = m->parentWidget();
        m->done(QMessageBox::Ok);
      }
    });
    Missatge(QMessageBox::Information, QStringLiteral("Tessimor"), text, QMessageBox::Ok, pare);
    ASSERT_TRUE(lloc.isValid());
    EXPECT_TRUE(pareCaixa);
    EXPECT_LE(qAbs(lloc.center().x() - w->frameGeometry().center().x()), 2);
    EXPECT_LE(qAbs(lloc.center().y() - w->frameGeometry().center().y()), 2);
  }
  // A main window that takes its size while the box is open (maximised as
  // the program starts) keeps the box over its middle.
  w->showNormal();
  w->setGeometry(40, 40, 500, 400);
  QRect lloc;
  QTimer::singleShot(50, [&] {
    w->setGeometry(0, 0, 1000, 800);
    QCoreApplication::processEvents();
    if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      lloc = m->frameGeometry();
      m->done(QMessageBox::Ok);
    }
  });
  Missatge(QMessageBox::Information, QStringLiteral("Tessimor"), QStringLiteral("Prova"),
           QMessageBox::Ok, nullptr);
  ASSERT_TRUE(lloc.isValid());
  EXPECT_LE(qAbs(lloc.center().x() - w->frameGeometry().center().x()), 2);
  EXPECT_LE(qAbs(lloc.center().y() - w->frameGeometry().center().y()), 2);
}

// A fixed-size window whose frame was made wider (for its caption, or for
// what its layout asks) fills the frame: no empty band beside it.
TEST_F(Principal, AFixedWindowFillsAWiderFrame) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  MDIPrincipal* w = carregar();
  w->showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  auto* filla = new QWidget;
  filla->setWindowTitle(QStringLiteral("Configuració"));
  auto* capa = new QVBoxLayout(filla);
  capa->addWidget(new QLabel(QStringLiteral("Un text que demana més amplada que la finestra")));
  filla->setFixedSize(120, 80);
  MostrarFilla(filla);
  auto* marc = qobject_cast<QMdiSubWindow*>(filla->parentWidget());
  ASSERT_TRUE(marc);
  ASSERT_GT(marc->contentsRect().width(), 120);
  EXPECT_EQ(filla->width(), marc->contentsRect().width());
  EXPECT_EQ(filla->height(), 80);
  marc->close();
}

TEST_F(Principal, HistoryDatabasesShowTheirTagOnDarkRed) {
  crearEmpresa(1, QStringLiteral("ARXIU"), 7, false);
  estat().Historic = u'S';
  estat().AnyTreball = 2019;
  MDIPrincipal* w = carregar();
  EXPECT_EQ(w->windowTitle(),
            QStringLiteral("Tessimor - ARXIU   (HISTORIC Comptabilitat) EXERCICI 2019"));
  EXPECT_EQ(w->area()->color(), QColor(128, 0, 0));
}

TEST_F(Principal, BackgroundPictureComesFromFonsImgWhenItHoldsAPicture) {
  MDIPrincipal* w = carregar();
  EXPECT_FALSE(w->area()->imatgePropia());
  QImage imatge(40, 30, QImage::Format_RGB32);
  imatge.fill(Qt::green);
  ASSERT_TRUE(imatge.save(camiFons(), "JPG"));
  CarregarFons();
  EXPECT_TRUE(w->area()->imatgePropia());
  QFile f(camiFons());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no és cap imatge");
  f.close();
  CarregarFons();
  EXPECT_FALSE(w->area()->imatgePropia());
}

TEST_F(Principal, CompanyFieldsAndOptionsAsOpeningAndActivationReadThem) {
  // Empty subaccount length and master-data company: 7 and the company itself.
  ASSERT_TRUE(
      data::executar(facturacio(), QStringLiteral("INSERT INTO \"Empreses\" (\"Empresa\", \"Nom\", "
                                                  "\"DígitsComptabilitat\", \"DadesEmpresa\") "
                                                  "VALUES (4, 'QUATRE', NULL, NULL)")));
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Opcions\" (\"Empresa\", \"CentreCost\") "
                                            "VALUES (4, 0)")));
  estat().Empresa = 4;
  estat().DigitsComptabilitat = 0;
  estat().DadesEmpresa = 99;
  carregar();
  EXPECT_EQ(estat().DigitsComptabilitat, 7);
  EXPECT_EQ(estat().DadesEmpresa, 4);
  EXPECT_FALSE(estat().AmbCentresCost);
  EXPECT_FALSE(actiu(QStringLiteral("&Centres de Cost")));
  EXPECT_FALSE(actiu(QStringLiteral("&Resums per Centres de Cost")));
  EXPECT_TRUE(actiu(QStringLiteral("&Departaments")));

  // A length below 5 works as 7 once the window is activated; a master-data
  // company 0 means the company itself.
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("UPDATE \"Empreses\" SET \"DígitsComptabilitat\" = 3, "
                                            "\"DadesEmpresa\" = 0 WHERE \"Empresa\" = 4")));
  ASSERT_TRUE(
      data::executar(comptabilitat(), QStringLiteral("UPDATE \"Opcions\" SET \"CentreCost\" = 1")));
  ASSERT_TRUE(ObrirBasesDades());
  EXPECT_EQ(estat().DigitsComptabilitat, 3);
  EXPECT_TRUE(estat().AmbCentresCost);
  EXPECT_TRUE(actiu(QStringLiteral("&Centres de Cost")));
  EXPECT_EQ(ComprovarEmpresaActiva(), EmpresaActiva::Trobada);
  EXPECT_EQ(estat().DigitsComptabilitat, 7);
  EXPECT_EQ(estat().DadesEmpresa, 4);
  EXPECT_EQ(estat().MonedaTreball, QString());
}

TEST_F(Principal, ACompanyWithoutAnOptionsRowKeepsNoOptionOfTheOneBefore) {
  crearEmpresa(2, QStringLiteral("NOVA"), 7, false);
  crearEmpresa(1, QStringLiteral("AMB CENTRES"), 7, false);
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Opcions\" (\"Empresa\", \"CentreCost\") "
                                            "VALUES (1, 1)")));
  carregar();
  ASSERT_TRUE(estat().AmbCentresCost);
  ASSERT_TRUE(actiu(QStringLiteral("&Centres de Cost")));
  // Company 2 has no row; a company that is not found has none either.
  for (int empresa : {2, 1, 9}) {
    SCOPED_TRACE(empresa);
    estat().Empresa = empresa;
    ASSERT_TRUE(ObrirBasesDades());
    EXPECT_EQ(estat().AmbCentresCost, empresa == 1);
    EXPECT_EQ(actiu(QStringLiteral("&Centres de Cost")), empresa == 1);
    EXPECT_EQ(actiu(QStringLiteral("&Resums per Centres de Cost")), empresa == 1);
  }
}

TEST_F(Principal, BooksHeldByAnotherWorkstationPastTheWaitSaySo) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  carregar();
  missatges_.clear();
  // Another workstation in the middle of its commit: nobody may read.
  const QString altra = QStringLiteral("altraEstacio");
  ASSERT_TRUE(data::obrir(altra, estat().CamiComptabilitat));
  ASSERT_TRUE(data::executar(data::bd(altra), QStringLiteral("BEGIN EXCLUSIVE")));
  EXPECT_FALSE(ObrirBasesDades());
  data::executar(data::bd(altra), QStringLiteral("ROLLBACK"));
  data::tancar(altra);
  ASSERT_EQ(missatges_.size(), 1u);
  EXPECT_TRUE(missatges_[0].text.startsWith(data::kMissatgeBloqueig))
      << missatges_[0].text.toStdString();
  EXPECT_FALSE(missatges_[0].text.contains(QStringLiteral("database is locked")));
  // Once it has let go, the books open again.
  EXPECT_TRUE(ObrirBasesDades());
}

// A failure said by any window: the engine's words for its cause follow the program's.
TEST_F(Principal, EveryMessageNamesAKnownFailureInTheProgramsWordsFirst) {
  Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"),
           QStringLiteral("ERROR IMPREVIST. \n\n(database or disk is full Unable to fetch row)"));
  ASSERT_EQ(missatges_.size(), 1u);
  EXPECT_TRUE(missatges_[0].text.startsWith(data::kMissatgeDiscPle));
}

TEST_F(Principal, StoredCompanyThatNoLongerExistsOpensTheChooser) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  estat().Empresa = 8;
  MDIPrincipal* w = carregar();
  EXPECT_EQ(clausDemanades_, 0);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tessimor - *    EXERCICI 2026"));
  ASSERT_EQ(missatges_.size(), 1u);
  EXPECT_EQ(missatges_[0].text,
            QStringLiteral("No hi ha cap empresa activa, primer s'haurà d'especificar l'empresa de "
                           "treball"));
  EXPECT_EQ(noms(), QStringList{QStringLiteral("TriaEmpresa")});
  EXPECT_EQ(estat().MonedaTreball, QStringLiteral("Pts"));
  // The check again with the chooser open gives it the focus, no second one.
  w->comprovarActivacio();
  EXPECT_EQ(noms(), QStringList{QStringLiteral("TriaEmpresa")});
}

TEST_F(Principal, ClosingAsksAndMenuExitEndsAtOnce) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  MDIPrincipal* w = carregar();
  w->show();
  missatges_.clear();

  resposta_ = QMessageBox::No;
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(missatges_.size(), 1u);
  EXPECT_EQ(missatges_[0].text, QStringLiteral("Segur de tancar el programa Tessimor"));
  EXPECT_EQ(estat().Comptador, 7);

  executarBoto(QStringLiteral("Sortir"));
  EXPECT_EQ(finals_, 0);
  resposta_ = QMessageBox::Yes;
  executarBoto(QStringLiteral("Sortir"));
  EXPECT_EQ(finals_, 1);
  EXPECT_EQ(missatges_.size(), 3u);

  executarMenu(QStringLiteral("&Sortir"));
  EXPECT_EQ(finals_, 2);
  EXPECT_EQ(missatges_.size(), 3u);

  EXPECT_TRUE(w->close());
  EXPECT_FALSE(w->isVisible());
}

// A modal record window of the program, closed at once; it may add a company
// as the user would.
bool gAfegirEmpresa = false;

class RegistreModal : public QDialog, public FinestraRegistre {
 public:
  void Engegar(bool Afeg, const QString& Subc) override {
    obertures().push_back(
        {QStringLiteral("Empreses"), (Afeg ? QStringLiteral("Afeg ") : "") + Subc});
    if (gAfegirEmpresa)
      data::executar(
          data::bd(data::kConnFacturacio),
          QStringLiteral("INSERT INTO \"Empreses\" (\"Empresa\", \"Nom\") VALUES (2, 'NOVA')"));
    QTimer::singleShot(0, this, &QDialog::reject);
    exec();
  }
  QString titol() const override { return windowTitle(); }
};

void obrirITancarModal(QWidget* pare) {
  QDialog d(pare);
  QTimer::singleShot(0, &d, &QDialog::reject);
  d.exec();
}

TEST_F(Principal, ClosingAModalWindowRunsTheCompanyCheck) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  MDIPrincipal* w = carregar();
  ASSERT_TRUE(missatges_.empty());
  registrarFinestraRegistre(QStringLiteral("Empreses"),
                            [](QWidget*) { return std::make_unique<RegistreModal>(); });
  gAfegirEmpresa = false;
  ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("DELETE FROM \"Empreses\"")));
  const QString kEntrada =
      QStringLiteral("No hi ha cap empresa entrada, primer s'haurà de donar d'alta una empresa");

  // Any modal window of the program that closes: the check runs.
  obrirITancarModal(w);
  EXPECT_TRUE(QTest::qWaitFor([this] { return missatges_.size() == 1; }));
  ASSERT_EQ(missatges_.size(), 1u);
  EXPECT_EQ(missatges_[0].text, kEntrada);
  EXPECT_EQ(noms(), QStringList{QStringLiteral("Empreses")});
  // The record window it opened was left without a company: no new round.
  QTest::qWait(50);
  EXPECT_EQ(missatges_.size(), 1u);
  EXPECT_EQ(obertures().size(), 1u);

  // A message box that closes raises no check.
  setRespostesMissatge({});
  QTimer::singleShot(0, [] {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMessageBox*>(t)) m->reject();
  });
  Missatge(QMessageBox::Information, QStringLiteral("Tessimor"), QStringLiteral("Avís"));
  setRespostesMissatge([this](const QString& titol, const QString& text) {
    missatges_.push_back({titol, text});
    return resposta_;
  });
  QTest::qWait(50);
  EXPECT_EQ(missatges_.size(), 1u);

  // Another modal window: asked again; once a company is added the check
  // goes on to the chooser.
  gAfegirEmpresa = true;
  obrirITancarModal(w);
  EXPECT_TRUE(QTest::qWaitFor([this] { return missatges_.size() == 3; }));
  ASSERT_EQ(missatges_.size(), 3u);
  EXPECT_EQ(missatges_[1].text, kEntrada);
  EXPECT_EQ(missatges_[2].text,
            QStringLiteral("No hi ha cap empresa activa, primer s'haurà d'especificar l'empresa de "
                           "treball"));
  EXPECT_EQ(noms(), (QStringList{"Empreses", "Empreses", "TriaEmpresa"}));
  gAfegirEmpresa = false;
}

// ---- Commands ------------------------------------------------------------------

struct CasOrdre {
  const char* titol;
  const char* finestra;  // registered window it opens; "" for a list window
  const char* mode;
};

const CasOrdre kOrdres[] = {
    {"Especi&ficar empresa", "TriaEmpresa", ""},
    {"&Entrada i Edició", "", ""},
    {"Manteniment &Pla Comptable", "Pla", ""},
    {"&Masses Patrimonials", "MP", ""},
    {"&Assentaments", "Assentaments", ""},
    {"Llibre &Diari", "Diari", "Diari"},
    {"Control de &Cartera", "Cartera", ""},
    {"Llibre &Major", "Diari", "Major"},
    {"Balanç de &Sumes i Saldos", "BSS", "BSS"},
    {"Balanç de Situació (Actiu/Passiu)", "BAP", "BAP"},
    {"Balanç d'Explotació (Pèrdues/Guanys)", "BAP", "BPG"},
    {"&Regularització, Tancament i Inici", "TFiAny", ""},
    {"Balanç de &Situació Anual", "BAnuals", "BAP"},
    {"Balanç d'&Explotació Anual", "BAnuals", "BPG"},
    {"&Departaments", "", ""},
    {"&Projectes", "", ""},
    {"&Centres de Cost", "", ""},
    {"&Resums per Centres de Cost", "BCC", ""},
    {"Llistat Factures &Vendes", "InformesFactures", "IVARepercutit"},
    {"Llistat Factures &Compres", "InformesFactures", "IVASuportat"},
    {"Llibre d'&Ingressos", "InformesFactures", "Ingressos"},
    {"Llibre de &Despeses", "InformesFactures", "Despeses"},
    {"Assentaments &Patro", "", ""},
    {"Regenerador de &Balanços", "RegBal", ""},
    {"Regenerador d'&Assentaments", "RegAss", ""},
    {"&Buscar Assentaments", "BuscarCriteris", ""},
    {"Passar dades a històric", "EsborrarAnysAnteriors", ""},
    {"&Opcions ...", "Opcions", ""},
    {"Copia de seguretat", "Copia", ""},
    {"Assistent per llistats personalitzats", "ImprimirTaules", ""},
    {"Configuració", "Configuracio", ""},
    {"&Sobre ...", "Sobre", ""},
};

const QStringList kSenseGuarda = {"Control de &Cartera",
                                  "&Resums per Centres de Cost",
                                  "Balanç de &Situació Anual",
                                  "Balanç d'&Explotació Anual",
                                  "&Buscar Assentaments",
                                  "&Opcions ...",
                                  "Assistent per llistats personalitzats",
                                  "Configuració",
                                  "&Sobre ..."};

TEST_F(Principal, EveryCommandOpensItsWindowAndTheBusyFlagStopsTheGuardedOnes) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  // With cost centres, so that their commands are enabled too.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Opcions\" (\"Empresa\", \"CentreCost\") "
                                            "VALUES (1, 1)")));
  carregar();
  for (bool ocupat : {true, false}) {
    for (const CasOrdre& c : kOrdres) {
      const QString titol = QString::fromUtf8(c.titol);
      SCOPED_TRACE(titol.toStdString() + (ocupat ? " busy" : ""));
      TancarFormularis();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      obertures().clear();
      llistes_.clear();
      estat().Ocupat = ocupat;
      principal_->accio(titol)->trigger();
      const bool obre = !ocupat || kSenseGuarda.contains(titol);
      EXPECT_EQ(ignoraOcupat(titol), kSenseGuarda.contains(titol));
      if (*c.finestra) {
        ASSERT_EQ(obertures().size(), obre ? 1u : 0u);
        if (obre) {
          EXPECT_EQ(obertures()[0].nom, QString::fromUtf8(c.finestra));
          EXPECT_EQ(obertures()[0].mode, QString::fromUtf8(c.mode));
        }
      } else {
        EXPECT_EQ(llistes_.size(), obre ? 1u : 0u);
      }
    }
  }
  // Every toolbar button waits while busy.
  estat().Ocupat = true;
  TancarFormularis();
  obertures().clear();
  resposta_ = QMessageBox::Yes;
  for (QAction* a : principal_->barraEines()->actions()) a->trigger();
  EXPECT_TRUE(obertures().empty());
  EXPECT_EQ(finals_, 0);
}

TEST_F(Principal, ToolbarButtonsOpenAsTheirMenuItems) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  carregar();
  const QList<QPair<QString, QString>> casos = {
      {"Apunts", "Assentaments/"},
      {"PGC", "Pla/"},
      {"Diari", "Diari/Diari"},
      {"AP", "BAP/BAP"},
      {"PG", "BAP/BPG"},
      {"BSS", "BSS/BSS"},
      {"Major", "Diari/Major"},
      {"BuscarC", "BuscarCriteris/"},
      {"Conversio", "Conversions/"},
  };
  for (const auto& [clau, esperat] : casos) {
    TancarFormularis();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    obertures().clear();
    principal_->boto(clau)->trigger();
    ASSERT_EQ(obertures().size(), 1u) << clau.toStdString();
    EXPECT_EQ(obertures()[0].nom + u'/' + obertures()[0].mode, esperat);
  }
  // The converter sits at the top right corner, 200 twips from the edge, at
  // least 2790 twips wide and wider when its caption needs it.
  QWidget* conversions = InstanciaPerDefecte(QStringLiteral("Conversions"));
  ASSERT_NE(conversions, nullptr);
  QWidget* marc = conversions->parentWidget();
  EXPECT_EQ(marc->geometry().right() + 1, principal_->width() - 13);
  EXPECT_EQ(marc->geometry().top(), 0);
  EXPECT_EQ(marc->height(), 133);
  EXPECT_GE(marc->width(), 186);
  QFont lletra = QApplication::font("QMdiSubWindowTitleBar");
  lletra.setBold(true);
  EXPECT_GE(marc->width(), QFontMetrics(lletra).horizontalAdvance(conversions->windowTitle()) +
                               4 * marc->style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

TEST_F(Principal, WindowsOpenOnceByCaptionAndDefaultInstancesAreReused) {
  crearEmpresa(1, QStringLiteral("UNA"), 7, false);
  carregar();
  executarMenu(QStringLiteral("Llibre &Diari"));
  executarMenu(QStringLiteral("Llibre &Diari"));
  EXPECT_EQ(obertures().size(), 1u);
  executarMenu(QStringLiteral("Llibre &Major"));
  ASSERT_EQ(obertures().size(), 2u);
  EXPECT_EQ(obertures()[1].mode, QStringLiteral("Major"));
  EXPECT_EQ(principal_->area()->subWindowList().size(), 2);
  EXPECT_EQ(principal_->area()->activeSubWindow()->widget()->windowTitle(),
            QStringLiteral("Llibre Major"));
  executarMenu(QStringLiteral("Llibre &Diari"));
  EXPECT_EQ(principal_->area()->activeSubWindow()->widget()->windowTitle(),
            QStringLiteral("Llibre Diari"));

  // Way 1 shows the same instance again; way 2 calls its Engegar again.
  executarMenu(QStringLiteral("&Assentaments"));
  executarMenu(QStringLiteral("&Assentaments"));
  executarMenu(QStringLiteral("Balanç de &Sumes i Saldos"));
  executarMenu(QStringLiteral("Balanç de &Sumes i Saldos"));
  EXPECT_EQ(noms(), (QStringList{"Diari", "Diari", "Assentaments", "BSS", "BSS"}));
  EXPECT_EQ(principal_->area()->subWindowList().size(), 4);

  // A closed child window is gone, and the next command builds a new one.
  QWidget* assentaments = InstanciaPerDefecte(QStringLiteral("Assentaments"));
  ASSERT_NE(assentaments, nullptr);
  assentaments->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(InstanciaPerDefecte(QStringLiteral("Assentaments")), nullptr);
  EXPECT_EQ(principal_->area()->subWindowList().size(), 3);
}

TEST_F(Principal, ListCommandsHandTheirQueryAndFindAnOpenList) {
  crearEmpresa(6, QStringLiteral("SIS"), 7, false);
  carregar();
  struct Cas {
    const char* ordre;
    const char* titol;
    const char* formulari;
    int columnes;
    QList<int> amplades;
    bool perEmpresa;
  };
  const Cas casos[] = {
      {"&Entrada i Edició",
       "Empreses",
       "Empreses",
       6,
       {0, 800, 3800, 1200, 1200, 1200, 2000},
       false},
      {"&Departaments", "Departaments", "Departaments", 2, {0, 1000, 9000, 0, 0, 0, 0}, true},
      {"&Projectes", "Projectes", "Projectes", 6, {0, 1000, 4000, 1200, 1200, 1200, 1200}, true},
      {"&Centres de Cost",
       "Centres Cost",
       "CentresCost",
       5,
       {0, 2000, 4500, 1200, 1200, 1600, 0},  // wide enough for the headings
       true},
      {"Assentaments &Patro", "Patrons", "Patrons", 2, {0, 1000, 9000, 0, 0, 0, 0}, false},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.ordre);
    llistes_.clear();
    executarMenu(QString::fromUtf8(c.ordre));
    ASSERT_EQ(llistes_.size(), 1u);
    const ParametresLlista& p = llistes_[0];
    EXPECT_EQ(p.Titol, QString::fromUtf8(c.titol));
    EXPECT_EQ(p.Formulari, QString::fromUtf8(c.formulari));
    EXPECT_EQ(p.columnes, c.columnes);
    EXPECT_EQ(p.amplades, c.amplades);
    EXPECT_EQ(p.valors, c.perEmpresa ? QVariantList{6} : QVariantList{});
    EXPECT_EQ(estat().Sql, p.SQL);
    // The query runs on its database and shows column 0 plus `columnes`.
    QSqlQuery q(data::bd(p.connexio));
    ASSERT_TRUE(q.prepare(p.SQL));
    ASSERT_TRUE(data::executar(q, p.valors));
    EXPECT_EQ(q.record().count(), p.columnes + 1);
    // Open, the same command gives it the focus.
    executarMenu(QString::fromUtf8(c.ordre));
    EXPECT_EQ(llistes_.size(), 1u);
  }
  EXPECT_EQ(llistes_.size(), 1u);
  EXPECT_EQ(data::bd(data::kConnFacturacio).connectionName(),
            parametresLlista(QStringLiteral("&Entrada i Edició")).connexio);
}

TEST_F(Principal, ListCommandOpensNothingWithoutAListWindow) {
  registrarLlistaTaules({});
  EXPECT_FALSE(obrirLlistaTaules(parametresLlista(QStringLiteral("&Departaments"))));
  EXPECT_TRUE(executarMenu(QStringLiteral("&Departaments")));
}

// ---- Common procedures ---------------------------------------------------------

TEST_F(Principal, TitolCompteReadsTheWorkingCompanyAndYear) {
  crearEmpresa(2, QStringLiteral("DOS"), 7, false);
  afegirCompte(QStringLiteral("5720001"), QStringLiteral("BANC DE L'EST"));
  estat().AnyTreball = 2025;
  afegirCompte(QStringLiteral("5720002"), QStringLiteral("ALTRE ANY"));
  estat().AnyTreball = 2026;
  EXPECT_EQ(TitolCompte(QStringLiteral("5720001")), QStringLiteral("BANC DE L'EST"));
  EXPECT_EQ(TitolCompte(QStringLiteral("5720002")), QString());
  EXPECT_EQ(TitolCompte(QStringLiteral("57' OR '1'='1")), QString());
  estat().Empresa = 9;
  EXPECT_EQ(TitolCompte(QStringLiteral("5720001")), QString());
}

TEST_F(Principal, TancarFormularisClosesEveryChildButTheMainWindow) {
  MDIPrincipal* w = carregar();
  QList<QPointer<QWidget>> filles;
  for (int i = 0; i < 3; ++i) {
    auto* f = new QWidget;
    f->setWindowTitle(QStringLiteral("Filla %1").arg(i));
    MostrarFilla(f);
    filles << f;
  }
  auto* dialeg = new QDialog;
  dialeg->setWindowTitle(QStringLiteral("Diàleg"));
  MostrarFilla(dialeg);
  filles << dialeg;
  EXPECT_EQ(FinestraOberta(QStringLiteral("Filla 1")), filles[1].data());
  EXPECT_EQ(FinestraOberta(QStringLiteral("Diàleg")), filles[3].data());
  EXPECT_EQ(FinestraOberta(QStringLiteral("filla 1")), nullptr);
  // A child that closes itself takes its frame with it.
  filles[0]->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(filles[0].isNull());
  EXPECT_EQ(w->area()->subWindowList().size(), 2);

  TancarFormularis();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const auto& f : filles) EXPECT_TRUE(f.isNull());
  EXPECT_TRUE(w->area()->subWindowList().isEmpty());
  EXPECT_TRUE(w->isVisible());
}

TEST_F(Principal, ChildWindowsOpenCentred800TwipsHigher) {
  MDIPrincipal* w = carregar();
  w->resize(1000, 800);
  QCoreApplication::processEvents();
  auto* f = new QWidget;
  f->resize(300, 200);
  MostrarFilla(f);
  auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
  ASSERT_NE(sub, nullptr);
  const QSize a = w->area()->viewport()->size();
  EXPECT_EQ(sub->x(), (a.width() - sub->width()) / 2);
  EXPECT_EQ(sub->y(), qMax(0, (a.height() - sub->height()) / 2 - 53));
}

TEST(PresentacioTest, AKeyOrFiveSecondsLoadTheMainWindowOnce) {
  tessimor::test::assegurarAplicacio();
  Presentacio p;
  EXPECT_EQ(p.objectName(), QStringLiteral("Presentació"));
  EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("lblProductName"))->text(),
            QStringLiteral("Comptabilitat"));
  EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
            QStringLiteral("Versió " TESSIMOR_VERSION));
  auto* rellotge = p.findChild<QTimer*>(QStringLiteral("Rellotge"));
  ASSERT_NE(rellotge, nullptr);
  EXPECT_EQ(rellotge->interval(), 5000);
  EXPECT_TRUE(rellotge->isActive());
  QSignalSpy carregar(&p, &Presentacio::carregarPrincipal);
  p.show();
  QTest::keyClick(&p, Qt::Key_Shift);
  EXPECT_EQ(carregar.count(), 0);
  QTest::keyClick(&p, Qt::Key_Escape);
  EXPECT_EQ(carregar.count(), 1);
  EXPECT_FALSE(rellotge->isActive());
  QTest::keyClick(&p, Qt::Key_A);
  EXPECT_EQ(carregar.count(), 1);

  Presentacio q;
  QSignalSpy perTemps(&q, &Presentacio::carregarPrincipal);
  q.findChild<QTimer*>(QStringLiteral("Rellotge"))->setInterval(10);
  q.findChild<QTimer*>(QStringLiteral("Rellotge"))->start();
  EXPECT_TRUE(perTemps.wait(1000));
  QTest::keyClick(&q, Qt::Key_Return);
  EXPECT_EQ(perTemps.count(), 1);
}

TEST(Colors, WindowsColourNumbers) {
  tessimor::test::assegurarAplicacio();
  QColor c;
  ASSERT_TRUE(colorWindows(0x00AC8D75u, &c));
  EXPECT_EQ(c, QColor(0x75, 0x8D, 0xAC));
  ASSERT_TRUE(colorWindows(128, &c));
  EXPECT_EQ(c, QColor(128, 0, 0));
  ASSERT_TRUE(colorWindows(0x8000000Eu, &c));
  EXPECT_EQ(c, QApplication::palette().color(QPalette::HighlightedText));
  ASSERT_TRUE(colorWindows(0x8000000Cu, &c));
  EXPECT_FALSE(colorWindows(0x80000100u, &c));
  EXPECT_FALSE(colorWindows(0x01000000u, &c));
}

struct CasColors {
  const char* lletra;
  const char* resaltat;
  uint32_t lletraEsperada;    // of the label designed with the highlight-text colour
  uint32_t resaltatEsperada;  // of the label designed yellow
};

TEST(Colors, AplicarColorsReplacesTheDesignColours) {
  tessimor::test::assegurarAplicacio();
  const CasColors casos[] = {
      {"255", "16711680", 255, 16711680},
      // Step c reads what step b left: a yellow text colour ends highlighted.
      {"65535", "16711680", 16711680, 16711680},
      // The default text colour stored cut to ten characters is no colour.
      {"-214748363", "16711680", 0x8000000Eu, 16711680},
  };
  for (const CasColors& c : casos) {
    SCOPED_TRACE(c.lletra);
    reiniciarEstat();
    estat().ColorFons = QStringLiteral("32768").leftJustified(15);
    estat().ColorLletra = QString::fromUtf8(c.lletra).leftJustified(15);
    estat().ColorResaltat = QString::fromUtf8(c.resaltat).leftJustified(15);
    QWidget finestra;
    PosarColorFons(&finestra, 0x00AC8D75u);
    auto* etiqueta = new QLabel(QStringLiteral("Compte"), &finestra);
    PosarColorLletra(etiqueta, 0x8000000Eu);
    auto* groga = new QLabel(QStringLiteral("Total"), &finestra);
    PosarColorLletra(groga, 0x0000FFFFu);
    auto* normal = new QLabel(QStringLiteral("Altre"), &finestra);
    auto* animacio = new QLabel(&finestra);
    animacio->setObjectName(QStringLiteral("Animació"));
    PosarColorFons(animacio, 0x00FF0000u);
    const uint32_t lletraNormal = ColorLletraDe(normal);

    AplicarColors(&finestra);
    EXPECT_EQ(ColorFonsDe(&finestra), 32768u);
    EXPECT_EQ(finestra.palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_EQ(ColorLletraDe(etiqueta), c.lletraEsperada);
    EXPECT_EQ(ColorLletraDe(groga), c.resaltatEsperada);
    EXPECT_EQ(ColorLletraDe(normal), lletraNormal);
    EXPECT_EQ(ColorFonsDe(animacio), 32768u);
  }
  reiniciarEstat();
}

TEST(Colors, OtherBackgroundsAreLeftAlone) {
  tessimor::test::assegurarAplicacio();
  reiniciarEstat();
  estat().ColorFons = QStringLiteral("32768");
  estat().ColorLletra = QStringLiteral("255");
  estat().ColorResaltat = QStringLiteral("65280");
  QWidget finestra;
  PosarColorFons(&finestra, 0x00FFFFFFu);
  AplicarColors(&finestra);
  EXPECT_EQ(ColorFonsDe(&finestra), 0x00FFFFFFu);
  reiniciarEstat();
}

}  // namespace

#include "test_principal.moc"
