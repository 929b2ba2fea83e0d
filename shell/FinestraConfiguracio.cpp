#include "shell/FinestraConfiguracio.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "data/BaseDades.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "shell/TriaEmpresa.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");
constexpr QChar kSeparador = u'/';

DialegsConfiguracio& dialegs() {
  static DialegsConfiguracio d;
  return d;
}

QString triarFitxer(QWidget* pare, const QString& titol, const QString& inici,
                    const QString& filtre) {
  if (dialegs().fitxer) return dialegs().fitxer(pare, titol, inici, filtre);
  // An open-file dialog only returns files that exist.
  return QFileDialog::getOpenFileName(pare, titol, inici, filtre, nullptr,
                                      QFileDialog::DontUseNativeDialog);
}

std::optional<QColor> triarColorDialeg(QWidget* pare, const QColor& inicial) {
  if (dialegs().color) return dialegs().color(pare, inicial);
  const QColor c = QColorDialog::getColor(inicial, pare);
  if (!c.isValid()) return std::nullopt;
  return c;
}

bool esNomHistoric(const QString& cami, const QString& nom) {
  return nomFitxerCami(cami).compare(nom, Qt::CaseInsensitive) == 0;
}

QString errorImprevist(const QString& descripcio) {
  return QStringLiteral("ERROR IMPREVIST. \n\n(%1)").arg(descripcio);
}

void tancarFinestra(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
    sub->close();
  else
    w->close();
}

// A number typed in a currency box: comma as decimal separator.
std::optional<double> llegirNumero(const QLineEdit* caixa) {
  if (caixa->text().trimmed().isEmpty()) return 0.0;
  return llegirImport(caixa->text());
}

QString textNumero(double v) { return QString::number(v, 'g', 15).replace(u'.', u','); }

}  // namespace

QString nomFitxerCami(const QString& cami) { return cami.mid(cami.lastIndexOf(kSeparador) + 1); }

std::optional<QString> carpetaCami(const QString& cami) {
  const qsizetype i = cami.lastIndexOf(kSeparador);
  if (i < 0) return std::nullopt;
  return cami.left(i + 1);
}

std::optional<CamisTreball> commutarHistoric(const QString& comptabilitat,
                                             const QString& facturacio, QString* error) {
  CamisTreball r{comptabilitat, facturacio, QChar(u'N')};
  const auto senseCarpeta = [error](const QString& cami) {
    if (error) *error = QStringLiteral("El camí \"%1\" no indica cap carpeta").arg(cami);
    return std::nullopt;
  };
  if (esNomHistoric(comptabilitat, kHistoricComptabilitat)) {
    const auto carpeta = carpetaCami(facturacio);
    if (!carpeta) return senseCarpeta(facturacio);
    r.facturacio = *carpeta + kHistoricFacturacio;
    r.historic = u'S';
  } else if (esNomHistoric(facturacio, kHistoricFacturacio)) {
    const auto carpeta = carpetaCami(comptabilitat);
    if (!carpeta) return senseCarpeta(comptabilitat);
    r.comptabilitat = *carpeta + kHistoricComptabilitat;
    r.historic = u'S';
  }
  return r;
}

QString refusAnyTreball(const QString& any, const QString& camiComptabilitat,
                        const QString& camiFacturacio, bool facturacioActiva) {
  if (camiComptabilitat.trimmed().isEmpty() ||
      (facturacioActiva && camiFacturacio.trimmed().isEmpty()))
    return QStringLiteral("El cami de les base de dades no pot estar en blanc.");
  const QString t = any.trimmed();
  bool digits = t.size() == 4;
  for (QChar c : t) digits = digits && c >= u'0' && c <= u'9';
  if (!digits) return QString::fromUtf8("L'any de treball és incorrecte.");
  // The paths as they would be stored, once the history switch has run.
  if (const auto camis = commutarHistoric(camiComptabilitat.trimmed(), camiFacturacio.trimmed()))
    for (const QString& cami : {camis->comptabilitat, camis->facturacio})
      if (const QString refus = refusCamiConfiguracio(cami); !refus.isEmpty()) return refus;
  return QString();
}

