// The templates steps of the listing assistant and its print buttons.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

#include "data/BaseDades.h"
#include "listings/ImpressioLlistat.h"
#include "listings/ImprimirTaules.h"
#include "listings/MotorLlistat.h"
#include "listings/Vista.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"

using namespace listings;

namespace {

// Shows the wait cursor for as long as the object lives. Qt keeps override cursors on a stack, so
// the set in the constructor and the restore in the destructor must stay paired, and each early
// exit from a scope still restores.
class CursorEspera {
 public:
  CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

// The object name lets a button be found by name at run time. With auto-default off, pressing
// Enter elsewhere in a dialog that hosts the button does not press it.
QPushButton* boto(const QString& nom, const QString& text, QWidget* pare) {
  auto* b = new QPushButton(text, pare);
  b->setObjectName(nom);
  b->setAutoDefault(false);
  return b;
}

// Sorting is on from the start, so names added later take their alphabetical place and a row
// number says nothing about the order of insertion.
QListWidget* llistaOrdenada(const QString& nom, QWidget* pare) {
  auto* l = new QListWidget(pare);
  l->setObjectName(nom);
  l->setSortingEnabled(true);
  return l;
}

}  // namespace

void ImprimirTaules::construirPas5(QFrame* f) {
  auto* g = new QGridLayout(f);
  g->addWidget(new QLabel(QStringLiteral("Llista de plantilles exitents "), f), 0, 0);
  LlistaPlantilles_ = llistaOrdenada(QStringLiteral("LlistaPlantilles"), f);
  g->addWidget(LlistaPlantilles_, 1, 0, 4, 1);
  g->addWidget(new QLabel(QStringLiteral("Nom Plantilla:"), f), 0, 1);
  teNomPlantilla_ = new QLineEdit(f);
  teNomPlantilla_->setObjectName(QStringLiteral("teNomPlantilla"));
  // QLineEdit cuts text set from code as well as typed text, so a longer listing title proposed by
  // obrirGuardar arrives here shortened to 50 characters.
  teNomPlantilla_->setMaxLength(50);
  g->addWidget(teNomPlantilla_, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Descripció"), f), 2, 1);
  teDescripcioPlantilla_ = new QPlainTextEdit(f);
  teDescripcioPlantilla_->setObjectName(QStringLiteral("teDescripcióPlantilla"));
  teDescripcioPlantilla_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  g->addWidget(teDescripcioPlantilla_, 3, 1);
  auto* botons = new QHBoxLayout;
  auto* guardar =
      boto(QStringLiteral("btGuardarPlantilla"), QStringLiteral("Guardar plantilla"), f);
  auto* tancar = boto(QStringLiteral("btTancarPlantilla"), QStringLiteral("Tancar"), f);
  tancar->setToolTip(QStringLiteral("Tanca aquesta finestra sense guardar la plantilla"));
  botons->addWidget(guardar);
  botons->addWidget(tancar);
  g->addLayout(botons, 4, 1);
  connect(guardar, &QPushButton::clicked, this, &ImprimirTaules::guardarPlantilla);
  // Step 3 is the grid, the step obrirPlantilla also ends on; leaving this way writes nothing.
  connect(tancar, &QPushButton::clicked, this, [this] { mostrarPas(3); });
  connect(LlistaPlantilles_, &QListWidget::itemClicked, this,
          [this] { mostrarPlantilla(LlistaPlantilles_, teNomPlantilla_, teDescripcioPlantilla_); });
}

// The page is made without a parent, so the caller must place it in a parent or container that
// will own it. Its list, name and description work like those of step 5 but are separate widgets,
// and mostrarPlantilla serves both sets.
QWidget* ImprimirTaules::construirPlantilles() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  llPlantilles_ = llistaOrdenada(QStringLiteral("llPlantilles"), w);
  g->addWidget(llPlantilles_, 0, 0, 5, 1);
  g->addWidget(new QLabel(QStringLiteral("Nom Plantilla:"), w), 0, 1);
  teNPlantilla_ = new QLineEdit(w);
  teNPlantilla_->setObjectName(QStringLiteral("teNPlantilla"));
  teNPlantilla_->setMaxLength(50);
  g->addWidget(teNPlantilla_, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Descripció"), w), 2, 1);
  teDPlantilla_ = new QPlainTextEdit(w);
  teDPlantilla_->setObjectName(QStringLiteral("teDPlantilla"));
  teDPlantilla_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  g->addWidget(teDPlantilla_, 3, 1);
  auto* botons = new QHBoxLayout;
  auto* obrir = boto(QStringLiteral("btObrirP"), QStringLiteral("Obrir"), w);
  obrir->setToolTip(QStringLiteral("Obrir plantilla seleccionada"));
  auto* eliminar = boto(QStringLiteral("btEliminarP"), QStringLiteral("Eliminar"), w);
  eliminar->setToolTip(QStringLiteral("Esborrar plantilla seleccionada"));
  btAnular_[4] = boto(QStringLiteral("btAnular(4)"), QStringLiteral("Anular"), w);
  botons->addWidget(obrir);
  botons->addWidget(eliminar);
  botons->addWidget(btAnular_[4]);
  g->addLayout(botons, 4, 1);
  connect(obrir, &QPushButton::clicked, this, &ImprimirTaules::obrirPlantilla);
  connect(eliminar, &QPushButton::clicked, this, &ImprimirTaules::eliminarPlantilla);
  connect(btAnular_[4], &QPushButton::clicked, this, &ImprimirTaules::anular);
  connect(llPlantilles_, &QListWidget::itemClicked, this,
          [this] { mostrarPlantilla(llPlantilles_, teNPlantilla_, teDPlantilla_); });
  // obrirPlantilla takes the name from the line edit and not from the list, so the fields are
  // filled from the double-clicked row first; without that, a name edited by hand would be the one
  // opened.
  connect(llPlantilles_, &QListWidget::itemDoubleClicked, this, [this] {
    mostrarPlantilla(llPlantilles_, teNPlantilla_, teDPlantilla_);
    obrirPlantilla();
  });
  return w;
}

void ImprimirTaules::llistarPlantilles(QListWidget* llista) {
  // Clearing also drops the current item, so after a refill mostrarPlantilla has nothing to show
  // until a row is chosen.
  llista->clear();
  llista->addItems(nomsPlantilles(estat().BDComptabilitat(), estat().Empresa));
}

// Reads the template from the database on each call, so the fields show what is stored now. With
// no current item, or a template that can't be read, both fields keep their former contents.
void ImprimirTaules::mostrarPlantilla(QListWidget* llista, QLineEdit* nom,
                                      QPlainTextEdit* descripcio) {
  const QListWidgetItem* it = llista->currentItem();
  if (!it) return;
  const auto p = llegirPlantilla(estat().BDComptabilitat(), estat().Empresa, it->text());
  if (!p) return;
  nom->setText(p->nom);
  descripcio->setPlainText(p->descripcio);
}

void ImprimirTaules::obrirGuardar() {
  mostrarPas(5);
  // A name already present is kept with its description. This matters because guardarPlantilla
  // ends by calling this method again, and the template just saved must stay in the fields; only a
  // blank name is replaced by the listing's title.
  if (teNomPlantilla_->text().trimmed().isEmpty()) {
    teNomPlantilla_->setText(teTitol_->text());
    teDescripcioPlantilla_->clear();
  }
  llistarPlantilles(LlistaPlantilles_);
}

// Collects the definition from the controls and the last SQL into one Plantilla and stores it.
// Blank fields, a refused replacement or a failed write each return early, leaving the step as it
// was so the user can correct it.
void ImprimirTaules::guardarPlantilla() {
  const QString titol = QStringLiteral("Guardar plantilla");
  const QString nom = teNomPlantilla_->text();
  if (nom.trimmed().isEmpty() || teDescripcioPlantilla_->toPlainText().trimmed().isEmpty()) {
    Missatge(QMessageBox::Information, titol,
             QStringLiteral("El nom i la descripció de la plantilla no poden estar en blanc."));
    return;
  }
  // Names are compared without regard to case against the list filled by obrirGuardar, so "Vendes"
  // and "VENDES" count as the same template. The first match settles the question, which is
  // therefore asked once.
  for (int i = 0; i < LlistaPlantilles_->count(); ++i) {
    if (LlistaPlantilles_->item(i)->text().toUpper() != nom.toUpper()) continue;
    const int r = Missatge(QMessageBox::Question, titol,
                           QStringLiteral("La plantilla '") + nom +
                               QStringLiteral("' ja existeix. \nVol substituir-la?"),
                           QMessageBox::Yes | QMessageBox::No);
    if (r != QMessageBox::Yes) return;
    break;
  }
  Plantilla p;
  p.nom = nom;
  p.descripcio = teDescripcioPlantilla_->toPlainText();
  p.sql = sqlPlantilla_;
  p.ambParametres = ambParametres_;
  // One entry is stored for each filter row, so positions match on reopening. Without parameters
  // they are all empty; with them, a row marked kSenseParametre keeps that mark and the others
  // take the text of their comparison box. If row 0 has a parameter and row 1 doesn't, the entries
  // are the text of teComparat_[0], then kSenseParametre.
  for (int i = 0; i < kFilesFiltre; ++i)
    p.parametres << (!ambParametres_ ? QString()
                     : valorsParametres_.value(i, kSenseParametre) == kSenseParametre
                         ? kSenseParametre
                         : teComparat_[i]->text());
  for (int i = 0; i < llAgrupament_->count(); ++i) p.agrupament << llAgrupament_->item(i)->text();
  // Totals rows are used from the top down, and the first hidden label ends them. isHidden() is
  // needed here because isVisible() would be false for every row while another step is on show.
  for (int i = 0; i < kFilesTotals && !lbCamps_[i]->isHidden(); ++i)
    p.totals.append({lbCamps_[i]->text(), ckSuma_[i]->isChecked(), ckPromig_[i]->isChecked(),
                     ckMin_[i]->isChecked(), ckMax_[i]->isChecked()});
  p.perAgrupament = obResum_[0]->isChecked();
  // The namespace must be written out: inside the class the plain name finds the member function
  // of the same name.
  if (!listings::guardarPlantilla(estat().BDComptabilitat(), estat().Empresa, p)) {
    Missatge(QMessageBox::Critical, titol,
             QStringLiteral("No s'ha pogut guardar la plantilla: cap text pot passar de 50 "
                            "caràcters (el d'un resum, el camp i les marques)."));
    return;
  }
  Missatge(QMessageBox::Information, QStringLiteral("Facturació"),
           QStringLiteral("Plantilla guardada correctament."));
  // Refills the list so that the next save checks for duplicates against the new name too.
  obrirGuardar();
}

// Returns the definition to its starting state before a template is loaded over it, so no tick or
// parameter of the earlier listing survives where the template has none.
void ImprimirTaules::reiniciarDefinicio() {
  buidarPassosPosteriors();
  // The list gets exactly kFilesFiltre entries, which lets obrirPlantilla assign to it by index.
  valorsParametres_ = QStringList(kFilesFiltre, kSenseParametre);
  for (int i = 0; i < kFilesTotals; ++i)
    for (QCheckBox* c : {ckSuma_[i], ckPromig_[i], ckMin_[i], ckMax_[i]}) {
      c->hide();
      c->setChecked(false);
    }
  obResum_[0]->setChecked(true);
  ambParametres_ = false;
}

// Loads a stored template and runs it at once. The template is read before anything is reset, so
// an unknown name leaves the current definition intact; once found, the definition is replaced
// even if the run then fails.
void ImprimirTaules::obrirPlantilla() {
  const auto p = llegirPlantilla(estat().BDComptabilitat(), estat().Empresa, teNPlantilla_->text());
  if (!p) {
    Missatge(QMessageBox::Information, QStringLiteral("Plantilles"),
             QStringLiteral("La plantilla indicada no s'ha trobat."));
    return;
  }
  reiniciarDefinicio();
  teNPlantilla_->setText(p->nom);
  teTitol_->setText(p->nom);
  teDPlantilla_->setPlainText(p->descripcio);
  sqlPlantilla_ = p->sql;
  ambParametres_ = p->ambParametres;
  // value() supplies kSenseParametre for rows beyond the end of a shorter stored list.
  for (int i = 0; i < kFilesFiltre; ++i)
    valorsParametres_[i] = p->parametres.value(i, kSenseParametre);
  llAgrupament_->addItems(p->agrupament);
  // The second bound protects the fixed arrays of controls: stored totals beyond kFilesTotals are
  // left out.
  for (int i = 0; i < p->totals.size() && i < kFilesTotals; ++i) {
    lbCamps_[i]->setText(p->totals[i].camp);
    // Showing the label is more than display: Imprimir and guardarPlantilla read the totals rows
    // only up to the first hidden label.
    for (QWidget* w : std::initializer_list<QWidget*>{lbCamps_[i], ckSuma_[i], ckPromig_[i],
                                                      ckMin_[i], ckMax_[i], Line1_[i]})
      w->show();
    ckSuma_[i]->setChecked(p->totals[i].suma);
    ckPromig_[i]->setChecked(p->totals[i].promig);
    ckMin_[i]->setChecked(p->totals[i].min);
    ckMax_[i]->setChecked(p->totals[i].max);
  }
  obResum_[p->perAgrupament ? 0 : 1]->setChecked(true);
  // The callback asks the user for a parameter by its name, so the answers are gathered before the
  // query runs.
  const QStringList valors =
      valorsDePlantilla(*p, [this](const QString& nom) { return demanarParametre(nom); });
  estat().Sql = p->sql;
  // On failure the user stays on the templates page, and the grid step is not brought forward.
  if (!executar(p->sql, {}, valors)) return;
  SSTab1_->setCurrentIndex(0);
  // The template brought back its SQL, groups, totals and parameters, but this method doesn't fill
  // the field and filter controls of the earlier steps, so moving between steps and saving are
  // closed for this result.
  btSeguent_[3]->setEnabled(false);
  btAnterior_[3]->setEnabled(false);
  btGuardar_->setEnabled(false);
  mostrarPas(3);
}

void ImprimirTaules::eliminarPlantilla() {
  // The name field decides what is deleted, not the row selected in the list; the question repeats
  // that name before anything is removed.
  const QString nom = teNPlantilla_->text();
  const int r = Missatge(QMessageBox::Question, QStringLiteral("Eliminar"),
                         QStringLiteral("Eliminar la plantilla '") + nom + QStringLiteral("' ?"),
                         QMessageBox::Yes | QMessageBox::No);
  if (r != QMessageBox::Yes) return;
  if (!listings::eliminarPlantilla(estat().BDComptabilitat(), estat().Empresa, nom)) {
    Missatge(QMessageBox::Critical, QStringLiteral("Esborrar"),
             QStringLiteral("No s'ha pogut esborrar la plantilla."));
    return;
  }
  Missatge(QMessageBox::Information, QStringLiteral("Esborrar"),
           QStringLiteral("Plantilla esborrada correctament"));
  llistarPlantilles(llPlantilles_);
  mostrarPlantilla(llPlantilles_, teNPlantilla_, teDPlantilla_);
}

// A preview that could not be drawn leaves no earlier listing's pages on show.
void ImprimirTaules::tancarVista() {
  // The cast gives null when there is no Vista instance, and then there is nothing to close.
  if (auto* v = qobject_cast<Vista*>(InstanciaPerDefecte(QStringLiteral("Vista")))) v->tancar();
}

// Draws from the query kept in consulta_, not from the grid's rows: the grid only tells whether
// there is something to draw. The options are built first, then the page layout is checked, and
// the query is run again for the printer or the preview. Errors are collected in a string and
// shown at the end, once the wait cursor is gone.
void ImprimirTaules::Imprimir(int Index) {
  if (!consulta_ || model_->rowCount() == 0) {
    if (Index == 1) tancarVista();
    Missatge(QMessageBox::NoIcon, QStringLiteral("Tessimor"),
             QStringLiteral(" NO hi han camps a imprimir"));
    return;
  }
  if (consulta_->columnes.size() > kMaxCampsLlistat) {
    Missatge(QMessageBox::Critical, QStringLiteral("Imprimir"),
             QStringLiteral("Un llistat no pot tenir més de %1 camps.").arg(kMaxCampsLlistat));
    tancarVista();
    return;
  }
  QPushButton* b = btImprimir_[Index == 0 ? 0 : 1];
  // Message boxes run their own event loop, so the button stays disabled until the work ends and
  // can't start a second run meanwhile.
  b->setEnabled(false);
  QString error, pdf;
  {
    CursorEspera espera;
    OpcionsLlistat o;
    o.empresa = estat().NomEmpresa;
    o.titol = teTitol_->text();
    // The printer always gets 100; the preview uses the stored zoom, or 60 when that is 0.
    o.zoom = Index == 0 ? 100 : (estat().Zoom == 0 ? 60 : estat().Zoom);
    const QStringList grups = [this] {
      QStringList g;
      for (int i = 0; i < llAgrupament_->count(); ++i) g << llAgrupament_->item(i)->text();
      return g;
    }();
    // Grouping fields lead the result, named as their levels.
    while (o.nivells < grups.size() && o.nivells < consulta_->columnes.size()) {
      // A group is compared by the part after its first dot, so "Clients.Nom" matches a first
      // column "nom". Without a dot indexOf gives -1 and the whole text is used. The first
      // mismatch stops the count: if groups one and two match and the third doesn't, nivells is 2.
      const QString& g = grups[o.nivells];
      const QString camp = g.mid(g.indexOf(u'.') + 1);
      if (consulta_->columnes[o.nivells].camp.compare(camp, Qt::CaseInsensitive) != 0) break;
      ++o.nivells;
    }
    for (int i = 0; i < kFilesTotals && !lbCamps_[i]->isHidden(); ++i)
      o.resums.append({lbCamps_[i]->text(), ckSuma_[i]->isChecked(), ckPromig_[i]->isChecked(),
                       ckMin_[i]->isChecked(), ckMax_[i]->isChecked()});
    o.perAgrupament = obResum_[0]->isChecked();

    // Columns past the page's right edge are left out, and said so first.
    const QStringList fora = disposarLlistat(consulta_->columnes, o).fora;
    if (!fora.isEmpty()) {
      QString text =
          QStringLiteral("1 columna no cap a l'amplada de la pàgina i queda fora del llistat: %1.");
      // The count fills %1 here and leaves %2 for the names, which the later arg() inserts. In the
      // singular text %1 is the name itself, so that same call serves both.
      if (fora.size() > 1)
        text = QStringLiteral(
                   "%1 columnes no caben a l'amplada de la pàgina i queden fora del llistat: %2.")
                   .arg(fora.size());
      // The wait cursor is lifted while the message waits for an answer, then set again so that
      // the destructor of espera has one to restore.
      QApplication::restoreOverrideCursor();
      Missatge(QMessageBox::Information, QStringLiteral("Imprimir"),
               text.arg(fora.join(QStringLiteral(", "))));
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    QSqlQuery q(lectura());
    // Forward-only must be set before prepare() to take effect; the rows are then read once, in
    // order, without being cached.
    q.setForwardOnly(true);
    if (!q.prepare(consulta_->sql) || !data::executar(q, consulta_->valors)) {
      error = QStringLiteral("No s'ha pogut llegir el llistat de la base de dades.");
    } else if (Index == 1) {
      DestinacioPagines pagines;
      const Dibuix d = dibuixarLlistat(q, consulta_->columnes, o, pagines);
      if (!d.ok) {
        error = QStringLiteral("No s'ha pogut preparar la vista prèvia del llistat.");
      } else if (d.pagines == 0) {
        error = QStringLiteral(" NO hi han camps a imprimir");
      } else if (auto* v = qobject_cast<Vista*>(MostrarPerDefecte(QStringLiteral("Vista")))) {
        // The pages are moved into the view, so the local pagines must not be used after this.
        v->mostrarPagines(std::move(pagines.pagines), this);
      }
    } else {
      // An unset page limit falls back to the range 0 to 3200.
      const int inici = estat().PaginaInici.isValid() ? estat().PaginaInici.toInt() : 0;
      const int fi = estat().PaginaFi.isValid() ? estat().PaginaFi.toInt() : 3200;
      const Impressio r = imprimirLlistat(q, consulta_->columnes, o, inici, fi);
      if (!r.dibuix.ok)
        error = r.error.isEmpty() ? QStringLiteral("No s'ha pogut imprimir el llistat.") : r.error;
      else
        pdf = r.cami;
    }
  }
  b->setEnabled(true);
  // The old preview is closed before the error appears, so its pages don't stand behind the
  // message as if they were the new listing.
  if (!error.isEmpty() && Index == 1) tancarVista();
  if (!error.isEmpty()) Missatge(QMessageBox::Critical, QStringLiteral("Imprimir"), error);
  // A path is present only when a print succeeded and reported a file; printing without one ends
  // silently.
  if (!pdf.isEmpty())
    Missatge(QMessageBox::Information, QStringLiteral("Imprimir"),
             QStringLiteral("El llistat s'ha desat en el fitxer ") + pdf);
}
