// A seeded property of the writer: random host files (degenerate solids, odd
// solid codes, block references among ordinary entities) and random courses
// of writer calls (values that are not finite, codes out of range, a chooser
// that drops and overrides, calls before and after the re-emission) either
// end in a refused save that left the file byte for byte as it was, or give
// a file that reads back to exactly the entities written, none holding a
// value the host would misread, and after "hd" with nothing of the
// selection missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "Reemission.h"
#include "SelectionSave.h"
#include "TestSupport.h"

namespace JwwGaibu {
namespace {

constexpr uint32_t kSeed = 20261218;
constexpr int kCourses = 3000;

class Random {
 public:
  explicit Random(uint32_t seed) : rng_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& values) {
    return values[static_cast<std::size_t>(Int(0, static_cast<int>(values.size()) - 1))];
  }
  // Mostly small finite numbers; sometimes a value the host cannot read.
  double Real(int badPercent) {
    if (Chance(badPercent)) {
      return Pick(std::vector<double>{std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity()});
    }
    return Int(-20, 20) / 2.0;
  }

 private:
  std::mt19937 rng_;
};

// One line of a host file, ordinary or of the kinds the entity commands refuse.
std::string HostLine(Random& r) {
  const auto n = [&] { return std::to_string(r.Int(-5, 5)); };
  switch (r.Int(0, 11)) {
    case 0:
      return " " + n() + " " + n() + " " + n() + " " + n();
    case 1:
      return "ci " + n() + " " + n() + " " + std::to_string(r.Int(0, 3));
    case 2:
      return "ci 0 0 " + std::to_string(r.Int(0, 3)) + " 0 90 " + std::to_string(r.Int(0, 1)) +
             " 0";
    case 3:
      return "ch " + n() + " " + n() + " " + std::to_string(r.Int(0, 2)) + " 0 \"" +
             r.Pick(std::vector<std::string>{"A", "  ", "text"});
    case 4:
      return "pt " + n() + " " + n();
    case 5:
      return "sl " + n() + " " + n() + " " + n() + " " + n();
    case 6:
      return "sl 0 0 " + n() + " 0 " + n() + " " + n();
    case 7:
      return "sc 0 0 " + std::to_string(r.Int(0, 5)) + " 1 0 0 1 " +
             std::to_string(r.Pick(std::vector<int>{0, 5, 100, -1, 7, 3}));
    case 8:
      return "se 0 0 " + std::to_string(r.Int(0, 5)) + " 1 0 0 1 " +
             std::to_string(r.Pick(std::vector<int>{0, 100, -1, 5}));
    case 9:
      return std::string(r.Chance(50) ? "so" : "sg") + " 0 0 5 1 0 0 1 " +
             std::to_string(r.Int(0, 7));
    case 10:
      return "BL " + n() + " " + n() + " part";
    default:
      return "lc" + std::to_string(r.Int(1, 9));
  }
}

std::string HostFile(Random& r) {
  std::string file = "hq\r\n";
  const int lines = r.Int(0, 12);
  for (int i = 0; i < lines; ++i) file += HostLine(r) + "\r\n";
  return file;
}

// An entity command with random values, some not finite, some codes out of
// range; true when it queued a line (one entity).
bool RandomCommand(TJGdata& d, Random& r) {
  const int32_t before = d.t_MemN;
  const auto v = [&] { return r.Real(15); };
  switch (r.Int(0, 7)) {
    case 0:
      d.S_Line(v(), v(), v(), v());
      break;
    case 1:
      d.S_Circle(v(), v(), v());
      break;
    case 2:
      d.S_Arc(v(), v(), v(), v(), v(), v(), v());
      break;
    case 3:
      d.S_Ten(v(), v());
      break;
    case 4:
      d.S_Mark(v(), v(), v(), v(), r.Int(-20, 20));
      break;
    case 5:
      d.S_Text(r.Int(-2, 12), v(), v(), v(), v(), u"T");
      break;
    case 6:
      d.S_SolidD(v(), v(), v(), v(), v(), v(), v(), r.Pick(std::vector<int>{0, 100, -1, 5}));
      break;
    default:
      d.S_Solid3(v(), v(), v(), v(), v(), v());
      break;
  }
  return d.t_MemN != before;
}

// An attribute command with random codes, in or out of the host's ranges.
void RandomAttribute(TJGdata& d, Random& r) {
  switch (r.Int(0, 3)) {
    case 0:
      return d.S_LGrp(r.Int(-2, 20));
    case 1:
      return d.S_Lay(r.Int(-2, 20));
    case 2:
      return d.S_Col(r.Int(-5, 300), r.Int(0, 1));
    default:
      return d.S_Ltp(r.Int(-5, 40), r.Int(0, 1));
  }
}

EntityChoice RandomChoice(Random& r) {
  EntityChoice c;
  c.drop = r.Chance(20);
  if (r.Chance(20)) c.col = r.Int(1, 9);
  if (r.Chance(10)) c.lay = r.Int(0, 15);
  if (r.Chance(10)) c.text = u"new";
  return c;
}

// A kind as it reads back: the writer may write a four-point solid as the
// triangle that remains.
int32_t ReadBackClass(int32_t kind) {
  return kind == ykSolid3 || kind == ykSolid4 ? ykSolid2 : kind;
}

// The kind of an entity line that an entity command queued, as the reader
// takes it.
int32_t KindOfLine(const std::u16string& line) {
  const auto fields = std::count(line.begin(), line.end(), u' ');
  if (line.find(u'"') != std::u16string::npos) return ykText;
  if (line.starts_with(u"ci")) return fields > 3 ? ykArc : ykCircle;
  if (line.starts_with(u"pt")) return fields > 2 ? ykMark : ykPoint;
  if (line.starts_with(u"se")) return ykSolidE;
  if (line.starts_with(u"sl")) return ReadBackClass(ykSolid3);
  return ykLine;
}

std::vector<int32_t> Classes(const TJGdata& d) {
  std::vector<int32_t> classes;
  for (const TJwwEntNo& e : d.Order())
    if (WithKind(e.yn, [](auto) {})) classes.push_back(ReadBackClass(e.yn));
  return classes;
}

TEST(WriterProperty, EveryCourseLosesNothingOrChangesNothing) {
  Random r(kSeed);
  TestSupport::TempFolder folder;
  const auto file = folder.path() / "JWC_TEMP.TXT";
  int saved = 0, refused = 0;
  for (int course = 0; course < kCourses; ++course) {
    SCOPED_TRACE(testing::Message() << "course " << course << " of seed " << kSeed);
    const std::string host = HostFile(r);
    TestSupport::WriteBytes(file, host);
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(file));
    d.S_Init();

    std::vector<int32_t> expected;
    const bool deleteSelection = r.Chance(70);
    const bool reemit = !deleteSelection || r.Chance(90);
    for (int i = r.Int(0, 2); i > 0; --i) {
      // Calls before "hd" would put it second: such a queue deletes nothing.
      if (!deleteSelection) RandomAttribute(d, r);
    }
    if (deleteSelection) d.SendMem(kDeleteSelection);
    SelectionReport report;
    if (reemit) {
      std::vector<EntityChoice> choices;
      report = ReemitSelection(
          d,
          [&](const TJwwEntNo& e) {
            choices.push_back(RandomChoice(r));
            if (!choices.back().drop && WithKind(e.yn, [](auto) {}) && e.yn != ykBlock)
              expected.push_back(ReadBackClass(e.yn));
            return choices.back();
          },
          r.Chance(50));  // the files hold no polyline block: both walks keep the order
    }
    for (int i = r.Int(0, 4); i > 0; --i) {
      if (r.Chance(30)) RandomAttribute(d, r);
      if (RandomCommand(d, r))
        expected.push_back(KindOfLine(d.t_Mem[static_cast<std::size_t>(d.t_MemN - 1)]));
    }

    const SelectionSave save = SaveSelection(d, file, report);
    if (!save) {
      ++refused;
      ASSERT_EQ(save.outcome, SelectionSave::Outcome::LossRefused);
      EXPECT_TRUE(deleteSelection);
      EXPECT_EQ(TestSupport::ReadBytes(file), host) << "a refused save changes nothing";
      continue;
    }
    ++saved;
    const std::string written = TestSupport::ReadBytes(file);
    EXPECT_EQ(written.find("NAN"), std::string::npos) << written;
    EXPECT_EQ(written.find("INF"), std::string::npos) << written;
    if (deleteSelection) {
      EXPECT_TRUE(report.Whole());
      EXPECT_EQ(report.written + report.Dropped(), SelectionSize(d)) << written;
    }
    TJGdata back;
    ASSERT_TRUE(back.OpenTempFile(file));
    if (written.starts_with("hd")) {
      EXPECT_EQ(Classes(back), expected) << host << "\n" << written;
    }
  }
  EXPECT_GT(saved, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace JwwGaibu
