#include "journal/BuscarCriteris.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/BaseDades.h"
#include "journal/Assentament.h"
#include "journal/Assentaments.h"
#include "ledger/MajorLogica.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");

BuscarCriteris::ObridorAssentament& obridor() {
  static BuscarCriteris::ObridorAssentament o;
  return o;
}

QPushButton* boto(QWidget* pare, const char* nom, const QString& text, const QString& consell) {
  auto* b = new QPushButton(text, pare);
  b->setObjectName(QString::fromUtf8(nom));
  b->setToolTip(consell);
  return b;
}

void informar(QWidget* pare, const QString& text) {
  Missatge(QMessageBox::Information, kTitol, text, QMessageBox::Ok, pare);
}

// Widens every column of `g` to its heading and its texts, never below the
// design widths `amples` (twips).
void ajustarColumnes(QTableWidget* g, const int* amples, int n) {
  for (int c = 0; c < g->columnCount(); ++c) {
    int ample = c < n ? pixels(amples[c]) : 0;
    ample = qMax(ample, g->horizontalHeader()->sectionSizeHint(c));
    ample = qMax(ample, static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(c));
    g->setColumnWidth(c, ample);
  }
}

struct Cursor {
  Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Cursor() { QApplication::restoreOverrideCursor(); }
};

const bool kRegistrat = registrarFinestra(QStringLiteral("BuscarCriteris"),
                                          [](const QString&) { return new BuscarCriteris; });

}  // namespace

void BuscarCriteris::setObridorAssentament(ObridorAssentament o) { obridor() = std::move(o); }

