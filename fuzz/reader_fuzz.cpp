// libFuzzer target for the transfer-file reader. Each input is read as the
// bytes of a transfer file, in memory, the way OpenTempFile reads a file
// (byte-order mark, streaming in blocks of a size the input picks, line
// splitting on bytes, every line rule), and as UTF-16 code units straight
// through the line parser, which then also sees units no decoder produces
// (NUL, lone surrogates). After each read the store's invariants must hold.
// The streamed read must also equal the plain way of reading: the whole text
// decoded, split into lines, every line parsed as text; and the line reader
// must hand over the same lines in blocks of any size. A share of the inputs
// also goes through a real file, which must read as the bytes did.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "EntityKinds.h"
#include "InputBlocks.h"
#include "JwwGaibu.h"
#include "StoreDump.h"
#include "TJGdataProbe.h"
#include "TempFileStreams.h"
#include "TextFile.h"

namespace {

using JwwGaibu::ForEachKind;
using JwwGaibu::kEntityKindCount;
using JwwGaibu::TJGdata;

// One file per fuzzing process, on a memory file system where there is one.
std::filesystem::path InputFileName() {
  std::error_code error;
  std::filesystem::path folder = "/dev/shm";
  if (!std::filesystem::is_directory(folder, error))
    folder = std::filesystem::temp_directory_path();
  return folder / ("se2arc-reader-fuzz-" + std::to_string(getpid()) + ".txt");
}

const std::filesystem::path& InputFile() {
  static const std::filesystem::path file = [] {
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove(InputFile(), error);
    });
    return InputFileName();
  }();
  return file;
}

void WriteInput(const uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(InputFile().c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

template <typename T>
bool ListHolds(const std::vector<T>& list, int32_t count) {
  return count >= 0 && static_cast<std::size_t>(count) <= list.size();
}

// Every count fits its list and every order entry points at a stored entity.
void CheckInvariants(const TJGdata& d) {
  std::array<int32_t, kEntityKindCount + 1> counts{};
  bool ok = ListHolds(d.EntNo, d.EntN);
  ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    counts[Kind::kKind] = d.*Kind::kCount;
    ok = ok && ListHolds(d.*Kind::kList, d.*Kind::kCount);
  });
  ok = ok && d.LGrpStat.size() == 16 && d.LGrpName.size() == 16 && d.LayStat.size() == 256 &&
       d.LayName.size() == 256 && d.IPoints.size() == 100;
  int32_t entities = 0;
  for (int32_t k = 0; ok && k < d.EntN; ++k) {
    const JwwGaibu::TJwwEntNo& e = d.EntNo[static_cast<std::size_t>(k)];
    ok = e.yn >= 1 && e.yn <= kEntityKindCount && e.no >= 0 &&
         e.no < counts[static_cast<std::size_t>(e.yn)];
    ++entities;
  }
  int32_t stored = 0;
  for (const int32_t count : counts) stored += count;
  if (!ok || entities != stored) std::abort();
}

// The whole text's lines, in blocks of `blockBytes`; an all-ASCII line of
// an 8-bit file comes as bytes, and only such a line.
void CheckStreamedLines(std::string_view bytes, const std::vector<std::u16string_view>& expected,
                        std::size_t blockBytes) {
  std::vector<std::u16string> lines;
  MyFunc::MemoryBlocks input(bytes);
  const MyFunc::LineReadResult read = MyFunc::ForEachLineOf(
      input,
      [&lines](const MyFunc::FileLine& line) {
        if (const auto* ascii = std::get_if<std::string_view>(&line)) {
          for (const char c : *ascii) {
            if (static_cast<unsigned char>(c) >= 0x80) std::abort();
          }
          lines.emplace_back(ascii->begin(), ascii->end());
        } else {
          lines.emplace_back(std::get<std::u16string_view>(line));
        }
      },
      blockBytes);
  if (read.fault != MyFunc::FileFault::None || lines.size() != expected.size()) std::abort();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != expected[i]) std::abort();
  }
}

// Two stores must hold the same: compared as bytes, shown as text (on the
// error stream, before the abort) when they differ.
void CheckSameStore(TJGdata& a, TJGdata& b) {
  using JwwGaibu::StoreDump;
  const auto bytes = [](TJGdata& d) {
    return StoreDump::BytesOf(d) + StoreDump::WorkingBytes(JwwGaibu::TJGdataProbe(d));
  };
  if (bytes(a) == bytes(b)) return;
  for (TJGdata* d : {&a, &b}) {
    const std::string text =
        StoreDump::Of(*d) + StoreDump::WorkingFields(JwwGaibu::TJGdataProbe(*d));
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  std::abort();
}

// The store that the whole decoded text gives, line by line as text.
void CheckAgainstWholeText(std::string_view bytes, TJGdata& streamed, std::size_t blockBytes) {
  MyFunc::MemoryBlocks input(bytes);
  const auto whole = MyFunc::LoadText(input);
  if (!whole) std::abort();
  const std::vector<std::u16string_view> lines = MyFunc::SplitLines(whole->text);
  CheckStreamedLines(bytes, lines, blockBytes);

  TJGdata asText;
  JwwGaibu::TJGdataProbe in(asText);
  for (const std::u16string_view line : lines) in.ParseTempLineAsText(line);
  asText.MojiCode = streamed.MojiCode;
  CheckSameStore(asText, streamed);
}

// The same bytes as a file read by OpenTempFile give the same store and the
// same result.
void CheckFileRead(std::string_view bytes, TJGdata& fromBytes) {
  WriteInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  TJGdata fromFile;
  fromFile.OpenTempFile(InputFile());
  const MyFunc::LineReadResult& a = fromFile.TempFileRead;
  const MyFunc::LineReadResult& b = fromBytes.TempFileRead;
  if (a.fault != b.fault || a.encoding != b.encoding || a.cutByNul != b.cutByNul) std::abort();
  CheckSameStore(fromFile, fromBytes);
}

// One input in sixteen, picked by its content so that a run repeats.
bool TakesFilePath(std::string_view bytes) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const char b : bytes) hash = (hash ^ static_cast<unsigned char>(b)) * 16777619u;
  return hash % 16 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Blocks of 1 to 32 bytes put every block edge somewhere in a short input.
  const std::size_t blockBytes = size > 0 ? 1 + data[size - 1] % 32 : 1;
  TJGdata fromBytes;
  JwwGaibu::TempFileStreams::Read(fromBytes, bytes, blockBytes);
  CheckInvariants(fromBytes);
  CheckAgainstWholeText(bytes, fromBytes, blockBytes);
  if (TakesFilePath(bytes)) CheckFileRead(bytes, fromBytes);
  fromBytes.S_Init();

  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  TJGdata fromUnits;
  JwwGaibu::TJGdataProbe in(fromUnits);
  MyFunc::ForEachLine(units, [&in](std::u16string_view line) { in.ParseTempLine(line); });
  CheckInvariants(fromUnits);
  return 0;
}
