/*
 * Builds and drives the journal entry window: toolbar, header boxes, lines grid and totals, with
 * the loading and saving of one entry at a time. A first show either loads a requested number or
 * prepares a blank entry. Loading reads an entry through the free functions of AssentamentLogica.h
 * and fills the grid, and saving gathers the grid and header into an Assentament and hands it back
 * to them. eventFilter() turns focus, key and mouse events into those steps. Flags such as
 * Carregant_, Desant_, ajustant_ and Canvis_ are shared by these paths, and their order of setting
 * and clearing matters. Small registries let other code supply the cost centre window and the
 * search dialog.
 */
#include "journal/Assentaments.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "journal/AnyTancat.h"
#include "journal/AssentamentLogica.h"
#include "journal/AssentamentsIntern.h"
#include "journal/Esborrar.h"
#include "journal/Patrons.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");

// The opener lives in a function-local static, so it is built on first use. A registration that
// runs during static initialisation therefore finds it constructed, whatever the order of the
// translation units.
ObridorEntradaCC& obridorCC() {
  static ObridorEntradaCC o;
  return o;
}

// Kept as a local static for the same reason as obridorCC(). It starts empty, and cercarLinia()
// reads empty as "use the ordinary search".
BuscadorAssentaments& buscador() {
  static BuscadorAssentaments b;
  return b;
}

// Keys and tips of the toolbar buttons, in their positions 2, 4 ... 24.
struct Boto {
  // One string with three uses: the caption of the action, its object name, which boto() looks up,
  // and the command passed to ordre(). Changing it means changing those places too.
  const char* clau;
  const char* consell;
};
const Boto kBotons[] = {
    {"Afegir", "Afegir un nou assentament"},
    {"Editar", "Editar l'assentament actiu"},
    {"Anular", "Anular els canvis fets a l'assentament"},
    {"Guardar", "Guardar l'assentament actiu"},
    {"Esborrar", "Esborrar assentament actiu"},
    {"SumesSaldos", "Veure sumes saldos mensuals subcompte "},
    {"EsbLinia", "Esborrar i copiar línia seleccionada"},
    {"Copiar", "Copiar línia seleccionada"},
    {"Enganxar", "Enganxar línia anteriorment copiada"},
    {"Patro", "Guardar assentament actual com a Patró"},
    {"Buscar", "Buscar un fitxa"},
    {"Sortir", "Tancar entrada d'assentaments"},
};

// Finds an action by its object name and gives null when there is none. Callers use the result
// without a test, so the key must be spelt exactly as in kBotons.
QAction* boto(QToolBar* barra, const char* clau) {
  return barra->findChild<QAction*>(QString::fromLatin1(clau));
}

// The initialiser runs before main() and registers the factory under the window's name. The
// constructor mentions the constant only to mark it as used.
const bool kRegistrat = registrarFinestra(
    QStringLiteral("Assentaments"), [](const QString&) -> QWidget* { return new Assentaments; });

}  // namespace

void registrarEntradaCC(ObridorEntradaCC obridor) { obridorCC() = std::move(obridor); }

ObridorEntradaCC obridorEntradaCC() { return obridorCC(); }

void setBuscadorAssentaments(BuscadorAssentaments b) { buscador() = std::move(b); }

// Besides returning the answer, this leaves it in the shared state: Comptador becomes 6 for Yes
// and 7 for anything else. A reader of Comptador must look at it before another question
// overwrites it.
bool preguntarAssentaments(QWidget* pare, const QString& text, QMessageBox::Icon icona) {
  const int r = Missatge(icona, kTitol, text, QMessageBox::Yes | QMessageBox::No, pare);
  estat().Comptador = r == QMessageBox::Yes ? 6 : 7;
  return r == QMessageBox::Yes;
}

void informarAssentaments(QWidget* pare, const QString& text, const QString& titol) {
  Missatge(QMessageBox::Information, titol, text, QMessageBox::Ok, pare);
}

// A search function set through setBuscadorAssentaments() takes the place of the Buscar dialog;
// setting an empty one brings the dialog back.
QString cercarLinia(const ParametresBuscar& p, QWidget* pare) {
  return buscador() ? buscador()(p, pare) : Buscar(p, pare);
}

bool hiHaEntradaCC() { return static_cast<bool>(obridorCC()); }

// Does nothing when no opener is registered, so a caller that needs to know asks hiHaEntradaCC()
// first. The distributions go by reference, which lets the opener change them in place.
void obrirEntradaCCRegistrada(QWidget* pare, RepartimentsAssentament& r,
                              const PeticioEntradaCC& p) {
  if (obridorCC()) obridorCC()(pare, r, p);
}

ControlAmuntAvall::ControlAmuntAvall(QWidget* pare) : QWidget(pare) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  for (bool amunt : {true, false}) {
    auto* b = new QToolButton(this);
    b->setArrowType(amunt ? Qt::UpArrow : Qt::DownArrow);
    b->setFixedSize(16, 11);
    // The arrows take no focus, so a click on them does not make the number box lose it. Otherwise
    // sortirNumero() would run as well and could load an entry before the arrow's own step.
    b->setFocusPolicy(Qt::NoFocus);
    b->setObjectName(amunt ? QStringLiteral("udAssAmunt") : QStringLiteral("udAssAvall"));
    connect(b, &QToolButton::clicked, this,
            amunt ? &ControlAmuntAvall::amunt : &ControlAmuntAvall::avall);
    v->addWidget(b);
  }
}