BuscarCriteris::BuscarCriteris(QWidget* pare) : QWidget(pare) {
  Cursor cursor;
  setObjectName(QStringLiteral("BuscarCriteris"));
  setWindowTitle(QStringLiteral("Buscar assentaments per criteris"));
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint);
  auto* arrel = new QVBoxLayout(this);

  panellCriteris_ = new QFrame(this);
  panellCriteris_->setFrameShape(QFrame::StyledPanel);
  auto* capa = new QHBoxLayout(panellCriteris_);
  auto* esquerra = new QVBoxLayout;
  esquerra->addWidget(new QLabel(QStringLiteral("Criteris"), panellCriteris_));
  gdlCondicions_ = new QTableWidget(panellCriteris_);
  gdlCondicions_->setObjectName(QStringLiteral("gdlCondicions"));
  esquerra->addWidget(gdlCondicions_);
  capa->addLayout(esquerra, 1);
  auto* botons = new QVBoxLayout;
  auto* btAfegir = boto(panellCriteris_, "btAfegir", QStringLiteral("&Afegir"),
                        QStringLiteral("Afegir nou criteri"));
  auto* btEditar = boto(panellCriteris_, "btEditar", QStringLiteral("&Editar"),
                        QStringLiteral("Editar el criteri selccionat"));
  auto* btEliminar = boto(panellCriteris_, "btEliminar", QStringLiteral("E&liminar"),
                          QStringLiteral("Eliminar criteri selccionat"));
  btFiltrar_ = boto(panellCriteris_, "btFiltrar", QStringLiteral("&Filtrar"),
                    QStringLiteral("Filtra els assentaments segons els criteris especificats"));
  auto* btSortir = boto(panellCriteris_, "btSortir", QStringLiteral("&Cancelar"),
                        QStringLiteral("Tancar finestra"));
  btSortir->setProperty("index", 1);
  for (QPushButton* b : {btAfegir, btEditar, btEliminar, btFiltrar_, btSortir})
    botons->addWidget(b);
  botons->addStretch();
  capa->addLayout(botons);
  arrel->addWidget(panellCriteris_);

  panellCriteri_ = new QFrame(this);
  panellCriteri_->setFrameShape(QFrame::StyledPanel);
  auto* fila = new QHBoxLayout(panellCriteri_);
  cbEnllac_ = new QComboBox(panellCriteri_);
  cbEnllac_->setObjectName(QStringLiteral("cbEnllaç"));
  cbEnllac_->addItems({QStringLiteral("I"), QStringLiteral("O")});
  cbCamp_ = new QComboBox(panellCriteri_);
  cbCamp_->setObjectName(QStringLiteral("cbCamp"));
  cbCamp_->addItems(campsCriteri());
  cbCondicio_ = new QComboBox(panellCriteri_);
  cbCondicio_->setObjectName(QStringLiteral("cbCondicio"));
  cbCondicio_->addItems(itemsCondicio());
  teValor_ = new QLineEdit(panellCriteri_);
  teValor_->setObjectName(QStringLiteral("teValor"));
  teValor_->setMinimumWidth(pixels(3000));
  TextLliure(teValor_);
  auto* btOk = boto(panellCriteri_, "btOk", QStringLiteral("OK"), QString());
  fila->addWidget(cbEnllac_);
  fila->addWidget(new QLabel(QStringLiteral("Camp"), panellCriteri_));
  fila->addWidget(cbCamp_);
  fila->addWidget(new QLabel(QStringLiteral("Condició"), panellCriteri_));
  fila->addWidget(cbCondicio_);
  fila->addWidget(new QLabel(QStringLiteral("Valor"), panellCriteri_));
  fila->addWidget(teValor_, 1);
  fila->addWidget(btOk);
  arrel->addWidget(panellCriteri_);

  panellResultats_ = new QFrame(this);
  panellResultats_->setFrameShape(QFrame::StyledPanel);
  auto* res = new QVBoxLayout(panellResultats_);
  res->addWidget(new QLabel(QStringLiteral("Resultats filtre ..."), panellResultats_));
  gdlResultats_ = new QTableWidget(panellResultats_);
  gdlResultats_->setTabKeyNavigation(false);
  gdlResultats_->setObjectName(QStringLiteral("gdlResultats"));
  gdlResultats_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdlResultats_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gdlResultats_->verticalHeader()->hide();
  res->addWidget(gdlResultats_, 1);
  auto* peu = new QHBoxLayout;
  auto* dtApunts = new QLabel(QStringLiteral("Apunts"), panellResultats_);
  dtApunts->setObjectName(QStringLiteral("dtApunts"));
  dtApunts->setFrameShape(QFrame::Panel);
  peu->addWidget(dtApunts, 1);
  auto* btAssentament = boto(panellResultats_, "btAssentament", QStringLiteral("Assentament"),
                             QStringLiteral("Veure l'assentament activat"));
  auto* btSaldosM = boto(panellResultats_, "btSaldosM", QStringLiteral("Saldos"),
                         QStringLiteral("Veure un resum mensual del subcompte activat"));
  auto* btMajor = boto(panellResultats_, "btMajor", QStringLiteral("Major"),
                       QStringLiteral("Veure el major del subcompte activat"));
  auto* btImprimir = boto(panellResultats_, "btImprimir", QStringLiteral("Imprimir"),
                          QStringLiteral("Imprimir resultats del filtre"));
  btImprimir->setEnabled(false);
  for (QPushButton* b : {btAssentament, btSaldosM, btMajor, btImprimir}) peu->addWidget(b);
  res->addLayout(peu);
  arrel->addWidget(panellResultats_, 1);

  connect(btAfegir, &QPushButton::clicked, this, &BuscarCriteris::afegir);
  connect(btEditar, &QPushButton::clicked, this, &BuscarCriteris::editar);
  connect(btEliminar, &QPushButton::clicked, this, &BuscarCriteris::eliminar);
  connect(btFiltrar_, &QPushButton::clicked, this, &BuscarCriteris::filtrar);
  connect(btSortir, &QPushButton::clicked, this, &QWidget::close);
  connect(btOk, &QPushButton::clicked, this, &BuscarCriteris::acceptar);
  connect(btAssentament, &QPushButton::clicked, this, &BuscarCriteris::veureAssentament);
  connect(btMajor, &QPushButton::clicked, this, &BuscarCriteris::veureMajor);
  connect(btSaldosM, &QPushButton::clicked, this, &BuscarCriteris::veureSaldos);
  cbCamp_->installEventFilter(this);
  cbCondicio_->installEventFilter(this);

  PrepararCondicions();
  PrepararResultats();
  obrirPanell(false);
  executar(consultaBuida(estat().Empresa));
  resize(pixels(9600), pixels(7000));
  InstallarConvencions(this);
  AplicarColors(this);
}

void BuscarCriteris::PrepararCondicions() {
  gdlCondicions_->setColumnCount(4);
  gdlCondicions_->setRowCount(1);
  gdlCondicions_->setHorizontalHeaderLabels({QStringLiteral("Enllaç"), QStringLiteral("Camp"),
                                             QStringLiteral("Condició"), QStringLiteral("Valor")});
  gdlCondicions_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  const int amples[] = {500, 2000, 1000, 3000};
  ajustarColumnes(gdlCondicions_, amples, 4);
  gdlCondicions_->verticalHeader()->hide();
  gdlCondicions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdlCondicions_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gdlCondicions_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Whole rows, never typed into: Tab goes on to the buttons.
  gdlCondicions_->setTabKeyNavigation(false);
  gdlCondicions_->setCurrentCell(0, 0);
}

