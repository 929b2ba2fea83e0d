#include "ledger/Diari.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QPushButton>

#include "ledger/Dissenys.h"
#include "ledger/Periode.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

using namespace ledger;

namespace {

// A new window for each opening; the main window looks for an open one by
// its caption first.
const bool registrat = registrarFinestra(QStringLiteral("Diari"), [](const QString& mode) {
  auto* w = new Diari;
  w->Engegar(mode);
  return static_cast<QWidget*>(w);
});

constexpr uint32_t kFonsFinestra = 0x80000005u;
constexpr uint32_t kFonsBoto = 0x8000000Fu;

QLineEdit* caixa(QWidget* pare, const char* nom, const QString& text, int mida,
                 bool dreta = false) {
  auto* c = new QLineEdit(text, pare);
  c->setObjectName(QString::fromLatin1(nom));
  c->setMaxLength(mida);
  if (dreta) c->setAlignment(Qt::AlignRight);
  return c;
}

void habilitar(QWidget* w, bool actiu) {
  w->setEnabled(actiu);
  if (qobject_cast<QLineEdit*>(w)) PosarColorFons(w, actiu ? kFonsFinestra : kFonsBoto);
}

}  // namespace

Diari::Diari(QWidget* pare) : QWidget(pare) {
  Q_UNUSED(registrat);
  setObjectName(QStringLiteral("Diari"));
  setWindowTitle(QStringLiteral("Llibre Diari"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setProperty(kPosicioPropia, false);

  auto* g = new QGridLayout(this);
  auto* limits = new QGroupBox(QStringLiteral("Limits de llistat"), this);
  auto* gl = new QGridLayout(limits);
  periode_ = new SeleccioPeriode(FinestraInforme::Diari, limits);
  gl->addWidget(periode_, 0, 0, 1, 5);

  for (int i = 0; i < 6; ++i) {
    auto* p = new PicBuscar(limits);
    p->setObjectName(QStringLiteral("picBuscarS(%1)").arg(i));
    picBuscarS_[static_cast<size_t>(i)] = p;
  }
  const int digits = qMax<int>(1, estat().DigitsComptabilitat);
  teAssI_ = caixa(limits, "teAssI", QStringLiteral("1"), 20, true);
  teAssF_ = caixa(limits, "teAssF", QStringLiteral("9999999"), 10, true);
  teAssI_->setToolTip(QStringLiteral("Assentament"));
  teAssF_->setToolTip(QStringLiteral("Assentament"));
  teApI_ = caixa(limits, "teApI", QStringLiteral("1"), 6, true);
  teApF_ = caixa(limits, "teApF", QStringLiteral("9999"), 6, true);
  teApI_->setToolTip(QStringLiteral("Linia assentament"));
  teApF_->setToolTip(QStringLiteral("Línia assentament"));
  teSubcI_ = caixa(limits, "teSubcI", QString(), digits);
  teSubcF_ = caixa(limits, "teSubcF", QString(), digits);
  teDocI_ = caixa(limits, "teDocI", QString(), 10);
  teDocF_ = caixa(limits, "teDocF", QStringLiteral("ZZZ"), 10);
  teProjectI_ = caixa(limits, "teProjectI", QString(), 10);
  teProjectF_ = caixa(limits, "teProjectF", QStringLiteral("ZZZ"), 10);
  ckCC_ = new QCheckBox(QStringLiteral("Centres Cost"), limits);
  ckCC_->setObjectName(QStringLiteral("ckCC"));
  teCCI_ = caixa(limits, "teCCI", QString(), 10);
  teCCF_ = caixa(limits, "teCCF", QStringLiteral("ZZZ"), 10);

  auto fila = [&](int f, const QString& etiqueta, QWidget* a, QWidget* pa, QWidget* b,
                  QWidget* pb) {
    if (!etiqueta.isEmpty()) gl->addWidget(new QLabel(etiqueta, limits), f, 0);
    gl->addWidget(a, f, 1);
    if (pa) gl->addWidget(pa, f, 2);
    gl->addWidget(b, f, 3);
    if (pb) gl->addWidget(pb, f, 4);
  };
  fila(1, QStringLiteral("Assentament"), teAssI_, nullptr, teAssF_, nullptr);
  fila(2, QString::fromUtf8("Línia"), teApI_, nullptr, teApF_, nullptr);
  fila(3, QStringLiteral("Subcompte"), teSubcI_, picBuscarS_[0], teSubcF_, picBuscarS_[1]);
  fila(4, QStringLiteral("Document"), teDocI_, nullptr, teDocF_, nullptr);
  fila(5, QStringLiteral("Projecte"), teProjectI_, picBuscarS_[4], teProjectF_, picBuscarS_[5]);
  gl->addWidget(ckCC_, 6, 0);
  fila(6, QString(), teCCI_, picBuscarS_[2], teCCF_, picBuscarS_[3]);
  ckOficial_ = new QCheckBox(QStringLiteral("Diari Oficial"), limits);
  ckOficial_->setObjectName(QStringLiteral("ckOficial"));
  ckOficial_->setChecked(true);
  ckEspecial_ = new QCheckBox(QStringLiteral("Diari Especial"), limits);
  ckEspecial_->setObjectName(QStringLiteral("ckEspecial"));
  gl->addWidget(ckOficial_, 7, 1);
  gl->addWidget(ckEspecial_, 7, 3);
  g->addWidget(limits, 0, 0, 2, 1);

  auto* parametres = new QGroupBox(QStringLiteral("Paràmetres inicials"), this);
  auto* gp = new QGridLayout(parametres);
  tePagina_ = caixa(parametres, "tePagina", QStringLiteral("1"), 6, true);
  teSumaD_ = caixa(parametres, "teSumaD", QStringLiteral("0"), 12, true);
  teSumaH_ = caixa(parametres, "teSumaH", QStringLiteral("0"), 12, true);
  lbSumaD_ = new QLabel(QStringLiteral("Suma Deure"), parametres);
  lbSumaD_->setObjectName(QStringLiteral("lbSumaD"));
  lbSumaH_ = new QLabel(QStringLiteral("Suma Haver"), parametres);
  lbSumaH_->setObjectName(QStringLiteral("lbSumaH"));
  cbImpr_ = new ComboImpressores(parametres);
  gp->addWidget(new QLabel(QStringLiteral("Pàgina Inicial"), parametres), 0, 0);
  gp->addWidget(tePagina_, 0, 1);
  gp->addWidget(lbSumaD_, 1, 0);
  gp->addWidget(teSumaD_, 1, 1);
  gp->addWidget(lbSumaH_, 2, 0);
  gp->addWidget(teSumaH_, 2, 1);
  gp->addWidget(new QLabel(QStringLiteral("Escollir impressora"), parametres), 3, 0, 1, 2);
  gp->addWidget(cbImpr_, 4, 0, 1, 2);
  g->addWidget(parametres, 0, 1);

  teTitol_ = caixa(this, "teTitol", QString(), 32767);
  periode_->setTitol(teTitol_);
  auto* lbTitol = new QLabel(QStringLiteral("Subtitol del llistat"), this);
  g->addWidget(lbTitol, 2, 0, 1, 2);
  g->addWidget(teTitol_, 3, 0, 1, 2);
  btAceptar_ = new QPushButton(QStringLiteral("Acceptar"), this);
  btAceptar_->setObjectName(QStringLiteral("btAceptar"));
  btAceptar_->setDefault(true);  // Enter on the options prints
  btTancar_ = new QPushButton(QStringLiteral("Cancelar"), this);
  btTancar_->setObjectName(QStringLiteral("btTancar"));
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(btAceptar_);
  botons->addWidget(btTancar_);
  g->addLayout(botons, 4, 0, 1, 2);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  lligarSeries(ckOficial_, ckEspecial_);
  connect(ckCC_, &QCheckBox::toggled, this, [this] { canviCentresCost(); });
  connect(btAceptar_, &QPushButton::clicked, this, [this] { acceptar(); });
  connect(btTancar_, &QPushButton::clicked, this, [this] {
    setAttribute(Qt::WA_DeleteOnClose);
    close();
  });
  connect(teCCI_, &QLineEdit::editingFinished, this, [this] { centreCostDeixat(); });
  connect(teCCF_, &QLineEdit::editingFinished, this, [this] { centreCostDeixat(); });
  QLineEdit* caixes[] = {teSubcI_, teSubcF_, teCCI_, teCCF_, teProjectI_, teProjectF_};
  for (int i = 0; i < 6; ++i)
    connect(picBuscarS_[static_cast<size_t>(i)], &PicBuscar::clicat, this,
            [this, i, c = caixes[i]] { buscarCriteri(i, c, true, this); });
  canviCentresCost();
}

void Diari::carregar() {
  carregat_ = true;
  periode_->carregar();
  const int digits = qMax<int>(1, estat().DigitsComptabilitat);
  teSubcI_->setText(QStringLiteral("1") + QString(digits - 1, QLatin1Char('0')));
  teSubcF_->setText(QStringLiteral("7") + QString(digits - 1, QLatin1Char('9')));
  teTitol_->setText(QStringLiteral("EXERCICI ") + QString::number(estat().AnyTreball));
  ckOficial_->setVisible(!estat().ModeOficial);
  ckEspecial_->setVisible(!estat().ModeOficial);
  const bool cc = estat().AmbCentresCost;
  for (QWidget* w :
       {static_cast<QWidget*>(ckCC_), static_cast<QWidget*>(teCCI_), static_cast<QWidget*>(teCCF_),
        static_cast<QWidget*>(picBuscarS_[2]), static_cast<QWidget*>(picBuscarS_[3])})
    w->setVisible(cc);
  cbImpr_->setEditText(impressoraConfigurada());
  InstallarConvencions(this);
  AplicarColors(this);
}

void Diari::Engegar(const QString& Opcio) {
  if (!carregat_) carregar();
  if (mode_.isEmpty() || mode_ == Opcio) {
    if (Opcio == QLatin1String("Diari")) {
      mode_ = Opcio;
      ckOficial_->setText(QStringLiteral("Diari Oficial"));
      ckEspecial_->setText(QStringLiteral("Diari Especial"));
      setWindowTitle(QStringLiteral("Llibre Diari"));
    } else if (Opcio == QLatin1String("Major")) {
      mode_ = Opcio;
      ckOficial_->setText(QStringLiteral("Major Oficial"));
      ckEspecial_->setText(QStringLiteral("Diari Especial"));
      for (QWidget* w : {static_cast<QWidget*>(teSumaD_), static_cast<QWidget*>(teSumaH_),
                         static_cast<QWidget*>(lbSumaD_), static_cast<QWidget*>(lbSumaH_)})
        w->setVisible(false);
      setWindowTitle(QStringLiteral("Llibre Major"));
    }
  }
  MostrarFilla(this);
}

void Diari::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Fixed size, and no minimise, maximise or close box: "Cancelar" closes it.
  if (marcFixat_) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    marcFixat_ = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setFixedSize(sub->size());
    sub->show();
  }
}

