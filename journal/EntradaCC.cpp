#include "journal/EntradaCC.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "journal/Assentaments.h"
#include "shell/Buscar.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");
const QColor kFonsEditor(0xD5, 0xD5, 0xD5);
const QColor kFonsDeixada(0xEB, 0xEB, 0xEB);
const QString kTeclesImport = QStringLiteral("1234567890,-+");

struct Cursor {
  Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Cursor() { QApplication::restoreOverrideCursor(); }
};

bool esEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// The journal and invoice windows open the distribution of a line through
// this hook, on the distributions they keep for their own entry.
const bool kRegistrat = [] {
  registrarEntradaCC(
      [](QWidget* pare, RepartimentsAssentament& repartiments, const PeticioEntradaCC& p) {
        EntradaCC::Obrir(repartiments, p.Row, p.Subc, p.Descripcio, p.Impo, p.dat, pare);
      });
  return true;
}();

}  // namespace

EntradaCC::EntradaCC(RepartimentsAssentament& repartiments, QWidget* pare)
    : QDialog(pare), repartiments_(repartiments) {
  Cursor cursor;
  setObjectName(QStringLiteral("EntradaCC"));
  setWindowTitle(QStringLiteral("Centres de Cost"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* arrel = new QVBoxLayout(this);

  auto* barra = new QToolBar(this);
  barra->setObjectName(QStringLiteral("Toolbar1"));
  auto accio = [&](const char* clau, const QString& consell, auto slot) {
    QAction* a = barra->addAction(QString::fromLatin1(clau));
    a->setObjectName(QString::fromLatin1(clau));
    a->setToolTip(consell);
    connect(a, &QAction::triggered, this, slot);
  };
  accio("Guardar", QStringLiteral("Guardar centres de cost"), &EntradaCC::DesarRepartiment);
  accio("Esborrar", QStringLiteral("Esborrar flinia activa"), &EntradaCC::esborrarFila);
  accio("Buscar", QStringLiteral("Buscar centre de cost"), &EntradaCC::buscar);
  accio("Sortir", QStringLiteral("Sortir del formulari "), &EntradaCC::sortir);
  // The commands by keyboard too, captions unchanged (F12 saves as well).
  for (const auto& [clau, tecla] :
       {std::pair{"Guardar", Qt::Key_G}, std::pair{"Esborrar", Qt::Key_B},
        std::pair{"Buscar", Qt::Key_U}, std::pair{"Sortir", Qt::Key_S}})
    barra->findChild<QAction*>(QString::fromLatin1(clau))
        ->setShortcut(QKeySequence(Qt::ALT | tecla));
  arrel->addWidget(barra);

  lbSubcompte_ = new QLabel(QStringLiteral("Subcompte"), this);
  lbSubcompte_->setObjectName(QStringLiteral("lbSubcompte"));
  lbImport_ = new QLabel(QStringLiteral("Label1"), this);
  lbImport_->setObjectName(QStringLiteral("lbImport"));
  arrel->addWidget(lbSubcompte_);
  arrel->addWidget(lbImport_);

  gdLinies_ = new QTableWidget(this);
  gdLinies_->setObjectName(QStringLiteral("gdLinies"));
  arrel->addWidget(gdLinies_, 1);
  buscarBD_ = new PicBuscar(gdLinies_->horizontalHeader()->viewport());
  buscarBD_->setObjectName(QStringLiteral("BuscarBD"));
  connect(buscarBD_, &PicBuscar::clicat, this, &EntradaCC::buscar);

  auto* sumes = new QHBoxLayout;
  auto* label3 = new QLabel(QStringLiteral("Sumes"), this);
  label3->setObjectName(QStringLiteral("Label3"));
  lbDescompte_ = new QLabel(QStringLiteral("0%"), this);
  lbDescompte_->setObjectName(QStringLiteral("lbDescompte"));
  lbSuma_ = new QLabel(QStringLiteral("0"), this);
  lbSuma_->setObjectName(QStringLiteral("lbSuma"));
  for (QLabel* l : {lbDescompte_, lbSuma_}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  sumes->addStretch();
  sumes->addWidget(label3);
  sumes->addWidget(lbDescompte_);
  sumes->addWidget(lbSuma_);
  arrel->addLayout(sumes);

  // The cell editor lies over the grid but is no child of it: the grid is
  // disabled while the editor is open.
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("Text"));
  text_->setFrame(false);
  QPalette p = text_->palette();
  p.setColor(QPalette::Base, kFonsEditor);
  text_->setPalette(p);
  text_->hide();
  text_->installEventFilter(this);
  connect(text_, &QLineEdit::textChanged, this, [this] { canviat_ = true; });

  PrepararGraellaCC();
  gdLinies_->installEventFilter(this);
  connect(gdLinies_, &QTableWidget::currentCellChanged, this, &EntradaCC::canviCela);
  connect(gdLinies_, &QTableWidget::cellClicked, this, [this](int f, int c) {
    if (c == kColNom || f != fila() || c != columna()) return;
    obrirEditor(gdLinies_->item(f, c)->text());
  });
  int ample = 40;
  for (int c = 0; c < 4; ++c) ample += gdLinies_->columnWidth(c);
  buscarBD_->move(gdLinies_->columnWidth(kColCentre) - buscarBD_->sizeHint().width() - 2, 1);
  resize(ample, pixels(4000));
  AplicarColors(this);
}

void EntradaCC::PrepararGraellaCC() {
  gdLinies_->setColumnCount(4);
  gdLinies_->setHorizontalHeaderLabels({QStringLiteral("Centre Cost"), QStringLiteral("Descripció"),
                                        QStringLiteral("%"), QStringLiteral("Import")});
  const int amples[] = {1400, 3000, 1000, 1300};
  for (int c = 0; c < 4; ++c)
    gdLinies_->setColumnWidth(
        c, qMax(pixels(amples[c]), gdLinies_->horizontalHeader()->sectionSizeHint(c)));
  // The code's heading stands left of the search picture, both whole.
  gdLinies_->horizontalHeaderItem(kColCentre)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  gdLinies_->setColumnWidth(kColCentre,
                            qMax(gdLinies_->columnWidth(kColCentre),
                                 gdLinies_->horizontalHeader()->sectionSizeHint(kColCentre) +
                                     buscarBD_->sizeHint().width() + 4));
  gdLinies_->verticalHeader()->hide();
  gdLinies_->verticalHeader()->setDefaultSectionSize(text_->sizeHint().height());
  gdLinies_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdLinies_->setSelectionMode(QAbstractItemView::SingleSelection);
  files_ = {FilaGraellaCC{}};
  refrescar();
}

void EntradaCC::preparar(int32_t Row, const QString& Subc, const QString& Descripcio, double Impo,
                         const QDate& dat) {
  numero_ = Row;
  subcompte_ = Subc;
  importLinia_ = Impo;
  data_ = dat;
  lbSubcompte_->setText(QStringLiteral("Subcompte: ") + Subc + u' ' + Descripcio);
  lbImport_->setText(QStringLiteral(" Import: ") + textImport(Impo));
}

void EntradaCC::Engegar(int32_t Row, const QString& Subc, const QString& Descripcio, double Impo,
                        const QDate& dat) {
  preparar(Row, Subc, Descripcio, Impo, dat);
  exec();
}

void EntradaCC::Obrir(RepartimentsAssentament& repartiments, int32_t Row, const QString& Subc,
                      const QString& Descripcio, double Impo, const QDate& dat, QWidget* pare) {
  EntradaCC finestra(repartiments, pare);
  finestra.Engegar(Row, Subc, Descripcio, Impo, dat);
}

void EntradaCC::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (carregat_) return;
  carregat_ = true;
  CarregarRepartiment();
  moure(static_cast<int>(files_.size()) - 1, kColCentre);
  obrirEditor(files_.last().Codi);
  CalcularSumesCC();
}

void EntradaCC::CarregarRepartiment() {
  Cursor cursor;
  files_ = filesDeRepartiment(repartiments_.files(numero_),
                              centresEmpresa(estat().BDComptabilitat(), estat().Empresa),
                              estat().DecimalsTreball);
  refrescar();
  canviat_ = false;
}

void EntradaCC::CalcularSumesCC() {
  const SumesCC s = ::CalcularSumesCC(files_, importLinia_, estat().DecimalsTreball);
  refrescar();
  lbDescompte_->setText(textTotalPercentatge(s.Percentatge));
  lbSuma_->setText(textImportCC(s.Import, estat().DecimalsTreball));
}

void EntradaCC::refrescar() {
  const int f0 = gdLinies_->currentRow(), c0 = gdLinies_->currentColumn();
  movent_ = true;
  gdLinies_->setRowCount(static_cast<int>(files_.size()));
  for (int f = 0; f < files_.size(); ++f) {
    const QString textos[] = {files_[f].Codi, files_[f].Descripcio, files_[f].Percentatge,
                              files_[f].Import};
    for (int c = 0; c < 4; ++c) {
      QTableWidgetItem* i = gdLinies_->item(f, c);
      if (!i) {
        i = new QTableWidgetItem;
        i->setTextAlignment(c >= kColPercentatge ? Qt::AlignRight | Qt::AlignVCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
        gdLinies_->setItem(f, c, i);
      }
      i->setText(textos[c]);
    }
  }
  if (f0 >= 0 && f0 < gdLinies_->rowCount()) gdLinies_->setCurrentCell(f0, c0);
  movent_ = false;
}

int EntradaCC::fila() const { return qMax(0, gdLinies_->currentRow()); }
int EntradaCC::columna() const { return qMax(0, gdLinies_->currentColumn()); }

void EntradaCC::moure(int f, int c) { gdLinies_->setCurrentCell(f, c); }

void EntradaCC::canviCela(int f, int c, int filaAbans, int columnaAbans) {
  if (QTableWidgetItem* i = gdLinies_->item(filaAbans, columnaAbans))
    i->setBackground(kFonsDeixada);
  if (QTableWidgetItem* i = gdLinies_->item(f, c)) i->setBackground(kFonsEditor);
  if (movent_ || f < 0 || c == kColCentre) return;
  if (files_.value(f).Codi.trimmed().isEmpty()) {
    Missatge(QMessageBox::Information, kTitol, kPrimerCodiCentre, QMessageBox::Ok, this);
    movent_ = true;
    moure(f, kColCentre);
    movent_ = false;
  }
}

void EntradaCC::obrirEditor(const QString& text) {
  const int f = fila(), c = columna();
  if (c == kColNom || f >= files_.size()) return;
  gdLinies_->scrollToItem(gdLinies_->item(f, c));
  const QRect cela = gdLinies_->visualItemRect(gdLinies_->item(f, c));
  text_->setGeometry(QRect(gdLinies_->viewport()->mapTo(this, cela.topLeft()), cela.size()));
  text_->setMaxLength(kMidaColumnaCC[c]);
  text_->setText(text);
  filaEditor_ = f;
  columnaEditor_ = c;
  editorObert_ = true;
  gdLinies_->setEnabled(false);
  text_->show();
  text_->raise();
  text_->setFocus();
  text_->deselect();
  text_->setCursorPosition(static_cast<int>(text_->text().size()));
}

void EntradaCC::reobrirEditor() {
  moure(filaEditor_, columnaEditor_);
  obrirEditor(QString());
}

void EntradaCC::tancarEditor() {
  if (!editorObert_) return;
  editorObert_ = false;
  text_->hide();
  gdLinies_->setEnabled(true);
  const int f = filaEditor_, c = columnaEditor_;
  QString t = text_->text();
  bool dins = true;
  switch (c) {
    case kColCentre:
      t.replace(u'\'', QChar(0xB4));
      files_[f].Codi = t;
      break;
    case kColPercentatge:
      dins = commitPercentatge(files_, f, t, importLinia_, estat().DecimalsTreball);
      if (!dins) Missatge(QMessageBox::Information, kTitol, kSobrepassat100, QMessageBox::Ok, this);
      break;
    case kColImportCC:
      dins = commitImport(files_, f, t, importLinia_, estat().DecimalsTreball);
      if (!dins)
        Missatge(QMessageBox::Information, kTitol, kSobrepassatImport, QMessageBox::Ok, this);
      break;
    default:
      break;
  }
  if (c == kColPercentatge || c == kColImportCC) CalcularSumesCC();
  refrescar();
  if (c == kColCentre && !t.isEmpty()) {
    files_[f].Codi = t.trimmed();
    refrescar();
    ComprovarCentreCost(files_[f].Codi);
  }
  text_->clear();
  if (!dins) reobrirEditor();
}

bool EntradaCC::ComprovarCentreCost(const QString& codi) {
  const int f = filaEditor_;
  for (;;) {
    CentreCost centre;
    const EstatCentre e = ::ComprovarCentreCost(estat().BDComptabilitat(), estat().Empresa, codi,
                                                data_, files_, f, &centre);
    QString avis;
    switch (e) {
      case EstatCentre::Valid:
        files_[f].Codi = centre.Codi;
        files_[f].Descripcio = centre.Nom;
        refrescar();
        return true;
      case EstatCentre::Repetit:
        avis = kCentreRepetit;
        break;
      case EstatCentre::AbansAlta:
        avis = kAbansAlta;
        break;
      case EstatCentre::DespresBaixa:
        avis = kDespresBaixa;
        break;
      case EstatCentre::Inexistent: {
        const int resposta =
            Missatge(QMessageBox::Question, QStringLiteral("Centre de cost inexistent"),
                     kCentreInexistent, QMessageBox::Yes | QMessageBox::No, this);
        estat().Comptador = static_cast<int16_t>(resposta == QMessageBox::Yes ? 6 : 7);
        auto alta = resposta == QMessageBox::Yes
                        ? crearFinestraRegistre(QStringLiteral("CentresCost"), this)
                        : nullptr;
        if (alta) {
          alta->Engegar(true, codi);
          continue;  // asked again until the centre exists or the answer is No
        }
        break;
      }
    }
    if (!avis.isEmpty()) Missatge(QMessageBox::Information, kTitol, avis, QMessageBox::Ok, this);
    files_[f].Codi.clear();
    refrescar();
    return false;
  }
}

void EntradaCC::buscar() {
  const int f = editorObert_ ? filaEditor_ : fila();
  const QString busca = files_.value(f).Codi;
  if (editorObert_) {
    if (columnaEditor_ == kColCentre) {
      // The typed text becomes the code to look up, not a code to check.
      editorObert_ = false;
      text_->hide();
      gdLinies_->setEnabled(true);
      if (!text_->text().isEmpty()) files_[f].Codi = text_->text();
      text_->clear();
      refrescar();
    } else {
      tancarEditor();
    }
  }
  const QString clau = Buscar(parametresBuscarCentre(estat().Empresa, data_, busca), this);
  if (!clau.isEmpty()) {
    filaEditor_ = f;
    if (ComprovarCentreCost(clau)) moure(f, kColPercentatge);
  }
  gdLinies_->setEnabled(true);
  gdLinies_->setFocus();
}

void EntradaCC::DesarRepartiment() {
  tancarEditor();
  Cursor cursor;
  repartiments_.posar(numero_, filesADesar(files_, subcompte_, data_));
  canviat_ = false;
  accept();
}

void EntradaCC::esborrarFila() {
  tancarEditor();
  const int f = gdLinies_->currentRow();
  if (f < 0 || files_.size() < 2) return;
  gdLinies_->setEnabled(true);
  gdLinies_->setFocus();
  files_.removeAt(f);
  CalcularSumesCC();
}

void EntradaCC::sortir() {
  if (canviat_ && Missatge(QMessageBox::Question, kTitol, kSortirSenseGravar,
                           QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
    return;
  editorObert_ = false;
  // The edits are dropped, but the kept distribution follows the line's
  // amount, as the window showed it.
  const QList<FilaRepartiment> desades = repartiments_.files(numero_);
  if (!desades.isEmpty())
    repartiments_.posar(numero_, repartirLinia(desades, importLinia_, estat().DecimalsTreball));
  reject();
}

bool EntradaCC::eventFilter(QObject* objecte, QEvent* e) {
  if (objecte == text_) {
    if (e->type() == QEvent::FocusOut && editorObert_) {
      // A message box of the commit itself takes the focus too: the guard
      // in tancarEditor makes that harmless.
      tancarEditor();
    } else if (e->type() == QEvent::KeyPress) {
      return teclaEditor(static_cast<QKeyEvent*>(e));
    }
  } else if (objecte == gdLinies_ && e->type() == QEvent::KeyPress) {
    return teclaGraella(static_cast<QKeyEvent*>(e));
  }
  return QDialog::eventFilter(objecte, e);
}

void EntradaCC::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    sortir();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool EntradaCC::teclaComuna(QKeyEvent* k) {
  if (k->text() == QLatin1String("+")) {
    buscar();
    return true;
  }
  if (k->key() == Qt::Key_F12) {
    DesarRepartiment();
    return true;
  }
  return false;
}

bool EntradaCC::teclaEditor(QKeyEvent* k) {
  const QString t = k->text();
  if (teclaComuna(k)) return true;
  if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
    // Back to the cell, the text kept; a second Escape leaves.
    tancarEditor();
    if (!editorObert_) gdLinies_->setFocus();
    return true;
  }
  if (esEnter(k)) {
    const int c = columnaEditor_, f = filaEditor_;
    tancarEditor();
    if (editorObert_) return true;  // reopened over a warning
    gdLinies_->setFocus();
    if (c == kColCentre)
      moure(f, kColPercentatge);
    else if (c == kColPercentatge)
      moure(f, kColImportCC);
    return true;
  }
  if (columnaEditor_ == kColPercentatge && t.size() == 1 && t.at(0).unicode() >= 32 &&
      !kTeclesImport.contains(t))
    return true;
  return false;
}

bool EntradaCC::teclaGraella(QKeyEvent* k) {
  const int f = fila(), c = columna();
  const QString t = k->text();
  if (teclaComuna(k)) return true;
  if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
    sortir();
    return true;
  }
  if (esEnter(k)) {
    if (c < kColImportCC) {
      moure(f, c + 1);
    } else {
      if (f == files_.size() - 1) {
        files_ << FilaGraellaCC{};
        refrescar();
      }
      moure(f + 1, kColCentre);
    }
    return true;
  }
  if (t.size() != 1) return false;
  const char16_t codi = t.at(0).unicode();
  if (c == kColNom) return codi >= 32 || codi == 8;
  const QString cela = gdLinies_->item(f, c) ? gdLinies_->item(f, c)->text() : QString();
  if (codi >= 32) {
    if (c == kColCentre)
      obrirEditor(cela + t);
    else if (kTeclesImport.contains(t))
      obrirEditor(t);
    return true;
  }
  if (codi == 8 && !cela.isEmpty()) return true;
  obrirEditor(cela);
  return true;
}
