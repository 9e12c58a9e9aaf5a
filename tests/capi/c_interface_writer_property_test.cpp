// Random sequences of writer calls through the C interface, values the host
// would misread, texts code page 932 cannot hold and calls out of course
// among them: every call either fails and changes nothing, or is written,
// and the saved file reads back to exactly the entities that were written,
// each in the attributes chosen before it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Drawing.h"
#include "StoreDump.h"
#include "TJGdataProbe.h"
#include "TestSupport.h"
#include "se2arc.h"

namespace {

// Checks the writer against a small model. For each seed, a Sequence picks 30 calls and their
// arguments, while the test tracks the layer group, layer and colour in force and lists the
// entities whose calls succeeded. The model does not predict most refusals: it follows the return
// code, and a failed call must leave the StateOf dump equal to the one taken before it. At the end
// the queue is saved, the drawing closed, and ReadBack turns the file into the same Written form
// for comparison.
constexpr int kSequences = 2000;
constexpr int kCallsPerSequence = 30;

// Covers the store, its working fields and the raw UTF-16 of the queued lines, so a call that
// queued an attribute line and then failed would be caught as well.
std::string StateOf(const se2arc_drawing* d) {
  std::string state = JwwGaibu::StoreDump::Of(*d->store);
  state += JwwGaibu::StoreDump::WorkingFields(JwwGaibu::TJGdataProbe(*d->store));
  for (const std::u16string& line : TestSupport::QueuedLines(*d->store))
    state.append(reinterpret_cast<const char*>(line.data()), line.size() * sizeof(char16_t));
  return state;
}

// What the reader must give back for one written entity.
struct Written {
  int32_t kind;
  // For a text the colour is -1 both in the model and in ReadBack, which takes it out of the
  // comparison.
  int32_t layerGroup, layer, colour;
  std::vector<double> numbers;
  std::string text;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Written. Without it a mismatch would be printed as raw bytes.
void PrintTo(const Written& w, std::ostream* os) {
  *os << "kind " << w.kind << " lg " << w.layerGroup << " ly " << w.layer << " col " << w.colour
      << " [";
  for (double n : w.numbers) *os << n << ' ';
  *os << "] " << w.text;
}

struct Texts {
  const char* given;
  const char* written;  // nullptr: code page 932 cannot hold it
};

// The third entry is the one where the two columns differ: two code points go in and one comes
// back. In the fourth a plain x comes first, and the text must still be refused as a whole.
constexpr Texts kTexts[] = {
    {"abc", "abc"},
    {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // 日本
    {"\xE3\x81\x8B\xE3\x82\x99", "\xE3\x81\x8C"},              // か U+3099: が
    {"x\xE3\x80\x9C", nullptr},                                // U+301C
    {"\xF0\xA0\xAE\xB7", nullptr},                             // U+20BB7
    {"R=10 \xE2\x84\x83", "R=10 \xE2\x84\x83"},                // ℃
};

// The source of all choices in one run. A failing seed, shown by the scoped trace, can be run
// again with the same standard library; the results of uniform_int_distribution may differ between
// implementations.
class Sequence {
 public:
  explicit Sequence(unsigned seed) : random_(seed) {}

  // Two picks in twenty are not finite. The others lie between -100 and 100 in steps of 0.25:
  // Pick(801) gives 0 .. 800, so 0 becomes -100 and 800 becomes 100. A line with four numbers is
  // thus fully finite in about 0.9^4, or 66 percent, of the cases.
  double Number() {
    const std::size_t pick = Pick(20);
    if (pick == 0) return std::numeric_limits<double>::quiet_NaN();
    if (pick == 1) return std::numeric_limits<double>::infinity() * (Pick(2) ? 1 : -1);
    // Quarters round-trip through the number form exactly.
    return (static_cast<double>(Pick(801)) - 400) / 4;
  }
  int32_t Layer() { return static_cast<int32_t>(Pick(20)) - 2; }  // -2 .. 17
  int32_t Colour() {
    const int32_t choices[] = {1, 5, 9, 10, 0, 101, 356, 357, 999, -5};
    return choices[Pick(std::size(choices))];
  }
  // Gives 0 .. n - 1, both included. n must be at least 1, since n - 1 would wrap round for 0.
  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

 private:
  std::mt19937 random_;
};

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}

// Reads the file into a drawing of its own. The order list gives kind and index for each entity in
// drawing order, and the record is then fetched from the list of its kind.
std::vector<Written> ReadBack(const std::string& path) {
  se2arc_drawing* d = nullptr;
  EXPECT_EQ(se2arc_open(&d), SE2ARC_OK);
  EXPECT_EQ(se2arc_read(d, path.data(), path.size()), SE2ARC_OK);
  std::vector<Written> found;
  std::vector<se2arc_entity> order(static_cast<std::size_t>(se2arc_order_count(d)));
  if (!order.empty()) se2arc_order(d, 0, static_cast<int32_t>(order.size()), order.data());
  for (const se2arc_entity& e : order) {
    if (e.kind == SE2ARC_KIND_LINE) {
      se2arc_line r;
      se2arc_records(d, e.kind, e.index, 1, &r, sizeof r);
      found.push_back(
          {e.kind, r.attr.layer_group, r.attr.layer, r.attr.colour, {r.x1, r.y1, r.x2, r.y2}, ""});
    } else if (e.kind == SE2ARC_KIND_CIRCLE) {
      se2arc_circle r;
      se2arc_records(d, e.kind, e.index, 1, &r, sizeof r);
      found.push_back(
          {e.kind, r.attr.layer_group, r.attr.layer, r.attr.colour, {r.cx, r.cy, r.r}, ""});
    } else if (e.kind == SE2ARC_KIND_TEXT) {
      se2arc_text r;
      se2arc_records(d, e.kind, e.index, 1, &r, sizeof r);
      // The text is copied into the string here, by its length, while the drawing is still open.
      found.push_back({e.kind,
                       r.attr.layer_group,
                       r.attr.layer,
                       -1,
                       {r.x1, r.y1, r.x2, r.y2},
                       std::string(r.text, r.text_len)});
    } else {
      // Keeps an unexpected entity in the list instead of skipping it, so the comparison fails and
      // prints the reason.
      found.push_back({e.kind, 0, 0, 0, {}, "an entity of a kind never written"});
    }
  }
  se2arc_close(d);
  return found;
}

// Compares the doubles exactly, which works because of the quarters. NaN is unequal to itself, so
// a NaN that the writer accepted would fail the test even if it came back from the file.
bool operator==(const Written& a, const Written& b) {
  return a.kind == b.kind && a.layerGroup == b.layerGroup && a.layer == b.layer &&
         a.colour == b.colour && a.numbers == b.numbers && a.text == b.text;
}

TEST(CInterfaceWriterProperty, CallsFailWithoutChangeOrReadBackAsWritten) {
  TestSupport::TempFolder folder;
  const std::string path = Utf8(folder.path() / "JWC_TEMP.TXT");
  for (unsigned seed = 1; seed <= kSequences; ++seed) {
    SCOPED_TRACE(seed);
    Sequence s(seed);
    se2arc_drawing* d = nullptr;
    ASSERT_EQ(se2arc_open(&d), SE2ARC_OK);
    ASSERT_EQ(se2arc_writer_init(d), SE2ARC_OK);
    // Written out at the start so that the model and the writer agree before the first entity,
    // without relying on any default.
    int32_t group = 0, layer = 0, colour = 1;
    ASSERT_EQ(se2arc_write_layer_group(d, group), SE2ARC_OK);
    ASSERT_EQ(se2arc_write_layer(d, layer), SE2ARC_OK);
    ASSERT_EQ(se2arc_write_colour(d, colour, 0), SE2ARC_OK);
    std::vector<Written> written;
    for (int call = 0; call < kCallsPerSequence; ++call) {
      const std::string before = StateOf(d);
      // Taken before the call, because whether hd is accepted depends on the queue being empty at
      // that moment.
      const int32_t queued = se2arc_queue_count(d);
      int rc = SE2ARC_OK;
      // Filled in before the result is checked, and added to the list only if the call succeeded.
      std::optional<Written> entity;
      switch (s.Pick(8)) {
        case 0: {
          const int32_t v = s.Layer();
          rc = se2arc_write_layer_group(d, v);
          // A refused value must not reach the model: the next entity is expected in the layer
          // group that was in force before.
          if (rc == SE2ARC_OK) group = v;
          break;
        }
        case 1: {
          const int32_t v = s.Layer();
          rc = se2arc_write_layer(d, v);
          if (rc == SE2ARC_OK) layer = v;
          break;
        }
        case 2: {
          const int32_t v = s.Colour();
          rc = se2arc_write_colour(d, v, 0);
          if (rc == SE2ARC_OK) colour = v;
          break;
        }
        case 3: {
          // Drawn in separate declarators, which are evaluated from left to right. As arguments of
          // one call the draws could happen in any order, and a seed would give different numbers
          // with different compilers.
          const double x1 = s.Number(), y1 = s.Number(), x2 = s.Number(), y2 = s.Number();
          rc = se2arc_write_line(d, x1, y1, x2, y2);
          entity = Written{SE2ARC_KIND_LINE, group, layer, colour, {x1, y1, x2, y2}, ""};
          break;
        }
        case 4: {
          const double cx = s.Number(), cy = s.Number(), r = s.Number();
          rc = se2arc_write_circle(d, cx, cy, r);
          entity = Written{SE2ARC_KIND_CIRCLE, group, layer, colour, {cx, cy, r}, ""};
          break;
        }
        case 5: {
          const Texts& t = kTexts[s.Pick(std::size(kTexts))];
          const double x1 = s.Number(), y1 = s.Number(), x2 = s.Number(), y2 = s.Number();
          const std::string given = t.given;
          rc = se2arc_write_text(d, 0, x1, y1, x2, y2, given.data(), given.size());
          // Only failure is required, not a certain code, because the same call may also carry a
          // NaN or an infinite coordinate.
          if (t.written == nullptr) {
            EXPECT_NE(rc, SE2ARC_OK) << given;
          } else {
            entity = Written{SE2ARC_KIND_TEXT, group, layer, -1, {x1, y1, x2, y2}, t.written};
          }
          break;
        }
        case 6:
          rc = se2arc_delete_selection(d);
          EXPECT_EQ(rc, queued == 0 ? SE2ARC_OK : SE2ARC_COURSE);
          break;
        default:
          // The drawing holds nothing: the re-emission writes the host's
          // current layer group and layer, 0 and 0, and nothing else.
          rc = se2arc_reemit(d, nullptr, s.Pick(2) ? 1 : 0);
          // The colour stays as it is in the model. A second re-emission in the same sequence
          // fails and falls under the check for an unchanged state.
          if (rc == SE2ARC_OK) group = 0, layer = 0;
          break;
      }
      if (rc == SE2ARC_OK && entity) written.push_back(*entity);
      if (rc != SE2ARC_OK) {
        // Running out of memory is a failure of the run, not a refusal, and must not pass as one.
        EXPECT_NE(rc, SE2ARC_NOMEM);
        EXPECT_EQ(StateOf(d), before)
            << "call " << call << " failed with " << rc << ": " << se2arc_errmsg(d);
      }
    }
    // The plain save is enough, even after an hd: nothing was read into this drawing, so there is
    // no entity to lose.
    ASSERT_EQ(se2arc_save(d, path.data(), path.size()), SE2ARC_OK) << se2arc_errmsg(d);
    se2arc_close(d);
    // Comparing the lists checks number and order as well as contents, so a missing, doubled or
    // misplaced entity fails too.
    EXPECT_EQ(ReadBack(path), written);
  }
}

}  // namespace
