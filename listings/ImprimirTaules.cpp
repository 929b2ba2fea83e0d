/*
 * Builds the listing wizard as a stack of step pages plus a tab of stored templates, and turns the
 * choices made in its widgets into a query shown in a grid. The widgets themselves hold the state:
 * the chosen fields feed the grouping, order, filter and totals pages, so taking a field away
 * empties the later steps. Finishing gathers the widgets into a definition, has a statement built
 * from it, and runs that through a word-by-word check on a read-only connection private to the
 * window. The grid, the kept query, the record counter and the save button change together, and a
 * failed run empties the result and disables saving. Pages must be built in step order, since
 * later ones touch widgets of earlier ones.
 */
#include "listings/ImprimirTaules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QTableView>
#include <QUuid>
#include <algorithm>

#include "data/BaseDades.h"
#include "listings/MotorLlistat.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

using namespace listings;

namespace {

// The registration runs while the program's static objects are initialised, so the shell can open
// this window by its name without any call from here. The factory ignores the string it is given.
const bool kRegistrat = registrarFinestra(QStringLiteral("ImprimirTaules"),
                                          [](const QString&) { return new ImprimirTaules; });

const QString kTitolApp = QStringLiteral("Tessimor");
const QString kTitolConsulta = QStringLiteral("No s'ha pogut crear la consulta");
const QString kCap = QStringLiteral("(Cap)");
const QString kTots = QStringLiteral("(Tots)");

// Scope guard for the wait cursor. Qt stacks override cursors, so guards may nest (acabar() holds
// one while the statement is built, executar() takes another), and each early return still
// restores exactly the one it set.
class CursorEspera {
 public:
  CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

// A list-only combo that tells when its list is about to drop down.
class ComboDesplegable : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // Called before the popup is laid out, so a list filled here appears with its new items. The
  // steps use it to rebuild each field list at the last moment instead of tracking every change in
  // the earlier steps.
  std::function<void()> enDesplegar;
  void showPopup() override {
    if (enDesplegar) enDesplegar();
    QComboBox::showPopup();
  }
};

// Runs `f` when the watched widget loses the focus.
class EnSortir : public QObject {
 public:
  // The filter is a child of `pare`, so installing a fresh one leaves nothing to delete by hand.
  // It returns false for each event, which lets the widget still do its own focus handling after
  // `f_`.
  EnSortir(QObject* pare, std::function<void()> f) : QObject(pare), f_(std::move(f)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) f_();
    return false;
  }

 private:
  std::function<void()> f_;
};

// The grid hides its selected columns on Delete.
class Graella : public QTableView {
 public:
  using QTableView::QTableView;
  std::function<void()> enSuprimir;
  std::function<void(QPoint)> enMenu;

 protected:
  void keyReleaseEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Delete && enSuprimir) enSuprimir();
    QTableView::keyReleaseEvent(e);
  }
  // The base handler is not called: the menu belongs to whoever set enMenu, and with none set a
  // right click does nothing.
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (enMenu) enMenu(e->globalPos());
  }
};

// The result grid shows every value as the printed listing writes it.
class ModelResultat : public QSqlQueryModel {
 public:
  using QSqlQueryModel::QSqlQueryModel;
  // Must match the columns of the current query. It is read with value() and a default, so a
  // column past its end is treated as kTipusAltre: left aligned.
  QVector<int> tipus;  // of each column

  // Alignment is answered from the type alone, without touching the record. Only display text is
  // rewritten through textValor(); other roles keep the raw value, and a NULL passes through
  // unchanged.
  QVariant data(const QModelIndex& index, int rol) const override {
    if (rol == Qt::TextAlignmentRole) {
      const int t = tipus.value(index.column(), kTipusAltre);
      const bool numero =
          t == kTipusEnter || t == kTipusLlarg || t == kTipusSimple || t == kTipusDoble;
      return QVariant::fromValue(Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft));
    }
    QVariant v = QSqlQueryModel::data(index, rol);
    if (rol != Qt::DisplayRole || v.isNull()) return v;
    return textValor(v, tipus.value(index.column(), kTipusAltre));
  }
};

// The cast holds because construirPas3() makes model_ a ModelResultat; a plain QSqlQueryModel here
// would be undefined behaviour. An empty list of columns just clears the types, as
// buidarResultat() does.
void tipusColumnes(QSqlQueryModel* model, const QVector<ColumnaLlistat>& columnes) {
  auto* m = static_cast<ModelResultat*>(model);
  m->tipus.clear();
  for (const ColumnaLlistat& c : columnes) m->tipus << c.tipus;
}

