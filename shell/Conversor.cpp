/*
 * Converts amounts between a working and a reference currency, in a window with two boxes where
 * typing in one fills the other. A key press passes eventFilter, then textEdited leads to editat,
 * which reads the Moneda row, has convertir do the calculation and shows a figure or a warning.
 * The reading, calculating and formatting functions do not touch the window and report failure
 * through their return values. The window is registered by name during static initialisation and
 * deletes itself on closing.
 */
#include "shell/Conversor.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>
#include <cmath>

#include "data/BaseDades.h"
#include "data/Import.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"

namespace {

const QString kNoNumeric = QStringLiteral("Valor no numèric");
const QString kSenseCanvi = QStringLiteral("Canvi de moneda no definit");

// A minus sign is not admitted. Pasted text does not pass through here; convertir judges it.
bool teclaAdmesa(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u',' || c == u'.' || c == u'\b' || c == u'\n' ||
         c == u'\r';
}

}  // namespace

// A failed query and an empty table give the same nullopt. Only the first row is used, and the
// value indexes follow the column order of the SELECT.
std::optional<DadesMoneda> llegirMoneda(QSqlDatabase db) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral("SELECT \"MonedaTreball\", \"DecimalsTreball\", \"Valor\", "
                                "\"MonedaRef\", \"DecimalsRef\", \"ValorRef\" FROM \"Moneda\"")) ||
      !data::executar(q) || !q.next())
    return std::nullopt;
  DadesMoneda m;
  m.MonedaTreball = q.value(0).toString();
  m.DecimalsTreball = q.value(1).toInt();
  m.Valor = q.value(2).toDouble();
  m.MonedaRef = q.value(3).toString();
  m.DecimalsRef = q.value(4).toInt();
  m.ValorRef = q.value(5).toDouble();
  return m;
}

// Also sets the limit on decimals for this code: convertir and formatarImport refuse a number of
// decimals that has no mask here.
std::optional<QString> mascaraDecimals(int decimals) {
  switch (decimals) {
    case 0:
      return QStringLiteral("#,##0");
    case 1:
      return QStringLiteral("#,##0.0");
    case 2:
      return QStringLiteral("#,##0.00");
    case 3:
      return QStringLiteral("#,##0.000");
    default:
      return std::nullopt;
  }
}

std::optional<double> llegirImport(const QString& text) { return data::llegirImport(text); }

std::optional<QString> formatarImport(double import, int decimals) {
  if (!mascaraDecimals(decimals) || !std::isfinite(import)) return std::nullopt;
  // Rounding comes before the sign is looked at, so -0.004 with two decimals shows as "0,00" and
  // not "-0,00".
  const double arrodonit = data::arrodonir(import, decimals);
  QString xifres = QString::number(std::fabs(arrodonit), 'f', decimals);
  QString decimalsText;
  if (decimals > 0) {
    const qsizetype punt = xifres.indexOf(u'.');
    decimalsText = QStringLiteral(",") + xifres.mid(punt + 1);
    xifres.truncate(punt);
  }
  // Points go in from the right, so the positions still to come do not shift: 1234567.89 is split
  // into "1234567" and ",89", gets points at 4 and then 1, and ends as "1.234.567,89".
  for (qsizetype i = xifres.size() - 3; i > 0; i -= 3) xifres.insert(i, u'.');
  const bool negatiu = arrodonit < 0;
  return (negatiu ? QStringLiteral("-") : QString()) + xifres + decimalsText;
}

Conversio convertir(const QString& text, const DadesMoneda& m, Sentit sentit) {
  Conversio r;
  // Blank text is no error: the result carries neither figure nor warning, so emptying one box
  // empties the other.
  if (text.trimmed().isEmpty()) return r;
  const auto import = llegirImport(text);
  if (!import) {
    r.estat = Conversio::NoNumeric;
    return r;
  }
  const bool aRef = sentit == Sentit::TreballARef;
  const int decimals = aRef ? m.DecimalsRef : m.DecimalsTreball;
  if (!mascaraDecimals(decimals)) {
    r.estat = Conversio::SenseMascara;
    r.avis = QStringLiteral("No es pot mostrar amb %1 decimals").arg(decimals);
    return r;
  }
  const double divisor = aRef ? m.Valor : m.ValorRef;
  // Both rates must be set, not only the divisor; a zero multiplier would otherwise show every
  // amount as 0.
  if (divisor == 0 || (aRef ? m.ValorRef : m.Valor) == 0) {
    r.estat = Conversio::SenseTaxa;
    r.avis = kSenseCanvi;
    return r;
  }
  // With Valor 2 and ValorRef 3, 10 in the working currency gives 10 * 3 / 2 = 15, and 15 the
  // other way gives 15 * 2 / 3 = 10.
  const double resultat = *import * (aRef ? m.ValorRef : m.Valor) / divisor;
  const auto formatat = formatarImport(resultat, decimals);
  // The decimals were checked above, so only a result that is not finite, such as an overflow,
  // ends here.
  if (!formatat) {
    r.estat = Conversio::SenseTaxa;
    r.avis = kSenseCanvi;
    return r;
  }
  r.estat = Conversio::Convertit;
  r.text = *formatat;
  return r;
}