// The order counts: construir() creates the widgets that PrepararGraella() and the later lines
// use. Nothing is loaded here; that waits for the first show, so that Engegar() can still name the
// entry to open.
Assentaments::Assentaments(QWidget* pare) : QWidget(pare) {
  (void)kRegistrat;
  setObjectName(QStringLiteral("Assentaments"));
  setWindowTitle(QStringLiteral("Entrada d'assentaments"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Closing the window destroys the object, so a pointer kept from outside must not be used after
  // a close.
  setAttribute(Qt::WA_DeleteOnClose);
  LiniaCopiada_ = QStringList(kColumnesLinia, QString());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  construir();
  PrepararGraella();
  // F12 saves from wherever in the window the focus is, as its hint says;
  // the grid, its editor and the header boxes take it themselves.
  TeclaF12(this, [this] { ordreGuardar(); });
  // One MAX over the year's lines, both series, instead of reading them.
  const QDate darrera = darreraDataAny(ContextAssentaments::deEstat());
  // Writing the date fires textChanged, which sets Canvis_. The flag is cleared again at the end
  // of NouAssentament() or CarregarAssentament() on the first show.
  teData_->setData(darrera.isValid() ? darrera : QDate::currentDate());
  SufixEsp_.clear();
  Oficial_ = true;
  Engegat_ = false;
  TipusAss_ = QStringLiteral("N");
  ckOficial_->setVisible(!estat().ModeOficial);
  AplicarColors(this);
  PosarTitolIFons();
  QApplication::restoreOverrideCursor();
}

Assentaments::~Assentaments() = default;

// The cast gives null when there is no instance or when it is of another class, so the result
// needs a test.
Assentaments* Assentaments::perDefecte() {
  return qobject_cast<Assentaments*>(InstanciaPerDefecte(QStringLiteral("Assentaments")));
}

// Creates the widgets and their connections once, from the constructor. Object names are part of
// the contract: boto() finds the actions by them.
void Assentaments::construir() {
  auto* v = new QVBoxLayout(this);
  // The window takes the size its layout asks for and follows it when parts such as the progress
  // bar or the invoice box are shown or hidden; the user cannot resize it.
  v->setSizeConstraint(QLayout::SetFixedSize);

  Toolbar1_ = new QToolBar(this);
  Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  for (const Boto& b : kBotons) {
    Toolbar1_->addSeparator();
    QAction* a = Toolbar1_->addAction(QString::fromUtf8(b.clau));
    a->setObjectName(QString::fromUtf8(b.clau));
    a->setToolTip(QString::fromUtf8(b.consell));
    const QString clau = QString::fromUtf8(b.clau);
    connect(a, &QAction::triggered, this, [this, clau] { ordre(clau); });
  }
  // Keys for the commands the keyboard could not reach; the captions stay.
  for (const auto& [clau, tecla] :
       {std::pair{"Editar", Qt::Key_E}, std::pair{"Esborrar", Qt::Key_B},
        std::pair{"Anular", Qt::Key_N}, std::pair{"Sortir", Qt::Key_S}})
    boto(Toolbar1_, clau)->setShortcut(QKeySequence(Qt::ALT | tecla));
  boto(Toolbar1_, "Enganxar")->setEnabled(false);
  v->addWidget(Toolbar1_);

  // Header
  auto* cap = new QGridLayout;
  auto etiqueta = [this](const QString& text) {
    auto* l = new QLabel(text, this);
    return l;
  };
  cap->addWidget(etiqueta(QStringLiteral("Assentament")), 0, 0, 1, 2);
  teAssentament_ = new QLineEdit(this);
  teAssentament_->setObjectName(QStringLiteral("teAssentament"));
  teAssentament_->setAlignment(Qt::AlignRight);
  teAssentament_->setFixedWidth(70);
  teAssentament_->installEventFilter(this);
  cap->addWidget(teAssentament_, 1, 0);
  udAss_ = new ControlAmuntAvall(this);
  udAss_->setObjectName(QStringLiteral("udAss"));
  connect(udAss_, &ControlAmuntAvall::amunt, this, [this] { amuntAvall(true); });
  connect(udAss_, &ControlAmuntAvall::avall, this, [this] { amuntAvall(false); });
  cap->addWidget(udAss_, 1, 1);

  ckOficial_ = new QToolButton(this);
  ckOficial_->setObjectName(QStringLiteral("ckOficial"));
  ckOficial_->setCheckable(true);
  ckOficial_->setText(QStringLiteral("ESP"));
  ckOficial_->setToolTip(QStringLiteral("Canviar d'assentament normal a especial"));
  // Connected to clicked, which a setChecked() from code does not emit. Engegar() therefore has to
  // call canviSerie() itself after checking the button.
  connect(ckOficial_, &QToolButton::clicked, this, [this] { canviSerie(); });
  cap->addWidget(ckOficial_, 1, 2);

  auto* tipus = new QHBoxLayout;
  tipus->setSpacing(0);
  static const char* kTipus[][2] = {{"N", "Assentament per defecte"},
                                    {"F", "Assentament de facturació"},
                                    {"C", "Assnetament de cobraments i pagaments"},
                                    {"P", "Assentaments patró"}};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("obTipusAss(%1)").arg(i));
    b->setText(QString::fromLatin1(kTipus[i][0]));
    b->setToolTip(QString::fromUtf8(kTipus[i][1]));
    b->setCheckable(true);
    // One of them is down, set by the window's rules (premerTipus); each is
    // reached by Tab beside the series toggle and pressed by Space.
    b->setFocusPolicy(Qt::TabFocus);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    b->setFont(f);
    b->installEventFilter(this);
    tipus->addWidget(b);
    obTipusAss_[i] = b;
  }
  obTipusAss_[0]->setChecked(true);
  // The collections type cannot be chosen by hand, as tipusPremut() is called only for enabled
  // buttons. An entry of that type still gets shown on this button by mostrarTipus().
  obTipusAss_[2]->setEnabled(false);
  cap->addLayout(tipus, 1, 3);

  cap->addWidget(etiqueta(QStringLiteral("Data ")), 0, 4);
  teData_ = new CaixaData(this);
  teData_->setObjectName(QStringLiteral("teData"));
  teData_->setMissatgeInvalida(QString());
  teData_->setFixedWidth(70);
  teData_->installEventFilter(this);
  // This fires for changes made by code as well as by typing, which is why the loading paths clear
  // Canvis_ as their last steps.
  connect(teData_, &QLineEdit::textChanged, this, [this] { Canvis_ = true; });
  cap->addWidget(teData_, 1, 4);

  cap->addWidget(etiqueta(QStringLiteral("Estat assentament")), 0, 5);
  lbEstat_ = new QLabel(this);
  lbEstat_->setObjectName(QStringLiteral("lbEstat"));
  lbEstat_->setFrameShape(QFrame::Box);
  lbEstat_->setMinimumWidth(150);
  cap->addWidget(lbEstat_, 1, 5);
  btEditar_ = new QToolButton(this);
  btEditar_->setObjectName(QStringLiteral("btEditar"));
  btEditar_->setText(QStringLiteral("···"));
  btEditar_->setToolTip(QStringLiteral("Editar"));
  btEditar_->setVisible(false);
  connect(btEditar_, &QToolButton::clicked, this, [this] { editar(true); });
  cap->addWidget(btEditar_, 1, 6);

  ckInicial_ = new QCheckBox(QStringLiteral("Assentament Inicial"), this);
  ckInicial_->setObjectName(QStringLiteral("ckInicial"));
  ckInicial_->setVisible(false);
  // Clicked is used so that loading or blanking an entry can set the box without running the
  // checks of canviInicial().
  connect(ckInicial_, &QCheckBox::clicked, this, [this] { canviInicial(); });
  cap->addWidget(ckInicial_, 1, 7);

  picFactura_ = new QFrame(this);
  picFactura_->setObjectName(QStringLiteral("picFactura"));
  auto* hf = new QHBoxLayout(picFactura_);
  hf->setContentsMargins(2, 0, 2, 0);
  hf->addWidget(new QLabel(QStringLiteral("Factura"), picFactura_));
  lbFactura_ = new QLabel(QStringLiteral("0"), picFactura_);
  lbFactura_->setObjectName(QStringLiteral("lbFactura"));
  hf->addWidget(lbFactura_);
  picFactura_->setVisible(false);
  cap->addWidget(picFactura_, 1, 8);

  lbTipusA_ = new QLabel(QStringLiteral("ASSENTAMENT PER DEFECTE"), this);
  lbTipusA_->setObjectName(QStringLiteral("lbTipusA"));
  cap->addWidget(lbTipusA_, 0, 7, 1, 2);
  cap->setColumnStretch(9, 1);
  v->addLayout(cap);

  // Lines: the search pictures over their columns, the grid and its editor.
  fraLinies_ = new QFrame(this);
  fraLinies_->setObjectName(QStringLiteral("fraLinies"));
  auto* vl = new QVBoxLayout(fraLinies_);
  vl->setContentsMargins(0, 0, 0, 0);
  vl->setSpacing(1);
  auto* tira = new QWidget(fraLinies_);
  tira->setFixedHeight(18);
  vl->addWidget(tira);
  gdLinies_ = new QTableWidget(fraLinies_);
  gdLinies_->setObjectName(QStringLiteral("gdLinies"));
  vl->addWidget(gdLinies_);
  // Placed above their columns once the grid has its widths (PrepararGraella).
  for (int i = 0; i < 4; ++i) {
    auto* p = new PicBuscar(tira);
    p->setObjectName(QStringLiteral("picBuscarS(%1)").arg(i));
    connect(p, &PicBuscar::clicat, this, [this, i] { buscar(i); });
    picBuscarS_[i] = p;
  }
  // The single editor for the cells. It belongs to the frame but to no layout, so it can be placed
  // over a cell; it stays hidden while no cell is being edited.
  Text_ = new QLineEdit(fraLinies_);
  Text_->setObjectName(QStringLiteral("Text"));
  Text_->setFrame(false);
  Text_->hide();
  Text_->installEventFilter(this);
  connect(Text_, &QLineEdit::textChanged, this, [this] { Canvis_ = true; });
  v->addWidget(fraLinies_);

  Barra_ = new QProgressBar(this);
  Barra_->setObjectName(QStringLiteral("Barra"));
  Barra_->setVisible(false);
  v->addWidget(Barra_);

  auto* peu = new QGridLayout;
  peu->addWidget(new QLabel(QStringLiteral("F12 --> Guardar Assentament"), this), 0, 0);
  peu->addWidget(new QLabel(QStringLiteral("+ -->Buscar"), this), 1, 0);
  peu->addWidget(new QLabel(QStringLiteral("Ctrl + C --> Repeteix valor línia anterior"), this), 2,
                 0);
  peu->setColumnStretch(1, 1);
  static const char* kTotals[][2] = {
      {"lbSDeure", "Deure"}, {"lbSHaver", "Haver"}, {"lbSaldo", "Saldo"}};
  // Addresses of the member pointers, in the order of kTotals, so that the loop can create each
  // label and store it in its own member.
  QLabel** totals[] = {&lbSDeure_, &lbSHaver_, &lbSaldo_};
  for (int i = 0; i < 3; ++i) {
    peu->addWidget(new QLabel(QString::fromLatin1(kTotals[i][1]), this), 0, 2 + i);
    auto* l = new QLabel(QStringLiteral("0"), this);
    l->setObjectName(QString::fromLatin1(kTotals[i][0]));
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(100);
    peu->addWidget(l, 1, 2 + i);
    *totals[i] = l;
  }
  v->addLayout(peu);

  btdrtLinies_ = new QMenu(QStringLiteral("boto dret"), this);
  btdrtLinies_->setObjectName(QStringLiteral("btdrtLínies"));
  static const char* kMenu[][2] = {{"btdrtLíniaInserir", "&Inserir"},
                                   {"btdrtLíniaEliminar", "&Eliminar"},
                                   {"btdrtLíniaCopiar", "&Copiar"},
                                   {"btdrtLíniaEnganxa", "&Enganxar"}};
  for (const auto& m : kMenu) {
    QAction* a = btdrtLinies_->addAction(QString::fromUtf8(m[1]));
    a->setObjectName(QString::fromUtf8(m[0]));
  }
}

