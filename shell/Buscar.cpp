#include "shell/Buscar.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "data/BaseDades.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"

namespace {

constexpr int kTwipsPixel = 15;
constexpr int kAmplaGraella = 6495;

QString identificador(const QString& nom) {
  return QLatin1Char('"') + QString(nom).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
         QLatin1Char('"');
}

// A typed prefix as a LIKE pattern: its own wildcards and the escape sign
// match themselves.
QString patroPrefix(const QString& text) {
  QString p;
  p.reserve(text.size() + 1);
  for (QChar c : text) {
    if (c == u'\\' || c == u'%' || c == u'_') p += u'\\';
    p += c;
  }
  return p + u'%';
}

class BuscarDialeg : public QDialog {
 public:
  BuscarDialeg(const ParametresBuscar& p, QWidget* pare);
  QString valorTriat() const { return valor_; }

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void reject() override { cancelar(); }

 private:
  bool consultar(const QString& sql, const QVariantList& valors);
  void filtrar();
  void refrescar();
  void inserir();
  void cancelar();
  void afegir();
  void editar();
  QString clauActual() const;
  QStringList clausSenseFiltre() const;
  void tancarRegistre();

  ParametresBuscar p_;
  QString busca_;
  QString ordre_;  // " ORDER BY ..." once checked against the query's fields
  QString filtre_;
  QVariantList valorsFiltre_;
  QStringList camps_;
  QString valor_;
  std::unique_ptr<FinestraRegistre> registre_;

