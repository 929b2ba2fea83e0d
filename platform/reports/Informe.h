#pragma once
#include <QDate>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QFont;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

// The report engine as the windows drive it: a report file name, a printer,
// data files by index, formula fields as "name=value" texts, and print. The
// report files themselves are not shipped: each report name has a layout of
// ours, registered with registrarDisseny(), that turns the data sources and
// formulas into a page model. The page model is what gets drawn (printer, PDF)
// and what tests read.

namespace informes {

// Page coordinates are millimetres from the top left corner of the sheet.
struct Element {
  QRectF rect;
  QString text;
  bool negreta = false;
  Qt::Alignment alineacio = Qt::AlignLeft | Qt::AlignVCenter;
  double mida = 8.0;  // font size in points
  bool cursiva = false;
};

struct Pagina {
  QSizeF mida{210.0, 297.0};
  QList<Element> elements;
  QList<QLineF> linies;

  // The texts of the page in reading order (top to bottom, left to right).
  QStringList textos() const;
  // The texts whose boxes share a vertical centre (within half a millimetre),
  // one list per printed line, in reading order.
  QList<QStringList> files() const;
};

using ModelPagines = QList<Pagina>;

// The sheet of a page as the printer, the PDF and the preview set it: the
// page's size, landscape when it is wider than tall, no margins.
QPageLayout disposicioPagina(const Pagina& pagina);

// Draws pages one after another onto a printer or a PDF writer, each on a
// sheet of its own size and orientation.
class Fulls {
 public:
  explicit Fulls(QPagedPaintDevice& dispositiu);
  ~Fulls();
  Fulls(const Fulls&) = delete;
  Fulls& operator=(const Fulls&) = delete;
  bool dibuixar(const Pagina& pagina);
  // Ends the document; false when some page could not be drawn.
  bool acabar();

 private:
  QPagedPaintDevice& dispositiu_;
  std::unique_ptr<QPainter> pintor_;
  bool fallat_ = false;
};

// Receives the pages of a report one by one as they are finished.
using DestiPagines = std::function<void(Pagina&& pagina)>;

// While one lives, every Composicio created on this thread hands each page to
// `desti` as soon as it is finished and forgets it, so that a book of any
// length is drawn in bounded memory; its acabar() then returns no pages.
class EmissioPagines {
 public:
  explicit EmissioPagines(DestiPagines desti);
  ~EmissioPagines();
  EmissioPagines(const EmissioPagines&) = delete;
  EmissioPagines& operator=(const EmissioPagines&) = delete;

 private:
  DestiPagines desti_;
  const DestiPagines* anterior_;
};

// A formula value as the engine reads it: 'text' (an apostrophe inside written
// twice), a bare number, date(y,m,d); anything else stays as bare text.
QVariant llegirValorFormula(const QString& valor);
// The value written for a formula field: apostrophes around, inner ones doubled.
QString textFormula(const QString& text);

class Informe;
using Disseny = std::function<ModelPagines(const Informe&)>;

// Thrown by a layout that cannot make its report (its data cannot be read):
// the print or preview is cancelled, nothing of it is kept, and `motiu`
// becomes the report's error().
struct ErrorInforme {
  QString motiu;
};

// Registers the layout of a report file name ("bss.rpt"), case-blind; meant
// for static initialisation in the folder that owns the report.
bool registrarDisseny(const QString& fitxer, Disseny disseny);
bool existeixDisseny(const QString& fitxer);

// Where imprimir() sends its pages. Under the offscreen platform the default
// is Cap (paginate only), elsewhere Impressora.
enum class Sortida { Impressora, Pdf, Cap };
void setSortida(Sortida sortida);
Sortida sortida();
// Folder of the PDF files written under Sortida::Pdf (one per print, named
// after the report).
void setCarpetaPdf(const QString& carpeta);

// What the last imprimir() handed over and laid out, for tests and tools.
// Under Sortida::Cap it keeps every page; a book drawn to a PDF or a printer
// keeps only its count unless setRetenirPagines(true).
struct Impressio {
  QString fitxer;
  QString impressora;
  QMap<int, QString> fonts;
  QMap<int, QString> formules;
  ModelPagines pagines;
  qsizetype nombrePagines = 0;
  QString cami;   // the PDF written, under Sortida::Pdf
  QString error;  // why the layout failed: then no pages and no file
};
void setRetenirPagines(bool retenir);
const Impressio& darreraImpressio();
void oblidarDarreraImpressio();

class Informe {
 public:
  Informe() = default;
  ~Informe();
  Informe(const Informe&) = delete;
  Informe& operator=(const Informe&) = delete;

  // A path or a bare name; the layout is chosen by its file name.
  void setFitxer(const QString& fitxer);
  QString fitxer() const { return fitxer_; }
  QString nomFitxer() const;  // lower-case file name without folders

  void setImpressora(const QString& dispositiu) { impressora_ = dispositiu; }
  QString impressora() const { return impressora_; }

  // A data file by index: the path of a database file, or the name of an
  // open connection.
  void setFontDades(int index, const QString& cami);
  QString fontDades(int index) const { return fonts_.value(index); }
  const QMap<int, QString>& fonts() const { return fonts_; }
  // The connection of a data file: an open connection with that name or with
  // that database file, else one this report opens and closes with itself.
  QSqlDatabase connexio(int index) const;

