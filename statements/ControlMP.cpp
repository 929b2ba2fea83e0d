/*
 * Shows a modal dialog that adds or edits one line of the full or abridged statement structure,
 * and checks the typed account on the way. Engegar is the entry: it builds a new dialog, has
 * preparar fill the boxes from prepararAfegir or prepararEdicio, and runs it. On accept, the boxes
 * are gathered into a LiniaMP for desarLinia, and only a saved line closes the dialog; other
 * results show a message or simply leave it open for correction. The outcome travels through the
 * shared estat().Comptador, not through the dialog's result code.
 */
#include "statements/ControlMP.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "data/BaseDades.h"
#include "shell/Buscar.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"

using namespace statements;

namespace {

const QString kTessimor = QStringLiteral("Tessimor");
// The two final values of estat().Comptador that Engegar hands back: 0 for a saved line, 2 for a
// cancelled one.
constexpr int kDesat = 0;
constexpr int kCancellat = 2;
constexpr int kMaximFormula = 255;

QSqlDatabase comptabilitat() { return data::bd(data::kConnComptabilitat); }

void informar(QWidget* pare, const QString& text) {
  Missatge(QMessageBox::Information, kTessimor, text, QMessageBox::Ok, pare);
}

QLineEdit* caixa(const char* nom, int maxim, QWidget* pare) {
  auto* c = new QLineEdit(pare);
  c->setObjectName(QString::fromLatin1(nom));
  // The limit also cuts text set from code, so a value longer than `maxim` is shown, and later
  // read back, shortened.
  c->setMaxLength(maxim);
  return c;
}

}  // namespace

