// Entity commands: the exact lines, the degenerate entities that write
// nothing, the substitutions, the four-point solid's fall-backs and the
// polyline buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

using Lines = std::vector<std::u16string>;

// NaN and infinity need cases of their own because size tests miss them: NaN compares false with
// every number, so a check such as "radius < 1E-10" lets it pass, and positive infinity is simply
// a large radius.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using TestSupport::QueuedLines;

// Runs one command on a fresh store and returns what it queued.
Lines QueuedBy(const std::function<void(TJGdata&)>& command) {
  TJGdata d;
  command(d);
  return QueuedLines(d);
}

// One command, or a few on the same store, with the exact lines expected in order. Empty lines
// mean that the command must write nothing.
struct Case {
  const char* name;
  std::function<void(TJGdata&)> command;
  Lines lines;
};

// Uses EXPECT and a trace with the case's name, so one failing case is named and the rest of the
// table still runs.
void Check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QueuedBy(c.command), c.lines);
  }
}

// 1E-10 is the limit for "no size". A line is dropped only when its ends are that close in x and
// in y, so (5E-11, 1) is written. A circle's radius must be above the limit, which drops exactly
// 1E-10 and all negative radii. An arc's flatness may be negative, and only its distance from 0
// counts. A mark is not dropped for a scale near 0: the scale becomes 1. A coordinate of -0.0 is
// written as 0.
TEST(EntityCommands, LinesPointsMarksCirclesAndArcs) {
  Check({
      {"line", [](TJGdata& d) { d.S_Line(0, 0, 100, 50); }, {u"0 0 100 50"}},
      {"line ends closer than 1E-10", [](TJGdata& d) { d.S_Line(0, 0, 5E-11, 0); }, {}},
      {"line ends 1E-9 apart", [](TJGdata& d) { d.S_Line(0, 0, 1E-9, 0); }, {u"0 0 1E-9 0"}},
      {"line ends close in x only", [](TJGdata& d) { d.S_Line(0, 0, 5E-11, 1); }, {u"0 0 5E-11 1"}},
      {"line with a NaN end", [](TJGdata& d) { d.S_Line(0, 0, kNaN, 0); }, {}},
      {"point", [](TJGdata& d) { d.S_Ten(10, 20); }, {u"pt 10 20"}},
      {"point at one spot", [](TJGdata& d) { d.S_Ten(-0.0, 1.5); }, {u"pt 0 1.5"}},
      {"mark", [](TJGdata& d) { d.S_Mark(10, 20, 1, 0, -3); }, {u"pt 10 20 1 0 -3"}},
      {"mark code 12", [](TJGdata& d) { d.S_Mark(0, 0, 2, 45, 12); }, {u"pt 0 0 2 45 -3"}},
      {"mark code -8", [](TJGdata& d) { d.S_Mark(0, 0, 2, 45, -8); }, {u"pt 0 0 2 45 -3"}},
      {"mark codes -7 and 11 kept",
       [](TJGdata& d) {
         // The two ends of the range of mark codes that are kept. The cases above go one step
         // beyond at each end, to -8 and 12, and both come out as -3.
         d.S_Mark(0, 0, 2, 0, -7);
         d.S_Mark(0, 0, 2, 0, 11);
       },
       {u"pt 0 0 2 0 -7", u"pt 0 0 2 0 11"}},
      {"mark scale 0", [](TJGdata& d) { d.S_Mark(0, 0, 0, 0, 1); }, {u"pt 0 0 1 0 1"}},
      {"mark scale -1E-10", [](TJGdata& d) { d.S_Mark(0, 0, -1E-10, 0, 1); }, {u"pt 0 0 1 0 1"}},
      {"mark scale -2", [](TJGdata& d) { d.S_Mark(0, 0, -2, 0, 1); }, {u"pt 0 0 -2 0 1"}},
      {"circle", [](TJGdata& d) { d.S_Circle(50, 50, 25); }, {u"ci 50 50 25"}},
      {"circle radius 0.001", [](TJGdata& d) { d.S_Circle(1, 2, 0.001); }, {u"ci 1 2 0.001"}},
      {"circle radius 5E-11", [](TJGdata& d) { d.S_Circle(1, 2, 5E-11); }, {}},
      {"circle radius 1E-10", [](TJGdata& d) { d.S_Circle(1, 2, 1E-10); }, {}},
      {"circle radius -5", [](TJGdata& d) { d.S_Circle(1, 2, -5); }, {}},
      {"circle radius NaN", [](TJGdata& d) { d.S_Circle(1, 2, kNaN); }, {}},
      {"arc", [](TJGdata& d) { d.S_Arc(50, 50, 25, 0, 90, 1, 0); }, {u"ci 50 50 25 0 90 1 0"}},
      {"arc flatness 0", [](TJGdata& d) { d.S_Arc(50, 50, 25, 0, 90, 0, 0); }, {}},
      {"arc flatness -1E-10", [](TJGdata& d) { d.S_Arc(50, 50, 25, 0, 90, -1E-10, 0); }, {}},
      {"arc flatness -1",
       [](TJGdata& d) { d.S_Arc(50, 50, 25, 0, 90, -1, 30); },
       {u"ci 50 50 25 0 90 -1 30"}},
      {"arc radius 0", [](TJGdata& d) { d.S_Arc(50, 50, 0, 0, 90, 1, 0); }, {}},
  });
}

