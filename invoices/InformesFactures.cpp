/*
 * Builds the criteria window for the invoice listings, the VAT listings and the income and expense
 * books, and sends the chosen report to the print engine. The constructor creates the controls,
 * then Engegar fits them to one mode and keeps the mode string that later calls decode again, so
 * it has to run before acceptar can print. acceptar checks the dates and branches by mode; the
 * chosen method gathers the typed criteria, turns them into numbered formulas on an Informe and
 * hands it to imprimir. Two reports need work first: the VAT listing computes resum_, and the
 * expense book fills the Temporal table.
 */
#include "invoices/InformesFactures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/BaseDades.h"
#include "invoices/Llibres.h"
#include "ledger/Dissenys.h"
#include "ledger/Periode.h"
#include "platform/reports/Informe.h"
#include "shell/Buscar.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

using namespace invoices;

namespace {

using ledger::casella;

// Runs during static initialisation, so the window is registered under its name before main
// starts. The factory calls Engegar itself because the constructor leaves the mode-dependent
// captions empty.
const bool kRegistrat =
    registrarFinestra(QStringLiteral("InformesFactures"), [](const QString& mode) {
      auto* w = new InformesFactures;
      w->Engegar(mode);
      return static_cast<QWidget*>(w);
    });

const QString kTitolMissatge = QStringLiteral("Tessimor");

// A maxim of 0 leaves QLineEdit's own length limit in place, as the balance and title boxes do.
// The parent widget owns the box, so nothing here deletes it.
QLineEdit* caixa(const QString& nom, const QString& text, int maxim, QWidget* pare) {
  auto* c = new QLineEdit(text, pare);
  c->setObjectName(nom);
  if (maxim > 0) c->setMaxLength(maxim);
  return c;
}

}  // namespace

