#include "invoices/Venciments.h"

#include <cmath>

#include "data/BaseDades.h"
#include "shell/Entrada.h"

namespace {

// Month 13 stands for January of the next year before the year is advanced;
// any other value keeps the length already known.
int llargadaMes(int mes, int anterior) {
  switch (mes) {
    case 2:
      return 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
    case 13:
      return 31;
    default:
      return anterior;
  }
}

// Day that a month-end date keeps after a step in months; 0 when it stays.
int finalDeMes(int mes, bool primer) {
  switch (mes) {
    case 2:
      return 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 13:
      return primer ? 31 : 0;
    case 1:
      return primer ? 0 : 31;
    default:
      return 0;
  }
}

int seguentAny(int any) { return (any + 1) % 100; }

QString dosDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

void CalcularVenciments(double& N, int DPP, int DEP, int DP1, int DP2, int DP3, double Total,
                        const QString& Data, QuotesVenciments& Quotes, DatesVenciments& Dates,
                        int decimals) {
  if (N > 10) N = 10;
  if (N == 0) N = 1;
  const int n = static_cast<int>(N);
  if (n < 1) return;

  // Whole units, halves away from zero; the last takes the remainder, kept to
  // the working decimals so that the instalments add up to the total. Where
  // rounding up would take the first instalments past the total (2 over 4),
  // they round toward zero instead, so the last never turns against the total.
  const double x = Total / n;
  double q = x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
  if (std::fabs((n - 1) * q) > std::fabs(Total)) q = std::trunc(x);
  for (int j = 1; j < n; ++j) Quotes[j] = q;
  Quotes[n] = data::arrodonir(Total - (n - 1) * q, qMax(0, decimals));

  const QDate inici = llegirData(Data);
  int D = inici.day(), M = inici.month(), Y = inici.year() % 100;
  int L = 0;
  for (int j = 1; j <= n; ++j) {
    const int S = j == 1 ? DPP : DEP;
    if (S % 30 == 0 || S == 31) {
      M += static_cast<int>(std::lround(S / 30.0));
      if (j > 1 && M > 12) {
        M -= 12;
        Y = seguentAny(Y);
      }
      if ((D == 28 && M == 3) || D == 30 || D == 31) {
        const int fi = finalDeMes(M, j == 1);
        if (fi) D = fi;
      }
    } else {
      D += S;
    }
    L = llargadaMes(M, L);
    while (D > L || M > 12) {
      if (D > L) {
        D -= L;
        if (M <= 12) ++M;
      }
      if (M > 12) {
        M -= 12;
        Y = seguentAny(Y);
      }
      L = llargadaMes(M, L);
    }
    if (DP1 > 0) {
      if (D <= DP1) {
        D = DP1;
      } else if (D <= DP2) {
        D = DP2;
      } else if (D <= DP3) {
        D = DP3;
      } else {
        D = DP1;
        if (++M > 12) {
          M = 1;
          Y = seguentAny(Y);
        }
      }
      L = llargadaMes(M, L);
      if (D > L) D = L;
    }
    Dates[j] = dosDigits(D) + u'/' + dosDigits(M) + u'/' + dosDigits(Y);
  }
}
