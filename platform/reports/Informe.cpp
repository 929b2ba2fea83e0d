#include "platform/reports/Informe.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRawFont>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QUuid>
#include <algorithm>
#include <cmath>

#include "data/BaseDades.h"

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
  const auto it = registre().constFind(nomFitxer());
  if (it == registre().cend()) return {};
  return it.value()(*this);
}

namespace {

thread_local const DestiPagines* destiActual = nullptr;

// Draws pages one after another onto a printer or a PDF writer, each on a
// sheet of its own size and orientation.
class Fulls {
 public:
  explicit Fulls(QPagedPaintDevice& dispositiu) : dispositiu_(dispositiu) {}

  bool dibuixar(const Pagina& p) {
    if (fallat_) return false;
    const QPageLayout disposicio = disposicioPagina(p);
    if (!pintor_.isActive()) {
      dispositiu_.setPageLayout(disposicio);
      if (!pintor_.begin(&dispositiu_)) {
        fallat_ = true;
        return false;
      }
    } else {
      if (!disposicio.isEquivalentTo(dispositiu_.pageLayout()))
        dispositiu_.setPageLayout(disposicio);
      if (!dispositiu_.newPage()) {
        fallat_ = true;
        return false;
      }
    }
    dibuixarPagina(pintor_, p, dispositiu_.logicalDpiX() / 25.4);
    return true;
  }

  bool acabar() {
    if (!pintor_.isActive()) return !fallat_ && pintor_.begin(&dispositiu_) && pintor_.end();
    return pintor_.end() && !fallat_;
  }

 private:
  QPagedPaintDevice& dispositiu_;
  QPainter pintor_;
  bool fallat_ = false;
};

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
  return ok;
}

int Informe::imprimir() {
  if (!existeixDisseny(fitxer_)) return 1;
  Impressio& reg = registrar(*this);

  switch (sortida()) {
    case Sortida::Cap:
      reg.pagines = paginar();
      reg.nombrePagines = reg.pagines.size();
      return 0;
    case Sortida::Pdf: {
      const QString carpeta =
          config().carpetaPdf.isEmpty() ? QDir::tempPath() : config().carpetaPdf;
      reg.cami =
          QDir(carpeta).filePath(QFileInfo(reg.fitxer).completeBaseName() + QStringLiteral(".pdf"));
      QPdfWriter pdf(reg.cami);
      pdf.setResolution(300);
      pdf.setTitle(reg.fitxer);
      Fulls fulls(pdf);
      const bool ok = emetre([&fulls](const Pagina& p) { return fulls.dibuixar(p); });
      return fulls.acabar() && ok ? 0 : 2;
    }
    case Sortida::Impressora:
      break;
  }

  QPrinterInfo info = QPrinterInfo::printerInfo(impressora_.trimmed());
  if (info.isNull()) info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    // No printer installed: the user still gets to see, and save, the pages.
    const ModelPagines pagines = paginar();
    reg.nombrePagines = pagines.size();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    if (!pagines.isEmpty()) printer.setPageLayout(disposicioPagina(pagines.first()));
    QPrintPreviewDialog dialeg(&printer);
    QObject::connect(&dialeg, &QPrintPreviewDialog::paintRequested, [&pagines](QPrinter* pr) {
      Fulls fulls(*pr);
      for (const Pagina& p : pagines) fulls.dibuixar(p);
      fulls.acabar();
    });
    dialeg.exec();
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
  Fulls fulls(printer);
  const bool ok = emetre([&fulls](const Pagina& p) { return fulls.dibuixar(p); });
  return fulls.acabar() && ok ? 0 : 2;
}

bool Informe::escriurePdf(const ModelPagines& pagines, const QString& cami) {
  QPdfWriter pdf(cami);
  pdf.setResolution(300);
  Fulls fulls(pdf);
  bool ok = true;
  for (const Pagina& p : pagines) ok = fulls.dibuixar(p) && ok;
  return fulls.acabar() && ok;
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
  explicit MetriquesLletra(bool negreta) {
    QFont f(familiaInforme());
    f.setBold(negreta);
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

MetriquesLletra* metriques(bool negreta) {
  if (!ambAplicacioGrafica()) return nullptr;
  static MetriquesLletra* m[2] = {nullptr, nullptr};
  MetriquesLletra*& r = m[negreta ? 1 : 0];
  if (!r) r = new MetriquesLletra(negreta);
  return r->valida() ? r : nullptr;
}

const QFont& lletraCau(double midaPunts, bool negreta) {
  static QHash<qint64, QFont> cau;
  const qint64 k = qRound64(midaPunts * 100.0) * 2 + (negreta ? 1 : 0);
  auto it = cau.find(k);
  if (it == cau.end()) it = cau.insert(k, lletraInforme(midaPunts, negreta));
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
  if (amplaTextMm(text, midaPunts, negreta) <= ampladaMm + kMarge) return text;
  const QString punts(QChar(0x2026));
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
  MetriquesLletra* m = metriques(e.negreta);
  double em = 0.0;
  if (!m || !m->amplaEm(text, &em)) {
    painter.setFont(lletraCau(e.mida, e.negreta));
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
