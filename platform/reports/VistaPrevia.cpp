#include "platform/reports/VistaPrevia.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

namespace informes {

namespace {

// Thrown from the page sink to end a layout whose preview was closed.
struct Aturada {};

constexpr double kZoomMinim = 0.25;
constexpr double kZoomMaxim = 4.0;

void escriurePagina(QDataStream& s, const Pagina& p) {
  s << p.mida << static_cast<quint32>(p.elements.size());
  for (const Element& e : p.elements)
    s << e.rect << e.text << e.negreta << static_cast<quint32>(e.alineacio.toInt()) << e.mida
      << e.cursiva;
  s << p.linies;
}

Pagina llegirPagina(QDataStream& s) {
  Pagina p;
  quint32 n = 0;
  s >> p.mida >> n;
  p.elements.reserve(n);
  for (quint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    Element e;
    quint32 alineacio = 0;
    s >> e.rect >> e.text >> e.negreta >> alineacio >> e.mida >> e.cursiva;
    e.alineacio = Qt::Alignment::fromInt(static_cast<int>(alineacio));
    p.elements.append(e);
  }
  s >> p.linies;
  return p;
}

}  // namespace

// The sheet on screen: the page shown, drawn when painted.
class VistaPrevia::Full : public QWidget {
 public:
  explicit Full(VistaPrevia* vista) : QWidget(vista), vista_(vista) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  double puntsPerMm() const { return vista_->zoom_ * logicalDpiX() / 25.4; }

  QSize sizeHint() const override {
    const QSizeF mida = vista_->numMostrada_ >= 0 ? vista_->mostrada_.mida : QSizeF(210, 297);
    return (mida * puntsPerMm()).toSize() + QSize(2 * kVora, 2 * kVora);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().dark());
    if (vista_->numMostrada_ < 0) return;
    const double ppm = puntsPerMm();
    const QRectF full(kVora, kVora, vista_->mostrada_.mida.width() * ppm,
                      vista_->mostrada_.mida.height() * ppm);
    p.fillRect(full, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(full.topLeft());
    dibuixarPagina(p, vista_->mostrada_, ppm);
  }

