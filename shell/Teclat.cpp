#include "shell/Teclat.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace {

// The child window of the main window that holds `w`, or null.
QWidget* finestraFilla(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (w->isWindow()) return nullptr;
    if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
  }
  return nullptr;
}

bool usable(const QWidget* w, const QWidget* finestra) {
  return w->isVisibleTo(finestra) && w->isEnabled() && w->window() == finestra->window();
}

QKeyCombination combinacio(const QKeyEvent* k) {
  return QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key()));
}

bool teMnemonic(const QString& text, QKeyCombination tecla) {
  const QKeySequence m = QKeySequence::mnemonic(text);
  return !m.isEmpty() && m[0] == tecla;
}

struct Objectiu {
  QWidget* control;  // what takes the focus
  std::function<void()> activar;
};

// The controls of `finestra` that answer Alt+letter `tecla`, in focus order.
QList<Objectiu> objectius(QWidget* finestra, QKeyCombination tecla) {
  QList<Objectiu> r;
  for (QWidget* w : finestra->findChildren<QWidget*>()) {
    if (!usable(w, finestra)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // A toolbar button answers its command's key as well.
      auto* eina = qobject_cast<QToolButton*>(b);
      const bool tecleja = eina && eina->defaultAction() &&
                           eina->defaultAction()->shortcuts().contains(QKeySequence(tecla));
      if (tecleja || teMnemonic(b->text(), tecla)) {
        QPointer<QAbstractButton> boto(b);
        r.push_back({b, [boto] {
                       if (!boto) return;
                       if (boto->focusPolicy() != Qt::NoFocus)
                         boto->setFocus(Qt::ShortcutFocusReason);
                       if (boto) boto->click();
                     }});
      }
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      QWidget* company = l->buddy();
      if (company && usable(company, finestra) && teMnemonic(l->text(), tecla)) {
        QPointer<QWidget> c(company);
        r.push_back({company, [c] {
                       if (c) c->setFocus(Qt::ShortcutFocusReason);
                     }});
      }
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->isCheckable() && teMnemonic(g->title(), tecla)) {
        QPointer<QGroupBox> grup(g);
        r.push_back({g, [grup] {
                       if (grup) grup->setChecked(!grup->isChecked());
                     }});
      }
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabEnabled(i) || !teMnemonic(t->tabText(i), tecla)) continue;
        QPointer<QTabBar> barra(t);
        r.push_back({t, [barra, i] {
                       if (barra) barra->setCurrentIndex(i);
                     }});
      }
    }
  }
  return r;
}

// Alt+letter in the child window that has the focus: its controls first.
bool mnemonic(QKeyEvent* k, bool executar) {
  if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
  QWidget* focus = QApplication::focusWidget();
  QWidget* finestra = finestraFilla(focus);
  if (!finestra || QApplication::activeModalWidget() || QApplication::activePopupWidget())
    return false;
  const QList<Objectiu> o = objectius(finestra, combinacio(k));
  if (o.isEmpty()) return false;
  if (!executar) return true;
  if (o.size() == 1) {
    o.front().activar();
    return true;
  }
  // Several controls share the letter: the focus moves on to the next one,
  // as between the controls of one window.
  int actual = -1;
  for (int i = 0; i < o.size(); ++i)
    if (o[i].control == focus || o[i].control->isAncestorOf(focus)) actual = i;
  o[(actual + 1) % o.size()].control->setFocus(Qt::ShortcutFocusReason);
  return true;
}