// Opens the window on entry `Ass`, or on a blank entry when it is 0. The number is stored before
// the window is shown because showEvent() reads it through primeraActivacio(). On a window not
// shown yet the number box is empty, so canviSerie() only switches the series and loads nothing.
void Assentaments::Engegar(int32_t Ass, bool Espe) {
  if (Espe) {
    ckOficial_->setChecked(true);
    canviSerie();
  }
  AssObrir_ = Ass;
  if (!isVisible()) MostrarFilla(this);
}

void Assentaments::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Show events also come when a window is restored or shown again; the flag keeps those from
  // replacing the entry on screen.
  if (!Engegat_) primeraActivacio();
}

void Assentaments::primeraActivacio() {
  // Set before the loading starts, since loading handles events and may open message boxes, during
  // which another show event could arrive.
  Engegat_ = true;
  if (AssObrir_ != 0) {
    teAssentament_->setText(QString::number(AssObrir_));
    CarregarAssentament();
  } else {
    NouAssentament();
  }
}

void Assentaments::setEstat(const QString& text) { lbEstat_->setText(text); }

// Unlocks the lines and the date and locks the number and its arrows, so that another entry cannot
// be loaded over the one being edited. Disabling or enabling fraLinies_ reaches the grid and the
// editor inside it. ModeConsulta() is the exact reverse and the two must be kept in step.
void Assentaments::ModeEdicio() {
  fraLinies_->setEnabled(true);
  teData_->setEnabled(true);
  teAssentament_->setEnabled(false);
  udAss_->setEnabled(false);
  for (const char* b : {"Afegir", "Editar", "Esborrar"}) boto(Toolbar1_, b)->setEnabled(false);
  for (const char* b : {"Anular", "Guardar"}) boto(Toolbar1_, b)->setEnabled(true);
}