 private:
  static constexpr int kVora = 12;
  VistaPrevia* vista_;
};

VistaPrevia::VistaPrevia(QWidget* pare) : QDialog(pare) {
  setWindowTitle(QStringLiteral("Vista prèvia"));
  magatzem_.open();

  auto boto = [this](const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setAutoDefault(false);
    return b;
  };
  cmdPrimera_ = boto(QStringLiteral("&Primera"));
  cmdAnterior_ = boto(QStringLiteral("&Anterior"));
  cmdSeguent_ = boto(QStringLiteral("&Següent"));
  cmdDarrera_ = boto(QStringLiteral("&Darrera"));
  auto* cmdReduir = boto(QStringLiteral("&Reduir"));
  auto* cmdAmpliar = boto(QStringLiteral("A&mpliar"));
  cmdImprimir_ = boto(QStringLiteral("&Imprimir..."));
  auto* cmdTancar = boto(QStringLiteral("&Tancar"));
  sbPagina_ = new QSpinBox(this);
  sbPagina_->setRange(1, 1);
  lblTotal_ = new QLabel(this);
  lblEstat_ = new QLabel(this);
  lblEstat_->setStyleSheet(QStringLiteral("color: red"));
  auto* lblPagina = new QLabel(QStringLiteral("Pà&gina"), this);
  lblPagina->setBuddy(sbPagina_);

  auto* barra = new QHBoxLayout;
  barra->addWidget(cmdPrimera_);
  barra->addWidget(cmdAnterior_);
  barra->addWidget(lblPagina);
  barra->addWidget(sbPagina_);
  barra->addWidget(lblTotal_);
  barra->addWidget(cmdSeguent_);
  barra->addWidget(cmdDarrera_);
  barra->addSpacing(12);
  barra->addWidget(cmdReduir);
  barra->addWidget(cmdAmpliar);
  barra->addStretch();
  barra->addWidget(cmdImprimir_);
  barra->addWidget(cmdTancar);

  full_ = new Full(this);
  desplacament_ = new QScrollArea(this);
  desplacament_->setWidget(full_);
  desplacament_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  desplacament_->setBackgroundRole(QPalette::Dark);

  auto* arrel = new QVBoxLayout(this);
  arrel->addLayout(barra);
  arrel->addWidget(desplacament_, 1);
  arrel->addWidget(lblEstat_);

  connect(cmdPrimera_, &QPushButton::clicked, this, [this] { anarA(0); });
  connect(cmdAnterior_, &QPushButton::clicked, this, [this] { anarA(actual_ - 1); });
  connect(cmdSeguent_, &QPushButton::clicked, this, [this] { anarA(actual_ + 1); });
  connect(cmdDarrera_, &QPushButton::clicked, this,
          [this] { anarA(static_cast<int>(index_.size()) - 1); });
  connect(sbPagina_, &QSpinBox::valueChanged, this, [this](int v) { anarA(v - 1); });
  connect(cmdReduir, &QPushButton::clicked, this, [this] { setZoom(zoom_ / 1.25); });
  connect(cmdAmpliar, &QPushButton::clicked, this, [this] { setZoom(zoom_ * 1.25); });
  connect(cmdImprimir_, &QPushButton::clicked, this, &VistaPrevia::imprimir);
  connect(cmdTancar, &QPushButton::clicked, this, &QDialog::reject);

  auto drecera = [this](const QKeySequence& tecla, auto accio) {
    connect(new QShortcut(tecla, this), &QShortcut::activated, this, accio);
  };
  drecera(QKeySequence(Qt::Key_PageDown), [this] { anarA(actual_ + 1); });
  drecera(QKeySequence(Qt::Key_PageUp), [this] { anarA(actual_ - 1); });
  drecera(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { anarA(0); });
  drecera(QKeySequence(Qt::CTRL | Qt::Key_End),
          [this] { anarA(static_cast<int>(index_.size()) - 1); });
  drecera(QKeySequence::ZoomIn, [this] { setZoom(zoom_ * 1.25); });
  drecera(QKeySequence::ZoomOut, [this] { setZoom(zoom_ / 1.25); });

  QSize mida(900, 1000);
  if (const QScreen* s = screen()) mida = mida.boundedTo(s->availableSize() * 0.9);
  resize(mida);
  actualitzar();
}

VistaPrevia::~VistaPrevia() = default;

void VistaPrevia::done(int resultat) {
  tancada_ = true;
  QDialog::done(resultat);
}

bool VistaPrevia::carregar(const Informe& informe) {
  tancada_ = false;
  complet_ = false;
  rellotge_.start();
  try {
    EmissioPagines emissio([this](Pagina&& p) { rebre(std::move(p)); });
    ModelPagines resta = informe.paginar();
    for (Pagina& p : resta) rebre(std::move(p));
  } catch (const Aturada&) {
    // Closed before the end: nothing more to lay out.
  }
  if (!informe.error().isEmpty()) {
    // What was shown is not the report: none of it stays.
    index_.clear();
    magatzem_.resize(0);
    mostrada_ = Pagina();
    numMostrada_ = -1;
    actual_ = 0;
    actualitzar();
    if (isVisible()) reject();
    return false;
  }
  complet_ = true;
  actualitzar();
  return true;
}

void VistaPrevia::rebre(Pagina&& pagina) {
  if (tancada_) throw Aturada{};
  magatzem_.seek(magatzem_.size());
  index_.append(magatzem_.pos());
  {
    QDataStream s(&magatzem_);
    escriurePagina(s, pagina);
  }
  if (index_.size() == 1) {
    mostrada_ = std::move(pagina);
    numMostrada_ = 0;
    if (!isVisible()) {
      ajustarAlFull();
      setWindowModality(Qt::ApplicationModal);
      show();
    }
    actualitzar();
    full_->repaint();
    emit primeraPaginaMostrada();
    rellotge_.restart();
  } else if (rellotge_.elapsed() > 100) {
    // Keep the window alive and the page count current while the rest comes.
    actualitzar();
    QCoreApplication::processEvents();
    rellotge_.restart();
  }
  if (tancada_) throw Aturada{};
}

void VistaPrevia::ajustarAlFull() {
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QSize disponible = s->availableSize() * 0.95;
  // What the window takes beside the sheet: margins, the frame of the
  // scrolled area, its vertical scroll bar and the grey round the sheet.
  const QMargins m = layout()->contentsMargins();
  const int voraFull =
      full_->sizeHint().width() - qRound(mostrada_.mida.width() * full_->puntsPerMm());
  const int extra = m.left() + m.right() + 2 * desplacament_->frameWidth() +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + voraFull + 4;
  const double amplePunts = mostrada_.mida.width() * full_->logicalDpiX() / 25.4;  // at zoom 1
  if (amplePunts > 0)
    zoom_ = std::clamp(std::min(1.0, (disponible.width() - extra) / amplePunts), kZoomMinim, 1.0);
  const int ample = std::max(extra + qCeil(amplePunts * zoom_), minimumSizeHint().width());
  resize(std::min(ample, disponible.width()), std::min(1000, disponible.height()));
}

Pagina VistaPrevia::pagina(int index) const {
  if (index < 0 || index >= index_.size()) return {};
  auto& f = const_cast<QTemporaryFile&>(magatzem_);
  f.flush();
  f.seek(index_.at(index));
  QDataStream s(&f);
  return llegirPagina(s);
}

void VistaPrevia::anarA(int pagina) {
  const int n = static_cast<int>(index_.size());
  if (n == 0) return;
  pagina = std::clamp(pagina, 0, n - 1);
  if (pagina == actual_ && numMostrada_ == actual_) return;
  actual_ = pagina;
  actualitzar();
}

void VistaPrevia::setZoom(double zoom) {
  zoom_ = std::clamp(zoom, kZoomMinim, kZoomMaxim);
  actualitzar();
}

QString VistaPrevia::estat() const { return lblEstat_->text(); }

void VistaPrevia::actualitzar() {
  const int n = static_cast<int>(index_.size());
  if (n > 0 && numMostrada_ != actual_) {
    mostrada_ = pagina(actual_);
    numMostrada_ = actual_;
  }
  {
    const QSignalBlocker bloc(sbPagina_);
    sbPagina_->setRange(1, std::max(1, n));
    sbPagina_->setValue(actual_ + 1);
  }
  lblTotal_->setText(complet_ ? QStringLiteral("de %1").arg(n) : QStringLiteral("de %1...").arg(n));
  cmdPrimera_->setEnabled(actual_ > 0);
  cmdAnterior_->setEnabled(actual_ > 0);
  cmdSeguent_->setEnabled(actual_ + 1 < n);
  cmdDarrera_->setEnabled(actual_ + 1 < n);
  cmdImprimir_->setEnabled(complet_ && n > 0);
  full_->resize(full_->sizeHint());
  full_->update();
}

bool VistaPrevia::imprimirA(QPrinter& printer) {
  lblEstat_->clear();
  printer.setFullPage(true);
  Fulls fulls(printer);
  bool ok = true;
  for (int i = 0; ok && i < index_.size(); ++i) ok = fulls.dibuixar(pagina(i));
  ok = fulls.acabar() && ok;
  if (!ok) lblEstat_->setText(QStringLiteral("No s'ha pogut imprimir l'informe."));
  return ok;
}

void VistaPrevia::imprimir() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(windowTitle());
  if (!index_.isEmpty()) printer.setPageLayout(disposicioPagina(pagina(0)));
  QPrintDialog dialeg(&printer, this);
  if (dialeg.exec() != QDialog::Accepted) return;
  imprimirA(printer);
}

}  // namespace informes