Conversions::Conversions(QWidget* pare) : QWidget(pare) {
  setObjectName(QStringLiteral("Conversions"));
  setWindowTitle(QStringLiteral("Conversió de monedes"));
  // Closing deletes the object, so it must be created with new and not used after it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  // Fixed border, no maximise or minimise box; the main window sizes and
  // places it at its top right corner.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  // Each box has a hidden warning label in the grid row above it; editat changes its text and
  // shows it.
  const auto avis = [this](const QString& nom) {
    auto* l = new QLabel(kNoNumeric, this);
    l->setObjectName(nom);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    l->setPalette(p);
    l->setVisible(false);
    return l;
  };
  const auto caixa = [this](const QString& nom) {
    auto* c = new QLineEdit(this);
    c->setObjectName(nom);
    c->setAlignment(Qt::AlignRight);
    c->installEventFilter(this);
    return c;
  };
  LblMoneTre_ = new QLabel(this);
  LblMoneTre_->setObjectName(QStringLiteral("LblMoneTre"));
  Label1_ = avis(QStringLiteral("Label1"));
  TxtMoneTre_ = caixa(QStringLiteral("TxtMoneTre"));
  LblMoneRef_ = new QLabel(this);
  LblMoneRef_->setObjectName(QStringLiteral("LblMoneRef"));
  Label2_ = avis(QStringLiteral("Label2"));
  TxtMoneRef_ = caixa(QStringLiteral("TxtMoneRef"));

  auto* g = new QGridLayout(this);
  g->addWidget(Label1_, 0, 1);
  g->addWidget(LblMoneTre_, 1, 0);
  g->addWidget(TxtMoneTre_, 1, 1);
  g->addWidget(Label2_, 2, 1);
  g->addWidget(LblMoneRef_, 3, 0);
  g->addWidget(TxtMoneRef_, 3, 1);

  // textEdited fires for the user's edits but not for setText, so the figure that editat writes
  // into the other box does not start a conversion back.
  connect(TxtMoneTre_, &QLineEdit::textEdited, this, [this] { editat(Sentit::TreballARef); });
  connect(TxtMoneRef_, &QLineEdit::textEdited, this, [this] { editat(Sentit::RefATreball); });

  // The currency names are read only here, unlike the rates. Without a row the labels stay blank.
  if (const auto m = llegirMoneda(estat().BDFacturacio())) {
    LblMoneTre_->setText(m->MonedaTreball);
    LblMoneRef_->setText(m->MonedaRef);
  }
}

bool Conversions::eventFilter(QObject* objecte, QEvent* e) {
  auto* caixa = qobject_cast<QLineEdit*>(objecte);
  if (caixa && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    const QString text = k->text();
    // Keys that type nothing (arrows, Delete, shortcuts) are not filtered.
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // One refused character drops the whole key event, even when its text holds several.
      for (QChar c : text) {
        if (!teclaAdmesa(c)) {
          QApplication::beep();
          return true;
        }
      }
    }
  } else if (caixa && e->type() == QEvent::FocusIn) {
    QPointer<QLineEdit> c(caixa);
    // Selecting waits for the event loop, because the mouse press that gives the focus is handled
    // after this event and would clear the selection.
    QTimer::singleShot(0, caixa, [c] {
      if (c) c->selectAll();
    });
  }
  return QWidget::eventFilter(objecte, e);
}

void Conversions::editat(Sentit sentit) {
  const bool aRef = sentit == Sentit::TreballARef;
  QLineEdit* origen = aRef ? TxtMoneTre_ : TxtMoneRef_;
  QLineEdit* desti = aRef ? TxtMoneRef_ : TxtMoneTre_;
  QLabel* avisOrigen = aRef ? Label1_ : Label2_;
  QLabel* avisDesti = aRef ? Label2_ : Label1_;
  // The rates are read again at each conversion.
  const DadesMoneda m = llegirMoneda(estat().BDFacturacio()).value_or(DadesMoneda{});
  const Conversio c = convertir(origen->text(), m, sentit);
  // The text is set again each time, since an earlier edit in the other direction may have left a
  // rate or decimals warning in this label.
  avisOrigen->setText(kNoNumeric);
  avisOrigen->setVisible(c.estat == Conversio::NoNumeric);
  // A conversion that cannot run leaves no earlier figure, and says why.
  avisDesti->setText(c.avis);
  avisDesti->setVisible(!c.avis.isEmpty());
  if (c.estat == Conversio::Convertit)
    desti->setText(c.text);
  else
    desti->clear();
}

namespace {
// The constant exists for its initialiser, which runs before main, so registrarFinestra must
// already work during static initialisation. The factory ignores its text argument and makes a new
// window at each call.
const bool kRegistrat = registrarFinestra(QStringLiteral("Conversions"), [](const QString&) {
  return static_cast<QWidget*>(new Conversions);
});
}  // namespace