void BuscarCriteris::PrepararResultats() {
  gdlResultats_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

bool BuscarCriteris::esDarreraFila() const {
  return gdlCondicions_->currentRow() < 0 ||
         gdlCondicions_->currentRow() >= gdlCondicions_->rowCount() - 1;
}

QList<Criteri> BuscarCriteris::criteris() const {
  QList<Criteri> r;
  auto cela = [this](int f, int c) {
    const QTableWidgetItem* i = gdlCondicions_->item(f, c);
    return i ? i->text() : QString();
  };
  for (int f = 0; f < gdlCondicions_->rowCount() - 1; ++f)
    r << Criteri{cela(f, 0), cela(f, 1), cela(f, 2), cela(f, 3)};
  return r;
}

void BuscarCriteris::posarFila(int fila, const Criteri& c) {
  const QString textos[] = {c.Enllac, c.Camp, c.Condicio, c.Valor};
  for (int col = 0; col < 4; ++col) {
    auto* item = new QTableWidgetItem(textos[col]);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gdlCondicions_->setItem(fila, col, item);
  }
  // A long value widens its column rather than being cut.
  const auto* vista = static_cast<const QAbstractItemView*>(gdlCondicions_);
  gdlCondicions_->setColumnWidth(3,
                                 qMax(gdlCondicions_->columnWidth(3), vista->sizeHintForColumn(3)));
}

void BuscarCriteris::obrirPanell(bool obert) {
  panellCriteri_->setEnabled(obert);
  panellCriteris_->setEnabled(!obert);
  panellResultats_->setEnabled(!obert);
  if (!obert) {
    filaEditada_ = -1;
    cbEnllac_->setCurrentIndex(-1);
    cbCamp_->setCurrentIndex(-1);
    cbCondicio_->setCurrentIndex(-1);
    teValor_->clear();
    return;
  }
  // The first criterion has no link to a criterion before it.
  const bool primer = filaEditada_ == 0;
  cbEnllac_->setEnabled(!primer);
  if (primer) {
    cbCamp_->setFocus();
  } else {
    if (cbEnllac_->currentIndex() < 0) cbEnllac_->setCurrentIndex(0);
    cbEnllac_->setFocus();
  }
}

void BuscarCriteris::afegir() {
  const int noves = gdlCondicions_->rowCount();
  gdlCondicions_->setRowCount(noves + 1);
  filaEditada_ = noves - 1;
  gdlCondicions_->setCurrentCell(filaEditada_, 0);
  cbEnllac_->setCurrentIndex(-1);
  afegint_ = true;
  obrirPanell(true);
}

void BuscarCriteris::editar() {
  if (esDarreraFila()) {
    informar(this, kLiniaNoCreada);
    return;
  }
  filaEditada_ = gdlCondicions_->currentRow();
  const Criteri c = criteris().at(filaEditada_);
  cbEnllac_->setCurrentIndex(c.Enllac.isEmpty() ? -1 : cbEnllac_->findText(c.Enllac));
  cbCamp_->setCurrentIndex(cbCamp_->findText(c.Camp));
  int item = -1;
  for (int i = 0; i < itemsCondicio().size(); ++i)
    if (condicioDeItem(itemsCondicio().at(i)) == c.Condicio) item = i;
  cbCondicio_->setCurrentIndex(item);
  teValor_->setText(c.Valor);
  afegint_ = false;
  obrirPanell(true);
}

void BuscarCriteris::eliminar() {
  if (esDarreraFila()) {
    informar(this, kLiniaNoCreada);
    return;
  }
  gdlCondicions_->removeRow(gdlCondicions_->currentRow());
}

void BuscarCriteris::acceptar() {
  if (cbCamp_->currentIndex() < 0 || cbCondicio_->currentIndex() < 0) {
    informar(this, kCampsBlanc);
    return;
  }
  Criteri c;
  if (filaEditada_ > 0)
    c.Enllac = cbEnllac_->currentIndex() < 0 ? QStringLiteral("I") : cbEnllac_->currentText();
  c.Camp = cbCamp_->currentText();
  c.Condicio = condicioDeItem(cbCondicio_->currentText());
  c.Valor = teValor_->text();
  posarFila(filaEditada_, c);
  obrirPanell(false);
  btFiltrar_->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
  btFiltrar_->setFocus();
}

void BuscarCriteris::omplirCamp() {
  if (cbCamp_->currentIndex() < 0) cbCamp_->setCurrentIndex(0);
}

bool BuscarCriteris::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::FocusIn && (objecte == cbCamp_ || objecte == cbCondicio_)) omplirCamp();
  return QWidget::eventFilter(objecte, e);
}

// Escape while a criterion is open drops the edit and goes back to the list,
// where it leaves the window through "Cancelar".
void BuscarCriteris::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier &&
      panellCriteri_->isEnabled()) {
    if (afegint_ && filaEditada_ >= 0) gdlCondicions_->removeRow(filaEditada_);
    obrirPanell(false);
    gdlCondicions_->setFocus();
    return;
  }
  QWidget::keyPressEvent(e);
}

