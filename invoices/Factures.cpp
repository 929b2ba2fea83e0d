/*
 * Runs the invoice dialog that the journal opens. The texts in the widgets are the working state:
 * a step reads them into a DadesFactura with dades(), lets the invoice logic change that copy and
 * puts it back with mostrar(). Focus leaving a box drives most of the work, as eventFilter() hands
 * the event to the sortir methods, which check, correct and recompute. saltar_ and refusada_ hold
 * those rules back during a lookup and while a refused box regains the focus. Acceptar() checks
 * and saves first and writes the journal lines afterwards, because those lines need the number
 * given by the save.
 */
#include "invoices/Factures.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "journal/Assentaments.h"
#include "journal/EntrarFactura.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"

using namespace invoices;

namespace {

const QString kTitol = QStringLiteral("Tessimor");

// Ties the wait cursor to a scope, so an early return restores it too. Qt stacks override cursors,
// so constructor and destructor must stay paired.
struct Cursor {
  Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Cursor() { QApplication::restoreOverrideCursor(); }
};

// The static inside the function is built on first use, so it is ready whatever the order in which
// other static objects are initialised.
Factures::Buscador& buscador() {
  static Factures::Buscador b;
  return b;
}

// The journal's invoice key opens this window.
const bool kRegistrat = [] {
  // This runs while static objects are initialised, so it just stores a callback; no widget may be
  // built here. The window is created when the journal calls it.
  registrarFactures([](QWidget* assentaments, const PeticioFactura& p) {
    Factures::Engegar(p.Subc, p.Cli, p.Data, p.Factura, p.Neg, assentaments);
  });
  return true;
}();

// Row r (1 to 3) has its subaccount in box 5r-1 and its VAT subaccount in 5r+2, so row 2 uses 9
// and 12. Box 23 is the withholding subaccount. The length limit set in construir() lists the same
// boxes and must change with this one.
bool esSubcompte(int i) {
  return i == 4 || i == 9 || i == 14 || i == 7 || i == 12 || i == 17 || i == 23;
}
// Bases and rates: a text there is an amount or nothing.
bool esImport(int i) {
  // Bases are 5, 10 and 15, VAT rates 6, 11 and 16, surcharges 19 to 21, and 22 is the withholding
  // rate.
  return i == 5 || i == 10 || i == 15 || i == 6 || i == 11 || i == 16 || (i >= 19 && i <= 22);
}
// Row (0-2) and role of a box of teEntrada.
int filaDe(int i) {
  // Each row owns five consecutive numbers from 4 on, and integer division finds the row: box 4
  // gives 5/5-1 = 0, box 8 gives 9/5-1 = 0 and box 9 gives 10/5-1 = 1.
  if (i >= 4 && i <= 18) return (i + 1) / 5 - 1;
  if (i >= 19 && i <= 21) return i - 19;
  if (i >= 25 && i <= 27) return i - 25;
  if (i >= 29 && i <= 31) return i - 29;
  // Boxes outside the rows, such as 0, 22, 23 and 28, end here. The result must not index Files
  // before the box number has been checked, which is how sortirEntrada() uses it.
  return -1;
}

void informar(QWidget* pare, const QString& titol, const QString& text) {
  Missatge(QMessageBox::Information, titol, text, QMessageBox::Ok, pare);
}

}  // namespace

void Factures::setBuscador(Buscador b) { buscador() = std::move(b); }

Factures::Factures(const TercerFactura& t, QWidget* assentaments)
    : QDialog(assentaments), ctx_(ContextFactures::deEstat()), tercer_(t) {
  // A parent that is not a journal window gives null here; the invoice then works without a grid
  // to read or write.
  assentaments_ = qobject_cast<Assentaments*>(assentaments);
  setObjectName(QStringLiteral("Factures"));
  setWindowTitle(QStringLiteral("Entrada factures"));
  // Engegar() deletes the dialog itself once exec() returns, so closing must not delete it as
  // well.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The boxes must exist before mostrar() writes to them, and construir() in turn relies on ctx_
  // and tercer_ being set already.
  construir();
  mostrar(DadesFactura::perDefecte(t));
  AplicarColors(this);
}

