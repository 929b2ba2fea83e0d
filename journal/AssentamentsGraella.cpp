// The lines grid of the journal window: its cells, the line editor laid over
// them, the lookups, the checks of a committed cell, and the line commands.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>

#include "data/Import.h"
#include "journal/AssentamentLogica.h"
#include "journal/AssentamentsIntern.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

namespace {

const QColor kFons(235, 235, 235);
const QColor kActual(213, 213, 213);
constexpr QChar kAccent(0x00B4);  // stands for the apostrophe in stored texts
// Amounts are typed with or without their thousands points.
const QString kSignesImport = QStringLiteral("1234567890,.-+");

const char* const kTitols[kColumnesLinia] = {"Ap.",           "Subcompte", "Descripció", "Deure",
                                             "Haver",         "Concepte",  "Document",   "Projecte",
                                             "Contrapartida", "Factura",   "NumeroCC"};
const int kAmplades[kColumnesLinia] = {500, 1150, 3000, 1000, 1000, 2000, 1000, 1000, 0, 0, 0};

// Column of the cell each lookup fills: subaccount by code, by title, text, project.
constexpr int kColumnaBuscar[4] = {kColSubcompte, kColDescripcio, kColConcepte, kColProjecte};

int indexBuscar(int columna) {
  for (int i = 0; i < 4; ++i)
    if (kColumnaBuscar[i] == columna) return i;
  return -1;
}

bool esFacturaTecleig(const QString& tipus) { return tipus == QLatin1String("F"); }

const QString kImportNoValid = QStringLiteral("Ha de ser un valor numèric");
const QString kLiniesFactura = QStringLiteral(
    "En els assentaments de facturació les línies les escriu la factura (tecla M). Per afegir-hi "
    "altres línies, entreu l'assentament com a normal (N) i obriu-hi la factura amb la tecla M.");

// An amount cell's text: empty (no amount) or an amount.
bool importValid(const QString& text) {
  return text.trimmed().isEmpty() || llegirImport(text, nullptr);
}

// The bases of an invoice, whose distributions the invoice window numbers 1 to 3.
constexpr int32_t kBasesFactura = 3;

}  // namespace