void BuscarCriteris::filtrar() {
  QList<Criteri> llista = criteris();
  if (llista.isEmpty()) {
    informar(this, kNoHiHaCriteris);
    return;
  }
  const EstatTreball& e = estat();
  ConsultaCriteris consulta;
  bool fet = false;
  {
    Cursor cursor;
    fet = construirConsulta(llista, e.Empresa, e.AnyTreball, e.ModeOficial, QDate::currentDate(),
                            &consulta);
    // The defaults of blank values stay in the grid, for the next filter too.
    for (int f = 0; f < llista.size(); ++f) {
      QTableWidgetItem* valor = gdlCondicions_->item(f, 3);
      if (valor && valor->text() != llista[f].Valor) valor->setText(llista[f].Valor);
    }
    fet = fet && executar(consulta);
  }
  if (!fet) {
    informar(this, kFiltreFallit);
    return;
  }
  btFiltrar_->setStyleSheet(QString());
}

bool BuscarCriteris::executar(const ConsultaCriteris& c) {
  QSqlQuery q(estat().BDComptabilitat());
  q.setForwardOnly(true);
  q.prepare(c.Sql);
  if (!data::executar(q, c.Valors)) return false;
  const QSqlRecord r = q.record();
  const int decimals = estat().DecimalsTreball;
  auto esImport = [&r](int col) {
    return r.fieldName(col) == QLatin1String("Deure") || r.fieldName(col) == QLatin1String("Haver");
  };
  QList<QStringList> files;
  while (q.next()) {
    QStringList fila;
    for (int col = 0; col < r.count(); ++col) {
      const QVariant v = q.value(col);
      const QString nom = r.fieldName(col);
      if (v.isNull())
        fila << QString();
      else if (nom == QLatin1String("Data"))
        fila << textData(data::dataDeSql(v));
      else if (esImport(col))
        fila << textImportTreball(v.toDouble(), decimals);
      else
        fila << v.toString();
    }
    files << fila;
  }
  if (q.lastError().isValid()) return false;
  gdlResultats_->clear();
  gdlResultats_->setColumnCount(r.count());
  QStringList capcaleres;
  for (int col = 0; col < r.count(); ++col) capcaleres << r.fieldName(col);
  gdlResultats_->setHorizontalHeaderLabels(capcaleres);
  gdlResultats_->setRowCount(static_cast<int>(files.size()));
  for (int f = 0; f < files.size(); ++f)
    for (int col = 0; col < files[f].size(); ++col) {
      auto* item = new QTableWidgetItem(files[f][col]);
      if (esImport(col)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      gdlResultats_->setItem(f, col, item);
    }
  const int amples[] = {800, 800, 600, 1000, 1000, 1000, 1500, 1000, 1000};
  ajustarColumnes(gdlResultats_, amples, 9);
  if (!files.isEmpty()) gdlResultats_->setCurrentCell(0, 0);
  return true;
}

QString BuscarCriteris::celaResultat(int columna) const {
  const int fila = gdlResultats_->currentRow();
  const QTableWidgetItem* i = fila < 0 ? nullptr : gdlResultats_->item(fila, columna);
  return i ? i->text().trimmed() : QString();
}

void BuscarCriteris::veureAssentament() {
  const QString ass = celaResultat(1);
  if (ass.isEmpty()) return;
  const bool espe = !estat().ModeOficial && celaResultat(3) == QLatin1String("ESP");
  if (obridor()) {
    obridor()(ass.toInt(), espe);
    return;
  }
  // A journal window of its own, so that an entry being typed elsewhere stays.
  auto* finestra = new Assentaments;
  finestra->Engegar(ass.toInt(), espe);
}

void BuscarCriteris::veureMajor() {
  const QString subc = celaResultat(columnaSubcompteResultat(estat().ModeOficial));
  if (subc.isEmpty()) return;
  // Full ranges and no dates: the ledger takes the working year.
  ledger::ArgumentsMajor a;
  a.Subc = subc;
  a.AssI = 1;
  a.AssF = 9999999;
  a.DocI = a.ProjectI = a.DataI = a.DataF = QString();
  a.DocF = a.ProjectF = QStringLiteral("ZZZZZ");
  EngegarPerDefecte(QStringLiteral("MajorSubcompte"), ledger::modeMajor(a));
}

void BuscarCriteris::veureSaldos() {
  const QString subc = celaResultat(columnaSubcompteResultat(estat().ModeOficial));
  if (!subc.isEmpty()) EngegarPerDefecte(QStringLiteral("SaldosMensuals"), subc);
}
