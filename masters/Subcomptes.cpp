#include "masters/Subcomptes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "masters/Disseny.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"

using namespace masters;

namespace {

constexpr int kPestanyaVenciments = 1;
const QColor kColor3DLlum(0xE3, 0xE3, 0xE3);

const bool registrat = registrarFinestraRegistre(
    QStringLiteral("Subcomptes"), [](QWidget* pare) { return std::make_unique<Subcomptes>(pare); });

QLineEdit* caixa(QWidget* pare, const QString& nom, int mida) {
  auto* c = new QLineEdit(pare);
  c->setObjectName(nom);
  c->setMaxLength(mida);
  // Short boxes as wide as what they take.
  if (mida <= 12)
    c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (mida + 3));
  return c;
}

}  // namespace

Subcomptes::Subcomptes(QWidget* pare) : QDialog(pare) {
  Q_UNUSED(registrat);
  construir();
}

void Subcomptes::construir() {
  setObjectName(QStringLiteral("Subcomptes"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Afegir subcompte "));
  setMinimumSize(pixels(7200), pixels(5100));

  SSTab1_ = new QTabWidget(this);
  SSTab1_->setObjectName(QStringLiteral("SSTab1"));
  auto* pestanya = new QWidget;
  auto* venciments = new QWidget;
  SSTab1_->addTab(pestanya, QStringLiteral("Subcompte"));
  SSTab1_->addTab(venciments, QStringLiteral("Venciments"));

  // Upper panel: code and description.
  teSubcompte_ = caixa(pestanya, QStringLiteral("teSubcompte"), 7);
  NomesNumeric(teSubcompte_);
  teDescripcio_ = caixa(pestanya, QStringLiteral("teDescripcio"), 50);
  TextLliure(teDescripcio_);
  lbGrup_ = new QLabel(pestanya);
  lbGrup_->setObjectName(QStringLiteral("lbGrup"));
  lbUltim_ = new QLabel(pestanya);
  lbUltim_->setObjectName(QStringLiteral("lbUltim"));
  lbUltim_->hide();

  auto* dalt = new QGridLayout;
  dalt->addWidget(new QLabel(QStringLiteral("Subcompte"), pestanya), 0, 0);
  dalt->addWidget(teSubcompte_, 0, 1);
  dalt->addWidget(lbUltim_, 0, 2);
  dalt->addWidget(new QLabel(QStringLiteral("Descripció"), pestanya), 1, 0);
  dalt->addWidget(teDescripcio_, 1, 1, 1, 2);
  dalt->addWidget(lbGrup_, 2, 1, 1, 2);
  dalt->setColumnStretch(2, 1);

  // Lower panel: the customer and supplier boxes.
  panellClient_ = new QWidget(pestanya);
  panellClient_->setObjectName(QStringLiteral("panellClient"));
  teNIF_ = caixa(panellClient_, QStringLiteral("teNIF"), 12);
  teAdreca_ = caixa(panellClient_, QStringLiteral("teAdreça"), 50);
  tePoblacio_ = caixa(panellClient_, QStringLiteral("tePoblacio"), 50);
  teCodiPostal_ = caixa(panellClient_, QStringLiteral("teCodiPostal"), 5);
  teProvincia_ = caixa(panellClient_, QStringLiteral("teProvincia"), 20);
  teBanc_ = caixa(panellClient_, QStringLiteral("teBanc"), 4);
  teSucursal_ = caixa(panellClient_, QStringLiteral("teSucursal"), 4);
  teDC_ = caixa(panellClient_, QStringLiteral("teDC"), 2);
  teCC_ = caixa(panellClient_, QStringLiteral("teCC"), 10);
  for (QLineEdit* c : {teAdreca_, tePoblacio_, teProvincia_}) TextLliure(c);
  const char* noms[6] = {"NR", "DPP", "DEP", "DP1", "DP2", "DP3"};
  const char* ajudes[6] = {
      "Nombre de rebuts",         "Dies entre la data de la factura i el primer pagament",
      "Dies entre els pagaments", "Primer dia de pagament",
      "Segon dia de pagament",    "Tercer dia de pagament"};
  auto* fpag = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    TxtFPag_[static_cast<size_t>(i)] = caixa(panellClient_, QStringLiteral("TxtFPag(%1)").arg(i),
                                             FormaPagament::kAmplades[static_cast<size_t>(i)]);
    TxtFPag_[static_cast<size_t>(i)]->setToolTip(QString::fromUtf8(ajudes[i]));
    auto* e = new QLabel(QString::fromLatin1(noms[i]), panellClient_);
    e->setToolTip(QString::fromUtf8(ajudes[i]));
    fpag->addWidget(e, 0, i);
    fpag->addWidget(TxtFPag_[static_cast<size_t>(i)], 1, i);
  }
  teDescompte_ = caixa(panellClient_, QStringLiteral("teDescompte"), 4);
  tePP_ = caixa(panellClient_, QStringLiteral("tePP"), 4);
  teDescompte_->setAlignment(Qt::AlignRight);
  tePP_->setAlignment(Qt::AlignRight);

  auto* baix = new QGridLayout(panellClient_);
  auto etiqueta = [this](const char* t) { return new QLabel(QString::fromUtf8(t), panellClient_); };
  baix->addWidget(etiqueta("NIF"), 0, 0);
  baix->addWidget(teNIF_, 0, 1);
  baix->addWidget(etiqueta("Adreça"), 1, 0);
  baix->addWidget(teAdreca_, 1, 1, 1, 5);
  baix->addWidget(etiqueta("Població"), 2, 0);
  baix->addWidget(tePoblacio_, 2, 1, 1, 3);
  baix->addWidget(etiqueta("Codi Postal"), 2, 4);
  baix->addWidget(teCodiPostal_, 2, 5);
  baix->addWidget(etiqueta("Província"), 3, 0);
  baix->addWidget(teProvincia_, 3, 1, 1, 3);
  baix->addWidget(etiqueta("Codi Banc"), 4, 0);
  baix->addWidget(teBanc_, 4, 1);
  baix->addWidget(etiqueta("Sucursal"), 4, 2);
  baix->addWidget(teSucursal_, 4, 3);
  baix->addWidget(etiqueta("D.C."), 4, 4);
  baix->addWidget(teDC_, 4, 5);
  baix->addWidget(etiqueta("C/C"), 5, 0);
  baix->addWidget(teCC_, 5, 1, 1, 2);
  baix->addWidget(etiqueta("Forma de pagament:"), 6, 0, 1, 2);
  baix->addLayout(fpag, 7, 0, 1, 4);
  baix->addWidget(etiqueta("%Descompte"), 6, 4);
  baix->addWidget(teDescompte_, 7, 4);
  baix->addWidget(etiqueta("%P.P."), 6, 5);
  baix->addWidget(tePP_, 7, 5);

  auto* capaPestanya = new QVBoxLayout(pestanya);
  capaPestanya->addLayout(dalt);
  capaPestanya->addWidget(panellClient_);
  capaPestanya->addStretch();

  gdlVenci_ = new QTableWidget(0, 5, venciments);
  gdlVenci_->setObjectName(QStringLiteral("gdlVenci"));
  gdlVenci_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdlVenci_->verticalHeader()->hide();
  const int amplades[5] = {1000, 1500, 1500, 1500, 1000};
  for (int i = 0; i < 5; ++i) gdlVenci_->setColumnWidth(i, pixels(amplades[i]));
  auto* capaVenciments = new QVBoxLayout(venciments);
  capaVenciments->addWidget(gdlVenci_);

  btAceptar_ = new QPushButton(QStringLiteral("Acceptar"), this);
  btAceptar_->setObjectName(QStringLiteral("btAceptar"));
  btAceptar_->setAutoDefault(false);
  btAceptar_->setDefault(true);
  btCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
  btCancelar_->setObjectName(QStringLiteral("btCancelar"));
  btCancelar_->setAutoDefault(false);
  // Cancelar acts on the press and takes no focus, so that leaving a box for
  // it runs none of the leaving checks.
  btCancelar_->setFocusPolicy(Qt::NoFocus);

  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(btAceptar_);
  botons->addWidget(btCancelar_);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(SSTab1_);
  capa->addLayout(botons);

  connect(btAceptar_, &QPushButton::clicked, this, &Subcomptes::acceptar);
  connect(btCancelar_, &QPushButton::pressed, this, &Subcomptes::cancelar);
  connect(teSubcompte_, &QLineEdit::textEdited, this, &Subcomptes::codiEditat);

  teSubcompte_->installEventFilter(this);
  teNIF_->installEventFilter(this);
  for (QLineEdit* c : TxtFPag_) c->installEventFilter(this);

  InstallarConvencions(this);
  colorsDisseny(this);
  // The tab pages carry the window's background, as the labels on them expect.
  for (QWidget* pagina : {pestanya, venciments}) {
    PosarColorFons(pagina, kColorFonsPerDefecte);
    pagina->setAutoFillBackground(true);
  }
  colorResaltat(lbGrup_);
  colorResaltat(lbUltim_);
  activarDadesClient(false);
}

void Subcomptes::reiniciar() {
  desat_ = false;
  carregat_ = false;
  cancelant_ = false;
  codiComprovat_.clear();
  llargadaAnterior_ = 0;
  for (QLineEdit* c : findChildren<QLineEdit*>()) c->clear();
  for (QLineEdit* c : TxtFPag_) c->clear();
  teSubcompte_->setReadOnly(false);
  lbGrup_->clear();
  lbUltim_->clear();
  lbUltim_->hide();
  gdlVenci_->setRowCount(0);
  SSTab1_->setCurrentIndex(0);
  SSTab1_->setTabEnabled(kPestanyaVenciments, false);
  activarDadesClient(false);
}

void Subcomptes::preparar(bool Afeg, const QString& Subc) {
  reiniciar();
  estat().Comptador = 0;
  afeg_ = Afeg;
  subc_ = Subc;
  teSubcompte_->setMaxLength(SubcomptesLogica(Context::actual()).context().digits);
  if (Afeg) {
    setWindowTitle(QStringLiteral("Afegir subcompte "));
    if (!Subc.isEmpty()) teSubcompte_->setText(Subc);
  } else {
    setWindowTitle(QStringLiteral("Modificar subcompte ") + Subc);
  }
  AplicarColors(this);
}

void Subcomptes::Engegar(bool Afeg, const QString& Subc) {
  preparar(Afeg, Subc);
  exec();
}

void Subcomptes::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  centrar(this);
  teSubcompte_->setMaxLength(Context::actual().digits);
  if (!afeg_ && !carregat_) {
    carregat_ = true;
    carregarSubcompte();
    teDescripcio_->setFocus();
  } else {
    teSubcompte_->setFocus();
  }
}