void Diari::canviCentresCost() {
  const bool cc = ckCC_->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(teAssI_), static_cast<QWidget*>(teAssF_),
                     static_cast<QWidget*>(teApI_), static_cast<QWidget*>(teApF_),
                     static_cast<QWidget*>(teDocI_), static_cast<QWidget*>(teDocF_),
                     static_cast<QWidget*>(teProjectI_), static_cast<QWidget*>(teProjectF_),
                     static_cast<QWidget*>(picBuscarS_[4]), static_cast<QWidget*>(picBuscarS_[5])})
    habilitar(w, !cc);
  for (QWidget* w : {static_cast<QWidget*>(teCCI_), static_cast<QWidget*>(teCCF_),
                     static_cast<QWidget*>(picBuscarS_[2]), static_cast<QWidget*>(picBuscarS_[3])})
    habilitar(w, cc);
}

void Diari::centreCostDeixat() {
  const auto titol = titolCentreCost(
      teCCI_->text(), teCCF_->text(), periode_->tipus(), periode_->cbMesos()->currentText(),
      periode_->teDataI()->text(), periode_->TeDataF()->text(), estat().AnyTreball);
  if (titol) teTitol_->setText(*titol);
}

CriterisDiari Diari::criteris() const {
  CriterisDiari c;
  c.Empresa = estat().Empresa;
  c.AnyTreball = estat().AnyTreball;
  c.Impressora = cbImpr_->currentText();
  c.DataI = periode_->teDataI()->text();
  c.DataF = periode_->TeDataF()->text();
  c.Titol = teTitol_->text();
  c.AssI = teAssI_->text();
  c.AssF = teAssF_->text();
  c.ApI = teApI_->text();
  c.ApF = teApF_->text();
  c.SubcI = teSubcI_->text();
  c.SubcF = teSubcF_->text();
  c.DocI = teDocI_->text();
  c.DocF = teDocF_->text();
  c.ProjectI = teProjectI_->text();
  c.ProjectF = teProjectF_->text();
  c.CCI = teCCI_->text();
  c.CCF = teCCF_->text();
  c.Pagina = tePagina_->text();
  c.SumaD = teSumaD_->text();
  c.SumaH = teSumaH_->text();
  c.Oficial = ckOficial_->isChecked();
  c.Especial = ckEspecial_->isChecked();
  return c;
}