ResultatAnyTreball desarAnyTreball(const QString& any, const QString& camiComptabilitat,
                                   const QString& camiFacturacio) {
  ResultatAnyTreball r;
  EstatTreball& e = estat();
  if (!llegirRegistreConfig()) {
    r.error = QStringLiteral("No s'ha pogut llegir el fitxer de configuració");
    return r;
  }
  const RegistreConfiguracio anterior = e.RegistreConfig;
  r.primeraConfiguracio =
      anterior.CamiComptabilitat.isEmpty() || anterior.CamiComptabilitat.at(0) == QChar(0);
  // The flag follows the file names whether or not anything changed, so that
  // saving unchanged history paths never marks them live.
  const auto camis =
      commutarHistoric(camiComptabilitat.trimmed(), camiFacturacio.trimmed(), &r.error);
  if (!camis) return r;
  const QString anyText = any.trimmed();
  RegistreConfiguracio& reg = e.RegistreConfig;
  reg.AnyTreball = anyText;
  reg.CamiComptabilitat = camis->comptabilitat;
  reg.CamiFacturacio = camis->facturacio;
  reg.Historic = QString(camis->historic);
  // The next start-up has no working company.
  reg.Empresa = 0;
  if (!escriureRegistreConfig()) {
    e.RegistreConfig = anterior;
    r.error = QStringLiteral("No s'ha pogut escriure el fitxer de configuració");
    return r;
  }
  e.AnyTreball = static_cast<int16_t>(anyText.toInt());
  e.CamiComptabilitat = camis->comptabilitat;
  e.CamiFacturacio = camis->facturacio;
  e.Historic = camis->historic;
  if (r.primeraConfiguracio) e.Empresa = 0;
  r.ok = true;
  return r;
}

QColor colorDeValor(uint32_t valor) {
  QColor c;
  if (!colorWindows(valor, &c)) c = Qt::black;
  return c;
}

uint32_t valorDeColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

bool desarColors(uint32_t fons, uint32_t lletra, uint32_t resaltat) {
  const QString tFons = textColor(fons), tLletra = textColor(lletra),
                tResaltat = textColor(resaltat);
  if (!modificarRegistreConfig([&](RegistreConfiguracio& r) {
        r.ColorFons = tFons.left(10);
        r.ColorLletra = tLletra.left(10);
        r.ColorResaltat = tResaltat.left(10);
      }))
    return false;
  EstatTreball& e = estat();
  e.ColorFons = tFons.leftJustified(15, u' ', true);
  e.ColorLletra = tLletra.leftJustified(15, u' ', true);
  e.ColorResaltat = tResaltat.leftJustified(15, u' ', true);
  return true;
}

bool desarImpressora(const QString& impressora) {
  return modificarRegistreConfig([&](RegistreConfiguracio& r) { r.Impressora = impressora; });
}

bool desarMoneda(QSqlDatabase db, const DadesMoneda& m, QString* error) {
  data::Transaccio t(db);
  if (!t.ok()) {
    if (error) *error = t.error();
    return false;
  }
  // The table has no key; its first row is the one this system uses.
  QSqlQuery q(db);
  if (!q.prepare(QStringLiteral("UPDATE \"Moneda\" SET \"MonedaTreball\" = ?, "
                                "\"DecimalsTreball\" = ?, \"Valor\" = ?, \"MonedaRef\" = ?, "
                                "\"DecimalsRef\" = ?, \"ValorRef\" = ? WHERE rowid = "
                                "(SELECT min(rowid) FROM \"Moneda\")")) ||
      !data::executar(
          q, {m.MonedaTreball, m.DecimalsTreball, m.Valor, m.MonedaRef, m.DecimalsRef, m.ValorRef},
          error)) {
    if (error && error->isEmpty()) *error = q.lastError().text();
    return false;
  }
  // Without a row there is nothing to update, and nothing was saved.
  if (q.numRowsAffected() < 1) {
    if (error) *error = QStringLiteral("La taula Moneda no té cap fila");
    return false;
  }
  return t.commit(error);
}

bool copiarFons(const QString& imatge, QString* error) {
  QFile origen(imatge);
  if (!origen.open(QIODevice::ReadOnly)) {
    if (error) *error = origen.errorString();
    return false;
  }
  // Written aside and renamed over the old picture, which stays if the copy fails.
  QSaveFile desti(camiFons());
  if (!desti.open(QIODevice::WriteOnly) || desti.write(origen.readAll()) < 0 || !desti.commit()) {
    if (error) *error = desti.errorString();
    return false;
  }
  return true;
}