bool Subcomptes::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::KeyPress && objecte == teSubcompte_ &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    cancelar();
    return true;
  }
  if (e->type() == QEvent::FocusOut) {
    const auto motiu = static_cast<QFocusEvent*>(e)->reason();
    // Losing the focus to a message box or a menu is no leaving of the box.
    if (motiu == Qt::ActiveWindowFocusReason || motiu == Qt::PopupFocusReason || cancelant_)
      return false;
    if (objecte == teSubcompte_) {
      // "Acceptar" checks the code itself.
      if (QApplication::focusWidget() != btAceptar_) comprovarCodi();
    } else if (objecte == teNIF_) {
      comprovarNIF();
    } else {
      for (int i = 0; i < 6; ++i)
        if (objecte == TxtFPag_[static_cast<size_t>(i)]) comprovarFPag(i);
    }
  }
  return QDialog::eventFilter(objecte, e);
}

void Subcomptes::reject() {
  // Esc closes the window only from the code box (handled there).
}

void Subcomptes::codiEditat(const QString& text) {
  lbGrup_->clear();
  const bool creix = text.size() > llargadaAnterior_;
  llargadaAnterior_ = static_cast<int>(text.size());
  if (!creix || text.trimmed().size() != 3) return;
  const QString ultim = SubcomptesLogica(Context::actual()).ultimDelCompte(text.trimmed());
  if (ultim.isEmpty()) {
    lbUltim_->hide();
    return;
  }
  lbUltim_->setText(SubcomptesLogica::textUltim(text.trimmed(), ultim));
  lbUltim_->show();
}

