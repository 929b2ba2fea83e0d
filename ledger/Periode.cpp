#include "ledger/Periode.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "data/BaseDades.h"
#include "shell/Configuracio.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"

namespace ledger {

const QStringList& nomsTrimestres() {
  static const QStringList l{QStringLiteral("Primer"), QStringLiteral("Segon"),
                             QStringLiteral("Tercer"), QStringLiteral("Quart")};
  return l;
}

const QStringList& nomsMesos() {
  static const QStringList l{
      QStringLiteral("Gener"),   QStringLiteral("Febrer"),   QStringLiteral("Març"),
      QStringLiteral("Abril"),   QStringLiteral("Maig"),     QStringLiteral("Juny"),
      QStringLiteral("Juliol"),  QStringLiteral("Agost"),    QStringLiteral("Setembre"),
      QStringLiteral("Octubre"), QStringLiteral("Novembre"), QStringLiteral("Desembre")};
  return l;
}

QString UltimDiaMes(int mes, int yy) {
  switch (mes) {
    case 4:
    case 6:
    case 9:
    case 11:
      return QStringLiteral("30");
    case 2:
      return yy % 4 == 0 ? QStringLiteral("29") : QStringLiteral("28");
    default:
      return QStringLiteral("31");
  }
}

QString textAny2(int any) { return QStringLiteral("%1").arg(any % 100, 2, 10, QLatin1Char('0')); }

namespace {

QString dosDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

Dates datesMesos(int primer, int darrer, int any) {
  const QString yy = textAny2(any);
  return {QStringLiteral("01/") + dosDigits(primer) + QLatin1Char('/') + yy,
          UltimDiaMes(darrer, any % 100) + QLatin1Char('/') + dosDigits(darrer) + QLatin1Char('/') +
              yy};
}

}  // namespace

Dates datesAny(int any) {
  const QString yy = textAny2(any);
  return {QStringLiteral("01/01/") + yy, QStringLiteral("31/12/") + yy};
}

Dates datesMes(int posicio, int any) {
  const int m = (posicio < 0 ? 0 : posicio) + 1;
  return datesMesos(m, m, any);
}

Dates datesTrimestre(int posicio, int any) {
  const int q = (posicio < 0 ? 0 : posicio) + 1;
  return datesMesos(3 * q - 2, 3 * q, any);
}

QString textPeriode(TipusPeriode tipus, const QString& item, const QString& inici,
                    const QString& fi, int any, bool anualExercici) {
  const QString a = QString::number(any);
  switch (tipus) {
    case kTrimestres:
      return item.toUpper() + QStringLiteral(" TRIMESTRE ") + a;
    case kMesos:
      return item.toUpper() + QLatin1Char(' ') + a;
    case kAnual:
      if (anualExercici) return QStringLiteral("EXERCICI ") + a;
      break;
    case kDates:
      break;
  }
  return QStringLiteral("ENTRE EL ") + inici + QStringLiteral(" I EL ") + fi;
}

std::optional<QString> titolCentreCost(const QString& codiI, const QString& codiF,
                                       TipusPeriode tipus, const QString& item,
                                       const QString& inici, const QString& fi, int any) {
  if (codiI.compare(codiF, Qt::CaseInsensitive) != 0) return std::nullopt;
  const QVariant nom = data::valor(
      estat().BDComptabilitat(),
      QStringLiteral(
          "SELECT \"Nom\" FROM \"Centres Cost\" WHERE \"Empresa\" = ? AND \"CentreCost\" = ?"),
      {estat().Empresa, codiI.toUpper()});
  if (!nom.isValid()) return std::nullopt;
  if (!llegirData(inici).isValid() || !llegirData(fi).isValid()) return QString();
  return textPeriode(tipus, item, inici, fi, any, true) + QStringLiteral(" (") +
         nom.toString().trimmed() + QLatin1Char(')');
}

QLineEdit* caixa(const char* nom, int maxim, QWidget* pare) {
  auto* c = new QLineEdit(pare);
  c->setObjectName(QString::fromLatin1(nom));
  if (maxim > 0) c->setMaxLength(maxim);
  return c;
}

QCheckBox* casella(const QString& nom, const QString& text, bool marcada, QWidget* pare) {
  auto* c = new QCheckBox(text, pare);
  c->setObjectName(nom);
  c->setChecked(marcada);
  return c;
}

QLabel* afegirEstatInforme(QBoxLayout* arrel, QWidget* finestra) {
  auto* lbEstat = new QLabel(finestra);
  lbEstat->setObjectName(QStringLiteral("lbEstat"));
  lbEstat->setStyleSheet(
      QStringLiteral("QLabel { background-color: red; color: white; font-weight: bold; }"));
  lbEstat->setVisible(false);
  arrel->addWidget(lbEstat);
  return lbEstat;
}

PeuInforme afegirPeuInforme(QBoxLayout* arrel, QWidget* finestra) {
  PeuInforme peu{};
  peu.Barra = new QProgressBar(finestra);
  peu.Barra->setObjectName(QStringLiteral("Barra"));
  peu.Barra->setVisible(false);
  arrel->addWidget(peu.Barra);

  auto* botons = new QHBoxLayout;
  botons->addStretch();
  peu.btAceptar = new QPushButton(QStringLiteral("Acceptar"), finestra);
  peu.btAceptar->setObjectName(QStringLiteral("btAceptar"));
  peu.btAceptar->setDefault(true);  // Enter on the options prints
  peu.btTancar = new QPushButton(QStringLiteral("Cancelar"), finestra);
  peu.btTancar->setObjectName(QStringLiteral("btTancar"));
  botons->addWidget(peu.btAceptar);
  botons->addWidget(peu.btTancar);
  arrel->addLayout(botons);
  return peu;
}

QString impressoraConfigurada() {
  if (!llegirRegistreConfig()) return QString();
  return estat().RegistreConfig.Impressora.trimmed().remove(QChar(0));
}

// ---------------------------------------------------------------------------

SeleccioPeriode::SeleccioPeriode(FinestraInforme finestra, QWidget* pare)
    : QWidget(pare), finestra_(finestra) {
  setObjectName(QStringLiteral("SeleccioPeriode"));
  auto* g = new QGridLayout(this);
  g->setContentsMargins(0, 0, 0, 0);
  auto* marc = new QGroupBox(QStringLiteral("Periode"), this);
  auto* opcions = new QGridLayout(marc);
  const char* textos[] = {"Trimestres", "Mesos", "Dates", "Anual"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(textos[i]), marc);
    b->setObjectName(QStringLiteral("obData(%1)").arg(i));
    opcions->addWidget(b, i / 2, i % 2);
    obData_[static_cast<size_t>(i)] = b;
    connect(b, &QRadioButton::clicked, this,
            [this, i] { triarTipus(static_cast<TipusPeriode>(i)); });
  }
  obData(kAnual)->setChecked(true);
  cbMesos_ = new QComboBox(marc);
  cbMesos_->setObjectName(QStringLiteral("cbMesos"));
  cbMesos_->setEditable(false);
  cbMesos_->setEnabled(false);
  opcions->addWidget(cbMesos_, 2, 0, 1, 2);
  connect(cbMesos_, &QComboBox::activated, this, [this] { aplicarLlista(); });
  g->addWidget(marc, 0, 0, 3, 1);

