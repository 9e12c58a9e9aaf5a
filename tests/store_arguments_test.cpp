// Arguments that live in the store itself: a text taken from the store's own
// lists or queue, passed to a method that grows that list or queue before it
// is done with the text. Each case crosses a growth step, where the list
// moves to a new buffer, and holds short texts, which move with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "TJGdataProbe.h"

namespace JwwGaibu {
namespace {

constexpr int32_t kGrowthStep = 1000;

// Past two growth steps, one text at a time: wherever the list moves to a new
// buffer, one of these calls is the one that moves it.
constexpr int32_t kTexts = 2 * kGrowthStep + 100;

TEST(StoreArguments, TextCopiedFromTheStoreSurvivesTheGrowthOfItsList) {
  const TJwwEntAttr at{0, 1, 2, 3, 1, 0, 0};
  const std::vector<std::pair<const char*, std::function<void(TJGdata&, std::u16string_view)>>>
      appenders = {
          {"plain", [](TJGdata& d, std::u16string_view s) { d.A_Text(1, 0, 10, 1, 0, s); }},
          {"with attributes",
           [at](TJGdata& d, std::u16string_view s) { d.A_Text(at, 1, 0, 10, 1, 0, s); }},
      };
  for (const auto& [name, append] : appenders) {
    SCOPED_TRACE(name);
    TJGdata d;
    d.A_Text(1, 0, 0, 1, 0, u"abc");
    for (int32_t n = 1; n < kTexts; ++n) {
      append(d, d.EntText[static_cast<std::size_t>(n / 2)].st);
      ASSERT_EQ(d.EntTextN, n + 1);
      ASSERT_EQ(d.EntText[static_cast<std::size_t>(n)].st, u"abc") << "text " << n;
    }
  }
}

TEST(StoreArguments, TextOfTheFirstRecordCopiedIntoAnEmptyList) {
  TJGdata d;
  d.A_Text(0, 0, 0, 1, 0, u"abc");
  d.A_Text(0, 10, 0, 1, 0, d.EntText[0].st);
  ASSERT_EQ(d.EntTextN, 2);
  EXPECT_EQ(d.EntText[1].st, u"abc");
}

TEST(StoreArguments, DimensionTextFromTheStoreIsCopiedWhole) {
  const TJwwEntAttr at{0, 1, 2, 3, 1, 0, 0};
  const std::vector<std::pair<const char*, std::function<void(TJGdata&, std::u16string_view)>>>
      appenders = {
          {"plain", [](TJGdata& d, std::u16string_view s) { d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, s); }},
          {"with attributes",
           [at](TJGdata& d, std::u16string_view s) { d.A_Dim(at, 0, 0, 3, 4, 1, 1, 1, 0, s); }},
      };
  for (const auto& [name, append] : appenders) {
    SCOPED_TRACE(name);
    TJGdata d;
    d.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"12");
    for (int32_t n = 1; n < kTexts; ++n) {
      append(d, d.EntDim[static_cast<std::size_t>(n / 2)].txt.st);
      ASSERT_EQ(d.EntDimN, n + 1);
      ASSERT_EQ(d.EntDim[static_cast<std::size_t>(n)].txt.st, u"12") << "dimension " << n;
    }
  }
}

// The queue is a list as well: a command that queues a line and then reads
// its argument again must not read a line that moved.
TEST(StoreArguments, QueuedLineGivenBackToACommandSurvivesTheQueuesGrowth) {
  struct Case {
    const char* name;
    std::function<void(TJGdata&, std::u16string_view)> command;
    std::u16string expected;  // the last queued line
  };
  const std::vector<Case> cases = {
      {"dimension text",
       [](TJGdata& d, std::u16string_view s) { d.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, s); },
       u"cs 1 1 1 0 \"ab"},
      {"text", [](TJGdata& d, std::u16string_view s) { d.S_Text(0, 0, 0, 1, 0, s); },
       u"ch 0 0 1 0 \"ab"},
      {"comment", [](TJGdata& d, std::u16string_view s) { d.S_Comment(s); }, u"h#ab"},
      {"font", [](TJGdata& d, std::u16string_view s) { d.S_Font(s); }, u"cn\"$ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    d.SendMem(u"ab");
    // The dimension queues two lines before its text; the last of them makes
    // the queue grow.
    while (d.t_MemN < kGrowthStep - 1) d.SendMem(u"x");
    c.command(d, d.t_Mem[0]);
    ASSERT_GE(d.t_MemN, kGrowthStep);
    EXPECT_EQ(d.t_Mem[static_cast<std::size_t>(d.t_MemN - 1)], c.expected);
  }
}

TEST(StoreArguments, FontNameFromTheQueueBecomesTheWrittenFont) {
  TJGdata d;
  d.SendMem(u"<a>");
  while (d.t_MemN < kGrowthStep) d.SendMem(u"x");
  d.S_Font(d.t_Mem[0]);
  EXPECT_EQ(TJGdataProbe(d).w_Font(), u"<a>");
}

TEST(StoreArguments, AppendingFontTakenFromTheStore) {
  TJGdata d;
  d.A_Font(u"<b>");
  d.A_Font(TJGdataProbe(d).w_Font());
  EXPECT_EQ(TJGdataProbe(d).w_Font(), u"<b>");
}

}  // namespace
}  // namespace JwwGaibu