bool Subcomptes::avisar(const Avis& a) { return mostrarAvis(this, a.text, a.titol, a.camp); }

void Subcomptes::comprovarCodi() {
  if (!afeg_ || cancelant_ || teSubcompte_->isReadOnly()) return;
  const SubcomptesLogica logica(Context::actual());
  ComprovacioCodi r;
  {
    Rellotge rellotge;
    r = logica.comprovarCodi(teSubcompte_->text());
  }
  teSubcompte_->setText(r.codi);
  llargadaAnterior_ = static_cast<int>(r.codi.size());
  if (r.massa) {
    lbGrup_->setText(*r.massa);
    if (!r.codi.startsWith(QLatin1String("430")) && teDescripcio_->text().isEmpty())
      teDescripcio_->setText(*r.massa);
  }
  if (avisar(r.avis)) {
    codiComprovat_.clear();
    return;
  }
  if (r.tipus != TipusSubcompte::Altre) {
    const FormaPagament f = FormaPagament::perDefecte();
    for (size_t i = 0; i < 6; ++i) TxtFPag_[i]->setText(f.parts[i]);
    if (r.facturacio) omplirDadesFacturacio(*r.facturacio);
    activarDadesClient(true);
  } else {
    activarDadesClient(false);
  }
  codiComprovat_ = r.codi;
}

