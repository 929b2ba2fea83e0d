#include "masters/Pla.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "masters/Disseny.h"
#include "shell/Buscar.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Teclat.h"

using namespace masters;

namespace {

const bool registrat =
    registrarFinestra(QStringLiteral("Pla"), [](const QString&) -> QWidget* { return new Pla; });

constexpr int kColumnaCodi = 1;
constexpr int kColumnaTitol = 2;

// Opens a window of another subsystem by its registered name, when it exists.
void obrirFinestra(const QString& nom, const QString& codi) {
  QWidget* w = crearFinestra(nom, codi);
  // A modal window has already run and closed inside its Engegar.
  if (!w || (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden())) return;
  MostrarFilla(w);
}

}  // namespace

Pla::Pla(QWidget* pare) : QWidget(pare), logica_(Context::actual()) {
  Q_UNUSED(registrat);
  Rellotge rellotge;
  setObjectName(QStringLiteral("Pla"));
  setWindowTitle(QStringLiteral("Pla Comptable"));
  setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);

  Toolbar1_ = new QToolBar(this);
  Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  const struct {
    const char* clau;
    const char* ajuda;
    void (Pla::*accio)();
  } botons[] = {
      {"Afegir", "Afegir una nova fitxa", &Pla::afegir},
      {"Editar", "Editar fitxa seleccionada", &Pla::editar},
      {"Esborrar", "Esborrar fitxa seleccionada", &Pla::esborrarCompte},
      {"Buscar", "Buscar un fitxa", &Pla::buscar},
      {"SaldosMensuals", "Suma de saldos del compte o  subcompte per mesos", &Pla::saldosMensuals},
      {"Major", "Major del del compte o subcompte seleccionat", &Pla::major},
      {"Sortir", "Sortir del formulari", &Pla::sortir},
  };
  for (const auto& b : botons) {
    QAction* a = Toolbar1_->addAction(QString::fromLatin1(b.clau));
    a->setObjectName(QString::fromLatin1(b.clau));
    a->setToolTip(QString::fromUtf8(b.ajuda));
    connect(a, &QAction::triggered, this, b.accio);
  }

  const char* nivells[3] = {"Subcomptes", "Comptes", "Comptes, Subcomptes i Grups"};
  auto* opcions = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    obDesglos_[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(nivells[i]), this);
    obDesglos_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("obDesglòs(%1)").arg(i));
    opcions->addWidget(obDesglos_[static_cast<size_t>(i)]);
    connect(obDesglos_[static_cast<size_t>(i)], &QRadioButton::clicked, this, &Pla::filtrarPla);
  }
  obDesglos_[0]->setChecked(true);
  ckSaldosZero_ = new QCheckBox(QStringLiteral("Veure comptes sense moviment"), this);
  ckSaldosZero_->setObjectName(QStringLiteral("ckSaldosZero"));
  ckSaldosZero_->setChecked(true);
  connect(ckSaldosZero_, &QCheckBox::clicked, this, &Pla::filtrarPla);
  opcions->addStretch();
  opcions->addWidget(ckSaldosZero_);

  gdlPla_ = new QTableWidget(0, 6, this);
  gdlPla_->setObjectName(QStringLiteral("gdlPla"));
  gdlPla_->setHorizontalHeaderLabels({QStringLiteral("Empresa"), QStringLiteral("Codi"),
                                      QStringLiteral("Titol"), QStringLiteral("Suma Deure"),
                                      QStringLiteral("Suma Haver"), QStringLiteral("Saldo")});
  gdlPla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdlPla_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gdlPla_->setSelectionMode(QAbstractItemView::SingleSelection);
  gdlPla_->verticalHeader()->hide();
  gdlPla_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  gdlPla_->setColumnHidden(0, true);
  const int amplades[6] = {0, 1000, 4900, 1200, 1200, 1400};
  // Each column holds its heading, the code column a subaccount code of the
  // company and the amount columns the largest sums of the books, whole.
  const QFontMetrics fm = gdlPla_->fontMetrics();
  const QFontMetrics fmTitol = gdlPla_->horizontalHeader()->fontMetrics();
  const int marge = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
  const int ampladaImport = fm.horizontalAdvance(QStringLiteral("-999.999.999,99")) + marge;
  for (int i = 1; i < 6; ++i) {
    int a = qMax(pixels(amplades[i]),
                 fmTitol.horizontalAdvance(gdlPla_->horizontalHeaderItem(i)->text()) + marge);
    if (i == 1)
      a = qMax(a, fm.horizontalAdvance(QString(qMax<int>(estat().DigitsComptabilitat, 7), u'0')) +
                      marge);
    if (i >= 3) a = qMax(a, ampladaImport);
    gdlPla_->setColumnWidth(i, a);
  }
  connect(gdlPla_, &QTableWidget::cellDoubleClicked, this, [this] { editar(); });
  TeclesOrdres(Toolbar1_);
  EnterObre(gdlPla_, [this] { editar(); });

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(Toolbar1_);
  capa->addLayout(opcions);
  capa->addWidget(gdlPla_, 1);
  int ample = capa->contentsMargins().left() + capa->contentsMargins().right() +
              2 * gdlPla_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  for (int i = 1; i < 6; ++i) ample += gdlPla_->columnWidth(i);
  resize(ample, 480);

  filtrarPla();
  colorsDisseny(this);
  AplicarColors(this);
}

