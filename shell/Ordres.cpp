#include "shell/Ordres.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>

#include "data/BaseDades.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

namespace {

const QString kTitol = QStringLiteral("Tessimor");
const QString kPreguntaSortir = QStringLiteral("Segur de tancar el programa Tessimor");

// Answers kept in the shared counter use the numbers the rest of the program
// reads there.
constexpr int16_t kRespostaSi = 6;
constexpr int16_t kRespostaNo = 7;

struct Ordre {
  QString titol;
  bool guardada;
  std::function<void()> accio;
};

struct Boto {
  QString clau;
  QString consell;
  std::function<void()> accio;
};

std::function<void()>& finalitzador() {
  static std::function<void()> f;
  return f;
}

QHash<QString, QPointer<QWidget>>& instancies() {
  static QHash<QString, QPointer<QWidget>> i;
  return i;
}

ObridorLlista& obridorLlista() {
  static ObridorLlista o;
  return o;
}

std::function<void()> mostrar(const char* nom) {
  return [n = QString::fromUtf8(nom)] { MostrarPerDefecte(n); };
}

std::function<void()> activar(const char* titol, const char* nom, const char* mode) {
  return [t = QString::fromUtf8(titol), n = QString::fromUtf8(nom), m = QString::fromUtf8(mode)] {
    ActivarFinestra(t, n, m);
  };
}

std::function<void()> llista(const char* ordre) {
  return [o = QString::fromUtf8(ordre)] { ObrirLlista(parametresLlista(o)); };
}

// Main window's width minus the converter's and a margin; top edge at 0.
void mostrarConversions() {
  QWidget* w = MostrarPerDefecte(QStringLiteral("Conversions"));
  if (!w) return;
  QWidget* marc = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  if (!marc) marc = w;
  const int amplada = qMax(pixels(2790), AmpladaTitol(w));
  marc->resize(amplada, pixels(1995));
  const QWidget* principal = FinestraPrincipal();
  const int ample = principal ? principal->width() : marc->screen()->availableGeometry().width();
  marc->move(ample - amplada - pixels(200), 0);
}

void preguntarSortir() {
  const int r = Missatge(QMessageBox::Information, kTitol, kPreguntaSortir,
                         QMessageBox::Yes | QMessageBox::No);
  estat().Comptador = r == QMessageBox::Yes ? kRespostaSi : kRespostaNo;
  if (r == QMessageBox::Yes) FinalitzarPrograma();
}

const QList<Ordre>& ordres() {
  static const QList<Ordre> o = {
      {QStringLiteral("Especi&ficar empresa"), true, mostrar("TriaEmpresa")},
      {QStringLiteral("&Entrada i Edició"), true, llista("&Entrada i Edició")},
      {QStringLiteral("&Sortir"), true, [] { FinalitzarPrograma(); }},
      {QStringLiteral("Manteniment &Pla Comptable"), true, mostrar("Pla")},
      {QStringLiteral("&Masses Patrimonials"), true, mostrar("MP")},
      {QStringLiteral("&Assentaments"), true, mostrar("Assentaments")},
      {QStringLiteral("Llibre &Diari"), true, activar("Llibre Diari", "Diari", "Diari")},
      {QStringLiteral("Control de &Cartera"), false, mostrar("Cartera")},
      {QStringLiteral("Llibre &Major"), true, activar("Llibre Major", "Diari", "Major")},
      {QStringLiteral("Balanç de &Sumes i Saldos"), true,
       [] { EngegarPerDefecte(QStringLiteral("BSS"), QStringLiteral("BSS")); }},
      {QStringLiteral("Balanç de Situació (Actiu/Passiu)"), true,
       activar("Balanç de Situació (Actiu/Passiu)", "BAP", "BAP")},
      {QStringLiteral("Balanç d'Explotació (Pèrdues/Guanys)"), true,
       activar("Balanç d'Explotació (Pèrdues i Guanys)", "BAP", "BPG")},
      {QStringLiteral("&Regularització, Tancament i Inici"), true, mostrar("TFiAny")},
      {QStringLiteral("Balanç de &Situació Anual"), false,
       activar("Balanç de Situació (Actiu/Passiu) Anual", "BAnuals", "BAP")},
      {QStringLiteral("Balanç d'&Explotació Anual"), false,
       activar("Balanç d'Explotació (Pèrdues i Guanys) Anual", "BAnuals", "BPG")},
      {QStringLiteral("&Departaments"), true, llista("&Departaments")},
      {QStringLiteral("&Projectes"), true, llista("&Projectes")},
      {QStringLiteral("&Centres de Cost"), true, llista("&Centres de Cost")},
      {QStringLiteral("&Resums per Centres de Cost"), false, mostrar("BCC")},
      {QStringLiteral("Llistat Factures &Vendes"), true,
       activar("Llistat Factures Vendes", "InformesFactures", "IVARepercutit")},
      {QStringLiteral("Llistat Factures &Compres"), true,
       activar("Llistat Factures Compres", "InformesFactures", "IVASuportat")},
      {QStringLiteral("Llibre d'&Ingressos"), true,
       activar("Llibre Ingressos", "InformesFactures", "Ingressos")},
      {QStringLiteral("Llibre de &Despeses"), true,
       activar("Llibre Despeses", "InformesFactures", "Despeses")},
      {QStringLiteral("Assentaments &Patro"), true, llista("Assentaments &Patro")},
      {QStringLiteral("Regenerador de &Balanços"), true, mostrar("RegBal")},
      {QStringLiteral("Regenerador d'&Assentaments"), true, mostrar("RegAss")},
      {QStringLiteral("&Buscar Assentaments"), false, mostrar("BuscarCriteris")},
      {QStringLiteral("Passar dades a històric"), true, mostrar("EsborrarAnysAnteriors")},
      {QStringLiteral("&Opcions ..."), false, mostrar("Opcions")},
      {QStringLiteral("Copia de seguretat"), true, mostrar("Copia")},
      {QStringLiteral("Assistent per llistats personalitzats"), false, mostrar("ImprimirTaules")},
      {QStringLiteral("Configuració"), false, mostrar("Configuracio")},
      {QStringLiteral("&Sobre ..."), false, mostrar("Sobre")},
  };
  return o;
}

const Ordre* ordre(const QString& titol) {
  for (const Ordre& o : ordres())
    if (o.titol == titol) return &o;
  return nullptr;
}

std::function<void()> comMenu(const char* titol) {
  return [t = QString::fromUtf8(titol)] { ordre(t)->accio(); };
}

const QList<Boto>& botons() {
  static const QList<Boto> b = {
      {QStringLiteral("Apunts"), QStringLiteral("Control d'assentaments"), mostrar("Assentaments")},
      {QStringLiteral("PGC"), QStringLiteral("Pla general comptable"), mostrar("Pla")},
      {QStringLiteral("Diari"), QStringLiteral("LlibreDiari"), comMenu("Llibre &Diari")},
      {QStringLiteral("AP"), QStringLiteral("Balanç de situació o Actiu/Passiu"),
       comMenu("Balanç de Situació (Actiu/Passiu)")},
      {QStringLiteral("PG"), QStringLiteral("Balanç d'explotació o de Pèrdues i Guanys"),
       comMenu("Balanç d'Explotació (Pèrdues/Guanys)")},
      {QStringLiteral("BSS"), QStringLiteral("Balanç de sumes i saldos"),
       comMenu("Balanç de &Sumes i Saldos")},
      {QStringLiteral("Major"), QStringLiteral("Llibre Major"), comMenu("Llibre &Major")},
      {QStringLiteral("BuscarC"), QStringLiteral("Buscar assentaments amb criteris"),
       mostrar("BuscarCriteris")},
      {QStringLiteral("Conversio"),
       QStringLiteral("Conversió de moneda de treball a moneda de ref."), mostrarConversions},
      {QStringLiteral("Sortir"), QStringLiteral("Sortir "), preguntarSortir},
  };
  return b;
}

}  // namespace

