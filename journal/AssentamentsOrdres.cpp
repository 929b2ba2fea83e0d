// The toolbar commands of the journal window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolBar>

#include "journal/AnyTancat.h"
#include "journal/AssentamentLogica.h"
#include "journal/AssentamentsIntern.h"
#include "journal/Esborrar.h"
#include "journal/Patrons.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");

QAction* boto(QToolBar* barra, const char* clau) {
  return barra->findChild<QAction*>(QString::fromLatin1(clau));
}

}  // namespace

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

void Assentaments::ordreEsborrar() {
  if (!Modificable_) {
    informarAssentaments(this, textNoEsborrable(TipusAss_));
    return;
  }
  // Only the stored entry shown is deleted, never a number typed over it.
  if (AssNou_ || NumeroCarregat_ <= 0 || teAssentament_->text().trimmed().isEmpty()) {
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
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      });
  Barra_->setVisible(false);
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    Missatge(QMessageBox::Critical, kTitol, r.Error, QMessageBox::Ok, this);
    return;
  }
  if (!r.Avis.isEmpty()) Missatge(QMessageBox::Warning, kTitol, r.Avis, QMessageBox::Ok, this);
  NouAssentament();
}

void Assentaments::ordreAnular() {
  if (!preguntarAssentaments(this, kPreguntaAnular, QMessageBox::Information)) return;
  if (AssNou_) {
    NouAssentament();
    return;
  }
  teAssentament_->setText(QString::number(NumeroCarregat_));
  CarregarAssentament();
  teAssentament_->setEnabled(true);
  udAss_->setEnabled(true);
}

void Assentaments::ordreCopiar(bool esborrar) {
  const int f = filaActual();
  if (f < 1 || cela(f, kColSubcompte).trimmed().isEmpty()) return;
  for (int c = kColSubcompte; c <= kColFactura; ++c) LiniaCopiada_[c] = cela(f, c);
  if (fraLinies_->isEnabled() && gdLinies_->isEnabled())
    boto(Toolbar1_, "Enganxar")->setEnabled(true);
  if (!esborrar) return;
  if (TipusAss_ != QLatin1String("C")) eliminarFila(f);
  numerarFiles();
  CalcularSumes();
}

void Assentaments::ordreEnganxar() {
  QStringList c(kColumnesLinia, QString());
  for (int i = kColSubcompte; i <= kColFactura; ++i) c[i] = LiniaCopiada_.at(i);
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

void Assentaments::tancar() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}