// Runs `f` on Enter in the watched list while it has a selected current item.
class EnEnter : public QObject {
 public:
  // Meant for list widgets only: eventFilter() casts the watched object to QListWidget without a
  // check. The parent is the list itself, so the filter lives exactly as long as it does.
  EnEnter(QListWidget* pare, std::function<void()> f) : QObject(pare), f_(std::move(f)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as a plain
    // Enter. With Shift, Ctrl or Alt the key goes on to the list as usual.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ||
        (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    const QListWidgetItem* it = static_cast<QListWidget*>(o)->currentItem();
    if (it && it->isSelected()) f_();
    // A plain Enter is swallowed even when no item is selected, so the list does not act on it as
    // well.
    return true;
  }

 private:
  std::function<void()> f_;
};

// Width at which `c` shows each of `textos` whole.
int ampleCombo(const QComboBox* c, const QStringList& textos) {
  const QFontMetrics fm = c->fontMetrics();
  int text = 0;
  for (const QString& t : textos) text = std::max(text, fm.horizontalAdvance(t));
  QStyleOptionComboBox o;
  o.initFrom(c);
  o.editable = c->isEditable();
  o.frame = c->hasFrame();
  return c->style()->sizeFromContents(QStyle::CT_ComboBox, &o, QSize(text, fm.height()), c).width();
}

QStringList textsCombo(const QComboBox* c) {
  QStringList r;
  for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
  return r;
}

// A field item of the usual length, that a field combo always shows whole.
const QString kCampTipic = QStringLiteral("Apunts.Contrapartida");

QStringList items(const QListWidget* l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

// "(Cap)" chosen in row `fila`: its list is filled again and the fields of
// the later rows move up one row, the last used row becoming empty.
void pujarCamps(QComboBox* const* combos, int files, int fila,
                const std::function<void(int)>& omplir) {
  // Takes the choice out of row `fila` before the loop. Trace with A, B, C in rows 0 to 2 and
  // "(Cap)" picked in row 0: row 0 takes B, row 1 takes C, and row 2 finds nothing after it and is
  // cleared.
  omplir(fila);
  for (int i = fila; i < files; ++i) {
    // The next row's text is read before that row is refilled on the following turn; refilling
    // leaves no current item, so the other order would lose the field. The last row has no
    // successor and takes an empty text.
    const QString seguent = i + 1 < files ? combos[i + 1]->currentText() : QString();
    if (i > fila) omplir(i);
    if (!seguent.isEmpty()) {
      // The refilled list may not offer the field that moves up, so it is added rather than
      // dropped; otherwise findText() would give -1 and the row would end up empty.
      if (combos[i]->findText(seguent) < 0) combos[i]->addItem(seguent);
      combos[i]->setCurrentIndex(combos[i]->findText(seguent));
    } else {
      combos[i]->clear();
    }
  }
}

QPushButton* boto(const QString& nom, const QString& text, QWidget* pare) {
  auto* b = new QPushButton(text, pare);
  b->setObjectName(nom);
  // Without this, a push button in a dialog could become the default one and answer an Enter meant
  // for a list or a text box.
  b->setAutoDefault(false);
  return b;
}

QLabel* etiqueta(const QString& text, QWidget* pare) { return new QLabel(text, pare); }

QListWidget* llista(const QString& nom, QWidget* pare) {
  auto* l = new QListWidget(pare);
  l->setObjectName(nom);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  return l;
}

}  // namespace

// Builds all the pages at once, whatever step is shown, so methods can reach widgets of any step
// from then on. The page index in the stack is the step number that mostrarPas() takes.
ImprimirTaules::ImprimirTaules(QWidget* pare) : QWidget(pare) {
  Q_UNUSED(kRegistrat);
  CursorEspera espera;
  setObjectName(QStringLiteral("ImprimirTaules"));
  setWindowTitle(QStringLiteral("Assistents per llistats personalitzats"));
  // Fixed border, no control box, no minimise or maximise button.
  setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // One entry for each filter row, marked as having no parameter. seguent() resets it the same way
  // before asking for values, so entry i belongs to filter row i.
  valorsParametres_ = QStringList(kFilesFiltre, kSenseParametre);

  auto* arrel = new QVBoxLayout(this);
  SSTab1_ = new QTabWidget(this);
  SSTab1_->setObjectName(QStringLiteral("SSTab1"));
  arrel->addWidget(SSTab1_);
  arrel->setSizeConstraint(QLayout::SetFixedSize);

  piles_ = new QStackedWidget;
  piles_->setObjectName(QStringLiteral("frTaules"));
  for (int i = 0; i < 6; ++i) {
    frTaules_[i] = new QFrame;
    frTaules_[i]->setObjectName(QStringLiteral("frTaules(%1)").arg(i));
    piles_->addWidget(frTaules_[i]);
  }
  // The order matters: construirPas2() ends with habilitarFiles(), which also walks the order
  // combos and direction boxes that construirPas1() creates.
  construirPas0(frTaules_[0]);
  construirPas1(frTaules_[1]);
  construirPas2(frTaules_[2]);
  construirPas3(frTaules_[3]);
  construirPas4(frTaules_[4]);
  construirPas5(frTaules_[5]);
  SSTab1_->addTab(piles_, QStringLiteral("Assitent per llistats personalitzats"));
  SSTab1_->addTab(construirPlantilles(), QStringLiteral("Plantilles de llistats"));
  // The click signal fires even on the tab already in front, so clicking the wizard's tab goes
  // back to the first step and clicking the templates' tab reads the list afresh. A click beside
  // the tabs gives -1 and matches neither.
  connect(SSTab1_, &QTabWidget::tabBarClicked, this, [this](int tab) {
    if (tab == 0) mostrarPas(0);
    if (tab == 1) {
      llistarPlantilles(llPlantilles_);
      mostrarPlantilla(llPlantilles_, teNPlantilla_, teDPlantilla_);
    }
  });

  mostrarPas(0);
  // Goes through the application's own connection, because the one lectura() gives is read-only.
  assegurarTaulaPlantilles(estat().BDComptabilitat());

  // Centred on the screen, 1000 twips above the middle.
  adjustSize();
  if (const QScreen* s = screen()) {
    const QRect r = s->availableGeometry();
    move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height() - pixels(1000)) / 2);
  }
}

// removeDatabase() needs a connection no query uses any more, and the model owns the running
// query. The model therefore goes first, ahead of Qt's own deletion of the child widgets, which
// would come too late. A window that never read anything has no connection to remove.
ImprimirTaules::~ImprimirTaules() {
  if (connexio_.isEmpty()) return;
  delete model_;
  model_ = nullptr;
  consulta_.reset();
  QSqlDatabase::removeDatabase(connexio_);
}

