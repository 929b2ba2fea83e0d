#include "shell/MDIPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>

#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "shell/Teclat.h"

namespace {

MDIPrincipal* gPrincipal = nullptr;

const QString kTitol = QStringLiteral("Tessimor");
const QString kAvisLegal = QStringLiteral("Tessimor © Tots els drets reservats");

// The menu bar. "-" is a separator; ">" opens a submenu whose items follow
// until "<".
struct Menu {
  const char* titol;
  QList<const char*> elements;
};

const QList<Menu>& menusBarra() {
  static const QList<Menu> m = {
      {"&Arxiu", {"Especi&ficar empresa", ">&Empreses", "&Entrada i Edició", "<", "-", "&Sortir"}},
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
  };
  return m;
}

const char* const kMenusTreball[] = {"&Pla Comptable",   "Treballs &Diaris", "Treballs &Mensuals",
                                     "Treballs &Anuals", "&Analítica",       "&Llistats Factures"};
const char* const kElementsTreball[] = {
    "Assentaments &Patro",         "Regenerador de &Balanços",
    "Regenerador d'&Assentaments", "&Buscar Assentaments",
    "Passar dades a històric",     "&Opcions ...",
    "Copia de seguretat",          "Assistent per llistats personalitzats"};

// The toolbar pictures: a small badge with the button's short name.
QIcon iconaBoto(const QString& clau) {
  static const QHash<QString, QPair<QString, QColor>> kDibuixos = {
      {QStringLiteral("Apunts"), {QStringLiteral("As"), QColor(40, 110, 170)}},
      {QStringLiteral("PGC"), {QStringLiteral("PGC"), QColor(60, 130, 60)}},
      {QStringLiteral("Diari"), {QStringLiteral("LD"), QColor(120, 80, 40)}},
      {QStringLiteral("AP"), {QStringLiteral("A/P"), QColor(100, 60, 140)}},
      {QStringLiteral("PG"), {QStringLiteral("P/G"), QColor(150, 60, 90)}},
      {QStringLiteral("BSS"), {QStringLiteral("BSS"), QColor(30, 120, 130)}},
      {QStringLiteral("Major"), {QStringLiteral("LM"), QColor(130, 100, 30)}},
      {QStringLiteral("BuscarC"), {QStringLiteral("?"), QColor(80, 80, 80)}},
      {QStringLiteral("Conversio"), {QStringLiteral("€"), QColor(170, 120, 20)}},
      {QStringLiteral("Sortir"), {QStringLiteral("X"), QColor(170, 40, 40)}},
  };
  const auto d = kDibuixos.value(clau, {clau.left(2), QColor(90, 90, 90)});
  QPixmap p(32, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(d.second);
  g.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  QFont f = g.font();
  f.setBold(true);
  f.setPixelSize(d.first.size() > 2 ? 10 : 14);
  g.setFont(f);
  g.setPen(Qt::white);
  g.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, d.first);
  return QIcon(p);
}

// The built-in background picture.
QPixmap imatgeIncorporada() {
  QPixmap p(360, 200);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(255, 255, 255, 90), 3));
  g.setBrush(QColor(255, 255, 255, 30));
  g.drawRoundedRect(QRectF(10, 10, 340, 180), 18, 18);
  for (int i = 0; i < 4; ++i) g.drawLine(40, 120 + i * 15, 320, 120 + i * 15);
  QFont f = g.font();
  f.setPixelSize(44);
  f.setBold(true);
  g.setFont(f);
  g.setPen(QColor(255, 255, 255, 150));
  g.drawText(QRect(10, 25, 340, 80), Qt::AlignCenter, QStringLiteral("Tessimor"));
  return p;
}

// Windows whose closing hands the focus back without being a window of the
// program in their own right.
bool esFinestraPrograma(const QWidget* w) {
  if (!w) return false;
  if (w->inherits("QMessageBox") || w->inherits("QFileDialog") || w->inherits("QColorDialog") ||
      w->inherits("QInputDialog") || w->inherits("QProgressDialog") ||
      w->inherits("QPrintDialog") || w->inherits("QPageSetupDialog") ||
      w->inherits("QFontDialog") || w->inherits("QMenu"))
    return false;
  const Qt::WindowType tipus = w->windowType();
  return tipus == Qt::Window || tipus == Qt::Dialog;
}

}  // namespace

// ---- FonsMDI -----------------------------------------------------------------

FonsMDI::FonsMDI(QWidget* pare) : QMdiArea(pare), imatge_(imatgeIncorporada()) {
  colorWindows(0x8000000Cu, &color_);
  setObjectName(QStringLiteral("AreaMDI"));
}

void FonsMDI::setColor(const QColor& color) {
  color_ = color;
  viewport()->update();
}

void FonsMDI::setImatge(const QPixmap& imatge) {
  propia_ = !imatge.isNull();
  imatge_ = propia_ ? imatge : imatgeIncorporada();
  viewport()->update();
}