void Factures::construir() {
  auto* arrel = new QVBoxLayout(this);
  // Creates box i, stores it under its number and installs the filter that makes leaving it run
  // the rules. Numbers not passed here (2, 3 and 24) stay null in teEntrada_, so entrada() must
  // not be used with them.
  auto caixa = [&](int i, const QString& consell = QString()) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("teEntrada(%1)").arg(i));
    e->setToolTip(consell);
    e->installEventFilter(this);
    teEntrada_[static_cast<size_t>(i)] = e;
    // Boxes up to 23 hold numbers and codes and get the numeric filter; 25 to 31 (projects,
    // reference and concepts) take free text.
    if (i <= 24)
      NomesNumeric(e, QStringLiteral(",."));
    else
      TextLliure(e);
    return e;
  };
  auto etiqueta = [&](const QString& t) { return new QLabel(t, this); };

  auto* cap = new QGridLayout;
  cap->addWidget(etiqueta(QStringLiteral("Factura")), 0, 0);
  cap->addWidget(etiqueta(QStringLiteral("Data")), 0, 1);
  cap->addWidget(etiqueta(QStringLiteral("Referencia")), 0, 2);
  QLineEdit* numero = caixa(0);
  // Grey, and the number of a reloaded invoice (the box disabled) still reads.
  numero->setStyleSheet(QStringLiteral(
      "QLineEdit { background-color: #c0c0c0 } QLineEdit:disabled { color: #404040 }"));
  cap->addWidget(numero, 1, 0);
  QLineEdit* data = caixa(1);
  data->setReadOnly(true);
  data->setEnabled(false);
  cap->addWidget(data, 1, 1);
  QLineEdit* referencia = caixa(28);
  referencia->setMaxLength(10);
  cap->addWidget(referencia, 1, 2);
  arrel->addLayout(cap);

  auto* files = new QGridLayout;
  const QStringList titols{QStringLiteral("Base Imp."), QStringLiteral("Subc. Despesa"),
                           QStringLiteral("%IVA"),      QStringLiteral("%Rec"),
                           QStringLiteral("Subc. IVA"), QStringLiteral("Import IVA"),
                           QStringLiteral("Projecte"),  QStringLiteral("Concepte")};
  // Titles go in the even columns, leaving the odd ones for lookup buttons: title 1 sits in column
  // 2 and its button in column 3.
  for (int c = 0; c < titols.size(); ++c) files->addWidget(etiqueta(titols.at(c)), 0, c * 2);
  auto pic = [&](int i) {
    auto* p = new PicBuscar(this);
    p->setObjectName(QStringLiteral("picBuscarS(%1)").arg(i));
    // The number is captured by value because the lambda outlives this call; buscar() uses it to
    // choose both the box and the query.
    connect(p, &PicBuscar::clicat, this, [this, i] { buscar(i); });
    return p;
  };
  // Row 2, for example, gets base 10, subaccount 9, VAT rate 11, VAT subaccount 12, quota 13,
  // surcharge 20, project 26 and concept 30. dades() and mostrar() repeat this arithmetic, so the
  // three must change together.
  for (int r = 1; r <= 3; ++r) {
    // The base is created before the subaccount although its number is higher, since Qt's default
    // tab order follows creation. The base is thus normally filled when leaving the subaccount
    // asks for the cost centre distribution.
    QLineEdit* base = caixa(5 * r);
    base->setAlignment(Qt::AlignRight);
    files->addWidget(base, r, 0);
    files->addWidget(caixa(5 * r - 1), r, 2);
    files->addWidget(pic(5 * r - 1), r, 3);
    QLineEdit* iva = caixa(5 * r + 1);
    iva->setMaxLength(2);
    files->addWidget(iva, r, 4);
    // Surcharge rates carry decimals (5,2 or 1,75).
    QLineEdit* reeq = caixa(18 + r);
    reeq->setMaxLength(5);
    files->addWidget(reeq, r, 6);
    files->addWidget(caixa(5 * r + 2), r, 8);
    files->addWidget(pic(5 * r + 2), r, 9);
    QLineEdit* q = caixa(5 * r + 3);
    // The quota is computed from base and rates, so it is shown but cannot be typed.
    q->setEnabled(false);
    q->setAlignment(Qt::AlignRight);
    files->addWidget(q, r, 10);
    files->addWidget(caixa(24 + r, QStringLiteral("Escollir subcompte bases exempte")), r, 12);
    files->addWidget(pic(24 + r), r, 13);
    QLineEdit* concepte = caixa(28 + r);
    concepte->setMaxLength(30);
    files->addWidget(concepte, r, 14);
  }
  arrel->addLayout(files);

  auto* peu = new QGridLayout;
  peu->addWidget(etiqueta(QStringLiteral("%Retenció")), 0, 0);
  peu->addWidget(etiqueta(QStringLiteral("Subc. Retenció")), 0, 1);
  peu->addWidget(etiqueta(QStringLiteral("Imp. Retenció")), 0, 3);
  peu->addWidget(etiqueta(QStringLiteral("TOTAL")), 0, 4);
  QLineEdit* retencio = caixa(22);
  retencio->setMaxLength(2);
  peu->addWidget(retencio, 1, 0);
  peu->addWidget(caixa(23), 1, 1);
  peu->addWidget(pic(23), 1, 2);
  lbRetencio_ = new QLabel(QStringLiteral("0"), this);
  lbRetencio_->setObjectName(QStringLiteral("lbRetencio"));
  lbRetencio_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  peu->addWidget(lbRetencio_, 1, 3);
  lbTotal_ = new QLabel(QStringLiteral("0"), this);
  lbTotal_->setObjectName(QStringLiteral("lbTotal"));
  lbTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  peu->addWidget(lbTotal_, 1, 4);
  auto* command1 = new QPushButton(QStringLiteral("···"), this);
  command1->setObjectName(QStringLiteral("Command1"));
  command1->setToolTip(QStringLiteral("Calcular total factura"));
  // Without focus the button does not make the current box lose it, so the total is computed from
  // the texts as they stand, before that box's leaving rules.
  command1->setFocusPolicy(Qt::NoFocus);
  connect(command1, &QPushButton::clicked, this, &Factures::CalcularTotalFactura);
  peu->addWidget(command1, 1, 5);
  arrel->addLayout(peu);

  auto* forma = new QGroupBox(QStringLiteral("Forma de pagament:"), this);
  auto* fl = new QGridLayout(forma);
  const QStringList noms{QStringLiteral("NR"),  QStringLiteral("DPP"), QStringLiteral("DEP"),
                         QStringLiteral("DP1"), QStringLiteral("DP2"), QStringLiteral("DP3")};
  const QStringList consells{
      QStringLiteral("Nombre de rebuts"),
      QStringLiteral("Dies entre la data de la factura i el primer pagament"),
      QStringLiteral("Dies entre els pagaments"),
      QStringLiteral("Primer dia de pagament"),
      QStringLiteral("Segon dia de pagament"),
      QStringLiteral("Tercer dia de pagament")};
  for (int i = 0; i < 6; ++i) {
    auto* e = new QLineEdit(forma);
    e->setObjectName(QStringLiteral("TxtFPag(%1)").arg(i));
    e->setToolTip(consells.at(i));
    // The limits 2, 3, 3, 2, 2, 2 match the widths of the stored payment form, 14 characters in
    // all.
    e->setMaxLength(i == 1 || i == 2 ? 3 : 2);
    e->installEventFilter(this);
    TxtFPag_[static_cast<size_t>(i)] = e;
    fl->addWidget(new QLabel(noms.at(i), forma), 0, i);
    fl->addWidget(e, 1, i);
  }
  arrel->addWidget(forma);

  auto* venci = new QGroupBox(QStringLiteral("Venciments"), this);
  auto* vl = new QGridLayout(venci);
  for (int c = 0; c < 3; ++c) {
    vl->addWidget(new QLabel(QStringLiteral("Data"), venci), 0, 2 * c);
    vl->addWidget(new QLabel(QStringLiteral("Import Venciment"), venci), 0, 2 * c + 1);
  }
  for (int k = 0; k < 9; ++k) {
    for (int j = 0; j < 2; ++j) {
      auto* e = new QLineEdit(venci);
      e->setObjectName(QStringLiteral("teVenci(%1)").arg(2 * k + j));
      // Due items are not typed: mostrar() fills these boxes from the computed or stored values.
      e->setEnabled(false);
      NomesNumeric(e);
      if (j == 1) e->setAlignment(Qt::AlignRight);
      teVenci_[static_cast<size_t>(2 * k + j)] = e;
      // Items run down three rows and then on to the next pair of columns: k = 4 uses boxes 8 and
      // 9, in row 2, columns 2 and 3.
      vl->addWidget(e, 1 + k % 3, 2 * (k / 3) + j);
    }
  }
  arrel->addWidget(venci);

  // The paid-at-once fields are never shown; only a reloaded invoice fills them.
  ckPagada_ =
      new QCheckBox(tercer_.Cli ? QStringLiteral("Cobrada") : QStringLiteral("Pagada"), this);
  ckPagada_->setObjectName(QStringLiteral("ckPagada"));
  ckPagada_->setVisible(false);
  teCaixa_ = new QLineEdit(this);
  teCaixa_->setObjectName(QStringLiteral("teCaixa"));
  teCaixa_->setEnabled(false);
  teCaixa_->setVisible(false);
  teCaixa_->installEventFilter(this);
  NomesNumeric(teCaixa_, QStringLiteral(",."));
  // mostrar() also triggers this through setChecked(), so the visibility test keeps a reload from
  // moving the focus to a hidden box.
  connect(ckPagada_, &QCheckBox::toggled, this, [this](bool marcada) {
    teCaixa_->setEnabled(marcada);
    if (marcada && teCaixa_->isVisible()) teCaixa_->setFocus();
  });

  for (int i : {4, 9, 14, 7, 12, 17, 23}) entrada(i)->setMaxLength(ctx_.Digits);
  teCaixa_->setMaxLength(ctx_.Digits);
  // A customer invoice takes no typed reference, so the box is disabled and coloured differently
  // from a supplier's.
  if (tercer_.Cli) {
    referencia->setEnabled(false);
    PosarColorFons(referencia, 0x80000016u);
  } else {
    PosarColorFons(referencia, 0x80000005u);
  }

  auto* botons = new QHBoxLayout;
  botons->addStretch();
  btAceptar_ = new QPushButton(QStringLiteral("&Acceptar"), this);
  btAceptar_->setObjectName(QStringLiteral("btAceptar"));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box could
  // then press one and accept the invoice halfway.
  btAceptar_->setAutoDefault(false);
  connect(btAceptar_, &QPushButton::clicked, this, &Factures::Acceptar);
  // Cancelling takes no focus, so the box being left skips its checks.
  btCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  btCancelar_->setObjectName(QStringLiteral("btCancelar"));
  btCancelar_->setAutoDefault(false);
  btCancelar_->setFocusPolicy(Qt::NoFocus);
  connect(btCancelar_, &QPushButton::clicked, this, &QDialog::reject);
  botons->addWidget(btAceptar_);
  botons->addWidget(btCancelar_);
  arrel->addLayout(botons);

  InstallarConvencions(this);
}

