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
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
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

// The child window the keys are for: the focus's, or, while the focus rests
// on the main window itself (as a dialog closing may leave it), the active
// child window's.
QWidget* finestraDeTeclat(QWidget* focus) {
  if (QWidget* f = finestraFilla(focus)) return f;
  QWidget* activa = QApplication::activeWindow();
  if (!activa) return nullptr;
  auto* area = activa->findChild<QMdiArea*>();
  if (!area || (focus && focus != activa && focus != area && focus != area->viewport()))
    return nullptr;
  QMdiSubWindow* sub = area->activeSubWindow();
  return sub && sub->isVisible() ? sub->widget() : nullptr;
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

// Qt's own dialogs and composite widgets keep their captions.
bool finestraNostra(const QWidget* w) {
  const QLatin1String classe(w->metaObject()->className());
  return !classe.startsWith(QLatin1Char('Q')) || classe == QLatin1String("QDialog") ||
         classe == QLatin1String("QWidget");
}

// Where the letter of a caption's mnemonic stands (after a single "&"), or -1.
qsizetype posicioMnemonic(const QString& t) {
  for (qsizetype i = 0; i + 1 < t.size(); ++i) {
    if (t.at(i) != u'&') continue;
    if (t.at(i + 1) == u'&') {
      ++i;
      continue;
    }
    return i + 1;
  }
  return -1;
}

bool lletraMnemonic(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The letters of a caption a mnemonic may take, best first: the first letter
// of the caption, then of its other words, then the rest in order.
QList<qsizetype> candidats(const QString& t) {
  QList<qsizetype> inicials, resta;
  bool inici = true;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c == u'&') {
      if (i + 1 < t.size() && t.at(i + 1) == u'&') ++i;
      inici = true;
      continue;
    }
    if (lletraMnemonic(c)) (inici ? inicials : resta).push_back(i);
    inici = !c.isLetterOrNumber() && c != u'\u00B7';
  }
  return inicials + resta;
}

QChar clauDe(QChar c) { return c.toUpper(); }

// The letter of a toolbar command's caption that its Alt key was given from.
constexpr const char* kPosicioTecla = "tessimorPosicioTecla";

// A control with a caption of the window: how to read and write it, and the
// pages of stacked widgets it sits on (controls of two different pages are
// never seen together).
struct Rotul {
  QWidget* control;
  std::function<QString()> llegir;
  std::function<void(const QString&)> escriure;
  QList<QWidget*> pagines;
};

QList<QWidget*> paginesDe(QWidget* w, QWidget* finestra) {
  QList<QWidget*> r;
  for (QWidget* p = w; p && p != finestra; p = p->parentWidget())
    if (qobject_cast<QStackedWidget*>(p->parentWidget())) r.prepend(p);
  return r;
}

bool esVeuen(const Rotul& a, const Rotul& b) {
  const qsizetype n = qMin(a.pagines.size(), b.pagines.size());
  for (qsizetype i = 0; i < n; ++i)
    if (a.pagines.at(i) != b.pagines.at(i)) return false;
  return true;
}

// Hidden on purpose, not just on a page that is not showing.
bool amagat(QWidget* w, QWidget* finestra) {
  for (QWidget* p = w; p && p != finestra; p = p->parentWidget()) {
    if (qobject_cast<QStackedWidget*>(p->parentWidget())) return false;
    if (p->isHidden()) return true;
  }
  return false;
}

QList<Rotul> rotuls(QWidget* finestra) {
  QList<Rotul> r;
  for (QWidget* w : finestra->findChildren<QWidget*>()) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (!finestraNostra(w->window()) && w->window() != finestra) continue;
    const QList<QWidget*> pagines = paginesDe(w, finestra);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // A tool button is pressed through its own handling (a command, a
      // type button that follows the window's rules): it keeps what it has.
      if (qobject_cast<QToolButton*>(b) || b->text().isEmpty()) continue;
      r.push_back(
          {b, [b] { return b->text(); }, [b](const QString& t) { b->setText(t); }, pagines});
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->buddy() && posicioMnemonic(l->text()) >= 0)
        r.push_back(
            {l, [l] { return l->text(); }, [l](const QString& t) { l->setText(t); }, pagines});
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->isCheckable())
        r.push_back(
            {g, [g] { return g->title(); }, [g](const QString& t) { g->setTitle(t); }, pagines});
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i)
        r.push_back({t, [t, i] { return t->tabText(i); },
                     [t, i](const QString& text) { t->setTabText(i, text); }, pagines});
    }
  }
  return r;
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
  QWidget* finestra = finestraDeTeclat(focus);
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

// Enter that no control of a child window or of a dialog took presses the
// window's default button; a grid keeps Enter for its rows.
bool enterFinestra(QObject* objecte, QKeyEvent* k) {
  if (!esEnter(k)) return false;
  auto* w = qobject_cast<QWidget*>(objecte);
  if (!w) return false;
  const bool filla = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  const bool dialeg = w->isWindow() && qobject_cast<QDialog*>(w) && finestraNostra(w);
  if (!filla && !dialeg) return false;
  if (QApplication::activePopupWidget() ||
      (filla ? QApplication::activeModalWidget() != nullptr
             : QApplication::activeModalWidget() && QApplication::activeModalWidget() != w))
    return false;
  QWidget* focus = QApplication::focusWidget();
  if (editantCella(focus, w)) return false;
  for (QWidget* p = focus; p && p != w; p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p)) return false;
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
    if (e->type() == QEvent::Show) {
      auto* w = qobject_cast<QWidget*>(objecte);
      if (w && finestraNostra(w) &&
          (qobject_cast<QMdiSubWindow*>(w->parentWidget()) ||
           (w->isWindow() && qobject_cast<QDialog*>(w))))
        AssignarMnemonics(w);
      return false;
    }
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
    // Seen once, at the first widget the key is given to: the focus, or the
    // active window when nothing has the focus.
    QWidget* destinatari = QApplication::focusWidget();
    if (!destinatari) destinatari = QApplication::activeWindow();
    if (objecte == destinatari && mnemonic(k, true)) return true;
    return enterBoto(objecte, k) || enterFinestra(objecte, k) || escapa(objecte, k);
  }
};

}  // namespace