InformesFactures::InformesFactures(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("InformesFactures"));
  setWindowTitle(QStringLiteral("Informes facturació i resums d'I.V.A."));
  // Takes the minimise, maximise and close buttons off the frame, which leaves btTancar as the way
  // out inside the window.
  setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
  auto* arrel = new QVBoxLayout(this);
  arrel->addWidget(new QLabel(QStringLiteral("Opcions de llistat"), this));

  periode_ = new ledger::SeleccioPeriode(ledger::FinestraInforme::BAP, this);
  arrel->addWidget(periode_);

  // Limits the code boxes to the length of an accounting code. Engegar passes the same setting to
  // codiInicial and codiFinal; a longer text would be cut by the box.
  const int digits = estat().DigitsComptabilitat;
  auto* g = new QGridLayout;
  arrel->addLayout(g);
  lbInicial_ = new QLabel(QStringLiteral("Inicial"), this);
  lbFinal_ = new QLabel(QStringLiteral("Final"), this);
  g->addWidget(lbInicial_, 0, 1);
  g->addWidget(lbFinal_, 0, 3);
  lbClient_ = new QLabel(QStringLiteral("Client"), this);
  lbClient_->setObjectName(QStringLiteral("lbClient"));
  g->addWidget(lbClient_, 1, 0);
  TeClientI_ = caixa(QStringLiteral("TeClientI"), QString(), digits, this);
  teClientF_ = caixa(QStringLiteral("teClientF"), QString(), digits, this);
  picBuscar_[0] = new PicBuscar(this);
  picBuscar_[0]->setObjectName(QStringLiteral("picBuscarS(4)"));
  picBuscar_[1] = new PicBuscar(this);
  picBuscar_[1]->setObjectName(QStringLiteral("picBuscarS(0)"));
  g->addWidget(TeClientI_, 1, 1);
  g->addWidget(picBuscar_[0], 1, 2);
  g->addWidget(teClientF_, 1, 3);
  g->addWidget(picBuscar_[1], 1, 4);
  connect(picBuscar_[0], &PicBuscar::clicat, this, [this] { buscar(true); });
  connect(picBuscar_[1], &PicBuscar::clicat, this, [this] { buscar(false); });

  Label8_ = new QLabel(QStringLiteral("Factura"), this);
  Label8_->setObjectName(QStringLiteral("Label8"));
  g->addWidget(Label8_, 2, 0);
  // The starting range of 0 to 999999999 lets through invoice numbers of up to nine digits until
  // the user narrows it.
  teFacturaI_ = caixa(QStringLiteral("teFacturaI"), QStringLiteral("0"), 10, this);
  teFacturaF_ = caixa(QStringLiteral("teFacturaF"), QStringLiteral("999999999"), 10, this);
  teFacturaI_->setAlignment(Qt::AlignRight);
  teFacturaF_->setAlignment(Qt::AlignRight);
  g->addWidget(teFacturaI_, 2, 1);
  g->addWidget(teFacturaF_, 2, 3);

  for (int i = 0; i < 2; ++i) {
    // The caption stays empty here because it depends on customers or suppliers, and Engegar
    // writes it. The index becomes part of the object name: ckFacturesPC(0) and ckFacturesPC(1).
    ckFacturesPC_[static_cast<size_t>(i)] =
        casella(QStringLiteral("ckFacturesPC(%1)").arg(i), QString(), true, this);
    g->addWidget(ckFacturesPC_[static_cast<size_t>(i)], 3 + i, 0, 1, 3);
  }
  ckResumIVA_ = casella(QStringLiteral("ckResumIVA"), QString(), true, this);
  g->addWidget(ckResumIVA_, 5, 0, 1, 3);
  obDesglos_[0] = new QRadioButton(QStringLiteral("Desglosat Per Factures"), this);
  obDesglos_[0]->setObjectName(QStringLiteral("obDesglòs(0)"));
  obDesglos_[0]->setChecked(true);
  obDesglos_[1] = new QRadioButton(this);
  obDesglos_[1]->setObjectName(QStringLiteral("obDesglòs(1)"));
  g->addWidget(obDesglos_[0], 3, 3, 1, 2);
  g->addWidget(obDesglos_[1], 4, 3, 1, 2);
  // A group of their own: the refusal puts the choice back on the first.
  auto* desglos = new QButtonGroup(this);
  for (QRadioButton* b : obDesglos_) {
    desglos->addButton(b);
    // clicked fires for the user's clicks and not for setChecked, so desglosCanviat can put the
    // choice back without calling itself again.
    connect(b, &QRadioButton::clicked, this, [this] { desglosCanviat(); });
  }
  Label6_ = new QLabel(QStringLiteral("Saldo Mínim"), this);
  Label6_->setObjectName(QStringLiteral("Label6"));
  g->addWidget(Label6_, 5, 3);
  teSaldo_ = caixa(QStringLiteral("teSaldo"), QString(), 0, this);
  teSaldo_->setAlignment(Qt::AlignRight);
  g->addWidget(teSaldo_, 5, 4);

  auto* series = new QHBoxLayout;
  ckOficial_ =
      casella(QStringLiteral("ckOficial"), QStringLiteral("Factures Oficials"), true, this);
  ckEspecial_ =
      casella(QStringLiteral("ckEspecial"), QStringLiteral("Factures Especials"), false, this);
  // Hidden until Engegar looks at ModeOficial. Both criteria methods read these boxes whether or
  // not they are visible, so their state counts even when the user cannot see it.
  ckOficial_->setVisible(false);
  ckEspecial_->setVisible(false);
  series->addWidget(ckOficial_);
  series->addWidget(ckEspecial_);
  arrel->addLayout(series);

  auto* titol = new QHBoxLayout;
  auto* Label13 = new QLabel(QStringLiteral("Subtitol del llistat"), this);
  Label13->setObjectName(QStringLiteral("Label13"));
  titol->addWidget(Label13);
  teTitol_ = caixa(QStringLiteral("teTitol"), QString(), 0, this);
  titol->addWidget(teTitol_);
  arrel->addLayout(titol);

  auto* botons = new QHBoxLayout;
  btAceptar_ = new QPushButton(QStringLiteral("&Acceptar"), this);
  btAceptar_->setObjectName(QStringLiteral("btAceptar"));
  btAceptar_->setDefault(true);  // Enter on the options prints
  btTancar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  btTancar_->setObjectName(QStringLiteral("btTancar"));
  botons->addWidget(btAceptar_);
  botons->addWidget(btTancar_);
  arrel->addLayout(botons);
  connect(btAceptar_, &QPushButton::clicked, this, [this] { acceptar(); });
  connect(btTancar_, &QPushButton::clicked, this, [this] {
    // Inside the MDI area the parent is the subwindow frame, and closing the frame takes this
    // widget with it. Outside it, the widget is closed directly.
    if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
      parentWidget()->close();
    else
      close();
  });

  lbEstat_ = ledger::afegirEstatInforme(arrel, this);
  Barra_ = new QProgressBar(this);
  Barra_->setObjectName(QStringLiteral("Barra"));
  Barra_->setVisible(false);
  arrel->addWidget(Barra_);

  // The dates are loaded before the signals are connected, so this first load does not touch the
  // title; Engegar sets the starting one. Later changes to either date go through
  // actualitzarTitol.
  periode_->carregar();
  connect(periode_->teDataI(), &QLineEdit::textChanged, this, [this] { actualitzarTitol(); });
  connect(periode_->TeDataF(), &QLineEdit::textChanged, this, [this] { actualitzarTitol(); });
  InstallarConvencions(this);
  AplicarColors(this);
}