// Copies the texts exactly as they stand, half-typed or invalid ones included; checking is left to
// the callers. The subaccount titles travel in the tooltips, so a tooltip changed elsewhere
// changes the data read here.
DadesFactura Factures::dades() const {
  DadesFactura d;
  d.Factura = entrada(0)->text();
  d.Data = entrada(1)->text();
  d.Referencia = entrada(28)->text();
  for (int r = 1; r <= 3; ++r) {
    FilaFactura& f = d.Files[static_cast<size_t>(r - 1)];
    f.Base = entrada(5 * r)->text();
    f.Subcompte = entrada(5 * r - 1)->text();
    f.IVA = entrada(5 * r + 1)->text();
    f.SubcompteIVA = entrada(5 * r + 2)->text();
    f.Quota = entrada(5 * r + 3)->text();
    f.Reeq = entrada(18 + r)->text();
    f.Projecte = entrada(24 + r)->text();
    f.Concepte = entrada(28 + r)->text();
    f.TitolSubcompte = entrada(5 * r - 1)->toolTip();
    f.TitolIVA = entrada(5 * r + 2)->toolTip();
  }
  d.Retencio = entrada(22)->text();
  d.SubcompteRetencio = entrada(23)->text();
  d.TitolRetencio = entrada(23)->toolTip();
  d.ImportRetencio = lbRetencio_->text();
  d.Total = lbTotal_->text();
  d.Pagada = ckPagada_->isChecked();
  d.Caixa = teCaixa_->text();
  for (size_t i = 0; i < 6; ++i) d.FormaPag[i] = TxtFPag_[i]->text();
  for (size_t i = 0; i < 18; ++i) d.Venci[i] = teVenci_[i]->text();
  return d;
}

