#include "shell/Entrada.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "shell/Estat.h"
#include "shell/Missatges.h"

namespace {

constexpr QChar kAccent(0x00B4);  // "´", which stands for the apostrophe in stored texts

bool esCampEditable(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w);
}

void seleccionarTot(QWidget* w) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) {
    l->selectAll();
  } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
    s->selectAll();
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->lineEdit()) c->lineEdit()->selectAll();
  }
}

// Select-all on entry and Enter as Tab, one instance per window.
class FiltreConvencions : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(objecte);
    if (!w) return false;
    if (e->type() == QEvent::FocusIn) {
      // Deferred: a mouse click that gave the focus would place the caret
      // after the selection was made.
      QPointer<QWidget> camp(w);
      QTimer::singleShot(0, w, [camp] {
        if (camp && camp->hasFocus()) seleccionarTot(camp);
      });
    } else if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
          !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->view() && c->view()->isVisible())
          return false;  // Enter chooses in an open drop-down list
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
      }
    }
    return false;
  }
};

class FiltreApostrof : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->text() != QLatin1String("'")) return false;
    auto* caixa = qobject_cast<QLineEdit*>(objecte);
    if (!caixa || caixa->isReadOnly()) return false;
    caixa->insert(QString(kAccent));
    return true;
  }
};

class FiltreNumeric : public QObject {
 public:
  FiltreNumeric(QObject* pare, QString signes) : QObject(pare), signes_(std::move(signes)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    const QString text = k->text();
    // Editing and moving keys carry no printable text and pass.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    for (QChar c : text)
      if (!(c >= u'0' && c <= u'9') && !signes_.contains(c)) return true;
    return false;
  }

 private:
  QString signes_;
};

class FiltreF12 : public QObject {
 public:
  FiltreF12(QObject* pare, std::function<void()> accio) : QObject(pare), accio_(std::move(accio)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F12)
      return false;
    if (static_cast<QKeyEvent*>(e)->isAutoRepeat()) return true;
    if (accio_) accio_();
    return true;
  }

 private:
  std::function<void()> accio_;
};

int anyDeDosDigits(int yy) {
  const int any = estat().AnyTreball > 0 ? estat().AnyTreball : QDate::currentDate().year();
  return any / 100 * 100 + yy;
}

QPixmap dibuixLupa() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(40, 40, 40), 2));
  g.setBrush(QColor(200, 230, 255));
  g.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  g.setPen(QPen(QColor(90, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
  return p;
}

}  // namespace

void InstallarConvencions(QWidget* finestra) {
  if (!finestra) return;
  auto* filtre = new FiltreConvencions(finestra);
  const QList<QWidget*> fills = finestra->findChildren<QWidget*>();
  for (QWidget* w : fills) {
    if (!esCampEditable(w)) continue;
    // The line edit inside a spin box or combo is reached through its owner.
    if (qobject_cast<QLineEdit*>(w) && w->parentWidget() && esCampEditable(w->parentWidget()))
      continue;
    w->installEventFilter(filtre);
  }
}

void TextLliure(QLineEdit* caixa) {
  if (caixa) caixa->installEventFilter(new FiltreApostrof(caixa));
}

void NomesNumeric(QLineEdit* caixa, const QString& signes) {
  if (caixa) caixa->installEventFilter(new FiltreNumeric(caixa, signes));
}

void TeclaF12(QWidget* finestra, std::function<void()> accio) {
  // Keys a child leaves unhandled climb to the window, F12 among them.
  if (finestra) finestra->installEventFilter(new FiltreF12(finestra, std::move(accio)));
}

QDate llegirData(const QString& text) {
  // The digits alone, as typed into the journal's masked box: "ddmmyy" or
  // "ddmmyyyy".
  const QString net = text.trimmed();
  if ((net.size() == 6 || net.size() == 8) &&
      std::all_of(net.begin(), net.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return llegirData(net.left(2) + u'/' + net.mid(2, 2) + u'/' + net.mid(4));
  const QStringList parts = net.split(u'/');
  if (parts.size() != 3) return {};
  int valors[3];
  for (int i = 0; i < 3; ++i) {
    const QString p = parts[i].trimmed();
    if (p.isEmpty() || p.size() > (i == 2 ? 4 : 2)) return {};
    for (QChar c : p)
      if (!(c >= u'0' && c <= u'9')) return {};
    valors[i] = p.toInt();
  }
  const int digitsAny = static_cast<int>(parts[2].trimmed().size());
  if (digitsAny != 2 && digitsAny != 4) return {};
  const int any = digitsAny == 2 ? anyDeDosDigits(valors[2]) : valors[2];
  return QDate(any, valors[1], valors[0]);
}

QString textData(const QDate& d) {
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

CaixaData::CaixaData(QWidget* pare)
    : QLineEdit(pare), missatge_(QStringLiteral("Data incorrecte.")) {
  setInputMask(QStringLiteral("00/00/00;_"));
}

QDate CaixaData::data() const { return llegirData(text()); }

void CaixaData::setData(const QDate& d) { setText(textData(d)); }

bool CaixaData::esValida() const { return data().isValid(); }

bool CaixaData::esBuida() const {
  for (QChar c : text())
    if (c != u'/' && c != u' ' && c != u'_') return false;
  return true;
}

void CaixaData::setMissatgeInvalida(const QString& text) { missatge_ = text; }

void CaixaData::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  // The mask puts the caret after the last digit of a full box, where typing
  // changes nothing. Back from a context menu the selection stays as it was.
  if (e->reason() == Qt::PopupFocusReason) return;
  selectAll();
  // A click that gave the focus places the caret after this.
  if (e->reason() == Qt::MouseFocusReason) {
    QPointer<CaixaData> caixa(this);
    QTimer::singleShot(0, this, [caixa] {
      if (caixa && caixa->hasFocus()) caixa->selectAll();
    });
  }
}

void CaixaData::keyPressEvent(QKeyEvent* e) {
  // "2026" typed as the year: the mask takes "20" and would drop the rest,
  // leaving another year than the one typed. Past the end of a full box each
  // digit moves the year on, so the year keeps the last two digits typed.
  const QString t = e->text();
  const QString actual = text();
  if (t.size() == 1 && t.at(0).isDigit() && !hasSelectedText() &&
      cursorPosition() == actual.size() && actual.size() == 8 && actual.at(6).isDigit() &&
      actual.at(7).isDigit()) {
    setText(actual.left(6) + actual.at(7) + t.at(0));
    setCursorPosition(8);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void CaixaData::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Leaving the window (a message box, another application) is no leaving of
  // the box; validating then would ask again while the message is shown.
  if (validant_ || e->reason() == Qt::ActiveWindowFocusReason ||
      e->reason() == Qt::PopupFocusReason)
    return;
  if (esBuida()) return;
  const QDate d = data();
  if (d.isValid()) {
    emit dataValidada(d);
    return;
  }
  validant_ = true;
  if (!missatge_.isEmpty())
    Missatge(QMessageBox::Information, QStringLiteral("Tessimor"), missatge_, QMessageBox::Ok,
             window());
  emit dataInvalida();
  setFocus(Qt::OtherFocusReason);
  selectAll();
  validant_ = false;
}

PicBuscar::PicBuscar(QWidget* pare) : QLabel(pare) {
  setPixmap(dibuixLupa());
  setFixedSize(18, 18);
  setAlignment(Qt::AlignCenter);
  setCursor(Qt::PointingHandCursor);
}

void PicBuscar::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    emit clicat();
    e->accept();
    return;
  }
  QLabel::mousePressEvent(e);
}