// Opens the connection on first use and gives the same one afterwards; the name is kept even if
// opening fails, so the next call tries again under it. The caller may get a closed database and
// sees the failure in its own query. The method is const for its callers, hence the cast to store
// the name.
QSqlDatabase ImprimirTaules::lectura() const {
  if (!connexio_.isEmpty()) {
    QSqlDatabase db = QSqlDatabase::database(connexio_, false);
    if (db.isOpen()) return db;
  }
  // A listing never writes the books: its own connection opens them read-only.
  auto* jo = const_cast<ImprimirTaules*>(this);
  // The random part keeps connection names apart when several of these windows are open, since
  // Qt's connection names are global and adding one twice would replace the first.
  if (jo->connexio_.isEmpty())
    jo->connexio_ = QStringLiteral("Llistat-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QSqlDatabase db = QSqlDatabase::contains(connexio_)
                        ? QSqlDatabase::database(connexio_, false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexio_);
  db.setDatabaseName(estat().BDComptabilitat().databaseName());
  // Connect options count only when set before open(). With this one SQLite itself refuses any
  // write on the connection.
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  // SQLite keeps collations per connection, so those of the main one are not seen here and must be
  // registered again each time this one is opened.
  if (db.open()) data::registrarCollacio(db);
  return db;
}

// Makes the row of navigation buttons of one step and stores them under the step's index, so other
// methods can enable them later. The finish button exists only for steps 0 to 2; from step 3 on
// `ambAcabar` has no effect and btAcabar_ must not be used with that index.
QWidget* ImprimirTaules::botonsPas(int pas, bool ambAnterior, bool ambSeguent, bool ambAcabar) {
  auto* w = new QWidget;
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  btAnular_[pas] = boto(QStringLiteral("btAnular(%1)").arg(pas), QStringLiteral("Anular"), w);
  btAnterior_[pas] =
      boto(QStringLiteral("btAnterior(%1)").arg(pas), QStringLiteral("<< Anterior"), w);
  btSeguent_[pas] = boto(QStringLiteral("btSeguent(%1)").arg(pas), QStringLiteral("Següent >>"), w);
  l->addWidget(btAnular_[pas]);
  l->addStretch();
  l->addWidget(btAnterior_[pas]);
  l->addWidget(btSeguent_[pas]);
  btAnterior_[pas]->setEnabled(ambAnterior);
  btSeguent_[pas]->setEnabled(ambSeguent);
  connect(btAnular_[pas], &QPushButton::clicked, this, &ImprimirTaules::anular);
  connect(btAnterior_[pas], &QPushButton::clicked, this, [this, pas] { anterior(pas); });
  connect(btSeguent_[pas], &QPushButton::clicked, this, [this, pas] { seguent(pas); });
  if (pas < 3) {
    btAcabar_[pas] = boto(QStringLiteral("btAcabar(%1)").arg(pas), QStringLiteral("Acabar"), w);
    btAcabar_[pas]->setEnabled(ambAcabar);
    l->addWidget(btAcabar_[pas]);
    connect(btAcabar_[pas], &QPushButton::clicked, this, &ImprimirTaules::acabar);
  }
  return w;
}

void ImprimirTaules::construirPas0(QFrame* f) {
  auto* g = new QGridLayout(f);
  g->addWidget(etiqueta(QStringLiteral("Escollir les taules i els camps que es volen llistar"), f),
               0, 0, 1, 3);
  g->addWidget(etiqueta(QStringLiteral("Taules"), f), 1, 0);
  cbTaules_ = new QComboBox(f);
  cbTaules_->setObjectName(QStringLiteral("cbTaules"));
  cbTaules_->setEditable(true);
  // Text typed in the box is not added to its list, which stays the set given by taulesLlistat().
  cbTaules_->setInsertPolicy(QComboBox::NoInsert);
  for (const TaulaLlistat& t : taulesLlistat()) cbTaules_->addItem(t.mostrat);
  // Without this the first table would look chosen although its fields have not been read;
  // OmplirLlistaCamps() runs only on the user's choice.
  cbTaules_->setCurrentIndex(-1);
  cbTaules_->setEditText(QString());
  g->addWidget(cbTaules_, 2, 0);
  g->addWidget(etiqueta(QStringLiteral("Camps disponibles"), f), 3, 0);
  g->addWidget(etiqueta(QStringLiteral("Camps seleccionats"), f), 3, 2);
  llCampsTriar_ = llista(QStringLiteral("llCampsTriar"), f);
  llCamps_ = llista(QStringLiteral("llCamps"), f);
  g->addWidget(llCampsTriar_, 4, 0);
  g->addWidget(llCamps_, 4, 2);
  auto* botons = new QVBoxLayout;
  btAfe_ = boto(QStringLiteral("btAfe"), QStringLiteral(">"), f);
  btTots_ = boto(QStringLiteral("btTots"), QStringLiteral(">>"), f);
  btTreure_ = boto(QStringLiteral("btTreure"), QStringLiteral("<"), f);
  btCap_ = boto(QStringLiteral("btCap"), QStringLiteral("<<"), f);
  for (QPushButton* b : {btAfe_, btTots_, btTreure_, btCap_}) {
    botons->addWidget(b);
    b->setEnabled(false);
  }
  g->addLayout(botons, 4, 1);
  llCampsTriar_->setEnabled(false);
  llCamps_->setEnabled(false);
  g->addWidget(botonsPas(0, false, true, false), 5, 0, 1, 3);

  connect(cbTaules_, &QComboBox::activated, this, [this] {
    CursorEspera espera;
    OmplirLlistaCamps();
  });
  const auto afegir = [this] { moureCamp(llCampsTriar_, llCamps_, false); };
  // Later steps may name the field being removed, so they are emptied before it moves. Adding a
  // field needs no such step, because seguent() merges new fields into the lists already there.
  const auto treure = [this] {
    buidarPassosPosteriors();
    moureCamp(llCamps_, llCampsTriar_, false);
  };
  // Enter in a list moves its current field as a double click does.
  connect(btAfe_, &QPushButton::clicked, this, afegir);
  connect(llCampsTriar_, &QListWidget::itemDoubleClicked, this, afegir);
  llCampsTriar_->installEventFilter(new EnEnter(llCampsTriar_, afegir));
  connect(btTots_, &QPushButton::clicked, this,
          [this] { moureCamp(llCampsTriar_, llCamps_, true); });
  connect(btTreure_, &QPushButton::clicked, this, treure);
  connect(llCamps_, &QListWidget::itemDoubleClicked, this, treure);
  llCamps_->installEventFilter(new EnEnter(llCamps_, treure));
  connect(btCap_, &QPushButton::clicked, this, [this] {
    buidarPassosPosteriors();
    moureCamp(llCamps_, llCampsTriar_, true);
  });
}

void ImprimirTaules::construirPas1(QFrame* f) {
  auto* g = new QGridLayout(f);
  g->addWidget(etiqueta(QStringLiteral("Escollir els agrupaments i ordres"), f), 0, 0, 1, 4);
  g->addWidget(etiqueta(QStringLiteral("Escollir nivell d'agrupament"), f), 1, 0);
  g->addWidget(etiqueta(QStringLiteral("Agrupament"), f), 1, 2);
  llCampsA_ = llista(QStringLiteral("llCampsA"), f);
  llAgrupament_ = llista(QStringLiteral("llAgrupament"), f);
  g->addWidget(llCampsA_, 2, 0);
  g->addWidget(llAgrupament_, 2, 2);
  auto* mig = new QVBoxLayout;
  btAfeA_ = boto(QStringLiteral("btAfeA"), QStringLiteral(">"), f);
  btTreureA_ = boto(QStringLiteral("btTreureA"), QStringLiteral("<"), f);
  mig->addWidget(btAfeA_);
  mig->addWidget(btTreureA_);
  g->addLayout(mig, 2, 1);
  auto* posicio = new QVBoxLayout;
  btAmunt_ = boto(QStringLiteral("btAmunt"), QStringLiteral("▲"), f);
  btAvall_ = boto(QStringLiteral("btAvall"), QStringLiteral("▼"), f);
  for (QPushButton* b : {btAmunt_, btAvall_}) {
    b->setToolTip(QStringLiteral("Moure la posició del camp seleccionat"));
    posicio->addWidget(b);
  }
  g->addLayout(posicio, 2, 3);
  g->addWidget(etiqueta(QStringLiteral("La posició dels camps serà tal com sortirà al llistat"), f),
               3, 0, 1, 4);
  auto* ordres = new QGridLayout;
  ordres->addWidget(etiqueta(QStringLiteral("Ordre"), f), 0, 0);
  for (int i = 0; i < kFilesOrdre; ++i) {
    auto* c = new ComboDesplegable(f);
    c->setObjectName(QStringLiteral("cbOrdre(%1)").arg(i));
    // The row's list is rebuilt from llCampsA_ each time it drops down, so it follows the
    // groupings and positions of the moment. Rows after the first start disabled and are opened
    // one by one by habilitarFiles().
    c->enDesplegar = [this, i] { omplirOrdre(i); };
    cbOrdre_[i] = c;
    ckDireccio_[i] = new QCheckBox(QStringLiteral("Desc."), f);
    ckDireccio_[i]->setObjectName(QStringLiteral("ckDireccio(%1)").arg(i));
    ordres->addWidget(c, 1 + i, 0);
    ordres->addWidget(ckDireccio_[i], 1 + i, 1);
    c->setEnabled(i == 0);
    ckDireccio_[i]->setEnabled(i == 0);
    connect(c, &QComboBox::activated, this, [this, i] { triatOrdre(i); });
  }
  g->addLayout(ordres, 4, 0, 1, 3);
  btOpcionsResum_ = boto(QStringLiteral("btOpcionsResum"), QStringLiteral("Opcions Resum"), f);
  btOpcionsResum_->hide();
  g->addWidget(btOpcionsResum_, 4, 3);
  g->addWidget(botonsPas(1, true, true, true), 5, 0, 1, 4);

  auto afegir = [this] {
    // The limit is checked here too because a double click on the list arrives even when
    // actualitzarPas1() has disabled the ">" button.
    if (llAgrupament_->count() >= kNivellsAgrupament) {
      Missatge(QMessageBox::Information, QStringLiteral("Agrupaments"),
               QStringLiteral("Només hi poden haver 5 nivells d'agrupament."));
      return;
    }
    moureCamp(llCampsA_, llAgrupament_, false);
  };
  connect(btAfeA_, &QPushButton::clicked, this, afegir);
  connect(llCampsA_, &QListWidget::itemDoubleClicked, this, afegir);
  connect(btTreureA_, &QPushButton::clicked, this,
          [this] { moureCamp(llAgrupament_, llCampsA_, false); });
  connect(llAgrupament_, &QListWidget::itemDoubleClicked, this,
          [this] { moureCamp(llAgrupament_, llCampsA_, false); });
  connect(btAmunt_, &QPushButton::clicked, this, [this] { amuntAvall(-1); });
  connect(btAvall_, &QPushButton::clicked, this, [this] { amuntAvall(1); });
  connect(btOpcionsResum_, &QPushButton::clicked, this, [this] { mostrarPas(4); });
}

void ImprimirTaules::construirPas2(QFrame* f) {
  auto* g = new QGridLayout(f);
  g->addWidget(etiqueta(QStringLiteral("Seleccionar criterirs de filtres"), f), 0, 0, 1, 4);
  g->addWidget(etiqueta(QStringLiteral("Camp"), f), 1, 1);
  g->addWidget(etiqueta(QStringLiteral("Comparació"), f), 1, 2);
  g->addWidget(etiqueta(QStringLiteral("Comparat amb"), f), 1, 3);
  for (int i = 0; i < kFilesFiltre; ++i) {
    if (i > 0) {
      // A connective joins row i to the row before it, so the first row has none and cbIO_ is
      // shifted by one: cbIO_[0] stands beside filter row 1.
      cbIO_[i - 1] = new QComboBox(f);
      cbIO_[i - 1]->setObjectName(QStringLiteral("cbIO(%1)").arg(i - 1));
      cbIO_[i - 1]->addItems({"I", "O", "NO"});
      cbIO_[i - 1]->setCurrentIndex(-1);
      cbIO_[i - 1]->setMinimumWidth(ampleCombo(cbIO_[i - 1], textsCombo(cbIO_[i - 1])));
      g->addWidget(cbIO_[i - 1], 2 + i, 0);
    }
    auto* c = new ComboDesplegable(f);
    c->setObjectName(QStringLiteral("cbCampC(%1)").arg(i));
    c->enDesplegar = [this, i] { omplirFiltre(i); };
    cbCampC_[i] = c;
    cbComparacio_[i] = new QComboBox(f);
    cbComparacio_[i]->setObjectName(QStringLiteral("cbComparacio(%1)").arg(i));
    cbComparacio_[i]->addItems({"=", ">", "<", ">=", "<=", "<>", "LIKE"});
    cbComparacio_[i]->setCurrentIndex(-1);
    cbComparacio_[i]->setMinimumWidth(ampleCombo(cbComparacio_[i], textsCombo(cbComparacio_[i])));
    teComparat_[i] = new QLineEdit(f);
    teComparat_[i]->setObjectName(QStringLiteral("teComparat(%1)").arg(i));
    teComparat_[i]->setToolTip(
        QStringLiteral("Es poden posar paràmetres entre els caràcters '[' i ']'"));
    TextLliure(teComparat_[i]);
    // When the box loses the focus its parameter name is checked, and a refused one brings the
    // focus back so the user corrects it first.
    teComparat_[i]->installEventFilter(new EnSortir(teComparat_[i], [this, i] {
      if (!comprovarParametre(i)) teComparat_[i]->setFocus();
    }));
    g->addWidget(c, 2 + i, 1);
    g->addWidget(cbComparacio_[i], 2 + i, 2);
    g->addWidget(teComparat_[i], 2 + i, 3);
    connect(c, &QComboBox::activated, this, [this, i] { triatFiltre(i); });
  }
  // Must follow the loop, as it reads and enables the widgets of each row, and leaves only the
  // first row open while no field is chosen.
  habilitarFiles();
  g->addWidget(botonsPas(2, true, true, true), 8, 0, 1, 4);
}

void ImprimirTaules::construirPas3(QFrame* f) {
  auto* g = new QGridLayout(f);
  g->addWidget(etiqueta(QStringLiteral("Dades resultants"), f), 0, 0, 1, 4);
  auto* graella = new Graella(f);
  dbGrid_ = graella;
  dbGrid_->setObjectName(QStringLiteral("dbGrid"));
  dbGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // tipusColumnes() casts model_ to this very class, so it must not be replaced by another model
  // type.
  model_ = new ModelResultat(this);
  dbGrid_->setModel(model_);
  g->addWidget(dbGrid_, 1, 0, 1, 4);
  auto* dt = etiqueta(QStringLiteral("Consulta"), f);
  dt->setObjectName(QStringLiteral("dtConsulta"));
  g->addWidget(dt, 2, 0);
  g->addWidget(etiqueta(QStringLiteral("Registres:"), f), 2, 1);
  lbNR_ = etiqueta(QStringLiteral("0\\0"), f);
  lbNR_->setObjectName(QStringLiteral("lbNR"));
  g->addWidget(lbNR_, 2, 2);
  g->addWidget(etiqueta(QStringLiteral("Titol del llistat"), f), 3, 0);
  teTitol_ = new QLineEdit(f);
  teTitol_->setObjectName(QStringLiteral("teTitol"));
  g->addWidget(teTitol_, 3, 1, 1, 3);
  auto* botons = new QHBoxLayout;
  btImprimir_[1] = boto(QStringLiteral("btImprimir(1)"), QStringLiteral("Vista"), f);
  btImprimir_[1]->setToolTip(QStringLiteral("Vista preliminar del llistat"));
  btImprimir_[0] = boto(QStringLiteral("btImprimir(0)"), QStringLiteral("Imprimir"), f);
  btImprimir_[0]->setToolTip(QStringLiteral("Imprimir per impressora tot el llistat"));
  btGuardar_ = boto(QStringLiteral("btGuardar"), QStringLiteral("Guardar"), f);
  btGuardar_->setToolTip(QStringLiteral("Guardar el següent llistat com una plantilla"));
  btGuardar_->setEnabled(false);
  botons->addWidget(btImprimir_[1]);
  botons->addWidget(btImprimir_[0]);
  botons->addWidget(btGuardar_);
  g->addLayout(botons, 4, 0, 1, 4);
  // All of these start disabled; acabar() enables the one going back once a listing has run.
  g->addWidget(botonsPas(3, false, false, false), 5, 0, 1, 4);

  btDret_ = new QMenu(QStringLiteral("BotoDret"), this);
  btDret_->setObjectName(QStringLiteral("btDret"));
  QAction* mostrar = btDret_->addAction(QStringLiteral("Mostrar Columnes"));
  mostrar->setObjectName(QStringLiteral("btdrtMostrar"));
  QAction* amagar = btDret_->addAction(QStringLiteral("Amagar Columnes"));
  amagar->setObjectName(QStringLiteral("btdrtAmagar"));
  connect(mostrar, &QAction::triggered, this, [this] { columnesVisibles(true); });
  connect(amagar, &QAction::triggered, this, [this] { columnesVisibles(false); });
  graella->enSuprimir = [this] { columnesVisibles(false); };
  graella->enMenu = [this](QPoint p) { btDret_->popup(p); };

  // Connected after setModel(), which gives the view a new selection model; a connection made
  // earlier would stay with the old one and the record counter would stop following the cursor.
  connect(dbGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &ImprimirTaules::mostrarRegistre);
  // Printing resets the page range to 0 through 3200, whatever range was left in the shared state.
  // The preview button leaves the range as it is.
  connect(btImprimir_[0], &QPushButton::clicked, this, [this] {
    estat().PaginaInici = 0;
    estat().PaginaFi = 3200;
    Imprimir(0);
  });
  connect(btImprimir_[1], &QPushButton::clicked, this, [this] { Imprimir(1); });
  connect(btGuardar_, &QPushButton::clicked, this, &ImprimirTaules::obrirGuardar);
}

void ImprimirTaules::construirPas4(QFrame* f) {
  auto* g = new QGridLayout(f);
  g->addWidget(etiqueta(QStringLiteral("Escollir els camps a fer un resum :"), f), 0, 0, 1, 5);
  const char* titols[]{"Suma", "Promig", "Min", "Max"};
  for (int k = 0; k < 4; ++k) g->addWidget(etiqueta(QString::fromUtf8(titols[k]), f), 1, 1 + k);
  for (int i = 0; i < kFilesTotals; ++i) {
    lbCamps_[i] = etiqueta(QString(), f);
    lbCamps_[i]->setObjectName(QStringLiteral("lbCamps(%1)").arg(i));
    auto casella = [&](const char* nom) {
      auto* c = new QCheckBox(f);
      c->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(nom)).arg(i));
      return c;
    };
    ckSuma_[i] = casella("ckSuma");
    ckPromig_[i] = casella("ckPromig");
    ckMin_[i] = casella("ckMin");
    ckMax_[i] = casella("ckMax");
    Line1_[i] = new QFrame(f);
    Line1_[i]->setObjectName(QStringLiteral("Line1(%1)").arg(i));
    Line1_[i]->setFrameShape(QFrame::HLine);
    // Each total takes two grid rows, the field with its boxes and the line under it: total 0 uses
    // rows 2 and 3, total 1 rows 4 and 5.
    g->addWidget(lbCamps_[i], 2 + 2 * i, 0);
    g->addWidget(ckSuma_[i], 2 + 2 * i, 1);
    g->addWidget(ckPromig_[i], 2 + 2 * i, 2);
    g->addWidget(ckMin_[i], 2 + 2 * i, 3);
    g->addWidget(ckMax_[i], 2 + 2 * i, 4);
    g->addWidget(Line1_[i], 3 + 2 * i, 0, 1, 5);
    // The list type is spelled out because the pointers are of different classes and would not be
    // deduced. The rows stay hidden until prepararResum() finds numeric fields for them.
    for (QWidget* w : std::initializer_list<QWidget*>{lbCamps_[i], ckSuma_[i], ckPromig_[i],
                                                      ckMin_[i], ckMax_[i], Line1_[i]})
      w->hide();
  }
  auto* grup = new QGroupBox(QStringLiteral("Incloure resum per"), f);
  auto* lg = new QVBoxLayout(grup);
  obResum_[0] = new QRadioButton(QStringLiteral("Per agrupament"), grup);
  obResum_[1] = new QRadioButton(QStringLiteral("Per informe"), grup);
  for (int i = 0; i < 2; ++i) {
    obResum_[i]->setObjectName(QStringLiteral("obResum(%1)").arg(i));
    lg->addWidget(obResum_[i]);
  }
  obResum_[0]->setChecked(true);
  g->addWidget(grup, 2, 5, 6, 1);
  auto* acceptar = boto(QStringLiteral("btAcceptar"), QStringLiteral("Acceptar"), f);
  g->addWidget(acceptar, 19, 5);
  connect(acceptar, &QPushButton::clicked, this, [this] { mostrarPas(1); });
}

