#include "shell/Comu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "data/BaseDades.h"
#include "data/Esquema.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"

namespace {

constexpr uint32_t kColorHistoric = 0x00000080u;  // dark red
constexpr uint32_t kColorEspaiTreball = 0x8000000Cu;
constexpr uint32_t kColorFonsDisseny = 0x00AC8D75u;
constexpr uint32_t kColorLletraDisseny = 0x8000000Eu;
constexpr uint32_t kColorResaltatDisseny = 0x0000FFFFu;
constexpr int kDigitsPerDefecte = 7;
constexpr char kPropFons[] = "colorFonsNumero";
constexpr char kPropLletra[] = "colorLletraNumero";

const QString kSenseEmpresa = QStringLiteral("*");

std::function<bool()>& pasClau() {
  static std::function<bool()> p;
  return p;
}

uint32_t numeroDe(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
         static_cast<uint32_t>(c.blue()) << 16;
}

// The system colours by index, as the palette roles that stand for them.
bool rolSistema(uint32_t index, QPalette::ColorRole* rol) {
  static const QPalette::ColorRole kRols[] = {
      QPalette::Button,           // 0 scroll bar
      QPalette::Dark,             // 1 desktop
      QPalette::Highlight,        // 2 active caption
      QPalette::Mid,              // 3 inactive caption
      QPalette::Window,           // 4 menu
      QPalette::Base,             // 5 window
      QPalette::Shadow,           // 6 window frame
      QPalette::WindowText,       // 7 menu text
      QPalette::Text,             // 8 window text
      QPalette::HighlightedText,  // 9 caption text
      QPalette::Window,           // 10 active border
      QPalette::Window,           // 11 inactive border
      QPalette::Dark,             // 12 application workspace
      QPalette::Highlight,        // 13 highlight
      QPalette::HighlightedText,  // 14 highlight text
      QPalette::Button,           // 15 button face
      QPalette::Mid,              // 16 button shadow
      QPalette::PlaceholderText,  // 17 grey text
      QPalette::ButtonText,       // 18 button text
      QPalette::WindowText,       // 19 inactive caption text
      QPalette::Light,            // 20 button highlight
      QPalette::Shadow,           // 21 3-D dark shadow
      QPalette::Midlight,         // 22 3-D light
      QPalette::ToolTipText,      // 23 tooltip text
      QPalette::ToolTipBase,      // 24 tooltip background
      QPalette::Window,           // 25 (unused)
      QPalette::Link,             // 26 hot-tracked item
      QPalette::Highlight,        // 27 active caption gradient
      QPalette::Mid,              // 28 inactive caption gradient
      QPalette::Highlight,        // 29 menu highlight
      QPalette::Window,           // 30 menu bar
  };
  if (index >= std::size(kRols)) return false;
  *rol = kRols[index];
  return true;
}

// A colour variable of the working state ("11308405       ") as a number.
bool colorDeText(const QString& text, uint32_t* numero) { return llegirColor(text, numero); }

bool posarFons(QWidget* w, uint32_t numero) {
  QColor c;
  if (!colorWindows(numero, &c)) return false;
  QPalette p = w->palette();
  p.setColor(w->backgroundRole(), c);
  w->setPalette(p);
  w->setProperty(kPropFons, QVariant::fromValue<quint32>(numero));
  return true;
}

bool posarLletra(QWidget* w, uint32_t numero) {
  QColor c;
  if (!colorWindows(numero, &c)) return false;
  QPalette p = w->palette();
  p.setColor(w->foregroundRole(), c);
  w->setPalette(p);
  w->setProperty(kPropLletra, QVariant::fromValue<quint32>(numero));
  return true;
}

// A child window that closes itself takes its frame in the MDI area with it.
// The close event is delivered here first, so that a window that refuses to
// close keeps its frame.
class VigilantFilla : public QObject {
 public:
  VigilantFilla(QMdiSubWindow* marc, QWidget* filla) : QObject(marc), marc_(marc) {
    filla->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override {
    if (e->type() != QEvent::Close || lliurant_) return false;
    lliurant_ = true;
    QCoreApplication::sendEvent(objecte, e);
    lliurant_ = false;
    if (e->isAccepted()) marc_->deleteLater();
    return true;
  }

 private:
  QMdiSubWindow* marc_;
  bool lliurant_ = false;
};

void obrirTemporal() {
  const QString cami = camiTemporal();
  if (data::esObert(data::kConnTemporal) && data::bd(data::kConnTemporal).databaseName() == cami)
    return;
  // Scratch data only: a missing file is made anew.
  if (QFileInfo::exists(cami) ? data::obrir(data::kConnTemporal, cami)
                              : data::crear(data::kConnTemporal, cami))
    data::crearEsquemaTemporal(data::bd(data::kConnTemporal));
}

// A database of the books made by an earlier version gets the tables and
// indexes added since; a file that holds none of our tables is left alone,
// so that choosing a foreign database still fails.
void completarEsquema(QSqlDatabase db, const QString& taulaPropia,
                      bool (*crear)(QSqlDatabase, QString*)) {
  if (data::columnesDe(db, taulaPropia).isEmpty()) return;
  crear(db, nullptr);
}

// Steps 1 to 6: the databases, the working company and its options. False on
// any failure, with the state reached so far left as it is.
bool obrirIDadesEmpresa(bool* empresaTrobada, QString* motiu) {
  EstatTreball& e = estat();
  *empresaTrobada = false;
  if (!data::obrir(data::kConnComptabilitat, e.CamiComptabilitat, motiu)) return false;
  if (!data::obrir(data::kConnFacturacio, e.CamiFacturacio, motiu)) return false;
  completarEsquema(e.BDComptabilitat(), QStringLiteral("Pla"), data::crearEsquemaComptabilitat);
  completarEsquema(e.BDFacturacio(), QStringLiteral("Empreses"), data::crearEsquemaFacturacio);
  obrirTemporal();

  // The options belong to the company read below: none is kept from the one before.
  e.AmbCentresCost = false;
  HabilitarCentresCost(false);

  e.Sql = QStringLiteral(
      "SELECT \"Nom\", \"DígitsComptabilitat\", \"DadesEmpresa\" FROM \"Empreses\" "
      "WHERE \"Empresa\" = ?");
  QSqlQuery q(e.BDFacturacio());
  if (!q.prepare(e.Sql))
    return data::falla(motiu, data::textError(q.lastError(), e.BDFacturacio()));
  if (!data::executar(q, {e.Empresa}, motiu)) return false;
  if (!q.next()) {
    e.NomEmpresa = kSenseEmpresa;
    return true;
  }
  // A company without a name cannot be worked on.
  if (q.value(0).isNull()) return false;
  e.NomEmpresa = q.value(0).toString();
  e.DigitsComptabilitat =
      static_cast<int16_t>(q.value(1).isNull() ? kDigitsPerDefecte : q.value(1).toInt());
  e.DadesEmpresa = q.value(2).isNull() ? e.Empresa : q.value(2).toInt();
  *empresaTrobada = true;
  q.finish();

  QSqlQuery o(e.BDComptabilitat());
  if (!o.prepare(QStringLiteral("SELECT \"CentreCost\" FROM \"Opcions\" WHERE \"Empresa\" = ?")))
    return data::falla(motiu, data::textError(o.lastError(), e.BDComptabilitat()));
  if (!data::executar(o, {e.Empresa}, motiu)) return false;
  // No row, or an empty field, reads as not set.
  if (o.next()) {
    e.AmbCentresCost = o.value(0).toBool();
    HabilitarCentresCost(e.AmbCentresCost);
  }
  return true;
}

void estatErrorBasesDades(const QString& motiu = QString()) {
  QApplication::beep();
  // Books held by another workstation are no wrong choice: the box says so.
  Missatge(QMessageBox::Critical, QStringLiteral("Error de selecció de base de dades"),
           motiu.startsWith(data::kMissatgeBloqueig)
               ? motiu
               : QStringLiteral(
                     "S´ha d'escollir de nou la Base de Dades. Nom, camí o tipus incorrecte"));
  if (MDIPrincipal* m = MDIPrincipal::instancia()) {
    m->setArxiu(false);
    m->setMenusTreball(false);
  }
}

// The first control of `finestra` that Tab reaches; of a group of radio
// buttons, the one that is checked.
QWidget* primerControl(QWidget* finestra) {
  const auto usable = [finestra](QWidget* w) {
    return w->isVisibleTo(finestra) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
  };
  QWidget* primer = nullptr;
  for (QWidget* w = finestra->nextInFocusChain(); w && w != finestra; w = w->nextInFocusChain()) {
    if (finestra->isAncestorOf(w) && usable(w)) {
      primer = w;
      break;
    }
  }
  auto* r = qobject_cast<QRadioButton*>(primer);
  if (!r || r->isChecked()) return primer;
  QAbstractButton* marcat = r->group() ? r->group()->checkedButton() : nullptr;
  if (!marcat && r->autoExclusive() && r->parentWidget())
    for (QRadioButton* g :
         r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (g->autoExclusive() && g->isChecked()) marcat = g;
  return marcat && usable(marcat) ? marcat : primer;
}

// A window shown for the first time that chose no control starts on its
// first one. Set while hidden, it is the control Qt gives the focus to.
void focusInicial(QWidget* finestra) {
  if (finestra->isVisible() || finestra->focusWidget()) return;
  if (QWidget* c = primerControl(finestra)) c->setFocus(Qt::OtherFocusReason);
}

}  // namespace

bool ObrirBasesDades() {
  EstatTreball& e = estat();
  bool trobada = false;
  QString motiu;
  if (!obrirIDadesEmpresa(&trobada, &motiu)) {
    estatErrorBasesDades(motiu);
    return false;
  }
  PosarTitolIFons();
  // Said once here, rather than by the first save that fails.
  for (const QSqlDatabase& db : {e.BDComptabilitat(), e.BDFacturacio()})
    if (data::nomesLectura(db))
      Missatge(QMessageBox::Warning, QStringLiteral("Tessimor"), data::missatgeNomesLectura(db));
  MDIPrincipal* m = MDIPrincipal::instancia();
  if (m) m->setArxiu(true);
  if (e.NomEmpresa == kSenseEmpresa) {
    if (m) m->setMenusTreball(false);
    return true;
  }
  if (m) m->setMenusTreball(true);
  if (!CarregarMoneda()) {
    estatErrorBasesDades();
    return false;
  }
  if (pasClau())
    pasClau()();
  else
    DemanarClau();
  return true;
}

namespace {

// The open windows of the program but the main one, the MDI children first.
QList<QPointer<QWidget>> finestresObertes() {
  QWidget* principal = FinestraPrincipal();
  QList<QPointer<QWidget>> obertes;
  if (auto* m = MDIPrincipal::instancia())
    for (QMdiSubWindow* s : m->area()->subWindowList(QMdiArea::CreationOrder)) obertes << s;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == principal || !w->isVisible()) continue;
    const Qt::WindowType tipus = w->windowType();
    if (tipus != Qt::Window && tipus != Qt::Dialog && tipus != Qt::Tool) continue;
    obertes << w;
  }
  return obertes;
}

}  // namespace