void Diari::acceptar() {
  if (!periode_->comprovarDates()) return;
  const bool cc = ckCC_->isChecked();
  if (mode_ == QLatin1String("Diari")) {
    if (cc)
      ImprimirDiariCC();
    else
      ImprimirDiari();
  } else if (mode_ == QLatin1String("Major")) {
    if (cc)
      ImprimirMajorCC();
    else
      ImprimirMajor();
  }
}

void Diari::imprimir(LlibreDiari llibre) {
  FontsLlibre f;
  f.Comptabilitat = estat().CamiComptabilitat;
  f.Facturacio = estat().CamiFacturacio;
  f.CarpetaPrograma = QCoreApplication::applicationDirPath();
  f.Impressores = QPrinterInfo::availablePrinterNames();
  // A layout that could not read its lines printed nothing; it says why.
  if (imprimirLlibre(rpLlistat_, llibre, criteris(), f) != 0)
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"),
             dissenys::textNoImprimit(rpLlistat_), QMessageBox::Ok, this);
}

void Diari::ImprimirDiari() { imprimir(LlibreDiari::Diari); }
void Diari::ImprimirMajor() { imprimir(LlibreDiari::Major); }
void Diari::ImprimirDiariCC() { imprimir(LlibreDiari::DiariCC); }
void Diari::ImprimirMajorCC() { imprimir(LlibreDiari::MajorCC); }
