#include "ledger/BSS.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ledger/Dissenys.h"
#include "ledger/Periode.h"
#include "platform/reports/Informe.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Opcions.h"

using namespace ledger;

namespace {

const bool kRegistrat = registrarFinestra(QStringLiteral("BSS"), [](const QString& mode) {
  auto* w = new BSS;
  w->Engegar(mode);
  return static_cast<QWidget*>(w);
});

}  // namespace

BSS::BSS(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("BSS"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Balanç de Sumes i Saldos"));

  auto* arrel = new QVBoxLayout(this);
  auto* dalt = new QHBoxLayout;
  arrel->addLayout(dalt);

  // Left panel: ranges, switches and period.
  auto* limits = new QGroupBox(QStringLiteral("Limits de llistat"), this);
  auto* g = new QGridLayout(limits);
  for (int i = 0; i < 6; ++i) {
    auto* p = new PicBuscar(limits);
    p->setObjectName(QStringLiteral("picBuscarS(%1)").arg(i));
    p->setEnabled(i < 2);
    picBuscarS_[static_cast<size_t>(i)] = p;
  }
  teSubcI_ = caixa("teSubcI", 0, limits);
  teSubcF_ = caixa("teSubcF", 0, limits);
  g->addWidget(new QLabel(QStringLiteral("Subcompte"), limits), 0, 0);
  g->addWidget(teSubcI_, 0, 1);
  g->addWidget(picBuscarS_[0], 0, 2);
  g->addWidget(teSubcF_, 0, 3);
  g->addWidget(picBuscarS_[1], 0, 4);

  ckCC_ = casella(QStringLiteral("ckCC"), QStringLiteral("Centres Cost"), false, limits);
  teCCI_ = caixa("teCCI", 10, limits);
  teCCF_ = caixa("teCCF", 10, limits);
  teCCF_->setText(QStringLiteral("ZZZ"));
  teCCI_->setEnabled(false);
  teCCF_->setEnabled(false);
  g->addWidget(ckCC_, 1, 0);
  g->addWidget(teCCI_, 1, 1);
  g->addWidget(picBuscarS_[2], 1, 2);
  g->addWidget(teCCF_, 1, 3);
  g->addWidget(picBuscarS_[3], 1, 4);

  auto* projecte = new QHBoxLayout;
  projecte->addWidget(new QLabel(QStringLiteral("Projecte"), limits));
  ckProjecte_ = casella(QStringLiteral("ckProjecte"), QString(), false, limits);
  projecte->addWidget(ckProjecte_);
  teProjectI_ = caixa("teProjectI", 10, limits);
  teProjectF_ = caixa("teProjectF", 10, limits);
  teProjectF_->setText(QStringLiteral("ZZZ"));
  teProjectI_->setEnabled(false);
  teProjectF_->setEnabled(false);
  g->addLayout(projecte, 2, 0);
  g->addWidget(teProjectI_, 2, 1);
  g->addWidget(picBuscarS_[4], 2, 2);
  g->addWidget(teProjectF_, 2, 3);
  g->addWidget(picBuscarS_[5], 2, 4);

  ckOficial_ = casella(QStringLiteral("ckOficial"), QStringLiteral("Balanç Oficial"), true, limits);
  ckEspecial_ =
      casella(QStringLiteral("ckEspecial"), QStringLiteral("Balanç Especial"), false, limits);
  ckOficial_->setVisible(false);
  ckEspecial_->setVisible(false);
  g->addWidget(ckOficial_, 3, 0, 1, 2);
  g->addWidget(ckEspecial_, 3, 2, 1, 3);

  periode_ = new SeleccioPeriode(FinestraInforme::BSS, limits);
  g->addWidget(periode_, 4, 0, 1, 5);
  dalt->addWidget(limits);

  // Right panel: levels, first page and printer.
  auto* dreta = new QVBoxLayout;
  const char* nivells[] = {"Nivell 1 (Grup)", "Nivell 2 (SubGrup)", "Nivell 3 (Compte)",
                           "Nivell 7 (Subcompte)"};
  for (int i = 0; i < 4; ++i) {
    ckNivell_[static_cast<size_t>(i)] =
        casella(QStringLiteral("ckNivell(%1)").arg(i), QString::fromUtf8(nivells[i]), i >= 2, this);
    dreta->addWidget(ckNivell_[static_cast<size_t>(i)]);
  }
  ckZeros_ = casella(QStringLiteral("ckZeros"), QStringLiteral("Veure Subcomptes amb saldo zero"),
                     true, this);
  ckAcumulats_ =
      casella(QStringLiteral("ckAcumulats"), QStringLiteral("Veure acumulats"), true, this);
  dreta->addWidget(ckZeros_);
  dreta->addWidget(ckAcumulats_);
  dreta->addWidget(new QLabel(QStringLiteral("Pàgina Inicial"), this));
  tePagina_ = caixa("tePagina", 6, this);
  tePagina_->setAlignment(Qt::AlignRight);
  tePagina_->setText(QStringLiteral("1"));
  dreta->addWidget(tePagina_);
  dreta->addWidget(new QLabel(QStringLiteral("Escollir impressora"), this));
  cbImpr_ = new ComboImpressores(this);
  dreta->addWidget(cbImpr_);
  dreta->addStretch();
  dalt->addLayout(dreta);

  arrel->addWidget(new QLabel(QStringLiteral("Subtitol del llistat"), this));
  teTitol_ = caixa("teTitol", 0, this);
  arrel->addWidget(teTitol_);
  periode_->setTitol(teTitol_);

  const ledger::PeuInforme peu = ledger::afegirPeuInforme(arrel, this);
  Barra_ = peu.Barra;
  btAceptar_ = peu.btAceptar;
  btTancar_ = peu.btTancar;

  connect(btAceptar_, &QPushButton::clicked, this, &BSS::acceptar);
  connect(btTancar_, &QPushButton::clicked, this, &QWidget::close);
  connect(ckCC_, &QCheckBox::toggled, this, &BSS::canviCC);
  connect(ckProjecte_, &QCheckBox::toggled, this, &BSS::canviProjecte);
  lligarSeries(ckOficial_, ckEspecial_);
  QLineEdit* caixesBusca[] = {teSubcI_, teSubcF_, teCCI_, teCCF_, teProjectI_, teProjectF_};
  for (int i = 0; i < 6; ++i) {
    QLineEdit* c = caixesBusca[i];
    connect(picBuscarS_[static_cast<size_t>(i)], &PicBuscar::clicat, this,
            [this, i, c] { buscarCriteri(i, c, false, this); });
  }
  teCCI_->installEventFilter(this);
  teCCF_->installEventFilter(this);

  carregar();
  setFixedSize(sizeHint());
}

void BSS::carregar() {
  const EstatTreball& e = estat();
  periode_->carregar();
  const int digits = e.DigitsComptabilitat > 0 ? e.DigitsComptabilitat : 7;
  teSubcI_->setMaxLength(digits);
  teSubcF_->setMaxLength(digits);
  teSubcI_->setText(QStringLiteral("1"));
  teSubcF_->setText(QStringLiteral("7") + QString(digits - 1, QLatin1Char('9')));
  teTitol_->setText(QStringLiteral("EXERCICI ") + QString::number(e.AnyTreball));
  if (!e.ModeOficial) {
    ckOficial_->setVisible(true);
    ckEspecial_->setVisible(true);
  }
  if (const auto o = llegirOpcions(e.BDComptabilitat(), e.Empresa)) {
    ckZeros_->setChecked(o->SaldosZeroBSS);
    ckAcumulats_->setChecked(o->Acumulats);
    ckNivell_[0]->setChecked(o->Nivell1);
    ckNivell_[1]->setChecked(o->Nivell2);
    ckNivell_[2]->setChecked(o->Nivell3);
    ckNivell_[3]->setChecked(o->NivellSubcompte);
  }
  if (!e.AmbCentresCost) {
    for (QWidget* w : {static_cast<QWidget*>(ckCC_), static_cast<QWidget*>(teCCI_),
                       static_cast<QWidget*>(teCCF_), static_cast<QWidget*>(picBuscarS_[2]),
                       static_cast<QWidget*>(picBuscarS_[3])})
      w->setVisible(false);
  }
  cbImpr_->setEditText(impressoraConfigurada());
  InstallarConvencions(this);
  AplicarColors(this);
}

void BSS::Engegar(const QString& Opcio) {
  mode_ = Opcio;
  if (Opcio == QLatin1String("BSS")) setWindowTitle(QStringLiteral("Balanç de Sumes i Saldos"));
}

CriterisBSS BSS::criteris() const {
  const EstatTreball& e = estat();
  CriterisBSS c;
  c.Empresa = e.Empresa;
  c.AnyTreball = e.AnyTreball;
  c.Digits = e.DigitsComptabilitat > 0 ? e.DigitsComptabilitat : 7;
  c.Decimals = e.DecimalsTreball;
  c.CentresCost = ckCC_->isChecked();
  c.CCI = teCCI_->text();
  c.CCF = teCCF_->text();
  c.Projecte = ckProjecte_->isChecked();
  c.ProjectI = teProjectI_->text();
  c.ProjectF = teProjectF_->text();
  c.Tipus = periode_->tipus();
  c.Llista = periode_->cbMesos()->currentText();
  c.PosicioLlista = periode_->cbMesos()->currentIndex();
  c.DataI = periode_->teDataI()->data();
  c.DataF = periode_->TeDataF()->data();
  c.SubcI = teSubcI_->text();
  c.SubcF = teSubcF_->text();
  for (size_t i = 0; i < 4; ++i) c.Nivells[i] = ckNivell_[i]->isChecked();
  c.Zeros = ckZeros_->isChecked();
  c.Acumulats = ckAcumulats_->isChecked();
  c.Oficial = ckOficial_->isChecked();
  c.Especial = ckEspecial_->isChecked();
  return c;
}

void BSS::acceptar() {
  bool algun = false;
  for (QCheckBox* c : ckNivell_) algun = algun || c->isChecked();
  if (!algun) {
    Missatge(QMessageBox::Information, QStringLiteral("Tessimor"),
             QStringLiteral("Per fer el balanç s'ha de seleccionar algun nivell de desglòs."),
             QMessageBox::Ok, this);
    return;
  }
  if (!periode_->comprovarDates()) return;
  btAceptar_->setEnabled(false);
  btTancar_->setEnabled(false);
  if (mode_ == QLatin1String("BSS")) ImprimirBalanc();
  btAceptar_->setEnabled(true);
  btTancar_->setEnabled(true);
}

void BSS::ImprimirBalanc() {
  const CriterisBSS c = criteris();
  QString error;
  bool fet = false;
  {
    const Rellotge rellotge;
    auto progres = [this](int posicio, int total) {
      if (posicio == 1) {
        Barra_->setMaximum(total);
        Barra_->setVisible(true);
      }
      Barra_->setValue(posicio);
      QCoreApplication::processEvents();
    };
    fet =
        CalcularBSS(c, estat().BDComptabilitat(), estat().BDTemporal(), &totals_, progres, &error);
    Barra_->setVisible(false);
  }
  if (!fet) {
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"),
             QStringLiteral("No s'ha pogut calcular el balanç.") + QLatin1Char('\n') + error,
             QMessageBox::Ok, this);
    return;
  }

  informes::Informe inf;
  const QString impressora = impressoraInstallada(cbImpr_->currentText());
  if (!impressora.isEmpty()) inf.setImpressora(impressora);
  inf.netejarFormules(1, 30);
  inf.setFontDades(0, estat().CamiFacturacio.trimmed());
  inf.setFontDades(1, camiTemporal());
  inf.setFitxer(QStringLiteral("bss.rpt"));
  const QMap<int, QString> formules = formulesBSS(c, totals_, teTitol_->text(), tePagina_->text());
  for (auto it = formules.cbegin(); it != formules.cend(); ++it) inf.setFormula(it.key(), *it);
  const int resultat = inf.imprimir();
  estat().Comptador = static_cast<int16_t>(resultat);
  if (resultat != 0)
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"), dissenys::textNoImprimit(inf),
             QMessageBox::Ok, this);
}

