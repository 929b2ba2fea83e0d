// The toolbar commands and the entry types of the journal window.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include "journal/AnyTancat.h"
#include "journal/AssentamentLogica.h"
#include "journal/AssentamentsIntern.h"
#include "journal/Esborrar.h"
#include "journal/Patro.h"
#include "journal/Patrons.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");

// Finds a toolbar action by its object name. Callers use the result without a null check, so each
// key passed here must match the name of an action on that toolbar.
QAction* boto(QToolBar* barra, const char* clau) {
  return barra->findChild<QAction*>(QString::fromLatin1(clau));
}

QToolBar* barraDe(QWidget* w) { return w->findChild<QToolBar*>(QStringLiteral("Toolbar1")); }

// Index i means the same type here, in kLletresTipus and in obTipusAss_, so the three must keep
// one order; botoDeTipus holds the reverse mapping with fixed numbers.
const char* const kEtiquetesTipus[4] = {"ASSENTAMENT PER DEFECTE", "ASSENTAMENT DE FACTURACIO",
                                        "ASSENTAMENT DE COB/PAG", "ASSENTAMENTS PATRO"};
const char* const kLletresTipus[4] = {"N", "F", "C", "P"};

}  // namespace

// Runs the command named by a toolbar key. Nothing is run while Desant_ is set, and an unknown key
// does nothing beyond closing an open editor.
void Assentaments::ordre(const QString& clau) {
  if (Desant_) return;
  // A command acts on what the user sees: an open edit is committed first.
  if (editorObert_) tancarEditor();
  if (clau == QLatin1String("Guardar")) {
    ordreGuardar();
  } else if (clau == QLatin1String("Esborrar")) {
    ordreEsborrar();
  } else if (clau == QLatin1String("Afegir")) {
    NouAssentament();
  } else if (clau == QLatin1String("Editar")) {
    editar(false);
  } else if (clau == QLatin1String("Anular")) {
    ordreAnular();
  } else if (clau == QLatin1String("Buscar")) {
    MostrarPerDefecte(QStringLiteral("BuscarCriteris"));
  } else if (clau == QLatin1String("Copiar")) {
    ordreCopiar(false);
  } else if (clau == QLatin1String("Enganxar")) {
    ordreEnganxar();
  } else if (clau == QLatin1String("EsbLinia")) {
    ordreCopiar(true);
  } else if (clau == QLatin1String("Sortir")) {
    ordreSortir();
  } else if (clau == QLatin1String("SumesSaldos")) {
    if (QWidget* w =
            crearFinestra(QStringLiteral("SaldosMensuals"), cela(filaActual(), kColSubcompte)))
      MostrarFilla(w);
  } else if (clau == QLatin1String("Patro")) {
    Patrons p(this);
    p.setLinies(linies());
    p.Engegar(true, QString());
  }
}

void Assentaments::ordreGuardar() {
  if (Desant_) return;
  if (editorObert_) tancarEditor();
  if (Modificable_) {
    DesarAssentament();
    return;
  }
  // An entry that can't be modified is never saved; its type only picks which explanation is
  // shown, with the last text covering types other than T and R.
  if (TipusAss_ == QLatin1String("T"))
    informarAssentaments(
        this, QStringLiteral("No es pot desar l'assentament de tancament, perquè exixsteix "
                             "l'assentament d'obertura del proper any. Per modificar les "
                             "dades primer s'hauria d'esborrar l'assentament inicial del "
                             "proper any."));
  else if (TipusAss_ == QLatin1String("R"))
    informarAssentaments(
        this, QStringLiteral("No es pot desar l'assentament de regularització, perquè existeix "
                             "l'assentament de tancament. Per modificar les dades primer "
                             "s'hauria d'esborrar l'assentament de tancament."));
  else
    informarAssentaments(this,
                         QStringLiteral("No es poden canviar les dades perquè ja existeixen els "
                                        "assentaments de regularització o tancament."));
}