// The inverse of dades(): a field missing from either one is lost at the next recompute. setText()
// raises no focus event, so no leaving rule runs, but it does cut a text to the box's maximum
// length.
void Factures::mostrar(const DadesFactura& d) {
  entrada(0)->setText(d.Factura);
  entrada(1)->setText(d.Data);
  entrada(28)->setText(d.Referencia);
  for (int r = 1; r <= 3; ++r) {
    const FilaFactura& f = d.Files[static_cast<size_t>(r - 1)];
    entrada(5 * r)->setText(f.Base);
    entrada(5 * r - 1)->setText(f.Subcompte);
    entrada(5 * r + 1)->setText(f.IVA);
    entrada(5 * r + 2)->setText(f.SubcompteIVA);
    entrada(5 * r + 3)->setText(f.Quota);
    entrada(18 + r)->setText(f.Reeq);
    entrada(24 + r)->setText(f.Projecte);
    entrada(28 + r)->setText(f.Concepte);
    entrada(5 * r - 1)->setToolTip(f.TitolSubcompte);
    entrada(5 * r + 2)->setToolTip(f.TitolIVA);
  }
  entrada(22)->setText(d.Retencio);
  entrada(23)->setText(d.SubcompteRetencio);
  entrada(23)->setToolTip(d.TitolRetencio);
  lbRetencio_->setText(d.ImportRetencio);
  lbTotal_->setText(d.Total);
  ckPagada_->setChecked(d.Pagada);
  teCaixa_->setText(d.Caixa);
  for (size_t i = 0; i < 6; ++i) TxtFPag_[i]->setText(d.FormaPag[i]);
  for (size_t i = 0; i < 18; ++i) teVenci_[i]->setText(d.Venci[i]);
}