  // Formula fields by index, as the report control keeps them.
  void setFormula(int index, const QString& text) { formules_[index] = text; }
  void netejarFormules() { formules_.clear(); }
  void netejarFormules(int primer, int darrer);
  // Sets the next free index.
  void afegirFormula(const QString& text);
  const QMap<int, QString>& formules() const { return formules_; }

  // The value of the formula field named `nom` (case-blind; the highest index
  // wins); null when no field has that name or its value is empty.
  QVariant formula(const QString& nom) const;
  QString textFormula(const QString& nom) const { return formula(nom).toString(); }

  // The page model of the registered layout; empty when there is none or
  // when the layout failed (error() then says why).
  ModelPagines paginar() const;
  // Why the last paginar() or print failed in the layout; empty when it did not.
  QString error() const { return error_; }

  // Lays out and prints: to the installed printer of that device name, else
  // the default printer; with no printer at all, a print preview. Returns 0
  // when done, non-zero when the report has no layout (1), could not be
  // printed (2) or its layout failed (3, see error(); the print is cancelled).
  int imprimir();

  // Lays out and draws onto a printer the caller has set up (a print dialog's,
  // a PDF printer), each page on a sheet of its own size and orientation.
  // Returns 0 when done, non-zero as imprimir() does.
  int imprimirA(QPrinter& printer);

  // Draws the pages into a PDF file.
  static bool escriurePdf(const ModelPagines& pagines, const QString& cami);

 private:
  QString fitxer_;
  QString impressora_;
  QMap<int, QString> fonts_;
  QMap<int, QString> formules_;
  mutable QStringList connexionsPropies_;
  mutable QString error_;

  // Lays out with every finished page handed to `dibuixar`, recording the
  // print in darreraImpressio(); false when some page could not be drawn or
  // the layout failed.
  bool emetre(const std::function<bool(const Pagina&)>& dibuixar);
};

// Helper for layouts: fills pages top to bottom, breaking pages when a line
// does not fit and calling the header and footer of each page.
class Composicio {
 public:
  struct Columna {
    double x;
    double amplada;
    Qt::Alignment alineacio = Qt::AlignLeft;
  };

  explicit Composicio(QSizeF mida = {210.0, 297.0}, double margeSuperior = 12.0,
                      double margeInferior = 12.0, double margeEsquerre = 10.0,
                      double margeDret = 10.0);

  // Called at the top and bottom of every page (the footer when a page is
  // closed); the page number counts from primeraPagina.
  std::function<void(Composicio&)> capcalera;
  std::function<void(Composicio&)> peu;
  void setPrimeraPagina(int numero) { primera_ = numero; }
  int numeroPagina() const { return primera_ + static_cast<int>(emeses_ + pagines_.size()) - 1; }
  // Keeps every page until acabar() even while an EmissioPagines lives, for
  // a layout that rewrites its pages once all are laid out.
  void setRetenir(bool retenir) { retenir_ = retenir; }

  double esquerra() const { return margeE_; }
  double dreta() const { return mida_.width() - margeD_; }
  double amplada() const { return dreta() - esquerra(); }
  double y() const { return y_; }
  double baix() const { return mida_.height() - margeInf_; }

  // Starts a new page when the next `alcada` millimetres do not fit.
  void reservar(double alcada);
  void novaPagina();

  // Places a text at the current line without moving down.
  void text(double x, double amplada, double alcada, const QString& text, bool negreta = false,
            Qt::Alignment alineacio = Qt::AlignLeft, double mida = 8.0);
  // One printed line of columns; texts beyond the columns are ignored.
  void fila(const QList<Columna>& columnes, const QStringList& textos, bool negreta = false,
            double alcada = 4.5, double mida = 8.0);
  // A horizontal rule at the current position.
  void linia(double x1, double x2);
  void avancar(double alcada) { y_ += alcada; }

  // Closes the last page (its footer) and hands the pages over; a layout with
  // nothing to print still gives one page.
  ModelPagines acabar();

 private:
  Pagina& pagina();
  void emetreAcabades();

  QSizeF mida_;
  double margeSup_, margeInf_, margeE_, margeD_;
  double y_ = 0.0;
  int primera_ = 1;
  bool dinsPeu_ = false;
  bool retenir_ = false;
  qsizetype emeses_ = 0;
  qsizetype elementsPagina_ = 0, liniesPagina_ = 0;
  const DestiPagines* desti_ = nullptr;
  ModelPagines pagines_;
};

// Draws one page onto a painter whose device has `puntsPerMm` dots a millimetre.
// A text wider than its box is shortened with an ellipsis.
void dibuixarPagina(QPainter& painter, const Pagina& pagina, double puntsPerMm);

// Every report prints in one font, "Liberation Sans" (loaded from the system's
// font folder when the font database lacks it), so that pages measure the same
// on every machine; a similar sans serif stands in when it is missing.
QString familiaInforme();
QFont lletraInforme(double midaPunts, bool negreta);
// The printed width of a text in the report font, in millimetres, from the
// font's own metrics (no device or hinting involved).
double amplaTextMm(const QString& text, double midaPunts, bool negreta);
// The text as drawn in a box `ampladaMm` wide: whole when it fits, else cut
// and ended with an ellipsis.
QString textRetallat(const QString& text, double ampladaMm, double midaPunts, bool negreta);

}  // namespace informes
