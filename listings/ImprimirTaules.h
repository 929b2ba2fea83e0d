#pragma once
#include <QStringList>
#include <QWidget>
#include <optional>

#include "listings/ConsultaLlistat.h"
#include "listings/ConsultaSegura.h"
#include "listings/PlantillesLlistat.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QStackedWidget;
class QTabWidget;
class QTableView;

// The assistant that designs a custom listing step by step, runs it into a
// grid, prints or previews it and keeps it as a template of the company.
// Everything runs on a read-only connection of its own, through the checked
// query of ConsultaSegura.
class ImprimirTaules : public QWidget {
  Q_OBJECT
 public:
  explicit ImprimirTaules(QWidget* pare = nullptr);
  ~ImprimirTaules() override;

  // Fills the available fields of the table chosen in cbTaules, except those
  // already chosen.
  void OmplirLlistaCamps();
  // Draws the listing shown in the grid: 0 the printer, 1 the preview.
  void Imprimir(int Index);

  // The listing's definition as the controls hold it.
  listings::DefinicioLlistat definicio() const;
  QString sqlPlantilla() const { return sqlPlantilla_; }
  const QStringList& valorsParametres() const { return valorsParametres_; }
  bool ambParametres() const { return ambParametres_; }

 private:
  void construirPas0(QFrame* f);
  void construirPas1(QFrame* f);
  void construirPas2(QFrame* f);
  void construirPas3(QFrame* f);
  void construirPas4(QFrame* f);
  void construirPas5(QFrame* f);
  QWidget* construirPlantilles();
  QWidget* botonsPas(int pas, bool ambAnterior, bool ambSeguent, bool ambAcabar);

  void mostrarPas(int pas);
  void seguent(int pas);
  void anterior(int pas);
  void anular();

  void moureCamp(QListWidget* de, QListWidget* a, bool tots);
  void actualitzarPas0();
  // After a move of step 1 the order rows are emptied.
  void actualitzarPas1(bool buidarOrdre);
  void buidarPassosPosteriors();
  void prepararResum();
  void amuntAvall(int sentit);

  void omplirFiltre(int fila);
  void triatFiltre(int fila);
  void omplirOrdre(int fila);
  void triatOrdre(int fila);
  void habilitarFiles();
  bool comprovarParametre(int fila);

  void acabar();
  bool executar(const QString& sql, const QVariantList& interrogants, const QStringList& files);
  void mostrarRegistre();
  // Drops the rows shown, so that a failed run leaves nothing to print or save.
  void buidarResultat();
  void columnesVisibles(bool visibles);

  void obrirGuardar();
  void llistarPlantilles(QListWidget* llista);
  void mostrarPlantilla(QListWidget* llista, QLineEdit* nom, QPlainTextEdit* descripcio);
  void guardarPlantilla();
  void obrirPlantilla();
  void eliminarPlantilla();
  void reiniciarDefinicio();

  void tancarVista();
  QSqlDatabase lectura() const;
  QString demanarParametre(const QString& nom, bool* cancel = nullptr);

  QTabWidget* SSTab1_;
  QStackedWidget* piles_;
  QFrame* frTaules_[6];
  QPushButton* btAnular_[5] = {};
  QPushButton* btAnterior_[4] = {};
  QPushButton* btSeguent_[4] = {};
  QPushButton* btAcabar_[3] = {};

  QComboBox* cbTaules_;
  QListWidget* llCampsTriar_;
  QListWidget* llCamps_;
  QStringList campsTaula_;  // every field the table shown in llCampsTriar_ offers
  QPushButton *btAfe_, *btTots_, *btTreure_, *btCap_;

  QListWidget* llCampsA_;
  QListWidget* llAgrupament_;
  QPushButton *btAfeA_, *btTreureA_, *btAmunt_, *btAvall_, *btOpcionsResum_;
  QComboBox* cbOrdre_[listings::kFilesOrdre];
  QCheckBox* ckDireccio_[listings::kFilesOrdre];

  QComboBox* cbCampC_[listings::kFilesFiltre];
  QComboBox* cbComparacio_[listings::kFilesFiltre];
  QLineEdit* teComparat_[listings::kFilesFiltre];
  QComboBox* cbIO_[listings::kFilesFiltre - 1];

  QTableView* dbGrid_;
  QSqlQueryModel* model_;
  QLabel* lbNR_;
  QLineEdit* teTitol_;
  QPushButton* btImprimir_[2];
  QPushButton* btGuardar_;
  QMenu* btDret_;

  QLabel* lbCamps_[listings::kFilesTotals];
  QCheckBox *ckSuma_[listings::kFilesTotals], *ckPromig_[listings::kFilesTotals],
      *ckMin_[listings::kFilesTotals], *ckMax_[listings::kFilesTotals];
  QFrame* Line1_[listings::kFilesTotals];
  QRadioButton* obResum_[2];

  QListWidget* LlistaPlantilles_;
  QLineEdit* teNomPlantilla_;
  QPlainTextEdit* teDescripcioPlantilla_;
  QListWidget* llPlantilles_;
  QLineEdit* teNPlantilla_;
  QPlainTextEdit* teDPlantilla_;

  QStringList valorsParametres_;
  bool ambParametres_ = false;
  QString sqlPlantilla_;
  std::optional<listings::ConsultaSegura> consulta_;  // what the grid shows
  QString connexio_;
};