void Subcomptes::comprovarNIF() {
  if (nifSenseLletra(teNIF_->text())) {
    Missatge(QMessageBox::Information, kTitolTessimor,
             QStringLiteral("Falta entrar la lletra del NIF."), QMessageBox::Ok, this);
    teAdreca_->setFocus(Qt::OtherFocusReason);
  }
}

void Subcomptes::comprovarFPag(int index) {
  QLineEdit* c = TxtFPag_[static_cast<size_t>(index)];
  const ComprovacioFPag r = comprovarFormaPagament(index, c->text());
  c->setText(r.text);
  if (r.missatge.isEmpty()) return;
  Missatge(QMessageBox::Information, QString(), r.missatge, QMessageBox::Ok, this);
  c->setFocus(Qt::OtherFocusReason);
  c->selectAll();
}

void Subcomptes::omplirDadesFacturacio(const DadesFacturacio& d) {
  teDescripcio_->setText(d.nom);
  mostrarDadesFacturacio(d, classificar(teSubcompte_->text()));
  lbGrup_->setText(QStringLiteral("EXISTENT A FACTURACIÓ"));
  lbUltim_->setText(QStringLiteral("Atenció si es canvia el nom"));
}

void Subcomptes::carregarSubcompte() {
  const SubcomptesLogica logica(Context::actual());
  SubcompteCarregat r;
  QString error;
  SSTab1_->setTabEnabled(kPestanyaVenciments, false);
  bool ok;
  {
    Rellotge rellotge;
    ok = logica.carregar(subc_, &r, &error);
  }
  if (!ok) {
    mostrarError(this, error);
    return;
  }
  if (!r.existeix) {
    teSubcompte_->setReadOnly(false);
    return;
  }
  teSubcompte_->setText(r.codi);
  teDescripcio_->setText(r.titol);
  const TipusSubcompte tipus = classificar(r.codi);
  teSubcompte_->setReadOnly(true);
  if (tipus == TipusSubcompte::Altre) return;
  activarDadesClient(true);
  if (!r.facturacio) return;
  mostrarDadesFacturacio(*r.facturacio, tipus);
  mostrarVenciments(r.venciments, tipus);
}

void Subcomptes::mostrarDadesFacturacio(const DadesFacturacio& d, TipusSubcompte tipus) {
  teNIF_->setText(d.nif);
  teAdreca_->setText(d.adreca);
  tePoblacio_->setText(d.poblacio);
  teCodiPostal_->setText(d.codiPostal);
  teProvincia_->setText(d.provincia);
  // Only a customer has a bank account here.
  if (tipus == TipusSubcompte::Client) {
    teBanc_->setText(d.banc);
    teSucursal_->setText(d.sucursal);
    teCC_->setText(d.compteCorrent);
    teDC_->setText(d.digitControl);
  }
  for (size_t i = 0; i < 6; ++i) TxtFPag_[i]->setText(d.formaPagament.parts[i]);
  teDescompte_->setText(d.descompte);
  tePP_->setText(d.prontePagament);
}

void Subcomptes::mostrarVenciments(const std::vector<Venciment>& v, TipusSubcompte tipus) {
  gdlVenci_->setHorizontalHeaderLabels(
      {QStringLiteral("Factura"), QStringLiteral("DataFactura"), QStringLiteral("ImportVenciment"),
       QStringLiteral("DataVenciment"),
       tipus == TipusSubcompte::Client ? QStringLiteral("Cobrat") : QStringLiteral("Pagat")});
  gdlVenci_->setRowCount(static_cast<int>(v.size()));
  for (int i = 0; i < static_cast<int>(v.size()); ++i) {
    const Venciment& r = v[static_cast<size_t>(i)];
    const QString cel[5] = {r.factura, r.dataFactura, r.import, r.dataVenciment, r.cobrat};
    for (int c = 0; c < 5; ++c) {
      auto* item = new QTableWidgetItem(cel[c]);
      if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      gdlVenci_->setItem(i, c, item);
    }
  }
  SSTab1_->setTabEnabled(kPestanyaVenciments, !v.empty());
}

