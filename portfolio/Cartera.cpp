#include "portfolio/Cartera.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "data/BaseDades.h"
#include "portfolio/ActualitzarCartera.h"
#include "shell/Buscar.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

namespace {

const bool kRegistrat =
    registrarFinestra(QStringLiteral("Cartera"), [](const QString&) { return new Cartera; });

struct Columna {
  const char* titol;
  const char* camp;
};
const Columna kColumnes[] = {
    {"Factura", "Factura"},
    {"Data Factura", "DataFactura"},
    {"Client", "Codi"},
    {"Nom", "Nom"},
    {"Esp", "Esp"},
    {"Venc.", "Venciment"},
    {"Data Venc.", "DataVenciment"},
    {"Import", "ImportVenciment"},
    {"Cob.", "Cobrada/Pagada"},
    {"Compt.", "Comptabilitzat"},
    {"Descomptat", "Descomptat"},
    {"Ult.Remesa", "UltimaRemesa"},
    {"Remesa", "Remesa"},
    {"Compte Caixa", "CompteCaixa"},
    {"Descomptes", "Descomptes"},
    {"Compte Demores", "CompteDemores"},
    {"Data Reg.", "DataRegistre"},
    {"Tipus Pagament", "TipusPagament"},
};
constexpr int kNumColumnes = static_cast<int>(std::size(kColumnes));

// Numbers and amounts stand right-aligned: invoice, instalment, amount, interest.
bool esXifra(int columna) { return columna == 0 || columna == 5 || columna == 7 || columna == 14; }

QString siNo(bool b) { return b ? QStringLiteral("Sí") : QStringLiteral("No"); }

QString import(double v, int decimals) {
  return QLocale(QLocale::Catalan).toString(v, 'f', decimals);
}

// The box selects its whole text when it gets the focus.
class SeleccionarEnEntrar : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn)
      if (auto* caixa = qobject_cast<QLineEdit*>(o))
        QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
    return false;
  }
};

// Space or Ctrl+Space on the grid toggles the current row in the selection;
// the arrows move, with Shift extending the range.
class TriarFilaAmbTeclat : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() != Qt::Key_Space || (mods != Qt::NoModifier && mods != Qt::ControlModifier))
      return false;
    auto* grid = qobject_cast<QTableWidget*>(o);
    if (!grid || !grid->currentIndex().isValid()) return true;
    grid->selectionModel()->select(grid->currentIndex(),
                                   QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    return true;
  }
};