Factures* Factures::preparar(const QString& Subc, bool Cli, const QDate& Data,
                             const QString& Factura, bool Neg, QWidget* assentaments) {
  const ContextFactures ctx = ContextFactures::deEstat();
  // Tested before the window is built, so a refusal leaves nothing to clean up.
  if (!ExisteixSubcompte(ctx, Subc)) return nullptr;
  const QString titol = titolSubcompte(ctx, Subc);
  TercerFactura t{Subc, Cli, Data, Neg};
  auto* w = new Factures(t, assentaments);
  // The number has to be in its box before the reload, which reads it back through dades() to know
  // which invoice to rebuild.
  w->entrada(0)->setText(Factura);
  if (!Factura.trimmed().isEmpty()) {
    w->CarregarFacturaAssentament();
  } else {
    // Starts from the defaults the constructor has shown, so the payment form of the customer or
    // supplier is laid over a complete record.
    DadesFactura d = w->dades();
    CarregarFormaPagament(ctx, t, d);
    // The empty invoice's figures in the form they take once computed.
    d.ImportRetencio = d.Total = formatDecimals(0, ctx.Decimals);
    w->mostrar(d);
  }
  w->setWindowTitle(QStringLiteral("Entrada factura  (") + Subc + QStringLiteral(" - ") +
                    titol.trimmed() + u')');
  return w;
}