void InformesFactures::Engegar(const QString& Opcio) {
  // Kept as a string because actualitzarTitol and acceptar decode it again with modeInformes.
  ModeInforme = Opcio;
  const ModeInformes mode = modeInformes(Opcio);
  // With a working year of 2024 the income book starts as "LLIBRE INGRESSOS ANY 2024" and the
  // listings as "ANY 2024".
  const QString any = QString::number(estat().AnyTreball);
  if (mode == ModeInformes::Ingressos)
    teTitol_->setText(QStringLiteral("LLIBRE INGRESSOS ANY ") + any);
  else if (mode == ModeInformes::Despeses)
    teTitol_->setText(QStringLiteral("LLIBRE DESPESES ANY ") + any);
  else
    teTitol_->setText(QStringLiteral("ANY ") + any);
  ckOficial_->setVisible(!estat().ModeOficial);
  ckEspecial_->setVisible(!estat().ModeOficial);

  const int digits = estat().DigitsComptabilitat;
  switch (mode) {
    case ModeInformes::IVARepercutit:
    case ModeInformes::IVASuportat: {
      // The one switch between the two sides: it picks the captions and code range here, the table
      // in buscar, the VAT calculation and the criteria handed to the listing.
      ModeClients = mode == ModeInformes::IVARepercutit;
      lbClient_->setText(ModeClients ? QStringLiteral("Client") : QStringLiteral("Proveïdor"));
      ckFacturesPC_[0]->setText(ModeClients ? QStringLiteral("Factures cobrades")
                                            : QStringLiteral("Factures pagades"));
      ckFacturesPC_[1]->setText(ModeClients ? QStringLiteral("Factures pendents de cobrar")
                                            : QStringLiteral("Factures pendents de pagar"));
      ckResumIVA_->setText(ModeClients ? QStringLiteral("LListat IVA Repercutit")
                                       : QStringLiteral("LListat IVA Soportat"));
      TeClientI_->setText(codiInicial(ModeClients, digits));
      teClientF_->setText(codiFinal(ModeClients, digits));
      obDesglos_[1]->setText(ModeClients ? QStringLiteral("Acumulat per clients")
                                         : QStringLiteral("Acumulat per proveïdors"));
      break;
    }
    case ModeInformes::Ingressos:
    case ModeInformes::Despeses: {
      // The books use the dates, the title and the official and special boxes, so the invoice
      // filters are hidden. Those controls keep their values, but criterisLlibre does not read
      // them.
      ModeClients = true;
      for (QWidget* w : std::initializer_list<QWidget*>{
               lbClient_, TeClientI_, teClientF_, picBuscar_[0], picBuscar_[1], Label8_,
               teFacturaI_, teFacturaF_, ckFacturesPC_[0], ckFacturesPC_[1], ckResumIVA_,
               obDesglos_[0], obDesglos_[1], Label6_, teSaldo_, lbInicial_, lbFinal_})
        w->setVisible(false);
      break;
    }
    case ModeInformes::Cap:
      break;
  }
  if (mode != ModeInformes::Cap) setWindowTitle(titolMode(mode));
  // The shell shows it in the MDI area, centred as at loading.
  adjustSize();
  // Has to come after the captions are set and the unused controls hidden, because the size hint
  // depends on both. Fixed earlier, a book's window would keep the height of the full form.
  setFixedSize(sizeHint());
}

