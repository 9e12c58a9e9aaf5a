// The command queue's compact storage, against a list of strings that
// follows the same rules (the growth rule of the store's lists, CR, LF and
// NUL queued as spaces, a slot given a line directly keeping it as given),
// and the saved file against the line-by-line encoding of the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "JwwGaibu.h"
#include "LineQueue.h"
#include "ListGrowth.h"
#include "TestSupport.h"
#include "TextFile.h"

namespace JwwGaibu {
namespace {

using TestSupport::ReadBytes;
using TestSupport::TempFolder;

std::u16string Mended(std::u16string line) {
  std::replace_if(
      line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n' || c == 0; },
      u' ');
  return line;
}

// The queue and the list it must match, changed side by side.
struct Both {
  LineQueue queue;
  int32_t count = 0;
  std::vector<std::u16string> list;
  int32_t listCount = 0;

  void Push(const std::u16string& line) {
    queue.Push(count, line);
    if (!line.empty()) AddByGrowthRule(list, listCount) = Mended(line);
  }
  void PushAscii(const std::string& line) {
    queue.PushAscii(count, line);
    if (!line.empty()) AddByGrowthRule(list, listCount) = Mended({line.begin(), line.end()});
  }
  void Replace(std::size_t slot, const std::u16string& line) {
    queue[slot] = line;
    list[slot] = line;
  }
  void Resize(std::size_t slots) {
    queue.resize(slots);
    list.resize(slots);
  }
  void SetCount(int32_t n) { count = listCount = n; }