void Assentaments::PrepararGraella() {
  const int digits = estat().DigitsComptabilitat;
  LlargadaMaxima_ = {4, digits, 50, kLlargadaImport, kLlargadaImport, 30, 6, 10, digits, 10, 10};
  gdLinies_->setColumnCount(kColumnesLinia);
  QStringList titols;
  for (const char* t : kTitols) titols << QString::fromUtf8(t);
  gdLinies_->setHorizontalHeaderLabels(titols);
  for (int c : {kColDeure, kColHaver})
    gdLinies_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The amount columns hold the largest amounts of the books whole.
  const int ampladaImport =
      gdLinies_->fontMetrics().horizontalAdvance(QStringLiteral("-999.999.999,99")) + 12;
  // A concept holds 30 characters, upper case as most are typed: they show whole.
  const int ampladaConcepte =
      gdLinies_->fontMetrics().horizontalAdvance(QStringLiteral("LLOGUER LOCAL GENER (FRA 1234)")) +
      12;
  // The current column's heading is drawn bold: it shows whole too.
  QFont negreta = gdLinies_->horizontalHeader()->font();
  negreta.setBold(true);
  const QFontMetrics fmTitol(negreta);
  const int margeTitol = 2 * gdLinies_->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
  for (int c = 0; c < kColumnesLinia; ++c) {
    if (kAmplades[c] == 0) {
      gdLinies_->setColumnHidden(c, true);
      continue;
    }
    int ample = pixels(kAmplades[c]);
    if (c == kColDeure || c == kColHaver) ample = qMax(ample, ampladaImport);
    if (c == kColConcepte) ample = qMax(ample, ampladaConcepte);
    ample = qMax(ample, fmTitol.horizontalAdvance(titols.at(c)) + margeTitol);
    gdLinies_->setColumnWidth(c, ample);
  }
  gdLinies_->horizontalHeader()->setFixedHeight(pixels(350));
  gdLinies_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  gdLinies_->verticalHeader()->setVisible(false);
  gdLinies_->verticalHeader()->setDefaultSectionSize(pixels(255) + 2);
  gdLinies_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdLinies_->setSelectionMode(QAbstractItemView::SingleSelection);
  gdLinies_->setTabKeyNavigation(false);
  gdLinies_->setWordWrap(false);
  int amplada = 2 * gdLinies_->frameWidth() + 20;
  for (int c = 0; c < kColumnesLinia; ++c)
    if (!gdLinies_->isColumnHidden(c)) amplada += gdLinies_->columnWidth(c);
  gdLinies_->setFixedSize(amplada, 260);
  static const int kColumnaPic[] = {kColSubcompte, kColDescripcio, kColConcepte, kColProjecte};
  for (size_t i = 0; i < picBuscarS_.size(); ++i) {
    int x = gdLinies_->frameWidth();
    for (int c = 0; c < kColumnaPic[i]; ++c)
      if (!gdLinies_->isColumnHidden(c)) x += gdLinies_->columnWidth(c);
    if (picBuscarS_[i]) picBuscarS_[i]->move(x + 2, 0);
  }
  // Disabled while its editor is open, the grid keeps its look.
  QPalette p = gdLinies_->palette();
  for (QPalette::ColorRole r :
       {QPalette::Text, QPalette::Base, QPalette::Window, QPalette::WindowText, QPalette::Highlight,
        QPalette::HighlightedText, QPalette::Button, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, r, p.color(QPalette::Active, r));
  gdLinies_->setPalette(p);
  gdLinies_->installEventFilter(this);
  gdLinies_->viewport()->installEventFilter(this);
  connect(gdLinies_, &QTableWidget::currentCellChanged, this,
          [this](int f, int c, int fa, int ca) { canviCela(f + 1, c, fa + 1, ca); });
  connect(gdLinies_, &QTableWidget::cellClicked, this, [this](int, int columna) {
    // The line number column is fixed: a click there opens nothing.
    if (columna != kColAp) clicGraella();
  });
  setFiles(2);
  setCela(1, kColAp, QStringLiteral("1"));
}

int Assentaments::files() const { return gdLinies_->rowCount() + 1; }

void Assentaments::setFiles(int n) {
  const int abans = gdLinies_->rowCount();
  gdLinies_->setRowCount(qMax(0, n - 1));
  for (int r = abans; r < gdLinies_->rowCount(); ++r)
    for (int c = 0; c < kColumnesLinia; ++c) setCela(r + 1, c, QString());
}

int Assentaments::filaActual() const { return gdLinies_->currentRow() + 1; }
int Assentaments::columnaActual() const { return gdLinies_->currentColumn(); }

void Assentaments::setCelaActual(int fila, int columna) {
  if (fila < 1 || fila >= files()) return;
  gdLinies_->setCurrentCell(fila - 1, columna);
}

QString Assentaments::cela(int fila, int columna) const {
  const QTableWidgetItem* i = gdLinies_->item(fila - 1, columna);
  return i ? i->text() : QString();
}

void Assentaments::setCela(int fila, int columna, const QString& text) {
  if (fila < 1 || fila >= files() || columna < 0 || columna >= kColumnesLinia) return;
  QTableWidgetItem* i = gdLinies_->item(fila - 1, columna);
  if (!i) {
    i = new QTableWidgetItem;
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (columna == kColAp) {
      i->setBackground(gdLinies_->palette().color(QPalette::Button));
    } else {
      const bool actual =
          gdLinies_->currentRow() == fila - 1 && gdLinies_->currentColumn() == columna;
      i->setBackground(actual ? kActual : kFons);
    }
    gdLinies_->setItem(fila - 1, columna, i);
  }
  // Whoever writes an amount (typing, loading, balancing, the invoice and
  // template windows), it enters the entry rounded to the working decimals
  // and shows in the working form: the lines, their totals, the balance
  // check and the posting all read that one figure.
  if (columna == kColDeure || columna == kColHaver) {
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int decimals = estat().DecimalsTreball;
    if (!text.trimmed().isEmpty()) {
      if (const std::optional<double> v = data::llegirImport(text, decimals)) {
        i->setText(textImportTreball(*v, decimals));
        return;
      }
    }
  }
  i->setText(text);
}

QStringList Assentaments::celesFila(int fila) const {
  QStringList c;
  for (int col = 0; col < kColumnesLinia; ++col) c << cela(fila, col);
  return c;
}

LiniaAssentament Assentaments::linia(int fila) const { return liniaDeCeles(celesFila(fila)); }

QList<LiniaAssentament> Assentaments::linies() const {
  QList<LiniaAssentament> l;
  for (int f = 1; f < files(); ++f) l << linia(f);
  return l;
}

void Assentaments::pintarCela(int fila, int columna, bool actual) {
  if (columna <= kColAp) return;
  if (QTableWidgetItem* i = gdLinies_->item(fila - 1, columna))
    i->setBackground(actual ? kActual : kFons);
}

bool Assentaments::editable(int fila, int columna) const {
  if (columna == kColDocument || columna == kColProjecte) return true;
  if (esFacturaTecleig(TipusAss_)) return columna == kColSubcompte && fila == 1;
  if (TipusAss_ == QLatin1String("f")) return false;
  return columna == kColSubcompte || columna == kColDeure || columna == kColHaver ||
         columna == kColConcepte;
}

void Assentaments::canviCela(int fila, int columna, int filaAnterior, int columnaAnterior) {
  pintarCela(filaAnterior, columnaAnterior, false);
  pintarCela(fila, columna, true);
  conceptePrefillat_ = 0;
  if (ajustant_ || fila < 1 || columna < 0) return;
  // The line number column is fixed: the cursor stays in the lines.
  if (columna == kColAp) {
    setCelaActual(fila, kColSubcompte);
    return;
  }
  if (columna != kColSubcompte &&
      cela(fila, kColSubcompte).trimmed().size() != estat().DigitsComptabilitat) {
    informarAssentaments(this, QStringLiteral("Primer s'ha d'entrar el subcompte."),
                         QStringLiteral("Falta el subcompte"));
    setCelaActual(fila, kColSubcompte);
    gdLinies_->setFocus();
    return;
  }
  if (columna == kColConcepte && fila != 1 && cela(fila, kColConcepte).trimmed().isEmpty()) {
    setCela(fila, kColConcepte, cela(fila - 1, kColConcepte));
    if (!cela(fila, kColConcepte).isEmpty()) conceptePrefillat_ = fila;
  }
}

void Assentaments::clicGraella() {
  Canvis_ = true;
  const int f = filaActual(), c = columnaActual();
  if (f >= 1 && editable(f, c)) obrirEditor();
}

bool Assentaments::teclaGraella(QKeyEvent* k) {
  if (Desant_) return true;
  const int f = filaActual(), c = columnaActual();
  const bool ctrl = (k->modifiers() & Qt::ControlModifier) || k->key() == Qt::Key_Control;
  if (ctrl && !esFacturaTecleig(TipusAss_)) {
    // Ctrl held alone, the first half of every Ctrl shortcut, leaves the
    // cell as it is. Ctrl+A opens the editor on the cell's own text, all
    // selected; any other key with Ctrl repeats the value of the line above.
    const int tecla = k->key();
    if (tecla == Qt::Key_Control || tecla == Qt::Key_Shift || tecla == Qt::Key_Alt ||
        tecla == Qt::Key_Meta)
      return true;
    if (tecla != Qt::Key_A && f > 1) {
      setCela(f, c, cela(f - 1, c));
      CalcularSumes();
    }
    // A Ctrl+letter still types its control character, which opens the
    // editor, so the copied text is committed by the editor's rules.
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
      caracterGraella(QString(QChar(tecla - Qt::Key_A + 1)));
    if (tecla == Qt::Key_A && Text_->isVisible()) Text_->selectAll();
    return true;
  }
  if (k->key() == Qt::Key_Delete) {
    if (esFactura(TipusAss_) && c < kColDocument) return true;
    setCela(f, c, QString());
    CalcularSumes();
    return true;
  }
  if (k->key() == Qt::Key_F12) {
    if (!k->isAutoRepeat()) ordreGuardar();
    return true;
  }
  if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
    ordreSortir();  // asks first when the entry has changes
    return true;
  }
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
    return caracterGraella(QStringLiteral("\r"));
  const QString t = k->text();
  if (t.isEmpty() || t == QLatin1String("\t")) return false;  // the grid moves
  return caracterGraella(t);
}