bool esEnter(const QKeyEvent* k) {
  return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
         !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

// Enter on a focused button presses it, in every window of the program.
bool enterBoto(QObject* objecte, QKeyEvent* k) {
  if (!esEnter(k)) return false;
  auto* b = qobject_cast<QAbstractButton*>(objecte);
  if (!b || !b->hasFocus() || !b->isEnabled() || qobject_cast<QCheckBox*>(b) ||
      qobject_cast<QRadioButton*>(b))
    return false;
  b->click();
  return true;
}

// A cell being edited takes Escape back to the cell, not out of the window:
// an item view's own editor, or the line editor `Text` some windows lay over
// a grid cell.
bool editantCella(QWidget* focus, QWidget* finestra) {
  if (focus && focus->objectName() == QLatin1String("Text")) return true;
  // An item view's editors live on its viewport.
  for (QWidget* p = focus; p && p != finestra; p = p->parentWidget()) {
    QWidget* pare = p->parentWidget();
    auto* v = pare ? qobject_cast<QAbstractItemView*>(pare->parentWidget()) : nullptr;
    if (v && v->viewport() == pare) return true;
  }
  return false;
}

// Enter that no control of a child window took presses the window's default
// button; in a dialog Qt does it itself.
bool enterFinestra(QObject* objecte, QKeyEvent* k) {
  if (!esEnter(k)) return false;
  auto* w = qobject_cast<QWidget*>(objecte);
  if (!w || !qobject_cast<QMdiSubWindow*>(w->parentWidget())) return false;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
      editantCella(QApplication::focusWidget(), w))
    return false;
  for (QPushButton* b : w->findChildren<QPushButton*>()) {
    if (b->isDefault() && usable(b, w)) {
      b->click();
      return true;
    }
  }
  return false;
}

// Escape that reached a child window or a dialog of the program itself: no
// control of it took it.
bool escapa(QObject* objecte, QKeyEvent* k) {
  if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
  auto* w = qobject_cast<QWidget*>(objecte);
  if (!w) return false;
  const bool arrel = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ||
                     (w->isWindow() && qobject_cast<QDialog*>(w));
  if (!arrel || editantCella(QApplication::focusWidget(), w)) return false;
  auto* boto = qobject_cast<QAbstractButton*>(BotoCancelar(w));
  if (!boto) return false;
  boto->click();
  return true;
}

class FiltreTeclat : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      // Taken here, the key goes to the window instead of the menu bar.
      auto* k = static_cast<QKeyEvent*>(e);
      if (mnemonic(k, false)) {
        k->accept();
        return true;
      }
      return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Seen once, at the first widget the key is given to.
    if (objecte == QApplication::focusWidget() && mnemonic(k, true)) return true;
    return enterBoto(objecte, k) || enterFinestra(objecte, k) || escapa(objecte, k);
  }
};

}  // namespace

void InstallarTeclatFinestres(QObject* pare) { qApp->installEventFilter(new FiltreTeclat(pare)); }

QWidget* BotoCancelar(QWidget* finestra) {
  if (!finestra) return nullptr;
  const QList<QAbstractButton*> botons = finestra->findChildren<QAbstractButton*>();
  for (const char* text : {"Cancelar", "Tancar", "Sortir", "Anular", "Anul·lar"}) {
    for (QAbstractButton* b : botons) {
      if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) continue;
      if (usable(b, finestra) && QString(b->text()).remove(u'&') == QString::fromUtf8(text))
        return b;
    }
  }
  return nullptr;
}

void TeclesOrdres(QToolBar* barra) {
  for (const auto& [clau, tecla] :
       {std::pair{"Afegir", Qt::Key_A}, std::pair{"Editar", Qt::Key_E},
        std::pair{"Esborrar", Qt::Key_B}, std::pair{"Sortir", Qt::Key_S}})
    for (QAction* a : barra->actions())
      if (a->objectName() == QLatin1String(clau)) a->setShortcut(QKeySequence(Qt::ALT | tecla));
}

namespace {

class FiltreEnter : public QObject {
 public:
  FiltreEnter(QAbstractItemView* vista, std::function<void()> obrir)
      : QObject(vista), vista_(vista), obrir_(std::move(obrir)) {}

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override {
    if (objecte != vista_ || e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (!esEnter(k) || !vista_->currentIndex().isValid()) return false;
    obrir_();
    return true;
  }

 private:
  QAbstractItemView* vista_;
  std::function<void()> obrir_;
};

}  // namespace

void EnterObre(QAbstractItemView* vista, std::function<void()> obrir) {
  vista->installEventFilter(new FiltreEnter(vista, std::move(obrir)));
}