void FonsMDI::paintEvent(QPaintEvent*) {
  QPainter g(viewport());
  g.fillRect(viewport()->rect(), color_);
  if (imatge_.isNull()) return;
  const QSize v = viewport()->size();
  g.drawPixmap((v.width() - imatge_.width()) / 2, (v.height() - imatge_.height()) / 2, imatge_);
}

// ---- MDIPrincipal ------------------------------------------------------------

MDIPrincipal::MDIPrincipal(QWidget* pare) : QMainWindow(pare), area_(new FonsMDI(this)) {
  gPrincipal = this;
  setObjectName(QStringLiteral("MDIPrincipal"));
  setWindowTitle(QStringLiteral("Comptabilitat"));
  setCentralWidget(area_);
  crearMenus();
  crearBarraEines();
  crearBarraEstat();
  // Key states are followed through the keys the program sees, and the
  // closing of the program's windows through their hiding.
  qApp->installEventFilter(this);
  InstallarTeclatFinestres(this);
}

MDIPrincipal::~MDIPrincipal() {
  if (gPrincipal == this) gPrincipal = nullptr;
}

MDIPrincipal* MDIPrincipal::instancia() { return gPrincipal; }

void MDIPrincipal::crearMenus() {
  for (const Menu& m : menusBarra()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.titol));
    menus_.insert(menu->title(), menu);
    QMenu* actual = menu;
    for (const char* e : m.elements) {
      const QString text = QString::fromUtf8(e);
      if (text == QLatin1String("-")) {
        actual->addSeparator();
      } else if (text.startsWith(u'>')) {
        actual = actual->addMenu(text.mid(1));
        menus_.insert(actual->title(), actual);
      } else if (text == QLatin1String("<")) {
        actual = menu;
      } else {
        QAction* a = actual->addAction(text);
        accions_.insert(text, a);
        connect(a, &QAction::triggered, this, [text] { executarMenu(text); });
      }
    }
  }
  const QString sobre = QStringLiteral("&Sobre ...");
  QAction* a = menuBar()->addAction(sobre);
  accions_.insert(sobre, a);
  connect(a, &QAction::triggered, this, [sobre] { executarMenu(sobre); });
}

void MDIPrincipal::crearBarraEines() {
  Toolbar1_ = addToolBar(QStringLiteral("Toolbar1"));
  Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1_->setMovable(false);
  Toolbar1_->setIconSize(QSize(32, 32));
  for (const QString& clau : botonsBarra()) {
    QAction* a = Toolbar1_->addAction(iconaBoto(clau), clau);
    a->setObjectName(clau);
    a->setToolTip(consellBoto(clau));
    botons_.insert(clau, a);
    connect(a, &QAction::triggered, this, [clau] { executarBoto(clau); });
  }
}

