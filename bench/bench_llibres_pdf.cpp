// The printed books of a generated year: the journal book and the general
// ledger drawn to PDF (pages a second, peak resident memory).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "bench/BenchLlibres.h"
#include "data/BaseDades.h"
#include "ledger/DiariLogica.h"
#include "platform/reports/Informe.h"
#include "platform/reports/VistaPrevia.h"
#include "shell/Estat.h"

namespace {

constexpr int kSubcomptes = 1000;
int assentaments = 100000;  // three lines each; TESSIMOR_BENCH_ASSENTAMENTS overrides

std::unique_ptr<LlibresGenerats> ll;

// The generated year shared by the benchmarks.
LlibresGenerats& llibre() {
  if (ll) return *ll;
  ll = std::make_unique<LlibresGenerats>(kSubcomptes);
  MidesAny mides;
  mides.assentaments = assentaments;
  ll->generarAny(mides);
  return *ll;
}

ledger::CriterisDiari criteris() {
  ledger::CriterisDiari c;
  c.Empresa = 1;
  c.AnyTreball = 2026;
  c.DataI = QStringLiteral("01/01/2026");
  c.DataF = QStringLiteral("31/12/2026");
  c.Titol = QStringLiteral("EXERCICI 2026");
  c.AssI = QStringLiteral("1");
  c.AssF = QStringLiteral("99999999");
  c.ApI = QStringLiteral("1");
  c.ApF = QStringLiteral("9999");
  c.SubcI = QStringLiteral("0000000");
  c.SubcF = QStringLiteral("9999999");
  c.DocF = QStringLiteral("ZZZZZZZZZZ");
  c.ProjectF = QStringLiteral("ZZZZZZZZZZ");
  c.Pagina = QStringLiteral("1");
  c.SumaD = QStringLiteral("0");
  c.SumaH = QStringLiteral("0");
  c.Especial = true;  // both series: the whole year
  return c;
}

// Peak resident memory since the last reset, in bytes.
void reiniciarPic() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double picMemoria() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toDouble() * 1024.0;
  return 0;
}

void llibrePdf(benchmark::State& state, ledger::LlibreDiari quin) {
  llibre();
  QTemporaryDir dir;
  informes::setSortida(informes::Sortida::Pdf);
  informes::setCarpetaPdf(dir.path());
  const ledger::FontsLlibre fonts{data::kConnComptabilitat, data::kConnFacturacio, dir.path(), {}};
  qsizetype pagines = 0;
  double pic = 0;
  for (auto _ : state) {
    reiniciarPic();
    informes::Informe inf;
    if (ledger::imprimirLlibre(inf, quin, criteris(), fonts) != 0) {
      state.SkipWithError("no s'ha pogut imprimir");
      break;
    }
    pagines = informes::darreraImpressio().nombrePagines;
    pic = std::max(pic, picMemoria());
    informes::oblidarDarreraImpressio();
  }
  informes::setSortida(informes::Sortida::Cap);
  state.counters["pagines"] = static_cast<double>(pagines);
  state.counters["pagines/s"] = benchmark::Counter(
      static_cast<double>(pagines) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pic_MB"] = pic / 1e6;
}

// The layout alone, its pages dropped as they are finished.
void llibreComposicio(benchmark::State& state, ledger::LlibreDiari quin) {
  llibre();
  const ledger::FontsLlibre fonts{data::kConnComptabilitat, data::kConnFacturacio, {}, {}};
  qsizetype pagines = 0;
  double pic = 0;
  for (auto _ : state) {
    reiniciarPic();
    informes::Informe inf;
    ledger::prepararLlibre(inf, quin, criteris(), fonts);
    pagines = 0;
    informes::EmissioPagines emissio([&pagines](informes::Pagina&&) { ++pagines; });
    benchmark::DoNotOptimize(inf.paginar());
    pic = std::max(pic, picMemoria());
  }
  state.counters["pic_MB"] = pic / 1e6;
  state.counters["pagines/s"] = benchmark::Counter(
      static_cast<double>(pagines) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_DiariComposicio(benchmark::State& state) {
  llibreComposicio(state, ledger::LlibreDiari::Diari);
}
void BM_MajorComposicio(benchmark::State& state) {
  llibreComposicio(state, ledger::LlibreDiari::Major);
}
BENCHMARK(BM_DiariComposicio)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_MajorComposicio)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_DiariPdf(benchmark::State& state) { llibrePdf(state, ledger::LlibreDiari::Diari); }
void BM_MajorPdf(benchmark::State& state) { llibrePdf(state, ledger::LlibreDiari::Major); }
BENCHMARK(BM_DiariPdf)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_MajorPdf)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

// The print preview: from the request to its first page on screen; the
// window is then closed, which ends the layout.
void llibreVistaPrevia(benchmark::State& state, ledger::LlibreDiari quin) {
  llibre();
  const ledger::FontsLlibre fonts{data::kConnComptabilitat, data::kConnFacturacio, {}, {}};
  for (auto _ : state) {
    informes::Informe inf;
    ledger::prepararLlibre(inf, quin, criteris(), fonts);
    informes::VistaPrevia vista;
    QElapsedTimer t;
    double segons = 0;
    QObject::connect(&vista, &informes::VistaPrevia::primeraPaginaMostrada, [&] {
      segons = t.nsecsElapsed() / 1e9;
      vista.reject();
    });
    t.start();
    vista.carregar(inf);
    state.SetIterationTime(segons);
  }
}

void BM_DiariVistaPrevia(benchmark::State& state) {
  llibreVistaPrevia(state, ledger::LlibreDiari::Diari);
}
void BM_MajorVistaPrevia(benchmark::State& state) {
  llibreVistaPrevia(state, ledger::LlibreDiari::Major);
}
BENCHMARK(BM_DiariVistaPrevia)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_MajorVistaPrevia)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (const int n = qEnvironmentVariableIntValue("TESSIMOR_BENCH_ASSENTAMENTS"); n > 0)
    assentaments = n;
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ll.reset();
  return 0;
}