bool hiHaAltresFinestres(const QWidget* finestra) {
  QWidget* principal = FinestraPrincipal();
  const QWidget* propia = finestra ? finestra->window() : nullptr;
  const auto esPropia = [&](const QWidget* w) {
    return w == finestra || w == propia || (finestra && w->isAncestorOf(finestra));
  };
  const auto esSplash = [](const QWidget* w) {
    return w->objectName().startsWith(QStringLiteral("Presentaci"));
  };
  if (principal) {
    for (QMdiArea* area : principal->findChildren<QMdiArea*>()) {
      for (QMdiSubWindow* sub : area->subWindowList())
        if (!sub->isHidden() && !esPropia(sub)) return true;
    }
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w == principal || esPropia(w) || esSplash(w)) continue;
    const Qt::WindowType tipus = w->windowType();
    if (tipus == Qt::Window || tipus == Qt::Dialog || tipus == Qt::Sheet) return true;
  }
  return false;
}

void setDialegsConfiguracio(DialegsConfiguracio d) { dialegs() = std::move(d); }

// ---- Window ---------------------------------------------------------------------

Configuracio::Configuracio(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("Configuracio"));
  setWindowTitle(QString::fromUtf8("Configuració dels parametres inicials"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(pixels(6210), pixels(3810));

  tab_ = new QTabWidget(this);
  tab_->setObjectName(QStringLiteral("tabConfiguracio"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(tab_);
  const QString noms[] = {QStringLiteral("Any Treball"), QStringLiteral("Colors"),
                          QStringLiteral("Moneda"), QStringLiteral("Impressora")};
  QWidget* pagines[4];
  for (int i = 0; i < 4; ++i) {
    pagines[i] = new QWidget(tab_);
    tab_->addTab(pagines[i], noms[i]);
  }
  construirAnyTreball(pagines[0]);
  construirColors(pagines[1]);
  construirMoneda(pagines[2]);
  construirImpressora(pagines[3]);
  InstallarConvencions(this);

  EstatTreball& e = estat();
  const bool desat = !e.CamiFacturacio.isEmpty() && e.CamiFacturacio.at(0) != QChar(0);
  if (desat) {
    carregarMoneda();
    // The pages carry the window's design background, under which the labels
    // show their design text colour.
    PosarColorFons(this, kColorFonsPerDefecte);
    for (int i = 0; i < tab_->count(); ++i) {
      tab_->widget(i)->setAutoFillBackground(true);
      PosarColorFons(tab_->widget(i), kColorFonsPerDefecte);
    }
    for (QLabel* l : findChildren<QLabel*>()) PosarColorLletra(l, kColorLletraPerDefecte);
    AplicarColors(this);
    if (llegirRegistreConfig()) {
      const RegistreConfiguracio& r = e.RegistreConfig;
      // A year never written is the year the program works in.
      const QString any = QString(r.AnyTreball).remove(QChar(0)).trimmed();
      teAnyTreball_->setText(any.toInt() > 0 || e.AnyTreball <= 0 ? any
                                                                  : QString::number(e.AnyTreball));
      teCami_->setText(QString(r.CamiComptabilitat).remove(QChar(0)).trimmed());
      teCamiF_->setText(QString(r.CamiFacturacio).remove(QChar(0)).trimmed());
      cbImpr_->setEditText(QString(r.Impressora).remove(QChar(0)).trimmed());
    }
  } else {
    // Until the settings are saved there are no databases to colour or edit.
    tab_->setTabEnabled(1, false);
    tab_->setTabEnabled(2, false);
  }
  teCamiF_->setEnabled(true);
  BuscarBDF_->setEnabled(true);

  // The samples start from the configured colours; set after the window's
  // colours so that a sample never counts as a design colour.
  const QString* configurats[] = {&e.ColorFons, &e.ColorLletra, &e.ColorResaltat};
  const uint32_t perDefecte[] = {kColorFonsPerDefecte, kColorLletraPerDefecte,
                                 kColorResaltatPerDefecte};
  for (int i = 0; i < 3; ++i) {
    uint32_t v = perDefecte[i];
    if (!llegirColor(QString(*configurats[i]).remove(QChar(0)), &v)) v = perDefecte[i];
    posarMostra(i, v);
  }
}

void Configuracio::construirAnyTreball(QWidget* pagina) {
  auto* g = new QGridLayout(pagina);
  teAnyTreball_ = new QLineEdit(pagina);
  teAnyTreball_->setObjectName(QStringLiteral("teAnyTreball"));
  teAnyTreball_->setMaxLength(4);
  teAnyTreball_->setAlignment(Qt::AlignRight);
  teAnyTreball_->setMaximumWidth(60);
  teCami_ = new QLineEdit(pagina);
  teCami_->setObjectName(QStringLiteral("teCami"));
  teCamiF_ = new QLineEdit(pagina);
  teCamiF_->setObjectName(QStringLiteral("teCamiF"));
  BuscarBD_ = new QPushButton(QStringLiteral("..."), pagina);
  BuscarBD_->setObjectName(QStringLiteral("BuscarBD"));
  BuscarBDF_ = new QPushButton(QStringLiteral("..."), pagina);
  BuscarBDF_->setObjectName(QStringLiteral("BuscarBDF"));
  for (QPushButton* b : {BuscarBD_, BuscarBDF_}) {
    b->setAutoDefault(false);
    b->setFixedWidth(28);
  }
  g->addWidget(new QLabel(QStringLiteral("Any Treball"), pagina), 0, 0);
  g->addWidget(teAnyTreball_, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Cami base de dades comptabilitat"), pagina), 1, 0, 1, 3);
  g->addWidget(teCami_, 2, 0, 1, 2);
  g->addWidget(BuscarBD_, 2, 2);
  g->addWidget(new QLabel(QString::fromUtf8("Cami base de dades facturació"), pagina), 3, 0, 1, 3);
  g->addWidget(teCamiF_, 4, 0, 1, 2);
  g->addWidget(BuscarBDF_, 4, 2);

  auto* acceptar = new QPushButton(QStringLiteral("Acceptar"), pagina);
  acceptar->setObjectName(QStringLiteral("btAceptar(0)"));
  acceptar->setDefault(true);
  auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), pagina);
  aplicar->setObjectName(QStringLiteral("btAceptar(1)"));
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), pagina);
  cancelar->setObjectName(QStringLiteral("Command5"));
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  for (QPushButton* b : {acceptar, aplicar, cancelar}) {
    b->setAutoDefault(false);
    botons->addWidget(b);
  }
  // The chart of a new working year is seeded here, as choosing the company
  // does, with its progress.
  lbEstat_ = new QLabel(pagina);
  lbEstat_->setObjectName(QStringLiteral("lbEstat"));
  Barra_ = new QProgressBar(pagina);
  Barra_->setObjectName(QStringLiteral("Barra"));
  auto* progres = new QHBoxLayout;
  progres->addWidget(lbEstat_);
  progres->addWidget(Barra_, 1);
  for (QWidget* w : {static_cast<QWidget*>(lbEstat_), static_cast<QWidget*>(Barra_)}) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
    w->hide();
  }
  g->addLayout(progres, 5, 0, 1, 3);
  g->addLayout(botons, 6, 0, 1, 3);
  g->setRowStretch(6, 1);

  connect(acceptar, &QPushButton::clicked, this, [this] { acceptarAnyTreball(true); });
  connect(aplicar, &QPushButton::clicked, this, [this] { acceptarAnyTreball(false); });
  connect(cancelar, &QPushButton::clicked, this, [this] { tancarFinestra(this); });
  connect(BuscarBD_, &QPushButton::clicked, this, [this] { triarBaseDades(false); });
  connect(BuscarBDF_, &QPushButton::clicked, this, [this] { triarBaseDades(true); });
}

