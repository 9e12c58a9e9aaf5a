// The text-file layer: encodings by byte-order mark, line splitting, the
// ANSI code page (932 in every test run), the all-or-nothing save, and the
// small file routines of MyFunc.
#include "TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "FileFaults.h"
#include "InputBlocks.h"
#include "MyFunc.h"
#include "Platform.h"
#include "SaveSteps.h"
#include "TestSupport.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace MyFunc {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Fixture: a fresh folder per test
// ---------------------------------------------------------------------------

using TestSupport::FolderEntries;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

class TextFileTest : public testing::Test {
 protected:
  fs::path File(const char* name) const { return folder_ / name; }

  // Writes `bytes` to a file and loads it back.
  std::optional<TextFileContent> Load(std::string_view bytes) {
    WriteBytes(File("in.txt"), bytes);
    return LoadTextFile(File("in.txt"));
  }

  const TestSupport::TempFolder temp_;
  const fs::path folder_ = temp_.path();
};

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

TEST_F(TextFileTest, TakesTheEncodingFromTheByteOrderMark) {
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
    // clang-format off
  } cases[] = {
      {"no mark: code page 932", "hd\r\n\x89\x7E\x8E\xFC \xB1\xB2", TextEncoding::Ansi, u"hd\r\n円周 ｱｲ"},
      {"trail bytes in the ASCII range", "\x83\x5C\\\x83\x41" "A\x95\x5C" "1", TextEncoding::Ansi,
       u"ソ\\アA表1"},
      {"UTF-8", "\xEF\xBB\xBF" "hd\r\n\xE5\x86\x86", TextEncoding::Utf8, u"hd\r\n円"},
      {"UTF-16LE", std::string("\xFF\xFE" "h\0d\0\x86\x51", 8), TextEncoding::Utf16LE, u"hd円"},
      {"UTF-16BE", std::string("\xFE\xFF\0h\0d\x51\x86", 8), TextEncoding::Utf16BE, u"hd円"},
      {"empty file", "", TextEncoding::Ansi, u""},
      {"UTF-8 mark only", "\xEF\xBB\xBF", TextEncoding::Utf8, u""},
      {"UTF-16LE mark only", "\xFF\xFE", TextEncoding::Utf16LE, u""},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto content = Load(c.bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->encoding, c.encoding);
    EXPECT_EQ(content->text, c.text);
  }
}

TEST_F(TextFileTest, ANulEndsTheTextInEveryEncoding) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
    // clang-format off
  } cases[] = {
      {"code page", std::string("ab\0cd", 5), u"ab"},
      {"code page, NUL first", std::string("\0ab", 3), u""},
      {"UTF-8", std::string("\xEF\xBB\xBF" "ab\0cd", 8), u"ab"},
      {"UTF-16LE", std::string("\xFF\xFE" "a\0\0\0b\0", 8), u"a"},
      {"UTF-16BE", std::string("\xFE\xFF\0a\0\0\0b", 8), u"a"},
      // A zero byte inside a UTF-16 unit is no NUL.
      {"UTF-16LE, zero high byte", std::string("\xFF\xFE" "\0\x30" "a\0", 6), u"\x3000" u"a"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto content = Load(c.bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, c.text);
  }
}

TEST_F(TextFileTest, DecodesBadBytesWithoutFailing) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
    // clang-format off
  } cases[] = {
      {"UTF-16LE of odd length", std::string("\xFF\xFE" "a\0b", 5), u"a"},
      {"UTF-16BE of odd length", std::string("\xFE\xFF\0a\0", 5), u"a"},
      {"lone surrogates are kept", std::string("\xFF\xFE" "\x3D\xD8" "a\0" "\x00\xDE", 8),
       std::u16string(u"\xD83D" u"a\xDE00")},
      {"invalid UTF-8", "\xEF\xBB\xBF" "a\xFF" "b\xE5\x86", u"a\xFFFD" u"b\xFFFD"},
      {"encoded surrogate in UTF-8", "\xEF\xBB\xBF\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto content = Load(c.bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, c.text);
  }
}

// Bytes that name no character in code page 932 decode as the Windows
// converter decodes them, in both builds.
TEST_F(TextFileTest, DecodesBytesOutsideCodePage932LikeTheWindowsConverter) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
    // clang-format off
  } cases[] = {
      {"single bytes without a character", "a\x80" "b\xA0" "c\xFD\xFE\xFF" "d",
       u"a\x80" u"b\xF8F0" u"c\xF8F1\xF8F2\xF8F3" u"d"},
      {"undefined double-byte character", "a\x85\x40" "b", u"a\x30FB" u"b"},
      // A lead byte takes the next byte along, whatever it is.
      {"lead byte before a space", "a\x81 b", u"a\x30FB" u"b"},
      {"lead byte before a line end", "a\x81\r\nb", u"a\x30FB\nb"},
      {"lead byte before a byte of no character", "\x81\xFD" "b", u"\x30FB" u"b"},
      {"lead byte at the end", "a\x81", u"a\x30FB"},
      {"user-defined area", "\xF0\x40", u"\xE000"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto content = Load(c.bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, c.text);
  }
}

TEST_F(TextFileTest, DecodesLongMixedRunsOfCodePage932) {
  // ASCII runs of every length between double-byte characters whose trail
  // byte is an ASCII character, and half-width katakana.
  std::string bytes;
  std::u16string expected;
  for (int run = 0; run < 40; ++run) {
    const char letter = static_cast<char>('a' + run % 26);
    bytes += std::string(static_cast<std::size_t>(run), letter);
    expected += std::u16string(static_cast<std::size_t>(run), static_cast<char16_t>(letter));
    bytes += "\x83\x5C";
    expected += u"ソ";
    if (run % 3 == 0) {
      bytes += "\xB1\x83\x41Z";
      expected += u"ｱアZ";
    }
    if (run % 4 == 0) {
      bytes += "\r\n";
      expected += u"\r\n";
    }
  }
  const auto content = Load(bytes);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->text, expected);
}