QString Factures::Engegar(const QString& Subc, bool Cli, const QDate& Data, const QString& Factura,
                          bool Neg, QWidget* assentaments) {
  Factures* w = preparar(Subc, Cli, Data, Factura, Neg, assentaments);
  if (!w) return QString();
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    // The size must be settled before centring. On a 1920x1040 area starting at 0,0, an 800x600
    // window moves to (959-399, 519-299) = (560, 220).
    w->adjustSize();
    w->move(s->availableGeometry().center() - w->rect().center());
  }
  w->exec();
  delete w;
  return QString();
}

bool Factures::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    // The cast is valid because the type was tested just above; focus events are QFocusEvent
    // objects.
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    // Only a move inside the window leaves a box: a lookup, a message box or
    // another window taking the focus does not.
    const bool dins = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    for (int i = 0; i < 32; ++i)
      if (objecte == teEntrada_[static_cast<size_t>(i)]) {
        if (dins) sortirEntrada(i);
        // Returning false lets the box handle its own FocusOut too; true would swallow the event
        // and leave the box drawn as if it still had the focus.
        return false;
      }
    for (int i = 0; i < 6; ++i)
      if (objecte == TxtFPag_[static_cast<size_t>(i)]) {
        if (dins) sortirFormaPagament(i);
        return false;
      }
    if (objecte == teCaixa_ && dins) sortirCaixa();
  }
  return QDialog::eventFilter(objecte, e);
}

// Writes the padded code back even when it is refused, and clears the tooltip so that the title of
// an earlier code does not stay. Moving the focus is left to the caller: sortirCaixa() returns it,
// sortirEntrada() carries on.
bool Factures::comprovarCodi(QLineEdit* caixa) {
  caixa->setText(omplirCodi(caixa->text(), ctx_.Digits));
  if (!ExisteixSubcompte(ctx_, caixa->text())) {
    caixa->setToolTip(QString());
    informar(this, kTitol, QStringLiteral("Aquest subcompte no existeix"));
    return false;
  }
  caixa->setToolTip(titolSubcompte(ctx_, caixa->text()));
  return true;
}