class CursorEspera {
 public:
  CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

Cartera::Cartera(QWidget* pare) : QWidget(pare), ctx_(ContextCartera::deEstat()) {
  Q_UNUSED(kRegistrat);
  Q_UNUSED(Carregat_);
  setObjectName(QStringLiteral("Cartera"));
  setWindowTitle(QStringLiteral("Control de Cartera"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  auto* g = new QGridLayout(this);
  auto nou = [this](auto* w, const char* nom) {
    w->setObjectName(QString::fromUtf8(nom));
    return w;
  };
  obTipus_[0] = nou(new QRadioButton(QStringLiteral("a Cobrar"), this), "obTipus_0");
  obTipus_[1] = nou(new QRadioButton(QStringLiteral("a Pagar"), this), "obTipus_1");
  obTipus_[0]->setChecked(true);
  ckPCobrar_ = nou(new QCheckBox(QStringLiteral("Pendents de cobrar"), this), "ckPCobrar");
  ckPCobrar_->setChecked(true);
  ckDescomptats_ = nou(new QCheckBox(QStringLiteral("Descomptats"), this), "ckDescomptats");
  ckCobrats_ = nou(new QCheckBox(QStringLiteral("Cobrats"), this), "ckCobrats");
  ckComptabilitzats_ =
      nou(new QCheckBox(QStringLiteral("Veure Comptabilitzats"), this), "ckComptabilitzats");
  ckRemesa_ = nou(new QCheckBox(QStringLiteral("Veure Última Remesa"), this), "ckRemesa");
  ckOficial_ = nou(new QCheckBox(QStringLiteral("Esp"), this), "ckOficial");
  ckOficial_->setToolTip(QStringLiteral("Canviar de factura normal a especial"));
  teClientI_ = nou(new QLineEdit(this), "teClientI");
  teClientF_ = nou(new QLineEdit(this), "teClientF");
  teDataI_ = nou(new CaixaData(this), "teDataI");
  TeDataF_ = nou(new CaixaData(this), "TeDataF");
  teDataVI_ = nou(new CaixaData(this), "teDataVI");
  teDataVF_ = nou(new CaixaData(this), "teDataVF");
  for (CaixaData* c : {teDataI_, TeDataF_, teDataVI_, teDataVF_}) c->setMissatgeInvalida(QString());
  teFacturaI_ = nou(new QLineEdit(this), "teFacturaI");
  teFacturaF_ = nou(new QLineEdit(this), "teFacturaF");
  for (QLineEdit* e : {teFacturaI_, teFacturaF_}) {
    e->setAlignment(Qt::AlignRight);
    e->setMaxLength(10);
  }
  for (QLineEdit* e : {teClientI_, teClientF_}) e->setMaxLength(qMax(1, ctx_.Digits));
  auto* seleccionar = new SeleccionarEnEntrar(this);
  // The date boxes select their text themselves.
  for (QLineEdit* e : {teFacturaI_, teFacturaF_}) e->installEventFilter(seleccionar);
  auto* pic0 = nou(new PicBuscar(this), "picBuscarS_0");
  auto* pic1 = nou(new PicBuscar(this), "picBuscarS_1");
  auto* btActualitzar = nou(new QPushButton(QStringLiteral("···"), this), "btActualitzar");
  btActualitzar->setToolTip(QStringLiteral("Actualitzar criteris"));
  auto* btPI = nou(new QPushButton(QStringLiteral("···"), this), "btPI");
  btPI->setToolTip(QStringLiteral("Busca de nou parametres inicials "));
  auto* btCobrar = nou(new QPushButton(QStringLiteral("&Marcar"), this), "btCobrar");
  btCobrar->setToolTip(QStringLiteral(
      "Actualitzar com a pagat, cobrats o descomptats  els venciments seleccionats"));
  auto* btSortir = nou(new QPushButton(QStringLiteral("Sortir"), this), "btSortir");
  btSortir->setToolTip(QStringLiteral("Tancar el formulari"));
  auto* SelTotGrid = nou(new QPushButton(this), "SelTotGrid");
  SelTotGrid->setToolTip(QStringLiteral("Seleccionar tots els registres"));
  SelTotGrid->setFixedSize(14, 14);
  dbgCartera_ = nou(new QTableWidget(0, kNumColumnes, this), "dbgCartera");
  dbgCartera_->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgCartera_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  dbgCartera_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid; the keys inside it choose rows.
  dbgCartera_->setTabKeyNavigation(false);
  dbgCartera_->installEventFilter(new TriarFilaAmbTeclat(dbgCartera_));
  dbgCartera_->setWordWrap(false);
  for (int i = 0; i < kNumColumnes; ++i)
    dbgCartera_->setHorizontalHeaderItem(
        i, new QTableWidgetItem(QString::fromUtf8(kColumnes[i].titol)));
  lbTotal_ = nou(new QLabel(QStringLiteral("0"), this), "lbTotal");
  lbTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label2_ = nou(new QLabel(QStringLiteral("Client Inicial"), this), "Label2");
  Label3_ = nou(new QLabel(QStringLiteral("Client Final"), this), "Label3");

  g->addWidget(obTipus_[0], 0, 0);
  g->addWidget(obTipus_[1], 1, 0);
  g->addWidget(ckPCobrar_, 0, 1);
  g->addWidget(ckCobrats_, 1, 1);
  g->addWidget(ckDescomptats_, 0, 2);
  g->addWidget(ckComptabilitzats_, 1, 2);
  g->addWidget(ckRemesa_, 0, 3);
  g->addWidget(ckOficial_, 1, 3);
  g->addWidget(Label2_, 2, 0);
  g->addWidget(teClientI_, 2, 1);
  g->addWidget(pic0, 2, 2);
  g->addWidget(Label3_, 3, 0);
  g->addWidget(teClientF_, 3, 1);
  g->addWidget(pic1, 3, 2);
  g->addWidget(new QLabel(QStringLiteral("Data Fact Ini"), this), 2, 3);
  g->addWidget(teDataI_, 2, 4);
  g->addWidget(new QLabel(QStringLiteral("Data Fact Fi"), this), 3, 3);
  g->addWidget(TeDataF_, 3, 4);
  g->addWidget(new QLabel(QStringLiteral("Data Venc. Ini"), this), 2, 5);
  g->addWidget(teDataVI_, 2, 6);
  g->addWidget(new QLabel(QStringLiteral("Data Venc. Fi"), this), 3, 5);
  g->addWidget(teDataVF_, 3, 6);
  g->addWidget(new QLabel(QStringLiteral("Factura Inicial"), this), 2, 7);
  g->addWidget(teFacturaI_, 2, 8);
  g->addWidget(new QLabel(QStringLiteral("Factura Final"), this), 3, 7);
  g->addWidget(teFacturaF_, 3, 8);
  g->addWidget(btActualitzar, 2, 9);
  g->addWidget(btPI, 3, 9);
  g->addWidget(SelTotGrid, 4, 0, Qt::AlignLeft | Qt::AlignBottom);
  g->addWidget(dbgCartera_, 5, 0, 1, 10);
  g->addWidget(new QLabel(QStringLiteral("Total Imports"), this), 6, 6);
  g->addWidget(lbTotal_, 6, 7, 1, 2);
  g->addWidget(btCobrar, 6, 0);
  g->addWidget(btSortir, 6, 9);

  // Only the official set exists in the official mode.
  if (estat().ModeOficial) {
    ckOficial_->hide();
    dbgCartera_->setColumnHidden(4, true);
  }

  connect(obTipus_[0], &QRadioButton::toggled, this, [this](bool) { canviTipus(); });
  auto requeriment = [this](QCheckBox* box, std::function<void()> alMarcar) {
    connect(box, &QCheckBox::clicked, this, [this, box, alMarcar] {
      if (box->isChecked() && alMarcar) alMarcar();
      ActualitzarCriteris();
    });
  };
  requeriment(ckPCobrar_, [this] { ckCobrats_->setChecked(false); });
  requeriment(ckCobrats_, [this] { ckPCobrar_->setChecked(false); });
  requeriment(ckComptabilitzats_, [this] {
    ckCobrats_->setChecked(true);
    ckPCobrar_->setChecked(false);
  });
  requeriment(ckDescomptats_, {});
  requeriment(ckRemesa_, [this] {
    for (QCheckBox* b : {ckDescomptats_, ckPCobrar_, ckCobrats_, ckComptabilitzats_})
      b->setChecked(false);
  });
  requeriment(ckOficial_, {});
  // Enter applies the criteria; some boxes then move on.
  const struct {
    QLineEdit* caixa;
    bool tab;
  } enter[] = {{teClientI_, false}, {teClientF_, false}, {TeDataF_, false},   {teDataI_, true},
               {teDataVI_, false},  {teDataVF_, true},   {teFacturaF_, true}, {teFacturaI_, true}};
  for (const auto& e : enter)
    connect(e.caixa, &QLineEdit::returnPressed, this, [this, tab = e.tab] {
      ActualitzarCriteris();
      if (tab) focusNextChild();
    });
  connect(pic0, &PicBuscar::clicat, this, [this] { buscar(0); });
  connect(pic1, &PicBuscar::clicat, this, [this] { buscar(1); });
  connect(btActualitzar, &QPushButton::clicked, this, &Cartera::ActualitzarCriteris);
  connect(btPI, &QPushButton::clicked, this, &Cartera::BuscarParametresInicials);
  connect(btCobrar, &QPushButton::clicked, this, &Cartera::Marcar);
  connect(btSortir, &QPushButton::clicked, this, &QWidget::close);
  connect(SelTotGrid, &QPushButton::clicked, this, &Cartera::seleccionarTot);
  connect(dbgCartera_->horizontalHeader(), &QHeaderView::sectionClicked, this, &Cartera::ordenar);

  AplicarColors(this);
  BuscarParametresInicials();
  ActualitzarCriteris();
  Carregat_ = true;
}

CriterisCartera Cartera::criteris() const {
  CriterisCartera c;
  c.Cobrar = obTipus_[0]->isChecked();
  c.Especial = !estat().ModeOficial && ckOficial_->isChecked();
  c.PCobrar = ckPCobrar_->isChecked();
  c.Descomptats = ckDescomptats_->isChecked();
  c.Cobrats = ckCobrats_->isChecked();
  c.Comptabilitzats = ckComptabilitzats_->isChecked();
  c.Remesa = ckRemesa_->isChecked();
  c.ClientI = teClientI_->text();
  c.ClientF = teClientF_->text();
  c.FacturaI = teFacturaI_->text();
  c.FacturaF = teFacturaF_->text();
  c.DataI = teDataI_->text();
  c.DataF = TeDataF_->text();
  c.DataVI = teDataVI_->text();
  c.DataVF = teDataVF_->text();
  return c;
}

void Cartera::ActualitzarCriteris() {
  const CriterisCartera c = criteris();
  QString error;
  files_ = llistarCartera(ctx_, c, CampOrdre_, &error);
  if (!error.isEmpty())
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"), error, QMessageBox::Ok, this);
  dbgCartera_->clearSelection();
  dbgCartera_->setRowCount(static_cast<int>(files_.size()));
  for (int r = 0; r < files_.size(); ++r) {
    const Venciment& v = files_.at(r);
    const QStringList cel{QString::number(v.Factura),
                          textData(v.DataFactura),
                          v.Codi,
                          v.Nom,
                          siNo(v.Esp),
                          QString::number(v.NumVenciment),
                          textData(v.DataVenciment),
                          import(v.Import, ctx_.Decimals),
                          siNo(v.Cobrada),
                          siNo(v.Comptabilitzat),
                          siNo(v.Descomptat),
                          siNo(v.UltimaRemesa),
                          v.Remesa,
                          v.CompteCaixa,
                          textImportCartera(v.Descomptes, ctx_.Decimals),
                          v.CompteDemores,
                          v.DataRegistre,
                          v.TipusPagament};
    for (int i = 0; i < kNumColumnes; ++i) {
      auto* item = new QTableWidgetItem(cel.at(i));
      if (esXifra(i)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      dbgCartera_->setItem(r, i, item);
    }
  }
  // Names on one line, as wide as the longest listed.
  dbgCartera_->resizeColumnToContents(3);
  dbgCartera_->setColumnWidth(
      3, qMax(dbgCartera_->columnWidth(3), dbgCartera_->fontMetrics().averageCharWidth() * 30));
  lbTotal_->setText(import(totalCartera(ctx_, c), ctx_.Decimals));
}

void Cartera::BuscarParametresInicials() {
  CursorEspera espera;
  const ParametresInicials p =
      parametresInicials(ctx_, obTipus_[0]->isChecked(), criteris().Especial);
  teDataI_->setText(p.DataI);
  TeDataF_->setText(p.DataF);
  teDataVI_->setText(p.DataVI);
  teDataVF_->setText(p.DataVF);
  teFacturaI_->setText(p.FacturaI);
  teFacturaF_->setText(p.FacturaF);
}

void Cartera::canviTipus() {
  const bool cobrar = obTipus_[0]->isChecked();
  ckCobrats_->setText(cobrar ? QStringLiteral("Cobrats") : QStringLiteral("Pagats"));
  ckPCobrar_->setText(cobrar ? QStringLiteral("Pendents de cobrar")
                             : QStringLiteral("Pendents de pagar"));
  Label2_->setText(cobrar ? QStringLiteral("Client Inicial") : QStringLiteral("Proveïdor Inicial"));
  Label3_->setText(cobrar ? QStringLiteral("Client Final") : QStringLiteral("Proveïdor Final"));
  teClientI_->clear();
  teClientF_->clear();
  dbgCartera_->horizontalHeaderItem(2)->setText(QStringLiteral("Client"));
  dbgCartera_->horizontalHeaderItem(8)->setText(QStringLiteral("Cob."));
  BuscarParametresInicials();
  ActualitzarCriteris();
}

void Cartera::ordenar(int columna) {
  if (columna < 0 || columna >= kNumColumnes) return;
  CursorEspera espera;
  CampOrdre_ = QString::fromUtf8(kColumnes[columna].camp);
  for (int i = 0; i < kNumColumnes; ++i) {
    QTableWidgetItem* h = dbgCartera_->horizontalHeaderItem(i);
    if (h->text().endsWith(u'*')) h->setText(h->text().chopped(2));
  }
  QTableWidgetItem* h = dbgCartera_->horizontalHeaderItem(columna);
  h->setText(h->text() + QStringLiteral(" *"));
  ActualitzarCriteris();
}

void Cartera::seleccionarTot() {
  CursorEspera espera;
  dbgCartera_->setUpdatesEnabled(false);
  dbgCartera_->selectAll();
  if (dbgCartera_->rowCount() > 0) dbgCartera_->scrollToTop();
  dbgCartera_->setFocus();
  dbgCartera_->setUpdatesEnabled(true);
}

void Cartera::buscar(int index) {
  QLineEdit* caixa = index == 0 ? teClientI_ : teClientF_;
  const bool cobrar = obTipus_[0]->isChecked();
  ParametresBuscar p;
  p.SQL = cobrar ? QStringLiteral(
                       "SELECT \"Empresa\", \"CodiDeClient\" AS \"Codi\", \"Nom\" FROM "
                       "\"Clients\" WHERE \"Empresa\" = ?")
                 : QStringLiteral(
                       "SELECT \"Empresa\", \"CodiDeProveïdor\" AS \"Codi\", \"Nom\" "
                       "FROM \"Proveïdors\" WHERE \"Empresa\" = ?");
  p.valors = {ctx_.DadesEmpresa};
  p.Ordre = cobrar ? QStringLiteral("CodiDeClient") : QStringLiteral("CodiDeProveïdor");
  p.Mida1 = 1000;
  p.Titol = QStringLiteral("Buscar subcomptes");
  p.Busca = caixa->text().trimmed();
  p.CamiTemp = ::data::kConnFacturacio;
  caixa->setText(Buscar(p, this));
}

void Cartera::Marcar() {
  QList<Venciment> seleccio;
  {
    CursorEspera espera;
    // Rows in the order they were selected.
    for (const QModelIndex& i : dbgCartera_->selectionModel()->selectedRows())
      if (i.row() >= 0 && i.row() < files_.size()) seleccio << files_.at(i.row());
    QString error;
    if (!omplirSeleccio(ctx_, seleccio, &error)) {
      Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"), error, QMessageBox::Ok, this);
      return;
    }
  }
  const CriterisCartera c = criteris();
  const QString refus = comprovarSeleccio(ctx_, seleccio, c.Especial);
  if (!refus.isEmpty()) {
    Missatge(QMessageBox::Information, QStringLiteral("Tessimor"), refus, QMessageBox::Ok, this);
    return;
  }
  bool desc = false;
  for (const Venciment& v : seleccio) desc = desc || v.Descomptat;
  ActualitzarCartera::Engegar(c.Cobrar, desc, this);
  ActualitzarCriteris();
}