bool Assentaments::caracterGraella(QString k) {
  const int f = filaActual(), c = columnaActual();
  if (f < 1) return true;
  celaAbans_ = cela(f, c);
  celaAbansPresa_ = true;
  teAssentament_->setEnabled(true);
  udAss_->setEnabled(true);
  Canvis_ = true;
  QChar ch = k.at(0);
  if ((c == kColDeure || c == kColHaver) && (ch == u'C' || ch == u'c')) {
    teclaQuadrar(false);
    return true;
  }
  if (ch == u'+') {
    ch = QChar(0);
    if (f == 1 || !esFacturaTecleig(TipusAss_)) {
      const int index = indexBuscar(c);
      if (index >= 0) buscar(index);
    }
  }
  if (ch == u'M' || ch == u'm') {
    entrarFactura();
    return true;
  }
  if (ch == u'\r') {
    enterGraella();
    return true;
  }
  const int fa = filaActual(), ca = columnaActual();
  if (QTableWidgetItem* i = gdLinies_->item(fa - 1, ca)) gdLinies_->scrollToItem(i);
  // A concept brought from the line above is offered, not kept: what is
  // typed first replaces it; Backspace or a click edits it.
  const bool prefillat = ca == kColConcepte && fa == conceptePrefillat_;
  conceptePrefillat_ = 0;
  if (ch.unicode() >= 32) {
    if (!editable(fa, ca)) {
      // The invoice writes an invoice entry's lines: what is typed there is
      // refused with a word, never dropped unseen.
      if (esFacturaTecleig(TipusAss_)) informarAssentaments(this, kLiniesFactura);
      return true;
    }
    if (ca == kColConcepte && prefillat)
      setCela(fa, ca, QString(ch));
    else if (ca == kColConcepte || ca == kColDocument || ca == kColProjecte)
      setCela(fa, ca, cela(fa, ca) + ch);
    else if (ca == kColSubcompte && ch.isDigit())
      setCela(fa, ca, QString(ch));
    else if ((ca == kColDeure || ca == kColHaver) && kSignesImport.contains(ch))
      setCela(fa, ca, QString(ch));
    else
      return true;
  } else if (ch == u'\b' && !cela(fa, ca).trimmed().isEmpty()) {
    // Every typed column loses its last character, the subaccount and the
    // debit as the others.
    if (ca < kColSubcompte || ca == kColDescripcio || ca > kColProjecte) return true;
    setCela(fa, ca, cela(fa, ca).chopped(1));
  }
  obrirEditor();
  return true;
}