void ImprimirTaules::mostrarPas(int pas) {
  // The field combos hold every field their lists will offer.
  if (pas == 2) {
    // The combos are filled only when they drop down, so their own items cannot give the width; it
    // is measured from the texts omplirFiltre() will put in them.
    const QStringList textos = QStringList{kCap, kTots, kCampTipic} + items(llCamps_);
    for (QComboBox* c : cbCampC_) c->setMinimumWidth(ampleCombo(c, textos));
  }
  piles_->setCurrentWidget(frTaules_[pas]);
}

void ImprimirTaules::anular() {
  // Inside an MDI area the frame is closed, and the form with it; otherwise the form closes as a
  // window of its own.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void ImprimirTaules::anterior(int pas) {
  if (pas > 0) mostrarPas(pas - 1);
}

// Shows the next page first and then does the work of leaving the current one, so an empty choice
// of fields has to switch back to step 0. Leaving step 2 asks for the parameters and runs the
// listing.
void ImprimirTaules::seguent(int pas) {
  mostrarPas(pas + 1);
  if (pas == 0) {
    if (llCamps_->count() == 0) {
      Missatge(QMessageBox::NoIcon, kTitolApp,
               QStringLiteral("No s'han escollit camps per llistar"));
      mostrarPas(0);
      return;
    }
    // Only fields found in neither list are added, so groupings and positions survive a return to
    // step 0. With A in the list and B grouped, choosing C as well adds just C.
    const QStringList a = items(llCampsA_), g = items(llAgrupament_);
    for (const QString& c : items(llCamps_))
      if (!a.contains(c) && !g.contains(c)) llCampsA_->addItem(c);
    // The order rows stay as they were chosen.
    actualitzarPas1(false);
    prepararResum();
  } else if (pas == 2) {
    ambParametres_ = false;
    // Wiped on each pass, so a value given earlier is not used again for a row whose parameter has
    // since been removed.
    valorsParametres_ = QStringList(kFilesFiltre, kSenseParametre);
    for (int i = 0; i < kFilesFiltre; ++i) {
      const QString nom = nomParametre(teComparat_[i]->text());
      if (nom.isNull()) continue;
      // No cancel flag is passed, so a cancelled question stores a null text and the listing goes
      // on.
      valorsParametres_[i] = demanarParametre(nom);
      ambParametres_ = true;
    }
    acabar();
  }
}