void InformesFactures::actualitzarTitol() {
  const QString i = periode_->teDataI()->text();
  const QString f = periode_->TeDataF()->text();
  // Each keystroke in a date box arrives here, so a half-typed date is normal: the title keeps its
  // last text until both dates can be read. A title typed by hand is replaced at the next such
  // change.
  if (!llegirData(i).isValid() || !llegirData(f).isValid()) return;
  QString t = ledger::textPeriode(periode_->tipus(), periode_->cbMesos()->currentText(), i, f,
                                  estat().AnyTreball, false);
  const ModeInformes mode = modeInformes(ModeInforme);
  if (mode == ModeInformes::Ingressos) t.prepend(QStringLiteral("LLIBRE INGRESSOS "));
  if (mode == ModeInformes::Despeses) t.prepend(QStringLiteral("LLIBRE DESPESES "));
  teTitol_->setText(t);
}

void InformesFactures::buscar(bool primer) {
  ParametresBuscar p;
  if (ModeClients) {
    // Both queries return the same three columns, with the code renamed to Codi, so the rest of
    // the search is common to customers and suppliers. The placeholder takes DadesEmpresa, which
    // may differ from the working company that owns the invoices.
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"CodiDeClient\" AS \"Codi\", \"Nom\" FROM \"Clients\" WHERE "
        "\"Empresa\" = ?");
    p.Ordre = QStringLiteral("CodiDeClient");
    p.Titol = QStringLiteral("Buscar client");
  } else {
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"CodiDeProveïdor\" AS \"Codi\", \"Nom\" FROM \"Proveïdors\" WHERE "
        "\"Empresa\" = ?");
    p.Ordre = QStringLiteral("CodiDeProveïdor");
    p.Titol = QStringLiteral("Buscar proveïdor");
  }
  p.valors = {estat().DadesEmpresa};
  p.Mida1 = 1000;
  // This local hides the helper function of the same name. The box gives the search its starting
  // text and receives the chosen code; an empty answer leaves the box as it was.
  QLineEdit* caixa = primer ? TeClientI_ : teClientF_;
  p.Busca = caixa->text();
  p.CamiTemp = ::data::kConnFacturacio;
  const QString triat = Buscar(p, this);
  if (!triat.isEmpty()) caixa->setText(triat);
}

void InformesFactures::desglosCanviat() {
  // Refuses just the pairing of the accumulated option with the VAT listing. Ticking ckResumIVA
  // after choosing the accumulated option does not pass through here; ImprimirLlistatFactures
  // settles that case before printing.
  if (!obDesglos_[1]->isChecked() || !ckResumIVA_->isChecked()) return;
  QApplication::beep();
  // The message borrows the option's caption without its mnemonic mark: "Acumulat per clients"
  // ends up as "No es pot fer un llistat d'IVA acumulat per clients."
  Missatge(QMessageBox::Information, kTitolMissatge,
           QStringLiteral("No es pot fer un llistat d'IVA ") +
               QString(obDesglos_[1]->text()).remove(u'&').toLower() + QLatin1Char('.'),
           QMessageBox::Ok, this);
  obDesglos_[0]->setChecked(true);
}

ParametresLlistat InformesFactures::parametres() const {
  // The number ranges and the balance travel as typed text, while the dates are parsed here and
  // come out invalid if they cannot be read. Two company numbers go along: empresa selects the
  // invoices, dadesEmpresa the customers or suppliers they name.
  ParametresLlistat p;
  p.clients = ModeClients;
  p.perFactura = obDesglos_[0]->isChecked();
  p.resumIVA = ckResumIVA_->isChecked();
  CriterisFactures& c = p.criteris;
  c.empresa = estat().Empresa;
  c.inici = llegirData(periode_->teDataI()->text());
  c.fi = llegirData(periode_->TeDataF()->text());
  c.facturaI = teFacturaI_->text();
  c.facturaF = teFacturaF_->text();
  c.clientI = TeClientI_->text();
  c.clientF = teClientF_->text();
  c.saldo = teSaldo_->text();
  c.oficial = ckOficial_->isChecked();
  c.especial = ckEspecial_->isChecked();
  c.liquidades = ckFacturesPC_[0]->isChecked();
  c.pendents = ckFacturesPC_[1]->isChecked();
  p.subtitol = teTitol_->text();
  p.moneda = estat().MonedaTreball;
  p.dadesEmpresa = estat().DadesEmpresa;
  return p;
}

