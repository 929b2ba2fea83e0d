#include "statements/BAP.h"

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
#include "ledger/SumesSaldos.h"
#include "platform/reports/Informe.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Opcions.h"

using namespace statements;

namespace {

using ledger::caixa;
using ledger::casella;

const QString kTitolBAP = QStringLiteral("Balanç de Situació (Actiu/Passiu)");
const QString kTitolBPG = QStringLiteral("Balanç d'Explotació (Pèrdues i Guanys)");

const bool kRegistrat = registrarFinestra(QStringLiteral("BAP"), [](const QString& mode) {
  auto* w = new BAP;
  w->Engegar(mode);
  return static_cast<QWidget*>(w);
});

}  // namespace

BAP::BAP(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("BAP"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Balanç Actiu / Passiu"));

  auto* arrel = new QVBoxLayout(this);
  auto* opcions = new QGroupBox(QStringLiteral("Opcions de llistat"), this);
  auto* g = new QGridLayout(opcions);
  for (int i = 2; i < 6; ++i) {
    auto* p = new PicBuscar(opcions);
    p->setObjectName(QStringLiteral("picBuscarS(%1)").arg(i));
    p->setEnabled(false);
    picBuscarS_[static_cast<size_t>(i)] = p;
  }
  g->addWidget(new QLabel(QStringLiteral("Inicial"), opcions), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Final"), opcions), 0, 3);

  auto* projecte = new QHBoxLayout;
  projecte->addWidget(new QLabel(QStringLiteral("Projecte"), opcions));
  ckProjecte_ = casella(QStringLiteral("ckProjecte"), QString(), false, opcions);
  projecte->addWidget(ckProjecte_);
  teProjectI_ = caixa("teProjectI", 10, opcions);
  teProjectF_ = caixa("teProjectF", 10, opcions);
  teProjectF_->setText(QStringLiteral("ZZZ"));
  teProjectI_->setEnabled(false);
  teProjectF_->setEnabled(false);
  g->addLayout(projecte, 1, 0);
  g->addWidget(teProjectI_, 1, 1);
  g->addWidget(picBuscarS_[4], 1, 2);
  g->addWidget(teProjectF_, 1, 3);
  g->addWidget(picBuscarS_[5], 1, 4);

  ckCC_ = casella(QStringLiteral("ckCC"), QStringLiteral("Centres Cost"), false, opcions);
  teCCI_ = caixa("teCCI", 10, opcions);
  teCCF_ = caixa("teCCF", 10, opcions);
  teCCF_->setText(QStringLiteral("ZZZ"));
  teCCI_->setEnabled(false);
  teCCF_->setEnabled(false);
  g->addWidget(ckCC_, 2, 0);
  g->addWidget(teCCI_, 2, 1);
  g->addWidget(picBuscarS_[2], 2, 2);
  g->addWidget(teCCF_, 2, 3);
  g->addWidget(picBuscarS_[3], 2, 4);

  ckZeros_ =
      casella(QStringLiteral("ckZeros"), QStringLiteral("Veure saldos zero"), false, opcions);
  ckCodis_ = casella(QStringLiteral("ckCodis"), QStringLiteral("Reflexar codis "), true, opcions);
  ckBalancAbreviat_ = casella(QStringLiteral("ckBalançAbreviat"), QStringLiteral("Balanç Abreujat"),
                              false, opcions);
  g->addWidget(ckZeros_, 3, 0, 1, 2);
  g->addWidget(ckCodis_, 3, 2, 1, 3);
  g->addWidget(ckBalancAbreviat_, 4, 0, 1, 2);

  ckOficial_ =
      casella(QStringLiteral("ckOficial"), QStringLiteral("Balanç Oficial"), true, opcions);
  ckEspecial_ =
      casella(QStringLiteral("ckEspecial"), QStringLiteral("Balanç Especial"), false, opcions);
  ckOficial_->setVisible(false);
  ckEspecial_->setVisible(false);
  g->addWidget(ckOficial_, 5, 0, 1, 2);
  g->addWidget(ckEspecial_, 5, 2, 1, 3);

  periode_ = new ledger::SeleccioPeriode(ledger::FinestraInforme::BAP, this);

  auto* dalt = new QHBoxLayout;
  dalt->addWidget(opcions);
  dalt->addWidget(periode_);
  arrel->addLayout(dalt);

  arrel->addWidget(new QLabel(QStringLiteral("Subtitol del llistat"), this));
  teTitol_ = caixa("teTitol", 0, this);
  arrel->addWidget(teTitol_);
  periode_->setTitol(teTitol_);
  arrel->addWidget(new QLabel(QStringLiteral("Escollir impressora"), this));
  cbImpr_ = new ledger::ComboImpressores(this);
  arrel->addWidget(cbImpr_);

  lbEstat_ = ledger::afegirEstatInforme(arrel, this);
  const ledger::PeuInforme peu = ledger::afegirPeuInforme(arrel, this);
  Barra_ = peu.Barra;
  btAceptar_ = peu.btAceptar;
  btTancar_ = peu.btTancar;

  connect(btAceptar_, &QPushButton::clicked, this, &BAP::acceptar);
  connect(btTancar_, &QPushButton::clicked, this, &QWidget::close);
  connect(ckCC_, &QCheckBox::toggled, this, &BAP::canviCC);
  connect(ckProjecte_, &QCheckBox::toggled, this, &BAP::canviProjecte);
  ledger::lligarSeries(ckOficial_, ckEspecial_);
  QLineEdit* caixesBusca[] = {nullptr, nullptr, teCCI_, teCCF_, teProjectI_, teProjectF_};
  for (int i = 2; i < 6; ++i) {
    QLineEdit* c = caixesBusca[i];
    connect(picBuscarS_[static_cast<size_t>(i)], &PicBuscar::clicat, this,
            [this, i, c] { ledger::buscarCriteri(i, c, false, this); });
  }
  teCCI_->installEventFilter(this);
  teCCF_->installEventFilter(this);
}

void BAP::Engegar(const QString& Opcio) {
  Opcio_ = Opcio;
  if (Opcio == QLatin1String("BAP"))
    setWindowTitle(kTitolBAP);
  else if (Opcio == QLatin1String("BPG"))
    setWindowTitle(kTitolBPG);
  if (!carregat_) carregar();
}

void BAP::carregar() {
  carregat_ = true;
  const EstatTreball& e = estat();
  periode_->carregar();
  teTitol_->setText(QStringLiteral("EXERCICI ") + QString::number(e.AnyTreball));
  if (!e.ModeOficial) {
    ckOficial_->setVisible(true);
    ckEspecial_->setVisible(true);
  }
  if (const auto o = llegirOpcions(e.BDComptabilitat(), e.Empresa)) {
    ckZeros_->setChecked(o->SaldosZeroBAP);
    ckCodis_->setChecked(o->BalancosAmbCodis);
    ckBalancAbreviat_->setChecked(o->BalancosAbreujats);
  }
  // The balance sheet is never computed per cost centre.
  if (Opcio_ == QLatin1String("BAP") || !e.AmbCentresCost) {
    for (QWidget* w : {static_cast<QWidget*>(ckCC_), static_cast<QWidget*>(teCCI_),
                       static_cast<QWidget*>(teCCF_), static_cast<QWidget*>(picBuscarS_[2]),
                       static_cast<QWidget*>(picBuscarS_[3])})
      w->setVisible(false);
  }
  cbImpr_->setEditText(ledger::impressoraConfigurada());
  InstallarConvencions(this);
  AplicarColors(this);
  setFixedSize(sizeHint());
}

CriterisBalanc BAP::criteris() const {
  const EstatTreball& e = estat();
  CriterisBalanc c;
  c.Empresa = e.Empresa;
  c.AnyTreball = e.AnyTreball;
  c.Digits = e.DigitsComptabilitat > 0 ? e.DigitsComptabilitat : 7;
  c.Decimals = e.DecimalsTreball;
  c.Abreujat = BalancAbreujat_;
  c.Tipus = periode_->tipus();
  c.Llista = periode_->cbMesos()->currentText();
  c.PosicioLlista = periode_->cbMesos()->currentIndex();
  c.DataI = periode_->teDataI()->data();
  c.DataF = periode_->TeDataF()->data();
  c.Projecte = ckProjecte_->isChecked();
  c.ProjectI = teProjectI_->text();
  c.ProjectF = teProjectF_->text();
  c.CentresCost = Opcio_ != QLatin1String("BAP") && ckCC_->isChecked();
  c.CCI = teCCI_->text();
  c.CCF = teCCF_->text();
  c.Oficial = ckOficial_->isChecked();
  c.Especial = ckEspecial_->isChecked();
  c.Zeros = ckZeros_->isChecked();
  c.Codis = ckCodis_->isChecked();
  return c;
}

void BAP::acceptar() {
  if (!periode_->comprovarDates()) return;
  btAceptar_->setEnabled(false);
  btTancar_->setEnabled(false);
  BalancAbreujat_ = ckBalancAbreviat_->isChecked();
  const bool bap = Opcio_ == QLatin1String("BAP");
  if (bap || Opcio_ == QLatin1String("BPG")) {
    // A closed (or regularised) year has its totals moved away: the journal
    // lines, without those entries, still hold the statement.
    const EstatTreball& e = estat();
    if (hiHaAssentament(e.BDComptabilitat(), e.Empresa, e.AnyTreball,
                        bap ? QStringLiteral("T") : QStringLiteral("R")))
      ckProjecte_->setChecked(true);
    if (calcular()) ImprimirBalanc();
  }
  btAceptar_->setEnabled(true);
  btTancar_->setEnabled(true);
}

bool BAP::calcular() {
  const CriterisBalanc c = criteris();
  QString error;
  bool fet = false;
  {
    const Rellotge rellotge;
    lbEstat_->clear();
    Barra_->setValue(0);
    Barra_->setVisible(true);
    lbEstat_->setVisible(true);
    setEnabled(false);
    Seguiment s;
    s.estat = [this](const QString& text) {
      lbEstat_->setText(text);
      QCoreApplication::processEvents();
    };
    s.progres = [this](int posicio, int total) {
      Barra_->setMaximum(total);
      Barra_->setValue(posicio);
      QCoreApplication::processEvents();
    };
    fet = Calcular(triarCalcul(Opcio_, c), c, estat().BDComptabilitat(), estat().BDTemporal(),
                   &totals_, s, &error);
    Barra_->setVisible(false);
    lbEstat_->setVisible(false);
    setEnabled(true);
  }
  if (!fet)
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"),
             QStringLiteral("No s'ha pogut calcular el balanç.") + QLatin1Char('\n') + error,
             QMessageBox::Ok, this);
  return fet;
}

void BAP::ImprimirBalanc() {
  const CriterisBalanc c = criteris();
  informes::Informe inf;
  const QString impressora = ledger::impressoraInstallada(cbImpr_->currentText());
  if (!impressora.isEmpty()) inf.setImpressora(impressora);
  inf.netejarFormules(0, 3);
  inf.setFontDades(0, estat().CamiFacturacio.trimmed());
  inf.setFontDades(1, camiTemporal());
  inf.setFitxer(Opcio_ == QLatin1String("BAP") ? QStringLiteral("bap.rpt")
                                               : QStringLiteral("bpg.rpt"));
  const QMap<int, QString> formules = formulesBalanc(c, teTitol_->text());
  for (auto it = formules.cbegin(); it != formules.cend(); ++it) inf.setFormula(it.key(), *it);
  const int resultat = inf.imprimir();
  estat().Comptador = static_cast<int16_t>(resultat);
  if (resultat != 0)
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"), dissenys::textNoImprimit(inf),
             QMessageBox::Ok, this);
}

void BAP::canviCC() {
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
}

void BAP::canviProjecte() {
  const bool p = ckProjecte_->isChecked();
  teProjectI_->setEnabled(p);
  teProjectF_->setEnabled(p);
  picBuscarS_[4]->setEnabled(p);
  picBuscarS_[5]->setEnabled(p);
}

void BAP::centreCostDeixat() {
  const std::optional<QString> t = ledger::titolCentreCost(
      teCCI_->text(), teCCF_->text(), periode_->tipus(), periode_->cbMesos()->currentText(),
      periode_->teDataI()->text(), periode_->TeDataF()->text(), estat().AnyTreball);
  if (t) teTitol_->setText(*t);
}

bool BAP::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::FocusOut && (objecte == teCCI_ || objecte == teCCF_)) centreCostDeixat();
  return QWidget::eventFilter(objecte, e);
}