// Gives the typed text, which may be empty, or a null string when the dialog is cancelled;
// `cancel`, if given, tells the two apart without relying on that.
QString ImprimirTaules::demanarParametre(const QString& nom, bool* cancel) {
  QInputDialog d(this);
  d.setObjectName(QStringLiteral("InputBox"));
  d.setWindowTitle(QStringLiteral("Entrar valor del paràmetre"));
  d.setLabelText(nom);
  // Wide enough for the whole title beside the title bar's buttons.
  QFont negreta = d.font();
  negreta.setBold(true);
  QStyleOptionTitleBar o;
  o.initFrom(&d);
  o.titleBarFlags = d.windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
  o.text = d.windowTitle();
  // The width of 1000 is only a probe: what the style leaves outside the title label within it is
  // the room its buttons take.
  o.rect = QRect(0, 0, 1000, d.style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, &d));
  const int botons =
      o.rect.width() -
      d.style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, &d).width();
  // Its layout would otherwise bound it to the fields' own width.
  (void)d.sizeHint();
  // QInputDialog builds its layout late, and the sizeHint() call above forces it; before that
  // layout() would be null and the constraint would stay in force.
  if (QLayout* l = d.layout()) l->setSizeConstraint(QLayout::SetDefaultConstraint);
  // A window manager's title bar may carry more buttons than the style's.
  const QFontMetrics fm(negreta);
  // The title needs its bold width plus room for buttons, at least ten line heights. With 100
  // pixels of style buttons and a line height of 16, 160 are kept.
  d.setMinimumWidth(fm.horizontalAdvance(o.text) + std::max(botons, 10 * fm.height()));
  const bool ok = d.exec() == QDialog::Accepted;
  if (cancel) *cancel = !ok;
  return ok ? d.textValue() : QString();
}