void Configuracio::construirColors(QWidget* pagina) {
  auto* g = new QGridLayout(pagina);
  const QString etiquetes[] = {QStringLiteral("Color de fons"), QStringLiteral("Color de lletra"),
                               QStringLiteral("Color de text resaltat")};
  for (int i = 0; i < 3; ++i) {
    auto* mostra = new QLabel(pagina);
    mostra->setObjectName(QStringLiteral("Picture3(%1)").arg(i));
    mostra->setAutoFillBackground(true);
    mostra->setFrameShape(QFrame::Box);
    mostra->setFixedSize(60, 22);
    Picture3_[static_cast<size_t>(i)] = mostra;
    auto* buscar = new QPushButton(QStringLiteral("..."), pagina);
    buscar->setObjectName(QStringLiteral("picBuscar(%1)").arg(i));
    buscar->setAutoDefault(false);
    buscar->setFixedWidth(28);
    g->addWidget(new QLabel(etiquetes[i], pagina), i, 0);
    g->addWidget(mostra, i, 1);
    g->addWidget(buscar, i, 2);
    connect(buscar, &QPushButton::clicked, this, [this, i] { triarColor(i); });
  }
  auto* predeterminats = new QPushButton(QStringLiteral("Predeterminats"), pagina);
  predeterminats->setObjectName(QStringLiteral("btPreder"));
  predeterminats->setToolTip(QStringLiteral("Establir els colors predeterminats"));
  auto* fons = new QPushButton(QStringLiteral("Fons"), pagina);
  fons->setObjectName(QStringLiteral("btFons"));
  fons->setToolTip(QStringLiteral("Canviar fons del programa"));
  g->addWidget(predeterminats, 0, 3);
  g->addWidget(fons, 1, 3);

  auto* acceptar = new QPushButton(QStringLiteral("Aceptar"), pagina);
  acceptar->setObjectName(QStringLiteral("Command3(0)"));
  acceptar->setDefault(true);
  auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), pagina);
  aplicar->setObjectName(QStringLiteral("Command3(1)"));
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), pagina);
  cancelar->setObjectName(QStringLiteral("Command1"));
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  for (QPushButton* b : {predeterminats, fons, acceptar, aplicar, cancelar})
    b->setAutoDefault(false);
  for (QPushButton* b : {acceptar, aplicar, cancelar}) botons->addWidget(b);
  g->addLayout(botons, 3, 0, 1, 4);
  g->setRowStretch(3, 1);

  connect(predeterminats, &QPushButton::clicked, this, [this] {
    posarMostra(0, kColorFonsPerDefecte);
    posarMostra(1, kColorLletraPerDefecte);
    posarMostra(2, kColorResaltatPerDefecte);
  });
  connect(fons, &QPushButton::clicked, this, &Configuracio::triarFons);
  connect(acceptar, &QPushButton::clicked, this, [this] { acceptarColors(false); });
  connect(aplicar, &QPushButton::clicked, this, [this] { acceptarColors(true); });
  connect(cancelar, &QPushButton::clicked, this, [this] { tancarFinestra(this); });
}

