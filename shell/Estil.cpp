#include "shell/Estil.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include "shell/Teclat.h"

namespace {

class EstilFocus : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  // The base style marks a focused button or combo only by the tint of its
  // outline, which a coloured window hides: they get the frame too.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // A toolbar command's caption shows the letter of its Alt key underlined.
    if (element == CE_ToolButtonLabel) {
      const auto* eina = qobject_cast<const QToolButton*>(widget);
      const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(option);
      if (eina && o && eina->defaultAction()) {
        QStyleOptionToolButton marcat(*o);
        marcat.text = RotulAmbTecla(o->text, eina->defaultAction());
        QProxyStyle::drawControl(element, &marcat, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
    QStyleOptionFocusRect f;
    f.QStyleOption::operator=(*option);
    f.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
    drawPrimitive(PE_FrameFocusRect, &f, painter, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (!(option->state & State_HasFocus)) return;
    QRect r;
    if (control == CC_ComboBox) {
      const auto* c = qstyleoption_cast<const QStyleOptionComboBox*>(option);
      if (!c || c->editable) return;  // the caret shows in an editable one
      r = subControlRect(control, option, SC_ComboBoxEditField, widget);
    } else if (control == CC_ToolButton) {
      r = option->rect.adjusted(3, 3, -3, -3);
    } else {
      return;
    }
    QStyleOptionFocusRect f;
    f.QStyleOption::operator=(*option);
    f.rect = r;
    drawPrimitive(PE_FrameFocusRect, &f, painter, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect || !(option->state & State_HasFocus) ||
        option->rect.width() < 3 || option->rect.height() < 3) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    // The text colour of the control reads on its background, whatever colour
    // that background was given.
    const bool boto =
        widget && (widget->inherits("QPushButton") || widget->inherits("QToolButton"));
    const QColor tinta = option->palette.color(boto ? QPalette::ButtonText : QPalette::WindowText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    const QRect r = option->rect.adjusted(0, 0, -1, -1);
    painter->setPen(QPen(tinta, 1, Qt::DotLine));
    painter->drawRect(r);
    painter->restore();
  }
};

}  // namespace

QStyle* crearEstil() {
  QStyle* base = QStyleFactory::create(QStringLiteral("Fusion"));
  return new EstilFocus(base);
}

void InstallarEstil(QApplication& app) { app.setStyle(crearEstil()); }
