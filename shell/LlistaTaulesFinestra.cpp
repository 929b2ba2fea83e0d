#include "shell/LlistaTaulesFinestra.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/BaseDades.h"
#include "shell/Buscar.h"
#include "shell/Clau.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Conversor.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/LlistaTaulesLogica.h"
#include "shell/Missatges.h"
#include "shell/Teclat.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");
const QString kProcesLlarg = QString::fromUtf8("El procés d'esborrar pot durar varis minuts.");

// The answers of the boxes, as the shared counter keeps them.
int16_t resposta(int boto) {
  switch (boto) {
    case QMessageBox::Ok:
      return 1;
    case QMessageBox::Cancel:
      return 2;
    case QMessageBox::Yes:
      return 6;
    case QMessageBox::No:
      return 7;
    default:
      return 0;
  }
}

LlistaTaules::DemanaClau& demanaClau() {
  static LlistaTaules::DemanaClau f;
  return f;
}

struct Boto {
  const char* clau;
  const char* consell;
  QStyle::StandardPixmap icona;
};
constexpr Boto kBotons[] = {
    {"Afegir", "Afegir una nova fitxa", QStyle::SP_FileIcon},
    {"Editar", "Editar fitxa seleccionada", QStyle::SP_FileDialogDetailedView},
    {"Esborrar", "Esborrar fitxa seleccionada", QStyle::SP_TrashIcon},
    {"Buscar", "Buscar un fitxa", QStyle::SP_FileDialogContentsView},
    {"Sortir", "Sortir del formulari", QStyle::SP_DialogCloseButton},
};

void errorImprevist(QWidget* pare, const llista::ErrorBD& e) {
  Missatge(QMessageBox::Critical, QString(),
           QStringLiteral("ERROR IMPREVIST.\n\n(%1 : %2)").arg(e.numero, e.descripcio),
           QMessageBox::Ok, pare);
}

// Dates are stored as ISO text and shown "dd/mm/yy", as everywhere else.
class DelegatDates : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& valor, const QLocale& locale) const override {
    const QString text = valor.toString();
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
      const QDate d = QDate::fromString(text, Qt::ISODate);
      if (d.isValid()) return textData(d);
    }
    return QStyledItemDelegate::displayText(valor, locale);
  }
};

// Amounts (the fields of a decimal type) show in the working form,
// right-aligned; the edit role keeps the stored value.
class ModelLlista : public QSqlQueryModel {
 public:
  using QSqlQueryModel::QSqlQueryModel;
  QVariant data(const QModelIndex& index, int rol) const override {
    const bool import = (rol == Qt::DisplayRole || rol == Qt::TextAlignmentRole) &&
                        record().field(index.column()).metaType().id() == QMetaType::Double;
    if (!import) return QSqlQueryModel::data(index, rol);
    if (rol == Qt::TextAlignmentRole)
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    const QVariant v = QSqlQueryModel::data(index, rol);
    bool ok = false;
    const double valor = v.toDouble(&ok);
    if (v.isNull() || !ok) return v;
    const std::optional<QString> text = formatarImport(valor, estat().DecimalsTreball);
    return text ? QVariant(*text) : v;
  }
};

}  // namespace

