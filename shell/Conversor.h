#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

// ---- Conversion between the working and the reference currency -------------

// The first row of Moneda.
struct DadesMoneda {
  QString MonedaTreball;
  int DecimalsTreball = 0;
  double Valor = 0;
  QString MonedaRef;
  int DecimalsRef = 0;
  double ValorRef = 0;
};
std::optional<DadesMoneda> llegirMoneda(QSqlDatabase db);

// Display mask for 0 to 3 decimals ("#,##0" ... "#,##0.000"); none otherwise.
std::optional<QString> mascaraDecimals(int decimals);

// An amount as the regional settings write it: comma as decimal separator,
// points as thousands separators, blanks around it, an optional sign.
std::optional<double> llegirImport(const QString& text);

// The amount by the mask of `decimals` ("1.234,50" for 2); none when that
// number of decimals has no mask.
std::optional<QString> formatarImport(double import, int decimals);

enum class Sentit { TreballARef, RefATreball };

struct Conversio {
  enum Estat {
    Buit,          // nothing typed: both warnings hidden, the other box empty
    NoNumeric,     // warning over the typed box, the other box empty
    SenseMascara,  // the target's decimals have no mask: the other box empty
    SenseTaxa,     // a rate is 0: no defined result, the other box empty
    Convertit,     // the other box shows `text`
  };
  Estat estat = Buit;
  QString text;
  // Why the other box shows nothing, for the warning over it; empty when
  // there is nothing to say there.
  QString avis;
};

// What typing `text` into one box gives the other box.
Conversio convertir(const QString& text, const DadesMoneda& m, Sentit sentit);

// ---- Window -------------------------------------------------------------------

// The currency converter: two boxes that convert into each other as the user types.
class Conversions : public QWidget {
  Q_OBJECT
 public:
  explicit Conversions(QWidget* pare = nullptr);

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override;

 private:
  void editat(Sentit sentit);

  QLabel* LblMoneTre_;
  QLineEdit* TxtMoneTre_;
  QLabel* Label1_;
  QLabel* LblMoneRef_;
  QLineEdit* TxtMoneRef_;
  QLabel* Label2_;
};
