#pragma once
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "journal/Assentament.h"
#include "journal/EntrarFactura.h"
#include "shell/Buscar.h"

class CaixaData;
class PicBuscar;
class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableWidget;
class QToolBar;
class QToolButton;

// What the journal window hands the cost-centre window of one line.
struct PeticioEntradaCC {
  int32_t Row = 0;  // the line's distribution number in the window
  QString Subc;
  QString Descripcio;
  double Impo = 0;
  QDate dat;
};

// The cost-centre distribution window of a line: opens modally over the
// journal window `pare` and edits the distribution numbered p.Row in
// `repartiments`, the distributions that the journal window keeps for its own
// entry. Registered by the distribution window; until it is, the journal
// numbers its lines but opens nothing.
using ObridorEntradaCC = std::function<void(QWidget* pare, RepartimentsAssentament& repartiments,
                                            const PeticioEntradaCC& p)>;
void registrarEntradaCC(ObridorEntradaCC obridor);
ObridorEntradaCC obridorEntradaCC();  // the one registered (tests put it back)

// Lookups of the grid. Tests answer them without the modal dialog; an empty
// function restores the dialog.
using BuscadorAssentaments = std::function<QString(const ParametresBuscar& p, QWidget* pare)>;
void setBuscadorAssentaments(BuscadorAssentaments buscador);

// The up-down control beside the entry number.
class ControlAmuntAvall : public QWidget {
  Q_OBJECT
 public:
  explicit ControlAmuntAvall(QWidget* pare = nullptr);
 signals:
  void amunt();
  void avall();
};

// The journal-entry window: one default instance shown by the main window,
// and further instances that show one stored entry through Engegar.
class Assentaments : public QWidget, public FinestraFactura {
  Q_OBJECT
 public:
  explicit Assentaments(QWidget* pare = nullptr);
  ~Assentaments() override;

  // Shows entry `Ass` (0: a new entry) of the official or, with `Espe`, the
  // special series.
  Q_INVOKABLE void Engegar(int32_t Ass, bool Espe);
  // The default instance, null when the main window has not opened it.
  static Assentaments* perDefecte();

  // Procedures of the window.
  void NouAssentament();
  void ModeEdicio();
  void ModeConsulta();
  void CarregarAssentament();
  void DesarAssentament();
  void CalcularSumes();
  void ComprovarSubcompte(const QString& Subc);
  void ComprovarProjecte(const QString& Projecte);
  void QuadrarLinia();
  // Fills the grid from a template the user picks; false when none was taken.
  bool CarregarPatro();

  // Shows stored entry `numero` of the window's series.
  void carregarNumero(int32_t numero);

  // Grid access for the invoice and template procedures. Rows are counted as
  // the grid shows them: 0 the title row, lines from 1; files() is the row
  // count with the title row.
  QTableWidget* graella() const { return gdLinies_; }
  int files() const;
  void setFiles(int files);
  int filaActual() const;
  int columnaActual() const;
  void setCelaActual(int fila, int columna);
  QString cela(int fila, int columna) const;
  void setCela(int fila, int columna, const QString& text);
  LiniaAssentament linia(int fila) const;
  QList<LiniaAssentament> linies() const;  // lines 1 to files() - 1
  // Gives line `fila` a distribution number when it has none; returns it.
  int32_t numeroDistribucio(int fila);
  // The distribution rows of the entry shown, by distribution number.
  RepartimentsAssentament& repartiments() { return repartiments_; }
  // The invoice box's number.
  void setFactura(const QString& numero);
  // An accepted invoice's lines, from row `fila` (its customer or supplier
  // line) on. They take the place of the invoice's own lines only: that row
  // and, for an invoice already in the grid, the rows below it that carry
  // its number. The entry's other lines stay, after the invoice's; the grid
  // ends with one blank line, which becomes current.
  void escriureLiniesFactura(int fila, const QList<QStringList>& linies);

  // Window state.
  QString tipusAss() const { return TipusAss_; }
  bool oficial() const { return Oficial_; }
  bool assNou() const { return AssNou_; }
  bool modificable() const { return Modificable_; }
  bool canvis() const { return Canvis_; }
  bool desant() const { return Desant_; }
  int32_t numeroCarregat() const { return NumeroCarregat_; }
  bool editorObert() const { return editorObert_; }

