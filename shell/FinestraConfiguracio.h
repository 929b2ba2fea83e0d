#pragma once
#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "shell/Conversor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// ---- Database paths and the history twins ------------------------------------

inline const QString kHistoricComptabilitat = QStringLiteral("Historic Tessimor.mdb");
inline const QString kHistoricFacturacio = QStringLiteral("Historic Veltara.mdb");

// The file name of a path: the text after its last separator.
QString nomFitxerCami(const QString& cami);
// The folder of a path, up to and including its last separator; nothing when
// the path holds no separator.
std::optional<QString> carpetaCami(const QString& cami);

// The paths to work with once the history switch has run, and the history
// flag they give: choosing either history file moves the other path to its
// twin in that path's own folder.
struct CamisTreball {
  QString comptabilitat;
  QString facturacio;
  QChar historic = QChar(u'N');
};
// Nothing when the path to switch has no folder (`error` says which).
std::optional<CamisTreball> commutarHistoric(const QString& comptabilitat,
                                             const QString& facturacio, QString* error = nullptr);

// ---- Saving the tab "Any Treball" -----------------------------------------------

// The refusal of the typed year and paths, "" when they may be saved.
QString refusAnyTreball(const QString& any, const QString& camiComptabilitat,
                        const QString& camiFacturacio, bool facturacioActiva);

struct ResultatAnyTreball {
  bool ok = false;
  bool primeraConfiguracio = false;  // the settings had never been saved
  QString error;                     // why it failed
};
// Year, paths and history flag into the working state and record 1 of the
// settings file, the stored company set to 0. On failure the working state
// keeps what it had and the file is not written. The databases are not
// re-opened here.
ResultatAnyTreball desarAnyTreball(const QString& any, const QString& camiComptabilitat,
                                   const QString& camiFacturacio);

// ---- Colours, printer and currency -------------------------------------------

// A colour value of the settings (0x00BBGGRR or a system colour) as the
// screen shows it, and a chosen colour as a value of the settings.
QColor colorDeValor(uint32_t valor);
uint32_t valorDeColor(const QColor& color);

// The three colours into the working state and record 1.
bool desarColors(uint32_t fons, uint32_t lletra, uint32_t resaltat);
bool desarImpressora(const QString& impressora);
// The first row of Moneda gets the values.
bool desarMoneda(QSqlDatabase db, const DadesMoneda& m, QString* error = nullptr);

// Copies a picture to fons.img of the data folder, replacing any earlier one.
bool copiarFons(const QString& imatge, QString* error = nullptr);

// True when any window of the program is open besides the main window, the
// splash and `finestra` itself.
bool hiHaAltresFinestres(const QWidget* finestra);

// ---- Window ---------------------------------------------------------------------

// Dialogs of the window, replaceable by tests. An empty text or no colour is
// a cancelled dialog.
struct DialegsConfiguracio {
  std::function<QString(QWidget* pare, const QString& titol, const QString& inici,
                        const QString& filtre)>
      fitxer;
  std::function<std::optional<QColor>(QWidget* pare, const QColor& inicial)> color;
};
void setDialegsConfiguracio(DialegsConfiguracio d);  // empty members: the real dialogs

class Configuracio : public QWidget {
  Q_OBJECT
 public:
  explicit Configuracio(QWidget* pare = nullptr);

  // The refusal of an active window beside other open windows: shows its box
  // and closes the window. True when it refused.
  bool comprovarFinestres();

  uint32_t colorMostra(int i) const { return mostres_[static_cast<size_t>(i)]; }

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void construirAnyTreball(QWidget* pagina);
  void construirColors(QWidget* pagina);
  void construirMoneda(QWidget* pagina);
  void construirImpressora(QWidget* pagina);
  void situar();
  void estatMarcCanviat(Qt::WindowStates abans, Qt::WindowStates ara);

  void acceptarAnyTreball(bool tancar);
  void triarBaseDades(bool facturacio);
  void triarColor(int i);
  void posarMostra(int i, uint32_t valor);
  void acceptarColors(bool aplicar);
  void triarFons();
  void carregarMoneda();
  void editarMoneda(bool editant);
  void desarMonedaEditada();
  void acceptarImpressora(bool tancar);

  QTabWidget* tab_;
  QLineEdit* teAnyTreball_;
  QLineEdit* teCami_;
  QLineEdit* teCamiF_;
  QPushButton* BuscarBD_;
  QPushButton* BuscarBDF_;
  std::array<QLabel*, 3> Picture3_{};
  std::array<uint32_t, 3> mostres_{};
  QGroupBox* marcMoneda_;
  QLineEdit* MonedaTreball_;
  QLineEdit* DecimalsTreball_;
  QLineEdit* Valor_;
  QLineEdit* MonedaRef_;
  QLineEdit* DecimalsRef_;
  QLineEdit* ValorRef_;
  QPushButton* btEditar_;
  QPushButton* btDesar_;
  QPushButton* btAnular_;
  QPushButton* btTancar_;
  QComboBox* cbImpr_;
  QLabel* lbEstat_;
  QProgressBar* Barra_;
  bool comprovant_ = false;
};