void Configuracio::construirMoneda(QWidget* pagina) {
  auto* l = new QVBoxLayout(pagina);
  marcMoneda_ = new QGroupBox(pagina);
  marcMoneda_->setObjectName(QStringLiteral("frMoneda"));
  auto* g = new QGridLayout(marcMoneda_);
  const auto caixa = [this](const QString& nom, int mida) {
    auto* c = new QLineEdit(marcMoneda_);
    c->setObjectName(nom);
    if (mida > 0) c->setMaxLength(mida);
    return c;
  };
  MonedaTreball_ = caixa(QStringLiteral("MonedaTreball"), 6);
  DecimalsTreball_ = caixa(QStringLiteral("DecimalsTreball"), 0);
  Valor_ = caixa(QStringLiteral("Valor"), 0);
  MonedaRef_ = caixa(QStringLiteral("MonedaRef"), 6);
  DecimalsRef_ = caixa(QStringLiteral("DecimalsRef"), 0);
  ValorRef_ = caixa(QStringLiteral("ValorRef"), 0);
  TextLliure(MonedaTreball_);
  TextLliure(MonedaRef_);
  for (QLineEdit* c : {MonedaTreball_, MonedaRef_}) c->setFixedWidth(60);
  for (QLineEdit* c : {DecimalsTreball_, DecimalsRef_}) c->setFixedWidth(30);
  // An exchange value shows whole, six decimals included.
  for (QLineEdit* c : {Valor_, ValorRef_})
    c->setMinimumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("99.999,999999")) + 12);
  NomesNumeric(DecimalsTreball_);
  NomesNumeric(DecimalsRef_);
  NomesNumeric(Valor_, QStringLiteral(",."));
  NomesNumeric(ValorRef_, QStringLiteral(",."));
  g->addWidget(new QLabel(QStringLiteral("Moneda Treball"), marcMoneda_), 0, 0);
  g->addWidget(MonedaTreball_, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Decimals"), marcMoneda_), 0, 2);
  g->addWidget(DecimalsTreball_, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Valor"), marcMoneda_), 0, 4);
  g->addWidget(Valor_, 0, 5);
  g->addWidget(new QLabel(QStringLiteral("Moneda Ref."), marcMoneda_), 1, 0);
  g->addWidget(MonedaRef_, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Decimals"), marcMoneda_), 1, 2);
  g->addWidget(DecimalsRef_, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Valor"), marcMoneda_), 1, 4);
  g->addWidget(ValorRef_, 1, 5);
  l->addWidget(marcMoneda_);

  btEditar_ = new QPushButton(QStringLiteral("Editar"), pagina);
  btEditar_->setObjectName(QStringLiteral("btEditar"));
  btDesar_ = new QPushButton(QStringLiteral("Desar"), pagina);
  btDesar_->setObjectName(QStringLiteral("btDesar"));
  btAnular_ = new QPushButton(QStringLiteral("Anular"), pagina);
  btAnular_->setObjectName(QStringLiteral("btAnular"));
  btTancar_ = new QPushButton(QStringLiteral("Tancar"), pagina);
  btTancar_->setObjectName(QStringLiteral("btTancar"));
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  for (QPushButton* b : {btEditar_, btDesar_, btAnular_, btTancar_}) {
    b->setAutoDefault(false);
    botons->addWidget(b);
  }
  l->addLayout(botons);
  l->addStretch();
  editarMoneda(false);

  connect(btEditar_, &QPushButton::clicked, this, [this] { editarMoneda(true); });
  connect(btDesar_, &QPushButton::clicked, this, &Configuracio::desarMonedaEditada);
  connect(btAnular_, &QPushButton::clicked, this, [this] {
    carregarMoneda();
    editarMoneda(false);
  });
  connect(btTancar_, &QPushButton::clicked, this, [this] {
    CarregarMoneda();
    tancarFinestra(this);
  });
}

void Configuracio::construirImpressora(QWidget* pagina) {
  auto* l = new QVBoxLayout(pagina);
  l->addWidget(
      new QLabel(QStringLiteral("Escollir la impressora de treball predeterminada"), pagina));
  cbImpr_ = new QComboBox(pagina);
  cbImpr_->setObjectName(QStringLiteral("cbImpr"));
  cbImpr_->setEditable(true);
  cbImpr_->setInsertPolicy(QComboBox::NoInsert);
  cbImpr_->addItems(QPrinterInfo::availablePrinterNames());
  cbImpr_->setEditText(QString());
  l->addWidget(cbImpr_);
  l->addStretch();

  auto* acceptar = new QPushButton(QStringLiteral("Acceptar"), pagina);
  acceptar->setObjectName(QStringLiteral("btAcepI(0)"));
  acceptar->setDefault(true);
  auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), pagina);
  aplicar->setObjectName(QStringLiteral("btAcepI(1)"));
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), pagina);
  cancelar->setObjectName(QStringLiteral("Command2"));
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  for (QPushButton* b : {acceptar, aplicar, cancelar}) {
    b->setAutoDefault(false);
    botons->addWidget(b);
  }
  l->addLayout(botons);

  connect(acceptar, &QPushButton::clicked, this, [this] { acceptarImpressora(true); });
  connect(aplicar, &QPushButton::clicked, this, [this] { acceptarImpressora(false); });
  connect(cancelar, &QPushButton::clicked, this, [this] { tancarFinestra(this); });
}

