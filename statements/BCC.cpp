#include "statements/BCC.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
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

using namespace statements;

namespace {

using ledger::caixa;
using ledger::casella;

const bool kRegistrat = registrarFinestra(
    QStringLiteral("BCC"), [](const QString&) { return static_cast<QWidget*>(new BCC); });

}  // namespace

BCC::BCC(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("BCC"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Balanç per centres de costos"));

  auto* arrel = new QVBoxLayout(this);
  periode_ = new ledger::SeleccioPeriode(ledger::FinestraInforme::BAP, this);
  arrel->addWidget(periode_);

  auto* limits = new QGroupBox(QStringLiteral("Limits de llistat"), this);
  auto* g = new QGridLayout(limits);
  for (int i = 0; i < 4; ++i) {
    auto* p = new PicBuscar(limits);
    p->setObjectName(QStringLiteral("picBuscarS(%1)").arg(i));
    picBuscarS_[static_cast<size_t>(i)] = p;
  }
  g->addWidget(new QLabel(QStringLiteral("Inicial"), limits), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Final"), limits), 0, 3);
  const int digits = estat().DigitsComptabilitat > 0 ? estat().DigitsComptabilitat : 7;
  teSubcI_ = caixa("teSubcI", digits, limits);
  teSubcF_ = caixa("teSubcF", digits, limits);
  teCCI_ = caixa("teCCI", 10, limits);
  teCCF_ = caixa("teCCF", 10, limits);
  g->addWidget(new QLabel(QStringLiteral("Subcompte"), limits), 1, 0);
  g->addWidget(teSubcI_, 1, 1);
  g->addWidget(picBuscarS_[0], 1, 2);
  g->addWidget(teSubcF_, 1, 3);
  g->addWidget(picBuscarS_[1], 1, 4);
  g->addWidget(new QLabel(QStringLiteral("Centres de cost"), limits), 2, 0);
  g->addWidget(teCCI_, 2, 1);
  g->addWidget(picBuscarS_[2], 2, 2);
  g->addWidget(teCCF_, 2, 3);
  g->addWidget(picBuscarS_[3], 2, 4);
  arrel->addWidget(limits);

  ckZeros_ =
      casella("ckZeros", QStringLiteral("Veure centres de cost amb saldo saldo zero"), true, this);
  ckAcumulats_ = casella("ckAcumulats", QStringLiteral("Veure acumulats"), true, this);
  ckOficial_ = casella("ckOficial", QStringLiteral("Balanç Oficial"), true, this);
  ckEspecial_ = casella("ckEspecial", QStringLiteral("Balanç Especial"), false, this);
  ckOficial_->setVisible(false);
  ckEspecial_->setVisible(false);
  auto* opcions = new QGridLayout;
  opcions->addWidget(ckZeros_, 0, 0);
  opcions->addWidget(ckAcumulats_, 0, 1);
  opcions->addWidget(ckOficial_, 1, 0);
  opcions->addWidget(ckEspecial_, 1, 1);
  arrel->addLayout(opcions);

  arrel->addWidget(new QLabel(QStringLiteral("Escollir impressora"), this));
  cbImpr_ = new ledger::ComboImpressores(this);
  arrel->addWidget(cbImpr_);
  arrel->addWidget(new QLabel(QStringLiteral("Subtitol del llistat"), this));
  teTitol_ = caixa("teTitol", 0, this);
  arrel->addWidget(teTitol_);
  periode_->setTitol(teTitol_);

  const ledger::PeuInforme peu = ledger::afegirPeuInforme(arrel, this);
  Barra_ = peu.Barra;
  btAceptar_ = peu.btAceptar;
  btTancar_ = peu.btTancar;

  connect(btAceptar_, &QPushButton::clicked, this, &BCC::acceptar);
  connect(btTancar_, &QPushButton::clicked, this, &QWidget::close);
  ledger::lligarSeries(ckOficial_, ckEspecial_);
  QLineEdit* caixesBusca[] = {teSubcI_, teSubcF_, teCCI_, teCCF_};
  for (int i = 0; i < 4; ++i) {
    QLineEdit* c = caixesBusca[i];
    connect(picBuscarS_[static_cast<size_t>(i)], &PicBuscar::clicat, this,
            [this, i, c] { ledger::buscarCriteri(i, c, false, this); });
  }
  teCCI_->installEventFilter(this);
  teCCF_->installEventFilter(this);
  carregar();
}

void BCC::carregar() {
  const EstatTreball& e = estat();
  periode_->carregar();
  const int digits = e.DigitsComptabilitat > 0 ? e.DigitsComptabilitat : 7;
  teSubcI_->setText(QStringLiteral("6"));
  teSubcF_->setText(QStringLiteral("7") + QString(digits - 1, QLatin1Char('9')));
  teCCI_->setText(QString());
  teCCF_->setText(QStringLiteral("ZZZ"));
  teTitol_->setText(QStringLiteral("EXERCICI ") + QString::number(e.AnyTreball));
  if (!e.ModeOficial) {
    ckOficial_->setVisible(true);
    ckEspecial_->setVisible(true);
  }
  cbImpr_->setEditText(ledger::impressoraConfigurada());
  InstallarConvencions(this);
  AplicarColors(this);
  setFixedSize(sizeHint());
}

CriterisBCC BCC::criteris() const {
  const EstatTreball& e = estat();
  CriterisBCC c;
  c.Empresa = e.Empresa;
  c.AnyTreball = e.AnyTreball;
  c.Decimals = e.DecimalsTreball;
  c.DataI = periode_->teDataI()->data();
  c.DataF = periode_->TeDataF()->data();
  c.SubcI = teSubcI_->text();
  c.SubcF = teSubcF_->text();
  c.CCI = teCCI_->text();
  c.CCF = teCCF_->text();
  c.Oficial = ckOficial_->isChecked();
  c.Especial = ckEspecial_->isChecked();
  c.Zeros = ckZeros_->isChecked();
  c.Acumulats = ckAcumulats_->isChecked();
  return c;
}

void BCC::acceptar() {
  if (!periode_->comprovarDates()) return;
  btAceptar_->setEnabled(false);
  btTancar_->setEnabled(false);
  if (CalcularResum()) ImprimirResum();
  btAceptar_->setEnabled(true);
  btTancar_->setEnabled(true);
}

bool BCC::CalcularResum() {
  QString error;
  bool fet = false;
  {
    const Rellotge rellotge;
    Barra_->setValue(0);
    Barra_->setVisible(true);
    fet = statements::CalcularResum(
        criteris(), estat().BDComptabilitat(), estat().BDTemporal(), &totals_,
        [this](int posicio, int total) {
          Barra_->setMaximum(total);
          Barra_->setValue(posicio);
          QCoreApplication::processEvents();
        },
        &error);
    Barra_->setVisible(false);
  }
  if (!fet)
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"),
             QStringLiteral("No s'ha pogut calcular el resum.") + QLatin1Char('\n') + error,
             QMessageBox::Ok, this);
  return fet;
}

void BCC::ImprimirResum() {
  informes::Informe inf;
  const QString impressora = ledger::impressoraInstallada(cbImpr_->currentText());
  if (!impressora.isEmpty()) inf.setImpressora(impressora);
  inf.netejarFormules(1, 30);
  inf.setFontDades(0, estat().CamiFacturacio.trimmed());
  inf.setFontDades(1, camiTemporal());
  inf.setFitxer(QStringLiteral("bcc.rpt"));
  const QMap<int, QString> formules = formulesResum(criteris(), teTitol_->text(), totals_);
  for (auto it = formules.cbegin(); it != formules.cend(); ++it) inf.setFormula(it.key(), *it);
  const int resultat = inf.imprimir();
  estat().Comptador = static_cast<int16_t>(resultat);
  if (resultat != 0)
    Missatge(QMessageBox::Critical, QStringLiteral("Tessimor"), dissenys::textNoImprimit(inf),
             QMessageBox::Ok, this);
}

void BCC::centreCostDeixat() {
  const std::optional<QString> t = ledger::titolCentreCost(
      teCCI_->text(), teCCF_->text(), periode_->tipus(), periode_->cbMesos()->currentText(),
      periode_->teDataI()->text(), periode_->TeDataF()->text(), estat().AnyTreball);
  if (t) teTitol_->setText(*t);
}

bool BCC::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::FocusOut && (objecte == teCCI_ || objecte == teCCF_)) centreCostDeixat();
  return QWidget::eventFilter(objecte, e);
}