void InstallarTeclatFinestres(QObject* pare) { qApp->installEventFilter(new FiltreTeclat(pare)); }

void AssignarMnemonics(QWidget* finestra) {
  if (!finestra) return;
  QList<Rotul> r = rotuls(finestra);
  // The keys of the toolbar commands are taken already.
  QList<std::pair<QChar, const Rotul*>> preses;
  Rotul finestraSencera{finestra, {}, {}, {}};
  for (QToolButton* eina : finestra->findChildren<QToolButton*>()) {
    if (!eina->defaultAction()) continue;
    for (const QKeySequence& s : eina->defaultAction()->shortcuts()) {
      if (s.isEmpty() || s[0].keyboardModifiers() != Qt::AltModifier) continue;
      const int tecla = s[0].key();
      if ((tecla >= Qt::Key_A && tecla <= Qt::Key_Z) || (tecla >= Qt::Key_0 && tecla <= Qt::Key_9))
        preses.push_back({QChar(tecla), &finestraSencera});
    }
  }
  const auto lliure = [&](QChar c, const Rotul& rotul) {
    for (const auto& [lletra, altre] : preses)
      if (lletra == c && esVeuen(*altre, rotul)) return false;
    return true;
  };
  // What shows chooses first, push buttons before the rest: they do the
  // window's work. A control shown later takes what is left.
  const auto ordre = [finestra](const Rotul& a) {
    return (amagat(a.control, finestra) ? 2 : 0) + (qobject_cast<QPushButton*>(a.control) ? 0 : 1);
  };
  std::stable_sort(r.begin(), r.end(),
                   [&ordre](const Rotul& a, const Rotul& b) { return ordre(a) < ordre(b); });
  QList<Rotul*> sense;
  for (Rotul& rotul : r) {
    const QString t = rotul.llegir();
    const qsizetype i = posicioMnemonic(t);
    if (i >= 0 && lletraMnemonic(t.at(i)) && lliure(clauDe(t.at(i)), rotul)) {
      preses.push_back({clauDe(t.at(i)), &rotul});
      continue;
    }
    sense.push_back(&rotul);
  }
  const auto assignar = [&](Rotul* rotul) {
    QString t = rotul->llegir();
    if (const qsizetype i = posicioMnemonic(t); i >= 0) t.remove(i - 1, 1);
    for (qsizetype i : candidats(t)) {
      if (!lliure(clauDe(t.at(i)), *rotul)) continue;
      preses.push_back({clauDe(t.at(i)), rotul});
      t.insert(i, u'&');
      break;
    }
    if (t != rotul->llegir()) rotul->escriure(t);
  };
  qsizetype n = 0;
  for (; n < sense.size() && qobject_cast<QPushButton*>(sense.at(n)->control) &&
         !amagat(sense.at(n)->control, finestra);
       ++n)
    assignar(sense.at(n));
  // A toolbar command without a key gets Alt and a letter of its caption,
  // which stays as it is. In a child window the keyboard filter presses it,
  // so that no other window's command answers the key.
  const bool filla = qobject_cast<QMdiSubWindow*>(finestra->parentWidget()) != nullptr;
  for (QToolButton* eina : finestra->findChildren<QToolButton*>()) {
    QAction* a = eina->defaultAction();
    if (!a || !a->shortcut().isEmpty() || a->menu() || a->isSeparator()) continue;
    const QString t = QString(a->text()).remove(u'&');
    for (qsizetype i : candidats(t)) {
      const QChar c = clauDe(t.at(i));
      if (!lliure(c, finestraSencera)) continue;
      preses.push_back({c, &finestraSencera});
      a->setShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(c.unicode()))));
      a->setProperty(kPosicioTecla, i);
      if (filla) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      break;
    }
  }
  for (; n < sense.size(); ++n) assignar(sense.at(n));
}

QWidget* ControlMnemonic(QWidget* finestra, QKeyCombination tecla) {
  if (!finestra) return nullptr;
  const QList<Objectiu> o = objectius(finestra, tecla);
  return o.size() == 1 ? o.front().control : nullptr;
}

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

QString RotulAmbTecla(const QString& rotul, const QAction* a) {
  if (!a) return rotul;
  QString t = rotul;
  t.replace(QLatin1String("&"), QLatin1String("&&"));
  for (const QKeySequence& s : a->shortcuts()) {
    if (s.count() != 1 || s[0].keyboardModifiers() != Qt::AltModifier) continue;
    const QChar tecla(s[0].key());
    if (!lletraMnemonic(tecla)) continue;
    // The letter the key was given from, else the first one that matches.
    const QVariant donada = a->property(kPosicioTecla);
    qsizetype i = donada.isValid() ? donada.toLongLong() : -1;
    if (i < 0 || i >= rotul.size() || clauDe(rotul.at(i)) != tecla)
      i = rotul.indexOf(tecla, 0, Qt::CaseInsensitive);
    if (i < 0) continue;
    // Place i of the caption, past the ampersands doubled before it.
    return t.insert(i + rotul.left(i).count(u'&'), u'&');
  }
  return rotul;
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
