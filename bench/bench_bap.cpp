// The statements of the generated year and the shipped full structure, from
// the chart's stored monthly totals and from the journal lines, balance sheet
// and profit and loss, at a third of the year and at the whole year (100,000
// and 300,000 journal lines): the time should grow with the lines, no faster.
#include <benchmark/benchmark.h>

#include <QDate>
#include <memory>

#include "bench/BenchLlibres.h"
#include "data/BaseDades.h"
#include "shell/Estat.h"
#include "shell/Sembra.h"
#include "statements/BalancLogica.h"

namespace {

constexpr int kSubcomptes = 1000;

// Closed by main(): Qt's table of connections is gone by the time statics die.
std::unique_ptr<LlibresGenerats> ll;
int assentaments = 0;

void llibre(int n) {
  if (ll && assentaments == n) return;
  ll.reset();
  ll = std::make_unique<LlibresGenerats>(kSubcomptes);
  sembrarEstructura(estat().BDComptabilitat(), 1, QStringLiteral("MP"),
                    QStringLiteral("MPInicial"));
  MidesAny m;
  m.assentaments = n;
  m.facturesClients = m.facturesProveidors = 0;
  ll->generarAny(m);
  assentaments = n;
}

void executar(benchmark::State& state, statements::Calcul calcul) {
  llibre(static_cast<int>(state.range(0)));
  statements::CriterisBalanc c;
  c.Empresa = 1;
  c.AnyTreball = 2026;
  c.DataI = QDate(2026, 1, 1);
  c.DataF = QDate(2026, 12, 31);
  statements::TotalsBalanc t;
  for (auto _ : state) {
    QString error;
    if (!statements::Calcular(calcul, c, estat().BDComptabilitat(), estat().BDTemporal(), &t, {},
                              &error))
      state.SkipWithError(error.toStdString().c_str());
    benchmark::DoNotOptimize(t.TotalActiu);
  }
  state.counters["lines"] = static_cast<double>(state.range(0) * 3);
}

void BM_BalancPla(benchmark::State& s) { executar(s, statements::Calcul::BalancPla); }
void BM_BalancApunts(benchmark::State& s) { executar(s, statements::Calcul::BalancApunts); }
void BM_ExplotacioPla(benchmark::State& s) { executar(s, statements::Calcul::ExplotacioPla); }
void BM_ExplotacioApunts(benchmark::State& s) { executar(s, statements::Calcul::ExplotacioApunts); }

// Grouped by size, so that each book is generated once.
#define MIDES(bm) BENCHMARK(bm)->Arg(33334)->Unit(benchmark::kMillisecond)->UseRealTime()
MIDES(BM_BalancPla);
MIDES(BM_BalancApunts);
MIDES(BM_ExplotacioPla);
MIDES(BM_ExplotacioApunts);
#undef MIDES
#define MIDES(bm) BENCHMARK(bm)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
MIDES(BM_BalancPla);
MIDES(BM_BalancApunts);
MIDES(BM_ExplotacioPla);
MIDES(BM_ExplotacioApunts);
#undef MIDES

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ll.reset();
  return 0;
}
