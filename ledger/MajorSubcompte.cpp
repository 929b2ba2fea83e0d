#include "ledger/MajorSubcompte.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "journal/Assentament.h"
#include "journal/Assentaments.h"
#include "shell/Buscar.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

using namespace ledger;

namespace {

MajorSubcompte::ObridorAssentament& obridor() {
  static MajorSubcompte::ObridorAssentament o;
  return o;
}

// A new window each call; one that Engegar did not show is dropped.
const bool registrat =
    registrarFinestra(QStringLiteral("MajorSubcompte"), [](const QString& mode) -> QWidget* {
      auto* w = new MajorSubcompte;
      w->Engegar(mode);
      if (w->descarregat()) return nullptr;
      if (!w->mostrat()) {
        delete w;
        return nullptr;
      }
      return w;
    });

class RestaurarPunter {
 public:
  RestaurarPunter() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RestaurarPunter() { QApplication::restoreOverrideCursor(); }
};

QString dosDigits(int any) { return QStringLiteral("%1").arg(any % 100, 2, 10, QChar(u'0')); }

QLineEdit* caixa(QWidget* pare, const char* nom, const QString& text, int mida) {
  auto* c = new QLineEdit(text, pare);
  c->setObjectName(QString::fromLatin1(nom));
  c->setMaxLength(mida);
  return c;
}

QLabel* total(QWidget* pare, const char* nom) {
  auto* l = new QLabel(QStringLiteral("0"), pare);
  l->setObjectName(QString::fromLatin1(nom));
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(pixels(1500));
  return l;
}

}  // namespace

void MajorSubcompte::setObridorAssentament(ObridorAssentament o) { obridor() = std::move(o); }