void TancarFormularis() {
  for (const QPointer<QWidget>& w : finestresObertes())
    if (w) w->close();
}

bool TancarAltresFormularis(const QWidget* excepte) {
  bool tancades = true;
  for (const QPointer<QWidget>& w : finestresObertes()) {
    if (!w || w == excepte || w->isAncestorOf(excepte)) continue;
    if (!w->close()) tancades = false;
  }
  return tancades;
}

bool CarregarMoneda(QString* error) {
  EstatTreball& e = estat();
  QSqlQuery q(e.BDFacturacio());
  if (!q.prepare(QStringLiteral("SELECT \"MonedaTreball\", \"DecimalsTreball\" FROM \"Moneda\"")) ||
      !data::executar(q, {}, error)) {
    if (error && error->isEmpty()) *error = q.lastError().text();
    return false;
  }
  if (!q.next()) return true;
  e.MonedaTreball = q.value(0).toString();
  e.DecimalsTreball = static_cast<int16_t>(q.value(1).toInt());
  return true;
}

QString TitolCompte(const QString& codi) {
  EstatTreball& e = estat();
  e.Sql = QStringLiteral(
      "SELECT \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND \"Codi\" = ? AND "
      "\"AnyTreball\" = ?");
  return data::valor(e.BDComptabilitat(), e.Sql, {e.Empresa, codi, e.AnyTreball}, QString())
      .toString();
}

