// The trial balance over the generated year (300,000 journal lines, 1,000
// subaccounts): from the chart's stored monthly totals (1,019 rows) and from
// the journal lines, all four levels, the latter also printed to PDF.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

#include "bench/BenchLlibres.h"
#include "data/BaseDades.h"
#include "ledger/SumesSaldos.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"

namespace {

constexpr int kSubcomptes = 1000;

// One book for every benchmark of the program: generating it costs more than
// the computations measured.
// Closed by main(): Qt's table of connections is gone by the time statics die.
std::unique_ptr<LlibresGenerats> ll;

LlibresGenerats& llibre() {
  if (ll) return *ll;
  ll = std::make_unique<LlibresGenerats>(kSubcomptes);
  ll->generarAny();
  return *ll;
}

ledger::CriterisBSS criteris(ledger::TipusPeriode tipus) {
  ledger::CriterisBSS c;
  c.Empresa = 1;
  c.AnyTreball = 2026;
  c.Tipus = tipus;
  c.SubcI = QStringLiteral("1");
  c.SubcF = QStringLiteral("7999999");
  c.DataI = QDate(2026, 1, 1);
  c.DataF = QDate(2026, 12, 31);
  c.Nivells = {true, true, true, true};
  return c;
}

void executarBSS(benchmark::State& state, ledger::TipusPeriode tipus, bool pdf) {
  llibre();
  const ledger::CriterisBSS c = criteris(tipus);
  QTemporaryDir carpeta;
  informes::setSortida(pdf ? informes::Sortida::Pdf : informes::Sortida::Cap);
  informes::setCarpetaPdf(carpeta.path());
  int files = 0;
  for (auto _ : state) {
    ledger::TotalsBSS t;
    QString error;
    if (!ledger::CalcularBSS(c, estat().BDComptabilitat(), estat().BDTemporal(), &t, {}, &error))
      state.SkipWithError(error.toStdString().c_str());
    if (pdf) {
      informes::Informe inf;
      inf.setFontDades(0, estat().CamiFacturacio);
      inf.setFontDades(1, data::kConnTemporal);
      inf.setFitxer(QStringLiteral("bss.rpt"));
      const QMap<int, QString> f =
          ledger::formulesBSS(c, t, QStringLiteral("BENCH"), QStringLiteral("1"));
      for (auto it = f.cbegin(); it != f.cend(); ++it) inf.setFormula(it.key(), *it);
      if (inf.imprimir() != 0) state.SkipWithError("printing failed");
    }
    benchmark::DoNotOptimize(t.SumaDeureP);
  }
  files = data::valor(estat().BDTemporal(), QStringLiteral("SELECT count(*) FROM \"Temporal\""))
              .toInt();
  state.counters["rows"] = files;
}

void BM_BSSSaldosPla(benchmark::State& s) { executarBSS(s, ledger::kAnual, false); }
BENCHMARK(BM_BSSSaldosPla)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BSSApunts(benchmark::State& s) { executarBSS(s, ledger::kDates, false); }
BENCHMARK(BM_BSSApunts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BSSApuntsPdf(benchmark::State& s) { executarBSS(s, ledger::kDates, true); }
BENCHMARK(BM_BSSApuntsPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ll.reset();
  return 0;
}