MajorSubcompte::MajorSubcompte(QWidget* pare) : QWidget(pare) {
  Q_UNUSED(registrat);
  setObjectName(QStringLiteral("MajorSubcompte"));
  setWindowTitle(QStringLiteral("Major subcompte"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  Toolbar1_ = new QToolBar(this);
  Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  const struct {
    const char* clau;
    const char* ajuda;
    void (MajorSubcompte::*accio)();
  } botons[] = {
      {"Assent", "Veure l'assentament seleccionat", &MajorSubcompte::veureAssentament},
      {"Saldos", "Veure sumes de saldos per mesos", &MajorSubcompte::veureSaldos},
      {"Anterior", "Veure el major de l'anterior subcompte", &MajorSubcompte::AnteriorSubcompte},
      {"Seguent", "Veure el  major del següent subcompte", &MajorSubcompte::SeguentSubcompte},
      {"Actualitzar", "Actualitzar les dades segons els criteris marcats",
       &MajorSubcompte::actualitzarCriteri},
      {"Sortir", "Tancar", &MajorSubcompte::descarregar},
  };
  for (const auto& b : botons) {
    QAction* a = Toolbar1_->addAction(QString::fromLatin1(b.clau));
    a->setObjectName(QString::fromLatin1(b.clau));
    a->setToolTip(QString::fromUtf8(b.ajuda));
    connect(a, &QAction::triggered, this, b.accio);
  }

  const int any = estat().AnyTreball;
  teSubc_ = caixa(this, "teSubc", QString(), qMax<int>(1, estat().DigitsComptabilitat));
  teDataI_ = new CaixaData(this);
  teDataI_->setObjectName(QStringLiteral("teDataI"));
  teDataI_->setText(QStringLiteral("01/01/") + dosDigits(any));
  teDataF_ = new CaixaData(this);
  teDataF_->setObjectName(QStringLiteral("teDataF"));
  teDataF_->setText(QStringLiteral("31/12/") + dosDigits(any));
  teAssI_ = caixa(this, "teAssI", QStringLiteral("1"), 10);
  teAssF_ = caixa(this, "teAssF", QStringLiteral("999999"), 10);
  teAssI_->setAlignment(Qt::AlignRight);
  teAssF_->setAlignment(Qt::AlignRight);
  teDocI_ = caixa(this, "teDocI", QString(), 10);
  teDocF_ = caixa(this, "teDocF", QStringLiteral("ZZZ"), 10);
  teProjectI_ = caixa(this, "teProjectI", QString(), 10);
  teProjectF_ = caixa(this, "teProjectF", QStringLiteral("ZZZ"), 10);
  teText_ = caixa(this, "teText", QString(), 32767);
  teText_->setToolTip(QStringLiteral("Intro per buscar"));
  TextLliure(teText_);
  const int indexos[3] = {2, 3, 4};
  for (size_t i = 0; i < 3; ++i) {
    picBuscarS_[i] = new PicBuscar(this);
    picBuscarS_[i]->setObjectName(QStringLiteral("picBuscarS(%1)").arg(indexos[i]));
  }
  connect(picBuscarS_[0], &PicBuscar::clicat, this, [this] { buscarProjecte(teProjectI_); });
  connect(picBuscarS_[1], &PicBuscar::clicat, this, [this] { buscarProjecte(teProjectF_); });
  connect(picBuscarS_[2], &PicBuscar::clicat, this, &MajorSubcompte::buscarSubcompte);
  btActCriteri_ = new QPushButton(this);
  btActCriteri_->setObjectName(QStringLiteral("btActCriteri"));
  btActCriteri_->setToolTip(QStringLiteral("Actualitzar criteri de busqueda"));
  btActCriteri_->hide();
  connect(btActCriteri_, &QPushButton::clicked, this, &MajorSubcompte::actualitzarCriteri);

  auto* panell = new QGridLayout;
  auto etiqueta = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
  panell->addWidget(etiqueta("Subcompte"), 1, 0);
  auto* subc = new QHBoxLayout;
  subc->addWidget(teSubc_);
  subc->addWidget(picBuscarS_[2]);
  panell->addLayout(subc, 1, 1);
  panell->addWidget(etiqueta("Inicial"), 0, 3);
  panell->addWidget(etiqueta("Final"), 0, 4);
  panell->addWidget(etiqueta("Data Inicial:"), 1, 2);
  panell->addWidget(teDataI_, 1, 3);
  panell->addWidget(teDataF_, 1, 4);
  panell->addWidget(etiqueta("Assentament"), 2, 2);
  panell->addWidget(teAssI_, 2, 3);
  panell->addWidget(teAssF_, 2, 4);
  panell->addWidget(etiqueta("Inicial"), 0, 6);
  panell->addWidget(etiqueta("Final"), 0, 7);
  panell->addWidget(etiqueta("Document"), 1, 5);
  panell->addWidget(teDocI_, 1, 6);
  panell->addWidget(teDocF_, 1, 7);
  panell->addWidget(etiqueta("Projecte"), 2, 5);
  auto* projI = new QHBoxLayout;
  projI->addWidget(teProjectI_);
  projI->addWidget(picBuscarS_[0]);
  auto* projF = new QHBoxLayout;
  projF->addWidget(teProjectF_);
  projF->addWidget(picBuscarS_[1]);
  panell->addLayout(projI, 2, 6);
  panell->addLayout(projF, 2, 7);
  panell->addWidget(etiqueta("Buscar ..."), 2, 0);
  panell->addWidget(teText_, 2, 1);

  const QStringList capcaleres = capcaleresMajor(estat().ModeOficial);
  gdLinies_ = new QTableWidget(0, static_cast<int>(capcaleres.size()), this);
  gdLinies_->setObjectName(QStringLiteral("gdLinies"));
  gdLinies_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdLinies_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gdLinies_->setSelectionMode(QAbstractItemView::SingleSelection);
  gdLinies_->verticalHeader()->hide();
  gdLinies_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  gdLinies_->horizontalHeader()->setFixedHeight(pixels(350));
  // The last column takes whatever width the others leave.
  gdLinies_->horizontalHeader()->setStretchLastSection(true);
  gdLinies_->setHorizontalHeaderLabels(capcaleres);
  connect(gdLinies_, &QTableWidget::cellDoubleClicked, this, [this] { veureAssentament(); });

  lbDeure_ = total(this, "lbDeure");
  lbHaver_ = total(this, "lbHaver");
  lbSaldo_ = total(this, "lbSaldo");
  auto* totals = new QHBoxLayout;
  totals->addStretch();
  for (auto [text, l] :
       {std::pair{"Deure", lbDeure_}, std::pair{"Haver", lbHaver_}, std::pair{"Saldo", lbSaldo_}}) {
    totals->addWidget(etiqueta(text));
    totals->addWidget(l);
  }

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(Toolbar1_);
  capa->addLayout(panell);
  capa->addWidget(gdLinies_, 1);
  capa->addLayout(totals);

  // Wide enough for the columns as a filling leaves them, beside a vertical
  // scroll bar; then the widths of loading.
  posarAmplades(false);
  posarAmplades(true);
  int ample = 2 * gdLinies_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
              capa->contentsMargins().left() + capa->contentsMargins().right();
  for (int c = 0; c < gdLinies_->columnCount(); ++c) ample += gdLinies_->columnWidth(c);
  setFixedSize(ample, 460);
  posarAmplades(false);

  InstallarConvencions(this);
  // Enter in any box of the panel also refreshes.
  for (QLineEdit* c : {static_cast<QLineEdit*>(teSubc_), static_cast<QLineEdit*>(teDataI_),
                       static_cast<QLineEdit*>(teDataF_), teAssI_, teAssF_, teDocI_, teDocF_,
                       teProjectI_, teProjectF_, teText_})
    c->installEventFilter(this);
  AplicarColors(this);
}

void MajorSubcompte::posarAmplades(bool omplint) {
  const bool oficial = estat().ModeOficial;
  const int amples[10] = {800, 650, 650, 1100, 1100, 1100, 1850, 1000, 1000, 800};
  if (omplint) {
    gdLinies_->setColumnWidth(5, pixels(oficial ? 3100 : 1100));
  } else {
    for (int c = 0; c < 10; ++c) gdLinies_->setColumnWidth(c, pixels(amples[c]));
    // The date column at least as wide as a date in the grid's font.
    const int data = gdLinies_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00")) + 12;
    gdLinies_->setColumnWidth(0, qMax(pixels(amples[0]), data));
    if (oficial) {
      for (int c : {3, 4, 5}) gdLinies_->setColumnWidth(c, pixels(1400));
    } else {
      gdLinies_->setColumnWidth(3, pixels(600));
      for (int c : {4, 5}) gdLinies_->setColumnWidth(c, pixels(1400));
    }
  }
  // Every heading shows whole.
  const QHeaderView* h = gdLinies_->horizontalHeader();
  for (int c = 0; c < gdLinies_->columnCount(); ++c)
    gdLinies_->setColumnWidth(c, qMax(gdLinies_->columnWidth(c), h->sectionSizeHint(c)));
}

void MajorSubcompte::Engegar(const QString& mode) { Engegar(argumentsDeMode(mode)); }

void MajorSubcompte::Engegar(const ArgumentsMajor& a) {
  double numero = 0;
  if (!llegirImport(a.Subc, &numero)) {
    descarregar();
    return;
  }
  criteris_ = {};
  const std::optional<QString> titol =
      titolPla(estat().BDComptabilitat(), estat().Empresa, estat().AnyTreball, a.Subc);
  if (!titol) return;
  setWindowTitle(titolMajor(a.Subc, *titol));
  if (a.AssI) teAssI_->setText(QString::number(*a.AssI));
  if (a.AssF) teAssF_->setText(QString::number(*a.AssF));
  if (a.DocI) teDocI_->setText(*a.DocI);
  if (a.DocF) teDocF_->setText(*a.DocF);
  if (a.ProjectI) teProjectI_->setText(*a.ProjectI);
  if (a.ProjectF) teProjectF_->setText(*a.ProjectF);
  teSubc_->setText(a.Subc);
  const QString any = dosDigits(estat().AnyTreball);
  teDataI_->setText(a.DataI && llegirData(*a.DataI).isValid() ? *a.DataI
                                                              : QStringLiteral("01/01/") + any);
  teDataF_->setText(a.DataF && llegirData(*a.DataF).isValid() ? *a.DataF
                                                              : QStringLiteral("31/12/") + any);
  mostrat_ = true;
  if (isVisible())
    OmplirMajor();
  else
    MostrarFilla(this);
}

void MajorSubcompte::descarregar() {
  descarregat_ = true;
  setAttribute(Qt::WA_DeleteOnClose);
  close();
}

void MajorSubcompte::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Inside the MDI area the frame tells when the window becomes the active one.
  if (!connectat_) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      connectat_ = true;
      connect(sub, &QMdiSubWindow::aboutToActivate, this, &MajorSubcompte::activada);
      // Fixed size, and no minimise, maximise or close box: "Sortir" closes it.
      sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
      // A frame made wider for its caption is filled by the grid, not left
      // as an empty band.
      if (sub->contentsRect().width() > width()) setFixedWidth(sub->contentsRect().width());
      sub->setFixedSize(sub->size());
      sub->show();
    }
  }
  activada();
}