void Assentaments::ModeConsulta() {
  fraLinies_->setEnabled(false);
  teData_->setEnabled(false);
  teAssentament_->setEnabled(true);
  udAss_->setEnabled(true);
  for (const char* b : {"Afegir", "Editar", "Esborrar"}) boto(Toolbar1_, b)->setEnabled(true);
  for (const char* b : {"Anular", "Guardar"}) boto(Toolbar1_, b)->setEnabled(false);
}

// Prepares a blank entry: one empty line, no number, no distributions. The date stays as it was,
// and so does a type N or F, which allows several entries of a kind to be typed in a row.
void Assentaments::NouAssentament() {
  // A new entry drops an edit in progress.
  if (editorObert_) {
    // Cleared before the editor is hidden: hiding a focused widget sends it a FocusOut, which
    // leads to tancarEditor(), and by then the editor must already count as closed.
    editorObert_ = false;
    Text_->hide();
    Text_->clear();
    gdLinies_->setEnabled(true);
  }
  // Marks the grid changes that follow as made by the code and not by the user. It has to be
  // lowered again once the current cell is set.
  ajustant_ = true;
  // Lines are counted from row 1, so two rows mean row 0 and one line to type in.
  setFiles(2);
  lbFactura_->setText(QStringLiteral("0"));
  for (int c = 0; c < kColumnesLinia; ++c) setCela(1, c, QString());
  setCela(1, kColAp, QStringLiteral("1"));
  picFactura_->setVisible(false);
  ckInicial_->setChecked(false);
  // A new entry is typed as the window shows it: after a template entry, or
  // after viewing an entry of a type only other windows write, a plain one.
  if (TipusAss_ != QLatin1String("N") && TipusAss_.compare(QLatin1String("F"), Qt::CaseInsensitive))
    aplicarTipus(0);
  teAssentament_->clear();
  setCelaActual(1, kColSubcompte);
  ajustant_ = false;

  ModeEdicio();
  // Undoes part of ModeEdicio(): a new entry has no number to protect, and from it the user may
  // still go to a stored entry by number or arrows.
  teAssentament_->setEnabled(true);
  udAss_->setEnabled(true);
  fraLinies_->setEnabled(true);
  gdLinies_->setEnabled(true);
  gdLinies_->setFocus();
  ckOficial_->setEnabled(true);

  AssNou_ = true;
  // No stored entry stands behind the lines now. DesarAssentament() passes this number on, so one
  // left from an earlier load must not remain.
  NumeroCarregat_ = 0;
  FacturaClient_ = false;
  BuscantSubcompte_ = false;
  setEstat(QStringLiteral("AFEGIR ") + SufixEsp_);
  CalcularSumes();
  btEditar_->setVisible(false);
  // The opening box is offered only while this series has no opening entry in the working year.
  ckInicial_->setVisible(!existeixInicial(ContextAssentaments::deEstat(), Oficial_));
  Modificable_ = true;
  // Comes after the cell, date and editor changes above, so that an untouched blank entry does not
  // count as having unsaved work.
  Canvis_ = false;
  repartiments_.buidar();
}

