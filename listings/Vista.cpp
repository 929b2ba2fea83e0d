/*
 * Shows finished listing pages on screen, one sheet widget per page with only the current one
 * visible. The scroll bar's value is the current page, counted from 0, and both the bar and the
 * page box lead to canviPagina, which updates the sheets and the texts. mostrarPagines must fill
 * the sheets and set the range before the window is placed, since colocar sizes it by the last
 * sheet. Leaving, by the button or by entering a zoom, goes through tancar, which returns the
 * focus to the window that asked for the preview.
 */
#include "listings/Vista.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>
#include <utility>

#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/MDIPrincipal.h"
#include "shell/Ordres.h"

namespace {

// Registration happens during static initialisation, so the window can be made by its name without
// any code here being called first.
const bool kRegistrat =
    registrarFinestra(QStringLiteral("Vista"), [](const QString&) { return new Vista; });

constexpr int kTwipsPerPixel = 15;
constexpr int kDaltPagines = 1125;  // twips from the window's top to the pages

}  // namespace

namespace listings {

FullaVista::FullaVista(QWidget* pare) : QWidget(pare) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

// The sheet takes the page's size at 15 twips a pixel, fractions dropped: 11906 by 16838 twips
// gives 793 by 1122 pixels.
void FullaVista::setPagina(PaginaLlistat p) {
  pagina_ = std::move(p);
  resize(static_cast<int>(pagina_.mida.width() / kTwipsPerPixel),
         static_cast<int>(pagina_.mida.height() / kTwipsPerPixel));
  update();
}

void FullaVista::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The scale is in pixels per millimetre, as paginaInforme returns millimetres: 1440 / 25.4 / 15
  // is about 3.78.
  informes::dibuixarPagina(p, paginaInforme(pagina_), 1440.0 / 25.4 / kTwipsPerPixel);
}

}  // namespace listings

Vista::Vista(QWidget* pare) : QWidget(pare) {
  Q_UNUSED(kRegistrat);
  setObjectName(QStringLiteral("Vista"));
  setWindowTitle(QStringLiteral("Vista prèvia"));
  // A child window without a close box.
  setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setProperty(kPosicioPropia, true);

  auto* zoom = new QLabel(QStringLiteral("Zoom"), this);
  zoom->setObjectName(QStringLiteral("Label1"));
  zoom->move(pixels(120), pixels(150));
  cbZoom_ = new QComboBox(this);
  cbZoom_->setObjectName(QStringLiteral("cbZoom"));
  cbZoom_->setEditable(true);
  cbZoom_->setToolTip(QStringLiteral("Zoom"));
  cbZoom_->setEditText(QStringLiteral("60%"));
  cbZoom_->setGeometry(pixels(700), pixels(120), pixels(1000), pixels(315));
  tePagina_ = new QLineEdit(this);
  tePagina_->setObjectName(QStringLiteral("tePagina"));
  tePagina_->setGeometry(pixels(1900), pixels(120), pixels(600), pixels(315));
  sPagines_ = new QScrollBar(Qt::Horizontal, this);
  sPagines_->setObjectName(QStringLiteral("sPagines"));
  sPagines_->setRange(0, 0);
  sPagines_->setGeometry(pixels(2600), pixels(120), pixels(2000), pixels(315));
  lbPagines_ = new QLabel(this);
  lbPagines_->setObjectName(QStringLiteral("lbPagines"));
  lbPagines_->setGeometry(pixels(4700), pixels(150), pixels(1800), pixels(255));
  Command2_ = new QPushButton(QStringLiteral("Tancar"), this);
  Command2_->setObjectName(QStringLiteral("Command2"));
  Command2_->setToolTip(QStringLiteral("Tancar visualització prèvia"));
  Command2_->setGeometry(pixels(6600), pixels(90), pixels(1000), pixels(375));
  btImprimir_ = new QPushButton(this);
  btImprimir_->setObjectName(QStringLiteral("btImprimir"));
  btImprimir_->setToolTip(QStringLiteral("Imprimir llistat"));
  btImprimir_->setGeometry(pixels(7700), pixels(90), pixels(600), pixels(885));
  btImprimir_->hide();

  // Sheet 0 is made here and kept for the window's whole life, so `Fulla_` is never empty and
  // colocar can take its last element.
  NovaPagina();  // the design's page picture 0
  numFulles_ = 0;
  Fulla_[0]->move(pixels(120), pixels(600));

  connect(sPagines_, &QScrollBar::valueChanged, this, &Vista::canviPagina);
  // textEdited reports typing only, so the setText in canviPagina does not come back here as an
  // edit.
  connect(tePagina_, &QLineEdit::textEdited, this, &Vista::paginaEscrita);
  connect(cbZoom_->lineEdit(), &QLineEdit::returnPressed, this, &Vista::zoomEntrat);
  connect(cbZoom_, &QComboBox::activated, this, &Vista::zoomEntrat);
  connect(Command2_, &QPushButton::clicked, this, &Vista::tancar);

  if (estat().Zoom != 0) cbZoom_->setEditText(QString::number(estat().Zoom) + u'%');
  tePagina_->setText(QStringLiteral("1"));
  resize(pixels(9000), pixels(6000));
}

