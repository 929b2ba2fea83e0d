#include "masters/Disseny.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "masters/Context.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Missatges.h"

namespace masters {

void colorsDisseny(QWidget* finestra) {
  PosarColorFons(finestra, kColorFonsPerDefecte);
  finestra->setAutoFillBackground(true);
  for (QWidget* c : finestra->findChildren<QWidget*>()) {
    const bool etiqueta = qobject_cast<QLabel*>(c) || qobject_cast<QGroupBox*>(c) ||
                          (qobject_cast<QAbstractButton*>(c) && !c->inherits("QPushButton") &&
                           !c->inherits("QToolButton"));
    if (etiqueta) PosarColorLletra(c, kColorLletraPerDefecte);
  }
}

void colorResaltat(QLabel* etiqueta) { PosarColorLletra(etiqueta, kColorResaltatPerDefecte); }

void botonsRegistre(QWidget* finestra, QBoxLayout* capa, QPushButton** acceptar,
                    QPushButton** cancelar) {
  finestra->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  *acceptar = new QPushButton(QStringLiteral("Acceptar"), finestra);
  (*acceptar)->setObjectName(QStringLiteral("btAceptar"));
  (*acceptar)->setAutoDefault(false);
  (*acceptar)->setDefault(true);
  *cancelar = new QPushButton(QStringLiteral("Cancelar"), finestra);
  (*cancelar)->setObjectName(QStringLiteral("btCancelar"));
  (*cancelar)->setAutoDefault(false);
  (*cancelar)->setFocusPolicy(Qt::NoFocus);
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(*acceptar);
  botons->addWidget(*cancelar);
  capa->addLayout(botons);
}

namespace {

class FiltreSeleccio : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) {
      QPointer<QLineEdit> caixa(qobject_cast<QLineEdit*>(objecte));
      // Deferred: a click that gave the focus would place the caret afterwards.
      if (caixa)
        QTimer::singleShot(0, caixa, [caixa] {
          if (caixa && caixa->hasFocus()) caixa->selectAll();
        });
    }
    return false;
  }
};

}  // namespace

void seleccionarEnEntrar(QWidget* caixa) { caixa->installEventFilter(new FiltreSeleccio(caixa)); }

void centrar(QWidget* finestra) {
  const QScreen* s = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect r = s->availableGeometry();
  const QSize mida = finestra->frameGeometry().size();
  finestra->move(r.x() + (r.width() - mida.width()) / 2, r.y() + (r.height() - mida.height()) / 2);
}

bool mostrarAvis(QWidget* finestra, const QString& text, const QString& titol,
                 const QString& camp) {
  if (text.isEmpty()) return false;
  Missatge(QMessageBox::Information, titol, text, QMessageBox::Ok, finestra);
  if (!camp.isEmpty()) {
    if (auto* w = finestra->findChild<QWidget*>(camp); w && w->isEnabled()) {
      w->setFocus(Qt::OtherFocusReason);
      if (auto* l = qobject_cast<QLineEdit*>(w)) l->selectAll();
    }
  }
  return true;
}

void mostrarError(QWidget* finestra, const QString& text) {
  Missatge(QMessageBox::Critical, kTitolComptabilitat, text, QMessageBox::Ok, finestra);
}

}  // namespace masters
