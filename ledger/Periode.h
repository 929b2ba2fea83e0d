#pragma once
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

#include "shell/Buscar.h"

class CaixaData;
class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The criteria frame shared by the report windows: the period panel, the
// subtitle that follows it, the printer box, the official/special pair and
// the look-ups of the range boxes. The windows differ in a few rules, told by
// the kind of window.

namespace ledger {

enum class FinestraInforme { BSS, Diari, BAP };

// Kinds of period, by the index of their option button obData(i).
enum TipusPeriode { kTrimestres = 0, kMesos = 1, kDates = 2, kAnual = 3 };

const QStringList& nomsTrimestres();  // "Primer" .. "Quart"
const QStringList& nomsMesos();       // "Gener" .. "Desembre"

// Last day of a month as the report windows count it: 30 for April, June,
// September, November; for February 29 when the two-digit year divides by 4,
// else 28; 31 otherwise.
QString UltimDiaMes(int mes, int yy);

// The two-digit year text of a working year ("00" for 2000).
QString textAny2(int any);

struct Dates {
  QString inici;
  QString fi;
};
Dates datesAny(int any);
// Position in the list; -1 (nothing chosen) counts as the first item.
Dates datesMes(int posicio, int any);
Dates datesTrimestre(int posicio, int any);

// The period part of a subtitle for the kind chosen, with `anualExercici`
// naming "Anual" as "EXERCICI yyyy" rather than by its two dates.
QString textPeriode(TipusPeriode tipus, const QString& item, const QString& inici,
                    const QString& fi, int any, bool anualExercici);

// The subtitle of a single cost centre (codes equal apart from case): the
// period part followed by " (name)"; empty when a date is not valid; nothing
// when the codes differ or the centre does not exist.
std::optional<QString> titolCentreCost(const QString& codiI, const QString& codiF,
                                       TipusPeriode tipus, const QString& item,
                                       const QString& inici, const QString& fi, int any);

// A criteria text box named `nom`, of at most `maxim` characters when positive.
QLineEdit* caixa(const char* nom, int maxim, QWidget* pare);
// A criteria tick box named `nom`.
QCheckBox* casella(const QString& nom, const QString& text, bool marcada, QWidget* pare);

// The status label lbEstat of a report window, hidden, white on red, added to `arrel`.
QLabel* afegirEstatInforme(QBoxLayout* arrel, QWidget* finestra);

// The foot of a report window: the hidden progress bar Barra, then the pair
// btAceptar / btTancar at the right, added to `arrel`.
struct PeuInforme {
  QProgressBar* Barra;
  QPushButton* btAceptar;
  QPushButton* btTancar;
};
PeuInforme afegirPeuInforme(QBoxLayout* arrel, QWidget* finestra);

// The printer of the settings file, trimmed ("" when unset or unreadable).
QString impressoraConfigurada();

// The period panel SeleccioPeriode: obData(0..3), cbMesos, teDataI, TeDataF.
// It keeps the subtitle box given to it in step with the dates.
class SeleccioPeriode : public QWidget {
  Q_OBJECT
 public:
  SeleccioPeriode(FinestraInforme finestra, QWidget* pare = nullptr);

  QRadioButton* obData(int i) const { return obData_.at(static_cast<size_t>(i)); }
  QComboBox* cbMesos() const { return cbMesos_; }
  CaixaData* teDataI() const { return teDataI_; }
  CaixaData* TeDataF() const { return TeDataF_; }

  void setTitol(QLineEdit* teTitol) { teTitol_ = teTitol; }

  // Loading: the dates of the working year, boxes and list disabled.
  void carregar();
  TipusPeriode tipus() const;
  // A click on obData(i).
  void triarTipus(TipusPeriode tipus);
  // A click on the list: applies the quarter or the month chosen.
  void aplicarLlista();
  // Both date boxes hold a date. Otherwise the box's own message is shown,
  // the focus goes to that box, and false: nothing is to be printed.
  bool comprovarDates();

 private:
  void datesCanviades(bool fi);

  FinestraInforme finestra_;
  std::array<QRadioButton*, 4> obData_{};
  QComboBox* cbMesos_;
  CaixaData* teDataI_;
  CaixaData* TeDataF_;
  QLineEdit* teTitol_ = nullptr;
};

// Official and special entries: unticking one while the other is unticked
// ticks the other again.
void lligarSeries(QCheckBox* ckOficial, QCheckBox* ckEspecial);

// The printer box cbImpr: refilled with the installed printers each time it
// drops down.
class ComboImpressores : public QComboBox {
 public:
  explicit ComboImpressores(QWidget* pare = nullptr);
  void showPopup() override;
};

// The look-up of picture i (0, 1 codes; 2, 3 cost centres; 4, 5 projects);
// `nomesSubcomptes` lists only codes of the subaccount length.
ParametresBuscar parametresBuscarCriteri(int i, bool nomesSubcomptes, const QString& text);
// Runs it: the chosen key goes into the box, a cancel leaves it unchanged.
void buscarCriteri(int i, QLineEdit* caixa, bool nomesSubcomptes, QWidget* pare);

}  // namespace ledger