  g->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 1, 1, 2, Qt::AlignCenter);
  g->addWidget(new QLabel(QStringLiteral("Inicial"), this), 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Final"), this), 1, 2);
  teDataI_ = new CaixaData(this);
  teDataI_->setObjectName(QStringLiteral("teDataI"));
  TeDataF_ = new CaixaData(this);
  TeDataF_->setObjectName(QStringLiteral("TeDataF"));
  if (finestra_ == FinestraInforme::Diari) {
    teDataI_->setMissatgeInvalida(QStringLiteral("La data ha de ser de la forma 'dd/mm/yy'."));
    TeDataF_->setMissatgeInvalida(QStringLiteral("La data ha de ser de la forma 'dd/mm/yy'."));
  }
  g->addWidget(teDataI_, 2, 1);
  g->addWidget(TeDataF_, 2, 2);
  connect(teDataI_, &QLineEdit::textChanged, this, [this] { datesCanviades(false); });
  connect(TeDataF_, &QLineEdit::textChanged, this, [this] { datesCanviades(true); });
}

void SeleccioPeriode::carregar() {
  const Dates d = datesAny(estat().AnyTreball);
  teDataI_->setText(d.inici);
  TeDataF_->setText(d.fi);
  teDataI_->setEnabled(false);
  TeDataF_->setEnabled(false);
  cbMesos_->clear();
  cbMesos_->setEnabled(false);
}

TipusPeriode SeleccioPeriode::tipus() const {
  for (int i = 0; i < 4; ++i)
    if (obData(i)->isChecked()) return static_cast<TipusPeriode>(i);
  return kAnual;
}

void SeleccioPeriode::triarTipus(TipusPeriode t) {
  if (!obData(t)->isChecked()) {
    const QSignalBlocker b(obData(t));
    obData(t)->setChecked(true);
  }
  const bool tria = finestra_ != FinestraInforme::Diari;
  switch (t) {
    case kTrimestres:
    case kMesos:
      cbMesos_->clear();
      teDataI_->setEnabled(false);
      TeDataF_->setEnabled(false);
      cbMesos_->setEnabled(true);
      cbMesos_->addItems(t == kTrimestres ? nomsTrimestres() : nomsMesos());
      cbMesos_->setCurrentIndex(-1);
      if (tria) {
        cbMesos_->setCurrentIndex(t == kTrimestres ? 0 : QDate::currentDate().month() - 1);
        aplicarLlista();
      }
      break;
    case kDates:
      cbMesos_->clear();
      cbMesos_->setEnabled(false);
      teDataI_->setEnabled(true);
      TeDataF_->setEnabled(true);
      break;
    case kAnual: {
      cbMesos_->clear();
      cbMesos_->setEnabled(false);
      const Dates d = datesAny(estat().AnyTreball);
      teDataI_->setText(d.inici);
      TeDataF_->setText(d.fi);
      teDataI_->setEnabled(false);
      TeDataF_->setEnabled(false);
      break;
    }
  }
}