// Shows TipusAss_ on the buttons and the label. Types A, T and R have no button of their own and
// share the first with N: type R presses button 0, labels the entry as a regularisation and hides
// the invoice box. Only F, on button 1, shows that box. An unlisted type leaves the display as it
// was.
void Assentaments::mostrarTipus() {
  const QString t = TipusAss_.toUpper();
  static const struct {
    const char* tipus;
    int boto;
    const char* etiqueta;
  } kTipus[] = {{"F", 1, "ASSENTAMENTS DE FACTURACIO"}, {"C", 2, "ASSENTAMENT DE COB/PAG"},
                {"N", 0, "ASSENTAMENT PER DEFECTE"},    {"A", 0, "ASSENTAMENT INICIAL"},
                {"T", 0, "ASSENTAMENT DE TANCAMENT"},   {"R", 0, "ASSENTAMENT DE REGULARITZACIO"}};
  for (const auto& k : kTipus) {
    if (t != QLatin1String(k.tipus)) continue;
    premerTipus(k.boto);
    lbTipusA_->setText(QString::fromLatin1(k.etiqueta));
    picFactura_->setVisible(k.boto == 1);
    return;
  }
}

void Assentaments::carregarNumero(int32_t numero) {
  teAssentament_->setText(QString::number(numero));
  CarregarAssentament();
}

// Loads the entry whose number is in the box, from the current series. A missing entry or a
// database failure is reported and turns into a blank entry. The read itself is done by the free
// function of the same name, which needs the leading `::` to be reached from here.
void Assentaments::CarregarAssentament() {
  const ContextAssentaments ctx = ContextAssentaments::deEstat();
  setEstat(QStringLiteral("Llegint ...") + SufixEsp_);
  AssNou_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  estat().Ocupat = true;
  // Keeps sortirNumero() and amuntAvall() from starting a second load while this one handles
  // events or shows a message.
  Carregant_ = true;
  repartiments_.buidar();
  ckInicial_->setVisible(!existeixInicial(ctx, Oficial_));

  // Text that is no number reads as 0 and is looked up like any other number.
  const int32_t numero = teAssentament_->text().trimmed().toInt();
  QString error;
  std::optional<Assentament> a = ::CarregarAssentament(ctx, numero, Oficial_, &error);
  if (!a) {
    if (!error.isEmpty())
      Missatge(QMessageBox::Critical, kTitol, error, QMessageBox::Ok, this);
    else
      informarAssentaments(this, QStringLiteral("Assentament inexistent."));
    NouAssentament();
  } else {
    gdLinies_->setUpdatesEnabled(false);
    ajustant_ = true;
    setFiles(2);
    for (int c = 0; c < kColumnesLinia; ++c) setCela(1, c, QString());
    // An entry without a valid date leaves the box showing its previous date.
    if (a->Data.isValid()) teData_->setData(a->Data);
    TipusAss_ = a->Tipus;
    ckInicial_->setChecked(TipusAss_ == QLatin1String("A"));
    // The loaded opening entry itself makes existeixInicial() true, which hid the box above. It is
    // shown again here, so that the mark can be seen and removed.
    if (TipusAss_ == QLatin1String("A")) ckInicial_->setVisible(true);
    // The entry's invoice is that of its first line that carries one: lines
    // typed above or below the invoice's own carry none.
    int32_t factura = 0;
    for (const LiniaAssentament& l : a->Linies)
      if (l.Factura > 0) {
        factura = l.Factura;
        break;
      }
    lbFactura_->setText(QString::number(a->esFactura() ? factura : 0));
    Barra_->setMaximum(static_cast<int>(a->Linies.size()));
    Barra_->setVisible(true);
    const int decimals = estat().DecimalsTreball;
    for (int i = 0; i < a->Linies.size(); ++i) {
      const LiniaAssentament& l = a->Linies.at(i);
      const int r = i + 1;
      Barra_->setValue(r);
      // Lets the progress bar repaint. User input stays queued, so no key or click acts on a
      // half-filled grid.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      QStringList c = celesDeLinia(l, r);
      // The amounts from celesDeLinia() are replaced by text made for the working decimals.
      c[kColDeure] = textImportCarregat(l.Deure, decimals);
      c[kColHaver] = textImportCarregat(l.Haver, decimals);
      for (int col = 0; col < kColumnesLinia; ++col) setCela(r, col, c.at(col));
      // The grid grows by one row after each line, which keeps a row beyond the last. With three
      // lines it goes from 2 to 5 rows: the lines are in rows 1 to 3 and row 4 is left for the
      // next one.
      setFiles(files() + 1);
    }
    repartiments_ = a->Repartiments;
    // Saving uses this number and not the text of the box, so whatever the box shows later cannot
    // send the changes to another entry.
    NumeroCarregat_ = numero;
    FacturaClient_ = a->FacturaClient;
    setCelaActual(1, kColSubcompte);
    ajustant_ = false;
    setEstat(QStringLiteral("MODIFICAR ") + SufixEsp_ +
             (repartiments_.esBuit() ? QString() : QStringLiteral("(Centres Cost)")));
    btEditar_->setVisible(true);
    CalcularSumes();
    Barra_->setVisible(false);
    gdLinies_->setUpdatesEnabled(true);
  }
  mostrarTipus();
  ModeConsulta();
  FilaRecordada_ = filaActual();
  ColumnaRecordada_ = columnaActual();
  Carregant_ = false;
  // Depends on the type just loaded and on the series, so it comes after both are settled.
  Modificable_ = esModificable(ctx, TipusAss_, Oficial_);
  estat().Ocupat = false;
  // Cleared at the end because setting the date above has raised it through textChanged.
  Canvis_ = false;
  QApplication::restoreOverrideCursor();
}