CriterisLlibre InformesFactures::criterisLlibre() const {
  CriterisLlibre c;
  c.empresa = estat().Empresa;
  c.dadesEmpresa = estat().DadesEmpresa;
  c.decimals = estat().DecimalsTreball;
  c.inici = llegirData(periode_->teDataI()->text());
  c.fi = llegirData(periode_->TeDataF()->text());
  c.textFi = periode_->TeDataF()->text();
  c.oficial = ckOficial_->isChecked();
  c.especial = ckEspecial_->isChecked();
  c.titol = teTitol_->text();
  c.moneda = estat().MonedaTreball;
  return c;
}

void InformesFactures::acceptar() {
  // Validity is tested before the year because an invalid date has no usable year. The first bad
  // box gets the focus, so the user lands on what has to be corrected.
  for (CaixaData* d : {periode_->teDataI(), periode_->TeDataF()}) {
    if (!llegirData(d->text()).isValid()) {
      Missatge(QMessageBox::Information, kTitolMissatge, QStringLiteral("Data incorrecte."),
               QMessageBox::Ok, this);
      d->setFocus();
      return;
    }
  }
  const int any = estat().AnyTreball;
  // Both ends must fall in the working year: a range that starts in the December before it is
  // refused even when its end is right.
  if (llegirData(periode_->teDataI()->text()).year() != any ||
      llegirData(periode_->TeDataF()->text()).year() != any) {
    Missatge(QMessageBox::Information, kTitolMissatge,
             QStringLiteral("Les dates han de ser de l'any de treball actual, el %1.").arg(any),
             QMessageBox::Ok, this);
    return;
  }
  switch (modeInformes(ModeInforme)) {
    case ModeInformes::IVARepercutit:
    case ModeInformes::IVASuportat:
      ImprimirLlistatFactures();
      break;
    case ModeInformes::Ingressos:
      ImprimirLlibreIngressos();
      break;
    case ModeInformes::Despeses:
      ImprimirLlibreDespeses();
      break;
    case ModeInformes::Cap:
      break;
  }
}

bool InformesFactures::CalcularResumIVAClients(QString* error) {
  const Rellotge r;
  // The invoices:: prefix is needed, since the plain name would find this member function instead.
  // Success is judged by error staying empty, so the caller must pass a valid pointer to an empty
  // string.
  resum_ = invoices::CalcularResumIVAClients(parametres().criteris, estat().DecimalsTreball, error);
  return error->isEmpty();
}

bool InformesFactures::CalcularResumIVAProv(QString* error) {
  const Rellotge r;
  resum_ = invoices::CalcularResumIVAProv(parametres().criteris, error);
  return error->isEmpty();
}

namespace {

// The detail goes on a second line when there is one; without it the box shows the text alone.
void avisarFallada(QWidget* pare, const QString& text, const QString& error = QString()) {
  Missatge(QMessageBox::Critical, kTitolMissatge,
           error.isEmpty() ? text : text + QLatin1Char('\n') + error, QMessageBox::Ok, pare);
}

}  // namespace

void InformesFactures::imprimir(informes::Informe& inf) {
  const int resultat = inf.imprimir();
  // Zero means the report was printed. Comptador receives the code narrowed to 16 bits, while the
  // test below uses the full value.
  estat().Comptador = static_cast<int16_t>(resultat);
  if (resultat != 0) avisarFallada(this, dissenys::textNoImprimit(inf));
}