void Configuracio::situar() {
  // Centred as the main window centres its children, 700 twips above the middle.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  QWidget* marc = sub ? static_cast<QWidget*>(sub) : this;
  QRect r;
  if (sub && sub->mdiArea())
    r = sub->mdiArea()->viewport()->rect();
  else if (const QScreen* pantalla = screen() ? screen() : QApplication::primaryScreen())
    r = pantalla->availableGeometry();
  else
    return;
  const QSize mida = marc->frameGeometry().size();
  marc->move(r.x() + qMax(0, (r.width() - mida.width()) / 2),
             r.y() + qMax(0, (r.height() - mida.height()) / 2 - pixels(700)));
}

void Configuracio::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  QPointer<Configuracio> jo(this);
  QTimer::singleShot(0, this, [jo] {
    if (!jo) return;
    jo->situar();
    // A member function, not a lambda: Qt refuses a unique connection to a
    // functor, and a show after a hide must not connect twice.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(jo->parentWidget()))
      QObject::connect(sub, &QMdiSubWindow::windowStateChanged, jo.data(),
                       &Configuracio::estatMarcCanviat, Qt::UniqueConnection);
    jo->comprovarFinestres();
  });
}

void Configuracio::estatMarcCanviat(Qt::WindowStates abans, Qt::WindowStates ara) {
  if ((ara & Qt::WindowActive) && !(abans & Qt::WindowActive)) comprovarFinestres();
}

