// Speed of the transfer-file reader on generated files of 10,000, 100,000 and
// 1,000,000 entities (the last about 50 MB), and its peak memory:
//   reader_bench                      the timings, with MB/s
//   reader_bench --read-once FILE     one read of FILE; prints the time and
//                                     the process's peak resident memory
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Generator.h"
#include "JwwGaibu.h"

namespace {

// Files are written once per size and removed when the program ends.
class GeneratedFiles {
 public:
  // Runs after main returns, because the one instance is a static local. The error_code overload
  // keeps a file that can't be removed from throwing out of the destructor.
  ~GeneratedFiles() {
    for (const auto& [entities, path] : files_) {
      std::error_code error;
      std::filesystem::remove(path, error);
    }
  }

  // Generates a size on its first request and answers later ones from the map. The returned
  // reference stays valid while further sizes are added, since std::map never moves its elements.
  const std::filesystem::path& Get(int32_t entities) {
    auto found = files_.find(entities);
    if (found != files_.end()) return found->second;
    // The process id in the name keeps two runs at the same time from overwriting or removing each
    // other's files.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("se2arc-reader-bench-" + std::to_string(getpid()) + "-" +
                                        std::to_string(entities) + ".txt");
    const std::string bytes = JwcGenerate::GenerateTransferFile({2026, entities});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller asks for the file's size.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return files_.emplace(entities, path).first->second;
  }

 private:
  std::map<int32_t, std::filesystem::path> files_;
};

GeneratedFiles& Files() {
  static GeneratedFiles files;
  return files;
}

void BM_OpenTempFile(benchmark::State& state) {
  const auto entities = static_cast<int32_t>(state.range(0));
  // Fetched ahead of the loop, so that generating and writing the file is not timed.
  const std::filesystem::path& path = Files().Get(entities);
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    // A new reader for each iteration, so no lists carry over; its construction and release are
    // part of the measured time.
    JwwGaibu::TJGdata d;
    d.OpenTempFile(path);
    benchmark::DoNotOptimize(d.EntN);
    if (d.EntN != entities) state.SkipWithError("the file did not read back whole");
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_OpenTempFile)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int ReadOnce(const char* file) {
  const auto start = std::chrono::steady_clock::now();
  JwwGaibu::TJGdata d;
  if (!d.OpenTempFile(file)) {
    std::fprintf(stderr, "cannot read %s\n", file);
    return 1;
  }
  // Taken before the calls below, so that only the read is timed.
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  rusage usage{};
  // The peak covers the whole life of the process and never falls, hence one read per process in
  // this mode.
  getrusage(RUSAGE_SELF, &usage);
  const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  // With 150,000 KB and a file of 50,000,000 bytes, this gives 150.0 MB and a ratio of 3.0x.
  const double peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1e3;  // ru_maxrss is in KB
  std::printf(
      "entities %d, file %.1f MB, read in %.3f s (%.0f MB/s), peak memory %.1f MB (%.1fx)\n",
      d.EntN, megabytes, seconds.count(), megabytes / seconds.count(), peakMegabytes,
      peakMegabytes / megabytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Checked before the benchmark library sees the arguments, as it would report this flag as
  // unrecognized.
  if (argc == 3 && std::strcmp(argv[1], "--read-once") == 0) return ReadOnce(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