  void ExpectSame(const char* after) const {
    ASSERT_EQ(queue.size(), list.size()) << after;
    ASSERT_EQ(count, listCount) << after;
    for (std::size_t i = 0; i < list.size(); ++i)
      ASSERT_EQ(queue[i], list[i]) << after << ": slot " << i;
  }
};

// Lines of every kind: ASCII of many lengths, texts with Japanese and lone
// surrogates, lines that break (CR, LF, NUL), now and then an empty one.
std::u16string RandomLine(std::mt19937& rng, std::size_t longest) {
  static constexpr char16_t kUnits[] = {u'a',  u'Z',  u'0',  u'.', u' ', u'"',   u'-',   u'\r',
                                        u'\n', u'\0', u'円', u'²', u'ｱ', 0xD800, 0xDC00, u'\x7F'};
  std::uniform_int_distribution<std::size_t> length(0, longest);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<std::size_t> unit(0, std::size(kUnits) - 1);
  std::u16string line(length(rng), u'x');
  const bool asciiOnly = kind(rng) < 7;
  for (char16_t& c : line) {
    c = kUnits[unit(rng)];
    if (asciiOnly && c >= 0x80) c = u'7';
  }
  return line;
}

std::string Ascii(const std::u16string& line) { return {line.begin(), line.end()}; }

TEST(LineQueue, GrowsInBlocksOfAThousandSlots) {
  Both q;
  q.Push(u"first");
  EXPECT_EQ(q.queue.size(), 1000u);
  for (int i = 1; i < 1000; ++i)
    q.PushAscii(std::string(static_cast<std::size_t>(1 + i % 50), 'a'));
  EXPECT_EQ(q.queue.size(), 1000u);
  q.Push(u"寸法 1001");
  EXPECT_EQ(q.queue.size(), 2000u);
  q.ExpectSame("1001 lines");
  EXPECT_EQ(q.queue[1000].str(), u"寸法 1001");
}

// Lines that straddle the byte blocks, mixed with wide ones, read back
// through the index across many groups of slots, and shrunk and regrown.
TEST(LineQueue, LargerThanOneByteBlock) {
  std::mt19937 rng(7);
  Both q;
  while (q.queue.size() < 60'000) {
    const std::u16string line = RandomLine(rng, 120);
    if (std::all_of(line.begin(), line.end(), [](char16_t c) { return c < 0x80; })) {
      q.PushAscii(Ascii(line));
    } else {
      q.Push(line);
    }
  }
  q.ExpectSame("filled");

  q.Resize(20'500);  // cuts the blocks in the middle of a group
  q.SetCount(std::min(q.count, 20'500));
  q.ExpectSame("shrunk");
  for (int i = 0; i < 5000; ++i) q.Push(RandomLine(rng, 3000));
  q.ExpectSame("regrown");

  const LineQueue copy = q.queue;
  for (std::size_t i = 0; i < q.list.size(); i += 997) EXPECT_EQ(copy[i], q.list[i]) << i;
}

// A copy owns its lines; a slot taken with `auto` is a reference to it; a
// queue moved from is empty, hands no line to a save and takes lines again.
TEST(LineQueue, CopiesSlotsAndAQueueMovedFrom) {
  LineQueue queue;
  int32_t count = 0;
  queue.Push(count, u"ci 0 0 5");
  queue.Push(count, u"寸法");
  const LineQueue& read = queue;

  LineQueue copy = queue;
  copy[0] = u"changed";
  EXPECT_EQ(read[0], u"ci 0 0 5");
  auto slot = queue[1];
  slot = u"x";
  EXPECT_EQ(read[1], u"x");

  LineQueue moved = std::move(copy);
  EXPECT_EQ(std::as_const(moved)[0], u"changed");
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): the state a move leaves
  MyFunc::LineEncoder out(MyFunc::TextEncoding::Utf8);
  EXPECT_FALSE(LineQueue::Reader(copy, 2).Next(out));
  int32_t copyCount = 0;
  copy.Push(copyCount, u"again");
  EXPECT_EQ(std::as_const(copy)[0], u"again");
  copy = moved;
  EXPECT_EQ(std::as_const(copy)[1], u"寸法");
}

TEST(LineQueue, ReplacedLinesAndWrongCounts) {
  std::mt19937 rng(11);
  Both q;
  for (int i = 0; i < 2500; ++i) q.Push(RandomLine(rng, 40));
  const std::size_t last = static_cast<std::size_t>(q.count - 1);

  struct Step {
    const char* name;
    void (*apply)(Both&, std::size_t last);
  };
  const Step steps[] = {
      {"replace in the middle", [](Both& b, std::size_t) { b.Replace(10, u"ci 0 0\r\n1 円"); }},
      {"replace the last", [](Both& b, std::size_t n) { b.Replace(n, u"last"); }},
      {"replace a spare slot", [](Both& b, std::size_t n) { b.Replace(n + 2, u"spare"); }},
      {"push after the replaced spare slot", [](Both& b, std::size_t) { b.Push(u"after"); }},
      {"push over a spare slot given a line",
       [](Both& b, std::size_t n) {
         b.SetCount(static_cast<int32_t>(n + 2));
         b.Push(u"pushed over");
       }},
      {"push below the tail",
       [](Both& b, std::size_t) {
         b.SetCount(5);
         b.Push(u"five\0 円");
         b.PushAscii("six");
       }},
      {"count below zero",
       [](Both& b, std::size_t) {
         b.SetCount(-3);
         b.Push(u"zero");
       }},
      {"count beyond the list",
       [](Both& b, std::size_t) {
         b.SetCount(INT32_MAX);
         b.Push(u"end");
       }},
      {"replace with nothing", [](Both& b, std::size_t) { b.Replace(1, u""); }},
      {"resize to nothing and refill",
       [](Both& b, std::size_t) {
         b.Resize(0);
         b.SetCount(0);
         b.Push(u"again");
       }},
  };
  for (const Step& step : steps) {
    step.apply(q, last);
    q.ExpectSame(step.name);
  }
}

// A random mix of everything above, checked after every step.
TEST(LineQueue, RandomOperationsMatchTheListOfStrings) {
  std::mt19937 rng(3);
  Both q;
  std::uniform_int_distribution<int> op(0, 99);
  for (int step = 0; step < 20'000; ++step) {
    const int pick = op(rng);
    const std::size_t size = q.list.size();
    if (pick < 80) {
      q.Push(RandomLine(rng, 60));
    } else if (pick < 88 && size > 0) {
      q.Replace(std::uniform_int_distribution<std::size_t>(0, size - 1)(rng), RandomLine(rng, 20));
    } else if (pick < 92) {
      q.SetCount(std::uniform_int_distribution<int32_t>(-2, static_cast<int32_t>(size) + 2)(rng));
    } else if (pick < 94) {
      q.Resize(std::uniform_int_distribution<std::size_t>(0, size + 1500)(rng));
    } else {
      q.PushAscii(Ascii(Mended(u"ci 1.5 -2 3")));
    }
    if (step % 500 == 0) q.ExpectSame("a step");
  }
  q.ExpectSame("the end");
}

// The bytes of a saved queue: every line that is not empty, mended, encoded
// on its own, with CR LF; "hq" when there is none.
std::string ExpectedFile(const std::vector<std::u16string>& list, int32_t count,
                         MyFunc::TextEncoding encoding) {
  std::string bytes = encoding == MyFunc::TextEncoding::Utf8 ? "\xEF\xBB\xBF" : "";
  bool any = false;
  for (std::size_t i = 0; i < std::min(list.size(), static_cast<std::size_t>(count)); ++i) {
    if (list[i].empty()) continue;
    bytes += MyFunc::EncodeText(Mended(list[i]), encoding) + "\r\n";
    any = true;
  }
  return any ? bytes : bytes + "hq\r\n";
}

TEST(LineQueue, SavedFileIsTheLinesEncodedOneByOne) {
  TempFolder folder;
  const auto fn = folder.path() / "JWC_TEMP.TXT";
  std::mt19937 rng(5);
  // Several save blocks' worth, with lines across the byte blocks.
  TJGdata d;
  std::vector<std::u16string> list;
  int32_t listCount = 0;
  while (listCount < 120'500) {
    const std::u16string line = RandomLine(rng, 70);
    d.SendMem(line);
    if (!line.empty()) AddByGrowthRule(list, listCount) = Mended(line);
  }
  // Lines given directly are written mended, the queue keeps them as given.
  for (std::size_t slot : {3u, 70'000u}) {
    d.t_Mem[slot] = u"given\r\ndirectly 円";
    list[slot] = u"given\r\ndirectly 円";
  }
  const auto beyondTheCount = static_cast<std::size_t>(d.t_MemN) + 1;
  ASSERT_LT(beyondTheCount, d.t_Mem.size());
  d.t_Mem[beyondTheCount] = u"beyond the count";

  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8 ? "UTF-8" : "code page 932");
    const auto encoding = utf8 ? MyFunc::TextEncoding::Utf8 : MyFunc::TextEncoding::Ansi;
    d.MojiCode = utf8;
    ASSERT_TRUE(d.SaveTempFile(fn));
    const std::string written = ReadBytes(fn);
    ASSERT_GT(written.size(), 2 * MyFunc::kSaveBlockBytes);
    EXPECT_TRUE(written == ExpectedFile(list, d.t_MemN, encoding));
  }
  EXPECT_EQ(d.t_Mem[3], u"given\r\ndirectly 円") << "saving leaves the queue as it is";

  TJGdata blanks;
  blanks.t_Mem.resize(2000);
  blanks.t_Mem[5] = u"";
  blanks.t_MemN = 2000;
  ASSERT_TRUE(blanks.SaveTempFile(fn));
  EXPECT_EQ(ReadBytes(fn), "hq\r\n");
}

// A line too long for the index keeps its place among short ones, in the
// queue and in the saved file, whether it is pushed, given directly, cut
// off or saved.
TEST(LineQueue, LinesAroundTheIndexLimit) {
  TJGdata d;
  std::vector<std::u16string> list;
  int32_t listCount = 0;
  const auto push = [&](const std::u16string& line) {
    d.SendMem(line);
    AddByGrowthRule(list, listCount) = line;
  };
  for (const std::size_t bytes : {16'382u, 16'383u, 16'384u, 16'385u, 200'000u}) {
    push(u"ci 1 2 3");
    push(std::u16string(bytes, u'a'));
    push(std::u16string(bytes / 2, u'円'));
    push(std::u16string(bytes / 2 + 1, u'円'));
  }
  push(u"ci 4 5 6");
  for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(d.t_Mem[i], list[i]) << "slot " << i;

  TempFolder folder;
  const auto fn = folder.path() / "JWC_TEMP.TXT";
  for (const bool utf8 : {false, true}) {
    d.MojiCode = utf8;
    ASSERT_TRUE(d.SaveTempFile(fn));
    EXPECT_TRUE(ReadBytes(fn) ==
                ExpectedFile(list, d.t_MemN,
                             utf8 ? MyFunc::TextEncoding::Utf8 : MyFunc::TextEncoding::Ansi))
        << (utf8 ? "UTF-8" : "code page 932");
  }

  // Cut off just after the longest ASCII line: the short line after it is gone.
  d.t_Mem.resize(18);
  list.resize(18);
  for (std::size_t i = 0; i < list.size(); ++i) ASSERT_EQ(d.t_Mem[i], list[i]) << "slot " << i;
  d.t_MemN = 18;
  push(u"ci 7 8 9");
  EXPECT_EQ(d.t_Mem[18], u"ci 7 8 9");
}

}  // namespace
}  // namespace JwwGaibu