bool colorWindows(uint32_t numero, QColor* color) {
  if (numero & 0x80000000u) {
    QPalette::ColorRole rol;
    if ((numero & 0x7F000000u) != 0 || !rolSistema(numero & 0x00FFFFFFu, &rol)) return false;
    *color = QApplication::palette().color(QPalette::Active, rol);
    return true;
  }
  if (numero & 0xFF000000u) return false;
  *color = QColor(numero & 0xFF, (numero >> 8) & 0xFF, (numero >> 16) & 0xFF);
  return true;
}

void PosarColorFons(QWidget* control, uint32_t numero) {
  if (control) posarFons(control, numero);
}

void PosarColorLletra(QWidget* control, uint32_t numero) {
  if (control) posarLletra(control, numero);
}

uint32_t ColorFonsDe(const QWidget* control) {
  const QVariant v = control->property(kPropFons);
  if (v.isValid()) return v.value<quint32>();
  return numeroDe(control->palette().color(control->backgroundRole()));
}

uint32_t ColorLletraDe(const QWidget* control) {
  const QVariant v = control->property(kPropLletra);
  if (v.isValid()) return v.value<quint32>();
  return numeroDe(control->palette().color(control->foregroundRole()));
}

void AplicarColors(QWidget* finestra) {
  if (!finestra) return;
  const EstatTreball& e = estat();
  uint32_t fons = 0, lletra = 0, resaltat = 0;
  const bool hiHaFons = colorDeText(e.ColorFons, &fons);
  const bool hiHaLletra = colorDeText(e.ColorLletra, &lletra);
  const bool hiHaResaltat = colorDeText(e.ColorResaltat, &resaltat);

  if (hiHaFons && ColorFonsDe(finestra) == kColorFonsDisseny) {
    posarFons(finestra, fons);
    finestra->setAutoFillBackground(true);
  }
  // Each step reads the colours as the step before left them.
  for (QWidget* c : finestra->findChildren<QWidget*>()) {
    if (hiHaFons) {
      if (c->objectName() == QStringLiteral("Animació")) posarFons(c, fons);
      if (ColorFonsDe(c) == kColorFonsDisseny) posarFons(c, fons);
    }
    if (hiHaLletra && ColorLletraDe(c) == kColorLletraDisseny) posarLletra(c, lletra);
    if (hiHaResaltat && ColorLletraDe(c) == kColorResaltatDisseny) posarLletra(c, resaltat);
  }
}