// The code picks the keyword. Codes outside 0 to 9, here 10 and -1, are written as "ch" like code
// 0 and do not drop the text.
TEST(EntityCommands, TextsTakeTheirKeywordByCodeAndKeepTheirCharacters) {
  const std::pair<int32_t, const char16_t*> keywords[] = {
      {0, u"ch"}, {1, u"cv"}, {2, u"cs"}, {3, u"cr"}, {4, u"co"},  {5, u"cp"},
      {6, u"ct"}, {7, u"ck"}, {8, u"cz"}, {9, u"c2"}, {10, u"ch"}, {-1, u"ch"},
  };
  for (const auto& [no, keyword] : keywords) {
    SCOPED_TRACE(no);
    // The quote before the text has no closing partner: the text runs to the end of the line.
    EXPECT_EQ(QueuedBy([no = no](TJGdata& d) { d.S_Text(no, 1, 2, 1, 0, u"字"); }),
              Lines{std::u16string(keyword) + u" 1 2 1 0 \"字"});
  }

  // Blanks around a text are kept, but a text of nothing except blanks, tabs or the wide blank
  // U+3000 is dropped. A quote at the end belongs to the text and is not added by the command. The
  // direction vector needs one component above 1E-10 in size, so (0, 0.5) is enough, while (1E-10,
  // -1E-10) counts as no direction.
  Check({
      {"spaces kept", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" A "); }, {u"ch 0 0 1 0 \" A "}},
      {"quote at the end",
       [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u"a\""); },
       {u"ch 0 0 1 0 \"a\""}},
      {"only blanks", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u" \u3000\t "); }, {}},
      {"empty", [](TJGdata& d) { d.S_Text(0, 0, 0, 1, 0, u""); }, {}},
      {"vector (0, 0.5)",
       [](TJGdata& d) { d.S_Text(0, 0, 0, 0, 0.5, u"x"); },
       {u"ch 0 0 0 0.5 \"x"}},
      {"vector (1E-11, 0)", [](TJGdata& d) { d.S_Text(0, 0, 0, 1E-11, 0, u"x"); }, {}},
      {"vector (1E-10, -1E-10)", [](TJGdata& d) { d.S_Text(0, 0, 0, 1E-10, -1E-10, u"x"); }, {}},
  });
}