bool MajorSubcompte::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && isWindow()) activada();
  return QWidget::event(e);
}

void MajorSubcompte::activada() {
  // Lines of other dates are no answer to the boxes: they go.
  if (!OmplirMajor()) buidarMajor();
}

void MajorSubcompte::buidarMajor() {
  gdLinies_->setRowCount(0);
  for (QLabel* l : {lbDeure_, lbHaver_, lbSaldo_}) l->clear();
}

bool MajorSubcompte::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(objecte, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (objecte == teDocF_ && !k->text().isEmpty()) {
    const int digits = estat().DigitsComptabilitat;
    if (teSubc_->text().trimmed().size() != digits) {
      Missatge(QMessageBox::Information, QStringLiteral("Tessimor"),
               QStringLiteral("La longitud del subcompte ha de tenir un màxim de ") +
                   QString::number(digits),
               QMessageBox::Ok, this);
      teSubc_->setFocus();
    }
  }
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    focusNextChild();
    // A date box that refused to be left has said why and keeps the focus.
    const auto* data = qobject_cast<CaixaData*>(objecte);
    if (data && data->hasFocus() && !data->esValida() && !data->esBuida()) return true;
    btActCriteri_->click();
    return true;
  }
  return QWidget::eventFilter(objecte, e);
}