bool executarMenu(const QString& titol) {
  const Ordre* o = ordre(titol);
  if (!o) return false;
  if (o->guardada && estat().Ocupat) return true;
  o->accio();
  return true;
}

bool executarBoto(const QString& clau) {
  for (const Boto& b : botons()) {
    if (b.clau != clau) continue;
    if (!estat().Ocupat) b.accio();
    return true;
  }
  return false;
}

QStringList ordresMenu() {
  QStringList l;
  for (const Ordre& o : ordres()) l << o.titol;
  return l;
}

QStringList botonsBarra() {
  QStringList l;
  for (const Boto& b : botons()) l << b.clau;
  return l;
}

QString consellBoto(const QString& clau) {
  for (const Boto& b : botons())
    if (b.clau == clau) return b.consell;
  return {};
}

bool ignoraOcupat(const QString& titol) {
  const Ordre* o = ordre(titol);
  return o && !o->guardada;
}

QWidget* InstanciaPerDefecte(const QString& nom) { return instancies().value(nom); }

QWidget* MostrarPerDefecte(const QString& nom) {
  if (QWidget* w = InstanciaPerDefecte(nom)) {
    EnfocarFinestra(w);
    return w;
  }
  return EngegarPerDefecte(nom, QString());
}

QWidget* EngegarPerDefecte(const QString& nom, const QString& mode) {
  if (QPointer<QWidget> w = InstanciaPerDefecte(nom)) {
    // Engegar again sets the caption and keeps what the user typed.
    if (!mode.isNull())
      QMetaObject::invokeMethod(w, "Engegar", Qt::DirectConnection, Q_ARG(QString, mode));
    if (w) EnfocarFinestra(w);
    return w;
  }
  QPointer<QWidget> w = crearFinestra(nom, mode);
  if (!w) return nullptr;
  // A modal window has already run and closed inside its Engegar.
  if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()) return nullptr;
  instancies().insert(nom, w);
  MostrarFilla(w);
  return w;
}