  QSqlQueryModel* model_;
  QLineEdit* teBuscar_;
  QRadioButton* obCamps_[3];
  QTableView* gdlTaula_;
  QPushButton* btInserir_;
  QPushButton* btAfegir_;
  QPushButton* btEditar_;
  QPushButton* btSortir_;
};

BuscarDialeg::BuscarDialeg(const ParametresBuscar& p, QWidget* pare)
    : QDialog(pare), p_(p), busca_(p.Busca) {
  setObjectName(QStringLiteral("Buscar"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  resize(6720 / kTwipsPixel, 3720 / kTwipsPixel);

  auto* label1 = new QLabel(QStringLiteral("Text a buscar ..."), this);
  label1->setObjectName(QStringLiteral("Label1"));
  teBuscar_ = new QLineEdit(this);
  teBuscar_->setObjectName(QStringLiteral("teBuscar"));
  TextLliure(teBuscar_);
  teBuscar_->installEventFilter(this);

  auto* frame1 = new QGroupBox(QStringLiteral("Buscar per ..."), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* capaFrame = new QHBoxLayout(frame1);
  for (int i = 0; i < 3; ++i) {
    obCamps_[i] = new QRadioButton(frame1);
    obCamps_[i]->setObjectName(QStringLiteral("obCamps(%1)").arg(i));
    capaFrame->addWidget(obCamps_[i]);
    // Choosing a field only sends the user back to the search box.
    connect(obCamps_[i], &QRadioButton::clicked, this, [this] { teBuscar_->setFocus(); });
  }
  obCamps_[2]->setText(QStringLiteral("Tots"));
  obCamps_[2]->setChecked(true);

  model_ = new QSqlQueryModel(this);
  gdlTaula_ = new QTableView(this);
  gdlTaula_->setObjectName(QStringLiteral("gdlTaula"));
  gdlTaula_->setModel(model_);
  gdlTaula_->setSelectionBehavior(QAbstractItemView::SelectRows);
  gdlTaula_->setSelectionMode(QAbstractItemView::SingleSelection);
  gdlTaula_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdlTaula_->verticalHeader()->setVisible(false);
  gdlTaula_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  gdlTaula_->setMinimumWidth(kAmplaGraella / kTwipsPixel);
  gdlTaula_->installEventFilter(this);

  btInserir_ = new QPushButton(QStringLiteral("&Inserir"), this);
  btInserir_->setObjectName(QStringLiteral("btInserir"));
  btAfegir_ = new QPushButton(QStringLiteral("&Afegir"), this);
  btAfegir_->setObjectName(QStringLiteral("btAfegir"));
  btEditar_ = new QPushButton(QStringLiteral("&Editar"), this);
  btEditar_->setObjectName(QStringLiteral("btEditar"));
  btSortir_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  btSortir_->setObjectName(QStringLiteral("btSortir"));
  for (QPushButton* b : {btInserir_, btAfegir_, btEditar_, btSortir_}) b->setAutoDefault(false);

  auto* dalt = new QHBoxLayout;
  dalt->addWidget(label1);
  dalt->addWidget(teBuscar_, 1);
  auto* botons = new QHBoxLayout;
  botons->addWidget(btInserir_);
  botons->addWidget(btAfegir_);
  botons->addWidget(btEditar_);
  botons->addStretch();
  botons->addWidget(btSortir_);
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(dalt);
  capa->addWidget(frame1);
  capa->addWidget(gdlTaula_, 1);
  capa->addLayout(botons);

  connect(teBuscar_, &QLineEdit::textChanged, this, &BuscarDialeg::filtrar);
  connect(btInserir_, &QPushButton::clicked, this, &BuscarDialeg::inserir);
  connect(btSortir_, &QPushButton::clicked, this, &BuscarDialeg::cancelar);
  connect(btAfegir_, &QPushButton::clicked, this, &BuscarDialeg::afegir);
  connect(btEditar_, &QPushButton::clicked, this, &BuscarDialeg::editar);
  connect(gdlTaula_, &QTableView::doubleClicked, this, &BuscarDialeg::inserir);

  // Loading: the base query, sorted when the order names one of its fields.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  consultar(p_.SQL, p_.valors);
  const QSqlRecord r = model_->record();
  for (int i = 0; i < r.count(); ++i) camps_ << r.fieldName(i);
  const QString ordre = p_.Ordre.trimmed();
  if (!ordre.isEmpty()) {
    for (const QString& c : camps_)
      if (c.compare(ordre, Qt::CaseInsensitive) == 0)
        ordre_ = QStringLiteral(" ORDER BY ") + identificador(c);
    if (!ordre_.isEmpty()) consultar(p_.SQL + ordre_, p_.valors);
  }
  if (camps_.size() > 1) obCamps_[0]->setText(camps_.at(1));
  if (camps_.size() > 2) obCamps_[1]->setText(camps_.at(2));
  AplicarColors(this);
  QApplication::restoreOverrideCursor();

  gdlTaula_->setColumnHidden(0, true);
  // The first column holds its values whole (a code of any length), leaving
  // the second a quarter of the grid at least.
  const int util = (kAmplaGraella - 300) / kTwipsPixel;
  int primera = p_.Mida1 / kTwipsPixel;
  const QFontMetrics fm = gdlTaula_->fontMetrics();
  for (int f = 0; f < qMin(model_->rowCount(), 500); ++f)
    primera = qMax(primera, fm.horizontalAdvance(model_->index(f, 1).data().toString()) + 12);
  primera = qMin(primera, qMax(p_.Mida1 / kTwipsPixel, util * 3 / 4));
  gdlTaula_->setColumnWidth(1, primera);
  gdlTaula_->setColumnWidth(2, util - primera);

  if (!p_.Formulari.isEmpty()) registre_ = crearFinestraRegistre(p_.Formulari, this);
  if (registre_) {
    registre_->titol();
  } else {
    btAfegir_->setEnabled(false);
    btEditar_->setEnabled(false);
  }
  setWindowTitle(p_.Titol);
}

bool BuscarDialeg::consultar(const QString& sql, const QVariantList& valors) {
  QSqlDatabase db = data::bd(p_.CamiTemp.isEmpty() ? data::kConnComptabilitat : p_.CamiTemp);
  QSqlQuery q(db);
  q.setForwardOnly(false);
  if (!q.prepare(sql) || !data::executar(q, valors)) return false;
  model_->setQuery(std::move(q));
  while (model_->canFetchMore()) model_->fetchMore();
  if (model_->rowCount() > 0) gdlTaula_->setCurrentIndex(model_->index(0, 1));
  return true;
}

// The keys of the whole list, whatever the filter.
QStringList BuscarDialeg::clausSenseFiltre() const {
  QSqlQuery q(data::bd(p_.CamiTemp.isEmpty() ? data::kConnComptabilitat : p_.CamiTemp));
  q.setForwardOnly(true);
  QStringList claus;
  if (!q.prepare(p_.SQL) || !data::executar(q, p_.valors)) return claus;
  while (q.next()) claus << q.value(1).toString();
  return claus;
}

void BuscarDialeg::refrescar() {
  QVariantList valors = p_.valors;
  valors << valorsFiltre_;
  if (!consultar(p_.SQL + filtre_ + ordre_, valors)) {
    // A query that cannot take the filter shows the whole list.
    consultar(p_.SQL, p_.valors);
  }
}

void BuscarDialeg::filtrar() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString patro = patroPrefix(teBuscar_->text());
  const QString like = QStringLiteral(" LIKE ? ESCAPE '\\'");
  filtre_.clear();
  valorsFiltre_.clear();
  if (camps_.size() > 2) {
    const QString f1 = identificador(camps_.at(1));
    const QString f2 = identificador(camps_.at(2));
    if (obCamps_[2]->isChecked()) {
      filtre_ = QStringLiteral(" AND (") + f1 + like + QStringLiteral(" OR ") + f2 + like +
                QStringLiteral(")");
      valorsFiltre_ << patro << patro;
    } else {
      filtre_ = QStringLiteral(" AND (") + (obCamps_[1]->isChecked() ? f2 : f1) + like +
                QStringLiteral(")");
      valorsFiltre_ << patro;
    }
  }
  estat().SqlFiltre = filtre_;
  refrescar();
  QApplication::restoreOverrideCursor();
}

void BuscarDialeg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!busca_.trimmed().isEmpty()) {
    const QString b = busca_;
    busca_.clear();  // put once: a later activation does not put it again
    teBuscar_->setText(b);
  }
  teBuscar_->setEnabled(true);
  teBuscar_->setFocus();
  teBuscar_->selectAll();
}

bool BuscarDialeg::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (objecte == teBuscar_ && tecla == Qt::Key_Escape) {
      cancelar();
      return true;
    }
    if ((objecte == teBuscar_ || objecte == gdlTaula_) && enter) {
      inserir();
      return true;
    }
  }
  return QDialog::eventFilter(objecte, e);
}

