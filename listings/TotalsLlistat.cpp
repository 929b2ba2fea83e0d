/*
 * Keeps running totals in one flat table of levels by fields, fed by acumular and read by figura.
 * Level 0 is the whole report, and reiniciar clears one level without touching the others.
 */
#include "listings/TotalsLlistat.h"

namespace listings {

Acumuladors::Acumuladors() : a_(kNivellsTotals * kCampsTotals) {}

// `nivells` is the deepest level to feed: 2 updates levels 0, 1 and 2, and 0 only the report.
// Fields out of range are ignored.
void Acumuladors::acumular(int nivells, int camp, double valor) {
  if (camp < 0 || camp >= kCampsTotals) return;
  for (int n = 0; n <= nivells && n < kNivellsTotals; ++n) {
    Acumulador& x = at(n, camp);
    // The first value always sets both extremes; otherwise the initial 0 would win as the maximum
    // of negative values.
    if (x.compte == 0 || valor > x.maxim) x.maxim = valor;
    if (x.compte == 0 || valor < x.minim) x.minim = valor;
    x.suma += valor;
    ++x.compte;
  }
}

std::optional<double> Acumuladors::figura(Resum tipus, int nivell, int camp) const {
  if (nivell < 0 || nivell >= kNivellsTotals || camp < 0 || camp >= kCampsTotals) return {};
  const Acumulador& x = at(nivell, camp);
  // The sum is answered before the count is tested, because a sum of nothing is 0 while the other
  // figures have none.
  if (tipus == Resum::Suma) return x.suma;
  if (x.compte == 0) return {};
  switch (tipus) {
    case Resum::Promig:
      return x.suma / static_cast<double>(x.compte);
    case Resum::Maxim:
      return x.maxim;
    default:
      return x.minim;
  }
}

void Acumuladors::reiniciar(int nivell) {
  if (nivell < 0 || nivell >= kNivellsTotals) return;
  for (int c = 0; c < kCampsTotals; ++c) at(nivell, c) = Acumulador();
}

}  // namespace listings