void SeleccioPeriode::aplicarLlista() {
  const TipusPeriode t = tipus();
  if (t != kTrimestres && t != kMesos) return;
  const int any = estat().AnyTreball;
  const Dates d = t == kMesos ? datesMes(cbMesos_->currentIndex(), any)
                              : datesTrimestre(cbMesos_->currentIndex(), any);
  teDataI_->setText(d.inici);
  TeDataF_->setText(d.fi);
}

bool SeleccioPeriode::comprovarDates() {
  for (CaixaData* caixa : {teDataI_, TeDataF_}) {
    if (caixa->esValida()) continue;
    const QString text = caixa->missatgeInvalida().isEmpty() ? QStringLiteral("Data incorrecte.")
                                                             : caixa->missatgeInvalida();
    Missatge(QMessageBox::Information, QStringLiteral("Tessimor"), text, QMessageBox::Ok, window());
    if (caixa->isEnabled()) {
      caixa->setFocus();
      caixa->selectAll();
    }
    return false;
  }
  return true;
}

void SeleccioPeriode::datesCanviades(bool fi) {
  if (!teTitol_) return;
  if (!llegirData(teDataI_->text()).isValid() || !llegirData(TeDataF_->text()).isValid()) return;
  const TipusPeriode t = tipus();
  teTitol_->setText(textPeriode(t, cbMesos_->currentText(), teDataI_->text(), TeDataF_->text(),
                                estat().AnyTreball, fi && finestra_ == FinestraInforme::BSS));
}

// ---------------------------------------------------------------------------

void lligarSeries(QCheckBox* ckOficial, QCheckBox* ckEspecial) {
  QObject::connect(ckOficial, &QCheckBox::toggled, ckEspecial, [ckEspecial](bool marcat) {
    if (!marcat && !ckEspecial->isChecked()) ckEspecial->setChecked(true);
  });
  QObject::connect(ckEspecial, &QCheckBox::toggled, ckOficial, [ckOficial](bool marcat) {
    if (!marcat && !ckOficial->isChecked()) ckOficial->setChecked(true);
  });
}

ComboImpressores::ComboImpressores(QWidget* pare) : QComboBox(pare) {
  setObjectName(QStringLiteral("cbImpr"));
  setEditable(true);
}

void ComboImpressores::showPopup() {
  const QString text = currentText();
  clear();
  addItems(QPrinterInfo::availablePrinterNames());
  setCurrentIndex(findText(text));
  setEditText(text);
  QComboBox::showPopup();
}

ParametresBuscar parametresBuscarCriteri(int i, bool nomesSubcomptes, const QString& text) {
  ParametresBuscar p;
  if (i <= 1) {
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
        "\"AnyTreball\" = ?");
    p.valors = {estat().Empresa, estat().AnyTreball};
    if (nomesSubcomptes) {
      p.SQL += QStringLiteral(" AND length(trim(\"Codi\")) = ?");
      p.valors << estat().DigitsComptabilitat;
    }
    p.Ordre = QStringLiteral("Codi");
    p.Mida1 = 1000;
    p.Titol = QStringLiteral("Buscar subcomptes");
    p.Busca = text.trimmed();
    p.Formulari = QStringLiteral("Subcomptes");
  } else if (i <= 3) {
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"CentreCost\", \"Nom\" FROM \"Centres Cost\" WHERE \"Empresa\" = ?");
    p.valors = {estat().Empresa};
    p.Ordre = QStringLiteral("CentreCost");
    p.Mida1 = 1500;
    p.Titol = QStringLiteral("Buscar centre de cost");
    p.Busca = text;
    p.Formulari = QStringLiteral("CentresCost");
  } else {
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"Projecte\", \"Descripcio\" FROM \"Projectes\" WHERE \"Empresa\" = "
        "?");
    p.valors = {estat().Empresa};
    p.Ordre = QStringLiteral("Projecte");
    p.Mida1 = 1500;
    p.Titol = QStringLiteral("Buscar projectes");
    p.Busca = text;
    p.Formulari = QStringLiteral("Projectes");
  }
  return p;
}

void buscarCriteri(int i, QLineEdit* caixa, bool nomesSubcomptes, QWidget* pare) {
  const QString triat = Buscar(parametresBuscarCriteri(i, nomesSubcomptes, caixa->text()), pare);
  if (!triat.isEmpty()) caixa->setText(triat);
}

}  // namespace ledger
