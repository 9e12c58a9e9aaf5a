// The written file holds exactly the queued lines, one line each: a CR, LF or
// NUL inside a caller's text is written as a space, whatever way the text
// came in, and no empty line is ever written (the host would execute a text's
// second line as a command, and an empty line changes its input mode).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "JwwGaibu.h"

namespace JwwGaibu {
namespace {

namespace fs = std::filesystem;

class WrittenLines : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("se2arc-lines-" + std::string(info->name()) + "-" +
                                           std::to_string(std::random_device{}()));
    ASSERT_TRUE(fs::create_directories(folder_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path File() const { return folder_ / "JWC_TEMP.TXT"; }

  static std::string Bytes(const fs::path& fn) {
    std::ifstream in(fn, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The file's lines, split at CR LF; fails on a CR or LF that is not part
  // of a line end and on an empty line.
  static std::vector<std::string> SoundLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "the file must end with CR LF";
      if (end == std::string::npos) break;
      const std::string line = bytes.substr(start, end - start);
      EXPECT_FALSE(line.empty()) << "empty line " << lines.size() + 1;
      EXPECT_EQ(line.find_first_of(std::string("\r\n\0", 3)), std::string::npos)
          << "line break or NUL inside line " << lines.size() + 1;
      lines.push_back(line);
      start = end + 2;
    }
    return lines;
  }

  // Queues `write` with the text, five circles after it, saves and reads
  // the file back: the number of entities read.
  int32_t EntitiesReadBack(const std::function<void(TJGdata&, std::u16string_view)>& write,
                           std::u16string_view text, bool utf8, std::vector<std::string>* lines) {
    TJGdata d;
    d.MojiCode = utf8;
    write(d, text);
    for (int i = 0; i < 5; ++i) d.S_Circle(i, 0, 1);
    EXPECT_TRUE(d.SaveTempFile(File()));
    *lines = SoundLines(Bytes(File()));
    EXPECT_EQ(lines->size(), static_cast<std::size_t>(std::max(d.t_MemN, 1)));
    TJGdata back;
    back.OpenTempFile(File());
    return back.EntN;
  }

 private:
  fs::path folder_;
};

using Write = std::function<void(TJGdata&, std::u16string_view)>;

const std::vector<std::pair<const char*, Write>>& Writers() {
  static const std::vector<std::pair<const char*, Write>> writers = {
      {"A_Text",
       [](TJGdata& d, std::u16string_view s) {
         d.A_Text(1, 0, 0, 1, 0, s);
         d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
       }},
      {"A_Dim",
       [](TJGdata& d, std::u16string_view s) {
         d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, s);
         d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
       }},
      {"A_Font then A_Text",
       [](TJGdata& d, std::u16string_view s) {
         d.A_Font(s);
         d.A_Text(1, 0, 0, 1, 0, u"x");
         d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
       }},
      {"S_EntAllp",
       [](TJGdata& d, std::u16string_view s) {
         d.A_Text(1, 0, 0, 1, 0, s);
         d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
       }},
      {"S_Text", [](TJGdata& d, std::u16string_view s) { d.S_Text(1, 0, 0, 1, 0, s); }},
      {"S_Dim", [](TJGdata& d, std::u16string_view s) { d.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, s); }},
      {"S_Font", [](TJGdata& d, std::u16string_view s) { d.S_Font(s); }},
      {"S_Comment", [](TJGdata& d, std::u16string_view s) { d.S_Comment(s); }},
      {"SendMem", [](TJGdata& d, std::u16string_view s) { d.SendMem(std::u16string(s)); }},
  };
  return writers;
}

TEST_F(WrittenLines, LineBreaksAndNulInsideATextBecomeSpaces) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string clean;  // the same text as it must be written
  };
  const std::vector<Case> cases = {
      {"CR", u"a\rb", u"a b"},
      {"LF", u"a\nb", u"a b"},
      {"CR LF", u"A\r\nhd\r\n\r\nB", u"A  hd    B"},
      {"at the start", u"\r\nab", u"  ab"},
      {"at the end", u"ab\n", u"ab "},
      {"NUL", u"a\0b"s, u"a b"},
      {"command after a line end", u"<F>\r\nhd\r\nci 0 0 999", u"<F>  hd  ci 0 0 999"},
  };
  for (const bool utf8 : {false, true}) {
    for (const auto& [writer, write] : Writers()) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(writer) + ", " + c.name + (utf8 ? ", UTF-8" : ", code page 932"));
        std::vector<std::string> clean;
        std::vector<std::string> mended;
        const int32_t expected = EntitiesReadBack(write, c.clean, utf8, &clean);
        EXPECT_EQ(EntitiesReadBack(write, c.text, utf8, &mended), expected);
        EXPECT_EQ(mended, clean);
      }
    }
  }
}

// Such a text is blank: the entity commands and appenders refuse it as they
// refuse an empty one, and nothing else writes an empty line for it.
TEST_F(WrittenLines, TextOfLineBreaksAloneWritesAsAnEmptyTextWould) {
  for (const auto& [writer, write] : Writers()) {
    std::vector<std::string> lines;
    const int32_t expected = EntitiesReadBack(write, u"", false, &lines);
    for (const std::u16string text : {u"\r", u"\n", u"\r\n"}) {
      SCOPED_TRACE(writer);
      EXPECT_EQ(EntitiesReadBack(write, text, false, &lines), expected);
    }
  }
}

// An empty line is not queued at all; a line of blanks is a line.
TEST_F(WrittenLines, EmptyLineIsNotQueued) {
  TJGdata d;
  d.SendMem(u"");
  EXPECT_EQ(d.t_MemN, 0);
  EXPECT_TRUE(d.SaveTempFile(File()));
  EXPECT_EQ(Bytes(File()), "hq\r\n");
  d.SendMem(u"hd");
  d.SendMem(u"");
  d.SendMem(u" ");
  EXPECT_EQ(d.t_MemN, 2);
  EXPECT_TRUE(d.SaveTempFile(File()));
  EXPECT_EQ(Bytes(File()), "hd\r\n \r\n");
}

// The queue's fields are public: slots a caller counted in without filling
// them are not written, and a line put into the list directly is mended.
TEST_F(WrittenLines, QueueFilledByTheCallerWritesSoundLinesOnly) {
  TJGdata d;
  d.SendMem(u"hd");
  d.t_MemN = 5;
  d.SendMem(u"ci 0 0 1");
  d.t_Mem[2] = u"ci 0 0 2\r\nci 0 0 3";
  EXPECT_TRUE(d.SaveTempFile(File()));
  EXPECT_EQ(Bytes(File()), "hd\r\nci 0 0 2  ci 0 0 3\r\nci 0 0 1\r\n");
  EXPECT_EQ(d.t_Mem[2], u"ci 0 0 2\r\nci 0 0 3") << "saving leaves the queue as it is";

  TJGdata empty;
  empty.t_MemN = 3;
  empty.t_Mem.resize(3);
  EXPECT_TRUE(empty.SaveTempFile(File()));
  EXPECT_EQ(Bytes(File()), "hq\r\n");
}

}  // namespace
}  // namespace JwwGaibu