void ImprimirTaules::OmplirLlistaCamps() {
  if (cbTaules_->currentText().isEmpty()) return;
  llCampsTriar_->clear();
  // Cleared before the table is read, so if that fails moureCamp() has no stale list and puts no
  // field back among the available ones.
  campsTaula_.clear();
  QStringList camps = campsDeTaula(lectura(), cbTaules_->currentText());
  // The official mode offers no figure of the special set.
  if (estat().ModeOficial)
    camps.removeIf([](const QString& item) {
      // An item reads table, point, field, and is split at its first point: "Apunts.Contrapartida"
      // gives "Apunts" and "Contrapartida".
      const qsizetype punt = item.indexOf(u'.');
      return campEspecial(taulaEsquema(item.left(punt)), item.mid(punt + 1));
    });
  if (camps.isEmpty()) {
    Missatge(QMessageBox::Information, kTitolApp,
             QStringLiteral("No s'ha pogut obrir la taula ") + cbTaules_->currentText() + u'.');
    return;
  }
  // Keeps all offered fields of the table, the already chosen ones included, before those are
  // taken out of the visible list. moureCamp() needs the full set to know whether a returned field
  // belongs to the table on show.
  campsTaula_ = camps;
  const QStringList triats = items(llCamps_);
  camps.removeIf([&triats](const QString& item) { return triats.contains(item); });
  llCampsTriar_->addItems(camps);
  llCampsTriar_->setEnabled(true);
  btAfe_->setEnabled(!camps.isEmpty());
  btTots_->setEnabled(!camps.isEmpty());
}

void ImprimirTaules::moureCamp(QListWidget* de, QListWidget* a, bool tots) {
  // A field the receiving list already holds is not added again; one taken
  // back goes to the available list only while its own table is shown.
  auto moure = [this, a](QListWidgetItem* it) {
    // takeItem() hands the item over, so it must be either added to the other list or deleted. A
    // returned field of another table is deleted, not lost: choosing its table again lists it,
    // since it is no longer in llCamps_.
    if (a->findItems(it->text(), Qt::MatchExactly).isEmpty() &&
        (a != llCampsTriar_ || campsTaula_.contains(it->text())))
      a->addItem(it);
    else
      delete it;
  };
  if (tots) {
    while (de->count() > 0) moure(de->takeItem(0));
  } else if (QListWidgetItem* it = de->currentItem(); it && it->isSelected()) {
    moure(de->takeItem(de->row(it)));
  }
  a->setEnabled(true);
  if (de == llCampsTriar_ || de == llCamps_) actualitzarPas0();
  // Moving a field in or out of the groupings changes what the order rows may offer, so they are
  // emptied. seguent() passes false instead, as it only adds fields.
  if (de == llCampsA_ || de == llAgrupament_) actualitzarPas1(true);
}

void ImprimirTaules::actualitzarPas0() {
  const bool triar = llCampsTriar_->count() > 0, camps = llCamps_->count() > 0;
  btAfe_->setEnabled(triar);
  btTots_->setEnabled(triar);
  btTreure_->setEnabled(camps);
  btCap_->setEnabled(camps);
  btSeguent_[0]->setEnabled(camps);
}