QWidget* ActivarFinestra(const QString& titol, const QString& nom, const QString& mode) {
  if (QWidget* oberta = FinestraOberta(titol)) {
    EnfocarFinestra(oberta);
    return oberta;
  }
  QPointer<QWidget> w = crearFinestra(nom, mode);
  if (!w) return nullptr;
  if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()) return nullptr;
  MostrarFilla(w);
  return w;
}

void ObrirLlista(const ParametresLlista& p) {
  if (QWidget* oberta = FinestraOberta(p.Titol)) {
    EnfocarFinestra(oberta);
    return;
  }
  estat().Sql = p.SQL;
  obrirLlistaTaules(p);
}

ParametresLlista parametresLlista(const QString& titol) {
  const QVariantList empresa{estat().Empresa};
  ParametresLlista p;
  if (titol == QStringLiteral("&Entrada i Edició")) {
    // Every company, whatever the working one.
    p = {QStringLiteral("SELECT \"Empresa\" AS \"Emp\",\"Empresa\",\"Nom\",\"NIF\",\"Telèfon\","
                        "\"Fax\",\"Notes\" FROM \"Empreses\""),
         {},
         QStringLiteral("Nom"),
         6,
         {0, 800, 3800, 1200, 1200, 1200, 2000},
         QStringLiteral("Empreses"),
         QStringLiteral("Empreses"),
         data::kConnFacturacio};
  } else if (titol == QLatin1String("&Departaments")) {
    p = {QStringLiteral("SELECT \"Empresa\",\"Codi\",\"Departament\" FROM \"Departaments\" "
                        "WHERE \"Empresa\" = ?"),
         empresa,
         QStringLiteral("Codi"),
         2,
         {0, 1000, 9000, 0, 0, 0, 0},
         QStringLiteral("Departaments"),
         QStringLiteral("Departaments"),
         data::kConnComptabilitat};
  } else if (titol == QLatin1String("&Projectes")) {
    p = {QStringLiteral("SELECT \"Empresa\",\"Projecte\",\"Descripcio\",\"Pressupost\",\"Tipus\","
                        "\"PDespeses\" AS \"Despeses\",\"PIngressos\" AS \"Ingressos\" FROM "
                        "\"Projectes\" WHERE \"Empresa\" = ?"),
         empresa,
         QStringLiteral("Codi"),
         6,
         {0, 1000, 4000, 1200, 1200, 1200, 1200},
         QStringLiteral("Projectes"),
         QStringLiteral("Projectes"),
         data::kConnComptabilitat};
  } else if (titol == QLatin1String("&Centres de Cost")) {
    p = {QStringLiteral("SELECT \"Empresa\",\"CentreCost\" AS \"Codi Centre Cost\",\"Nom\" AS "
                        "\"Descripció Centre de Cost\",\"DataAlta\" AS \"Data Alta\",\"DataBaixa\" "
                        "AS \"Data Baixa\",\"Estat\" FROM \"Centres Cost\" WHERE \"Empresa\" = ?"),
         empresa,
         QStringLiteral("Nom"),
         5,
         {0, 2000, 4500, 1200, 1200, 1600, 0},
         QStringLiteral("Centres Cost"),
         QStringLiteral("CentresCost"),
         data::kConnComptabilitat};
  } else if (titol == QLatin1String("Assentaments &Patro")) {
    // Templates belong to no company.
    p = {QStringLiteral("SELECT \"Patro\" AS \"NP\",\"Patro\",\"Descripcio\" FROM \"Patrons\" "
                        "GROUP BY \"Patro\",\"Descripcio\" "),
         {},
         QStringLiteral("Descripcio"),
         2,
         {0, 1000, 9000, 0, 0, 0, 0},
         QStringLiteral("Patrons"),
         QStringLiteral("Patrons"),
         data::kConnComptabilitat};
  }
  return p;
}

bool obrirLlistaTaules(const ParametresLlista& p) {
  return obridorLlista() ? obridorLlista()(p) : false;
}

bool registrarLlistaTaules(ObridorLlista obridor) {
  obridorLlista() = std::move(obridor);
  return true;
}

void EnfocarFinestra(QWidget* finestra) {
  if (!finestra) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(finestra->parentWidget())) {
    if (sub->isMinimized()) sub->showNormal();
    sub->show();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    finestra->setFocus(Qt::OtherFocusReason);
    return;
  }
  finestra->show();
  finestra->raise();
  finestra->activateWindow();
}

void FinalitzarPrograma() {
  if (finalitzador()) {
    finalitzador()();
    return;
  }
  QCoreApplication::exit(0);
}

void setFinalitzador(std::function<void()> f) { finalitzador() = std::move(f); }