void BSS::canviCC() {
  const bool cc = ckCC_->isChecked();
  if (cc) ckProjecte_->setChecked(false);
  ckProjecte_->setEnabled(!cc);
  teCCI_->setEnabled(cc);
  teCCF_->setEnabled(cc);
  picBuscarS_[2]->setEnabled(cc);
  picBuscarS_[3]->setEnabled(cc);
  if (cc) {
    teProjectI_->setEnabled(false);
    teProjectF_->setEnabled(false);
  }
  picBuscarS_[4]->setEnabled(false);
  picBuscarS_[5]->setEnabled(false);
}

void BSS::canviProjecte() {
  const bool p = ckProjecte_->isChecked();
  teProjectI_->setEnabled(p);
  teProjectF_->setEnabled(p);
  picBuscarS_[4]->setEnabled(p);
  picBuscarS_[5]->setEnabled(p);
}

void BSS::centreCostDeixat() {
  const std::optional<QString> t = titolCentreCost(
      teCCI_->text(), teCCF_->text(), periode_->tipus(), periode_->cbMesos()->currentText(),
      periode_->teDataI()->text(), periode_->TeDataF()->text(), estat().AnyTreball);
  if (t) teTitol_->setText(*t);
}

bool BSS::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::FocusOut && (objecte == teCCI_ || objecte == teCCF_)) centreCostDeixat();
  return QWidget::eventFilter(objecte, e);
}