NivellPla Pla::nivell() const {
  if (obDesglos_[1]->isChecked()) return NivellPla::Comptes;
  if (obDesglos_[2]->isChecked()) return NivellPla::Tots;
  return NivellPla::Subcomptes;
}

void Pla::filtrarPla() {
  Rellotge rellotge;
  QString error;
  const std::vector<FilaPla> files = logica_.filtrar(nivell(), ckSaldosZero_->isChecked(), &error);
  gdlPla_->setUpdatesEnabled(false);
  gdlPla_->clearContents();
  gdlPla_->setRowCount(static_cast<int>(files.size()));
  for (int i = 0; i < static_cast<int>(files.size()); ++i) {
    const FilaPla& f = files[static_cast<size_t>(i)];
    const QString cel[6] = {QString::number(f.empresa),
                            f.codi,
                            f.titol,
                            logica_.format(f.deure),
                            logica_.format(f.haver),
                            logica_.format(f.saldo())};
    for (int c = 0; c < 6; ++c) {
      auto* item = new QTableWidgetItem(cel[c]);
      if (c >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      gdlPla_->setItem(i, c, item);
    }
  }
  gdlPla_->setUpdatesEnabled(true);
  if (!error.isEmpty()) mostrarError(this, error);
}

void Pla::refrescar() {
  const QString codi = codiActual();
  const int fila = gdlPla_->currentRow();
  const int desplacament = gdlPla_->verticalScrollBar()->value();
  filtrarPla();
  int nova = -1;
  for (int i = 0; i < gdlPla_->rowCount() && nova < 0; ++i)
    if (gdlPla_->item(i, kColumnaCodi)->text() == codi) nova = i;
  if (nova < 0) nova = fila;
  if (nova >= 0 && gdlPla_->rowCount() > 0) {
    nova = qMin(nova, gdlPla_->rowCount() - 1);
    gdlPla_->setCurrentCell(nova, kColumnaCodi);
    gdlPla_->selectRow(nova);
  }
  gdlPla_->verticalScrollBar()->setValue(desplacament);
}

void Pla::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  auto* marc = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (vigilant_ || !marc || !marc->mdiArea()) return;
  vigilant_ = true;
  // Entries saved in another window change the sums shown here.
  connect(marc->mdiArea(), &QMdiArea::subWindowActivated, this, [this, marc](QMdiSubWindow* s) {
    if (s == marc && isVisible()) refrescar();
  });
}

bool Pla::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && isWindow() && isVisible()) refrescar();
  return QWidget::event(e);
}

