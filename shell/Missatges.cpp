#include "shell/Missatges.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPointer>
#include <QSpacerItem>

#include "data/BaseDades.h"

namespace {

// Room beside a title for a window manager's icon and three buttons.
constexpr int kMarcTitol = 160;

RespostaMissatge& resposta() {
  static RespostaMissatge r;
  return r;
}

QWidget* principal() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("MDIPrincipal")) return w;
  return nullptr;
}

// Places the box over the middle of `sobre` once it has its final size, and
// again while `sobre` takes its own (a main window being maximised as the
// program starts); a box whose own parent is not shown yet would otherwise
// open where that parent will be, at the top left of the screen.
class Centrador : public QObject {
 public:
  Centrador(QWidget* caixa, QWidget* sobre) : caixa_(caixa), sobre_(sobre) {
    caixa->installEventFilter(this);
    if (sobre) sobre->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override {
    const QEvent::Type t = e->type();
    // The box takes its final size as it is shown: a long text wraps then.
    const bool caixa = objecte == caixa_ && (t == QEvent::Show || t == QEvent::Resize);
    const bool sota = objecte == sobre_ && (t == QEvent::Resize || t == QEvent::Move);
    if ((caixa || sota) && caixa_ && sobre_) {
      const QRect r = sobre_->frameGeometry();
      const QSize mida = caixa_->frameGeometry().size();
      caixa_->move(r.x() + (r.width() - mida.width()) / 2,
                   r.y() + (r.height() - mida.height()) / 2);
    }
    return false;
  }

 private:
  QPointer<QWidget> caixa_;
  QPointer<QWidget> sobre_;
};

// The window a box opens over: the caller's window when it shows, else the
// main window; none (the screen's centre) before any is shown.
QWidget* finestraSota(QWidget* pare) {
  QWidget* w = pare ? pare->window() : nullptr;
  if (!w || !w->isVisible()) w = principal();
  return w && w->isVisible() ? w : nullptr;
}

}  // namespace

int Missatge(QMessageBox::Icon icona, const QString& titol, const QString& textDonat,
             QMessageBox::StandardButtons botons, QWidget* pare) {
  // Whichever path a failure took, the user reads its cause in Catalan first.
  const QString text = data::textUsuari(textDonat);
  if (resposta()) return resposta()(titol, text);
  QMessageBox caixa(icona, titol, text, botons, pare ? pare : principal());
  Centrador centrador(&caixa, finestraSota(pare));
  // The buttons speak Catalan whatever translations the system has.
  const struct {
    QMessageBox::StandardButton boto;
    const char16_t* text;
  } kTextos[] = {{QMessageBox::Ok, u"D'acord"},     {QMessageBox::Yes, u"&Sí"},
                 {QMessageBox::No, u"&No"},         {QMessageBox::Cancel, u"Cancel·lar"},
                 {QMessageBox::Abort, u"&Avortar"}, {QMessageBox::Retry, u"&Reintentar"},
                 {QMessageBox::Ignore, u"&Ignorar"}};
  for (const auto& t : kTextos)
    if (QAbstractButton* b = caixa.button(t.boto)) b->setText(QString::fromUtf16(t.text));
  // A short text must not leave the title cut: a window manager draws it in
  // a bold face beside its own icon and buttons.
  if (auto* graella = qobject_cast<QGridLayout*>(caixa.layout())) {
    QFont negreta = caixa.font();
    negreta.setBold(true);
    const int ample = QFontMetrics(negreta).horizontalAdvance(titol) + kMarcTitol;
    graella->addItem(new QSpacerItem(ample, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                     graella->rowCount(), 0, 1, graella->columnCount());
  }
  return caixa.exec();
}

void setRespostesMissatge(RespostaMissatge r) { resposta() = std::move(r); }