TEST_F(TextFileTest, AMissingOrUnreadableFileIsAbsent) {
  EXPECT_FALSE(LoadTextFile(File("missing.txt")));
  EXPECT_FALSE(LoadTextFile(folder_));
  EXPECT_FALSE(LoadTextFile(fs::path()));
}

TEST_F(TextFileTest, LoadingAFileThatIsOpenForWritingElsewhere) {
  std::ofstream writer(File("in.txt"), std::ios::binary);
  writer << "hd\r\n" << std::flush;
  const auto content = LoadTextFile(File("in.txt"));
#ifdef _WIN32
  // Reading denies others write access, which a writer already holds.
  EXPECT_FALSE(content);
#else
  ASSERT_TRUE(content);
  EXPECT_EQ(content->text, u"hd\r\n");
#endif
}

TEST_F(TextFileTest, LoadsTheHostSamplesExactlyAsWrittenBack) {
  if (!TestSupport::HaveHostSamples()) GTEST_SKIP() << TestSupport::kNoHostSamples;
  for (const auto& entry : fs::directory_iterator(TestSupport::HostSamplesFolder())) {
    SCOPED_TRACE(entry.path().filename().string());
    const std::string original = ReadBytes(entry.path());
    const auto content = LoadTextFile(entry.path());
    ASSERT_TRUE(content);
    EXPECT_EQ(content->encoding, TextEncoding::Ansi);
    EXPECT_EQ(content->text.find(u'\xFFFD'), std::u16string::npos);

    std::vector<std::u16string> lines;
    for (auto line : SplitLines(content->text)) lines.emplace_back(line);
    ASSERT_TRUE(SaveTextFile(File("out.txt"), lines, TextEncoding::Ansi));
    EXPECT_EQ(ReadBytes(File("out.txt")), original);
  }
}

// ---------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------

