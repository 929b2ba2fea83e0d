#include "statements/MP.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/BaseDades.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Teclat.h"
#include "statements/ControlMP.h"
#include "statements/EstructuraLogica.h"

using namespace statements;

namespace {

const QString kTessimor = QStringLiteral("Tessimor");
constexpr int kCancellat = 2;

const bool kRegistrat =
    registrarFinestra(QStringLiteral("MP"), [](const QString&) -> QWidget* { return new MP; });

QSqlDatabase comptabilitat() { return data::bd(data::kConnComptabilitat); }

QIcon imatge(int posicio) {
  QStyle* s = QApplication::style();
  switch (posicio) {
    case 7:
      return s->standardIcon(QStyle::SP_DriveHDIcon);
    case 5:
      return s->standardIcon(QStyle::SP_DirOpenIcon);
    case 4:
      return s->standardIcon(QStyle::SP_FileIcon);
    default:
      return s->standardIcon(QStyle::SP_DirIcon);
  }
}

void informar(QWidget* pare, const QString& text) {
  Missatge(QMessageBox::Information, kTessimor, text, QMessageBox::Ok, pare);
}

}  // namespace

MP::MP(QWidget* pare) : QWidget(pare) {
  Rellotge r;
  setObjectName(QStringLiteral("MP"));
  setWindowTitle(QStringLiteral("Masses Patrimonials"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  auto* arrel = new QVBoxLayout(this);
  Toolbar1_ = new QToolBar(this);
  Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  struct Boto {
    const char* clau;
    const char* descripcio;
    QStyle::StandardPixmap icona;
  };
  const Boto botons[] = {
      {"Afegir", "Afegir un nou element", QStyle::SP_FileDialogNewFolder},
      {"Editar", "Editar un element", QStyle::SP_FileDialogDetailedView},
      {"Esborrar", "Esborrar element actual", QStyle::SP_TrashIcon},
      {"Buscar", "Buscar un element", QStyle::SP_FileDialogContentsView},
      {"AP", "Veure estructura balanç Actiu/Passiu (Balanç de Situació)", QStyle::SP_ArrowLeft},
      {"PG", "Veure estructura balança Perdues/Guanys (Balanç d'Explotació)",
       QStyle::SP_ArrowRight},
      {"Sortir", "Sortir", QStyle::SP_DialogCloseButton},
  };
  for (const Boto& b : botons) {
    const QString clau = QString::fromUtf8(b.clau);
    QAction* a = Toolbar1_->addAction(style()->standardIcon(b.icona), clau);
    a->setObjectName(clau);
    a->setToolTip(QString::fromUtf8(b.descripcio));
    connect(a, &QAction::triggered, this, [this, clau] {
      if (clau == QLatin1String("Afegir"))
        AfegirElement();
      else if (clau == QLatin1String("Editar"))
        EditarElement();
      else if (clau == QLatin1String("Esborrar"))
        EsborrarElement();
      else if (clau == QLatin1String("Buscar"))
        BuscarElement();
      else if (clau == QLatin1String("Sortir"))
        close();
      else {
        Costat_ = clau;
        OmplirArbre();
        focusArrel();
      }
    });
  }
  ckAbreujat_ = new QCheckBox(QStringLiteral("Balanços Abreujats"), Toolbar1_);
  ckAbreujat_->setObjectName(QStringLiteral("ckAbreujat"));
  Toolbar1_->addWidget(ckAbreujat_);
  connect(ckAbreujat_, &QCheckBox::clicked, this, [this] {
    OmplirArbre();
    focusArrel();
  });
  arrel->addWidget(Toolbar1_);

  Arbre_ = new QTreeWidget(this);
  Arbre_->setObjectName(QStringLiteral("Arbre"));
  Arbre_->setHeaderHidden(true);
  Arbre_->setRootIsDecorated(true);
  // Whole texts: a line wider than the window scrolls instead of being cut.
  Arbre_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Arbre_->header()->setStretchLastSection(false);
  connect(Arbre_, &QTreeWidget::itemDoubleClicked, this, [this] { EditarElement(); });
  TeclesOrdres(Toolbar1_);
  EnterObre(Arbre_, [this] { EditarElement(); });
  arrel->addWidget(Arbre_);
  resize(pixels(9000), pixels(7000));

  OmplirArbre();
  AplicarColors(this);
}

void MP::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!PrimeraActivacio_) return;
  PrimeraActivacio_ = false;
  focusArrel();
}

bool MP::abreujat() const { return ckAbreujat_->isChecked(); }