void Subcomptes::netejarCamps() {
  for (QLineEdit* c : {teSubcompte_, teDescripcio_, teNIF_, teAdreca_, tePoblacio_, teCodiPostal_,
                       teProvincia_, teBanc_, teSucursal_, teCC_, teDC_})
    c->clear();
}

void Subcomptes::activarDadesClient(bool actiu) {
  panellClient_->setEnabled(actiu);
  for (QLineEdit* c : panellClient_->findChildren<QLineEdit*>()) {
    QPalette p = c->palette();
    p.setColor(QPalette::Base,
               actiu ? QApplication::palette().color(QPalette::Base) : kColor3DLlum);
    c->setPalette(p);
  }
}

Subcompte Subcomptes::llegirCaixes() const {
  Subcompte s;
  s.codi = teSubcompte_->text().trimmed();
  s.descripcio = teDescripcio_->text();
  DadesFacturacio& d = s.dades;
  d.nif = teNIF_->text();
  d.adreca = teAdreca_->text();
  d.poblacio = tePoblacio_->text();
  d.codiPostal = teCodiPostal_->text();
  d.provincia = teProvincia_->text();
  d.banc = teBanc_->text();
  d.sucursal = teSucursal_->text();
  d.compteCorrent = teCC_->text();
  d.digitControl = teDC_->text();
  for (size_t i = 0; i < 6; ++i) d.formaPagament.parts[i] = TxtFPag_[i]->text();
  d.descompte = teDescompte_->text();
  d.prontePagament = tePP_->text();
  return s;
}

void Subcomptes::acceptar() {
  const Context ctx = Context::actual();
  const bool codiObert = afeg_ && !teSubcompte_->isReadOnly();
  if (codiObert) teSubcompte_->setText(completarCodi(teSubcompte_->text(), ctx.digits));
  if (avisar(SubcomptesLogica::comprovarAcceptar(teSubcompte_->text(), teDescripcio_->text())))
    return;
  if (codiObert) {
    // The code may never have been left: check it now as leaving it would,
    // or repeat the refusals of the check it passed.
    if (teSubcompte_->text() != codiComprovat_) {
      comprovarCodi();
      if (codiComprovat_.isEmpty()) return;
      if (avisar(SubcomptesLogica::comprovarAcceptar(teSubcompte_->text(), teDescripcio_->text())))
        return;
    } else if (avisar(SubcomptesLogica(ctx).comprovarCodi(teSubcompte_->text()).avis)) {
      codiComprovat_.clear();
      return;
    }
  }

  const Subcompte s = llegirCaixes();
  ResultatDesar r;
  {
    Rellotge rellotge;
    r = SubcomptesLogica(ctx).desar(s);
  }
  if (!r.ok) {
    // Nothing was kept: the window stays as it was, ready to try again.
    QString text = r.error;
    if (r.parcial)
      text += QStringLiteral(
          "\n\nLes dades de facturació s'han desat, però el subcompte no s'ha pogut desar al pla "
          "comptable.");
    mostrarError(this, text);
    return;
  }
  desat_ = true;
  subc_ = s.codi;
  teSubcompte_->setReadOnly(true);
  if (!afeg_) {
    accept();
    return;
  }
  // Ready for the next subaccount, which starts from the defaults of a new
  // one: nothing of this one's customer or supplier data stays.
  netejarCamps();
  for (QLineEdit* c : TxtFPag_) c->clear();
  teDescompte_->clear();
  tePP_->clear();
  lbGrup_->clear();
  activarDadesClient(false);
  // The hint names the code just added as the last of its account.
  if (!lbUltim_->isHidden()) {
    const QString compte = subc_.left(3);
    const QString ultim = SubcomptesLogica(ctx).ultimDelCompte(compte);
    if (!ultim.isEmpty()) lbUltim_->setText(SubcomptesLogica::textUltim(compte, ultim));
  }
  teSubcompte_->setText(SubcomptesLogica::seguentCodi(subc_));
  llargadaAnterior_ = static_cast<int>(teSubcompte_->text().size());
  codiComprovat_.clear();
  SSTab1_->setTabEnabled(kPestanyaVenciments, false);
  SSTab1_->setCurrentIndex(0);
  teSubcompte_->setReadOnly(false);
  teSubcompte_->setFocus();
}

void Subcomptes::cancelar() {
  cancelant_ = true;
  if (!desat_) estat().Comptador = -27;
  QDialog::reject();
}

void Subcomptes::closeEvent(QCloseEvent* e) {
  if (isVisible()) cancelar();
  e->accept();
}
