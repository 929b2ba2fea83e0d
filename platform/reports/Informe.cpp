#include "platform/reports/Informe.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QUuid>
#include <algorithm>
#include <cmath>

#include "data/BaseDades.h"
#include "platform/reports/EscriptorPdf.h"
#include "platform/reports/VistaPrevia.h"

namespace informes {

namespace {

QHash<QString, Disseny>& registre() {
  static QHash<QString, Disseny> r;
  return r;
}

QString clau(const QString& fitxer) {
  QString nom = fitxer.trimmed();
  nom.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(nom).fileName().toLower();
}

Sortida sortidaInicial() {
  return QGuiApplication::platformName() == QLatin1String("offscreen") ? Sortida::Cap
                                                                       : Sortida::Impressora;
}

struct Configuracio {
  bool fixada = false;
  Sortida sortida = Sortida::Impressora;
  QString carpetaPdf;
  bool retenir = false;
};

Configuracio& config() {
  static Configuracio c;
  return c;
}

Impressio& darrera() {
  static Impressio i;
  return i;
}

// "Nom=valor": the name before the first '='.
bool partirFormula(const QString& text, QString* nom, QString* valor) {
  const qsizetype igual = text.indexOf(QLatin1Char('='));
  if (igual <= 0) return false;
  *nom = text.left(igual).trimmed();
  *valor = text.mid(igual + 1);
  return true;
}

}  // namespace

QStringList Pagina::textos() const {
  QStringList r;
  for (const QStringList& f : files()) r += f;
  return r;
}

QList<QStringList> Pagina::files() const {
  QList<const Element*> ordre;
  for (const Element& e : elements) ordre << &e;
  std::stable_sort(ordre.begin(), ordre.end(), [](const Element* a, const Element* b) {
    if (std::abs(a->rect.center().y() - b->rect.center().y()) > 0.5)
      return a->rect.center().y() < b->rect.center().y();
    return a->rect.left() < b->rect.left();
  });
  QList<QStringList> r;
  double yActual = -1e9;
  for (const Element* e : ordre) {
    if (r.isEmpty() || std::abs(e->rect.center().y() - yActual) > 0.5) {
      r.append(QStringList());
      yActual = e->rect.center().y();
    }
    r.last() << e->text;
  }
  return r;
}

QVariant llegirValorFormula(const QString& valor) {
  const QString v = valor.trimmed();
  if (v.isEmpty()) return {};
  if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
    QString t = v.mid(1, v.size() - 2);
    t.replace(QStringLiteral("''"), QStringLiteral("'"));
    return t;
  }
  static const QRegularExpression data(
      QStringLiteral(R"(^date\s*\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\)$)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = data.match(v);
  if (m.hasMatch())
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  bool ok = false;
  const double n = v.toDouble(&ok);
  if (ok) return n;
  return v;
}

QString textFormula(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("'"), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool registrarDisseny(const QString& fitxer, Disseny disseny) {
  registre().insert(clau(fitxer), std::move(disseny));
  return true;
}

bool existeixDisseny(const QString& fitxer) { return registre().contains(clau(fitxer)); }

void setSortida(Sortida s) {
  config().fixada = true;
  config().sortida = s;
}

Sortida sortida() { return config().fixada ? config().sortida : sortidaInicial(); }

void setCarpetaPdf(const QString& carpeta) { config().carpetaPdf = carpeta; }

void setRetenirPagines(bool retenir) { config().retenir = retenir; }

const Impressio& darreraImpressio() { return darrera(); }
void oblidarDarreraImpressio() { darrera() = Impressio(); }

// ---------------------------------------------------------------------------

Informe::~Informe() {
  for (const QString& nom : connexionsPropies_) data::tancar(nom);
}

void Informe::setFitxer(const QString& fitxer) { fitxer_ = fitxer; }

QString Informe::nomFitxer() const { return clau(fitxer_); }

void Informe::setFontDades(int index, const QString& cami) { fonts_[index] = cami; }

QSqlDatabase Informe::connexio(int index) const {
  const QString font = fonts_.value(index).trimmed();
  if (font.isEmpty()) return {};
  if (QSqlDatabase::contains(font)) return QSqlDatabase::database(font, false);
  QString cami = font;
  cami.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString canonic = QFileInfo(cami).absoluteFilePath();
  for (const QString& nom : QSqlDatabase::connectionNames()) {
    QSqlDatabase db = QSqlDatabase::database(nom, false);
    if (db.isOpen() && QFileInfo(db.databaseName()).absoluteFilePath() == canonic) return db;
  }
  const QString nom =
      QStringLiteral("informe-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  if (!data::obrir(nom, cami)) return {};
  connexionsPropies_ << nom;
  return data::bd(nom);
}

void Informe::netejarFormules(int primer, int darrer) {
  for (int i = primer; i <= darrer; ++i) formules_[i] = QString();
}

void Informe::afegirFormula(const QString& text) {
  const int index = formules_.isEmpty() ? 0 : formules_.lastKey() + 1;
  formules_[index] = text;
}

QVariant Informe::formula(const QString& nom) const {
  QVariant r;
  for (auto it = formules_.cbegin(); it != formules_.cend(); ++it) {
    QString n, v;
    if (partirFormula(it.value(), &n, &v) && n.compare(nom, Qt::CaseInsensitive) == 0)
      r = llegirValorFormula(v);
  }
  return r;
}

ModelPagines Informe::paginar() const {
  error_.clear();
  const auto it = registre().constFind(nomFitxer());
  if (it == registre().cend()) return {};
  try {
    return it.value()(*this);
  } catch (const ErrorInforme& e) {
    error_ = e.motiu.isEmpty() ? QStringLiteral("No s'ha pogut preparar l'informe.") : e.motiu;
    return {};
  }
}

namespace {

thread_local const DestiPagines* destiActual = nullptr;

Impressio& registrar(const Informe& inf) {
  Impressio& reg = darrera();
  reg = Impressio();
  reg.fitxer = inf.nomFitxer();
  reg.impressora = inf.impressora();
  reg.fonts = inf.fonts();
  reg.formules = inf.formules();
  return reg;
}

}  // namespace

Fulls::Fulls(QPagedPaintDevice& dispositiu)
    : dispositiu_(dispositiu), pintor_(std::make_unique<QPainter>()) {}

Fulls::~Fulls() {
  if (pintor_->isActive()) pintor_->end();
}

bool Fulls::dibuixar(const Pagina& p) {
  if (fallat_) return false;
  const QPageLayout disposicio = disposicioPagina(p);
  if (!pintor_->isActive()) {
    dispositiu_.setPageLayout(disposicio);
    if (!pintor_->begin(&dispositiu_)) {
      fallat_ = true;
      return false;
    }
  } else {
    if (!disposicio.isEquivalentTo(dispositiu_.pageLayout())) dispositiu_.setPageLayout(disposicio);
    if (!dispositiu_.newPage()) {
      fallat_ = true;
      return false;
    }
  }
  dibuixarPagina(*pintor_, p, dispositiu_.logicalDpiX() / 25.4);
  return true;
}

bool Fulls::acabar() {
  if (!pintor_->isActive()) return !fallat_ && pintor_->begin(&dispositiu_) && pintor_->end();
  return pintor_->end() && !fallat_;
}

QPageLayout disposicioPagina(const Pagina& pagina) {
  const bool apaisada = pagina.mida.width() > pagina.mida.height();
  const QSizeF vertical = apaisada ? pagina.mida.transposed() : pagina.mida;
  QPageLayout l(QPageSize(vertical, QPageSize::Millimeter),
                apaisada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  l.setMode(QPageLayout::FullPageMode);
  return l;
}

EmissioPagines::EmissioPagines(DestiPagines desti)
    : desti_(std::move(desti)), anterior_(destiActual) {
  destiActual = &desti_;
}

EmissioPagines::~EmissioPagines() { destiActual = anterior_; }

bool Informe::emetre(const std::function<bool(const Pagina&)>& dibuixar) {
  Impressio& reg = darrera();
  const bool retenir = config().retenir;
  bool ok = true;
  const auto rebre = [&](Pagina&& p) {
    ++reg.nombrePagines;
    if (ok && !dibuixar(p)) ok = false;
    if (retenir) reg.pagines.append(std::move(p));
  };
  ModelPagines resta;
  {
    EmissioPagines emissio(rebre);
    resta = paginar();
  }
  for (Pagina& p : resta) rebre(std::move(p));
  if (!error_.isEmpty()) {
    reg.error = error_;
    reg.pagines.clear();
    reg.nombrePagines = 0;
    return false;
  }
  return ok;
}

namespace {

// The caption of the window the user printed from: the child window of the
// main window or the dialog that holds the focus.
QString titolFinestraActiva() {
  QWidget* w = QApplication::focusWidget();
  if (!w) w = QApplication::activeWindow();
  for (; w; w = w->parentWidget()) {
    if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w->windowTitle();
    if (w->isWindow()) break;
  }
  if (w && qobject_cast<QDialog*>(w)) return w->windowTitle();
  if (QWidget* finestra = QApplication::activeWindow())
    if (auto* area = finestra->findChild<QMdiArea*>())
      if (QMdiSubWindow* sub = area->activeSubWindow(); sub && sub->widget())
        return sub->widget()->windowTitle();
  return QString();
}

}  // namespace

int Informe::imprimir() {
  if (!existeixDisseny(fitxer_)) return 1;
  Impressio& reg = registrar(*this);

  switch (sortida()) {
    case Sortida::Cap:
      reg.pagines = paginar();
      reg.nombrePagines = reg.pagines.size();
      reg.error = error_;
      return error_.isEmpty() ? 0 : 3;
    case Sortida::Pdf: {
      const QString carpeta =
          config().carpetaPdf.isEmpty() ? QDir::tempPath() : config().carpetaPdf;
      reg.cami =
          QDir(carpeta).filePath(QFileInfo(reg.fitxer).completeBaseName() + QStringLiteral(".pdf"));
      EscriptorPdf pdf(reg.cami, reg.fitxer);
      const bool ok = emetre([&pdf](const Pagina& p) { return pdf.afegir(p); });
      const bool acabat = pdf.acabar();
      if (!error_.isEmpty()) {
        // No half a book left behind.
        QFile::remove(reg.cami);
        reg.cami.clear();
        return 3;
      }
      return acabat && ok ? 0 : 2;
    }
    case Sortida::Impressora:
      break;
  }

  QPrinterInfo info = QPrinterInfo::printerInfo(impressora_.trimmed());
  if (info.isNull()) info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    // No printer installed: the user still gets to see, and print to a file,
    // the pages.
    VistaPrevia vista(QApplication::activeWindow());
    if (const QString titol = titolFinestraActiva(); !titol.isEmpty()) vista.setWindowTitle(titol);
    if (!vista.carregar(*this)) {
      reg.error = error_;
      return 3;
    }
    reg.nombrePagines = vista.nombrePagines();
    if (vista.isVisible()) vista.exec();
    return 0;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setDocName(reg.fitxer);
  return imprimirA(printer);
}

int Informe::imprimirA(QPrinter& printer) {
  if (!existeixDisseny(fitxer_)) return 1;
  registrar(*this);
  printer.setFullPage(true);
  {
    Fulls fulls(printer);
    const bool ok = emetre([&fulls](const Pagina& p) { return fulls.dibuixar(p); });
    if (error_.isEmpty()) return fulls.acabar() && ok ? 0 : 2;
    // The pages sent so far are withdrawn from the printer.
    printer.abort();
  }
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    QFile::remove(printer.outputFileName());
  return 3;
}

bool Informe::escriurePdf(const ModelPagines& pagines, const QString& cami) {
  EscriptorPdf pdf(cami);
  bool ok = true;
  for (const Pagina& p : pagines) ok = pdf.afegir(p) && ok;
  return pdf.acabar() && ok;
}

// ---------------------------------------------------------------------------
// The report font and its metrics.

namespace {

const QString kFamilia = QStringLiteral("Liberation Sans");
const char* const kCarpetaLletres = "/usr/share/fonts/truetype/liberation2/";
// Metrics are read at this many pixels an em and scaled.
constexpr double kPixelsEm = 1000.0;
constexpr double kMmPerPunt = 25.4 / 72.0;

bool ambAplicacioGrafica() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

struct Glif {
  quint32 index = 0;  // 0: the font lacks the character
  double avancEm = 0.0;
};

// One weight of the report font: its glyphs and advances in ems, and the
// same font at the pixel sizes the devices have asked for.
class MetriquesLletra {
 public:
  MetriquesLletra(bool negreta, bool cursiva) {
    QFont f(familiaInforme());
    f.setBold(negreta);
    f.setItalic(cursiva);
    f.setPixelSize(static_cast<int>(kPixelsEm));
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleHint(QFont::SansSerif);
    base_ = QRawFont::fromFont(f);
    if (base_.isValid()) {
      base_.setPixelSize(kPixelsEm);
      ascentEm_ = base_.ascent() / kPixelsEm;
      descentEm_ = base_.descent() / kPixelsEm;
    }
  }

  bool valida() const { return base_.isValid(); }
  const QRawFont& base() const { return base_; }
  double ascentEm() const { return ascentEm_; }
  double descentEm() const { return descentEm_; }

  const Glif& glif(QChar c) {
    const char16_t u = c.unicode();
    if (u < kLlatins) {
      if (!llatinsFets_[u]) {
        llatins_[u] = llegir(c);
        llatinsFets_[u] = true;
      }
      return llatins_[u];
    }
    auto it = altres_.find(u);
    if (it == altres_.end()) it = altres_.insert(u, llegir(c));
    return it.value();
  }

  // The widths in ems of a text, false when some character needs another font.
  bool amplaEm(QStringView text, double* r) {
    double w = 0.0;
    for (QChar c : text) {
      if (c.isSurrogate()) return false;
      const Glif& g = glif(c);
      if (g.index == 0) return false;
      w += g.avancEm;
    }
    *r = w;
    return true;
  }

  const QRawFont& aMida(double pixels) {
    const qint64 clauMida = qRound64(pixels * 64.0);
    auto it = mides_.find(clauMida);
    if (it == mides_.end()) {
      QRawFont r = base_;
      r.setPixelSize(pixels);
      it = mides_.insert(clauMida, r);
    }
    return it.value();
  }

 private:
  static constexpr char16_t kLlatins = 0x180;

  Glif llegir(QChar c) const {
    Glif g;
    if (!base_.isValid()) return g;
    quint32 index = 0;
    int n = 1;
    if (!base_.glyphIndexesForChars(&c, 1, &index, &n) || n != 1 || index == 0) return g;
    // A control character maps to the missing glyph in some fonts; draw none.
    QPointF avanc;
    if (!base_.advancesForGlyphIndexes(&index, &avanc, 1, QRawFont::UseDesignMetrics)) return g;
    g.index = index;
    g.avancEm = avanc.x() / kPixelsEm;
    return g;
  }

  QRawFont base_;
  double ascentEm_ = 0.905;
  double descentEm_ = 0.212;
  Glif llatins_[kLlatins];
  bool llatinsFets_[kLlatins] = {};
  QHash<char16_t, Glif> altres_;
  QHash<qint64, QRawFont> mides_;
};

MetriquesLletra* metriques(bool negreta, bool cursiva = false) {
  if (!ambAplicacioGrafica()) return nullptr;
  static MetriquesLletra* m[4] = {nullptr, nullptr, nullptr, nullptr};
  MetriquesLletra*& r = m[(negreta ? 1 : 0) + (cursiva ? 2 : 0)];
  if (!r) r = new MetriquesLletra(negreta, cursiva);
  return r->valida() ? r : nullptr;
}

const QFont& lletraCau(double midaPunts, bool negreta, bool cursiva = false) {
  static QHash<qint64, QFont> cau;
  const qint64 k = qRound64(midaPunts * 100.0) * 4 + (negreta ? 1 : 0) + (cursiva ? 2 : 0);
  auto it = cau.find(k);
  if (it == cau.end()) {
    QFont f = lletraInforme(midaPunts, negreta);
    f.setItalic(cursiva);
    it = cau.insert(k, f);
  }
  return it.value();
}

// Width through Qt's own layout, for texts the report font cannot show alone.
double amplaMesurada(const QString& text, double midaPunts, bool negreta) {
  QFont f = lletraCau(midaPunts, negreta);
  f.setPixelSize(static_cast<int>(kPixelsEm));
  return QFontMetricsF(f).horizontalAdvance(text) / kPixelsEm * midaPunts * kMmPerPunt;
}

}  // namespace

QString familiaInforme() {
  static QString familia;
  if (!familia.isEmpty()) return familia;
  if (!ambAplicacioGrafica()) return kFamilia;
  if (!QFontDatabase::families().contains(kFamilia)) {
    for (const char* nom : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                            "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"})
      QFontDatabase::addApplicationFont(QString::fromLatin1(kCarpetaLletres) +
                                        QString::fromLatin1(nom));
  }
  if (QFontDatabase::families().contains(kFamilia)) {
    familia = kFamilia;
  } else {
    // No metric-compatible font at all: the closest sans serif the system has.
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    familia = QFontInfo(f).family();
  }
  return familia;
}

QFont lletraInforme(double midaPunts, bool negreta) {
  QFont f(familiaInforme());
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(midaPunts);
  f.setBold(negreta);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

double amplaTextMm(const QString& text, double midaPunts, bool negreta) {
  if (text.isEmpty()) return 0.0;
  MetriquesLletra* m = metriques(negreta);
  if (!m) return text.size() * 0.55 * midaPunts * kMmPerPunt;  // no font database
  double em = 0.0;
  if (m->amplaEm(text, &em)) return em * midaPunts * kMmPerPunt;
  return amplaMesurada(text, midaPunts, negreta);
}

QString textRetallat(const QString& text, double ampladaMm, double midaPunts, bool negreta) {
  constexpr double kMarge = 1e-6;
  const QString punts(QChar(0x2026));
  if (MetriquesLletra* m = metriques(negreta)) {
    // One pass over the font's advances: the cut is the first character after
    // which the ellipsis no longer fits.
    const double escala = midaPunts * kMmPerPunt;
    const double disponible = ampladaMm - m->glif(punts.at(0)).avancEm * escala + kMarge;
    double w = 0.0;
    qsizetype tall = -1;
    bool simple = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      const Glif& g = m->glif(c);
      if (c.isSurrogate() || g.index == 0) {
        simple = false;
        break;
      }
      if (tall < 0 && w + g.avancEm * escala > disponible) tall = i;
      w += g.avancEm * escala;
      if (w > ampladaMm + kMarge) break;
    }
    if (simple) {
      if (w <= ampladaMm + kMarge) return text;
      if (disponible < 0) return {};
      QString r = text.left(tall);
      while (!r.isEmpty() && r.back().isSpace()) r.chop(1);
      return r + punts;
    }
  }
  if (amplaTextMm(text, midaPunts, negreta) <= ampladaMm + kMarge) return text;
  const double disponible = ampladaMm - amplaTextMm(punts, midaPunts, negreta) + kMarge;
  if (disponible < 0) return {};
  // The longest start that leaves room for the ellipsis (widths grow with length).
  qsizetype baix = 0, dalt = text.size();
  while (baix < dalt) {
    const qsizetype mig = (baix + dalt + 1) / 2;
    if (amplaTextMm(text.left(mig), midaPunts, negreta) <= disponible)
      baix = mig;
    else
      dalt = mig - 1;
  }
  if (baix > 0 && text.at(baix - 1).isHighSurrogate()) --baix;
  QString r = text.left(baix);
  while (!r.isEmpty() && r.back().isSpace()) r.chop(1);
  return r + punts;
}

namespace {

// Draws one text in its box: the report font's glyphs placed by the font's own
// advances, so the drawn width is the measured one on any device.
void dibuixarText(QPainter& painter, const Element& e, double puntsPerMm) {
  if (e.text.isEmpty()) return;
  const QString text = textRetallat(e.text, e.rect.width(), e.mida, e.negreta);
  if (text.isEmpty()) return;
  const QRectF r(e.rect.topLeft() * puntsPerMm, e.rect.size() * puntsPerMm);
  MetriquesLletra* m = metriques(e.negreta, e.cursiva);
  double em = 0.0;
  if (!m || !m->amplaEm(text, &em)) {
    painter.setFont(lletraCau(e.mida, e.negreta, e.cursiva));
    painter.drawText(r, static_cast<int>(e.alineacio) | Qt::TextSingleLine, text);
    return;
  }
  const double pixels = e.mida * kMmPerPunt * puntsPerMm;  // pixels an em
  const double ample = em * pixels;
  double x = r.left();
  if (e.alineacio & Qt::AlignRight)
    x = r.right() - ample;
  else if (e.alineacio & Qt::AlignHCenter)
    x = r.left() + (r.width() - ample) / 2.0;
  const double alt = (m->ascentEm() + m->descentEm()) * pixels;
  double y = r.top() + m->ascentEm() * pixels;
  if (e.alineacio & Qt::AlignBottom)
    y = r.bottom() - m->descentEm() * pixels;
  else if (e.alineacio & Qt::AlignVCenter)
    y = r.top() + (r.height() - alt) / 2.0 + m->ascentEm() * pixels;

  QList<quint32> index;
  QList<QPointF> posicions;
  index.reserve(text.size());
  posicions.reserve(text.size());
  double avanc = 0.0;
  for (QChar c : text) {
    const Glif& g = m->glif(c);
    index.append(g.index);
    posicions.append(QPointF(avanc, 0.0));
    avanc += g.avancEm * pixels;
  }
  QGlyphRun run;
  run.setRawFont(m->aMida(pixels));
  run.setGlyphIndexes(index);
  run.setPositions(posicions);
  painter.drawGlyphRun(QPointF(x, y), run);
}

}  // namespace

void dibuixarPagina(QPainter& painter, const Pagina& pagina, double puntsPerMm) {
  painter.save();
  QPen ploma(Qt::black);
  ploma.setWidthF(0.2 * puntsPerMm);
  painter.setPen(ploma);
  for (const QLineF& l : pagina.linies)
    painter.drawLine(QLineF(l.p1() * puntsPerMm, l.p2() * puntsPerMm));
  for (const Element& e : pagina.elements) dibuixarText(painter, e, puntsPerMm);
  painter.restore();
}

// ---------------------------------------------------------------------------
// PDF files written directly: the report pages hold only texts in the report
// font and rules, so each page becomes a short content stream.

namespace {

constexpr double kPuntsPerMm = 72.0 / 25.4;

// Appends a number with at most two decimals, as PDF wants it.
template <typename Memoria>
void afegirNumero(Memoria& b, double v) {
  qint64 c = qRound64(v * 100.0);
  if (c < 0) {
    b.push_back('-');
    c = -c;
  }
  char tmp[24];
  int n = 0;
  qint64 enter = c / 100;
  do {
    tmp[n++] = static_cast<char>('0' + enter % 10);
    enter /= 10;
  } while (enter > 0);
  while (n > 0) b.push_back(tmp[--n]);
  const int frac = static_cast<int>(c % 100);
  if (frac != 0) {
    b.push_back('.');
    b.push_back(static_cast<char>('0' + frac / 10));
    if (frac % 10 != 0) b.push_back(static_cast<char>('0' + frac % 10));
  }
}

template <typename Memoria>
void afegirHex4(Memoria& b, quint32 v) {
  static const char digits[] = "0123456789ABCDEF";
  const char h[4] = {digits[(v >> 12) & 0xF], digits[(v >> 8) & 0xF], digits[(v >> 4) & 0xF],
                     digits[v & 0xF]};
  b.append(h, 4);
}

quint16 llegir16(const QByteArray& t, int pos) {
  if (pos + 2 > t.size()) return 0;
  return static_cast<quint16>((static_cast<quint8>(t.at(pos)) << 8) |
                              static_cast<quint8>(t.at(pos + 1)));
}

void posar16(QByteArray& b, quint16 v) {
  b.append(static_cast<char>(v >> 8));
  b.append(static_cast<char>(v & 0xFF));
}

void posar32(QByteArray& b, quint32 v) {
  posar16(b, static_cast<quint16>(v >> 16));
  posar16(b, static_cast<quint16>(v & 0xFFFF));
}

// The font program rebuilt from the tables the font engine hands out.
QByteArray programaTrueType(const QRawFont& f) {
  static const char* const taules[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                       "hmtx", "loca", "maxp", "name", "post", "prep"};
  QList<QPair<QByteArray, QByteArray>> presents;
  for (const char* t : taules) {
    const QByteArray d = f.fontTable(t);
    if (!d.isEmpty()) presents.append({QByteArray(t, 4), d});
  }
  const auto n = static_cast<quint16>(presents.size());
  quint16 potencia = 1, exponent = 0;
  while (potencia * 2 <= n) {
    potencia *= 2;
    ++exponent;
  }
  QByteArray r;
  posar32(r, 0x00010000);
  posar16(r, n);
  posar16(r, static_cast<quint16>(potencia * 16));
  posar16(r, exponent);
  posar16(r, static_cast<quint16>(n * 16 - potencia * 16));
  quint32 desplacament = 12 + 16 * n;
  for (const auto& [tag, d] : presents) {
    quint32 suma = 0;
    for (int i = 0; i < d.size(); i += 4) {
      quint32 w = 0;
      for (int k = 0; k < 4; ++k)
        w = (w << 8) | (i + k < d.size() ? static_cast<quint8>(d.at(i + k)) : 0);
      suma += w;
    }
    r.append(tag);
    posar32(r, suma);
    posar32(r, desplacament);
    posar32(r, static_cast<quint32>(d.size()));
    desplacament += static_cast<quint32>((d.size() + 3) & ~3);
  }
  for (const auto& p : presents) {
    r.append(p.second);
    while (r.size() % 4 != 0) r.append('\0');
  }
  return r;
}

QByteArray nomPdf(const QString& nom) {
  QByteArray r;
  for (char c : nom.toLatin1())
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
      r.append(c);
  return r.isEmpty() ? QByteArray("Font") : r;
}

}  // namespace

struct EscriptorPdf::Lletra {
  MetriquesLletra* m = nullptr;
  int num = 0;              // object of the font dictionary
  QList<char16_t> unicode;  // by glyph; 0 when the glyph is unused
  QList<double> ample;      // by glyph, in thousandths of an em
  bool usada = false;
};

EscriptorPdf::EscriptorPdf(const QString& cami, const QString& titol)
    : fitxer_(cami), titol_(titol) {
  ok_ = fitxer_.open(QIODevice::WriteOnly | QIODevice::Truncate);
  for (int i = 0; i < 6; ++i) nouObjecte();  // catalogue, pages, resources, info, two fonts
  for (int i = 0; i < 4; ++i) {
    lletres_[i] = std::make_unique<Lletra>();
    lletres_[i]->m = metriques(i % 2 == 1, i >= 2);
    // The italic styles get their objects when a page first uses them.
    lletres_[i]->num = i < 2 ? 5 + i : 0;
  }
  escriure(QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
  contingut_.reserve(64 * 1024);
}

EscriptorPdf::~EscriptorPdf() {
  if (!acabat_) acabar();
}

int EscriptorPdf::nouObjecte() {
  desplacaments_.append(0);
  return static_cast<int>(desplacaments_.size());
}

void EscriptorPdf::escriure(const QByteArray& b) {
  if (!ok_) return;
  if (fitxer_.write(b) != b.size()) ok_ = false;
  posicio_ += b.size();
}

void EscriptorPdf::comencarObjecte(int num) {
  desplacaments_[num - 1] = posicio_;
  escriure(QByteArray::number(num) + " 0 obj\n");
}

void EscriptorPdf::escriureStream(int num, const QByteArray& dades, const QByteArray& dict,
                                  bool comprimir) {
  comencarObjecte(num);
  QByteArray cos = dades;
  if (comprimir) {  // a zlib stream, after the length Qt puts first
    cos = qCompress(dades, 1);
    cos.remove(0, 4);
  }
  escriure("<< /Length " + QByteArray::number(cos.size()) +
           (comprimir ? QByteArray(" /Filter /FlateDecode") : QByteArray()) + dict +
           " >>\nstream\n");
  escriure(cos);
  escriure("\nendstream\nendobj\n");
}

bool EscriptorPdf::afegir(const Pagina& p) {
  if (!ok_ || acabat_) return false;
  std::string& c = contingut_;
  c.clear();
  const double alt = p.mida.height() * kPuntsPerMm;
  if (!p.linies.isEmpty()) {
    c.append("0.57 w\n");
    for (const QLineF& l : p.linies) {
      afegirNumero(c, l.x1() * kPuntsPerMm);
      c.push_back(' ');
      afegirNumero(c, alt - l.y1() * kPuntsPerMm);
      c.append(" m ");
      afegirNumero(c, l.x2() * kPuntsPerMm);
      c.push_back(' ');
      afegirNumero(c, alt - l.y2() * kPuntsPerMm);
      c.append(" l S\n");
    }
  }
  c.append("BT\n");
  int lletraActual = -1;
  double midaActual = -1;
  QList<const Glif*> glifs;
  for (const Element& e : p.elements) {
    if (e.text.isEmpty()) continue;
    const int estil = (e.negreta ? 1 : 0) + (e.cursiva ? 2 : 0);
    Lletra& l = *lletres_[estil];
    if (!l.m) {  // no font to draw with (no font database): no page without its texts
      ok_ = false;
      return false;
    }
    if (l.num == 0) l.num = nouObjecte();
    if (l.unicode.isEmpty()) {
      const int n = qMax(1, static_cast<int>(llegir16(l.m->base().fontTable("maxp"), 4)));
      l.unicode.fill(0, n);
      l.ample.fill(0, n);
    }
    const Glif& interrogant = l.m->glif(QLatin1Char('?'));
    const double mm = e.mida / 72.0 * 25.4;  // millimetres an em
    // The glyphs and width of a text; a character the font lacks prints as '?'.
    auto llegir = [&](const QString& text) {
      glifs.resize(text.size());
      double em = 0.0;
      for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const Glif* g = &l.m->glif(ch);
        if (g->index == 0 || ch.isSurrogate()) g = &interrogant;
        glifs[i] = g;
        em += g->avancEm;
      }
      return em;
    };
    QString text = e.text;
    double em = llegir(text);
    if (em * mm > e.rect.width() + 1e-6) {
      text = textRetallat(e.text, e.rect.width(), e.mida, e.negreta);
      if (text.isEmpty()) continue;
      em = llegir(text);
    }
    l.usada = true;
    double x = e.rect.left();
    if (e.alineacio & Qt::AlignRight)
      x = e.rect.right() - em * mm;
    else if (e.alineacio & Qt::AlignHCenter)
      x = e.rect.left() + (e.rect.width() - em * mm) / 2.0;
    const double asc = l.m->ascentEm() * mm, desc = l.m->descentEm() * mm;
    double base = e.rect.top() + asc;
    if (e.alineacio & Qt::AlignBottom)
      base = e.rect.bottom() - desc;
    else if (e.alineacio & Qt::AlignVCenter)
      base = e.rect.top() + (e.rect.height() - asc - desc) / 2.0 + asc;

    const int quina = estil + 1;
    if (quina != lletraActual || e.mida != midaActual) {
      c.append("/F");
      c.push_back(static_cast<char>('0' + quina));
      c.push_back(' ');
      afegirNumero(c, e.mida);
      c.append(" Tf\n");
      lletraActual = quina;
      midaActual = e.mida;
    }
    c.append("1 0 0 1 ");
    afegirNumero(c, x * kPuntsPerMm);
    c.push_back(' ');
    afegirNumero(c, alt - base * kPuntsPerMm);
    c.append(" Tm <");
    for (qsizetype i = 0; i < text.size(); ++i) {
      const Glif* g = glifs.at(i);
      if (g->index < static_cast<quint32>(l.unicode.size()) && l.unicode.at(g->index) == 0) {
        l.unicode[g->index] = g == &interrogant ? u'?' : text.at(i).unicode();
        l.ample[g->index] = g->avancEm * 1000.0;
      }
      afegirHex4(c, g->index);
    }
    c.append("> Tj\n");
  }
  c.append("ET\n");

  const int cont = nouObjecte();
  escriureStream(cont, QByteArray::fromRawData(c.data(), static_cast<qsizetype>(c.size())));
  const int pag = nouObjecte();
  comencarObjecte(pag);
  QByteArray d("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ");
  afegirNumero(d, p.mida.width() * kPuntsPerMm);
  d.append(' ');
  afegirNumero(d, alt);
  d.append("] /Resources 3 0 R /Contents " + QByteArray::number(cont) + " 0 R >>\nendobj\n");
  escriure(d);
  pagines_.append(pag);
  return ok_;
}

void EscriptorPdf::escriureLletra(Lletra& l, int num) {
  const QRawFont& f = l.m->base();
  static const char* const sufixos[4] = {"", "-Bold", "-Italic", "-BoldItalic"};
  int estil = 0;
  while (estil < 3 && &l != lletres_[estil].get()) ++estil;
  const bool cursiva = estil >= 2;
  const QByteArray nom = nomPdf(f.familyName()) + sufixos[estil];
  const int descendent = nouObjecte(), descriptor = nouObjecte(), programa = nouObjecte(),
            unicode = nouObjecte();

  comencarObjecte(num);
  escriure("<< /Type /Font /Subtype /Type0 /BaseFont /" + nom +
           " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(descendent) +
           " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>\nendobj\n");

  QByteArray w("[");
  QByteArray cmap;
  int entrades = 0;
  QByteArray bloc;
  for (qsizetype g = 0; g < l.unicode.size(); ++g) {
    if (l.unicode.at(g) == 0) continue;
    w.append(QByteArray::number(g) + " [");
    afegirNumero(w, l.ample.at(g));
    w.append("] ");
    bloc.append('<');
    afegirHex4(bloc, static_cast<quint32>(g));
    bloc.append("> <");
    afegirHex4(bloc, l.unicode.at(g));
    bloc.append(">\n");
    if (++entrades == 100) {
      cmap += "100 beginbfchar\n" + bloc + "endbfchar\n";
      bloc.clear();
      entrades = 0;
    }
  }
  if (entrades > 0) cmap += QByteArray::number(entrades) + " beginbfchar\n" + bloc + "endbfchar\n";
  w.append(']');

  comencarObjecte(descendent);
  escriure("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nom +
           " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
           "/FontDescriptor " +
           QByteArray::number(descriptor) + " 0 R /DW 1000 /W " + w +
           " /CIDToGIDMap /Identity >>\nendobj\n");

  const QByteArray head = f.fontTable("head");
  const double unitats = qMax<quint16>(1, llegir16(head, 18));
  auto caixa = [&](int pos) {
    QByteArray b;
    afegirNumero(b, static_cast<qint16>(llegir16(head, pos)) * 1000.0 / unitats);
    return b;
  };
  QByteArray desc("<< /Type /FontDescriptor /FontName /" + nom + " /Flags " +
                  (cursiva ? "96" : "32") + " /FontBBox [" + caixa(36) + ' ' + caixa(38) + ' ' +
                  caixa(40) + ' ' + caixa(42) + "] /ItalicAngle " + (cursiva ? "-12" : "0") +
                  " /Ascent ");
  afegirNumero(desc, l.m->ascentEm() * 1000.0);
  desc.append(" /Descent ");
  afegirNumero(desc, -l.m->descentEm() * 1000.0);
  desc.append(" /CapHeight ");
  afegirNumero(desc, l.m->ascentEm() * 1000.0);
  desc.append(" /StemV 80 /FontFile2 " + QByteArray::number(programa) + " 0 R >>\nendobj\n");
  comencarObjecte(descriptor);
  escriure(desc);

  const QByteArray ttf = programaTrueType(f);
  escriureStream(programa, ttf, " /Length1 " + QByteArray::number(ttf.size()));
  escriureStream(unicode,
                 "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                 "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                 "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                 "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
                     cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
}

bool EscriptorPdf::acabar() {
  if (acabat_) return ok_;
  if (pagines_.isEmpty()) afegir(Pagina());  // a PDF has at least one sheet
  acabat_ = true;
  QByteArray recursos("<< /ProcSet [/PDF /Text] /Font << ");
  for (int i = 0; i < 4; ++i) {
    Lletra& l = *lletres_[i];
    if (l.usada) {
      escriureLletra(l, l.num);
      recursos.append("/F" + QByteArray::number(i + 1) + ' ');
      recursos.append(QByteArray::number(l.num) + " 0 R ");
    } else if (l.num != 0) {
      comencarObjecte(l.num);
      escriure("null\nendobj\n");
    }
  }
  recursos.append(">> >>\nendobj\n");
  comencarObjecte(3);
  escriure(recursos);

  QByteArray arbre("<< /Type /Pages /Count " + QByteArray::number(pagines_.size()) + " /Kids [");
  for (int p : pagines_) arbre.append(QByteArray::number(p) + " 0 R ");
  arbre.append("] >>\nendobj\n");
  comencarObjecte(2);
  escriure(arbre);
  comencarObjecte(1);
  escriure("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  QByteArray titol("<FEFF");
  for (QChar ch : titol_) afegirHex4(titol, ch.unicode());
  titol.append('>');
  comencarObjecte(4);
  escriure("<< /Producer (Tessimor) /Title " + titol + " >>\nendobj\n");

  const qint64 xref = posicio_;
  QByteArray taula("xref\n0 " + QByteArray::number(desplacaments_.size() + 1) +
                   "\n0000000000 65535 f \n");
  for (qint64 d : desplacaments_) {
    QByteArray n = QByteArray::number(d).rightJustified(10, '0');
    taula.append(n + " 00000 n \n");
  }
  taula.append("trailer\n<< /Size " + QByteArray::number(desplacaments_.size() + 1) +
               " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
  escriure(taula);
  if (fitxer_.isOpen()) fitxer_.close();
  return ok_ && fitxer_.error() == QFileDevice::NoError;
}

// ---------------------------------------------------------------------------

Composicio::Composicio(QSizeF mida, double margeSuperior, double margeInferior,
                       double margeEsquerre, double margeDret)
    : mida_(mida),
      margeSup_(margeSuperior),
      margeInf_(margeInferior),
      margeE_(margeEsquerre),
      margeD_(margeDret),
      desti_(destiActual) {}

Pagina& Composicio::pagina() {
  if (pagines_.isEmpty()) novaPagina();
  return pagines_.last();
}

void Composicio::emetreAcabades() {
  if (!pagines_.isEmpty()) {
    elementsPagina_ = pagines_.last().elements.size();
    liniesPagina_ = pagines_.last().linies.size();
  }
  if (!desti_ || retenir_) return;
  for (Pagina& p : pagines_) (*desti_)(std::move(p));
  emeses_ += pagines_.size();
  pagines_.clear();
}

void Composicio::novaPagina() {
  if (!pagines_.isEmpty() && peu && !dinsPeu_) {
    dinsPeu_ = true;
    y_ = baix();
    peu(*this);
    dinsPeu_ = false;
  }
  emetreAcabades();
  Pagina p;
  p.mida = mida_;
  p.elements.reserve(elementsPagina_);  // pages of a book are alike
  p.linies.reserve(liniesPagina_);
  pagines_.append(p);
  y_ = margeSup_;
  if (capcalera) capcalera(*this);
}

void Composicio::reservar(double alcada) {
  if (pagines_.isEmpty() || (!dinsPeu_ && y_ + alcada > baix())) novaPagina();
}

void Composicio::text(double x, double amplada, double alcada, const QString& t, bool negreta,
                      Qt::Alignment alineacio, double mida) {
  Pagina& p = pagina();
  Element e;
  e.rect = QRectF(x, y_, amplada, alcada);
  e.text = t;
  e.negreta = negreta;
  e.alineacio = alineacio | Qt::AlignVCenter;
  e.mida = mida;
  p.elements.append(e);
}

void Composicio::fila(const QList<Columna>& columnes, const QStringList& textos, bool negreta,
                      double alcada, double mida) {
  reservar(alcada);
  const qsizetype n = std::min(columnes.size(), textos.size());
  for (qsizetype i = 0; i < n; ++i) {
    const Columna& c = columnes.at(i);
    text(c.x, c.amplada, alcada, textos.at(i), negreta, c.alineacio, mida);
  }
  y_ += alcada;
}

void Composicio::linia(double x1, double x2) { pagina().linies.append(QLineF(x1, y_, x2, y_)); }

ModelPagines Composicio::acabar() {
  if (pagines_.isEmpty()) novaPagina();
  if (peu) {
    dinsPeu_ = true;
    y_ = baix();
    peu(*this);
    dinsPeu_ = false;
  }
  emetreAcabades();
  ModelPagines r;
  r.swap(pagines_);
  return r;
}

}  // namespace informes
