#include "shell/Missatges.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>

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

}  // namespace

int Missatge(QMessageBox::Icon icona, const QString& titol, const QString& text,
             QMessageBox::StandardButtons botons, QWidget* pare) {
  if (resposta()) return resposta()(titol, text);
  QMessageBox caixa(icona, titol, text, botons, pare ? pare : principal());
  // The buttons speak Catalan whatever translations the system has.
  const struct {
    QMessageBox::StandardButton boto;
    const char16_t* text;
  } kTextos[] = {{QMessageBox::Ok, u"D'acord"},     {QMessageBox::Yes, u"&Sí"},
                 {QMessageBox::No, u"&No"},          {QMessageBox::Cancel, u"Cancel·lar"},
                 {QMessageBox::Abort, u"&Avortar"},  {QMessageBox::Retry, u"&Reintentar"},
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
