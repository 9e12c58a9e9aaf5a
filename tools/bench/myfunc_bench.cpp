// Speed of the MyFunc hot paths: writing and reading reals (once per
// coordinate of every line), loading a large code page 932 transfer file and
// decoding UTF-8.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "MyFunc.h"
#include "TextFile.h"

namespace {

namespace fs = std::filesystem;

// Numbers as a transfer file holds them: whole and round millimetres, values
// with a few decimals, results of arithmetic that use every digit, angles in
// degrees, and now and then a tiny value written with an exponent.
std::vector<double> RealisticCoordinates() {
  std::mt19937_64 random(2026);
  std::uniform_real_distribution<double> extent(-50000.0, 50000.0);
  std::uniform_real_distribution<double> turn(-3.141592653589793, 3.141592653589793);
  std::uniform_int_distribution<int> kind(0, 7);
  constexpr double kDegreesPerRadian = 180.0 / 3.141592653589793;
  std::vector<double> values(4096);
  for (double& v : values) {
    const double x = extent(random);
    const double angle = turn(random) * kDegreesPerRadian;
    switch (kind(random)) {
      case 0:
        v = std::round(x);
        break;
      case 1:
        v = std::round(x * 1000.0) / 1000.0;
        break;
      case 2:
        v = std::round(x * 2.0) / 2.0;
        break;
      case 3:
        v = x * std::cos(x);
        break;
      case 4:
        v = x / 3.0;
        break;
      case 5:
        v = angle;
        break;
      case 6:
        v = std::round(angle * 100.0) / 100.0;
        break;
      default:
        // Mostly the long coordinates of a large site plan; one in eight a
        // tiny value such as 1.5E-7.
        v = kind(random) == 0 ? std::round(x) * 1e-11 : x * 24.691357802469;
        break;
    }
  }
  return values;
}

void BM_RealToStrNum(benchmark::State& state) {
  const std::vector<double> values = RealisticCoordinates();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MyFunc::RealToStrNum(values[i]));
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealToStrNum);

