// Speed of the command writer: re-emission of a large stored drawing plus
// the save of the transfer file, and the grouped re-emission of many
// polyline blocks. Prints MB/s written and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "JwwGaibu.h"
#include "ListGrowth.h"

namespace {

using namespace JwwGaibu;

template <typename T>
void Add(TJGdata& d, int32_t kind, std::vector<T>& list, int32_t& count, T record) {
  d.SetEntNo(kind, count);
  AddByGrowthRule(list, count) = std::move(record);
}

// A drawing like a host's selection: mostly lines, with circles, arcs,
// texts, points and solids; attributes change now and then, coordinates
// carry fractions as measured drawings do.
TJGdata MixedDrawing(int32_t entities) {
  TJGdata d;
  d.WidF = true;
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> coord(-5000, 5000);
  std::uniform_int_distribution<int> kind(0, 99);
  std::uniform_int_distribution<int> change(0, 19);
  TJwwEntAttr att{0, 0, 0, 1, 1, 0, 0};
  for (int32_t i = 0; i < entities; ++i) {
    if (change(rng) == 0) att = TJwwEntAttr{0, i % 16, (i / 16) % 16, 1 + i % 9, 1 + i % 5, 0, 0};
    const double x = coord(rng), y = coord(rng);
    const int k = kind(rng);
    if (k < 60) {
      Add(d, ykLine, d.EntLine, d.EntLineN, TJwwEntLine{att, 0, x, y, x + 123.456, y - 78.9});
    } else if (k < 70) {
      Add(d, ykCircle, d.EntCirc, d.EntCircN, TJwwEntCircle{att, x, y, 12.5});
    } else if (k < 80) {
      Add(d, ykArc, d.EntArc, d.EntArcN, TJwwEntArc{att, x, y, 40, 15.5, 200.25, 1, 0});
    } else if (k < 88) {
      TJwwEntText t;
      t.att = att;
      t.cn = 3;
      t.x1 = x;
      t.y1 = y;
      t.x2 = 1;
      t.fo = u"<ＭＳ ゴシック>";
      t.st = u"寸法 A-" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      Add(d, ykText, d.EntText, d.EntTextN, t);
    } else if (k < 95) {
      Add(d, ykPoint, d.EntPnt, d.EntPntN, TJwwEntPnt{att, x, y});
    } else {
      Add(d, ykSolid3, d.EntSld3, d.EntSld3N, TJwwEntSld3{att, 0, x, y, x + 10, y, x + 10, y + 10});
    }
  }
  return d;
}

void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReemitAndSave(benchmark::State& state) {
  const auto drawing = MixedDrawing(static_cast<int32_t>(state.range(0)));
  const auto fn = std::filesystem::temp_directory_path() / "se2arc_writer_bench.txt";
  std::uintmax_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TJGdata d = drawing;
    state.ResumeTiming();
    d.S_Init();
    d.SendMem(u"hd");
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    if (!d.SaveTempFile(fn)) state.SkipWithError("save failed");
    written = std::filesystem::file_size(fn);
    state.PauseTiming();
    d = TJGdata{};  // the copy's release is not the writer's cost
    state.ResumeTiming();
  }
  std::filesystem::remove(fn);
  state.SetBytesProcessed(static_cast<int64_t>(written) * state.iterations());
  state.counters["file_MB"] = static_cast<double>(written) / 1e6;
  ReportPeakMemory(state);
}
// Sizes a hundred times apart: the MB/s stay the same when the cost grows
// linearly with the drawing.
BENCHMARK(BM_ReemitAndSave)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The two halves of the above apart: building the queue, and saving it.
void BM_ReemitOnly(benchmark::State& state) {
  const auto drawing = MixedDrawing(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    TJGdata d = drawing;
    state.ResumeTiming();
    d.S_Init();
    d.SendMem(u"hd");
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    benchmark::DoNotOptimize(d.t_MemN);
    state.PauseTiming();
    d = TJGdata{};
    state.ResumeTiming();
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_ReemitOnly)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveOnly(benchmark::State& state) {
  auto d = MixedDrawing(static_cast<int32_t>(state.range(0)));
  d.S_Init();
  d.SendMem(u"hd");
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  const auto fn = std::filesystem::temp_directory_path() / "se2arc_writer_bench.txt";
  for (auto _ : state) {
    if (!d.SaveTempFile(fn)) state.SkipWithError("save failed");
  }
  const auto written = std::filesystem::file_size(fn);
  std::filesystem::remove(fn);
  state.SetBytesProcessed(static_cast<int64_t>(written) * state.iterations());
  ReportPeakMemory(state);
}
BENCHMARK(BM_SaveOnly)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100,000 lines in 10,000 blocks of ten; range(1) 1 spreads each block's
// lines over the whole order list instead of keeping them together.
void BM_GroupedBlocks(benchmark::State& state) {
  constexpr int32_t kLines = 100'000, kBlocks = 10'000;
  const bool spread = state.range(0) != 0;
  TJGdata drawing;
  for (int32_t i = 0; i < kLines; ++i) {
    const int32_t block = spread ? 1 + i % kBlocks : 1 + i / (kLines / kBlocks);
    Add(drawing, ykLine, drawing.EntLine, drawing.EntLineN,
        TJwwEntLine{TJwwEntAttr{0, 0, 0, 1, 1, 0, 0}, block, i * 1.5, 0, i * 1.5 + 1, 2});
  }
  for (auto _ : state) {
    state.PauseTiming();
    TJGdata d = drawing;
    state.ResumeTiming();
    d.S_Init();
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    benchmark::DoNotOptimize(d.t_MemN);
  }
  ReportPeakMemory(state);
}
BENCHMARK(BM_GroupedBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