void Factures::sortirEntrada(int i) {
  if (i == 0) {
    DadesFactura d = dades();
    const QString missatge = invoices::CarregarFactura(ctx_, tercer_, d);
    // Shown before the message, so the user already sees the number emptied by a refusal, or the
    // loaded invoice, behind the box.
    mostrar(d);
    if (!missatge.isEmpty()) informar(this, kTitol, missatge);
    if (missatge == kNumeroFacturaIncorrecte) entrada(0)->setFocus();
  }
  if (saltar_) {
    saltar_ = false;
    return;
  }
  // While a refused box takes the focus back, the box it was leaving for is
  // not left: its rules would act on the refused text.
  if (refusada_ >= 0 && i != refusada_) return;
  // The refused box itself is being left again, so the mark is lifted and its text goes through
  // the checks once more.
  refusada_ = -1;
  if (esImport(i) && !entrada(i)->text().trimmed().isEmpty() && !esNumero(entrada(i)->text())) {
    // Set before the message and setFocus(), because giving the focus back makes the other box
    // lose it and re-enters this method at once.
    refusada_ = i;
    informar(this, kTitol, kValorNoNumeric);
    entrada(i)->selectAll();
    entrada(i)->setFocus();
    return;
  }
  // A project the company does not have is refused, as in the journal, and
  // kept for correcting; a known one takes its stored spelling.
  if (i >= 25 && i <= 27 && !entrada(i)->text().trimmed().isEmpty()) {
    const std::optional<QString> p = invoices::projecteDesat(ctx_, entrada(i)->text());
    if (!p) {
      refusada_ = i;
      informar(this, kTitol, invoices::kProjecteInexistent);
      entrada(i)->selectAll();
      entrada(i)->setFocus();
      return;
    }
    entrada(i)->setText(*p);
  }
  if (esSubcompte(i)) comprovarCodi(entrada(i));
  const int r = filaDe(i);
  // Read after the corrections above, which went straight into the boxes, so the record carries
  // the padded code, its title and the stored project spelling.
  DadesFactura d = dades();
  if (i == 5 || i == 10 || i == 15) sortirBase(d, r, ctx_.Decimals);
  if (i == 6 || i == 11 || i == 16) sortirIVA(d, r, tercer_.Cli, ctx_.Digits, ctx_.Decimals);
  if (i >= 19 && i <= 21) sortirReeq(d, r, tercer_.Cli, ctx_.Digits, ctx_.Decimals);
  if (i >= 29 && i <= 31)
    d.Files[static_cast<size_t>(r)].Concepte = d.Files[static_cast<size_t>(r)].Concepte.toUpper();
  if (i == 4 || i == 9 || i == 14) {
    d.Files[static_cast<size_t>(r)].TitolSubcompte = entrada(i)->toolTip();
    const QString base = d.Files[static_cast<size_t>(r)].Base;
    if (ctx_.AmbCentresCost && esNumero(base)) {
      if (ObridorEntradaCC obrir = obridorEntradaCC()) {
        // Distributions go to the journal entry when there is one; otherwise the window keeps its
        // own set, so the form has somewhere to write.
        RepartimentsAssentament& rep =
            assentaments_ ? assentaments_->repartiments() : repartimentsPropis_;
        PeticioEntradaCC p{r + 1, entrada(i)->text(), QString(), numero(base), llegirData(d.Data)};
        obrir(this, rep, p);
        // Box i + 2 is the VAT rate of the same row: 4 leads to 6, 9 to 11 and 14 to 16.
        if (entrada(i + 2)->isEnabled()) entrada(i + 2)->setFocus();
      }
    }
  }
  // Runs for any box that passes the checks, even one without a rule of its own, so the totals
  // follow each accepted change.
  invoices::CalcularTotalFactura(d, ctx_.Decimals);
  mostrar(d);
}

void Factures::sortirFormaPagament(int i) {
  QLineEdit* caixa = TxtFPag_[static_cast<size_t>(i)];
  QString text = caixa->text();
  bool buidada = false;
  const QString missatge = invoices::sortirFormaPagament(text, i, &buidada);
  // The text comes back trimmed and padded through the reference, and is shown whether or not it
  // was accepted.
  caixa->setText(text);
  if (!missatge.isEmpty()) {
    informar(this, QString(), missatge);
    // An emptied box has nothing to select; otherwise the refused text is selected so that typing
    // replaces it.
    if (!buidada) caixa->selectAll();
    caixa->setFocus();
    return;
  }
  DadesFactura d = dades();
  OmplirVenciments(d, ctx_.Decimals);
  mostrar(d);
}

void Factures::sortirCaixa() {
  if (!comprovarCodi(teCaixa_)) teCaixa_->setFocus();
}

void Factures::buscar(int i) {
  // Raised before the lookup, so a box that loses the focus because of it does not check a text
  // about to be replaced.
  saltar_ = true;
  QLineEdit* caixa = i == 0 ? teCaixa_ : entrada(i);
  ParametresBuscar p;
  p.Busca = caixa->text();
  if (i >= 25 && i <= 27) {
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"Projecte\", \"Descripcio\" FROM \"Projectes\" WHERE \"Empresa\" = "
        "?");
    p.valors = {ctx_.Empresa};
    p.Ordre = QStringLiteral("Projecte");
    p.Mida1 = 5000;
    p.Titol = QStringLiteral("Buscar projectes");
    p.Formulari = QStringLiteral("Projectes");
  } else {
    p.SQL = QStringLiteral(
        "SELECT \"Empresa\", \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
        "length(trim(\"Codi\")) = ? AND \"AnyTreball\" = ?");
    // The values bind to the question marks by position, so they must keep the order of the query.
    // Its length test limits the list to codes of full subaccount length.
    p.valors = {ctx_.Empresa, ctx_.Digits, ctx_.AnyTreball};
    p.Ordre = QStringLiteral("Codi");
    p.Mida1 = 1000;
    p.Titol = QStringLiteral("Buscar subcomptes");
    p.Formulari = QStringLiteral("Subcomptes");
  }
  const QString triat = buscador() ? buscador()(p) : Buscar(p, this);
  // An empty answer means nothing was chosen and the typed text stays. A chosen code is not
  // checked here but when its box is next left.
  if (!triat.isEmpty()) caixa->setText(triat);
  caixa->setFocus();
  // Lowered after setFocus(), which may itself make another box lose the focus. sortirEntrada()
  // lowers it when it skips a box; this covers the case where none was left.
  saltar_ = false;
}