// A dimension is queued as a whole or not at all: "msg", the line, then the text. A blank text is
// replaced by the length rounded to ten decimals, so the diagonal of a unit square reads
// 1.4142135624. The rounding touches only the text, and the line keeps 0.12345678905 as given.
// With coincident ends or a text vector of no size all three lines are left out, even when the
// caller supplied a text.
TEST(EntityCommands, DimensionsWriteThreeLinesWithTheMeasuredLengthForABlankText) {
  Check({
      {"3-4-5",
       [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 1, 0, u""); },
       {u"msg", u"0 0 3 4", u"cs 1 1 1 0 \"5"}},
      {"diagonal",
       [](TJGdata& d) { d.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u" "); },
       {u"msg", u"0 0 1 1", u"cs 0 0 1 0 \"1.4142135624"}},
      {"100",
       [](TJGdata& d) { d.S_Dim(0, 0, 0, 100, 0, 0, 1, 0, u"\u3000"); },
       {u"msg", u"0 0 0 100", u"cs 0 0 1 0 \"100"}},
      {"rounded half up at 1E-10",
       [](TJGdata& d) { d.S_Dim(0, 0, 0.12345678905, 0, 0, 0, 1, 0, u""); },
       {u"msg", u"0 0 0.12345678905 0", u"cs 0 0 1 0 \"0.1234567891"}},
      {"own text kept as it is",
       [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 0, 0, 1, 0, u" 5 mm"); },
       {u"msg", u"0 0 3 4", u"cs 0 0 1 0 \" 5 mm"}},
      // The rounding stays in doubles, so lengths beyond any integer type come
      // out as their real forms; a length that is not finite is no dimension.
      {"huge length",
       [](TJGdata& d) { d.S_Dim(0, 0, 1E20, 0, 0, 0, 1, 0, u""); },
       {u"msg", u"0 0 1E20 0", u"cs 0 0 1 0 \"1E20"}},
      {"infinite length", [](TJGdata& d) { d.S_Dim(0, 0, kInf, 0, 0, 0, 1, 0, u""); }, {}},
      {"NaN length", [](TJGdata& d) { d.S_Dim(0, 0, kNaN, 0, 0, 0, 1, 0, u""); }, {}},
      {"same end points", [](TJGdata& d) { d.S_Dim(0, 0, 5E-11, 5E-11, 0, 0, 1, 0, u"x"); }, {}},
      {"zero text vector", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 0, 0, 1E-10, 0, u"x"); }, {}},
  });
}

// Corners 5E-11 apart count as the same. For three points each of the three pairs is tried,
// including the last with the first, and one equal pair drops the solid: it is not reduced to a
// two-point solid.
TEST(EntityCommands, SolidsWriteNothingForCoincidentCorners) {
  Check({
      {"two points", [](TJGdata& d) { d.S_Solid2(0, 0, 10, 0); }, {u"sl 0 0 10 0"}},
      {"two points same", [](TJGdata& d) { d.S_Solid2(0, 0, 0, 5E-11); }, {}},
      {"three points", [](TJGdata& d) { d.S_Solid3(0, 0, 10, 0, 10, 10); }, {u"sl 0 0 10 0 10 10"}},
      {"three, P1 = P2", [](TJGdata& d) { d.S_Solid3(0, 0, 0, 0, 10, 10); }, {}},
      {"three, P2 = P3", [](TJGdata& d) { d.S_Solid3(0, 0, 10, 10, 10, 10); }, {}},
      {"three, P3 = P1", [](TJGdata& d) { d.S_Solid3(0, 0, 10, 10, 0, 0); }, {}},
  });
}

// P1 (0,0), P2 (10,0), P3 (10,10), P4 (0,10); each case moves one corner onto
// another, and the first matching test decides.
TEST(EntityCommands, FourPointSolidFallsBackToThreeCornersOrNothing) {
  // When two neighbouring corners coincide, what remains is a triangle, and it is written without
  // the doubled corner. When opposite corners coincide, P1 with P3 or P2 with P4, nothing is
  // written. The triangle goes through the three-corner checks again: with P1 = P2 and P3 = P4 the
  // fall-back gets (0,0), (5,5), (5,5) and drops it for its equal last two corners.
  Check({
      {"all distinct",
       [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 10, 10, 0, 10); },
       {u"sl 0 0 10 0 10 10 0 10"}},
      {"P1 = P2: P1 P3 P4",
       [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 10, 10, 0, 10); },
       {u"sl 0 0 10 10 0 10"}},
      {"P3 = P1: nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 0, 0, 0, 10); }, {}},
      {"P4 = P1: P1 P2 P3",
       [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 10, 10, 0, 0); },
       {u"sl 0 0 10 0 10 10"}},
      {"P3 = P2: P1 P2 P4",
       [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 10, 0, 0, 10); },
       {u"sl 0 0 10 0 0 10"}},
      {"P4 = P2: nothing", [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 10, 10, 10, 0); }, {}},
      {"P4 = P3: P1 P2 P3",
       [](TJGdata& d) { d.S_Solid4(0, 0, 10, 0, 10, 10, 10, 10); },
       {u"sl 0 0 10 0 10 10"}},
      // The fall-back tests its own corners: P1 = P2 = P3 leaves nothing.
      {"P1 = P2 = P3", [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 0, 0, 0, 10); }, {}},
      {"P1 = P2 and P3 = P4", [](TJGdata& d) { d.S_Solid4(0, 0, 0, 0, 5, 5, 5, 5); }, {}},
  });
}