// Appending to a reused line: UTF-16 text and the writer's bytes.
template <typename Line>
void BM_AppendRealNum(benchmark::State& state) {
  const std::vector<double> values = RealisticCoordinates();
  Line line;
  std::size_t i = 0;
  for (auto _ : state) {
    line.clear();
    MyFunc::AppendRealNum(line, values[i]);
    benchmark::DoNotOptimize(line.data());
    i = (i + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_AppendRealNum, std::u16string);
BENCHMARK_TEMPLATE(BM_AppendRealNum, std::string);

void BM_StrToRealNum(benchmark::State& state) {
  std::vector<std::u16string> texts;
  for (double v : RealisticCoordinates()) texts.push_back(MyFunc::RealToStrNum(v));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MyFunc::StrToRealNum(texts[i]));
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToRealNum);

// The same texts as the bytes of a transfer file.
void BM_StrToRealNumBytes(benchmark::State& state) {
  std::vector<std::string> texts;
  for (double v : RealisticCoordinates()) texts.push_back(MyFunc::ToUtf8(MyFunc::RealToStrNum(v)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MyFunc::StrToRealNum(std::string_view(texts[i])));
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToRealNumBytes);

// Texts that one exact division cannot read, so that every one takes the
// slow path of the full grammar: the 17 significant digits that other
// programs write to keep every bit, and exponents beyond 10^22 either way.
void BM_StrToRealNumLongTexts(benchmark::State& state) {
  std::vector<std::string> texts;
  for (double v : RealisticCoordinates()) {
    char text[40];
    switch (texts.size() % 3) {
      case 0:
        std::snprintf(text, sizeof text, "%.16e", v);
        break;
      case 1:
        std::snprintf(text, sizeof text, "%.6fE30", v);
        break;
      default:
        std::snprintf(text, sizeof text, "%.6fE-30", v);
        break;
    }
    texts.push_back(text);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MyFunc::StrToRealNum(std::string_view(texts[i])));
    i = (i + 1) % texts.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToRealNumLongTexts);

void BM_StrToIntNum(benchmark::State& state) {
  const std::u16string texts[] = {u"0", u"7", u"100", u"-2147483648", u"$1F", u"65535"};
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MyFunc::StrToIntNum(texts[i]));
    i = (i + 1) % std::size(texts);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToIntNum);

// ---------------------------------------------------------------------------
// Loading a 50 MB code page 932 file
// ---------------------------------------------------------------------------

// A generated transfer file in a temporary folder, removed at exit.
class LargeCp932File {
 public:
  LargeCp932File() {
    folder_ =
        fs::temp_directory_path() / ("se2arc-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(folder_);
    path_ = folder_ / "JWC_TEMP.TXT";
    std::ofstream(path_, std::ios::binary) << Content();
    size_ = fs::file_size(path_);
  }
  ~LargeCp932File() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::uintmax_t size() const { return size_; }

 private:
  // Mostly lines of numbers; every twentieth line a text in Japanese with
  // half-width katakana and trail bytes in the ASCII range.
  static std::string Content() {
    constexpr std::size_t kTargetBytes = 50u * 1024u * 1024u;
    const std::string japanese =
        "ch 1200.5 -340.25 3.5 0 \"\x89\x7E\x8E\xFC\x83\x5C\x83\x8A\x83\x62\x83\x68 \xB1\xB2\xB3 "
        "\x95\x5C No.1";
    std::mt19937_64 random(50);
    std::uniform_real_distribution<double> extent(-50000.0, 50000.0);
    std::string content;
    content.reserve(kTargetBytes + 256);
    char line[128];
    for (std::size_t n = 0; content.size() < kTargetBytes; ++n) {
      if (n % 20 == 19) {
        content += japanese;
      } else {
        std::snprintf(line, sizeof line, " %.10g %.10g %.10g %.10g", extent(random), extent(random),
                      extent(random), extent(random));
        content += line;
      }
      content += "\r\n";
    }
    return content;
  }

  fs::path folder_;
  fs::path path_;
  std::uintmax_t size_ = 0;
};

void BM_LoadCp932FileAndWalkLines(benchmark::State& state) {
  static const LargeCp932File file;
  for (auto _ : state) {
    const auto content = MyFunc::LoadTextFile(file.path());
    if (!content) {
      state.SkipWithError("the generated file could not be loaded");
      return;
    }
    std::size_t lines = 0;
    MyFunc::ForEachLine(content->text, [&lines](std::u16string_view) { ++lines; });
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_LoadCp932FileAndWalkLines)->Unit(benchmark::kMillisecond);

// The same file streamed line by line, as the transfer-file reader reads it:
// an all-ASCII line as its bytes, only the others decoded.
void BM_ReadCp932FileLineByLine(benchmark::State& state) {
  static const LargeCp932File file;
  for (auto _ : state) {
    std::size_t lines = 0;
    const auto read =
        MyFunc::ForEachFileLine(file.path(), [&lines](const MyFunc::FileLine&) { ++lines; });
    if (!read.Whole()) {
      state.SkipWithError("the generated file could not be read");
      return;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ReadCp932FileLineByLine)->Unit(benchmark::kMillisecond);

// UTF-8 text as a UTF-8 transfer file's lines and the C interface's text
// arguments bring it: ASCII numbers and keywords among Japanese words, now
// and then a character beyond the first plane.
const std::string& MixedUtf8Text() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; i < 4096; ++i)
      t += "ch 12.5 -340.25 \xE5\x86\x86\xE5\x91\xA8\xE5\xAF\xB8\xE6\xB3\x95 \xF0\x9F\x98\x80\r\n";
    return t;
  }();
  return text;
}

void BM_FromUtf8(benchmark::State& state) {
  const std::string& text = MixedUtf8Text();
  for (auto _ : state) benchmark::DoNotOptimize(MyFunc::FromUtf8(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FromUtf8);

void BM_FromWellFormedUtf8(benchmark::State& state) {
  const std::string& text = MixedUtf8Text();
  for (auto _ : state) benchmark::DoNotOptimize(MyFunc::FromWellFormedUtf8(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FromWellFormedUtf8);

}  // namespace

BENCHMARK_MAIN();