// The first sheet is not counted, which makes `numFulles_` the index of the last sheet: 2 for
// three pages.
void Vista::NovaPagina() {
  if (!Fulla_.isEmpty()) ++numFulles_;
  auto* f = new listings::FullaVista(this);
  f->setObjectName(QStringLiteral("Fulla(%1)").arg(Fulla_.size()));
  if (!Fulla_.isEmpty()) f->resize(Fulla_[0]->size());
  f->hide();
  Fulla_.append(f);
}

int Vista::paginaMostrada() const { return sPagines_->value(); }

void Vista::mostrarPagines(QList<listings::PaginaLlistat> pagines, QWidget* origen) {
  origen_ = origen;
  // Pictures of an earlier preview are unloaded, so nothing stale shows.
  while (Fulla_.size() > 1) delete Fulla_.takeLast();
  numFulles_ = 0;
  for (qsizetype i = 0; i < pagines.size(); ++i) {
    if (i > 0) NovaPagina();
    Fulla_[i]->setPagina(std::move(pagines[i]));
  }
  // The bar is silenced so that canviPagina does not run halfway through. It is called by hand at
  // the end, as a bar already at 0 would not signal a change.
  sPagines_->blockSignals(true);
  sPagines_->setRange(0, static_cast<int>(std::max<qsizetype>(0, pagines.size() - 1)));
  sPagines_->setValue(0);
  sPagines_->blockSignals(false);
  colocar();
  canviPagina(0);
}

void Vista::colocar() {
  // The sheets are centred only after the window has its new size, because the centring reads
  // width(). A sheet wider than the window starts at its left edge.
  const listings::FullaVista* darrera = Fulla_.last();
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  MDIPrincipal* m = MDIPrincipal::instancia();
  const int ample = m ? m->width() : width();
  const int alt = darrera->height() + pixels(kDaltPagines) + pixels(2000);
  if (sub) {
    sub->move(0, 0);
    sub->resize(ample, alt);
  } else {
    resize(ample, alt);
  }
  for (listings::FullaVista* f : Fulla_)
    f->move(f->width() < width() ? (width() - f->width()) / 2 : 0, pixels(kDaltPagines));
  update();
}

void Vista::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  canviPagina(sPagines_->value());
}

void Vista::canviPagina(int index) {
  // `index` counts from 0 and the texts from 1: index 2 of five pages shows "3" and "3/5 Pàgines".
  for (int i = 0; i < Fulla_.size(); ++i) Fulla_[i]->setVisible(i == index);
  if (index >= 0 && index < Fulla_.size()) Fulla_[index]->raise();
  tePagina_->setText(QString::number(index + 1));
  lbPagines_->setText(QStringLiteral("%1/%2 Pàgines").arg(index + 1).arg(sPagines_->maximum() + 1));
}

void Vista::paginaEscrita() {
  bool ok = false;
  const double n = tePagina_->text().trimmed().toDouble(&ok);
  const int pagines = sPagines_->maximum() + 1;
  int pagina = sPagines_->value();
  // With five pages, "9" goes to the last page, "0" to the first, and "2.6" rounds to page 3,
  // index 2. Comparing before rounding keeps huge numbers away from the conversion to int. Text
  // that is no number leaves the page as it is.
  if (ok) pagina = n > pagines ? pagines - 1 : (n >= 1 ? static_cast<int>(std::lround(n)) - 1 : 0);
  pagina = std::clamp(pagina, 0, pagines - 1);
  // setValue signals only a real change, so when the page stays the same canviPagina is called
  // directly to rewrite the box.
  if (pagina != sPagines_->value())
    sPagines_->setValue(pagina);
  else
    canviPagina(pagina);
}

// Stores the zoom in the shared state and closes the preview; the sheets on screen are not
// rescaled. "75 %" gives 75, "5" is raised to 10, "400" lowered to 300, and text that is no number
// gives 60. The limits also keep the value within the 16 bits it is stored in.
void Vista::zoomEntrat() {
  QString t = cbZoom_->currentText().trimmed();
  if (t.endsWith(u'%')) t = t.chopped(1).trimmed();
  bool ok = false;
  const double v = t.toDouble(&ok);
  const int zoom =
      ok && std::isfinite(v) ? static_cast<int>(std::clamp(std::round(v), 10.0, 300.0)) : 60;
  estat().Zoom = static_cast<int16_t>(zoom);
  tancar();
}

void Vista::tancar() {
  // The window to return to is taken into a local and cleared from the member, so the rest needs
  // nothing of this object after the close, and a second call finds no window to focus.
  const QPointer<QWidget> origen = std::exchange(origen_, nullptr);
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
  // The main window would activate whichever window comes next.
  if (!origen || !origen->isVisible()) return;
  const QPointer<QWidget> control = origen->focusWidget();
  // Everything is tested again on each run, since the window or its control may have been hidden
  // or destroyed between the two. The control gets the focus only if it still belongs to the
  // window and can take it.
  const auto enfocar = [origen, control] {
    if (!origen || !origen->isVisible()) return;
    EnfocarFinestra(origen);
    if (control && origen->isAncestorOf(control) && control->isVisible() && control->isEnabled())
      control->setFocus(Qt::OtherFocusReason);
  };
  // Runs at once and again when control returns to the event loop, to win over an activation that
  // follows the close. With `origen` as the timer's context, the second run is dropped if that
  // window is destroyed.
  enfocar();
  QTimer::singleShot(0, origen, enfocar);
}