void ImprimirTaules::actualitzarPas1(bool buidarOrdre) {
  btAfeA_->setEnabled(llAgrupament_->count() < kNivellsAgrupament && llCampsA_->count() > 0);
  btTreureA_->setEnabled(llAgrupament_->count() > 0);
  // An emptied order row keeps no direction of its own.
  if (buidarOrdre)
    for (int i = 0; i < kFilesOrdre; ++i) {
      cbOrdre_[i]->clear();
      ckDireccio_[i]->setChecked(false);
    }
  habilitarFiles();
}

// Also empties llCampsA_, which seguent() fills again from the fields that remain. The comparison
// and connective combos keep their choice, as they name no field.
void ImprimirTaules::buidarPassosPosteriors() {
  for (int i = 0; i < kFilesOrdre; ++i) {
    cbOrdre_[i]->clear();
    ckDireccio_[i]->setChecked(false);
  }
  for (int i = 0; i < kFilesFiltre; ++i) {
    cbCampC_[i]->clear();
    teComparat_[i]->clear();
  }
  llAgrupament_->clear();
  llCampsA_->clear();
  habilitarFiles();
}

void ImprimirTaules::prepararResum() {
  CursorEspera espera;
  // The loop indexes the row arrays by this list without a bound of its own, so it relies on
  // campsResum() returning no more than the kFilesTotals names it is asked for.
  const QStringList numerics = campsResum(lectura(), items(llCamps_), kFilesTotals);
  int r = 0;
  for (; r < numerics.size(); ++r) {
    lbCamps_[r]->setText(numerics[r]);
    for (QWidget* w : std::initializer_list<QWidget*>{lbCamps_[r], ckSuma_[r], ckPromig_[r],
                                                      ckMin_[r], ckMax_[r], Line1_[r]})
      w->show();
  }
  for (int i = r; i < kFilesTotals; ++i) {
    for (QWidget* w : std::initializer_list<QWidget*>{lbCamps_[i], ckSuma_[i], ckPromig_[i],
                                                      ckMin_[i], ckMax_[i], Line1_[i]})
      w->hide();
    // A hidden row must not keep a tick, which the user could no longer see or clear.
    for (QCheckBox* c : {ckSuma_[i], ckPromig_[i], ckMin_[i], ckMax_[i]}) c->setChecked(false);
  }
  btOpcionsResum_->setVisible(r > 0);
}

void ImprimirTaules::amuntAvall(int sentit) {
  const int fila = llCampsA_->currentRow();
  if (fila < 0 || !llCampsA_->currentItem()->isSelected()) return;
  const int nova = fila + sentit;
  // At either end the move does nothing: row 0 moved up would be row -1.
  if (nova < 0 || nova >= llCampsA_->count()) return;
  QListWidgetItem* it = llCampsA_->takeItem(fila);
  // The target index holds in both directions because the item is already out. Moving B down in A,
  // B, C leaves A, C, and inserting at 2 gives A, C, B.
  llCampsA_->insertItem(nova, it);
  llCampsA_->setCurrentRow(nova);
}

void ImprimirTaules::omplirFiltre(int fila) {
  cbCampC_[fila]->clear();
  cbCampC_[fila]->addItems(QStringList{kCap, kTots} + items(llCamps_));
  // addItems() on an empty combo makes the first item current, which here is "(Cap)"; the row must
  // read as not chosen until the user picks.
  cbCampC_[fila]->setCurrentIndex(-1);
}

void ImprimirTaules::triatFiltre(int fila) {
  CursorEspera espera;
  // Choosing "(Cap)" closes the gap by moving later fields up, because habilitarFiles() would
  // disable every row after an empty one.
  if (cbCampC_[fila]->currentText() == kCap)
    pujarCamps(cbCampC_, kFilesFiltre, fila, [this](int i) { omplirFiltre(i); });
  habilitarFiles();
}

void ImprimirTaules::omplirOrdre(int fila) {
  cbOrdre_[fila]->clear();
  cbOrdre_[fila]->addItems(QStringList{kCap} + items(llCampsA_));
  cbOrdre_[fila]->setCurrentIndex(-1);
}

void ImprimirTaules::triatOrdre(int fila) {
  CursorEspera espera;
  if (cbOrdre_[fila]->currentText() == kCap)
    pujarCamps(cbOrdre_, kFilesOrdre, fila, [this](int i) { omplirOrdre(i); });
  habilitarFiles();
}

// Row r + 1 is open only when row r holds a field and is open itself. Going upwards, one pass
// carries a closed row to all after it: with rows 0 and 2 filled and row 1 empty, row 1 is open
// while rows 2 and 3 are closed, whatever row 2 holds.
void ImprimirTaules::habilitarFiles() {
  auto ple = [](const QComboBox* c) {
    return !c->currentText().isEmpty() && c->currentText() != kCap;
  };
  for (int r = 0; r + 1 < kFilesFiltre; ++r) {
    const bool on = ple(cbCampC_[r]) && cbCampC_[r]->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{cbCampC_[r + 1], cbComparacio_[r + 1],
                                                      teComparat_[r + 1], cbIO_[r]})
      w->setEnabled(on);
    // A row just opened gets "I" as its connective; one already chosen is kept.
    if (on && cbIO_[r]->currentText().isEmpty()) cbIO_[r]->setCurrentIndex(0);
  }
  for (int r = 0; r + 1 < kFilesOrdre; ++r) {
    const bool on = ple(cbOrdre_[r]) && cbOrdre_[r]->isEnabled();
    cbOrdre_[r + 1]->setEnabled(on);
    ckDireccio_[r + 1]->setEnabled(on);
  }
}

// Tells whether the row's text may stay. A parameter bearing the name of a chosen field is refused
// with a message, and the caller then returns the focus to the box.
bool ImprimirTaules::comprovarParametre(int fila) {
  if (!parametreEsCamp(teComparat_[fila]->text(), items(llCamps_))) return true;
  Missatge(QMessageBox::Information, QStringLiteral("Parametre incorrecte"),
           QStringLiteral("Nom de parametre incorrecte. \nNo pot tenir el nom d'un camp."));
  return false;
}