void InformesFactures::ImprimirLlistatFactures() {
  informes::Informe inf;
  for (int i = 0; i <= 2; ++i) inf.setFontDades(i, estat().CamiFacturacio);
  if (ckResumIVA_->isChecked()) {
    // Must come before parametres(), which reads this option: the VAT listing is made per invoice
    // even if the accumulated option was chosen before ckResumIVA was ticked.
    obDesglos_[0]->setChecked(true);
    QString error;
    if (!(ModeClients ? CalcularResumIVAClients(&error) : CalcularResumIVAProv(&error))) {
      // Drops whatever the failed calculation left, so resum() does not hand out figures from it,
      // and returns before anything is printed.
      resum_ = {};
      avisarFallada(this, QStringLiteral("No s'ha pogut calcular el resum d'IVA."), error);
      return;
    }
  }
  const ParametresLlistat p = parametres();
  inf.setFitxer(fitxerLlistat(p));
  const QMap<int, QString> f = formulesLlistat(p);
  for (auto it = f.begin(); it != f.end(); ++it) inf.setFormula(it.key(), it.value());
  // The VAT formulas are added for this listing alone; otherwise resum_ may still hold the figures
  // of an earlier print.
  if (p.resumIVA) {
    const QMap<int, QString> iva = formulesResumIVA(resum_, estat().MonedaTreball);
    for (auto it = iva.begin(); it != iva.end(); ++it) inf.setFormula(it.key(), it.value());
  }
  imprimir(inf);
}

void InformesFactures::ImprimirLlibreIngressos() {
  informes::Informe inf;
  inf.setFitxer(QStringLiteral("Ingressos.rpt"));
  for (int i = 0; i <= 3; ++i) inf.setFontDades(i, estat().CamiFacturacio);
  const QMap<int, QString> f = formulesIngressos(criterisLlibre());
  for (auto it = f.begin(); it != f.end(); ++it) inf.setFormula(it.key(), it.value());
  imprimir(inf);
}

void InformesFactures::ImprimirLlibreDespeses() {
  // Disabled for the whole run because the progress callback processes events: another click on
  // btAceptar could start a second pass over Temporal while this one is writing. Both ways out
  // enable the window again.
  setEnabled(false);
  // Read once, so the two passes and the report's formulas work from the same criteria.
  const CriterisLlibre c = criterisLlibre();
  auto progres = [this](int posicio, int total) {
    // With a total of 50 the maximum is 49, the last position when counting from 0. The floor of 1
    // covers totals of 0 and 1, since a QProgressBar with both limits at 0 shows a busy indicator
    // instead of progress.
    Barra_->setMaximum(std::max(1, total - 1));
    Barra_->setValue(posicio);
    QApplication::processEvents();
  };
  QString error;
  bool fet = false;
  estat().Ocupat = true;
  {
    const Rellotge r;
    // Nothing of an earlier report may reach this one: the rows go first,
    // and a pass that fails takes what was written with it.
    QSqlDatabase temporal = estat().BDTemporal();
    const QString buidar = QStringLiteral("DELETE FROM \"Temporal\"");
    lbEstat_->setText(QStringLiteral("Agrupant despeses ..."));
    lbEstat_->setVisible(true);
    Barra_->setValue(0);
    Barra_->setVisible(true);
    // The grouping does not start unless the table could be emptied, and the investments below
    // wait for the grouping, so error comes from the step that failed.
    fet = ::data::executar(temporal, buidar, {}, &error) && AgruparDespeses(c, progres, &error);
    if (fet) {
      lbEstat_->setText(QStringLiteral("Calculant inversions ..."));
      Barra_->setValue(0);
      fet = CalcularInversions(c, progres, &error);
    }
    // Called without the error pointer, so the message of the failed step survives for the box
    // shown below.
    if (!fet) ::data::executar(temporal, buidar);
    lbEstat_->setVisible(false);
    Barra_->setVisible(false);
  }
  estat().Ocupat = false;
  if (!fet) {
    avisarFallada(this, QStringLiteral("No s'ha pogut calcular el llibre de despeses."), error);
    setEnabled(true);
    return;
  }
  informes::Informe inf;
  inf.setFitxer(QStringLiteral("Despeses.rpt"));
  // The numbers must agree with the layout of Despeses.rpt, which reads the company name from
  // source 0 and the rows from source 1.
  inf.setFontDades(0, estat().CamiFacturacio);
  inf.setFontDades(1, ::data::kConnTemporal);
  inf.setFontDades(2, estat().CamiFacturacio);
  const QMap<int, QString> f = formulesDespeses(c);
  for (auto it = f.begin(); it != f.end(); ++it) inf.setFormula(it.key(), it.value());
  imprimir(inf);
  setEnabled(true);
}