void MDIPrincipal::crearBarraEstat() {
  QStatusBar* barra = statusBar();
  barra->setObjectName(QStringLiteral("Imatge"));
  barra->setSizeGripEnabled(false);
  for (int i = 0; i < 7; ++i) {
    auto* l = new QLabel(barra);
    l->setObjectName(QStringLiteral("Panell%1").arg(i + 1));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(i == 0 ? 0 : 60);
    panells_[i] = l;
    if (i == 0)
      barra->addWidget(l, 1);
    else
      barra->addPermanentWidget(l);
  }
  panells_[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  panells_[0]->setText(kAvisLegal);
  rellotge_ = new QTimer(this);
  connect(rellotge_, &QTimer::timeout, this, &MDIPrincipal::actualitzarRellotge);
  rellotge_->start(1000);
  actualitzarRellotge();
  actualitzarTecles();
}

void MDIPrincipal::actualitzarRellotge() {
  panells_[5]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  panells_[6]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void MDIPrincipal::actualitzarTecles() {
  // Panel 2 is the special-mode mark's: empty in the official mode.
  panells_[1]->setText(especial_ ? QStringLiteral("ESP") : QString());
  panells_[2]->setText(QStringLiteral("NÚM"));
  panells_[2]->setEnabled(numeric_);
  panells_[3]->setText(QStringLiteral("INS"));
  panells_[3]->setEnabled(insercio_);
  panells_[4]->setText(QStringLiteral("DESP"));
  panells_[4]->setEnabled(desplacament_);
}

QMenu* MDIPrincipal::menu(const QString& titol) const { return menus_.value(titol); }

QAction* MDIPrincipal::accio(const QString& titol) const { return accions_.value(titol); }

QAction* MDIPrincipal::boto(const QString& clau) const { return botons_.value(clau); }

void MDIPrincipal::setMenusTreball(bool actius) {
  for (const char* m : kMenusTreball)
    menus_.value(QString::fromUtf8(m))->menuAction()->setEnabled(actius);
  for (const char* e : kElementsTreball) accions_.value(QString::fromUtf8(e))->setEnabled(actius);
  Toolbar1_->setVisible(actius);
}

void MDIPrincipal::setArxiu(bool actiu) {
  menus_.value(QStringLiteral("&Arxiu"))->menuAction()->setEnabled(actiu);
}

void MDIPrincipal::setCentresCost(bool actius) {
  accions_.value(QStringLiteral("&Centres de Cost"))->setEnabled(actius);
  accions_.value(QStringLiteral("&Resums per Centres de Cost"))->setEnabled(actius);
}

QString MDIPrincipal::textPanell(int n) const {
  return n >= 1 && n <= 7 ? panells_[n - 1]->text() : QString();
}

void MDIPrincipal::setMarcaEspecial(bool especial) {
  especial_ = especial;
  actualitzarTecles();
}

void MDIPrincipal::Carregar(const std::function<void()>& treurePresentacio) {
  std::srand(static_cast<unsigned>(QTime::currentTime().second()));
  EstatTreball& e = estat();
  if (e.CamiComptabilitat.isEmpty()) {
    if (llegirRegistreConfig()) aplicarRegistreAlEstat();
  }
  // Shown before the splash goes, so that the program never has no window.
  showMaximized();
  if (treurePresentacio) treurePresentacio();
  ObrirBasesDades();
  if (!e.Iniciat) {
    PosarTitolIFons();
    e.Iniciat = true;
  }
  CarregarFons();
  carregat_ = true;
  comprovarActivacio();
}

void MDIPrincipal::finestraTancada(QWidget* finestra) {
  if (!carregat_ || comprovant_ || finestra == this || !esFinestraPrograma(finestra)) return;
  if (!finestra->isWindow() ||
      (finestra->windowType() != Qt::Window && finestra->windowType() != Qt::Dialog))
    return;
  programarComprovacio(false);
}

void MDIPrincipal::programarComprovacio(bool desDeComprovacio) {
  desDeComprovacio_ = desDeComprovacio_ || desDeComprovacio;
  if (comprovacioPendent_) return;
  // Once the closing has ended, and only when the main window is the one left
  // active, not another modal window.
  comprovacioPendent_ = true;
  QTimer::singleShot(0, this, [this] {
    comprovacioPendent_ = false;
    const bool desDe = desDeComprovacio_;
    desDeComprovacio_ = false;
    if (QApplication::activeModalWidget()) return;
    comprovarActivacio(desDe);
  });
}

void MDIPrincipal::comprovarActivacio(bool desDeComprovacio) {
  if (comprovant_) return;
  const EmpresaActiva r = ComprovarEmpresaActiva();
  // The record window the check opened was left with nothing changed: asking
  // again at once would never let the user out.
  if (desDeComprovacio && r == resultatComprovacio_) return;
  resultatComprovacio_ = r;
  comprovant_ = true;
  if (r == EmpresaActiva::NoActiva) {
    Missatge(QMessageBox::Information, kTitol,
             QStringLiteral("No hi ha cap empresa activa, primer s'haurà d'especificar l'empresa "
                            "de treball"));
    MostrarPerDefecte(QStringLiteral("TriaEmpresa"));
  } else if (r == EmpresaActiva::SenseEmpreses) {
    Missatge(QMessageBox::Information, kTitol,
             QStringLiteral("No hi ha cap empresa entrada, primer s'haurà de donar d'alta una "
                            "empresa"));
    if (auto empreses = crearFinestraRegistre(QStringLiteral("Empreses"), this)) {
      // Modal: it has closed when Engegar returns, and the main window is
      // active again.
      empreses->Engegar(true, QStringLiteral("0"));
      empreses.reset();
      comprovant_ = false;
      programarComprovacio(true);
    }
  }
  comprovant_ = false;
}

void MDIPrincipal::closeEvent(QCloseEvent* e) {
  const int r = Missatge(QMessageBox::Information, kTitol,
                         QStringLiteral("Segur de tancar el programa Tessimor"),
                         QMessageBox::Yes | QMessageBox::No, this);
  estat().Comptador = static_cast<int16_t>(r == QMessageBox::Yes ? 6 : 7);
  if (r != QMessageBox::Yes) {
    e->ignore();
    return;
  }
  area_->closeAllSubWindows();
  TancarFormularis();
  e->accept();
  QCoreApplication::quit();
}

bool MDIPrincipal::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::Hide && objecte->isWidgetType()) {
    finestraTancada(static_cast<QWidget*>(objecte));
    return false;
  }
  // Seen once, as the window receives it, before it travels to the widgets.
  if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->isAutoRepeat() &&
      objecte->isWindowType()) {
    switch (static_cast<QKeyEvent*>(e)->key()) {
      case Qt::Key_NumLock:
        numeric_ = !numeric_;
        break;
      case Qt::Key_Insert:
        insercio_ = !insercio_;
        break;
      case Qt::Key_ScrollLock:
        desplacament_ = !desplacament_;
        break;
      default:
        return false;
    }
    actualitzarTecles();
  }
  return false;
}