// Saves what the window shows. The steps run in a fixed order: build the entry, refuse it if it
// cannot be saved, ask about a closed year, then write. A refusal or a No leaves the typed lines
// in place.
void Assentaments::DesarAssentament() {
  // The save handles events to repaint its progress, so a second order to save could arrive
  // meanwhile; it is dropped.
  if (Desant_) return;
  // The editor is closed before linies() reads the grid, so that the entry is not built while a
  // cell is still being edited.
  if (editorObert_) tancarEditor();
  Assentament a;
  a.Nou = AssNou_;
  a.Numero = NumeroCarregat_;
  a.Oficial = Oficial_;
  a.Data = teData_->data();
  a.Tipus = TipusAss_;
  a.Inicial = ckInicial_->isChecked();
  a.FacturaClient = FacturaClient_;
  a.Linies = linies();
  a.Repartiments = repartiments_;
  // Shared by the check before the save and by a save that fails. After the message the focus goes
  // where the cause can be mended: the grid for an entry that does not balance, the date box for
  // the three reasons tied to the date.
  const auto refusar = [this](const ResultatDesar& r) {
    Missatge(r.critic() ? QMessageBox::Critical : QMessageBox::Information, r.Titol, r.Missatge,
             QMessageBox::Ok, this);
    if (r.Motiu == MotiuDesar::Saldo) {
      gdLinies_->setEnabled(true);
      gdLinies_->setFocus();
    } else if (r.Motiu == MotiuDesar::Data || r.Motiu == MotiuDesar::Any ||
               r.Motiu == MotiuDesar::FacturaLiquidada) {
      teData_->setFocus();
    }
  };
  // An entry the save would refuse is refused before the closed year's
  // question, which would otherwise be answered for nothing.
  if (const auto refus = ComprovarAssentament(ContextAssentaments::deEstat(), a)) {
    refusar(*refus);
    return;
  }
  if (CalConfirmarAnyTancat(ContextAssentaments::deEstat(), a.tipusDesat(), Oficial_) &&
      !preguntarAssentaments(this, preguntaAnyTancat(estat().AnyTreball, false),
                             QMessageBox::Warning))
    return;

  // Input is held back while the save yields to repaint its progress, so
  // that no second save or edit starts meanwhile.
  Desant_ = true;
  // The progress text overwrites the state label, so its text is kept to be put back if the save
  // fails.
  const QString estatAbans = lbEstat_->text();
  bool comencat = false;
  gdLinies_->setUpdatesEnabled(false);
  const ResultatDesar r =
      ::DesarAssentament(ContextAssentaments::deEstat(), a, [&](int fet, int total) {
        // The set-up happens on the first progress call only. Qt stacks override cursors, so one
        // push here must match the single restore after the save, and a save that reports no
        // progress does neither.
        if (!comencat) {
          comencat = true;
          QApplication::setOverrideCursor(Qt::WaitCursor);
          setEstat(QStringLiteral("Gravant ...") + SufixEsp_);
          Barra_->setMaximum(total);
          Barra_->setVisible(true);
        }
        Barra_->setValue(fet);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      });
  if (comencat) QApplication::restoreOverrideCursor();
  gdLinies_->setUpdatesEnabled(true);
  Barra_->setVisible(false);
  Desant_ = false;

  if (!r.ok()) {
    setEstat(estatAbans);
    refusar(r);
    return;
  }
  teAssentament_->setText(QString::number(r.Numero));
  if (!r.Missatge.isEmpty())
    Missatge(QMessageBox::Warning, r.Titol, r.Missatge, QMessageBox::Ok, this);
  // After a new entry the window goes straight on to another blank one, which also clears the
  // number written above. After a change to a stored entry it stays on that entry, locked for
  // viewing.
  if (AssNou_) {
    NouAssentament();
    setEstat(QStringLiteral("AFEGIR ") + SufixEsp_);
  } else {
    ModeConsulta();
    setEstat(QStringLiteral("MODIFICAR ") + SufixEsp_);
    Canvis_ = false;
  }
}

