#include "statements/BAnuals.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/BaseDades.h"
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

const QString kTitolBAP = QStringLiteral("Balanç de Situació (Actiu/Passiu) Anual");
const QString kTitolBPG = QStringLiteral("Balanç d'Explotació (Pèrdues i Guanys) Anual");

const bool kRegistrat = registrarFinestra(QStringLiteral("BAnuals"), [](const QString& mode) {
  auto* w = new BAnuals;
  w->Engegar(mode);
  return static_cast<QWidget*>(w);
});

}  // namespace

BAnuals::BAnuals(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("BAnuals"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Balanç Actiu / Passiu Anual"));

  auto* arrel = new QVBoxLayout(this);
  auto* opcions = new QGroupBox(QStringLiteral("Opcions de llistat"), this);
  auto* g = new QGridLayout(opcions);
  for (int i = 4; i < 6; ++i) {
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

  ckZeros_ =
      casella(QStringLiteral("ckZeros"), QStringLiteral("Veure saldos zero"), false, opcions);
  ckCodis_ = casella(QStringLiteral("ckCodis"), QStringLiteral("Reflexar codis "), false, opcions);
  ckBalancAbreviat_ = casella(QStringLiteral("ckBalançAbreviat"), QStringLiteral("Balanç Abreujat"),
                              false, opcions);
  g->addWidget(ckZeros_, 2, 0, 1, 2);
  g->addWidget(ckCodis_, 2, 2, 1, 3);
  g->addWidget(ckBalancAbreviat_, 3, 0, 1, 2);
  ckOficial_ =
      casella(QStringLiteral("ckOficial"), QStringLiteral("Balanç Oficial"), true, opcions);
  ckEspecial_ =
      casella(QStringLiteral("ckEspecial"), QStringLiteral("Balanç Especial"), false, opcions);
  ckOficial_->setVisible(false);
  ckEspecial_->setVisible(false);
  g->addWidget(ckOficial_, 4, 0, 1, 2);
  g->addWidget(ckEspecial_, 4, 2, 1, 3);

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

  connect(btAceptar_, &QPushButton::clicked, this, &BAnuals::acceptar);
  connect(btTancar_, &QPushButton::clicked, this, &QWidget::close);
  connect(ckProjecte_, &QCheckBox::toggled, this, &BAnuals::canviProjecte);
  ledger::lligarSeries(ckOficial_, ckEspecial_);
  QLineEdit* caixesBusca[] = {teProjectI_, teProjectF_};
  for (int i = 4; i < 6; ++i) {
    QLineEdit* c = caixesBusca[i - 4];
    connect(picBuscarS_[static_cast<size_t>(i)], &PicBuscar::clicat, this,
            [this, i, c] { ledger::buscarCriteri(i, c, false, this); });
  }
}

BAnuals::~BAnuals() {
  if (!connexioAnterior_.isEmpty()) data::tancar(connexioAnterior_);
}

void BAnuals::Engegar(const QString& Opcio) {
  Opcio_ = Opcio;
  if (Opcio == QLatin1String("BAP"))
    setWindowTitle(kTitolBAP);
  else if (Opcio == QLatin1String("BPG"))
    setWindowTitle(kTitolBPG);
  if (!carregat_) carregar();
}

void BAnuals::carregar() {
  carregat_ = true;
  const EstatTreball& e = estat();
  periode_->carregar();
  teTitol_->setText(QStringLiteral("EXERCICI ") + QString::number(e.AnyTreball));
  if (!e.ModeOficial) {
    ckOficial_->setVisible(true);
    ckEspecial_->setVisible(true);
  }
  cbImpr_->setEditText(ledger::impressoraConfigurada());
  obrirAnterior();
  if (const auto o = llegirOpcions(e.BDComptabilitat(), e.Empresa)) {
    ckZeros_->setChecked(o->SaldosZeroBAP);
    ckCodis_->setChecked(o->BalancosAmbCodis);
    ckBalancAbreviat_->setChecked(o->BalancosAbreujats);
  }
  InstallarConvencions(this);
  AplicarColors(this);
  setFixedSize(sizeHint());
}

void BAnuals::obrirAnterior() {
  const EstatTreball& e = estat();
  if (anyAnteriorEnComptabilitat(e.BDComptabilitat(), e.AnyTreball)) return;
  const QString cami = camiHistoric(e.CamiComptabilitat);
  const QString nom =
      QStringLiteral("BAnualsAnterior%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
  QString error;
  if (data::obrir(nom, cami, &error)) {
    connexioAnterior_ = nom;
    return;
  }
  // Without the history file the year before has no lines: its column is zero.
  Missatge(QMessageBox::Information, QStringLiteral("Tessimor"),
           QStringLiteral("No s'ha pogut obrir la base de dades històrica: ") + cami +
               QStringLiteral("\nL'exercici anterior sortirà a zero."),
           QMessageBox::Ok, this);
}

QSqlDatabase BAnuals::anterior() const {
  return connexioAnterior_.isEmpty() ? estat().BDComptabilitat() : data::bd(connexioAnterior_);
}

CriterisAnual BAnuals::criteris() const {
  const EstatTreball& e = estat();
  CriterisAnual c;
  c.Empresa = e.Empresa;
  c.AnyTreball = e.AnyTreball;
  c.Decimals = e.DecimalsTreball;
  c.Abreujat = Abreujat_;
  c.DataI = periode_->teDataI()->data();
  c.DataF = periode_->TeDataF()->data();
  c.Projecte = ckProjecte_->isChecked();
  c.ProjectI = teProjectI_->text();
  c.ProjectF = teProjectF_->text();
  c.Oficial = ckOficial_->isChecked();
  c.Especial = ckEspecial_->isChecked();
  c.Zeros = ckZeros_->isChecked();
  c.Codis = ckCodis_->isChecked();
  return c;
}

void BAnuals::acceptar() {
  if (!periode_->comprovarDates()) return;
  btAceptar_->setEnabled(false);
  btTancar_->setEnabled(false);
  Abreujat_ = ckBalancAbreviat_->isChecked();
  if (Opcio_ == QLatin1String("BAP") || Opcio_ == QLatin1String("BPG")) {
    if (calcular()) ImprimirBalanc();
  }
  btAceptar_->setEnabled(true);
  btTancar_->setEnabled(true);
}

bool BAnuals::calcular() {
  const CriterisAnual c = criteris();
  QString error;
  bool fet = false;
  {
    const Rellotge rellotge;
    lbEstat_->clear();
    Barra_->setRange(0, 0);
    Barra_->setValue(0);
    Barra_->setVisible(true);
    lbEstat_->setVisible(true);
    setEnabled(false);
    Seguiment s;
    s.estat = [this](const QString& text) {
      lbEstat_->setText(text);
      QCoreApplication::processEvents();
    };
    s.progres = [this](int posicio, int maxim) {
      Barra_->setRange(0, std::max(0, maxim));
      Barra_->setValue(posicio);
      QCoreApplication::processEvents();
    };
    const EstatTreball& e = estat();
    fet = Opcio_ == QLatin1String("BAP")
              ? CalcularBalancAnual(c, e.BDComptabilitat(), anterior(), e.BDTemporal(), &totals_, s,
                                    &error)
              : CalcularExplotacioAnual(c, e.BDComptabilitat(), anterior(), e.BDTemporal(),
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

void BAnuals::ImprimirBalanc() {
  const CriterisAnual c = criteris();
  informes::Informe inf;
  const QString impressora = ledger::impressoraInstallada(cbImpr_->currentText());
  if (!impressora.isEmpty()) inf.setImpressora(impressora);
  inf.setFontDades(0, estat().CamiFacturacio.trimmed());
  inf.setFontDades(1, camiTemporal());
  inf.setFitxer(Opcio_ == QLatin1String("BAP") ? QStringLiteral("bapAnual.rpt")
                                               : QStringLiteral("bpgAnual.rpt"));
  const QMap<int, QString> formules = formulesAnual(c, teTitol_->text());
  for (auto it = formules.cbegin(); it != formules.cend(); ++it) inf.setFormula(it.key(), *it);
  const int resultat = inf.imprimir();
  estat().Comptador = static_cast<int16_t>(resultat);
  if (resultat != 0)
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"), dissenys::textNoImprimit(inf),
             QMessageBox::Ok, this);
}

void BAnuals::canviProjecte() {
  const bool p = ckProjecte_->isChecked();
  teProjectI_->setEnabled(p);
  teProjectF_->setEnabled(p);
  picBuscarS_[4]->setEnabled(p);
  picBuscarS_[5]->setEnabled(p);
}