// The accepted codes differ by command: "sc" takes 5 and -1, which "se" refuses, and both take 0.
// A refused code drops the solid and is not replaced, unlike the code of a mark. Radius must be
// positive, while flatness may be negative, as the -0.5 of the "se" case shows. The full turn of
// 2π is written with 15 significant digits.
TEST(EntityCommands, CircularSolidsCheckRadiusFlatnessAndCode) {
  Check({
      {"sc",
       [](TJGdata& d) { d.S_SolidC(0, 0, 5, 1, 0, 0, 2 * std::numbers::pi, 100); },
       {u"sc 0 0 5 1 0 0 6.28318530717959 100"}},
      {"sc code 5",
       [](TJGdata& d) { d.S_SolidC(0, 0, 5, 1, 0, 0, 1, 5); },
       {u"sc 0 0 5 1 0 0 1 5"}},
      {"sc codes 0 and -1",
       [](TJGdata& d) {
         d.S_SolidC(0, 0, 5, 1, 0, 0, 1, 0);
         d.S_SolidC(0, 0, 5, 1, 0, 0, 1, -1);
       },
       {u"sc 0 0 5 1 0 0 1 0", u"sc 0 0 5 1 0 0 1 -1"}},
      {"sc code 1", [](TJGdata& d) { d.S_SolidC(0, 0, 5, 1, 0, 0, 1, 1); }, {}},
      {"sc radius 0", [](TJGdata& d) { d.S_SolidC(0, 0, 0, 1, 0, 0, 1, 100); }, {}},
      {"sc flatness 0", [](TJGdata& d) { d.S_SolidC(0, 0, 5, 0, 0, 0, 1, 100); }, {}},
      {"se",
       [](TJGdata& d) { d.S_SolidD(1, 2, 3, -0.5, 0.1, 0.2, 0.3, 0); },
       {u"se 1 2 3 -0.5 0.1 0.2 0.3 0"}},
      {"se code 5", [](TJGdata& d) { d.S_SolidD(1, 2, 3, 1, 0, 0, 1, 5); }, {}},
      {"se code -1", [](TJGdata& d) { d.S_SolidD(1, 2, 3, 1, 0, 0, 1, -1); }, {}},
      {"se radius -3", [](TJGdata& d) { d.S_SolidD(1, 2, -3, 1, 0, 0, 1, 100); }, {}},
      {"so", [](TJGdata& d) { d.S_SolidO(0, 0, 10, 1, 0, 0, 1, 4); }, {u"so 0 0 10 1 0 0 1 4"}},
      {"sg", [](TJGdata& d) { d.S_SolidG(0, 0, 10, 1, 0, 0, 1, 4); }, {u"sg 0 0 10 1 0 0 1 4"}},
  });
}

// The last argument is the inner radius, here against an outer radius of 10. It must be above
// 1E-10 and more than 1E-10 below the outer one: 10 - 2E-10 is written, 10 - 5E-11 is not. Equal,
// larger, zero and negative values write nothing.
TEST(EntityCommands, RingSolidsNeedAnInnerRadiusClearlyInsideTheOuter) {
  const std::pair<double, bool> inner[] = {
      {4, true},           {10 - 2E-10, true}, {10, false},    {11, false},
      {10 - 5E-11, false}, {0, false},         {1E-10, false}, {-4, false},
  };
  for (const auto& [ri, written] : inner) {
    SCOPED_TRACE(ri);
    // Only the number of lines is compared, as the text of "so" and "sg" lines is checked with the
    // circular solids.
    EXPECT_EQ(QueuedBy([ri = ri](TJGdata& d) { d.S_SolidO(0, 0, 10, 1, 0, 0, 1, ri); }).size(),
              written ? 1u : 0u);
    EXPECT_EQ(QueuedBy([ri = ri](TJGdata& d) { d.S_SolidG(0, 0, 10, 1, 0, 0, 1, ri); }).size(),
              written ? 1u : 0u);
  }
  // The inner radius of 4 is a good one, so only the flatness, 0 or within 1E-10 of it, can be
  // what drops these.
  EXPECT_EQ(QueuedBy([](TJGdata& d) { d.S_SolidO(0, 0, 10, 0, 0, 0, 1, 4); }), Lines{});
  EXPECT_EQ(QueuedBy([](TJGdata& d) { d.S_SolidG(0, 0, 10, -1E-10, 0, 0, 1, 4); }), Lines{});
}