QWidget* FinestraPrincipal() { return MDIPrincipal::instancia(); }

void MostrarFilla(QWidget* finestra) {
  if (!finestra) return;
  const bool propia = finestra->property(kPosicioPropia).toBool();
  MDIPrincipal* m = MDIPrincipal::instancia();
  // Dialogs open over the main window at the centre of the screen.
  if (!m || qobject_cast<QDialog*>(finestra)) {
    if (!finestra->testAttribute(Qt::WA_DeleteOnClose))
      finestra->setAttribute(Qt::WA_DeleteOnClose);
    if (m && !finestra->parentWidget())
      finestra->setParent(m, finestra->windowFlags() | Qt::Dialog);
    finestra->adjustSize();
    if (!propia) {
      const QScreen* s = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
      const QRect r = s->availableGeometry();
      const QSize mida = finestra->frameGeometry().size();
      const int amunt = qobject_cast<QDialog*>(finestra) ? 0 : pixels(800);
      finestra->move(r.x() + (r.width() - mida.width()) / 2,
                     r.y() + qMax(0, (r.height() - mida.height()) / 2 - amunt));
    }
    focusInicial(finestra);
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
    return;
  }
  auto* sub = qobject_cast<QMdiSubWindow*>(finestra->parentWidget());
  if (!sub) {
    const QPoint posicio = finestra->pos();
    // A window that set its own size keeps it: the frame's fit to the size
    // hint would clip its grids and texts.
    const QSize fixada = finestra->testAttribute(Qt::WA_Resized) ? finestra->size() : QSize();
    sub = m->area()->addSubWindow(finestra);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    new VigilantFilla(sub, finestra);
    sub->adjustSize();
    if (fixada.isValid())
      sub->resize(sub->size() - finestra->size() + finestra->size().expandedTo(fixada));
    const QSize a = m->area()->viewport()->size();
    if (propia)
      sub->move(posicio);
    else
      sub->move(qMax(0, (a.width() - sub->width()) / 2),
                qMax(0, (a.height() - sub->height()) / 2 - pixels(800)));
  }
  focusInicial(finestra);
  sub->show();
  // A frame made wider than a window of fixed width (its caption asks for
  // room) is filled by the window, in its own colours, not by an empty band.
  if (finestra->minimumWidth() == finestra->maximumWidth() &&
      sub->contentsRect().width() > finestra->width())
    finestra->setFixedWidth(sub->contentsRect().width());
  finestra->show();
  m->area()->setActiveSubWindow(sub);
  // Once a menu that opened it has handed the focus back: the keys typed go
  // to the new window, whatever had the focus before.
  QTimer::singleShot(0, finestra, [f = QPointer<QWidget>(finestra)] {
    if (!f || !f->isVisible() || QApplication::activeModalWidget() ||
        f->isAncestorOf(QApplication::focusWidget()))
      return;
    auto* marc = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    if (marc && marc->mdiArea() && marc->mdiArea()->activeSubWindow() != marc) return;
    // The control the window chose keeps it; else its first control.
    if (QWidget* triat = f->focusWidget(); triat && triat->isVisible() && triat->isEnabled()) {
      triat->setFocus(Qt::OtherFocusReason);
      return;
    }
    if (QWidget* w = primerControl(f)) w->setFocus(Qt::OtherFocusReason);
  });
}