void Assentaments::enterGraella() {
  const int f = filaActual(), c = columnaActual();
  if (c < kColProjecte) {
    if (c == kColSubcompte) {
      // An invoice entry's code: Enter opens its invoice again, as typing the
      // code did, also after that invoice window was cancelled.
      if (f == 1 && esFacturaTecleig(TipusAss_) && !cela(f, kColSubcompte).trimmed().isEmpty()) {
        entrarFactura();
        return;
      }
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      setCelaActual(f, kColDeure);
    } else {
      QKeyEvent dreta(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
      QCoreApplication::sendEvent(gdLinies_, &dreta);
    }
  } else if (c == kColProjecte) {
    if (f == files() - 1) {
      setCela(f, kColAp, QString::number(f));
      setFiles(files() + 1);
    }
    setCelaActual(f + 1, kColSubcompte);
  }
}

void Assentaments::obrirEditor() {
  const int f = filaActual(), c = columnaActual();
  if (f < 1 || c < 0) return;
  if (!editable(f, c)) {
    gdLinies_->setEnabled(true);
    gdLinies_->setFocus();
    return;
  }
  QString text = cela(f, c);
  if (!celaAbansPresa_) celaAbans_ = text;
  celaAbansPresa_ = false;
  // Amounts are edited as plain numbers, so that a grouped amount of a
  // million or more fits the editor and reads back the same.
  double v = 0;
  if ((c == kColDeure || c == kColHaver) && llegirImport(text, &v)) text = textImportEdicio(v);
  filaEditor_ = f;
  columnaEditor_ = c;
  FilaRecordada_ = f;
  ColumnaRecordada_ = c;
  QRect r = gdLinies_->visualRect(gdLinies_->model()->index(f - 1, c));
  r.moveTopLeft(gdLinies_->viewport()->mapTo(fraLinies_, r.topLeft()));
  Text_->setGeometry(r);
  Text_->setMaxLength(qMax(LlargadaMaxima_[c], static_cast<int>(text.size())));
  Text_->setAlignment((c == kColDeure || c == kColHaver) ? Qt::AlignRight | Qt::AlignVCenter
                                                         : Qt::AlignLeft | Qt::AlignVCenter);
  Text_->blockSignals(true);
  Text_->setText(text);
  Text_->blockSignals(false);
  editorObert_ = true;
  Text_->show();
  Text_->raise();
  Text_->setFocus();
  Text_->deselect();
  Text_->end(false);
  gdLinies_->setEnabled(false);
}

bool Assentaments::teclaEditor(QKeyEvent* k) {
  if (Desant_) return true;
  if (k->key() == Qt::Key_F12) {
    if (!k->isAutoRepeat()) ordreGuardar();
    return true;
  }
  if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
    // Back to the cell, what was typed kept; a second Escape leaves.
    tancarEditor();
    if (!editorObert_) {
      gdLinies_->setEnabled(true);
      gdLinies_->setFocus();
    }
    return true;
  }
  // The standard editing keys work in every cell, the amounts included: the
  // caret opens at the end, and Ctrl+A or Shift+Home select what is there.
  static const QKeySequence::StandardKey kEdicio[] = {QKeySequence::SelectAll,
                                                      QKeySequence::Undo,
                                                      QKeySequence::Redo,
                                                      QKeySequence::Copy,
                                                      QKeySequence::Cut,
                                                      QKeySequence::SelectStartOfLine,
                                                      QKeySequence::SelectEndOfLine,
                                                      QKeySequence::SelectPreviousChar,
                                                      QKeySequence::SelectNextChar,
                                                      QKeySequence::SelectPreviousWord,
                                                      QKeySequence::SelectNextWord,
                                                      QKeySequence::SelectStartOfDocument,
                                                      QKeySequence::SelectEndOfDocument};
  for (QKeySequence::StandardKey e : kEdicio)
    if (k->matches(e)) return false;
  const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
  const QString t = enter ? QStringLiteral("\r") : k->text();
  if (t.isEmpty()) return false;
  const QChar ch = t.at(0);
  const int c = columnaEditor_;
  if ((c == kColDeure || c == kColHaver) && (ch == u'C' || ch == u'c')) {
    teclaQuadrar(true);
    return true;
  }
  if (ch == u'+') {
    const int index = indexBuscar(c);
    if (index >= 0) buscar(index);
    return true;
  }
  if (ch == u'\r') {
    // An amount that reads as none stays in the editor to be mended.
    if ((c == kColDeure || c == kColHaver) && !importValid(Text_->text())) {
      informarAssentaments(this, kImportNoValid);
      Text_->selectAll();
      return true;
    }
    tancarEditor();
    gdLinies_->setEnabled(true);
    gdLinies_->setFocus();
    // The project is the line's last cell: Enter goes on to the next line,
    // as the grid's own Enter does there.
    // A code refused (none, or one the chart lacks and the user did not add)
    // keeps the cursor on it.
    const bool codiPres =
        cela(filaActual(), kColSubcompte).trimmed().size() == estat().DigitsComptabilitat;
    if (c == kColProjecte || (c == kColSubcompte && !esFacturaTecleig(TipusAss_) && codiPres)) {
      enterGraella();
    } else if (c != kColSubcompte) {
      QKeyEvent dreta(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
      QCoreApplication::sendEvent(gdLinies_, &dreta);
    }
    return true;
  }
  if ((c == kColDeure || c == kColHaver) && !kSignesImport.contains(ch) && ch != u'\b') return true;
  // A subaccount code takes digits only.
  if (c == kColSubcompte && ch.unicode() >= 32 && !ch.isDigit()) return true;
  return false;
}

void Assentaments::tancarEditor(bool comprovar) {
  if (!editorObert_) return;
  editorObert_ = false;
  const int r = filaEditor_, c = columnaEditor_;
  QString text = Text_->text();
  // The grid takes the focus before the editor goes, so that it does not
  // pass to the header boxes and run their leaving rules.
  gdLinies_->setEnabled(true);
  if (Text_->hasFocus()) gdLinies_->setFocus();
  Text_->hide();
  if (c == kColSubcompte || c == kColConcepte || c == kColDocument || c == kColProjecte)
    text.replace(u'\'', kAccent);
  // Left some other way, an amount that reads as none is not taken: the cell
  // keeps what it had, and the user is told.
  if ((c == kColDeure || c == kColHaver) && !importValid(text)) {
    Text_->blockSignals(true);
    Text_->clear();
    Text_->blockSignals(false);
    setCela(r, c, celaAbans_);
    informarAssentaments(this, kImportNoValid);
    return;
  }
  // A code is digits only: "430.1" reads as a number, yet names no subaccount.
  const auto esCodi = [](const QString& t) {
    const QString n = t.trimmed();
    return !n.isEmpty() && std::all_of(n.begin(), n.end(), [](QChar ch) { return ch.isDigit(); });
  };
  // An empty code stays empty (a lookup cancelled on a blank cell).
  if (c == kColSubcompte ? !text.trimmed().isEmpty() && !esCodi(text)
                         : (c == kColDeure || c == kColHaver) && !llegirImport(text, nullptr))
    text = QStringLiteral("0");
  if (c == kColSubcompte && text.trimmed().isEmpty()) text.clear();
  setCela(r, c, text);
  if (c == kColDeure || c == kColHaver) {
    const int altra = c == kColDeure ? kColHaver : kColDeure;
    // Rounded to the working decimals as it enters: a typed fraction of a
    // whole-unit currency never reaches the totals.
    const double v = data::llegirImport(text, estat().DecimalsTreball).value_or(0.0);
    if (v != 0) setCela(r, altra, textImport(0));
    setCela(r, c, textImportPla(v));
    // The line's amount is what its cell now shows: the save reads that, so
    // the distribution is made over it too.
    const double mostrat = importDe(cela(r, c));
    if (mostrat != 0 && estat().AmbCentresCost) {
      const bool repartible = esRepartible(cela(r, kColSubcompte));
      if (repartible || c == kColHaver) numeroDistribucio(r);
      if (repartible) obrirEntradaCC(r, mostrat);
    }
    CalcularSumes();
  }
  if (c == kColSubcompte && text != QLatin1String("0") && !text.isEmpty()) {
    const QString codi = text.trimmed().leftJustified(estat().DigitsComptabilitat, u'0');
    setCela(r, c, codi);
    if (comprovar) ComprovarSubcompte(codi);
  }
  if (c == kColProjecte && text != QLatin1String("0")) {
    setCela(r, c, text.trimmed());
    ComprovarProjecte(text.trimmed());
  }
  if (c == kColSubcompte && esFacturaTecleig(TipusAss_) && !BuscantSubcompte_) entrarFactura();
  Text_->blockSignals(true);
  Text_->clear();
  Text_->blockSignals(false);
}

int32_t Assentaments::numeroDistribucio(int fila) {
  double v = 0;
  if (!llegirImport(cela(fila, kColNumeroCC), &v) || cela(fila, kColNumeroCC).trimmed().isEmpty()) {
    // One above every number in use, so that no two lines share one; 1 to 3
    // stay for the three bases of an invoice the entry may yet be given.
    int32_t maxim = qMax(repartiments_.maxim(), kBasesFactura);
    for (int f = 1; f < files(); ++f) {
      double n = 0;
      if (llegirImport(cela(f, kColNumeroCC), &n)) maxim = qMax(maxim, static_cast<int32_t>(n));
    }
    setCela(fila, kColNumeroCC, QString::number(maxim + 1));
    return maxim + 1;
  }
  return static_cast<int32_t>(v);
}

void Assentaments::obrirEntradaCC(int fila, double import) {
  if (!hiHaEntradaCC()) return;
  PeticioEntradaCC p;
  p.Row = static_cast<int32_t>(importDe(cela(fila, kColNumeroCC)));
  p.Subc = cela(fila, kColSubcompte);
  p.Descripcio = cela(fila, kColDescripcio).trimmed();
  p.Impo = import;
  p.dat = teData_->data();
  obrirEntradaCCRegistrada(this, repartiments_, p);
  gdLinies_->setFocus();
}

void Assentaments::ComprovarSubcompte(const QString& Subc) {
  const ContextAssentaments ctx = ContextAssentaments::deEstat();
  for (;;) {
    const int f = filaActual();
    if (std::optional<CompteDelPla> compte = compteDelPla(ctx, Subc)) {
      setCela(f, kColSubcompte, compte->Codi);
      setCela(f, kColDescripcio, compte->Titol);
      setCelaActual(f, kColSubcompte);
      break;
    }
    const bool alta = Missatge(QMessageBox::Question, QStringLiteral("Subcompte inexistent"),
                               QStringLiteral("Aquest subcompte no existeix.\nDonar d'alta?"),
                               QMessageBox::Yes | QMessageBox::No, this) == QMessageBox::Yes;
    std::unique_ptr<FinestraRegistre> subcomptes =
        alta ? crearFinestraRegistre(QStringLiteral("Subcomptes"), this) : nullptr;
    if (subcomptes) {
      subcomptes->Engegar(true, Subc);
      continue;
    }
    setCela(f, kColSubcompte, QString());
    setCelaActual(f, kColSubcompte);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    break;
  }
  if (gdLinies_->isEnabled()) gdLinies_->setFocus();
}

void Assentaments::ComprovarProjecte(const QString& Projecte) {
  if (Projecte.trimmed().isEmpty()) return;
  const int f = filaActual();
  if (std::optional<QString> p = projecteDesat(ContextAssentaments::deEstat(), Projecte)) {
    setCela(f, kColProjecte, *p);
  } else {
    informarAssentaments(this, QStringLiteral("Projecte inextistent"));
    setCela(f, kColProjecte, QString());
  }
  if (gdLinies_->isEnabled()) gdLinies_->setFocus();
}

void Assentaments::CalcularSumes() {
  const Sumes s = sumesDe(linies());
  const int decimals = estat().DecimalsTreball;
  lbSDeure_->setText(textImportTreball(s.Deure, decimals));
  lbSHaver_->setText(textImportTreball(s.Haver, decimals));
  lbSaldo_->setText(textImportTreball(s.saldo(), decimals));
  const QColor color = s.saldo() > 0   ? QColor(0, 0, 255)
                       : s.saldo() < 0 ? QColor(255, 0, 0)
                                       : QColor(0, 0, 0);
  QPalette p = lbSaldo_->palette();
  p.setColor(QPalette::WindowText, color);
  lbSaldo_->setPalette(p);
}

void Assentaments::buscar(int index) {
  Canvis_ = true;
  const int f = qMax(1, filaActual());
  const int columna = kColumnaBuscar[index];
  QString busca = cela(f, columna);
  const ContextAssentaments ctx = ContextAssentaments::deEstat();
  if (index <= 1) {
    if ((esFactura(TipusAss_) || TipusAss_ == QLatin1String("C")) && busca.trimmed().isEmpty())
      busca = QStringLiteral("4");
    BuscantSubcompte_ = true;
    // The code being typed is written into its cell; it is checked once the
    // lookup has given its answer, not before the dialog opens.
    const bool editantSubcompte = editorObert_ && columnaEditor_ == kColSubcompte;
    if (editorObert_) tancarEditor(!editantSubcompte);
    const QString triat =
        cercarLinia(parametresBuscarLinia(ctx, index, estat().DigitsComptabilitat, busca), this);
    if (triat.trimmed().isEmpty()) {
      BuscantSubcompte_ = false;
      const QString escrit = cela(f, kColSubcompte);
      if (editantSubcompte && escrit != QLatin1String("0")) {
        setCelaActual(f, kColSubcompte);
        ComprovarSubcompte(escrit);
      }
      return;
    }
    setCelaActual(f, kColSubcompte);
    ComprovarSubcompte(triat);
    if (esFacturaTecleig(TipusAss_)) {
      entrarFactura();
    } else if (TipusAss_ != QLatin1String("C")) {
      setCelaActual(f, kColDeure);
      ColumnaRecordada_ = kColDeure;
    }
    BuscantSubcompte_ = false;
    gdLinies_->setEnabled(true);
    gdLinies_->setFocus();
    return;
  }
  if (editorObert_) tancarEditor();
  const QString triat =
      cercarLinia(parametresBuscarLinia(ctx, index, estat().DigitsComptabilitat, busca), this);
  if (triat.isEmpty()) return;
  setCela(f, columna, triat);
  setCelaActual(f, columna);
  ColumnaRecordada_ = columna;
  gdLinies_->setFocus();
}

void Assentaments::QuadrarLinia() {
  const int f = filaActual();
  if (f < 1) return;
  QList<LiniaAssentament> l = linies();
  ::QuadrarLinia(l, f - 1);
  const LiniaAssentament& q = l.at(f - 1);
  setCela(f, kColDeure, q.Deure != 0 ? textImportPla(q.Deure) : QStringLiteral("0"));
  setCela(f, kColHaver, q.Deure != 0 ? QStringLiteral("0") : textImportPla(q.Haver));
  CalcularSumes();
}

void Assentaments::teclaQuadrar(bool editor) {
  const int f = filaActual();
  QuadrarLinia();
  if (editor) {
    // The editor takes what balancing left in its cell, then acts as Enter.
    Text_->setText(cela(filaEditor_, columnaEditor_));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    teclaEditor(&enter);
    return;
  }
  if (!estat().AmbCentresCost) return;
  numeroDistribucio(f);
  if (esRepartible(cela(f, kColSubcompte))) {
    const double deure = importDe(cela(f, kColDeure));
    obrirEntradaCC(f, deure != 0 ? deure : importDe(cela(f, kColHaver)));
  }
}

void Assentaments::entrarFactura() { ::EntrarFactura(*this); }

void Assentaments::numerarFiles() {
  for (int f = 1; f < files(); ++f) setCela(f, kColAp, QString::number(f));
}

void Assentaments::inserirFila(int fila, const QStringList& celes) {
  fila = qBound(1, fila, files());
  ajustant_ = true;
  gdLinies_->insertRow(fila - 1);
  for (int c = 0; c < kColumnesLinia; ++c)
    setCela(fila, c, c < celes.size() ? celes.at(c) : QString());
  ajustant_ = false;
}

void Assentaments::eliminarFila(int fila) {
  if (fila < 1 || fila >= files()) return;
  ajustant_ = true;
  // The grid always keeps one line: the only one is emptied instead.
  if (files() <= 2) {
    for (int c = 0; c < kColumnesLinia; ++c) setCela(fila, c, QString());
  } else {
    gdLinies_->removeRow(fila - 1);
  }
  ajustant_ = false;
}

void Assentaments::escriureLiniesFactura(int fila, const QList<QStringList>& linies) {
  fila = qBound(1, fila, files() - 1);
  const QString factura = cela(fila, kColFactura).trimmed();
  int fi = fila + 1;
  if (importDe(factura) > 0)
    while (fi < files() && cela(fi, kColFactura).trimmed() == factura) ++fi;
  ajustant_ = true;
  for (int f = fi - 1; f >= fila; --f) gdLinies_->removeRow(f - 1);
  int f = fila;
  for (const QStringList& celes : linies) inserirFila(f++, celes);
  ajustant_ = true;
  // The lines kept below may end in a typed line: one blank line follows.
  if (files() < 2 || !celesFila(files() - 1).mid(kColSubcompte).join(QString()).trimmed().isEmpty())
    setFiles(files() + 1);
  numerarFiles();
  const int columna = columnaActual() < 0 ? kColSubcompte : columnaActual();
  ajustant_ = false;
  // An entry that holds an invoice is an invoice entry, whatever it was typed
  // as: saved so, its lines keep the invoice's number and the invoice is
  // marked as posted.
  if (!esFactura(TipusAss_)) aplicarTipus(botoDeTipus(QStringLiteral("F")));
  setCelaActual(files() - 1, columna);
}

void Assentaments::menuLinia(const QPoint& punt) {
  if (esFactura(TipusAss_)) return;
  if (gdLinies_->columnAt(punt.x()) != kColAp) return;
  const int r = gdLinies_->rowAt(punt.y());
  const int fila = r >= 0 ? r + 1 : filaActual();
  if (fila < 1) return;
  ajustant_ = true;
  setCelaActual(fila, kColSubcompte);
  ajustant_ = false;
  gdLinies_->setRangeSelected(
      QTableWidgetSelectionRange(fila - 1, kColSubcompte, fila - 1, kColContrapartida), true);
  QAction* triada = btdrtLinies_->exec(gdLinies_->viewport()->mapToGlobal(punt));
  if (!triada) return;
  const QString nom = triada->objectName();
  if (nom == QStringLiteral("btdrtLíniaInserir")) {
    inserirFila(fila, {});
    numerarFiles();
    gdLinies_->setFocus();
  } else if (nom == QStringLiteral("btdrtLíniaEliminar")) {
    eliminarFila(filaActual());
    numerarFiles();
    CalcularSumes();
  } else if (nom == QStringLiteral("btdrtLíniaCopiar")) {
    for (int c = kColSubcompte; c <= kColNumeroCC; ++c) LiniaCopiada_[c] = cela(fila, c);
  } else if (nom == QStringLiteral("btdrtLíniaEnganxa")) {
    QStringList c(kColumnesLinia, QString());
    for (int i = kColSubcompte; i <= kColNumeroCC; ++i) c[i] = LiniaCopiada_.at(i);
    // The pasted line gets a distribution of its own, a copy of the one copied.
    double k = 0;
    if (llegirImport(c[kColNumeroCC], &k) && k > 0) {
      const QList<FilaRepartiment> copiades = repartiments_.files(static_cast<int32_t>(k));
      c[kColNumeroCC].clear();
      inserirFila(fila, c);
      if (!copiades.isEmpty()) repartiments_.posar(numeroDistribucio(fila), copiades);
    } else {
      inserirFila(fila, c);
    }
    numerarFiles();
    CalcularSumes();
  }
}