  // FinestraFactura
  QString subcompteLinia1() const override;
  QString facturaLinia1() const override;
  QDate dataAssentament() const override;
  bool especial() const override;
  void ferLinia1Actual() override;
  void setEsClient(bool esClient) override { FacturaClient_ = esClient; }
  void calcularSumes() override { CalcularSumes(); }
  void tornarAGraella() override;
  QWidget* finestra() override { return this; }

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // Window (Assentaments.cpp)
  void construir();
  void PrepararGraella();
  void primeraActivacio();
  void ordre(const QString& clau);
  void ordreGuardar();
  void ordreEsborrar();
  void ordreAnular();
  void ordreCopiar(bool esborrar);
  void ordreEnganxar();
  void ordreSortir();
  void sortirNumero();
  void sortirData();
  void canviSerie();
  void canviInicial();
  void editar(bool avisCobraments);
  void amuntAvall(bool amunt);
  void setEstat(const QString& text);
  void mostrarTipus();
  void tancar();

  // Grid and line commands (AssentamentsGraella.cpp)
  bool editable(int fila, int columna) const;
  void canviCela(int fila, int columna, int filaAnterior, int columnaAnterior);
  bool teclaGraella(QKeyEvent* k);
  bool caracterGraella(QString k);
  bool teclaEditor(QKeyEvent* k);
  void obrirEditor();
  void tancarEditor(bool comprovar = true);
  void enterGraella();
  void buscar(int index);
  void clicGraella();
  void menuLinia(const QPoint& punt);
  void inserirFila(int fila, const QStringList& celes);
  void eliminarFila(int fila);
  void numerarFiles();
  void teclaQuadrar(bool editor);
  void obrirEntradaCC(int fila, double import);
  void tipusPremut(int index);
  void premerTipus(int index);
  void aplicarTipus(int index);  // the type of button `index`, shown and taken
  static int botoDeTipus(const QString& tipus);
  bool hiHaTextEntrat() const;  // some line holds anything typed
  void entrarFactura();
  void pintarCela(int fila, int columna, bool actual);
  QStringList celesFila(int fila) const;

  // Controls
  QToolBar* Toolbar1_ = nullptr;
  QLineEdit* teAssentament_ = nullptr;
  ControlAmuntAvall* udAss_ = nullptr;
  QToolButton* ckOficial_ = nullptr;
  std::array<QToolButton*, 4> obTipusAss_{};
  CaixaData* teData_ = nullptr;
  QLabel* lbEstat_ = nullptr;
  QToolButton* btEditar_ = nullptr;
  QCheckBox* ckInicial_ = nullptr;
  QFrame* picFactura_ = nullptr;
  QLabel* lbFactura_ = nullptr;
  QLabel* lbTipusA_ = nullptr;
  QFrame* fraLinies_ = nullptr;
  QTableWidget* gdLinies_ = nullptr;
  QLineEdit* Text_ = nullptr;
  std::array<PicBuscar*, 4> picBuscarS_{};
  QProgressBar* Barra_ = nullptr;
  QLabel* lbSDeure_ = nullptr;
  QLabel* lbSHaver_ = nullptr;
  QLabel* lbSaldo_ = nullptr;
  QMenu* btdrtLinies_ = nullptr;

  // State of the window
  QString TipusAss_ = QStringLiteral("N");
  bool Oficial_ = true;
  QString SufixEsp_;
  bool AssNou_ = true;
  bool Modificable_ = true;
  bool Canvis_ = false;
  bool Carregant_ = false;
  int32_t AssObrir_ = 0;
  bool Engegat_ = false;
  QStringList LiniaCopiada_;
  int FilaRecordada_ = 1;
  int ColumnaRecordada_ = 1;
  bool BuscantSubcompte_ = false;
  std::array<int, kColumnesLinia> LlargadaMaxima_{};
  // Ours: the number of the stored entry shown (0 for none), whose customer
  // flag the invoice key set, a save running, the editor open and where.
  int32_t NumeroCarregat_ = 0;
  bool FacturaClient_ = false;
  bool Desant_ = false;
  bool editorObert_ = false;
  // What the edited cell held before the editor (or the key that opened it)
  // changed it: an amount that reads as none gives it back.
  QString celaAbans_;
  bool celaAbansPresa_ = false;
  // The line whose concept was just copied from the line above, untouched:
  // the first character typed there replaces it. 0: none.
  int conceptePrefillat_ = 0;
  int filaEditor_ = 0;
  int columnaEditor_ = 0;
  bool ajustant_ = false;     // the window itself moves the current cell
  QString textNumeroEntrat_;  // the number box's text when it got the focus
  RepartimentsAssentament repartiments_;
};