QString Pla::codiActual() const {
  const int fila = gdlPla_->currentRow();
  if (fila < 0 || fila >= gdlPla_->rowCount()) return QString();
  const QTableWidgetItem* item = gdlPla_->item(fila, kColumnaCodi);
  return item ? item->text() : QString();
}

void Pla::ferActual(int fila) {
  if (gdlPla_->rowCount() == 0) return;
  fila = qBound(0, fila, gdlPla_->rowCount() - 1);
  gdlPla_->setCurrentCell(fila, kColumnaCodi);
  gdlPla_->selectRow(fila);
  gdlPla_->scrollToItem(gdlPla_->item(fila, kColumnaCodi));
}

void Pla::afegir() {
  const int fila = gdlPla_->currentRow();
  if (auto w = crearFinestraRegistre(QStringLiteral("Subcomptes"), this))
    w->Engegar(true, QString());
  filtrarPla();
  ferActual(fila);
  if (isEnabled()) activateWindow();
}

void Pla::editar() {
  const QString codi = codiActual();
  if (codi.isEmpty()) return;
  if (auto w = crearFinestraRegistre(QStringLiteral("Subcomptes"), this)) w->Engegar(false, codi);
  if (estat().Comptador != -27) {
    Rellotge rellotge;
    const int fila = gdlPla_->currentRow();
    filtrarPla();
    ferActual(fila);
  }
  if (isEnabled()) activateWindow();
}

void Pla::esborrarCompte() {
  const QString codi = codiActual().trimmed();
  if (codi.isEmpty()) return;
  const int fila = gdlPla_->currentRow();
  QString error;
  bool teApunts;
  {
    Rellotge rellotge;
    teApunts = logica_.teApunts(codi, &error);
  }
  if (!error.isEmpty()) {
    mostrarError(this, error);
    return;
  }
  if (teApunts) {
    Missatge(QMessageBox::Information, kTitolTessimor,
             QStringLiteral("Aquest compte o subcompte no es pot esborrar perquè existeixen "
                            "assentaments referents a ell."),
             QMessageBox::Ok, this);
    return;
  }
  const QTableWidgetItem* titol = gdlPla_->item(fila, kColumnaTitol);
  const QString pregunta = logica_.preguntaEsborrar(codi, titol ? titol->text() : QString());
  const int resposta = Missatge(QMessageBox::Question, kTitolTessimor, pregunta,
                                QMessageBox::Yes | QMessageBox::No, this);
  if (resposta != QMessageBox::Yes) return;
  {
    Rellotge rellotge;
    if (!logica_.esborrar(codi, &error)) {
      mostrarError(this, error);
      return;
    }
    filtrarPla();
  }
  ferActual(fila);
}

void Pla::buscar() {
  ParametresBuscar p;
  p.SQL = logica_.sqlBuscar(nivell());
  p.valors = logica_.valorsBuscar(nivell());
  p.Ordre = QStringLiteral("Codi");
  p.Mida1 = 1000;
  p.Titol = QStringLiteral("Buscar");
  p.Formulari = QStringLiteral("Subcomptes");
  const QString triat = Buscar(p, this);
  if (triat.isEmpty()) return;
  for (int i = 0; i < gdlPla_->rowCount(); ++i) {
    const QTableWidgetItem* item = gdlPla_->item(i, kColumnaCodi);
    if (item && item->text() == triat) {
      ferActual(i);
      gdlPla_->setFocus();
      return;
    }
  }
}

void Pla::saldosMensuals() {
  const QString codi = codiActual();
  if (codi.isEmpty()) return;
  obrirFinestra(QStringLiteral("SaldosMensuals"), codi);
}

void Pla::major() {
  const QString codi = codiActual().trimmed();
  if (codi.isEmpty()) return;
  if (codi.size() != logica_.digits()) {
    Missatge(QMessageBox::Information, kTitolTessimor,
             QStringLiteral("Només es pot veure el major de subcomptes."), QMessageBox::Ok, this);
    return;
  }
  obrirFinestra(QStringLiteral("MajorSubcompte"), codi);
}

void Pla::sortir() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}
