// Posting generated entries (three lines each) into the chart's monthly
// totals and the journal: in bulk, 10,000 entries in one transaction with the
// chart deferred, or committed durably one entry at a time.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QSqlQuery>

#include "bench/BenchLlibres.h"
#include "data/BaseDades.h"
#include "data/Sentencia.h"
#include "journal/Saldos.h"
#include "shell/Estat.h"

namespace {

constexpr int kSubcomptes = 1000;

void desarAssentament(data::Sentencia& ins, PlaComptes& pla, const LlibresGenerats& ll, int num) {
  const QDate data(2026, 1 + num % 12, 1 + num % 28);
  const double import = 100.0 + num % 997 / 100.0;
  const QString s[3] = {ll.subcompte(num % kSubcomptes), ll.subcompte((num * 7 + 1) % kSubcomptes),
                        ll.subcompte((num * 13 + 2) % kSubcomptes)};
  const double deure[3] = {import, 0, 0}, haver[3] = {0, import / 2, import - import / 2};
  const QVariant dia = data::dataSql(data);
  for (int l = 0; l < 3; ++l) {
    ins.executar({1, num, l + 1, 0, 2026, dia, s[l], deure[l], haver[l],
                  QStringLiteral("BENCH"), QString(), 0, QString(), QString(), QStringLiteral("N"),
                  0});
    ActualitzarSaldosPla(pla, s[l], data.month(), deure[l], haver[l], true, true);
  }
}

QString sqlApunt() {
  return QStringLiteral(
      "INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", \"AnyTreball\", "
      "\"Data\", \"Subcompte\", \"Deure\", \"Haver\", \"Concepte\", \"Contrapartida\", "
      "\"Factura\", \"Document\", \"Projecte\", \"TipusAssentament\", \"NumeroCC\") "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

void BM_PostingBatched(benchmark::State& state) {
  LlibresGenerats ll(kSubcomptes);
  QSqlDatabase db = estat().BDComptabilitat();
  int num = 0;
  for (auto _ : state) {
    data::Transaccio tr(db);
    PlaComptes pla(db, 1, 2026, 2, true);
    data::Sentencia ins(db, sqlApunt());
    for (int i = 0; i < state.range(0); ++i) desarAssentament(ins, pla, ll, ++num);
    pla.escriure();
    tr.commit();
  }
  state.counters["entries/s"] =
      benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostingBatched)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostingDurablePerEntry(benchmark::State& state) {
  LlibresGenerats ll(kSubcomptes);
  QSqlDatabase db = estat().BDComptabilitat();
  PlaComptes pla(db, 1, 2026, 2);
  data::Sentencia ins(db, sqlApunt());
  int num = 0;
  for (auto _ : state) {
    data::Transaccio tr(db);
    desarAssentament(ins, pla, ll, ++num);
    tr.commit();
  }
  state.counters["entries/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostingDurablePerEntry)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
