// Posting generated entries (three lines each) into the chart's monthly
// totals and the journal, of an empty book and of the generated year
// (300,000 lines): in bulk, 10,000 entries in one transaction with the chart
// deferred, or committed durably one entry at a time.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QSqlQuery>
#include <memory>
#include <vector>

#include "bench/BenchLlibres.h"
#include "data/BaseDades.h"
#include "data/Sentencia.h"
#include "journal/Saldos.h"
#include "shell/Estat.h"

namespace {

constexpr int kSubcomptes = 1000;

// The subaccount codes, built once: the loop times posting, not formatting.
const QString& codi(const LlibresGenerats& ll, int i) {
  static std::vector<QString> codis;
  if (codis.empty())
    for (int k = 0; k < kSubcomptes; ++k) codis.push_back(ll.subcompte(k));
  return codis[static_cast<size_t>(i)];
}

void desarAssentament(data::Sentencia& ins, PlaComptes& pla, const LlibresGenerats& ll, int num) {
  const QDate data(2026, 1 + num % 12, 1 + num % 28);
  const double import = 100.0 + num % 997 / 100.0;
  const QString s[3] = {codi(ll, num % kSubcomptes), codi(ll, (num * 7 + 1) % kSubcomptes),
                        codi(ll, (num * 13 + 2) % kSubcomptes)};
  const double deure[3] = {import, 0, 0}, haver[3] = {0, import / 2, import - import / 2};
  const QVariant dia = data::dataSql(data);
  for (int l = 0; l < 3; ++l) {
    ins.executar({1, num, l + 1, 0, 2026, dia, s[l], deure[l], haver[l], QStringLiteral("BENCH"),
                  QString(), 0, QString(), QString(), QStringLiteral("N"), 0});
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

// The book posted into: empty, or the generated year (100,000 entries), which
// the posted entries follow. Closed by main(): Qt's table of connections is
// gone by the time statics die.
std::unique_ptr<LlibresGenerats> gLlibre;
bool gAnyGenerat = false;
int gNumero = 0;

LlibresGenerats& llibre(bool anyGenerat) {
  if (gLlibre && gAnyGenerat == anyGenerat) return *gLlibre;
  gLlibre.reset();
  gLlibre = std::make_unique<LlibresGenerats>(kSubcomptes);
  gAnyGenerat = anyGenerat;
  gNumero = 0;
  if (anyGenerat) {
    MidesAny m;
    m.facturesClients = m.facturesProveidors = 0;
    gLlibre->generarAny(m);
    gNumero = m.assentaments;
  }
  return *gLlibre;
}

// range(0) entries a transaction; range(1): into the generated year.
void BM_PostingBatched(benchmark::State& state) {
  LlibresGenerats& ll = llibre(state.range(1) != 0);
  QSqlDatabase db = estat().BDComptabilitat();
  for (auto _ : state) {
    data::Transaccio tr(db);
    PlaComptes pla(db, 1, 2026, 2, true);
    data::Sentencia ins(db, sqlApunt());
    for (int i = 0; i < state.range(0); ++i) desarAssentament(ins, pla, ll, ++gNumero);
    pla.escriure();
    tr.commit();
  }
  state.counters["entries/s"] =
      benchmark::Counter(double(state.iterations() * state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostingBatched)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PostingDurablePerEntry(benchmark::State& state) {
  LlibresGenerats& ll = llibre(true);
  QSqlDatabase db = estat().BDComptabilitat();
  PlaComptes pla(db, 1, 2026, 2);
  data::Sentencia ins(db, sqlApunt());
  for (auto _ : state) {
    data::Transaccio tr(db);
    desarAssentament(ins, pla, ll, ++gNumero);
    tr.commit();
  }
  state.counters["entries/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostingDurablePerEntry)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gLlibre.reset();
  return 0;
}