QWidget* FinestraOberta(const QString& titol) {
  MDIPrincipal* m = MDIPrincipal::instancia();
  if (m) {
    for (QMdiSubWindow* s : m->area()->subWindowList(QMdiArea::CreationOrder)) {
      // A frame already closed waits only for its deletion.
      QWidget* w = s->widget();
      if (w && !s->isHidden() && w->windowTitle() == titol) return w;
    }
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == m || !w->isVisible()) continue;
    if (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog) continue;
    if (w->windowTitle() == titol) return w;
  }
  return nullptr;
}

void MarcaModeEspecial(bool especial) {
  if (MDIPrincipal* m = MDIPrincipal::instancia()) m->setMarcaEspecial(especial);
}

void PosarTitolIFons() {
  MDIPrincipal* m = MDIPrincipal::instancia();
  if (!m) return;
  const EstatTreball& e = estat();
  QColor fons;
  colorWindows(e.esHistoric() ? kColorHistoric : kColorEspaiTreball, &fons);
  m->area()->setColor(fons);
  const QString etiqueta = e.esHistoric() ? QStringLiteral("(HISTORIC Comptabilitat)") : QString();
  m->setWindowTitle(QStringLiteral("Tessimor - ") + e.NomEmpresa + QStringLiteral("   ") +
                    etiqueta + QStringLiteral(" EXERCICI ") + QString::number(e.AnyTreball));
}

void CarregarFons() {
  MDIPrincipal* m = MDIPrincipal::instancia();
  if (!m) return;
  QImageReader lector(camiFons());
  lector.setDecideFormatFromContent(true);
  const QImage imatge = lector.read();
  m->area()->setImatge(imatge.isNull() ? QPixmap() : QPixmap::fromImage(imatge));
}

void HabilitarCentresCost(bool actiu) {
  if (MDIPrincipal* m = MDIPrincipal::instancia()) m->setCentresCost(actiu);
}

EmpresaActiva ComprovarEmpresaActiva() {
  EstatTreball& e = estat();
  if (!data::esObert(data::kConnFacturacio)) return EmpresaActiva::Error;
  QSqlQuery q(e.BDFacturacio());
  if (!q.prepare(QStringLiteral("SELECT \"TipusMoneda\", \"DígitsComptabilitat\", "
                                "\"DadesEmpresa\" FROM \"Empreses\" WHERE \"Empresa\" = ?")) ||
      !data::executar(q, {e.Empresa}))
    return EmpresaActiva::Error;
  EmpresaActiva resultat = EmpresaActiva::Trobada;
  if (q.next()) {
    e.MonedaTreball = q.value(0).toString();
    // An empty field keeps the value ObrirBasesDades gave.
    if (!q.value(1).isNull()) e.DigitsComptabilitat = static_cast<int16_t>(q.value(1).toInt());
    if (!q.value(2).isNull()) {
      const int dades = q.value(2).toInt();
      e.DadesEmpresa = dades == 0 ? e.Empresa : dades;
    }
  } else {
    bool ok = false;
    const int files =
        data::valor(e.BDFacturacio(), QStringLiteral("SELECT COUNT(*) FROM \"Empreses\""))
            .toInt(&ok);
    if (!ok) return EmpresaActiva::Error;
    resultat = files > 0 ? EmpresaActiva::NoActiva : EmpresaActiva::SenseEmpreses;
    e.MonedaTreball = QStringLiteral("Pts");
    e.DigitsComptabilitat = kDigitsPerDefecte;
  }
  if (e.DigitsComptabilitat < 5) e.DigitsComptabilitat = kDigitsPerDefecte;
  return resultat;
}

void setPasClau(std::function<bool()> pas) { pasClau() = std::move(pas); }

int AmpladaTitol(const QWidget* finestra) {
  QFont lletra = QApplication::font("QMdiSubWindowTitleBar");
  lletra.setBold(true);
  const int barra = finestra->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return QFontMetrics(lletra).horizontalAdvance(finestra->windowTitle()) + 5 * barra;
}
