// The income and expense books of the generated year (20,000 customer and
// 20,000 supplier invoices), as the invoice listings window prints them:
// laid out only, and printed to PDF.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

#include "bench/BenchLlibres.h"
#include "data/BaseDades.h"
#include "invoices/Llibres.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"

namespace {

constexpr int kSubcomptes = 1000;

// Closed by main(): Qt's table of connections is gone by the time statics die.
std::unique_ptr<LlibresGenerats> ll;

void llibre() {
  if (ll) return;
  ll = std::make_unique<LlibresGenerats>(kSubcomptes);
  MidesAny m;
  m.assentaments = 1;
  ll->generarAny(m);
}

invoices::CriterisLlibre criteris() {
  invoices::CriterisLlibre c;
  c.empresa = 1;
  c.dadesEmpresa = 1;
  c.decimals = 2;
  c.inici = QDate(2026, 1, 1);
  c.fi = QDate(2026, 12, 31);
  c.textFi = QStringLiteral("31/12/2026");
  c.oficial = c.especial = true;
  c.titol = QStringLiteral("EXERCICI 2026");
  c.moneda = QStringLiteral("EUR");
  return c;
}

int imprimir(const QString& fitxer, const QMap<int, QString>& formules, bool temporal) {
  informes::Informe inf;
  inf.setFitxer(fitxer);
  for (int i = 0; i <= 3; ++i) inf.setFontDades(i, estat().CamiFacturacio);
  if (temporal) inf.setFontDades(1, data::kConnTemporal);
  for (auto it = formules.cbegin(); it != formules.cend(); ++it) inf.setFormula(it.key(), *it);
  return inf.imprimir();
}

void executar(benchmark::State& state, bool despeses, bool pdf) {
  llibre();
  QTemporaryDir carpeta;
  informes::setSortida(pdf ? informes::Sortida::Pdf : informes::Sortida::Cap);
  informes::setCarpetaPdf(carpeta.path());
  const invoices::CriterisLlibre c = criteris();
  for (auto _ : state) {
    QString error;
    if (despeses &&
        (!invoices::AgruparDespeses(c, {}, &error) || !invoices::CalcularInversions(c, {}, &error)))
      state.SkipWithError(error.toStdString().c_str());
    const int r =
        despeses ? imprimir(QStringLiteral("Despeses.rpt"), invoices::formulesDespeses(c), true)
                 : imprimir(QStringLiteral("Ingressos.rpt"), invoices::formulesIngressos(c), false);
    if (r != 0) state.SkipWithError("printing failed");
  }
  if (!pdf)
    state.counters["pages"] = static_cast<double>(informes::darreraImpressio().pagines.size());
  informes::oblidarDarreraImpressio();
}

void BM_LlibreDespeses(benchmark::State& s) { executar(s, true, false); }
BENCHMARK(BM_LlibreDespeses)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_LlibreDespesesPdf(benchmark::State& s) { executar(s, true, true); }
BENCHMARK(BM_LlibreDespesesPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_LlibreIngressos(benchmark::State& s) { executar(s, false, false); }
BENCHMARK(BM_LlibreIngressos)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_LlibreIngressosPdf(benchmark::State& s) { executar(s, false, true); }
BENCHMARK(BM_LlibreIngressosPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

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