TEST(EntityCommands, PolylineBracketsAreWrittenAsTheyAre) {
  Check({
      {"direct group",
       [](TJGdata& d) {
         // Start and end queue their "pl" and "#" at once, and the lines between go through S_Line
         // as usual. The buffer of S_PLineSet plays no part in this.
         d.S_PLineStart();
         d.S_Line(0, 0, 1, 0);
         d.S_Line(1, 0, 1, 1);
         d.S_PLineEnd();
       },
       {u"pl", u"0 0 1 0", u"1 0 1 1", u"#"}},
  });
}

// S_PLineSet only collects segments, and S_PLine writes them to the queue. An empty buffer writes
// nothing, and a single segment is written as a plain line without brackets.
TEST(EntityCommands, PolylineBufferWritesAGroupOnlyForTwoOrMoreSegments) {
  TJGdata d;
  d.S_PLine();
  EXPECT_EQ(QueuedLines(d), Lines{});

  d.S_PLineSet(0, 0, 1, 0);
  d.S_PLine();
  EXPECT_EQ(QueuedLines(d), (Lines{u"0 0 1 0"}));

  // Clears the queue but not the polyline buffer. The segment set earlier is still its first
  // entry, which is why two more make three.
  d.StopJwwGaibu();
  d.S_PLineSet(1, 0, 1, 0);  // degenerate: dropped inside the group
  d.S_PLineSet(1, 0, 2, 2);
  EXPECT_EQ(d.t_PLineN, 3);
  EXPECT_EQ(d.t_PLine.size(), 3u);
  d.S_PLine();
  // Three segments are buffered but two are written: the one without length is counted in t_PLineN
  // and left out only on writing.
  EXPECT_EQ(QueuedLines(d), (Lines{u"pl", u"0 0 1 0", u"1 0 2 2", u"#"}));

  // Writing leaves the buffer; a second write repeats the group.
  d.S_PLine();
  // Two writes of the same group, four lines each.
  EXPECT_EQ(d.t_MemN, 8);
  EXPECT_EQ(d.t_PLineN, 3);

  // Only the reset empties the buffer, so a caller must call it before collecting the next
  // polyline, or the old segments come out again in front of the new ones.
  d.S_PLineReset();
  EXPECT_EQ(d.t_PLineN, 0);
  EXPECT_TRUE(d.t_PLine.empty());
  // Empties the queue first, so that the count of 0 below shows that S_PLine added nothing.
  d.StopJwwGaibu();
  d.S_PLine();
  EXPECT_EQ(d.t_MemN, 0);
}

// The count decides, not the size of the vector. With t_PLineN set back to 1, the next segment
// goes to index 1 and the two old ones behind the first are discarded, so the size becomes 2.
TEST(EntityCommands, PolylineBufferFollowsItsCountWhenACallerSetsItApart) {
  TJGdata d;
  d.S_PLineSet(0, 0, 1, 0);
  d.S_PLineSet(1, 0, 2, 0);
  d.S_PLineSet(2, 0, 3, 0);
  d.t_PLineN = 1;  // the fields are public
  d.S_PLineSet(5, 5, 6, 6);
  EXPECT_EQ(d.t_PLineN, 2);
  ASSERT_EQ(d.t_PLine.size(), 2u);
  EXPECT_EQ(d.t_PLine[1], (TJwwPLine{5, 5, 6, 6}));

  // A count above the size is cut to the size, which keeps the write from reading past the end of
  // the vector.
  d.t_PLineN = 50;  // more than there is: only what is there is written
  d.S_PLine();
  EXPECT_EQ(QueuedLines(d), (Lines{u"pl", u"0 0 1 0", u"5 5 6 6", u"#"}));
}