TEST(SplitLines, SplitsAtEveryKindOfLineEnd) {
  using Lines = std::vector<std::u16string_view>;
  const struct {
    const char* name;
    std::u16string_view text;
    Lines lines;
  } cases[] = {
      {"empty", u"", {}},
      {"no line end", u"a", {u"a"}},
      {"CR LF", u"a\r\nb\r\n", {u"a", u"b"}},
      {"lone CR", u"a\rb\r", {u"a", u"b"}},
      {"lone LF", u"a\nb\n", {u"a", u"b"}},
      {"last line without end", u"a\r\nb", {u"a", u"b"}},
      {"one empty line", u"\r\n", {u""}},
      {"empty lines", u"a\n\n\r\r\n", {u"a", u"", u"", u""}},
      {"CR CR LF", u"a\r\r\nb", {u"a", u"", u"b"}},
      {"LF CR", u"a\n\rb", {u"a", u"", u"b"}},
      {"spaces are kept", u" a \r\n\t", {u" a ", u"\t"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

TEST(SplitLines, FindsLineEndsAtEveryPositionOfLongLines) {
  // Units that share a byte with CR or LF are no line ends.
  const std::u16string filler = u"a\x0D0A\x0A0D\x010D\xFF0A\x000B\x0C";
  // Lengths past four blocks of eight units.
  for (std::size_t length = 0; length < 34; ++length) {
    std::u16string line;
    for (std::size_t i = 0; i < length; ++i) line += filler[i % filler.size()];
    for (std::u16string_view end : {u"\r\n", u"\r", u"\n"}) {
      SCOPED_TRACE(testing::Message() << "length " << length << ", end of " << end.size());
      const std::u16string last = u"z" + line;
      const std::u16string text = line + std::u16string(end) + line + std::u16string(end) + last;
      EXPECT_EQ(SplitLines(text), (std::vector<std::u16string_view>{line, line, last}));
    }
  }
}

TEST_F(TextFileTest, LoadedTextSplitsIntoTheFilesLines) {
  const auto content = Load("hd\r\nlg0\rly1\n\xB1\xB2\r\n");
  ASSERT_TRUE(content);
  EXPECT_EQ(SplitLines(content->text),
            (std::vector<std::u16string_view>{u"hd", u"lg0", u"ly1", u"ｱｲ"}));
}

// The lines of a file read a block at a time, as owned texts. A line that
// comes as bytes must be one of ASCII in an 8-bit file; every other line
// comes decoded.
std::vector<std::u16string> LinesInBlocks(InputBlocks& input, std::size_t blockBytes,
                                          std::optional<TextEncoding>& encoding) {
  std::vector<std::u16string> lines;
  std::vector<bool> asBytes;
  const LineReadResult read = ForEachLineOf(
      input,
      [&](const FileLine& line) {
        if (const auto* bytes = std::get_if<std::string_view>(&line)) {
          lines.emplace_back(bytes->begin(), bytes->end());
          asBytes.push_back(true);
        } else {
          lines.emplace_back(std::get<std::u16string_view>(line));
          asBytes.push_back(false);
        }
      },
      blockBytes);
  encoding.reset();
  if (read.fault == FileFault::None) encoding = read.encoding;
  const bool eightBit = read.encoding == TextEncoding::Ansi || read.encoding == TextEncoding::Utf8;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool ascii =
        std::all_of(lines[i].begin(), lines[i].end(), [](char16_t c) { return c < 0x80; });
    EXPECT_EQ(asBytes[i], eightBit && ascii) << "line " << i;
  }
  return lines;
}

std::vector<std::u16string> LinesInBlocks(const fs::path& fn, std::size_t blockBytes,
                                          std::optional<TextEncoding>& encoding) {
  FileBlocks file(fn);
  return LinesInBlocks(file, blockBytes, encoding);
}

// Reading a block at a time must give exactly the lines of the whole text,
// wherever the block edges fall: between CR and LF, after a lead byte whose
// trail byte is a LF, inside a long line, before a NUL; from a file and from
// the same bytes in memory.
TEST_F(TextFileTest, ReadingInBlocksGivesTheLinesOfTheWholeText) {
  const std::string utf8Mark = "\xEF\xBB\xBF", le = "\xFF\xFE", be = "\xFE\xFF";
  std::vector<std::string> files = {
      "",
      "hd\r\nlg0\rly1\n\xB1\xB2\r\n",
      "a\r\r\n\n\rb",
      "a\x81\nb\nc\x81\r\nd\r",  // lead bytes that take a line end along
      "\x83\x5C\n\x83\x5C\n\x83\x41Z\r\n",
      std::string("ab\ncd\0ef\ngh", 11),
      utf8Mark + "\xE5\x86\x86\r\n\xE5\x86\ny\xE5\r\n",
      le + std::string("a\0\r\0\n\0b\0\r\0", 10),
      le + std::string("a\0\n\0b\0\0\0c\0\n\0", 12),
      be + std::string("\0a\0\r\0\n\0b\0", 9),
      std::string(3000, 'x') + "\r\n" + std::string(2000, 'y'),
  };
  // Random files over an alphabet rich in line ends and lead bytes.
  std::mt19937 random(1217);
  const std::string alphabet = "ab\r\n\r\n \x81\x83\x5C\xB1\xE5\x86";
  const std::string marks[] = {"", "", utf8Mark, le, be};
  for (int f = 0; f < 300; ++f) {
    std::string bytes = marks[random() % std::size(marks)];
    const std::size_t length = random() % 40;
    for (std::size_t i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    if (random() % 10 == 0) bytes.insert(bytes.size() / 2, 1, '\0');
    files.push_back(bytes);
  }

  for (const std::string& bytes : files) {
    WriteBytes(File("in.txt"), bytes);
    const auto whole = LoadTextFile(File("in.txt"));
    ASSERT_TRUE(whole);
    MemoryBlocks memory(bytes);
    const auto wholeInMemory = LoadText(memory);
    ASSERT_TRUE(wholeInMemory);
    EXPECT_EQ(wholeInMemory->text, whole->text);
    EXPECT_EQ(wholeInMemory->encoding, whole->encoding);
    const std::vector<std::u16string_view> split = SplitLines(whole->text);
    const std::vector<std::u16string> expected(split.begin(), split.end());
    for (std::size_t blockBytes : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                                   std::size_t{8}, kLineBlockBytes}) {
      SCOPED_TRACE(testing::Message()
                   << "file " << testing::PrintToString(bytes) << ", blocks of " << blockBytes);
      std::optional<TextEncoding> encoding;
      EXPECT_EQ(LinesInBlocks(File("in.txt"), blockBytes, encoding), expected);
      EXPECT_EQ(encoding, whole->encoding);
      EXPECT_EQ(LinesInBlocks(memory, blockBytes, encoding), expected);
      EXPECT_EQ(encoding, whole->encoding);
    }
  }
}

// A line end or a character outside ASCII at every position of lines whose
// length sits on either side of the 16-byte blocks that the 8-bit reader
// scans: each is found in the block where it stands, and a line holding one
// comes decoded.
TEST_F(TextFileTest, ReadingFindsLineEndsAndOtherCharactersAroundBlockEdges) {
  const struct {
    const char* name;
    std::string mark;
    std::string bytes;
    std::u16string text;  // empty for a line end
  } cases[] = {
      {"CR", "", "\r", u""},
      {"LF", "", "\n", u""},
      {"CR LF", "", "\r\n", u""},
      {"half-width katakana", "", "\xB1", u"ｱ"},
      {"double-byte, ASCII trail byte", "", "\x83\x5C", u"ソ"},
      {"UTF-8", "\xEF\xBB\xBF", "\xEF\xBD\xB1", u"ｱ"},
      {"UTF-8 CR", "\xEF\xBB\xBF", "\r", u""},
  };
  for (const auto& c : cases) {
    for (const std::size_t length : {15, 16, 17, 31, 32, 33}) {
      for (std::size_t at = 0; at + c.bytes.size() < length; ++at) {
        SCOPED_TRACE(testing::Message() << c.name << ", length " << length << ", at " << at);
        const std::size_t rest = length - at - c.bytes.size();
        const std::string line = std::string(at, 'a') + c.bytes + std::string(rest, 'b');
        std::vector<std::u16string> expected;
        if (c.text.empty()) {
          expected = {std::u16string(at, u'a'), std::u16string(rest, u'b')};
        } else {
          expected = {std::u16string(at, u'a') + c.text + std::u16string(rest, u'b')};
        }
        const std::vector<std::u16string> once = expected;
        for (int copy = 0; copy < 2; ++copy)
          expected.insert(expected.end(), once.begin(), once.end());
        WriteBytes(File("in.txt"), c.mark + line + "\r\n" + line + "\n" + line);
        std::optional<TextEncoding> encoding;
        EXPECT_EQ(LinesInBlocks(File("in.txt"), kLineBlockBytes, encoding), expected);
      }
    }
  }
}

TEST_F(TextFileTest, ReadingAMissingFileInBlocksGivesNoLines) {
  std::optional<TextEncoding> encoding = TextEncoding::Utf8;
  EXPECT_TRUE(LinesInBlocks(File("missing.txt"), kLineBlockBytes, encoding).empty());
  EXPECT_FALSE(encoding);
  EXPECT_TRUE(LinesInBlocks(folder_, kLineBlockBytes, encoding).empty());
  EXPECT_FALSE(encoding);
}

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

TEST_F(TextFileTest, SavesUtf8WithMarkAndCrLfAfterEveryLine) {
  const std::vector<std::u16string> lines = {u"hd", u"ch 0 0 1 0 \"円周ｱ\U0001F600", u""};
  ASSERT_TRUE(SaveTextFile(File("out.txt"), lines, TextEncoding::Utf8));
  EXPECT_EQ(ReadBytes(File("out.txt")),
            "\xEF\xBB\xBFhd\r\nch 0 0 1 0 "
            "\"\xE5\x86\x86\xE5\x91\xA8\xEF\xBD\xB1\xF0\x9F\x98\x80\r\n\r\n");
}

TEST_F(TextFileTest, SavesTheCodePageWithoutMark) {
  const struct {
    const char* name;
    std::vector<std::u16string> lines;
    std::string bytes;
  } cases[] = {
      {"nothing", {}, ""},
      {"one line", {u"hq"}, "hq\r\n"},
      {"Japanese with half-width katakana",
       {u"hd", u"円周ｱｲ ソ表"},
       "hd\r\n\x89\x7E\x8E\xFC\xB1\xB2 \x83\x5C\x95\x5C\r\n"},
      // One default character per UTF-16 unit: two for a surrogate pair.
      {"characters outside the code page", {u"a€b\U0001F600c한"}, "a?b??c?\r\n"},
      {"lone surrogate", {std::u16string(u"a\xD83D")}, "a?\r\n"},
      // A look-alike would change what a text says ("10²" is not "102"):
      // every character the code page lacks is the default character.
      {"no look-alikes", {u"Café ©® ゔ 10² ¥"}, "Caf? ?? ? 10? ?\r\n"},
      {"no fit", {u"\x2014\x2212\x301C"}, "???\r\n"},
      // Characters the code page holds under two codes come back as the
      // Windows converter writes them.
      {"two codes", {u"≒∵ⅰ￢"}, "\x81\xE0\x81\xE6\xFA\x40\x81\xCA\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SaveTextFile(File("out.txt"), c.lines, TextEncoding::Ansi));
    EXPECT_EQ(ReadBytes(File("out.txt")), c.bytes);
  }
}

// The ASCII start of a line is narrowed apart from the rest; the first unit
// outside ASCII must end it wherever it stands, in both 8-bit encodings, also
// a unit whose low byte alone is ASCII or a line end. Every case is a line of
// one file.
TEST_F(TextFileTest, SavesTheFirstCharacterOutsideAsciiAtEveryPosition) {
  const struct {
    char16_t unit;
    std::string ansi;
  } units[] = {
      {u'é', "?"},  // not in code page 932: the default character
      {u'\u0100', EncodeText(u"\u0100", TextEncoding::Ansi)},
      {u'\u0A0D', EncodeText(u"\u0A0D", TextEncoding::Ansi)},
      {u'ﾀ', "\xC0"},  // U+FF80
  };
  std::vector<std::u16string> lines;
  std::string ansi;
  std::string utf8 = "\xEF\xBB\xBF";
  for (const auto& u : units) {
    for (std::size_t length = 1; length < 20; ++length) {
      for (std::size_t at = 0; at < length; ++at) {
        std::u16string line(length, u'x');
        line[at] = u.unit;
        std::string ansiLine(length, 'x');
        ansiLine.replace(at, 1, u.ansi);
        ansi += ansiLine + "\r\n";
        utf8 += ToUtf8(line) + "\r\n";
        lines.push_back(std::move(line));
      }
    }
  }
  ASSERT_TRUE(SaveTextFile(File("out.txt"), lines, TextEncoding::Ansi));
  EXPECT_EQ(ReadBytes(File("out.txt")), ansi);
  ASSERT_TRUE(SaveTextFile(File("out.txt"), lines, TextEncoding::Utf8));
  EXPECT_EQ(ReadBytes(File("out.txt")), utf8);
}

// Every character of the basic plane is written either as bytes that read
// back as that very character, or as the default character "?".
TEST(AnsiCodePage, EveryCharacterIsWrittenAsItselfOrTheDefaultCharacter) {
  std::vector<std::u16string> changed;
  for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const std::u16string text(1, static_cast<char16_t>(unit));
    const std::string bytes = Platform::Utf16ToAnsi(text);
    if (bytes == "?" || Platform::AnsiToUtf16(bytes) == text) continue;
    changed.push_back(text);
  }
  EXPECT_TRUE(changed.empty()) << changed.size() << " characters written as another, the first U+"
                               << std::hex << static_cast<int>(changed.empty() ? 0 : changed[0][0]);
}

TEST_F(TextFileTest, BytesOfNoCharacterComeBackUnchanged) {
  const std::string bytes = "a\x80Z\xA0\xFD\xFE\xFF\x81\x45\r\n";
  const auto content = Load(bytes);
  ASSERT_TRUE(content);
  std::vector<std::u16string> lines;
  for (auto line : SplitLines(content->text)) lines.emplace_back(line);
  ASSERT_TRUE(SaveTextFile(File("out.txt"), lines, TextEncoding::Ansi));
  EXPECT_EQ(ReadBytes(File("out.txt")), bytes);
}

TEST_F(TextFileTest, EveryEncodingRoundTrips) {
  const std::vector<std::u16string> lines = {u"hd", u"", u"ch 1 2 3 4 \"円周ソリッド ｱｲｳ\\",
                                             u"lg0"};
  for (TextEncoding encoding :
       {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    ASSERT_TRUE(SaveTextFile(File("out.txt"), lines, encoding));
    const auto content = LoadTextFile(File("out.txt"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->encoding, encoding);
    EXPECT_EQ(content->text, u"hd\r\n\r\nch 1 2 3 4 \"円周ソリッド ｱｲｳ\\\r\nlg0\r\n");
  }
}

// One text in every encoding: no byte-order mark, no line end, and the
// saved file's bytes after its mark.
TEST_F(TextFileTest, EncodedTextIsTheSavedLineWithoutMarkAndLineEnd) {
  const std::u16string text = u"a円ｱ\\";
  const struct {
    TextEncoding encoding;
    std::string bytes;
  } cases[] = {
      {TextEncoding::Ansi, "a\x89\x7E\xB1\\"},
      {TextEncoding::Utf8, "a\xE5\x86\x86\xEF\xBD\xB1\\"},
      {TextEncoding::Utf16LE, std::string("a\0\x86\x51\x71\xFF\\\0", 8)},
      {TextEncoding::Utf16BE, std::string("\0a\x51\x86\xFF\x71\0\\", 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.encoding));
    EXPECT_EQ(EncodeText(text, c.encoding), c.bytes);
    ASSERT_TRUE(SaveTextFile(File("out.txt"), std::vector<std::u16string>{text}, c.encoding));
    EXPECT_NE(ReadBytes(File("out.txt")).find(c.bytes), std::string::npos);
  }
  EXPECT_EQ(EncodeText(u"", TextEncoding::Utf8), "");
}

TEST_F(TextFileTest, SavingReplacesTheWholeOldFile) {
  WriteBytes(File("out.txt"), std::string(10000, 'x'));
  const std::vector<std::u16string> lines = {u"hq"};
  ASSERT_TRUE(SaveTextFile(File("out.txt"), lines, TextEncoding::Ansi));
  EXPECT_EQ(ReadBytes(File("out.txt")), "hq\r\n");
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileTest, AFailedSaveLeavesNoTemporaryFileAndTheTargetAsItWas) {
  const std::vector<std::u16string> lines = {u"hq"};

  // A folder where the file should be cannot be replaced.
  fs::create_directory(File("JWC_TEMP.TXT"));
  WriteBytes(File("JWC_TEMP.TXT") / "inside.txt", "keep");
  EXPECT_FALSE(SaveTextFile(File("JWC_TEMP.TXT"), lines, TextEncoding::Ansi));
  EXPECT_TRUE(fs::is_directory(File("JWC_TEMP.TXT")));
  EXPECT_EQ(ReadBytes(File("JWC_TEMP.TXT") / "inside.txt"), "keep");
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"JWC_TEMP.TXT"});

  // A folder that does not exist.
  EXPECT_FALSE(SaveTextFile(File("missing") / "out.txt", lines, TextEncoding::Utf8));
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// The file is encoded while it is written: memory that runs out after some
// blocks are on the disk must still leave the old file and no temporary one.
TEST_F(TextFileTest, MemoryThatRunsOutWhileSavingLeavesTheOldFile) {
  WriteBytes(File("out.txt"), "old\r\n");
  const std::string line(1000, 'x');
  std::size_t given = 0;
  const LineSource failing = [&](LineEncoder& out) {
    if (++given > 5 * kSaveBlockBytes / line.size()) throw std::bad_alloc();
    out.Ascii(line);
    return true;
  };
  EXPECT_EQ(SaveTextFile(File("out.txt"), failing, TextEncoding::Utf8).fault,
            FileFault::OutOfMemory);
  EXPECT_EQ(ReadBytes(File("out.txt")), "old\r\n");
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileTest, SavingOverAFileThatIsOpenElsewhere) {
  WriteBytes(File("out.txt"), "old\r\n");
  std::ifstream reader(File("out.txt"), std::ios::binary);
  ASSERT_TRUE(reader.is_open());
  const std::vector<std::u16string> lines = {u"hq"};
  const bool saved = static_cast<bool>(SaveTextFile(File("out.txt"), lines, TextEncoding::Ansi));
#ifdef _WIN32
  // Windows refuses to replace a file that is open without delete sharing.
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(File("out.txt")), "old\r\n");
#else
  // POSIX replaces the name; the reader keeps the old content.
  EXPECT_TRUE(saved);
  EXPECT_EQ(ReadBytes(File("out.txt")), "hq\r\n");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()),
            "old\r\n");
#endif
  EXPECT_EQ(FolderEntries(folder_), std::vector<std::string>{"out.txt"});
}

// Some 2.5 MB over several blocks, saved in the ANSI code page, and the
// bytes that the save writes.
SaveResult SaveLongContent(const fs::path& fn) {
  int given = 0;
  const LineSource lines = [&](LineEncoder& out) {
    if (given++ == 2500) return false;
    out.Ascii(std::string(998, 'n'));
    return true;
  };
  return SaveTextFile(fn, lines, TextEncoding::Ansi);
}

std::string LongContentBytes() {
  std::string bytes;
  for (int i = 0; i < 2500; ++i) bytes += std::string(998, 'n') + "\r\n";
  return bytes;
}

// A folder that takes no new file (one without write permission, here)
// holds a file that may be written: no temporary file can lie beside it, so
// the save overwrites the file in place, whether the new content is longer
// or shorter, and the file keeps its permissions. A file that may not be
// written, or no room for the longer content, leaves the old file whole.
TEST_F(TextFileTest, AFileInAFolderThatTakesNoNewFileIsOverwrittenInPlace) {
  if (!TestFaults::kAvailable) GTEST_SKIP() << "POSIX permissions";
  struct Case {
    const char* name;
    std::string old;
    fs::perms mode;
    std::size_t sizeLimit;  // 0: none
    FileFault fault;
  };
  const Case cases[] = {
      {"shorter old file", "hq\r\n", fs::perms(0666), 0, FileFault::None},
      {"longer old file", std::string(4 * kSaveBlockBytes, 'o'), fs::perms(0646), 0,
       FileFault::None},
      {"file without write permission", "hq\r\n", fs::perms(0444), 0, FileFault::Denied},
      {"no room for the longer file", "hq\r\n", fs::perms(0666), kSaveBlockBytes,
       FileFault::NoSpace},
  };
  constexpr int kFolderTakesNewFiles = 254;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestSupport::TempFolder temp;
    const fs::path locked = temp / "locked";
    fs::create_directory(locked);
    WriteBytes(locked / "out.txt", c.old);
    fs::permissions(locked / "out.txt", c.mode);
    fs::permissions(locked, fs::perms(0555));

    const auto outcome = TestFaults::InChildBoundByPermissions([&] {
      if (std::ofstream(locked / "probe.txt")) return kFolderTakesNewFiles;
      std::optional<TestFaults::FileSizeLimit> limit;
      if (c.sizeLimit > 0) limit.emplace(c.sizeLimit);
      const SaveResult saved = SaveLongContent(locked / "out.txt");
      return static_cast<int>(saved.fault) * 2 + (saved.damaged ? 1 : 0);
    });
    if (!outcome) GTEST_SKIP() << "no user whom the permissions bind";
    if (*outcome == kFolderTakesNewFiles) GTEST_SKIP() << "the folder still takes new files";

    EXPECT_EQ(*outcome, static_cast<int>(c.fault) * 2) << "fault * 2 + damaged";
    const std::string now = ReadBytes(locked / "out.txt");
    EXPECT_TRUE(now == (c.fault == FileFault::None ? LongContentBytes() : c.old))
        << now.size() << " bytes, starting " << now.substr(0, 8);
    EXPECT_EQ(fs::status(locked / "out.txt").permissions(), c.mode);
    EXPECT_EQ(FolderEntries(locked), std::vector<std::string>{"out.txt"});
  }
}