int MP::seleccionat() const {
  const QTreeWidgetItem* actual = Arbre_->currentItem();
  return actual ? static_cast<int>(nodes_.indexOf(const_cast<QTreeWidgetItem*>(actual))) : -1;
}

void MP::seleccionar(int posicio) {
  Arbre_->setFocus();
  if (nodes_.isEmpty()) return;
  QTreeWidgetItem* n = nodes_.at(qBound(0, posicio, static_cast<int>(nodes_.size()) - 1));
  Arbre_->setCurrentItem(n);
  Arbre_->scrollToItem(n);
}

void MP::focusArrel() { seleccionar(0); }

void MP::OmplirArbre() {
  Rellotge r;
  Arbre_->setUpdatesEnabled(false);
  Arbre_->clear();
  nodes_.clear();
  const ArbreEstructura a = llegirArbre(comptabilitat(), estat().Empresa, abreujat(), Costat_);
  QHash<QString, QTreeWidgetItem*> perClau;
  for (const NodeEstructura& n : a.nodes) {
    QTreeWidgetItem* pare = perClau.value(n.pare);
    auto* item = pare ? new QTreeWidgetItem(pare) : new QTreeWidgetItem(Arbre_);
    item->setText(0, n.text);
    item->setData(0, Qt::UserRole, n.clau);
    item->setIcon(0, imatge(n.imatge));
    perClau.insert(n.clau, item);
    nodes_.append(item);
  }
  for (QTreeWidgetItem* n : std::as_const(nodes_)) n->setExpanded(true);
  Arbre_->setUpdatesEnabled(true);
  if (!a.error.isEmpty()) informar(this, a.error);
}

void MP::AfegirElement() {
  const int posicio = seleccionat();
  if (posicio < 0) return;
  const QTreeWidgetItem* n = nodes_.at(posicio);
  const QString clau = n->data(0, Qt::UserRole).toString();
  if (clau.startsWith(QLatin1Char('C'))) {
    informar(this, QStringLiteral("No es poden afegir nivells en un compte."));
    Arbre_->setFocus();
    return;
  }
  if (ControlMP::Engegar(clau, n->text(0), false, abreujat(), this) != kCancellat) OmplirArbre();
  seleccionar(posicio);
}

void MP::EditarElement() {
  const int posicio = seleccionat();
  if (posicio < 0) return;
  const QTreeWidgetItem* n = nodes_.at(posicio);
  if (ControlMP::Engegar(n->data(0, Qt::UserRole).toString(), n->text(0), true, abreujat(), this) !=
      kCancellat)
    OmplirArbre();
  seleccionar(posicio);
}

void MP::EsborrarElement() {
  const int posicio = seleccionat();
  if (posicio < 0) return;
  const QTreeWidgetItem* n = nodes_.at(posicio);
  const ElementEsborrar e = elementDeNode(n->data(0, Qt::UserRole).toString(), n->text(0));
  if (!e.esCompte && comptarElements(comptabilitat(), estat().Empresa, abreujat(), e.codi) > 1) {
    informar(this, QStringLiteral("No es pot esborrar aquest element"));
    Arbre_->setFocus();
    return;
  }
  const int resposta =
      Missatge(QMessageBox::Question, kTessimor,
               QStringLiteral("Està segur d'eliminar aquesta massa patrimonial?\n(Qualsevol canvi "
                              "pot provocar errors en els balanços)"),
               QMessageBox::Yes | QMessageBox::No, this);
  estat().Comptador = static_cast<int16_t>(resposta == QMessageBox::Yes ? 6 : 7);
  QString error;
  if (resposta == QMessageBox::Yes &&
      !esborrarElement(comptabilitat(), estat().Empresa, abreujat(), e, &error))
    informar(this, error);
  OmplirArbre();
  seleccionar(posicio - 1);
}

void MP::BuscarElement() {
  QInputDialog entrada(this);
  entrada.setObjectName(QStringLiteral("BuscarElement"));
  entrada.setWindowTitle(QStringLiteral("Buscar element"));
  entrada.setLabelText(QStringLiteral("Descripció a buscar o compte a buscar"));
  entrada.setTextValue(QString());
  if (entrada.exec() != QDialog::Accepted) return;
  const QString text = entrada.textValue();
  if (text.isEmpty()) return;
  QList<NodeEstructura> nodes;
  for (const QTreeWidgetItem* n : std::as_const(nodes_)) nodes.append({{}, {}, n->text(0), 0});
  const int trobat = buscarNode(nodes, text);
  if (trobat < 0) {
    informar(this, QStringLiteral("No s'ha trobat cap element com el especificat."));
    Arbre_->setFocus();
    return;
  }
  seleccionar(trobat);
}
