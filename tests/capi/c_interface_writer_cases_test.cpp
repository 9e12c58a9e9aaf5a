// What the C interface's writer refuses, case by case: a value the host
// would misread, a text it cannot hold, a call out of the writer's course.
// Each refused call returns its code with words that name what it is about,
// and leaves the drawing, its queue and its writer's record as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Drawing.h"
#include "StoreDump.h"
#include "TJGdataProbe.h"
#include "TestSupport.h"
#include "se2arc.h"

namespace {

// Drives the se2arc C interface with tables of small lambdas, so that one loop can run a call on a
// prepared drawing and check its code, its message and its effect on the state. Handle owns the
// drawing, and StateOf turns it into a string that is taken before a call and compared after it.
// Two fixtures write a small file into a temporary folder, read it into a drawing and then start
// the writer, in that order. Their saves go back to the same file, so a test can tell from its
// bytes whether a save took place.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Ties the drawing's life to a scope: a failed ASSERT returns from the test at once, and the
// destructor still closes the drawing. Copying is deleted because two copies would hold one
// pointer and close it twice.
struct Handle {
  se2arc_drawing* d = nullptr;
  // EXPECT rather than ASSERT, because googletest's fatal assertions contain a return and cannot
  // be used in a constructor.
  Handle() { EXPECT_EQ(se2arc_open(&d), SE2ARC_OK); }
  ~Handle() { se2arc_close(d); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

// Joins the store's dump, its working fields and its queued lines into one string that is meant
// for comparing, not for reading. It goes to the store directly instead of through the C
// interface, so a before and after comparison does not lean on the calls under test.
std::string StateOf(const se2arc_drawing* d) {
  std::string state = JwwGaibu::StoreDump::Of(*d->store);
  state += JwwGaibu::StoreDump::WorkingFields(JwwGaibu::TJGdataProbe(*d->store));
  // The queued lines are UTF-16, and size() counts code units. The append takes bytes, hence the
  // factor sizeof(char16_t); without it just the first half of a line would be compared.
  for (const std::u16string& line : TestSupport::QueuedLines(*d->store))
    state.append(reinterpret_cast<const char*>(line.data()), line.size() * sizeof(char16_t));
  return state;
}

// One call that must fail. The call is held as a function of the drawing, so the table can be
// built before there is a drawing to run it on.
struct Refusal {
  // Goes into the scoped trace, so that a failure inside the shared loop tells which row it came
  // from.
  const char* what;
  std::function<int(se2arc_drawing*)> call;
  int code;
  const char* words;  // the message holds these
};

// The table is a local static: it is built on the first call and lives to the end of the program,
// so the returned reference stays valid.
const std::vector<Refusal>& Refusals() {
  static const std::vector<Refusal> cases = {
      {"NaN in a line", [](auto d) { return se2arc_write_line(d, kNaN, 0, 10, 0); }, SE2ARC_RANGE,
       "x1 is NaN"},
      {"infinite radius", [](auto d) { return se2arc_write_circle(d, 0, 0, kInf); }, SE2ARC_RANGE,
       "r is infinite"},
      {"minus infinite text corner",
       [](auto d) { return se2arc_write_text(d, 0, 0, -kInf, 1, 0, "A", 1); }, SE2ARC_RANGE,
       "y1 is minus infinite"},
      {"NaN in a solid's sweep",
       [](auto d) { return se2arc_write_solid_se(d, 0, 0, 5, 1, 0, 0, kNaN, 100); }, SE2ARC_RANGE,
       "sweep is NaN"},
      {"NaN in a polyline", [](auto d) { return se2arc_polyline_add(d, 0, 0, kNaN, 1); },
       SE2ARC_RANGE, "x2 is NaN"},
      {"NaN in a dimension",
       [](auto d) { return se2arc_write_dim(d, 0, 0, 10, 0, 0, 1, 10, kNaN, "", 0); }, SE2ARC_RANGE,
       "ty2 is NaN"},
      {"layer 16", [](auto d) { return se2arc_write_layer(d, 16); }, SE2ARC_RANGE,
       "layer 16 is outside 0 .. 15"},
      {"layer -1", [](auto d) { return se2arc_write_layer(d, -1); }, SE2ARC_RANGE,
       "layer -1 is outside 0 .. 15"},
      {"layer group 255", [](auto d) { return se2arc_write_layer_group(d, 255); }, SE2ARC_RANGE,
       "layer group 255 is outside 0 .. 15"},
      {"colour 999", [](auto d) { return se2arc_write_colour(d, 999, 0); }, SE2ARC_RANGE,
       "colour 999 is outside the host's colours 1 .. 9 and 101 .. 356"},
      {"colour -5", [](auto d) { return se2arc_write_colour(d, -5, 0); }, SE2ARC_RANGE,
       "colour -5"},
      {"colour 10 on a line without its RGB", [](auto d) { return se2arc_write_colour(d, 10, 0); },
       SE2ARC_RANGE, "colour 10"},
      {"colour 266 of the menus", [](auto d) { return se2arc_write_colour(d, 266, 1); },
       SE2ARC_RANGE, "1 .. 265"},
      {"line type 99", [](auto d) { return se2arc_write_line_type(d, 99, 0); }, SE2ARC_RANGE,
       "line type 99"},
      {"line type 10", [](auto d) { return se2arc_write_line_type(d, 10, 0); }, SE2ARC_RANGE,
       "line type 10"},
      {"width 30001", [](auto d) { return se2arc_write_width(d, 30001); }, SE2ARC_RANGE,
       "width 30001"},
      {"point colour 0", [](auto d) { return se2arc_write_point_colour(d, 0, 0); }, SE2ARC_RANGE,
       "point colour 0"},
      {"mark code 99", [](auto d) { return se2arc_write_mark(d, 0, 0, 1, 0, 99); }, SE2ARC_RANGE,
       "mark code 99 is outside the host's marks -7 .. 11"},
      {"text kind 11", [](auto d) { return se2arc_write_text_kind(d, 11, 0, 0, 0, 1, 0); },
       SE2ARC_RANGE, "text kind 11"},
      {"text kind 0 without sizes",
       [](auto d) { return se2arc_write_text_kind(d, 0, 0, 0, 0, 5, 0); }, SE2ARC_RANGE,
       "width of text kind 0 must be above 0"},
      {"text kind 0 in colour 0",
       [](auto d) { return se2arc_write_text_kind(d, 0, 3, 3, 0, 0, 0); }, SE2ARC_RANGE,
       "colour of text kind 0"},
      {"base point 9", [](auto d) { return se2arc_write_base_point(d, 9); }, SE2ARC_RANGE,
       "base point 9 is outside 0 .. 8"},
      {"solid colour above 0xFFFFFF",
       [](auto d) { return se2arc_write_solid_colour(d, 0x1000000); }, SE2ARC_RANGE,
       "solid colour 16777216"},
      {"red 300", [](auto d) { return se2arc_write_solid_rgb(d, 300, 0, 0); }, SE2ARC_RANGE,
       "red 300"},
      {"flags 32", [](auto d) { return se2arc_write_flags(d, 32); }, SE2ARC_RANGE, "flags 32"},
      {"NaN in an appended circle",
       [](auto d) { return se2arc_append_circle(d, nullptr, 0, kNaN, 5); }, SE2ARC_RANGE,
       "cy is NaN"},
      {"an appended line on layer 16",
       [](auto d) {
         // The third value, 16, is the one at fault, and the expected words name it as the layer.
         // The struct is a local passed by address, so it has to live until the call returns,
         // which it does here.
         const se2arc_attributes attr{0, 0, 16, 1, 1, 0, 0};
         return se2arc_append_line(d, &attr, 0, 0, 1, 0);
       },
       SE2ARC_RANGE, "layer 16 is outside 0 .. 15"},
      {"the next layer group 16", [](auto d) { return se2arc_next_layer_group(d, 16); },
       SE2ARC_RANGE, "layer group 16"},
      {"text keyword 10", [](auto d) { return se2arc_write_text(d, 10, 0, 0, 1, 0, "A", 1); },
       SE2ARC_RANGE, "keyword 10"},
  };
  return cases;
}

// Runs the whole table, with a new drawing for every row, so that no refusal can lean on what an
// earlier row left behind.
TEST(CInterfaceWriterCases, RefusedCallsNameTheirArgumentAndChangeNothing) {
  for (const Refusal& c : Refusals()) {
    SCOPED_TRACE(c.what);
    Handle h;
    ASSERT_EQ(se2arc_writer_init(h.d), SE2ARC_OK);
    // Puts a line into the queue before the dump is taken. A refused call that emptied the queue
    // or reset the record would then show up as a difference; with nothing written there would be
    // little to lose.
    ASSERT_EQ(se2arc_write_line(h.d, 0, 0, 1, 0), SE2ARC_OK);
    const std::string before = StateOf(h.d);
    EXPECT_EQ(c.call(h.d), c.code);
    // Looks for a part of the message, so the wording around it may change without touching the
    // table. The part still has to carry the argument's name and mostly its value, as in "layer 16
    // is outside 0 .. 15".
    EXPECT_NE(std::string(se2arc_errmsg(h.d)).find(c.words), std::string::npos)
        << se2arc_errmsg(h.d);
    EXPECT_EQ(StateOf(h.d), before);
  }
}

// The values at the edges of each range are taken.
TEST(CInterfaceWriterCases, EdgesOfTheRangesAreWritten) {
  // One drawing serves all the calls, in the order of the list, since accepted calls may follow
  // one another. EXPECT in the loop lets the later calls run after one has failed.
  Handle h;
  ASSERT_EQ(se2arc_writer_init(h.d), SE2ARC_OK);
  // Many of these stand one step inside a value that the refusal table holds: layer group 15 here
  // and 16 there, colour 265 with a last argument of 1 against 266, text kind 10 against 11, base
  // point 8 against 9, 0xFFFFFF against 0x1000000, flags 31 against 32. When a range moves, both
  // tables have to move with it.
  const std::vector<std::function<int(se2arc_drawing*)>> calls = {
      [](auto d) { return se2arc_write_layer_group(d, 15); },
      [](auto d) { return se2arc_write_layer(d, 0); },
      [](auto d) { return se2arc_write_colour(d, 356, 0); },
      [](auto d) { return se2arc_write_colour(d, 265, 1); },
      [](auto d) { return se2arc_write_colour(d, 0, 1); },
      [](auto d) { return se2arc_write_line_type(d, 62, 0); },
      [](auto d) { return se2arc_write_line_type(d, 50, 1); },
      [](auto d) { return se2arc_write_width(d, -1); },
      [](auto d) { return se2arc_write_mark(d, 0, 0, 1, 0, -7); },
      [](auto d) { return se2arc_write_text_kind(d, -1, 0, 0, 0, 0, 0); },
      [](auto d) { return se2arc_write_text_kind(d, 10, 0, 0, 0, 0, 0); },
      [](auto d) { return se2arc_write_text_kind(d, 0, 2.5, 2.5, 0, 9, 0); },
      [](auto d) { return se2arc_write_base_point(d, 8); },
      [](auto d) { return se2arc_write_solid_colour(d, 0xFFFFFF); },
      [](auto d) { return se2arc_write_flags(d, 31); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i](h.d), SE2ARC_OK) << "call " << i << ": " << se2arc_errmsg(h.d);
}

// A call without a drawing leaves its words where se2arc_errmsg(NULL) finds
// them: the text, not the missing handle.
TEST(CInterfaceWriterCases, TextLengthNamesItsText) {
  double length = 0;
  // The three bytes after the A follow the UTF-8 bit pattern for U+D800. That is a surrogate,
  // which UTF-8 does not allow, so the text is malformed although its bytes look well formed one
  // by one.
  const std::string loneSurrogate = "A\xED\xA0\x80";
  EXPECT_EQ(se2arc_text_length(loneSurrogate.data(), loneSurrogate.size(), 3, 0, 1, &length),
            SE2ARC_MISUSE);
  // The length call takes no drawing, so its message is fetched with a null handle. It is read
  // straight after the call, before the next failing call puts its own words there.
  EXPECT_NE(std::string(se2arc_errmsg(nullptr)).find("text is not UTF-8"), std::string::npos)
      << se2arc_errmsg(nullptr);
  // The text is valid this time, which leaves the NaN width as the one thing to refuse, with
  // SE2ARC_RANGE in place of SE2ARC_MISUSE.
  EXPECT_EQ(se2arc_text_length("A", 1, kNaN, 0, 1, &length), SE2ARC_RANGE);
  EXPECT_NE(std::string(se2arc_errmsg(nullptr)).find("width is NaN"), std::string::npos);
}

// Gives the path as UTF-8 bytes for the interface's pointer and length arguments. In C++20
// u8string() returns a std::u8string, which does not convert to std::string, so the bytes are
// copied over. path.string() would give the platform's narrow encoding, which on Windows need not
// be UTF-8.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}

// A drawing of three lines, a circle and a block reference, read and with
// a fresh queue.
class CInterfaceCourse : public ::testing::Test {
 protected:
  // The file has to exist before it is read, and the writer is started after the read so that the
  // tests queue onto the drawing just read. A failed ASSERT here keeps googletest from running the
  // test body.
  void SetUp() override {
    TestSupport::WriteBytes(file_, kSelection);
    ASSERT_EQ(se2arc_read(h_.d, path_.data(), path_.size()), SE2ARC_OK);
    ASSERT_EQ(se2arc_writer_init(h_.d), SE2ARC_OK);
  }

  // Saves over the very file that SetUp read. Comparing File() before and after therefore shows
  // whether a refused save has touched the disk.
  int Save() { return se2arc_save(h_.d, path_.data(), path_.size()); }
  int SaveLosing() { return se2arc_save_losing(h_.d, path_.data(), path_.size()); }
  std::string File() const { return TestSupport::ReadBytes(file_); }
  std::string Message() const { return se2arc_errmsg(h_.d); }

  // The counts in the loss messages come from here: three lines, one circle and one block, five
  // entities in all. Adding an entity changes the words that the loss test expects.
  static constexpr const char* kSelection =
      "hq\r\nlg0\r\nly1\r\nlc2\r\nlt1\r\n 0 0 10 0\r\n 0 1 10 1\r\n 0 2 10 2\r\n"
      "ci 5 5 3\r\nBL 0 0 \"part\r\n";

  Handle h_;
  TestSupport::TempFolder folder_;
  // Built from folder_, as path_ is built from file_. Members are initialised in the order of
  // their declaration, so these three must keep theirs.
  std::filesystem::path file_ = folder_.path() / "JWC_TEMP.TXT";
  std::string path_ = Utf8(file_);
};

// Each row first brings the queue into a state in which the call comes too late, then expects
// SE2ARC_COURSE rather than a range error: the arguments are fine, the moment is not.
TEST_F(CInterfaceCourse, CallsOutOfCourseAreRefusedWithWords) {
  struct Case {
    const char* what;
    std::function<void(se2arc_drawing*)> before;
    std::function<int(se2arc_drawing*)> call;
    const char* words;
  };
  const Case cases[] = {
      {"hd after an entity", [](auto d) { se2arc_write_line(d, 0, 0, 1, 0); },
       [](auto d) { return se2arc_delete_selection(d); }, "hd must be the queue's first line"},
      {"hd as a raw line after an entity", [](auto d) { se2arc_write_line(d, 0, 0, 1, 0); },
       [](auto d) { return se2arc_write_raw(d, "hd", 2); }, "hd must be the queue's first line"},
      {"a second re-emission", [](auto d) { se2arc_reemit(d, nullptr, 0); },
       [](auto d) { return se2arc_reemit(d, nullptr, 1); }, "already re-emitted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share the fixture's drawing. Without the clear, a row would start with the entity
    // or the re-emission that the row before it had queued.
    ASSERT_EQ(se2arc_queue_clear(h_.d), SE2ARC_OK);
    c.before(h_.d);
    // Taken after the row's own preparation, so that what the preparation queued is not mistaken
    // for a change made by the refused call.
    const std::string before = StateOf(h_.d);
    EXPECT_EQ(c.call(h_.d), SE2ARC_COURSE);
    EXPECT_NE(Message().find(c.words), std::string::npos) << Message();
    EXPECT_EQ(StateOf(h_.d), before);
  }
}

// se2arc_writer_init and se2arc_queue_clear start a new queue: nothing of
// the old one is saved, every attribute is written again, and the new queue
// may begin with hd and take a re-emission.
TEST_F(CInterfaceCourse, ANewQueueStartsClean) {
  // Sets up what a new queue has to forget: layer 3 as the attribute last written, and the one
  // re-emission that a queue may take.
  ASSERT_EQ(se2arc_write_layer(h_.d, 3), SE2ARC_OK);
  ASSERT_EQ(se2arc_reemit(h_.d, nullptr, 0), SE2ARC_OK);
  // Both functions have the same signature, so one loop covers them. The second round starts from
  // what the first one left, an hd, a layer line and a re-emission, so se2arc_queue_clear too is
  // tried on a used queue.
  for (auto start : {se2arc_writer_init, se2arc_queue_clear}) {
    ASSERT_EQ(start(h_.d), SE2ARC_OK);
    EXPECT_EQ(se2arc_queue_count(h_.d), 0);
    EXPECT_EQ(se2arc_delete_selection(h_.d), SE2ARC_OK);
    EXPECT_EQ(se2arc_write_layer(h_.d, 3), SE2ARC_OK);
    // One line is the hd and the other is the layer. If layer 3 were still remembered from the old
    // queue, its line would be left out and the count would be 1.
    EXPECT_EQ(se2arc_queue_count(h_.d), 2) << "the layer line is written again";
    EXPECT_EQ(se2arc_reemit(h_.d, nullptr, 0), SE2ARC_OK);
  }
}

TEST_F(CInterfaceCourse, ASaveThatWouldLoseEntitiesRefusesAndCountsThem) {
  // The file as the host left it. It is compared after each refused save, since a save that
  // refuses must do so before it writes.
  const std::string host = File();
  struct Case {
    const char* what;
    std::function<void(se2arc_drawing*)> queue;
    const char* words;
  };
  const Case cases[] = {
      {"hd alone", [](auto d) { se2arc_delete_selection(d); },
       "5 entities of it would be lost: 3 line, 1 circle, 1 block (not re-emitted)"},
      {"hd and entities of the caller's own",
       [](auto d) {
         // The caller's circle is new and brings nothing of the selection back, so the count of
         // lost entities stays at five, just as with hd alone.
         se2arc_delete_selection(d);
         se2arc_write_circle(d, 0, 0, 1);
       },
       "5 entities of it would be lost"},
      {"hd and a re-emission that leaves the block out",
       [](auto d) {
         // The re-emission writes back the three lines and the circle, which leaves 5 - 4 = 1
         // entity to lose, the block reference. The message then gives the block itself as the
         // reason, not a missing re-emission.
         se2arc_delete_selection(d);
         se2arc_reemit(d, nullptr, 0);
       },
       "1 entity of it would be lost: 1 block (block reference)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(se2arc_queue_clear(h_.d), SE2ARC_OK);
    c.queue(h_.d);
    const std::string before = StateOf(h_.d);
    // Save is tried with the queue complete, and the dump taken just before must still match
    // afterwards. A refused save keeps the queue, so the caller can add to it or go on to the
    // losing save.
    EXPECT_EQ(Save(), SE2ARC_LOSS);
    EXPECT_NE(Message().find(c.words), std::string::npos) << Message();
    EXPECT_EQ(File(), host);
    EXPECT_EQ(StateOf(h_.d), before);
  }
  // Losing them takes the explicit call.
  EXPECT_EQ(SaveLosing(), SE2ARC_OK);
  // The queue saved here is the one the last row left. The file read at the start begins with hq,
  // so hd as the first line shows that it was really replaced.
  EXPECT_EQ(File().substr(0, 4), "hd\r\n");
}

TEST_F(CInterfaceCourse, SavesThatLoseNothingAreWritten) {
  ASSERT_EQ(se2arc_write_circle(h_.d, 0, 0, 1), SE2ARC_OK);
  EXPECT_EQ(Save(), SE2ARC_OK) << "without hd the selection stays";
  // The whole file is compared: the old contents are gone, and the circle stands alone because no
  // attribute was set before it.
  EXPECT_EQ(File(), "ci 0 0 1\r\n");
  // hd and a re-emission of a selection that it writes back whole.
  TestSupport::WriteBytes(file_, "hq\r\n 0 0 10 0\r\nci 5 5 3\r\n");
  // A second drawing is needed because h_ still holds the five entities read in SetUp. The new
  // file has a line and a circle but no block, so the re-emission accounts for everything that hd
  // deletes and the plain save accepts it.
  Handle whole;
  ASSERT_EQ(se2arc_read(whole.d, path_.data(), path_.size()), SE2ARC_OK);
  ASSERT_EQ(se2arc_writer_init(whole.d), SE2ARC_OK);
  ASSERT_EQ(se2arc_delete_selection(whole.d), SE2ARC_OK);
  ASSERT_EQ(se2arc_reemit(whole.d, nullptr, 0), SE2ARC_OK);
  EXPECT_EQ(se2arc_save(whole.d, path_.data(), path_.size()), SE2ARC_OK);
  EXPECT_EQ(File().substr(0, 4), "hd\r\n");
}

// Takes the line at count - 1, copied by its length. An empty queue asks for line -1, and any
// answer other than SE2ARC_OK gives an empty string, which then fails the comparison with the
// expected line.
std::string LastLine(se2arc_drawing* d) {
  const char* text = nullptr;
  std::size_t len = 0;
  if (se2arc_queue_line(d, se2arc_queue_count(d) - 1, &text, &len) != SE2ARC_OK) return "";
  return std::string(text, len);
}

// Texts that code page 932 cannot hold are refused with the text, the
// character and its position named, and change nothing.
TEST(CInterfaceTexts, CharactersTheCodePageLacksAreRefusedWithWords) {
  struct Case {
    const char* what;
    std::function<int(se2arc_drawing*)> call;
    const char* words;
  };
  // Positions start at 0: one character stands before U+20BB7 in the second row, so it is at
  // position 1. The lengths passed are in bytes, 1 + 4 + 1 = 6 for that text.
  const Case cases[] = {
      {"a wave dash",
       [](auto d) { return se2arc_write_text(d, 0, 0, 0, 10, 0, "\xE3\x80\x9C", 3); },
       "text \"\xE3\x80\x9C\": '\xE3\x80\x9C' (U+301C) at position 0"},
      {"a character beyond the BMP after one",
       [](auto d) {
         // The literal is split before the B because a hex escape takes every hex digit that
         // follows: written together, \xB7 and B would be read as one escape, \xB7B.
         return se2arc_write_text(d, 0, 0, 0, 10, 0,
                                  "A\xF0\xA0\xAE\xB7"
                                  "B",
                                  6);
       },
       "'\xF0\xA0\xAE\xB7' (U+20BB7) at position 1"},
      {"a cent sign in a dimension",
       [](auto d) { return se2arc_write_dim(d, 0, 0, 10, 0, 0, 1, 10, 0, "5\xC2\xA2", 3); },
       "dimension text \"5\xC2\xA2\": '\xC2\xA2' (U+00A2) at position 1"},
      {"an emoji in a comment",
       [](auto d) { return se2arc_write_comment(d, "\xF0\x9F\x98\x80", 4); }, "comment"},
      {"a font", [](auto d) { return se2arc_write_font(d, "\xC2\xAC", 2); }, "font"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handle h;
    ASSERT_EQ(se2arc_writer_init(h.d), SE2ARC_OK);
    const std::string before = StateOf(h.d);
    EXPECT_EQ(c.call(h.d), SE2ARC_UNENCODABLE);
    EXPECT_NE(std::string(se2arc_errmsg(h.d)).find(c.words), std::string::npos)
        << se2arc_errmsg(h.d);
    // Checked apart from the row's own words, since the comment and font rows ask for a single
    // word and would not notice a message that left out the reason.
    EXPECT_NE(std::string(se2arc_errmsg(h.d)).find("code page 932"), std::string::npos);
    EXPECT_EQ(StateOf(h.d), before);
  }
}

TEST(CInterfaceTexts, TextsAreWrittenComposedAndInTheHostsForm) {
  struct Case {
    const char* what;
    std::function<int(se2arc_drawing*)> call;
    const char* line;
  };
  // Composition shows in the first row: か and U+3099, six bytes, go in, and the one character が,
  // three bytes, is queued. The expected lines are UTF-8 too, as that is the form in which the
  // interface hands back queue lines.
  const Case cases[] = {
      {"a kana and its voiced mark",
       [](auto d) { return se2arc_write_text(d, 0, 0, 0, 10, 0, "\xE3\x81\x8B\xE3\x82\x99", 6); },
       "ch 0 0 10 0 \"\xE3\x81\x8C"},
      {"a katakana and its semi-voiced mark in a comment",
       [](auto d) { return se2arc_write_comment(d, "\xE3\x83\x8F\xE3\x82\x9A", 6); },
       "h#\xE3\x83\x91"},
      {"a font without brackets",
       [](auto d) {
         // Thirteen bytes: two full-width letters of three bytes each, a space and two kanji of
         // three bytes each. The name comes without angle brackets and is queued with them, while
         // the next row brings its own and must not get a second pair.
         return se2arc_write_font(d, "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D", 13);
       },
       "cn\"$<\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D>"},
      {"a font with them", [](auto d) { return se2arc_write_font(d, "<Arial>/", 8); },
       "cn\"$<Arial>/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handle h;
    ASSERT_EQ(se2arc_writer_init(h.d), SE2ARC_OK);
    // ASSERT, so that a refused call is reported with its message and LastLine is not compared
    // with a line that was never queued.
    ASSERT_EQ(c.call(h.d), SE2ARC_OK) << se2arc_errmsg(h.d);
    EXPECT_EQ(LastLine(h.d), c.line);
  }
}

TEST(CInterfaceTexts, TheReplaceModeWritesQuestionMarksAndCountsThem) {
  Handle h;
  ASSERT_EQ(se2arc_writer_init(h.d), SE2ARC_OK);
  ASSERT_EQ(se2arc_set_text_mode(h.d, SE2ARC_TEXT_REPLACE), SE2ARC_OK);
  ASSERT_EQ(se2arc_write_text(h.d, 0, 0, 0, 10, 0,
                              "A\xF0\xA0\xAE\xB7"
                              "B\xC2\xA2",
                              8),
            SE2ARC_OK);
  // One question mark stands for one character, whatever its size: U+20BB7 takes four bytes in
  // UTF-8 and two units in UTF-16 and still becomes a single mark.
  EXPECT_EQ(LastLine(h.d), "ch 0 0 10 0 \"A?B?");
  ASSERT_EQ(se2arc_write_comment(h.d, "\xE3\x80\x9C", 3), SE2ARC_OK);
  // Two replacements in the text and one in the comment: the count adds up over the calls until
  // the queue is cleared.
  EXPECT_EQ(se2arc_replaced_count(h.d), 3);
  // A refused entity writes nothing and so replaces nothing.
  EXPECT_EQ(se2arc_write_text(h.d, 0, 0, 0, 0, 0, "\xC2\xA2", 2), SE2ARC_REFUSED);
  EXPECT_EQ(se2arc_replaced_count(h.d), 3);
  ASSERT_EQ(se2arc_queue_clear(h.d), SE2ARC_OK);
  EXPECT_EQ(se2arc_replaced_count(h.d), 0);
  EXPECT_EQ(se2arc_set_text_mode(h.d, 2), SE2ARC_MISUSE);
}

// The length of a text is the length of what is written: "m\u00B2 30\u2103 \u2665" is
// written "m? 30\u2103 ?", seven half-width characters and one full-width.
TEST(CInterfaceTexts, TheTextLengthMeasuresTheWrittenText) {
  double length = 0;
  const std::string text = "m\xC2\xB2 30\xE2\x84\x83 \xE2\x99\xA5";
  ASSERT_EQ(se2arc_text_length(text.data(), text.size(), 3, 0, 1, &length), SE2ARC_OK);
  // The width given is 3 and the spacing 0. A full-width character takes 3 and a half-width one
  // 1.5, so 7 * 1.5 + 1 * 3 = 13.5.
  EXPECT_DOUBLE_EQ(length, 13.5);
  const std::string composed = "\xE3\x81\x8B\xE3\x82\x99";  // one full-width character
  ASSERT_EQ(se2arc_text_length(composed.data(), composed.size(), 3, 0, 1, &length), SE2ARC_OK);
  // The two code points are composed before measuring. Counted separately, the voiced mark would
  // add to the 3 of the kana.
  EXPECT_DOUBLE_EQ(length, 3);
}

// Copies the queue out line by line, using the length returned with each pointer. A line that
// cannot be fetched is skipped, so the comparison with the expected lines would show it as
// missing.
std::vector<std::string> Lines(se2arc_drawing* d) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < se2arc_queue_count(d); ++i) {
    const char* text = nullptr;
    std::size_t len = 0;
    if (se2arc_queue_line(d, i, &text, &len) == SE2ARC_OK) lines.emplace_back(text, len);
  }
  return lines;
}

// The starting point for a rule. Zeroed masks and lists put no condition on the entity, and -1 in
// an override keeps the entity's own value. A test then sets just the fields it is about; leaving
// an override at 0 by mistake would ask for the value 0.
se2arc_rule EveryEntity() {
  se2arc_rule rule{};
  rule.overrides = {-1, -1, -1, -1, -1, -1, -1, 0};
  return rule;
}

// Rules drop or change chosen entities and write the rest as they came;
// the save after hd then loses nothing.
class CInterfaceRules : public ::testing::Test {
 protected:
  // Four entities, all in colour 2: a line and a circle on layer 1, a line and a text on layer 2.
  // A rule by layer, kind or colour can thus be told apart by what it leaves alone.
  void SetUp() override {
    TestSupport::WriteBytes(file_,
                            "hq\r\nlg0\r\nly1\r\nlc2\r\nlt1\r\n 0 0 10 0\r\nci 5 5 3\r\n"
                            "ly2\r\n 0 1 10 1\r\nch 0 0 10 0 \"old words, old\r\n");
    ASSERT_EQ(se2arc_read(h_.d, path_.data(), path_.size()), SE2ARC_OK);
    ASSERT_EQ(se2arc_writer_init(h_.d), SE2ARC_OK);
    // Queued here because hd must be the first line, ahead of the re-emission that each test
    // makes. From then on a plain save passes only if the rules account for the whole selection.
    ASSERT_EQ(se2arc_delete_selection(h_.d), SE2ARC_OK);
  }

  int Save() { return se2arc_save(h_.d, path_.data(), path_.size()); }

  Handle h_;
  TestSupport::TempFolder folder_;
  std::filesystem::path file_ = folder_.path() / "JWC_TEMP.TXT";
  std::string path_ = Utf8(file_);
};

TEST_F(CInterfaceRules, ALayerRecolouredAndTheRestAsItCame) {
  se2arc_rule rule = EveryEntity();
  // A bit mask, with bit n standing for layer n: 1u << 1 selects layer 1 and nothing else.
  rule.layers = 1u << 1;
  rule.overrides.colour = 5;
  ASSERT_EQ(se2arc_reemit_rules(h_.d, &rule, 1, 0), SE2ARC_OK) << se2arc_errmsg(h_.d);
  const std::vector<std::string> lines = Lines(h_.d);
  // Compares the lines up to the second line entity and leaves out the text after it. The circle
  // needs no attribute lines because nothing changed since the line before it, while lc2 has to
  // return once the rule no longer applies.
  const std::vector<std::string> head(lines.begin(), lines.begin() + 10);
  EXPECT_EQ(head, (std::vector<std::string>{"hd", "lg0", "ly1", "lc5", "lt1", "0 0 10 0",
                                            "ci 5 5 3", "ly2", "lc2", "0 1 10 1"}))
      << "layer 1 in colour 5, layer 2 in its own colour 2";
  EXPECT_EQ(Save(), SE2ARC_OK) << se2arc_errmsg(h_.d);
}

TEST_F(CInterfaceRules, DroppedEntitiesAreCountedNotLost) {
  se2arc_rule rule = EveryEntity();
  // A bit mask again, this time over the kind constants. The layer mask stays 0, which sets no
  // condition, so the circle is matched on whatever layer it lies.
  rule.kinds = 1u << SE2ARC_KIND_CIRCLE;
  rule.drop = 1;
  ASSERT_EQ(se2arc_reemit_rules(h_.d, &rule, 1, 0), SE2ARC_OK);
  se2arc_reemit_report report{};
  ASSERT_EQ(se2arc_reemit_report_get(h_.d, &report), SE2ARC_OK);
  // Four entities were read and one is dropped, so 4 - 1 = 3 are written. The save at the end
  // succeeds because an entity dropped by a rule counts as intended, not as lost.
  EXPECT_EQ(report.written, 3);
  EXPECT_EQ(report.dropped[SE2ARC_KIND_CIRCLE], 1);
  EXPECT_EQ(report.dropped_total, 1);
  for (const std::string& line : Lines(h_.d)) EXPECT_NE(line.substr(0, 2), "ci");
  EXPECT_EQ(Save(), SE2ARC_OK) << se2arc_errmsg(h_.d);
}

TEST_F(CInterfaceRules, AWordReplacedInTexts) {
  se2arc_rule rule = EveryEntity();
  // Texts in a rule are given as pointer and byte length. The replacement is a single character
  // that happens to take three bytes, the same as the three letters it replaces.
  rule.find = "old";
  rule.find_len = 3;
  rule.replace = "\xE6\x96\xB0";  // 新
  rule.replace_len = 3;
  // The rule keeps a pointer to this array, so the array has to outlive the re-emission. The text
  // was read under lc2 and therefore matches.
  const int32_t colours[] = {2};
  rule.colours = colours;
  rule.colour_count = 1;
  ASSERT_EQ(se2arc_reemit_rules(h_.d, &rule, 1, 0), SE2ARC_OK);
  // Both occurrences of the word are replaced, not just the first. Index 1 from the end is the
  // line before the last, as one more line follows the text in the queue.
  EXPECT_EQ(Lines(h_.d).rbegin()[1], "ch 0 0 10 0 \"\xE6\x96\xB0 words, \xE6\x96\xB0");
}

TEST_F(CInterfaceRules, RulesTheHostWouldMisreadAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    se2arc_rule rule;
    int code;
    const char* words;
  };
  se2arc_rule colour = EveryEntity();
  colour.overrides.colour = 999;
  se2arc_rule width = EveryEntity();
  width.overrides.width = 40000;
  se2arc_rule unheld = EveryEntity();
  unheld.find = "old";
  unheld.find_len = 3;
  unheld.replace = "\xC2\xA2";
  unheld.replace_len = 2;
  // The rules are copied into the rows, and their text pointers aim at string literals, which
  // outlive them. "rule 0" in the expected words is the index in the array passed, here always a
  // single rule.
  const Case cases[] = {
      {"an override colour", colour, SE2ARC_RANGE, "rule 0: override colour 999"},
      {"an override width", width, SE2ARC_RANGE, "rule 0: override width 40000"},
      {"a replacement the code page lacks", unheld, SE2ARC_UNENCODABLE,
       "rule 0: replace \"\xC2\xA2\": '\xC2\xA2' (U+00A2) at position 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No clearing is needed between the rows: a refused rule queues nothing, so the queue keeps
    // just the hd from SetUp.
    const std::string before = StateOf(h_.d);
    EXPECT_EQ(se2arc_reemit_rules(h_.d, &c.rule, 1, 0), c.code);
    EXPECT_NE(std::string(se2arc_errmsg(h_.d)).find(c.words), std::string::npos)
        << se2arc_errmsg(h_.d);
    EXPECT_EQ(StateOf(h_.d), before);
  }
  // An empty list of rules is accepted. That it succeeds here also shows that the refused attempts
  // did not use up the queue's one re-emission, which the next call then finds spent.
  ASSERT_EQ(se2arc_reemit_rules(h_.d, nullptr, 0, 0), SE2ARC_OK);
  EXPECT_EQ(se2arc_reemit_rules(h_.d, nullptr, 0, 0), SE2ARC_COURSE);
}

}  // namespace