void Factures::CalcularTotalFactura() {
  DadesFactura d = dades();
  invoices::CalcularTotalFactura(d, ctx_.Decimals);
  mostrar(d);
}

void Factures::Acceptar() {
  // Refreshes the totals in the window first; dades() then reads them back, so the checks and the
  // save work on the figures shown.
  CalcularTotalFactura();
  DadesFactura d = dades();
  QString missatge = comprovarFactura(ctx_, d);
  // Runs when the general checks pass, so the user gets one message at a time.
  if (missatge.isEmpty()) missatge = comprovarVencimentsLiquidats(ctx_, tercer_, d);
  if (!missatge.isEmpty()) {
    informar(this, kTitol, missatge);
    return;
  }
  QString error;
  bool desada = false;
  {
    // The inner scope ends before any message, so the error box does not appear under a wait
    // cursor.
    Cursor cursor;
    desada = DesarFactura(ctx_, tercer_, d, &error);
  }
  // On failure the dialog stays open with its texts and the journal grid is untouched, so the user
  // can try again.
  if (!desada) {
    Missatge(QMessageBox::Critical, kTitol, error, QMessageBox::Ok, this);
    return;
  }
  entrada(0)->setText(d.Factura);
  // The pointer is null when there is no journal window or it has been destroyed; the invoice is
  // then saved without writing lines.
  if (Assentaments* a = assentaments_) escriureLinies(*a, d);
  accept();
}

void Factures::escriureLinies(Assentaments& a, const DadesFactura& d) {
  // Row 0 is not used for lines, so a current row below 1 counts as 1.
  const int fila = qMax(1, a.filaActual());
  QStringList actual;
  // The cells are copied before the grid is rewritten, because the new lines keep some of their
  // values.
  for (int c = 0; c < kColumnesLinia; ++c) actual << a.cela(fila, c);
  const QList<QStringList> linies =
      liniesAssentament(ctx_, tercer_, d, fila, actual,
                        [this](const QString& codi) { return titolSubcompte(ctx_, codi); });
  // The invoice's lines replace its own; the entry's other lines stay.
  a.escriureLiniesFactura(fila, linies);
  a.setFactura(d.Factura.trimmed());
}

void Factures::CarregarFacturaAssentament() {
  Cursor cursor;
  // The number identifies the invoice being reloaded, so it can no longer be edited.
  entrada(0)->setEnabled(false);
  DadesFactura d = dades();
  d.Data = textData(tercer_.Data);
  QList<QStringList> files;
  if (Assentaments* a = assentaments_) {
    // Reads from the current row to the last: with current row 3 and files() at 6 it takes rows 3,
    // 4 and 5. Without a journal window the list stays empty.
    for (int f = qMax(1, a->filaActual()); f < a->files(); ++f) {
      QStringList celes;
      for (int c = 0; c < kColumnesLinia; ++c) celes << a->cela(f, c);
      files << celes;
    }
  }
  // The three loads fill the same record in turn, lines, then header, then due items, so a later
  // one may replace what an earlier one set. The window is refreshed once, at the end.
  carregarDeGraella(files, tercer_, ctx_.Digits, ctx_.Decimals, d);
  carregarCapcalera(ctx_, tercer_, d);
  carregarVencimentsDesats(ctx_, tercer_, d);
  mostrar(d);
}
