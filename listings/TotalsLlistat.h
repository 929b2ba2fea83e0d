#pragma once
#include <QVector>
#include <optional>

// Sums, counts, maximums and minimums of the numeric columns of a listing,
// for the whole report (level 0) and each grouping level (1 to 5).
namespace listings {

inline constexpr int kNivellsTotals = 21;
inline constexpr int kCampsTotals = 51;

enum class Resum { Suma, Promig, Maxim, Minim };

class Acumuladors {
 public:
  Acumuladors();
  // Adds a value to the report and to grouping levels 1 to `nivells`.
  void acumular(int nivells, int camp, double valor);
  // The figure of a kind; none when the level got no value for the field
  // (an average, a maximum or a minimum of nothing is no figure). A sum of
  // nothing is 0.
  std::optional<double> figura(Resum tipus, int nivell, int camp) const;
  // Starts the level again, as at the start of a run.
  void reiniciar(int nivell);

 private:
  struct Acumulador {
    double suma = 0;
    long long compte = 0;
    double maxim = 0;
    double minim = 0;
  };
  QVector<Acumulador> a_;
  Acumulador& at(int nivell, int camp) { return a_[nivell * kCampsTotals + camp]; }
  const Acumulador& at(int nivell, int camp) const { return a_[nivell * kCampsTotals + camp]; }
};

}  // namespace listings