QString BuscarDialeg::clauActual() const {
  const QModelIndex i = gdlTaula_->currentIndex();
  if (!i.isValid() || i.row() >= model_->rowCount()) return QString();
  return model_->data(model_->index(i.row(), 1)).toString();
}

void BuscarDialeg::tancarRegistre() { registre_.reset(); }

void BuscarDialeg::inserir() {
  // An empty list chooses nothing.
  valor_ = clauActual();
  tancarRegistre();
  accept();
}

void BuscarDialeg::cancelar() {
  valor_.clear();
  tancarRegistre();
  QDialog::reject();
}

// Each call gets a record window of its own, as one that has closed is gone:
// a window set up by an earlier call would keep that call's record.
void BuscarDialeg::afegir() {
  if (!registre_) return;
  const QStringList abans = clausSenseFiltre();
  if (auto w = crearFinestraRegistre(p_.Formulari, this)) w->Engegar(true, QString());
  refrescar();
  QString nova;
  for (const QString& c : clausSenseFiltre())
    if (!abans.contains(c)) nova = c;
  if (nova.isEmpty()) return;
  // The row just added is shown and chosen: a filter that leaves it out gives way.
  const auto fila = [this, &nova] {
    for (int i = 0; i < model_->rowCount(); ++i)
      if (model_->data(model_->index(i, 1)).toString() == nova) return i;
    return -1;
  };
  if (fila() < 0) {
    const QSignalBlocker bloqueig(teBuscar_);
    teBuscar_->clear();
    filtre_.clear();
    valorsFiltre_.clear();
    estat().SqlFiltre.clear();
    refrescar();
  }
  if (const int i = fila(); i >= 0) gdlTaula_->setCurrentIndex(model_->index(i, 1));
}

void BuscarDialeg::editar() {
  if (!registre_) return;
  const QModelIndex i = gdlTaula_->currentIndex();
  if (!i.isValid()) return;
  if (auto w = crearFinestraRegistre(p_.Formulari, this)) w->Engegar(false, clauActual());
  refrescar();
}

}  // namespace

QString Buscar(const ParametresBuscar& p, QWidget* pare) {
  EstatTreball& e = estat();
  e.ValorTriat = QString();
  BuscarDialeg dialeg(p, pare ? pare : FinestraPrincipal());
  dialeg.exec();
  e.ValorTriat = dialeg.valorTriat();
  return dialeg.valorTriat();
}