ControlMP::ControlMP(QWidget* pare) : QDialog(pare) {
  setObjectName(QStringLiteral("ControlMP"));
  setWindowTitle(QStringLiteral("Controlar masses patrimonials"));
  // Only a title bar is requested, without a close button; Escape still ends the dialog, through
  // reject.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* arrel = new QVBoxLayout(this);
  auto* tipus = new QHBoxLayout;
  const char* nomsTipus[] = {"Desglòs", "Compte"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(nomsTipus[i]), this);
    b->setObjectName(QStringLiteral("obTipus(%1)").arg(i));
    obTipus_[static_cast<size_t>(i)] = b;
    tipus->addWidget(b);
    // Connected to clicked, not toggled: setChecked in preparar does not emit it, so loading a
    // line neither clears the code nor moves the focus.
    connect(b, &QRadioButton::clicked, this, [this, i] { triarTipus(i == 1); });
  }
  obTipus_[0]->setChecked(true);
  arrel->addLayout(tipus);

  frameCostat_ = new QGroupBox(this);
  // The side is display only: the user cannot change it, while preparar still checks the right
  // button from code.
  frameCostat_->setEnabled(false);
  auto* costats = new QHBoxLayout(frameCostat_);
  const char* nomsCostat[] = {"Actiu", "Passiu", "Ingressos", "Despeses"};
  for (int i = 0; i < 4; ++i) {
    // The frame is the parent, not the dialog. Radio buttons exclude each other among siblings, so
    // with a common parent choosing a side would uncheck the line type.
    auto* b = new QRadioButton(QString::fromUtf8(nomsCostat[i]), frameCostat_);
    b->setObjectName(QStringLiteral("obTipusLL(%1)").arg(i));
    obTipusLL_[static_cast<size_t>(i)] = b;
    costats->addWidget(b);
  }
  obTipusLL_[0]->setChecked(true);
  arrel->addWidget(frameCostat_);

  auto* g = new QGridLayout;
  TeCodiA_ = caixa("TeCodiA", 9, this);
  TeCodiA_->setEnabled(false);
  teCodi_ = caixa("teCodi", 1, this);
  teCompte_ = caixa("teCompte", 4, this);
  teCompte_->installEventFilter(this);
  picBuscarS_ = new PicBuscar(this);
  picBuscarS_->setObjectName(QStringLiteral("picBuscarS"));
  connect(picBuscarS_, &PicBuscar::clicat, this, &ControlMP::buscarCompte);
  teDescripcio_ = caixa("teDescripcio", 100, this);
  TextLliure(teDescripcio_);
  teFormula_ = new QPlainTextEdit(this);
  teFormula_->setObjectName(QStringLiteral("teFormula"));
  // QPlainTextEdit has no length limit of its own, so the excess is cut after each change: 300
  // pasted characters become the first 255. setPlainText emits textChanged again, but that second
  // pass finds 255 and stops.
  connect(teFormula_, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = teFormula_->toPlainText();
    if (t.size() > kMaximFormula) teFormula_->setPlainText(t.left(kMaximFormula));
  });
  g->addWidget(new QLabel(QStringLiteral("Codi"), this), 0, 0);
  g->addWidget(TeCodiA_, 0, 1);
  g->addWidget(teCodi_, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Compte"), this), 1, 0);
  g->addWidget(teCompte_, 1, 1);
  g->addWidget(picBuscarS_, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Descripció"), this), 2, 0);
  g->addWidget(teDescripcio_, 2, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Fórmula"), this), 3, 0);
  g->addWidget(teFormula_, 3, 1, 1, 2);
  arrel->addLayout(g);

  auto* botons = new QHBoxLayout;
  btAceptar_ = new QPushButton(QStringLiteral("Acceptar"), this);
  btAceptar_->setObjectName(QStringLiteral("btAceptar"));
  Command5_ = new QPushButton(QStringLiteral("Cancelar"), this);
  Command5_->setObjectName(QStringLiteral("Command5"));
  // With autoDefault on, Enter in a line edit could press one of these buttons and save or cancel
  // by accident.
  btAceptar_->setAutoDefault(false);
  Command5_->setAutoDefault(false);
  botons->addStretch();
  botons->addWidget(btAceptar_);
  botons->addWidget(Command5_);
  arrel->addLayout(botons);
  connect(btAceptar_, &QPushButton::clicked, this, &ControlMP::acceptar);
  connect(Command5_, &QPushButton::clicked, this, &ControlMP::reject);

  InstallarConvencions(this);
  AplicarColors(this);
}

int ControlMP::Engegar(const QString& key, const QString& Descripcio, bool Edit, bool Abreujat,
                       QWidget* pare) {
  // A fresh dialog per opening: the boxes start from their design values.
  ControlMP dialeg(pare);
  dialeg.preparar(key, Descripcio, Edit, Abreujat);
  // Set before exec so that any way out other than a successful save reads as cancelled. It comes
  // after preparar and is read back as soon as exec returns, since Comptador is shared state.
  estat().Comptador = kCancellat;
  dialeg.exec();
  return estat().Comptador;
}

// Must run before the dialog is shown, because showEvent picks the focus from the enabled states
// set here. nivell_, edit_ and abreujat_ have no box of their own and are kept for acceptar.
void ControlMP::preparar(const QString& key, const QString& descripcio, bool edit, bool abreujat) {
  abreujat_ = abreujat;
  edit_ = edit;
  preparat_ = false;
  setWindowTitle(abreujat ? QStringLiteral("Comtrol masses patrimonials abreujades")
                          : QStringLiteral("Comtrol masses patrimonials"));
  const PreparacioLinia p =
      edit ? prepararEdicio(comptabilitat(), estat().Empresa, abreujat, key, descripcio)
           : prepararAfegir(comptabilitat(), estat().Empresa, abreujat, key);
  // `costat` indexes the four side buttons, so it must lie between 0 and 3.
  obTipusLL_[static_cast<size_t>(p.costat)]->setChecked(true);
  nivell_ = p.nivell;
  obTipus_[p.compte ? 1 : 0]->setChecked(true);
  for (QRadioButton* b : obTipus_) b->setEnabled(p.tipusActiu);
  TeCodiA_->setText(p.codiA);
  teCodi_->clear();
  teCodi_->setEnabled(p.codiActiu);
  teCompte_->setText(p.textCompte);
  teCompte_->setEnabled(p.compteActiu);
  teDescripcio_->setText(p.descripcio);
  teFormula_->setPlainText(p.formula);
  teFormula_->setEnabled(p.formulaActiva);
  preparat_ = true;
}

void ControlMP::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The first box open to typing gets the focus: code, then account, then description. A disabled
  // box would not take it.
  if (teCodi_->isEnabled())
    teCodi_->setFocus();
  else if (teCompte_->isEnabled())
    teCompte_->setFocus();
  else
    teDescripcio_->setFocus();
}

bool ControlMP::eventFilter(QObject* objecte, QEvent* e) {
  // FocusOut also arrives when the window loses activation, not just on moving to another box. The
  // event is passed on so the line edit still handles it.
  if (objecte == teCompte_ && e->type() == QEvent::FocusOut) sortirCompte();
  return QDialog::eventFilter(objecte, e);
}

// The box is enabled before setFocus, which has no effect on a disabled widget. Choosing an
// account line drops the typed code, whereas going back keeps the account text, merely disabled.
void ControlMP::triarTipus(bool compte) {
  if (compte) {
    teCompte_->setEnabled(true);
    teCodi_->clear();
    teCodi_->setEnabled(false);
    teCompte_->setFocus();
  } else {
    teCompte_->setEnabled(false);
    teCodi_->setEnabled(true);
    teCodi_->setFocus();
  }
}

void ControlMP::buscarCompte() {
  // The search icon stays clickable while the account box is disabled, so the check is made here.
  if (!teCompte_->isEnabled()) return;
  ParametresBuscar p;
  // Codes of 3 or 4 characters only, which fit the four characters of teCompte_.
  p.SQL = QStringLiteral(
      "SELECT \"Empresa\", \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
      "\"AnyTreball\" = ? AND LENGTH(TRIM(\"Codi\")) IN (3, 4)");
  p.valors = {estat().Empresa, estat().AnyTreball};
  p.Ordre = QStringLiteral("Codi");
  p.Mida1 = 1000;
  p.Titol = QStringLiteral("Buscar subcomptes");
  p.Busca = teCompte_->text().trimmed();
  p.Formulari = QStringLiteral("Subcomptes");
  const QString triat = Buscar(p, this);
  if (triat.isEmpty()) return;
  Rellotge r;
  teCompte_->setText(triat);
  const QString titol = titolPla(comptabilitat(), estat().Empresa, estat().AnyTreball, triat);
  // A picked account replaces the description even when one was typed, unlike sortirCompte. A null
  // title leaves it alone.
  if (!titol.isNull()) teDescripcio_->setText(titol);
}

// Keeps the account only if it is all digits: "430" stays, while "43a" or an empty text clears the
// box. The title is looked up just when the description is blank, so typed text is not
// overwritten.
void ControlMP::sortirCompte() {
  static const QRegularExpression kNumero(QStringLiteral("^\\d+$"));
  const QString compte = teCompte_->text().trimmed();
  if (!kNumero.match(compte).hasMatch()) {
    teCompte_->clear();
    return;
  }
  if (!teDescripcio_->text().trimmed().isEmpty()) return;
  Rellotge r;
  const QString titol = titolPla(comptabilitat(), estat().Empresa, estat().AnyTreball, compte);
  teDescripcio_->setText(titol.isNull() ? QStringLiteral("*Inexistent *") : titol);
}

void ControlMP::acceptar() {
  LiniaMP l;
  l.edicio = edit_;
  l.compte = obTipus_[1]->isChecked();
  l.nivell = nivell_;
  l.codiA = TeCodiA_->text();
  l.codi = teCodi_->text();
  l.textCompte = teCompte_->text();
  l.descripcio = teDescripcio_->text();
  l.formula = teFormula_->toPlainText();
  QString error;
  // desarLinia calls the lambda to ask about a duplicate account. The 6 or 7 it leaves in
  // Comptador is temporary: the dialog stays open after a refusal, and ending it by save or by
  // reject writes the final value.
  const ResultatDesarMP r = desarLinia(
      comptabilitat(), estat().Empresa, abreujat_, l,
      [this] {
        const int resposta = Missatge(QMessageBox::Question, kTessimor,
                                      QStringLiteral("Compte ja present en el balanç complementari."
                                                     "\nCrear un compte duplicat?"),
                                      QMessageBox::Yes | QMessageBox::No, this);
        estat().Comptador = static_cast<int16_t>(resposta == QMessageBox::Yes ? 6 : 7);
        return resposta == QMessageBox::Yes;
      },
      &error);
  switch (r) {
    case ResultatDesarMP::Desat:
      estat().Comptador = kDesat;
      // done is called directly, not reject, so the saved value in Comptador survives until
      // Engegar reads it.
      done(QDialog::Accepted);
      return;
    case ResultatDesarMP::DescripcioBlanc:
      informar(this, QStringLiteral("La descripció no pot estar en blanc."));
      teDescripcio_->setFocus();
      return;
    case ResultatDesarMP::CompteBlanc:
      informar(this, QStringLiteral("El compte no pot estar en blanc."));
      teCompte_->setFocus();
      return;
    case ResultatDesarMP::CodiBlanc:
      informar(this, QStringLiteral("El codi no pot estar en blanc."));
      // The code box is disabled for some lines, and then the focus stays where it is.
      if (teCodi_->isEnabled()) teCodi_->setFocus();
      return;
    case ResultatDesarMP::CostatDesconegut:
      informar(this, kCostatDesconegut);
      if (teCodi_->isEnabled()) teCodi_->setFocus();
      return;
    case ResultatDesarMP::MateixBalanc:
      informar(this, QStringLiteral("Compte ja present en el mateix balanç."));
      return;
    case ResultatDesarMP::DuplicatRebutjat:
      return;
    case ResultatDesarMP::CodiExisteix:
      informar(this, QStringLiteral("Aquest codi de balanç ja existeix."));
      return;
    case ResultatDesarMP::Error:
      informar(this, error);
      return;
  }
}

// Reached from the cancel button and from Escape, as QDialog routes that key here; it also
// overwrites an answer left by the duplicate question.
void ControlMP::reject() {
  estat().Comptador = kCancellat;
  QDialog::reject();
}