bool MajorSubcompte::OmplirMajor(QString* error) {
  const QDate dataI = llegirData(teDataI_->text());
  const QDate dataF = llegirData(teDataF_->text());
  if (!dataI.isValid() || !dataF.isValid()) return false;
  const EstatTreball& e = estat();
  const bool oficial = e.ModeOficial;
  Major major;
  if (!llegirMajor(e.BDComptabilitat(), e.Empresa, teSubc_->text(), dataI, dataF, criteris_,
                   oficial, e.DecimalsTreball, &major, error))
    return false;
  posarAmplades(true);
  const QStringList capcaleres = capcaleresMajor(oficial);
  gdLinies_->setUpdatesEnabled(false);
  gdLinies_->clearContents();
  gdLinies_->setColumnCount(static_cast<int>(capcaleres.size()));
  gdLinies_->setHorizontalHeaderLabels(capcaleres);
  gdLinies_->setRowCount(static_cast<int>(major.Linies.size()));
  const int deure = columnaDeure(oficial), haver = columnaHaver(oficial);
  for (int f = 0; f < major.Linies.size(); ++f) {
    const QStringList fila = filaMajor(major.Linies.at(f), oficial, e.DecimalsTreball);
    for (int c = 0; c < fila.size(); ++c) {
      auto* item = new QTableWidgetItem(fila.at(c));
      if (c == deure || c == haver) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      gdLinies_->setItem(f, c, item);
    }
  }
  gdLinies_->setUpdatesEnabled(true);
  // The totals in the form of the amounts above them.
  lbDeure_->setText(textImportCarregat(major.Deure, e.DecimalsTreball));
  lbHaver_->setText(textImportCarregat(major.Haver, e.DecimalsTreball));
  lbSaldo_->setText(textImportCarregat(major.saldo(), e.DecimalsTreball));
  return true;
}

