// A custom listing of the journal lines grouped by subaccount, with sums per
// group, drawn to a PDF file: pages a second, and the peak memory, which must
// not grow with the number of pages.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

#include "bench/BenchLlibres.h"
#include "data/BaseDades.h"
#include "listings/ConsultaLlistat.h"
#include "listings/ConsultaSegura.h"
#include "listings/ImpressioLlistat.h"
#include "listings/MotorLlistat.h"
#include "shell/Estat.h"

namespace {

using namespace listings;

constexpr int kSubcomptes = 1000;
constexpr int kLinies = 100000;

std::unique_ptr<LlibresGenerats> ll;

void generar() {
  if (ll) return;
  ll = std::make_unique<LlibresGenerats>(kSubcomptes);
  QSqlDatabase db = estat().BDComptabilitat();
  data::Transaccio tr(db);
  QSqlQuery ins(db);
  ins.prepare(QStringLiteral(
      "INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", \"AnyTreball\", "
      "\"Data\", \"Subcompte\", \"Deure\", \"Haver\", \"Concepte\") "
      "VALUES (1, ?, ?, 0, 2026, ?, ?, ?, ?, ?)"));
  const QDate inici(2026, 1, 1);
  for (int i = 0; i < kLinies; ++i) {
    const bool deure = i % 2 == 0;
    data::executar(
        ins, {i / 2 + 1, i % 2 + 1, data::dataSql(inici.addDays((i / 2) % 365)),
              ll->subcompte((i * 7) % kSubcomptes), deure ? 100.25 + i % 97 : 0.0,
              deure ? 0.0 : 100.25 + i % 97, QStringLiteral("Concepte de l'apunt %1").arg(i)});
  }
  tr.commit();
}

long picMemoriaKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_LlistatPdf(benchmark::State& state) {
  generar();
  QSqlDatabase db = estat().BDComptabilitat();
  DefinicioLlistat def;
  def.camps = {"Apunts.Subcompte", "Apunts.Data",  "Apunts.Assentament",
               "Apunts.Concepte",  "Apunts.Deure", "Apunts.Haver"};
  def.agrupament = {"Apunts.Subcompte"};
  def.campsA = def.camps.mid(1);
  def.ordre = {{"Apunts.Data", false}};
  def.filtre = {{"Apunts.Assentament", "<=", QString::number(state.range(0) / 2), ""}};
  def.valorsParametres = QStringList(kFilesFiltre, kSenseParametre);
  const Construccio c = construirConsulta(db, def);
  const auto s = consultaSegura(db, c.consulta.sql, c.consulta.valors, {}, {1, true});
  if (c.resultat != ResultatLlistat::Correcte || !s) {
    state.SkipWithError("query");
    return;
  }
  OpcionsLlistat o;
  o.empresa = QStringLiteral("BENCH");
  o.titol = QStringLiteral("Apunts per subcompte");
  o.nivells = 1;
  o.resums = {{"Apunts.Deure", true, false, false, false},
              {"Apunts.Haver", true, false, false, false}};
  QTemporaryDir dir;
  int pagines = 0;
  for (auto _ : state) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(s->sql);
    data::executar(q, s->valors);
    const Impressio r =
        llistatPdf(q, s->columnes, o, 1, 1 << 30, QDir(dir.path()).filePath("llistat.pdf"));
    if (!r.dibuix.ok) state.SkipWithError("pdf");
    pagines = r.dibuix.pagines;
  }
  state.counters["pagines"] = pagines;
  state.counters["pagines_s"] = benchmark::Counter(
      static_cast<double>(pagines) * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pic_memoria_kb"] = static_cast<double>(picMemoriaKb());
}
// The same listing measured and laid out, no page kept: the drawing engine alone.
void BM_LlistatNomesMesura(benchmark::State& state) {
  generar();
  QSqlDatabase db = estat().BDComptabilitat();
  const auto s = consultaSegura(
      db,
      QStringLiteral(R"(SELECT "Apunts"."Subcompte", "Apunts"."Data", "Apunts"."Assentament", )"
                     R"("Apunts"."Concepte", "Apunts"."Deure", "Apunts"."Haver" FROM "Apunts" )"
                     R"(ORDER BY "Apunts"."Subcompte", "Apunts"."Data")"),
      {}, {}, {1, true});
  OpcionsLlistat o;
  o.empresa = QStringLiteral("BENCH");
  o.nivells = 1;
  o.resums = {{"Apunts.Deure", true, false, false, false}};
  int pagines = 0;
  for (auto _ : state) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(s->sql);
    data::executar(q, s->valors);
    DestinacioPagines cap;
    cap.inici = 1 << 30;
    pagines = dibuixarLlistat(q, s->columnes, o, cap).pagines;
  }
  state.counters["pagines_s"] = benchmark::Counter(
      static_cast<double>(pagines) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LlistatNomesMesura)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_LlistatPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qargc = 1;
  static char nom[] = "bench";
  static char* qargv[] = {nom, nullptr};
  QGuiApplication app(qargc, qargv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ll.reset();
  return 0;
}