LlistaTaules::LlistaTaules(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("LlistaTaules"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(pixels(10290), pixels(6000));

  Toolbar1_ = new QToolBar(this);
  Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
  for (const Boto& b : kBotons) {
    const QString clau = QString::fromLatin1(b.clau);
    QAction* a = Toolbar1_->addAction(style()->standardIcon(b.icona), clau);
    a->setObjectName(clau);
    a->setToolTip(QString::fromUtf8(b.consell));
    connect(a, &QAction::triggered, this, [this, clau] { executarBoto(clau); });
  }

  model_ = new ModelLlista(this);
  gdlTaula_ = new QTableView(this);
  gdlTaula_->setObjectName(QStringLiteral("gdlTaula"));
  gdlTaula_->setModel(model_);
  gdlTaula_->setFixedSize(pixels(10095), pixels(5295));
  gdlTaula_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gdlTaula_->setSelectionMode(QAbstractItemView::SingleSelection);
  gdlTaula_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdlTaula_->verticalHeader()->setVisible(false);
  gdlTaula_->setItemDelegate(new DelegatDates(gdlTaula_));
  connect(gdlTaula_, &QTableView::doubleClicked, this, [this] { editar(false); });
  TeclesOrdres(Toolbar1_);
  EnterObre(gdlTaula_, [this] { editar(false); });

  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(4, 0, 4, 4);
  l->addWidget(Toolbar1_);
  l->addWidget(gdlTaula_);
}

void LlistaTaules::setDemanaClau(DemanaClau f) { demanaClau() = std::move(f); }

void LlistaTaules::Engegar(const ParametresLlista& p) {
  p_ = p;
  carregar();
  setWindowTitle(p_.Titol);
  if (p_.Titol == QLatin1String("Patrons")) {
    if (QAction* a = Toolbar1_->findChild<QAction*>(QStringLiteral("Editar"))) a->setEnabled(false);
  }
  PosarColorFons(this, kColorFonsPerDefecte);
  AplicarColors(this);
  MostrarFilla(this);
}

bool LlistaTaules::carregar() {
  QSqlQuery q(data::bd(p_.connexio.isEmpty() ? data::kConnComptabilitat : p_.connexio));
  if (!q.prepare(p_.SQL) || !data::executar(q, p_.valors)) {
    model_->clear();
    return false;
  }
  model_->setQuery(std::move(q));
  while (model_->canFetchMore()) model_->fetchMore();
  // Column 0 stays hidden; fields past the visible columns are not shown.
  const int columnes = model_->columnCount();
  for (int c = 0; c < columnes; ++c) {
    const bool visible = c >= 1 && c <= p_.columnes;
    gdlTaula_->setColumnHidden(c, !visible);
    // Never narrower than its heading.
    if (visible && c < p_.amplades.size())
      gdlTaula_->setColumnWidth(
          c, qMax(pixels(p_.amplades[c]), gdlTaula_->horizontalHeader()->sectionSizeHint(c)));
  }
  // The columns fit the grid: what headings took beyond the given widths
  // comes off the widest column, down to its own heading.
  const int lloc = gdlTaula_->width() - 2 * gdlTaula_->frameWidth() -
                   gdlTaula_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int total = 0, ampla = -1;
  for (int c = 1; c < columnes; ++c) {
    if (gdlTaula_->isColumnHidden(c)) continue;
    total += gdlTaula_->columnWidth(c);
    if (ampla < 0 || gdlTaula_->columnWidth(c) > gdlTaula_->columnWidth(ampla)) ampla = c;
  }
  if (ampla >= 0 && total > lloc)
    gdlTaula_->setColumnWidth(ampla, qMax(gdlTaula_->horizontalHeader()->sectionSizeHint(ampla),
                                          gdlTaula_->columnWidth(ampla) - (total - lloc)));
  return true;
}

int LlistaTaules::filaActual() const {
  const QModelIndex i = gdlTaula_->currentIndex();
  return i.isValid() && i.row() < model_->rowCount() ? i.row() : -1;
}

QString LlistaTaules::text(int fila, int columna) const {
  return model_->data(model_->index(fila, columna), Qt::EditRole).toString();
}

void LlistaTaules::seleccionarFila(int fila) {
  if (fila < 0 || model_->rowCount() == 0) return;
  fila = qMin(fila, model_->rowCount() - 1);
  gdlTaula_->setCurrentIndex(model_->index(fila, 1));
  gdlTaula_->selectRow(fila);
  gdlTaula_->scrollTo(model_->index(fila, 1));
}

void LlistaTaules::executarBoto(const QString& clau) {
  if (clau == QLatin1String("Afegir"))
    afegir();
  else if (clau == QLatin1String("Editar"))
    editar(true);
  else if (clau == QLatin1String("Esborrar"))
    esborrar();
  else if (clau == QLatin1String("Buscar"))
    buscar();
  else if (clau == QLatin1String("Sortir"))
    close();
}

void LlistaTaules::afegir() {
  const int fila = filaActual();
  if (auto registre = crearFinestraRegistre(p_.Formulari, this)) registre->Engegar(true, QString());
  carregar();
  seleccionarFila(fila);
  gdlTaula_->setFocus();
}

void LlistaTaules::editar(bool desDeBoto) {
  if (desDeBoto && !Toolbar1_->findChild<QAction*>(QStringLiteral("Editar"))->isEnabled()) return;
  const int fila = filaActual();
  // An empty list has no row to edit.
  if (fila < 0) return;
  if (auto registre = crearFinestraRegistre(p_.Formulari, this))
    registre->Engegar(false, text(fila, 1));
  carregar();
  seleccionarFila(fila);
  gdlTaula_->setFocus();
}

void LlistaTaules::buscar() {
  ParametresBuscar b;
  b.SQL = llista::sqlBuscarLlista(p_.SQL);
  b.valors = p_.valors;
  b.Ordre = QString();
  b.Mida1 = 1000;
  b.Titol = QStringLiteral("Buscar");
  b.Busca = QString();
  b.Formulari = p_.Formulari;
  b.CamiTemp = p_.connexio;
  const QString triat = Buscar(b, this);
  carregar();
  if (triat.isEmpty()) return;
  for (int fila = 0; fila < model_->rowCount(); ++fila) {
    if (text(fila, 1) == triat) {
      seleccionarFila(fila);
      gdlTaula_->setFocus();
      return;
    }
  }
}

void LlistaTaules::esborrar() {
  const int fila = filaActual();
  // Every rule acts on the current row; an empty list has none.
  if (fila < 0) return;
  switch (llista::reglaDeTitol(windowTitle())) {
    case llista::Regla::Departaments:
      esborrarDepartament(fila);
      break;
    case llista::Regla::Projectes:
      esborrarProjecte(fila);
      break;
    case llista::Regla::Patrons:
      esborrarPatro(fila);
      break;
    case llista::Regla::Empreses:
      esborrarEmpresa(fila);
      break;
    case llista::Regla::CentresCost:
      esborrarCentreCost(fila);
      break;
    case llista::Regla::Cap:
      return;
  }
  carregar();
  seleccionarFila(fila);
}

void LlistaTaules::esborrarDepartament(int fila) {
  esborrarSiNoEsRefusa(fila, llista::refusDepartament, llista::esborrarDepartament,
                       QStringLiteral("Segur d'esborrar el departament %1?"));
}

void LlistaTaules::esborrarProjecte(int fila) {
  esborrarSiNoEsRefusa(fila, llista::refusProjecte, llista::esborrarProjecte,
                       QStringLiteral("Segur d'esborrar el projecte %1?"));
}

void LlistaTaules::esborrarSiNoEsRefusa(int fila, RefusCodi refusa, EsborraCodi esborra,
                                        const QString& pregunta) {
  QSqlDatabase db = estat().BDComptabilitat();
  const int empresa = estat().Empresa;
  const QString codi = text(fila, 1);
  llista::ErrorBD error;
  const QString refus = refusa(db, empresa, codi, &error);
  if (!error.descripcio.isEmpty()) return errorImprevist(this, error);
  if (!refus.isEmpty()) {
    Missatge(QMessageBox::Information, kTitol, refus, QMessageBox::Ok, this);
    return;
  }
  const int r = Missatge(QMessageBox::Question, kTitol, pregunta.arg(text(fila, 2)),
                         QMessageBox::Yes | QMessageBox::No, this);
  estat().Comptador = resposta(r);
  if (r != QMessageBox::Yes) return;
  if (!esborra(db, empresa, codi, &error)) errorImprevist(this, error);
}

void LlistaTaules::esborrarPatro(int fila) {
  const int r = Missatge(QMessageBox::Question, kTitol,
                         QStringLiteral("Segur d'esborrar el patro %1?").arg(text(fila, 2)),
                         QMessageBox::Yes | QMessageBox::No, this);
  estat().Comptador = resposta(r);
  if (r != QMessageBox::Yes) return;
  llista::ErrorBD error;
  if (!llista::esborrarPatro(estat().BDComptabilitat(), text(fila, 1).toInt(), &error))
    errorImprevist(this, error);
}

void LlistaTaules::esborrarEmpresa(int fila) {
  EstatTreball& e = estat();
  const int empresa = text(fila, 1).toInt();
  const QString nom = text(fila, 2);
  int r = Missatge(QMessageBox::Warning, kTitol,
                   QStringLiteral("Segur que vol esborrar l'empresa %1 ?").arg(nom),
                   QMessageBox::Yes | QMessageBox::No, this);
  e.Comptador = resposta(r);
  if (r != QMessageBox::Yes) return;
  r = Missatge(QMessageBox::Warning, kTitol,
               QString::fromUtf8("ATENCIO!!! AL esborrar l'empresa s'esborraran totes les dades "
                                 "referents a ella: Assentaments, Pla comptable, Clients, "
                                 "Proveïdors, Factures, ... Segur que es vol esborrar l'empresa?"),
               QMessageBox::Yes | QMessageBox::No, this);
  e.Comptador = resposta(r);
  if (r != QMessageBox::Yes) return;
  r = Missatge(QMessageBox::Information, kTitol, kProcesLlarg,
               QMessageBox::Ok | QMessageBox::Cancel, this);
  e.Comptador = resposta(r);
  if (r != QMessageBox::Ok) return;

  // A protected company is deleted only by someone who knows its password.
  llista::ErrorBD error;
  const QString desada = llista::clauEmpresa(e.BDFacturacio(), empresa, &error);
  if (!error.descripcio.isEmpty()) return errorImprevist(this, error);
  if (!desada.isEmpty()) {
    std::optional<QString> tecleig;
    if (demanaClau()) {
      tecleig = demanaClau()(nom);
    } else {
      bool ok = false;
      const QString t =
          QInputDialog::getText(this, QString::fromUtf8("Tessimor - Clau d'accés a l'empresa"),
                                QStringLiteral("Password"), QLineEdit::Password, QString(), &ok);
      if (ok) tecleig = t;
    }
    if (!tecleig) return;
    if (!comprovarClau(*tecleig, desada, lletraModeEspecial()).acceptada) {
      Missatge(QMessageBox::Information, kTitol, QStringLiteral("Password incorrecte."),
               QMessageBox::Ok, this);
      return;
    }
  }

  // The working company's windows close first, as a change of company closes
  // them, while what they may still save has a company to go under. One that
  // stays open keeps the company.
  const bool treball = empresa == e.Empresa;
  if (treball && !TancarAltresFormularis(this)) return;
  {
    Rellotge rellotge;
    if (!llista::esborrarEmpresa(e.BDComptabilitat(), e.BDFacturacio(), empresa, &error)) {
      errorImprevist(this, error);
      return;
    }
  }
  // Another company went: the working one and its windows stay as they are.
  if (!treball) return;
  // The list lets go of its rows first: the databases are opened anew.
  model_->clear();
  e.NomEmpresa = QStringLiteral("*");
  e.Empresa = 0;
  ObrirBasesDades();
}

void LlistaTaules::esborrarCentreCost(int fila) {
  EstatTreball& e = estat();
  const int empresa = text(fila, 0).toInt();
  const QString codi = text(fila, 1);
  int r = Missatge(QMessageBox::Warning, kTitol,
                   QStringLiteral("Segur que vol esborrar el centre de cost %1 ?").arg(codi),
                   QMessageBox::Yes | QMessageBox::No, this);
  e.Comptador = resposta(r);
  if (r != QMessageBox::Yes) return;
  r = Missatge(
      QMessageBox::Warning, kTitol,
      QStringLiteral(
          "ATENCIO!!! AL esborrar el centre de cost s'esborraran totes les referencies a ell?"),
      QMessageBox::Yes | QMessageBox::No, this);
  e.Comptador = resposta(r);
  if (r != QMessageBox::Yes) return;
  r = Missatge(QMessageBox::Information, kTitol, kProcesLlarg,
               QMessageBox::Ok | QMessageBox::Cancel, this);
  e.Comptador = resposta(r);
  if (r != QMessageBox::Ok) return;
  Rellotge rellotge;
  llista::ErrorBD error;
  if (!llista::esborrarCentreCost(e.BDComptabilitat(), empresa, codi, &error))
    errorImprevist(this, error);
}

namespace {
const bool kRegistrat = registrarLlistaTaules([](const ParametresLlista& p) {
  auto* finestra = new LlistaTaules;
  finestra->Engegar(p);
  return true;
});
}  // namespace