// The same where permissions cannot make a folder refuse new files (Windows
// under Wine, which runs as root here): tests/locked_folder.sh makes the
// folder immutable, which binds root too, with the empty files a.txt and
// b.txt in it, and names it in SE2ARC_LOCKED_FOLDER. On Windows a file that
// another program has open is not overwritten either.
TEST(SaveInALockedFolder, TheFileIsOverwrittenInPlaceUnlessAnotherProgramHasItOpen) {
  const char* named = std::getenv("SE2ARC_LOCKED_FOLDER");
  if (named == nullptr) GTEST_SKIP() << "needs the folder that tests/locked_folder.sh makes";
  const fs::path folder = named;
  ASSERT_FALSE(std::ofstream(folder / "probe.txt")) << "the folder takes new files";

  WriteBytes(folder / "a.txt", "hq\r\n");
  WriteBytes(folder / "b.txt", std::string(4 * kSaveBlockBytes, 'o'));
  for (const char* name : {"a.txt", "b.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SaveLongContent(folder / name).fault, FileFault::None);
    EXPECT_TRUE(ReadBytes(folder / name) == LongContentBytes());
  }
#ifdef _WIN32
  WriteBytes(folder / "a.txt", "hq\r\n");
  std::ifstream reader(folder / "a.txt", std::ios::binary);
  ASSERT_TRUE(reader.is_open());
  const SaveResult saved = SaveLongContent(folder / "a.txt");
  EXPECT_EQ(saved.fault, FileFault::Denied);
  EXPECT_FALSE(saved.damaged);
  reader.close();
  EXPECT_EQ(ReadBytes(folder / "a.txt"), "hq\r\n");
#endif
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// The overwrite in place over a file that fails on cue: nothing of the old
// file changes before the whole content is in memory and has room on the
// disk, and a write that fails after that says the file is damaged.
TEST(OverwriteInPlace, TouchesTheFileOnlyWhenEverythingIsReadyAndSaysWhenItDamagedIt) {
  class ScriptedFile final : public Platform::InPlaceFile {
   public:
    bool Grow(std::uint64_t bytes) override {
      calls.push_back("grow " + std::to_string(bytes));
      return !growFails;
    }
    bool Write(std::string_view bytes) override {
      if (writesThatSucceed-- == 0) return false;
      calls.push_back("write " + std::string(bytes));
      return true;
    }
    bool Finish(std::uint64_t bytes) override {
      calls.push_back("finish " + std::to_string(bytes));
      return true;
    }
    FileFault Fault() const override { return FileFault::NoSpace; }

    bool growFails = false;
    int writesThatSucceed = 100;
    std::vector<std::string> calls;
  };
  const auto blocks = [](int throwAt) {
    return [throwAt, next = 0]() mutable -> std::string_view {
      if (next == throwAt) throw std::bad_alloc();
      constexpr std::string_view kBlocks[] = {"aaa", "bb", "c", ""};
      return kBlocks[std::min(next++, 3)];
    };
  };

  struct Case {
    const char* name;
    bool growFails;
    int writesThatSucceed;
    FileFault fault;
    bool damaged;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"all well",
       false,
       100,
       FileFault::None,
       false,
       {"grow 6", "write aaa", "write bb", "write c", "finish 6"}},
      {"no room", true, 100, FileFault::NoSpace, false, {"grow 6"}},
      {"the second write fails", false, 1, FileFault::NoSpace, true, {"grow 6", "write aaa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFile file;
    file.growFails = c.growFails;
    file.writesThatSucceed = c.writesThatSucceed;
    const SaveResult result = Platform::OverwriteInPlace(file, blocks(-1));
    EXPECT_EQ(result.fault, c.fault);
    EXPECT_EQ(result.damaged, c.damaged);
    EXPECT_EQ(file.calls, c.calls);
  }

  ScriptedFile file;
  EXPECT_THROW(Platform::OverwriteInPlace(file, blocks(2)), std::bad_alloc);
  EXPECT_TRUE(file.calls.empty());
}

// A read is whole only when no NUL cut the text short; NULs that nothing
// but NULs follow cut nothing off. In every encoding.
TEST_F(TextFileTest, AReadSaysWhetherANulCutTheTextShort) {
  const std::string utf8 = "\xEF\xBB\xBF", le = "\xFF\xFE", be = "\xFE\xFF";
  const struct {
    std::string bytes;
    bool cut;
    std::size_t lines;
  } cases[] = {
      {std::string("a\nb\0c\n", 6), true, 2},
      {std::string("a\nb\n\0\0\0", 7), false, 2},
      {std::string("\0a", 2), true, 0},
      {utf8 + std::string("a\n\0b", 4), true, 1},
      {utf8 + std::string("a\n\0", 3), false, 1},
      {le + std::string("a\0\n\0\0\0b\0", 8), true, 1},
      {le + std::string("a\0\n\0\0\0\0\0", 8), false, 1},
      {be + std::string("\0a\0\n\0\0\0b", 8), true, 1},
      {std::string("a\nb\n"), false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteBytes(File("in.txt"), c.bytes);
    std::size_t lines = 0;
    const LineReadResult read =
        ForEachLineInFile(File("in.txt"), [&lines](std::u16string_view) { ++lines; });
    EXPECT_EQ(read.fault, FileFault::None);
    EXPECT_EQ(read.cutByNul, c.cut);
    EXPECT_EQ(read.Whole(), !c.cut);
    EXPECT_EQ(lines, c.lines);
  }
}

// UTF-16 without its byte-order mark reads as an 8-bit file that a NUL cuts
// right at its start; the read says what the file is instead, in either
// byte order and whether the blocks arrive whole or a byte at a time. Text
// that a NUL merely cuts is no such file.
TEST_F(TextFileTest, AReadTellsUtf16WithoutItsMarkFromACutText) {
  const auto utf16 = [](std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += bigEndian ? high : low;
      bytes += bigEndian ? low : high;
    }
    return bytes;
  };
  const std::u16string host = u"hq\r\nlg0\r\n 0 0 10 0\r\nch 0 0 1 0 \"円周\r\n";
  const struct {
    const char* name;
    std::string bytes;
    bool unmarkedUtf16;
  } cases[] = {
      {"little-endian", utf16(host, false), true},
      {"big-endian", utf16(host, true), true},
      {"little-endian, Japanese first", utf16(u"円周ソリッド\r\nhq\r\n 0 0 1 1\r\n", false), true},
      {"8-bit text cut by a NUL", std::string("hq\r\n 0 0 10 0\r\n\0ci 0 0 5\r\n", 27), false},
      {"8-bit text with a NUL every few bytes", std::string("a\nb\0c\nd\0e\nf\0", 12), false},
      {"little-endian with its mark", "\xFF\xFE" + utf16(host, false), false},
      {"a NUL then binary", std::string("\0\x01\x02\x03\x04\x05\x06\x07", 8), false},
  };
  for (const auto& c : cases) {
    for (const std::size_t blockBytes : {kLineBlockBytes, std::size_t{1}}) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(blockBytes));
      WriteBytes(File("in.txt"), c.bytes);
      const LineReadResult read = ForEachLineInFile(
          File("in.txt"), [](std::u16string_view) {}, blockBytes);
      EXPECT_EQ(read.unmarkedUtf16, c.unmarkedUtf16);
      EXPECT_EQ(read.Whole(), !read.cutByNul);
      if (c.unmarkedUtf16) {
        EXPECT_TRUE(read.cutByNul);
      }
    }
  }
}

// A read that cannot happen says why, and a FIFO is not waited on.
TEST_F(TextFileTest, AReadThatFailsSaysWhy) {
  const auto readFault = [](const fs::path& fn) {
    return ForEachLineInFile(fn, [](std::u16string_view) {}).fault;
  };
  EXPECT_EQ(readFault(File("missing.txt")), FileFault::NotFound);
  EXPECT_EQ(readFault(folder_), FileFault::IsDirectory);
  if (TestFaults::MakeFifo(File("fifo"))) {
    EXPECT_EQ(readFault(File("fifo")), FileFault::NotRegularFile);
  }
  // Memory that runs out while the lines are handled ends the read.
  WriteBytes(File("in.txt"), "a\nb\nc\n");
  int lines = 0;
  const LineReadResult read = ForEachLineInFile(File("in.txt"), [&lines](std::u16string_view) {
    if (++lines == 2) throw std::bad_alloc();
  });
  EXPECT_EQ(read.fault, FileFault::OutOfMemory);
  EXPECT_FALSE(read.Whole());
  EXPECT_EQ(lines, 2);
}

// A symbolic link is written through: the link stays and its file changes.
// An existing file keeps its permission bits; a FIFO is refused as it is.
TEST_F(TextFileTest, SavingKeepsLinksAndPermissionsAndRefusesWhatIsNoFile) {
  if (!TestFaults::kAvailable) GTEST_SKIP() << "POSIX file kinds and permissions";
  const std::vector<std::u16string> lines = {u"hq"};
  WriteBytes(File("real.txt"), "old\r\n");
  fs::create_symlink("real.txt", File("link.txt"));
  fs::permissions(File("real.txt"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const SaveResult saved = SaveTextFile(File("link.txt"), lines, TextEncoding::Ansi);
  EXPECT_EQ(saved.fault, FileFault::None);
  EXPECT_TRUE(fs::is_symlink(File("link.txt")));
  EXPECT_EQ(ReadBytes(File("real.txt")), "hq\r\n");
  EXPECT_EQ(fs::status(File("real.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  ASSERT_TRUE(TestFaults::MakeFifo(File("fifo")));
  EXPECT_EQ(SaveTextFile(File("fifo"), lines, TextEncoding::Ansi).fault, FileFault::NotRegularFile);
  EXPECT_TRUE(fs::is_fifo(File("fifo")));
  EXPECT_EQ(SaveTextFile(folder_, lines, TextEncoding::Ansi).fault, FileFault::IsDirectory);
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"fifo", "link.txt", "real.txt"}));
}

// A POSIX name is bytes and need not be UTF-8 (a Latin-1 "café" here): the
// save writes it like any other, and names its temporary files without
// converting the name.
TEST_F(TextFileTest, ASaveWritesAFileWhoseNameIsNoUtf8) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names are UTF-16";
#else
  const std::vector<std::u16string> lines = {u"hq"};
  const SaveResult saved = SaveTextFile(File("caf\xE9.txt"), lines, TextEncoding::Ansi);
  EXPECT_EQ(saved.fault, FileFault::None);
  EXPECT_EQ(ReadBytes(File("caf\xE9.txt")), "hq\r\n");
  EXPECT_EQ(FolderEntries(folder_), (std::vector<std::string>{"caf\xE9.txt"}));
#endif
}

// A save first removes what a dead process of ours left for the same
// target; the temporary file of a live process, and those left for other
// targets, stay.
TEST_F(TextFileTest, ASaveRemovesTheTemporaryFilesThatDeadRunsLeft) {
  if (!TestFaults::kAvailable) GTEST_SKIP() << "process ids of POSIX";
#ifndef _WIN32
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // now a process id of no live process
  const std::string ours = Platform::TemporaryPrefix(File("JWC_TEMP.TXT"));
  const std::string other = Platform::TemporaryPrefix(File("other.txt"));
  const std::string dead = ours + std::to_string(child) + "-0.tmp";
  const std::string live = ours + std::to_string(::getppid()) + "-0.tmp";
  const std::string otherDead = other + std::to_string(child) + "-0.tmp";
  for (const std::string& name : {dead, live, otherDead}) WriteBytes(folder_ / name, "part");

  const std::vector<std::u16string> lines = {u"hq"};
  ASSERT_TRUE(SaveTextFile(File("JWC_TEMP.TXT"), lines, TextEncoding::Ansi));
  std::vector<std::string> expected = {"JWC_TEMP.TXT", live, otherDead};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(folder_), expected);
  // The name is short whatever the target's name is.
  EXPECT_EQ(ours.size(), 11u);
#endif
}

// ---------------------------------------------------------------------------
// Small file routines
// ---------------------------------------------------------------------------

TEST_F(TextFileTest, FileThereSeesFilesOnly) {
  WriteBytes(File("a.txt"), "a");
  EXPECT_TRUE(FileThere(File("a.txt")));
  EXPECT_FALSE(FileThere(File("b.txt")));
  EXPECT_FALSE(FileThere(folder_));
  EXPECT_FALSE(FileThere(fs::path()));
}

TEST_F(TextFileTest, FileBytesSizesRegularFilesOnly) {
  WriteBytes(File("a.txt"), "abc\r\n");
  WriteBytes(File("empty.txt"), "");
  EXPECT_EQ(FileBytes(File("a.txt")), std::optional<std::uintmax_t>{5});
  EXPECT_EQ(FileBytes(File("empty.txt")), std::optional<std::uintmax_t>{0});
  EXPECT_FALSE(FileBytes(File("b.txt")));
  EXPECT_FALSE(FileBytes(folder_));
  EXPECT_FALSE(FileBytes(fs::path()));
}

TEST_F(TextFileTest, DeleteFileQuietDeletesFilesAndIgnoresEverythingElse) {
  WriteBytes(File("a.txt"), "a");
  DeleteFileQuiet(File("a.txt"));
  EXPECT_FALSE(fs::exists(File("a.txt")));

  fs::create_directory(File("folder"));
  DeleteFileQuiet(File("folder"));
  EXPECT_TRUE(fs::is_directory(File("folder")));
  DeleteFileQuiet(File("missing.txt"));
  DeleteFileQuiet(fs::path());
}

// Where a file's size exceeds what a 32-bit program can address, the size
// must not be cut to its low 32 bits: 4 GiB + 16 bytes would read as 16.
// Only a whole load needs the room.
TEST_F(TextFileTest, AFileBeyondTheAddressSpaceLoadsAsUnreadableButStreamsWhole) {
  if constexpr (sizeof(std::size_t) > 4) {
    GTEST_SKIP() << "a 64-bit program addresses every file size";
  } else {
    const fs::path big = File("big.txt");
    WriteBytes(big, "a");
    std::error_code error;
    fs::resize_file(big, (std::uintmax_t{1} << 32) + 16, error);  // sparse where it can be
    if (error) GTEST_SKIP() << "no room for a file of 4 GiB: " << error.message();
    EXPECT_FALSE(LoadTextFile(big).has_value());
    // The line reader never holds the file whole: it reads it to its end,
    // where only NULs follow the line.
    std::vector<std::u16string> lines;
    const LineReadResult read =
        ForEachLineInFile(big, [&lines](std::u16string_view line) { lines.emplace_back(line); });
    EXPECT_TRUE(read.Whole());
    EXPECT_EQ(lines, std::vector<std::u16string>{u"a"});
    fs::remove(big);
  }
}

TEST(ExecutablePath, NamesThisTestProgram) {
  const fs::path exe = ExecutablePath();
  EXPECT_TRUE(FileThere(exe));
  EXPECT_EQ(exe.stem().string(), "textfile_test");
}

}  // namespace
}  // namespace MyFunc