void MajorSubcompte::actualitzarCriteri() {
  RestaurarPunter punter;
  const CaixesCriteri caixes{teText_->text(),    teAssI_->text(), teAssF_->text(),
                             teDocI_->text(),    teDocF_->text(), teProjectI_->text(),
                             teProjectF_->text()};
  criteris_ = construirCriteris(caixes);
  // A refresh that cannot run says why and leaves no lines of other criteria.
  for (CaixaData* caixa : {teDataI_, teDataF_}) {
    if (caixa->esValida()) continue;
    buidarMajor();
    Missatge(QMessageBox::Information, QStringLiteral("Tessimor"),
             QStringLiteral("Data incorrecte."), QMessageBox::Ok, this);
    caixa->setFocus();
    caixa->selectAll();
    return;
  }
  QString error;
  if (!OmplirMajor(&error)) {
    buidarMajor();
    Missatge(
        QMessageBox::Critical, QStringLiteral("Tessimor"),
        QStringLiteral("No s'han pogut llegir les línies del major.") + QLatin1Char('\n') + error,
        QMessageBox::Ok, this);
  }
}

void MajorSubcompte::subcompteVei(bool seguent) {
  const EstatTreball& e = estat();
  QString vei, titol;
  if (ledger::subcompteVei(e.BDComptabilitat(), e.Empresa, e.AnyTreball, e.DigitsComptabilitat,
                           teSubc_->text(), seguent, &vei, &titol) &&
      vei != teSubc_->text()) {
    teSubc_->setText(vei);
    setWindowTitle(titolMajor(vei, titol));
  }
  btActCriteri_->click();
}

void MajorSubcompte::AnteriorSubcompte() { subcompteVei(false); }
void MajorSubcompte::SeguentSubcompte() { subcompteVei(true); }

void MajorSubcompte::veureAssentament() {
  const int fila = gdLinies_->currentRow();
  if (fila < 0) return;
  const QTableWidgetItem* ass = gdLinies_->item(fila, 1);
  const QTableWidgetItem* tip = gdLinies_->item(fila, kColumnaTip);
  if (!ass) return;
  const int32_t numero = ass->text().toInt();
  const bool espe = tip && tip->text() == QLatin1String("ESP");
  if (obridor()) {
    obridor()(numero, espe);
    return;
  }
  auto* finestra = new Assentaments;
  finestra->Engegar(numero, espe);
}

void MajorSubcompte::veureSaldos() {
  // Modal: it has run and closed when crearFinestra returns.
  crearFinestra(QStringLiteral("SaldosMensuals"), teSubc_->text());
}

void MajorSubcompte::buscarSubcompte() {
  const EstatTreball& e = estat();
  ParametresBuscar p;
  p.SQL = QStringLiteral(
      "SELECT \"Empresa\", \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
      "\"AnyTreball\" = ? AND length(trim(\"Codi\")) = ?");
  p.valors = {e.Empresa, e.AnyTreball, e.DigitsComptabilitat};
  p.Ordre = QStringLiteral("Codi");
  p.Mida1 = 1000;
  p.Titol = QStringLiteral("Buscar subcomptes");
  p.Busca = teSubc_->text().trimmed();
  p.Formulari = QStringLiteral("Subcomptes");
  const QString triat = Buscar(p, this);
  if (!triat.isEmpty()) teSubc_->setText(triat);
  btActCriteri_->click();
}

void MajorSubcompte::buscarProjecte(QLineEdit* caixa) {
  ParametresBuscar p;
  p.SQL = QStringLiteral(
      "SELECT \"Empresa\", \"Projecte\", \"Descripcio\" FROM \"Projectes\" WHERE \"Empresa\" = ?");
  p.valors = {estat().Empresa};
  p.Ordre = QStringLiteral("Projecte");
  p.Mida1 = 1500;
  p.Titol = QStringLiteral("Buscar projectes");
  p.Busca = caixa->text();
  p.Formulari = QStringLiteral("Projectes");
  const QString triat = Buscar(p, this);
  if (!triat.isEmpty()) caixa->setText(triat);
  btActCriteri_->click();
}