// Takes a snapshot of the widgets. Each order and filter row is passed on, empty ones too, so
// positions match the form and valorsParametres_ lines up with the filter rows by index.
DefinicioLlistat ImprimirTaules::definicio() const {
  DefinicioLlistat d;
  d.camps = items(llCamps_);
  d.campsA = items(llCampsA_);
  d.agrupament = items(llAgrupament_);
  for (int i = 0; i < kFilesOrdre; ++i)
    d.ordre.append({cbOrdre_[i]->currentText(), ckDireccio_[i]->isChecked()});
  for (int i = 0; i < kFilesFiltre; ++i)
    d.filtre.append({cbCampC_[i]->currentText(), cbComparacio_[i]->currentText(),
                     teComparat_[i]->text(), i > 0 ? cbIO_[i - 1]->currentText() : QString()});
  d.valorsParametres = valorsParametres_;
  d.ambParametres = ambParametres_;
  return d;
}

// Builds the statement from the form, runs it, and only then moves on to the results. Each failure
// shows its own message and returns; a refused value leads back to the filters, where it was
// typed.
void ImprimirTaules::acabar() {
  if (llCamps_->count() == 0) {
    Missatge(QMessageBox::NoIcon, kTitolApp, QStringLiteral("No s'han escollit camps per llistar"));
    mostrarPas(0);
    return;
  }
  // With each field moved to the groupings the list is empty, and it is then refilled with all
  // chosen fields, the grouped ones included.
  if (llCampsA_->count() == 0) llCampsA_->addItems(items(llCamps_));
  Construccio c;
  {
    CursorEspera espera;
    c = construirConsulta(lectura(), definicio());
  }
  switch (c.resultat) {
    case ResultatLlistat::Correcte:
      break;
    case ResultatLlistat::SenseCamps:
      Missatge(QMessageBox::NoIcon, kTitolApp,
               QStringLiteral("No s'han escollit camps per llistar"));
      mostrarPas(0);
      return;
    case ResultatLlistat::MassaComplex:
      Missatge(QMessageBox::NoIcon, kTitolApp, QStringLiteral("Llistat massa complexe"));
      anular();
      return;
    case ResultatLlistat::CampDesconegut:
      buidarResultat();
      Missatge(QMessageBox::Critical, kTitolConsulta,
               QStringLiteral("Algun dels camps o valors escollits no és vàlid per a la base de "
                              "dades."));
      return;
    case ResultatLlistat::ValorIncorrecte:
      // Nothing runs on a criterion other than the one typed.
      buidarResultat();
      Missatge(QMessageBox::Critical, kTitolConsulta, missatgeValorRefusat(c.refusat));
      mostrarPas(2);
      return;
    case ResultatLlistat::SenseRelacions:
      buidarResultat();
      Missatge(QMessageBox::Critical, kTitolConsulta,
               QStringLiteral("No es troben les relacions entre les taules escollides."));
      return;
  }
  // The built text goes through the check again with its values for the "?" marks; it has no row
  // values to pass, hence the empty list. Nothing after this line happens on failure, so the
  // template text and the save button belong to a listing that has run.
  if (!executar(c.consulta.sql, c.consulta.valors, {})) return;
  sqlPlantilla_ = c.sqlPlantilla;
  estat().Sql = c.consulta.sql;
  mostrarPas(3);
  btGuardar_->setEnabled(true);
  btAnterior_[3]->setEnabled(true);
}

// Checks the statement, runs it on the read-only connection and shows its rows. True means that
// grid, column types and consulta_ all belong to this statement; false means that the result has
// been emptied and the user told.
bool ImprimirTaules::executar(const QString& sql, const QVariantList& interrogants,
                              const QStringList& files) {
  CursorEspera espera;
  QSqlDatabase db = lectura();
  ValorRefusat refusat;
  // The company and mode are taken at the moment of the run, so the rows imposed follow the
  // working state and not the text of `sql`.
  std::optional<ConsultaSegura> s = consultaSegura(
      db, sql, interrogants, files, {estat().Empresa, estat().ModeOficial}, &refusat);
  QString error;
  if (s) {
    QSqlQuery q(db);
    if (q.prepare(s->sql) && data::executar(q, s->valors, &error)) {
      // Set before setQuery(), whose reset makes the view ask for data again; with the types of
      // the previous listing it would format and align the new columns wrongly. It must also come
      // before consulta_ takes over `s`.
      tipusColumnes(model_, s->columnes);
      // SQLite does not report the size of a result, so the model reads rows in blocks. Fetching
      // until none remain makes rowCount() the true total, which the record counter shows.
      model_->setQuery(std::move(q));
      while (model_->canFetchMore()) model_->fetchMore();
      if (model_->lastError().type() == QSqlError::NoError) {
        consulta_ = std::move(s);
        // Undoes any hiding done on the previous result, so each new listing starts with all its
        // columns on show.
        for (int c = 0; c < model_->columnCount(); ++c) dbGrid_->setColumnHidden(c, false);
        if (model_->rowCount() > 0) dbGrid_->setCurrentIndex(model_->index(0, 0));
        // Called outright because an empty result sets no current cell and would leave the counter
        // of the previous listing.
        mostrarRegistre();
        return true;
      }
    }
  }
  buidarResultat();
  Missatge(QMessageBox::Critical, kTitolConsulta,
           refusat.camp.isEmpty() && refusat.valor.isEmpty()
               ? QStringLiteral("No s'ha pogut executar la consulta del llistat.")
               : missatgeValorRefusat(refusat));
  return false;
}

// Returns the window to the state without a listing. The model is cleared before
// mostrarRegistre(), which then counts no rows and writes "0\0".
void ImprimirTaules::buidarResultat() {
  model_->clear();
  tipusColumnes(model_, {});
  consulta_.reset();
  btGuardar_->setEnabled(false);
  mostrarRegistre();
}

void ImprimirTaules::mostrarRegistre() {
  const int n = model_->rowCount();
  // A filled grid without a current cell gives row -1, raised to 0 so that the first record is
  // shown: 12 rows read "1\12", and the fifth row "5\12". An empty result keeps -1 and reads as 0.
  const int fila = n == 0 ? -1 : std::max(0, dbGrid_->currentIndex().row());
  lbNR_->setText(QStringLiteral("%1\\%2").arg(fila + 1).arg(n));
}

void ImprimirTaules::columnesVisibles(bool visibles) {
  const QModelIndexList sel = dbGrid_->selectionModel()->selectedColumns();
  if (sel.isEmpty()) return;
  // Works on the whole span from the first to the last selected column. Hidden columns cannot be
  // clicked, so to show them again the user selects their neighbours: with 3 and 4 hidden,
  // selecting 2 and 5 brings both back. Hiding with 2 and 5 selected likewise takes 3 and 4 along.
  int primera = sel.first().column(), darrera = primera;
  for (const QModelIndex& i : sel) {
    primera = std::min(primera, i.column());
    darrera = std::max(darrera, i.column());
  }
  for (int c = primera; c <= darrera; ++c) dbGrid_->setColumnHidden(c, !visibles);
}