// Every real argument of every entity command, in turn NaN, +inf and -inf:
// the host would read such a value as 0, so the command writes nothing, as
// for degenerate geometry. The same call with finite values writes a line.
TEST(EntityCommands, ANonFiniteValueAnywhereWritesNothing) {
  using Command = std::function<void(TJGdata&, const std::vector<double>&)>;
  // Holds only the real arguments. Integer ones, such as the codes of marks and solids, cannot be
  // NaN or infinite and are fixed inside the command with values the entity accepts.
  struct Entity {
    const char* name;
    std::vector<double> values;  // finite values that write a line
    Command command;
  };
  // The index in v is the argument's place among the real arguments, and the trace reports that
  // index on failure. A mark's scale is among them: a scale near 0 is replaced by 1, but one that
  // is not finite must drop the mark. The dimension has an empty text, so its length is measured
  // from the bad values too.
  const Entity entities[] = {
      {"line", {0, 0, 1, 1}, [](TJGdata& d, auto v) { d.S_Line(v[0], v[1], v[2], v[3]); }},
      {"point", {1, 2}, [](TJGdata& d, auto v) { d.S_Ten(v[0], v[1]); }},
      {"mark", {1, 2, 1, 0}, [](TJGdata& d, auto v) { d.S_Mark(v[0], v[1], v[2], v[3], 1); }},
      {"circle", {0, 0, 1}, [](TJGdata& d, auto v) { d.S_Circle(v[0], v[1], v[2]); }},
      {"arc",
       {0, 0, 1, 0, 90, 1, 0},
       [](TJGdata& d, auto v) { d.S_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]); }},
      {"text", {0, 0, 1, 0}, [](TJGdata& d, auto v) { d.S_Text(0, v[0], v[1], v[2], v[3], u"A"); }},
      {"dimension",
       {0, 0, 1, 0, 0, 0, 1, 0},
       [](TJGdata& d, auto v) { d.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], u""); }},
      {"solid-2", {0, 0, 1, 1}, [](TJGdata& d, auto v) { d.S_Solid2(v[0], v[1], v[2], v[3]); }},
      {"solid-3",
       {0, 0, 1, 0, 1, 1},
       [](TJGdata& d, auto v) { d.S_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]); }},
      {"solid-4",
       {0, 0, 1, 0, 1, 1, 0, 1},
       [](TJGdata& d, auto v) { d.S_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); }},
      {"solid sc",
       {0, 0, 5, 1, 0, 0, 1},
       [](TJGdata& d, auto v) { d.S_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0); }},
      {"solid se",
       {0, 0, 5, 1, 0, 0, 1},
       [](TJGdata& d, auto v) { d.S_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0); }},
      {"solid so",
       {0, 0, 5, 1, 0, 0, 1, 2},
       [](TJGdata& d, auto v) { d.S_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); }},
      {"solid sg",
       {0, 0, 5, 1, 0, 0, 1, 2},
       [](TJGdata& d, auto v) { d.S_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); }},
  };
  for (const Entity& e : entities) {
    SCOPED_TRACE(e.name);
    // The control for the loop below. Without it, an entry whose finite values already write
    // nothing would pass every check that follows.
    EXPECT_FALSE(QueuedBy([&](TJGdata& d) { e.command(d, e.values); }).empty());
    for (std::size_t i = 0; i < e.values.size(); ++i) {
      for (const double bad : {kNaN, kInf, -kInf}) {
        SCOPED_TRACE(testing::Message() << "argument " << i << " = " << bad);
        // A new copy for each value, so that exactly one argument is bad at a time and one check
        // cannot hide behind another. A line with its four values gives twelve runs.
        auto values = e.values;
        values[i] = bad;
        EXPECT_EQ(QueuedBy([&](TJGdata& d) { e.command(d, values); }), Lines{});
      }
    }
  }
}

}  // namespace
}  // namespace JwwGaibu