// Handles the events of the grid, the cell editor, the type buttons and the two header boxes.
// Returning true swallows the event; false lets the widget handle it as usual.
bool Assentaments::eventFilter(QObject* objecte, QEvent* e) {
  const QEvent::Type t = e->type();
  // The grid may not exist yet: construir() installs this filter on the number box and the type
  // buttons before it creates the grid.
  if (gdLinies_ && (objecte == gdLinies_ || objecte == gdLinies_->viewport() || objecte == Text_)) {
    if (objecte == gdLinies_ && t == QEvent::KeyPress) {
      // An exception must not travel through Qt's event loop, so it ends here as a message and the
      // key counts as handled.
      try {
        return teclaGraella(static_cast<QKeyEvent*>(e));
      } catch (const std::exception& ex) {
        // The exception may have skipped the restore that belonged to a wait cursor. With no
        // override cursor set this does nothing.
        QApplication::restoreOverrideCursor();
        Missatge(QMessageBox::Critical, QString(),
                 QStringLiteral("ERROR IMPREVIST. \n\n(0 : ") + QString::fromLocal8Bit(ex.what()) +
                     QStringLiteral(")"),
                 QMessageBox::Ok, this);
        return true;
      }
    }
    if (objecte == gdLinies_ && t == QEvent::FocusOut) {
      FilaRecordada_ = filaActual();
      ColumnaRecordada_ = columnaActual();
    }
    // Mouse presses in a table reach its viewport, not the table itself. A press of any button
    // already counts as a change, so leaving the number box with another number asks first.
    if (objecte == gdLinies_->viewport() && t == QEvent::MouseButtonPress) {
      Canvis_ = true;
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::RightButton) {
        menuLinia(m->position().toPoint());
        // Swallowed so that the table does not also treat the right click as a selection.
        return true;
      }
    }
    if (objecte == Text_ && t == QEvent::KeyPress) return teclaEditor(static_cast<QKeyEvent*>(e));
    if (objecte == Text_ && t == QEvent::FocusIn) {
      // The cursor goes to the end with nothing selected, so that typing adds to the text of the
      // cell instead of replacing it.
      Text_->deselect();
      Text_->end(false);
    }
    if (objecte == Text_ && t == QEvent::FocusOut) {
      const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
      // Another application or window taking over is no leaving of the cell.
      if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) tancarEditor();
    }
    return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (objecte != obTipusAss_[i]) continue;
    // The type buttons follow the window's rules, not their own toggling; a
    // disabled one does nothing, by mouse or key.
    const bool tecla = (t == QEvent::KeyPress || t == QEvent::KeyRelease) &&
                       static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space;
    // The press does the work and the matching release is swallowed below. If either reached the
    // button, it would toggle itself and could end up unlike TipusAss_.
    if (t == QEvent::MouseButtonPress || (tecla && t == QEvent::KeyPress)) {
      if (obTipusAss_[i]->isEnabled()) tipusPremut(i);
      return true;
    }
    // Other keys (Tab among them) move on as in any control.
    return tecla || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
  }
  if (objecte == teAssentament_ || objecte == teData_) {
    auto* caixa = static_cast<QLineEdit*>(objecte);
    if (t == QEvent::FocusIn) {
      // Remembered so that sortirNumero() can tell whether the number was changed during this
      // visit to the box.
      if (objecte == teAssentament_) textNumeroEntrat_ = caixa->text();
      // Only while the box still has the focus: a selection shown in a box
      // the focus has left tells the user to type where the keys do not go.
      QMetaObject::invokeMethod(
          caixa,
          [caixa] {
            if (caixa->hasFocus()) caixa->selectAll();
          },
          Qt::QueuedConnection);
    } else if (t == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_F12) {
        // A held F12 repeats, and only its first press saves.
        if (!k->isAutoRepeat()) ordreGuardar();
        return true;
      }
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (objecte == teAssentament_) {
          // Moving the focus on is what loads the entry: the box gets a FocusOut, which calls
          // sortirNumero().
          focusNextChild();
        } else {
          // Enter in the date box opens the entry for editing and moves to the lines.
          ModeEdicio();
          if (gdLinies_->isEnabled()) gdLinies_->setFocus();
        }
        return true;
      }
    } else if (t == QEvent::FocusOut) {
      const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
      if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) caixa->deselect();
      // A box that loses the focus because it was disabled, as ModeEdicio() does with the number,
      // has not been left by the user, so nothing is loaded or checked.
      if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && caixa->isEnabled()) {
        if (objecte == teAssentament_)
          sortirNumero();
        else
          sortirData();
      }
    }
  }
  return QWidget::eventFilter(objecte, e);
}

// Loads the typed number when the user leaves the box. The comparison is of text, so changing "12"
// to "012" counts as a change and loads entry 12 again.
void Assentaments::sortirNumero() {
  // Passing through the box without changing it loads nothing, so that a
  // stray click does not drop the lines being typed.
  if (Carregant_ || teAssentament_->text() == textNumeroEntrat_) return;
  // Lines typed and not saved are never dropped without a word.
  if (Canvis_ && !preguntarAssentaments(this, kPreguntaAnular, QMessageBox::Information)) {
    // The old number comes back with the lines still in the grid, so box and lines agree again.
    teAssentament_->setText(textNumeroEntrat_);
    return;
  }
  bool ok = false;
  teAssentament_->text().trimmed().toInt(&ok);
  if (!ok) teAssentament_->setText(QStringLiteral("0"));
  CarregarAssentament();
}

