// libFuzzer target for MyFunc's text routines, which transformations call
// on texts they read: the input's bytes are taken both as UTF-8 and as
// UTF-16 units (two bytes each, little-endian), its first four bytes also
// as an index and a count.
//
// Checks: no crash or sanitizer report; TextLen, TextChar, TextPos, SubText,
// IsHalfWidthChar and SurrogateKind give what the standard library's string
// operations give; UTF-8 that FromWellFormedUtf8 takes decodes as FromUtf8
// decodes it and encodes back to the same bytes; UTF-16 goes through UTF-8
// and back with only its lone surrogates turned into U+FFFD; and a text
// encoded as UTF-16 (either order) or, without lone surrogates, as UTF-8,
// with its byte-order mark, loads back as that text up to its first NUL. A
// share of the inputs is saved as lines to a real file, which loads back as
// the same lines.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "InputBlocks.h"
#include "MyFunc.h"
#include "TextFile.h"

namespace {

using MyFunc::TextEncoding;

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The text with every surrogate that is not half of a pair as U+FFFD.
std::u16string WithoutLoneSurrogates(std::u16string_view s) {
  std::u16string out(s);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (IsHigh(out[i]) && i + 1 < out.size() && IsLow(out[i + 1])) {
      ++i;
      continue;
    }
    if (IsHigh(out[i]) || IsLow(out[i])) out[i] = u'\uFFFD';
  }
  return out;
}

void CheckPlainOperations(std::u16string_view s, int32_t index, int32_t count) {
  if (MyFunc::TextLen(s) != static_cast<int32_t>(s.size())) std::abort();

  const std::u16string unit = MyFunc::TextChar(s, index);
  const bool inside = index >= 0 && static_cast<std::size_t>(index) < s.size();
  if (unit != (inside ? std::u16string(1, s[static_cast<std::size_t>(index)]) : u"")) std::abort();

  const std::size_t start = index < 0 ? 0 : std::min(static_cast<std::size_t>(index), s.size());
  if (MyFunc::SubText(s, index) != s.substr(start)) std::abort();
  const std::u16string_view part =
      count > 0 ? s.substr(start, static_cast<std::size_t>(count)) : std::u16string_view();
  if (MyFunc::SubText(s, index, count) != part) std::abort();

  const std::u16string_view sub = s.substr(start, 3);
  const std::size_t found = s.find(sub);
  const int32_t expected =
      sub.empty() || s.empty() || found == s.npos ? -1 : static_cast<int32_t>(found);
  if (MyFunc::TextPos(sub, s) != expected) std::abort();

  for (const char16_t c : s.substr(0, 8)) {
    const bool halfWidth = (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F);
    if (MyFunc::IsHalfWidthChar(c) != halfWidth) std::abort();
    if (MyFunc::IsHalfWidthChar(std::u16string_view(&c, 1)) != halfWidth) std::abort();
    const int32_t kind = IsHigh(c) ? 1 : IsLow(c) ? 2 : 0;
    if (MyFunc::SurrogateKind(c) != kind) std::abort();
  }
  if (MyFunc::IsHalfWidthChar(s) != (s.size() == 1 && MyFunc::IsHalfWidthChar(s[0]))) std::abort();
  if (MyFunc::SurrogateKind(s) != (s.empty() ? 0 : MyFunc::SurrogateKind(s[0]))) std::abort();
}

void CheckUtf8(std::string_view bytes, std::u16string_view units) {
  if (const auto decoded = MyFunc::FromWellFormedUtf8(bytes)) {
    if (*decoded != MyFunc::FromUtf8(bytes) || MyFunc::ToUtf8(*decoded) != bytes) std::abort();
  }
  const std::string utf8 = MyFunc::ToUtf8(units);
  const auto back = MyFunc::FromWellFormedUtf8(utf8);
  if (!back || *back != WithoutLoneSurrogates(units)) std::abort();
}

// The mark and the bytes of `text`, loaded back as a file's content.
void CheckLoadedBack(std::u16string_view text, TextEncoding encoding, std::string_view mark) {
  const std::string bytes = std::string(mark) + MyFunc::EncodeText(text, encoding);
  MyFunc::MemoryBlocks input(bytes);
  const auto content = MyFunc::LoadText(input);
  if (!content || content->encoding != encoding) std::abort();
  if (content->text != text.substr(0, text.find(u'\0'))) std::abort();
}

// One file per fuzzing process, on a memory file system where there is one.
std::filesystem::path FileName() {
  std::error_code error;
  std::filesystem::path folder = "/dev/shm";
  if (!std::filesystem::is_directory(folder, error))
    folder = std::filesystem::temp_directory_path();
  return folder / ("se2arc-text-fuzz-" + std::to_string(getpid()) + ".txt");
}

// The lines saved to a real file load back as the same lines.
void CheckFileSaved(std::u16string text, TextEncoding encoding) {
  std::replace(text.begin(), text.end(), u'\0', u'x');
  std::vector<std::u16string> lines;
  for (const std::u16string_view line : MyFunc::SplitLines(text)) lines.emplace_back(line);
  static const std::filesystem::path file = FileName();
  if (!MyFunc::SaveTextFile(file, lines, encoding)) std::abort();
  const auto content = MyFunc::LoadTextFile(file);
  std::error_code error;
  std::filesystem::remove(file, error);
  if (!content || content->encoding != encoding) std::abort();
  const std::vector<std::u16string_view> loaded = MyFunc::SplitLines(content->text);
  if (!std::equal(loaded.begin(), loaded.end(), lines.begin(), lines.end())) std::abort();
}

// One input in sixteen, picked by its content so that a run repeats.
bool TakesFilePath(std::string_view bytes) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash % 16 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  const int32_t index = size > 1 ? static_cast<int8_t>(data[0]) % 40 : 0;
  const int32_t count = size > 1 ? static_cast<int8_t>(data[1]) % 40 : 0;

  CheckPlainOperations(units, index, count);
  CheckUtf8(bytes, units);
  CheckLoadedBack(units, TextEncoding::Utf16LE, "\xFF\xFE");
  CheckLoadedBack(units, TextEncoding::Utf16BE, "\xFE\xFF");
  const std::u16string wellFormed = WithoutLoneSurrogates(units);
  CheckLoadedBack(wellFormed, TextEncoding::Utf8, "\xEF\xBB\xBF");
  if (TakesFilePath(bytes))
    CheckFileSaved(wellFormed, size % 2 == 0 ? TextEncoding::Utf16LE : TextEncoding::Utf8);
  return 0;
}