void Configuracio::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) {
    QPointer<Configuracio> jo(this);
    QTimer::singleShot(0, this, [jo] {
      if (jo) jo->comprovarFinestres();
    });
  }
}

bool Configuracio::comprovarFinestres() {
  if (comprovant_ || isHidden() || !hiHaAltresFinestres(this)) return false;
  comprovant_ = true;
  Missatge(QMessageBox::Information, kTitol,
           QStringLiteral("Per escollir aquesta opció s'han de tancar tots els formularis oberts."),
           QMessageBox::Ok, this);
  tancarFinestra(this);
  return true;
}

void Configuracio::acceptarAnyTreball(bool tancar) {
  const QString refus = refusAnyTreball(teAnyTreball_->text(), teCami_->text(), teCamiF_->text(),
                                        teCamiF_->isEnabled());
  if (!refus.isEmpty()) {
    Missatge(QMessageBox::Information, kTitol, refus, QMessageBox::Ok, this);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  teAnyTreball_->setText(teAnyTreball_->text().trimmed());
  EstatTreball& e = estat();
  const int anyAnterior = e.AnyTreball;
  const ResultatAnyTreball r =
      desarAnyTreball(teAnyTreball_->text(), teCami_->text(), teCamiF_->text());
  QPointer<Configuracio> jo(this);
  if (r.ok) {
    if (r.primeraConfiguracio) {
      // A first configuration leaves no window open and no working company.
      TancarFormularis();
      e.Empresa = 0;
    }
    // The company stays the working one in the new year: it gets that year's
    // chart now rather than an empty one until it is chosen again.
    if (ObrirBasesDades() && jo && e.AnyTreball != anyAnterior && e.Empresa != 0 &&
        e.NomEmpresa != QLatin1String("*")) {
      const bool ocupat = e.Ocupat;
      e.Ocupat = true;
      SembrarLlibresEmpresa(lbEstat_, Barra_, this);
      e.Ocupat = ocupat;
    }
  }
  QApplication::restoreOverrideCursor();
  if (!jo) return;
  setEnabled(true);
  if (!r.ok) {
    Missatge(QMessageBox::Critical, kTitol, errorImprevist(r.error), QMessageBox::Ok, this);
    return;
  }
  if (tancar && !r.primeraConfiguracio) tancarFinestra(this);
}

void Configuracio::triarBaseDades(bool facturacio) {
  const QString& actual = facturacio ? estat().CamiFacturacio : estat().CamiComptabilitat;
  const QString inici = actual.trimmed().isEmpty() ? carpetaDades() : actual.trimmed();
  const QString cami = triarFitxer(this, QStringLiteral("Escollir cami base de dades"), inici,
                                   QStringLiteral("Base de dades (*.mdb)"));
  if (cami.isEmpty()) return;
  // Kept as chosen: names differ by case on this system's file systems.
  (facturacio ? teCamiF_ : teCami_)->setText(QDir::toNativeSeparators(cami));
}

void Configuracio::posarMostra(int i, uint32_t valor) {
  mostres_[static_cast<size_t>(i)] = valor;
  QLabel* m = Picture3_[static_cast<size_t>(i)];
  QPalette p = m->palette();
  p.setColor(QPalette::Window, colorDeValor(valor));
  m->setPalette(p);
}

void Configuracio::triarColor(int i) {
  const auto c = triarColorDialeg(this, colorDeValor(mostres_[static_cast<size_t>(i)]));
  if (c) posarMostra(i, valorDeColor(*c));
}

void Configuracio::acceptarColors(bool aplicar) {
  if (!desarColors(mostres_[0], mostres_[1], mostres_[2])) {
    Missatge(QMessageBox::Critical, kTitol,
             errorImprevist(QStringLiteral("No s'ha pogut escriure el fitxer de configuració")),
             QMessageBox::Ok, this);
    return;
  }
  tancarFinestra(this);
  if (!aplicar) return;
  // Shown again at once, loaded afresh with the new colours, as the window
  // the menu shows; the old one must be gone before.
  QPointer<Configuracio> vella(this);
  QTimer::singleShot(0, qApp, [vella] {
    delete vella.data();
    if (auto* nova = qobject_cast<Configuracio*>(MostrarPerDefecte(QStringLiteral("Configuracio"))))
      nova->tab_->setCurrentIndex(1);
  });
}

void Configuracio::triarFons() {
  const QString imatge = triarFitxer(this, QStringLiteral("Escollir una imatge de fons"),
                                     carpetaDades(), QStringLiteral("Imatges (*.gif *.bmp *.jpg)"));
  if (imatge.isEmpty()) return;
  QString error;
  if (!copiarFons(imatge, &error)) {
    Missatge(QMessageBox::Critical, kTitol, errorImprevist(error), QMessageBox::Ok, this);
    return;
  }
  CarregarFons();
}

void Configuracio::carregarMoneda() {
  const auto m = llegirMoneda(estat().BDFacturacio());
  if (!m) return;
  MonedaTreball_->setText(m->MonedaTreball);
  DecimalsTreball_->setText(QString::number(m->DecimalsTreball));
  Valor_->setText(textNumero(m->Valor));
  MonedaRef_->setText(m->MonedaRef);
  DecimalsRef_->setText(QString::number(m->DecimalsRef));
  ValorRef_->setText(textNumero(m->ValorRef));
}

void Configuracio::editarMoneda(bool editant) {
  marcMoneda_->setEnabled(editant);
  btDesar_->setEnabled(editant);
  btAnular_->setEnabled(editant);
  btEditar_->setEnabled(!editant);
  btTancar_->setEnabled(!editant);
}

void Configuracio::desarMonedaEditada() {
  if (MonedaTreball_->text().trimmed().isEmpty()) {
    Missatge(QMessageBox::Information, kTitol,
             QStringLiteral("La moneda de treball no pot estar en blanc"), QMessageBox::Ok, this);
    MonedaTreball_->setFocus();
    return;
  }
  DadesMoneda m;
  m.MonedaTreball = MonedaTreball_->text();
  m.MonedaRef = MonedaRef_->text();
  m.DecimalsTreball = DecimalsTreball_->text().trimmed().toInt();
  m.DecimalsRef = DecimalsRef_->text().trimmed().toInt();
  for (auto [caixa, valor] : {std::pair{Valor_, &m.Valor}, std::pair{ValorRef_, &m.ValorRef}}) {
    const auto v = llegirNumero(caixa);
    if (!v) {
      Missatge(QMessageBox::Information, kTitol, QString::fromUtf8("Valor no numèric"),
               QMessageBox::Ok, this);
      caixa->setFocus();
      return;
    }
    *valor = *v;
  }
  QString error;
  if (!desarMoneda(estat().BDFacturacio(), m, &error)) {
    Missatge(QMessageBox::Critical, kTitol, errorImprevist(error), QMessageBox::Ok, this);
    return;
  }
  carregarMoneda();
  editarMoneda(false);
}

void Configuracio::acceptarImpressora(bool tancar) {
  if (!desarImpressora(cbImpr_->currentText())) {
    Missatge(QMessageBox::Critical, kTitol,
             errorImprevist(QStringLiteral("No s'ha pogut escriure el fitxer de configuració")),
             QMessageBox::Ok, this);
    return;
  }
  if (tancar) tancarFinestra(this);
}

namespace {
const bool kRegistrat = registrarFinestra(QStringLiteral("Configuracio"), [](const QString&) {
  return static_cast<QWidget*>(new Configuracio);
});
}  // namespace