// Warns about a date that is invalid or outside the working year and returns the focus to the box:
// with 2024 as working year, 03/01/2025 is turned back. The save checks the date again on its own.
void Assentaments::sortirData() {
  const QDate d = teData_->data();
  if (!d.isValid()) {
    Missatge(QMessageBox::Information, kTitol,
             QStringLiteral("S'ha d'entrar una data de la forma dd/mm/aa"),
             QMessageBox::Ok | QMessageBox::Cancel, this);
    teData_->setFocus();
    return;
  }
  const int any = estat().AnyTreball;
  if (d.year() != any) {
    informarAssentaments(this,
                         QStringLiteral("L'any de traball actual és el ") + QString::number(any) +
                             QStringLiteral(".\nPer canviar l'any de treball escoolir l'opció "
                                            "'Configuració' del menú utilitats"));
    teData_->setFocus();
  }
}

// Switches between the normal series and the special one, for which the button is down. Each
// series has its own numbers, so a number in the box is looked up again in the other one. With an
// empty box, as for a blank new entry, nothing is loaded and the typed lines stay.
void Assentaments::canviSerie() {
  if (ckOficial_->isChecked()) {
    Oficial_ = false;
    SufixEsp_ = QStringLiteral("(ESP)");
    ckOficial_->setToolTip(QStringLiteral("Canviar d'assentament especial a normal"));
    setEstat(lbEstat_->text() + SufixEsp_);
  } else {
    Oficial_ = true;
    SufixEsp_.clear();
    const QString e = lbEstat_->text();
    // Cuts the state text at its first parenthesis, or keeps it whole when there is none:
    // "MODIFICAR (ESP)" becomes "MODIFICAR ". A cost centre note after the suffix goes with it.
    setEstat(e.left(e.indexOf(u'(') < 0 ? e.size() : e.indexOf(u'(')));
    ckOficial_->setToolTip(QStringLiteral("Canviar d'assentament normal a especial"));
  }
  bool numero = false;
  teAssentament_->text().trimmed().toInt(&numero);
  if (numero) CarregarAssentament();
  focusNextChild();
}

// Only a plain entry may be an opening one, so the mark is taken back when another type button is
// down. Ticking the box does not change TipusAss_, as the save passes the tick on separately;
// unticking it on a loaded opening entry returns the type to N.
void Assentaments::canviInicial() {
  if (ckInicial_->isChecked() && !obTipusAss_[0]->isChecked()) {
    informarAssentaments(
        this, QStringLiteral("L'assentament inicial només ho pot ser un assentament normal."));
    ckInicial_->setChecked(false);
  }
  if (!ckInicial_->isChecked() && TipusAss_ == QLatin1String("A")) TipusAss_ = QStringLiteral("N");
}

// Opens the entry on screen for editing. The notice about collection entries only informs, after
// editing is already open, and is given only if the caller asks for it.
void Assentaments::editar(bool avisCobraments) {
  // Changing the series reloads the entry by its number, which would drop the edit, so the button
  // stays locked until a new entry frees it.
  ckOficial_->setEnabled(false);
  ModeEdicio();
  gdLinies_->setFocus();
  if (avisCobraments && TipusAss_ == QLatin1String("C"))
    informarAssentaments(
        this, QStringLiteral("Atenció, els assentaments de cobraments s'han generat "
                             "automàticament, qualsevol canvi pot provocar incoherencies "
                             "amb els saldos."));
}

// Steps to the next or previous number and loads it. An empty box counts as 0, so up gives 1. Down
// from 1 or from an empty box wraps to the highest number: with 250 entries numbered in sequence,
// it goes to 250. Up has no limit, and a number past the last is reported by the load as missing.
void Assentaments::amuntAvall(bool amunt) {
  // A disabled number box means that an entry is being edited, and the arrows must not replace it.
  if (Carregant_ || !teAssentament_->isEnabled()) return;
  const int valor = teAssentament_->text().trimmed().toInt();
  if (amunt) {
    teAssentament_->setText(QString::number(valor + 1));
  } else if (valor > 1) {
    teAssentament_->setText(QString::number(valor - 1));
  } else {
    const int32_t darrer = darrerNumero(ContextAssentaments::deEstat(), Oficial_);
    // The series is empty, so there is nothing to go to and the box keeps its text.
    if (darrer == 0) return;
    teAssentament_->setText(QString::number(darrer));
  }
  CarregarAssentament();
}

void Assentaments::setFactura(const QString& numero) { lbFactura_->setText(numero); }

QString Assentaments::subcompteLinia1() const { return cela(1, kColSubcompte); }
QString Assentaments::facturaLinia1() const { return cela(1, kColFactura); }
QDate Assentaments::dataAssentament() const { return teData_->data(); }
// Reads the button, which is down for the special series; Oficial_ holds the opposite once
// canviSerie() has run.
bool Assentaments::especial() const { return ckOficial_->isChecked(); }

void Assentaments::ferLinia1Actual() { setCelaActual(1, kColSubcompte); }

// Rows below 1 hold no line, so a missing current cell or row 0 becomes the first line.
void Assentaments::tornarAGraella() {
  setCelaActual(filaActual() < 1 ? 1 : filaActual(), kColSubcompte);
  // Enabled before the focus is given, since a disabled widget cannot take it.
  gdLinies_->setEnabled(true);
  gdLinies_->setFocus();
}