// Deletes the stored entry after up to three questions. Each extra one is asked only when its
// condition holds, and a No to any of them returns before anything is deleted.
void Assentaments::ordreEsborrar() {
  if (!Modificable_) {
    informarAssentaments(this, textNoEsborrable(TipusAss_));
    return;
  }
  // Only the stored entry shown is deleted, never a number typed over it.
  if (AssNou_ || NumeroCarregat_ <= 0 || teAssentament_->text().trimmed().isEmpty()) {
    // With no stored entry to delete, the command becomes a cancel, with that command's own
    // question.
    ordreAnular();
    return;
  }
  if (!preguntarAssentaments(this, preguntaEsborrar(QString::number(NumeroCarregat_)),
                             QMessageBox::Question))
    return;
  if (vencimentsLiquidats(ContextAssentaments::deEstat(), NumeroCarregat_, Oficial_) &&
      !preguntarAssentaments(this, kPreguntaEsborrarLiquidada, QMessageBox::Warning))
    return;
  if (CalConfirmarAnyTancat(ContextAssentaments::deEstat(), TipusAss_, Oficial_) &&
      !preguntarAssentaments(this, preguntaAnyTancat(estat().AnyTreball, true),
                             QMessageBox::Warning))
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Barra_->setVisible(true);
  const ResultatEsborrar r = EsborrarAssentament(
      ContextAssentaments::deEstat(), NumeroCarregat_, Oficial_, [this](int fet, int total) {
        Barra_->setMaximum(total);
        Barra_->setValue(fet);
        // Lets the progress bar repaint during the deletion while holding back clicks and keys, so
        // the user can't start another command halfway through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      });
  // The bar and the cursor are restored before the result is examined, so the failure path leaves
  // neither behind. Each setOverrideCursor needs its own restore.
  Barra_->setVisible(false);
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    Missatge(QMessageBox::Critical, kTitol, r.Error, QMessageBox::Ok, this);
    return;
  }
  // A warning can come with a successful deletion, so the window still moves on to a new entry.
  if (!r.Avis.isEmpty()) Missatge(QMessageBox::Warning, kTitol, r.Avis, QMessageBox::Ok, this);
  NouAssentament();
}

// Drops the edits once the user agrees: an unsaved entry gives way to a new one, a stored one is
// loaded again.
void Assentaments::ordreAnular() {
  if (!preguntarAssentaments(this, kPreguntaAnular, QMessageBox::Information)) return;
  if (AssNou_) {
    NouAssentament();
    return;
  }
  // The box may hold another number typed since loading, so the loaded one is put back before the
  // reload.
  teAssentament_->setText(QString::number(NumeroCarregat_));
  CarregarAssentament();
  teAssentament_->setEnabled(true);
  udAss_->setEnabled(true);
}

// Copies the current line, and with esborrar also cuts it. Entry lines start at row 1; a row
// without a subaccount returns early and leaves the previously copied line in place.
void Assentaments::ordreCopiar(bool esborrar) {
  const int f = filaActual();
  if (f < 1 || cela(f, kColSubcompte).trimmed().isEmpty()) return;
  // Cells keep their column index in LiniaCopiada_, which ordreEnganxar relies on to put them
  // back.
  for (int c = kColSubcompte; c <= kColFactura; ++c) LiniaCopiada_[c] = cela(f, c);
  if (fraLinies_->isEnabled() && gdLinies_->isEnabled())
    boto(Toolbar1_, "Enganxar")->setEnabled(true);
  if (!esborrar) return;
  // In a type C entry the line is copied but its row stays.
  if (TipusAss_ != QLatin1String("C")) eliminarFila(f);
  numerarFiles();
  CalcularSumes();
}

void Assentaments::ordreEnganxar() {
  QStringList c(kColumnesLinia, QString());
  for (int i = kColSubcompte; i <= kColFactura; ++i) c[i] = LiniaCopiada_.at(i);
  // The row goes in at the current position, but never above row 1. Columns outside the copied
  // range are left empty.
  inserirFila(qMax(1, filaActual()), c);
  numerarFiles();
  CalcularSumes();
}

void Assentaments::ordreSortir() {
  if (Canvis_) {
    QCoreApplication::processEvents();
    if (!preguntarAssentaments(this, QStringLiteral("Està segur de sortir sense gravar?"),
                               QMessageBox::Question))
      return;
  }
  tancar();
}

// Inside an MDI area the parent is the subwindow, and closing that takes the frame away together
// with its content.
void Assentaments::tancar() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void Assentaments::premerTipus(int index) {
  if (index < 0 || index >= 4) return;
  for (int i = 0; i < 4; ++i) obTipusAss_[i]->setChecked(i == index);
}

// Gives 0 for every type without a button of its own, such as T or R, so the result doesn't prove
// that the type is N.
int Assentaments::botoDeTipus(const QString& tipus) {
  if (esFactura(tipus)) return 1;
  if (tipus == QLatin1String("C")) return 2;
  if (tipus == QLatin1String("P")) return 3;
  return 0;
}

// The row count includes row 0, so 2 means a single entry line; only then are its cells inspected.
bool Assentaments::hiHaTextEntrat() const {
  if (files() > 2) return true;
  for (int c = kColSubcompte; c <= kColProjecte; ++c)
    if (!cela(1, c).trimmed().isEmpty()) return true;
  return false;
}

// The index must be 0 to 3: premerTipus ignores others, but the table lookups below don't check
// it.
void Assentaments::aplicarTipus(int index) {
  premerTipus(index);
  lbTipusA_->setText(QString::fromLatin1(kEtiquetesTipus[index]));
  TipusAss_ = QString::fromLatin1(kLletresTipus[index]);
  QToolBar* barra = barraDe(this);
  boto(barra, "EsbLinia")->setEnabled(true);
  boto(barra, "Copiar")->setEnabled(true);
  if (TipusAss_ == QLatin1String("F")) {
    picFactura_->setVisible(true);
    if (gdLinies_->isEnabled()) gdLinies_->setFocus();
    // Undoes the two enables above for invoices and also turns off pasting. Leaving type F doesn't
    // turn pasting back on here.
    for (const char* b : {"EsbLinia", "Copiar", "Enganxar"}) boto(barra, b)->setEnabled(false);
  } else {
    picFactura_->setVisible(false);
  }
}

void Assentaments::tipusPremut(int index) {
  if (!obTipusAss_[index]->isEnabled()) return;
  const QString lletra = QString::fromLatin1(kLletresTipus[index]);
  // With a single line, only its subaccount cell decides whether the type is still free to change.
  const bool teLinies = files() > 2 || importDe(cela(1, kColSubcompte)) != 0;
  if (lletra != TipusAss_ && teLinies) {
    informarAssentaments(this, QStringLiteral("No es pot canviar de tipus d'assentament quan ja "
                                              "hi han línies entrades"));
    // The click may already have moved the check mark, so the button of the unchanged type is
    // pressed again.
    premerTipus(botoDeTipus(TipusAss_));
    return;
  }
  const QString abans = TipusAss_;
  aplicarTipus(index);
  if (lletra != QLatin1String("P") || CarregarPatro()) return;
  // No template taken: the entry keeps the type it had, and shows it.
  if (abans == QLatin1String(kLletresTipus[botoDeTipus(abans)])) {
    aplicarTipus(botoDeTipus(abans));
  } else {
    // Reached when the old type isn't exactly its button's letter. For example "f" maps to button
    // 1, whose letter is "F", and "T" maps to 0, whose letter is "N"; aplicarTipus would overwrite
    // either one.
    TipusAss_ = abans;
    mostrarTipus();
  }
}

// Returns true only once the template's lines are in the grid. Each false return comes before the
// first change to the grid, so tipusPremut has only the type to put back.
bool Assentaments::CarregarPatro() {
  const QString triat = cercarLinia(parametresBuscarPatro(), this);
  if (triat.trimmed().isEmpty()) return false;
  // The template's lines take the grid's place; lines already there go only
  // when the user agrees.
  if (hiHaTextEntrat() && !preguntarAssentaments(this, kPreguntaAnular, QMessageBox::Information))
    return false;
  const EstatTreball& e = estat();
  QString error;
  std::optional<Patro> p =
      LlegirPatro(e.BDComptabilitat(), triat.trimmed().toInt(), e.Empresa, e.AnyTreball, &error);
  if (!p) {
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"), error, QMessageBox::Ok, this);
    return false;
  }
  // Stays set over all the cell writes and is cleared before the totals; a return added in between
  // would have to clear it too.
  ajustant_ = true;
  setFiles(2);
  // Shrinking to two rows keeps row 1 with its old content, so it is blanked by hand.
  for (int c = 0; c < kColumnesLinia; ++c) setCela(1, c, QString());
  repartiments_.buidar();
  for (int i = 0; i < p->Linies.size(); ++i) {
    const int fila = i + 1;
    if (fila >= files()) setFiles(fila + 1);
    const QStringList c = celesDePatro(p->Linies.at(i), fila);
    for (int col = 0; col < c.size() && col < kColumnesLinia; ++col) setCela(fila, col, c.at(col));
    // Each line leaves one spare row after it. Two lines take the count from 2 to 3 to 4: rows 1
    // and 2 are filled, and row 3 stays free for typing.
    setFiles(files() + 1);
  }
  // Numbers the spare last row, "3" in that example; a template without lines leaves row 1
  // numbered "1".
  setCela(files() - 1, kColAp, QString::number(files() - 1));
  setCelaActual(1, kColSubcompte);
  ajustant_ = false;
  // The totals count the template's lines before the warning shows over them.
  CalcularSumes();
  // Missing subaccounts only cause a message; the lines stay and the load counts as done.
  if (p->FaltenSubcomptes)
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"), kSubcomptesPatroInexistents,
             QMessageBox::Ok, this);
  return true;
}
