// The C interface against the C++ store it wraps: the same files read both
// ways give the same records, header facts and re-emitted lines; failures
// give their documented codes and leave the drawing, its queue and its
// writer's record exactly as they were, memory that runs out included.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Drawing.h"
#include "EntityKinds.h"
#include "FailingAllocation.h"
#include "Generator.h"
#include "StoreDump.h"
#include "TJGdataProbe.h"
#include "TestSupport.h"
#include "se2arc.h"

namespace {

namespace fs = std::filesystem;
using namespace JwwGaibu;
using TestSupport::TempFolder;

// A path as the C interface takes it: UTF-8 bytes.
std::string Utf8Path(const fs::path& path) {
  // u8string() gives char8_t units, a type of its own since C++20, so they are copied one by one
  // into the plain char string whose data() the C calls take. The bytes stay UTF-8 whatever the
  // platform's narrow code page is.
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}

// UTF-8 from the C side as UTF-16, through the standard library's own
// conversion rather than the interface's.
std::u16string FromUtf8(const char* text, std::size_t len) {
  // The length is given rather than found, so a NUL inside the text would be kept and compared. A
  // path built from char8_t is read as UTF-8 on every platform, which makes u16string() a
  // converter independent of the locale.
  const std::u8string bytes(reinterpret_cast<const char8_t*>(text), len);
  return fs::path(bytes).u16string();
}

// Owns one drawing for a scope. Copying is deleted because two owners would close the same drawing
// twice.
struct Handle {
  se2arc_drawing* d = nullptr;
  // EXPECT rather than ASSERT: a fatal assertion expands to a return statement, which a
  // constructor cannot take.
  Handle() { EXPECT_EQ(se2arc_open(&d), SE2ARC_OK); }
  ~Handle() { se2arc_close(d); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
};

// Everything a failed call must leave as it was: the records and header
// facts, the writer's record of written attributes, the queue.
std::string StateOf(const se2arc_drawing* d) {
  // Reads the C++ store behind the handle directly, so the snapshot does not depend on the C
  // getters under test. The text of se2arc_errmsg is no part of it: a failing call sets a new
  // message, yet its state must compare equal.
  std::string state = StoreDump::Of(*d->store);
  state += StoreDump::WorkingFields(TJGdataProbe(*d->store));
  // The UTF-16 units go in as raw bytes, so the result serves for comparing two states, not for
  // printing.
  for (const std::u16string& line : TestSupport::QueuedLines(*d->store))
    state.append(reinterpret_cast<const char*>(line.data()), line.size() * sizeof(char16_t));
  return state;
}

// The queue as a C caller sees it, by count and index. Each line is converted to a string of its
// own before the next call, so no pointer from the interface is held across calls.
std::vector<std::u16string> QueueOf(se2arc_drawing* d) {
  std::vector<std::u16string> lines;
  for (int32_t i = 0; i < se2arc_queue_count(d); ++i) {
    const char* text = nullptr;
    std::size_t len = 0;
    EXPECT_EQ(se2arc_queue_line(d, i, &text, &len), SE2ARC_OK);
    lines.push_back(FromUtf8(text, len));
  }
  return lines;
}

// ---------------------------------------------------------------------------
// Each C record against the C++ record, field by field
// ---------------------------------------------------------------------------

void ExpectAttributes(const se2arc_attributes& c, const TJwwEntAttr& e) {
  // Used for each record kind and again for the line and text nested in a dimension, so a wrong
  // attribute shows under whichever record holds it.
  EXPECT_EQ(c.indicated_point, e.IPNo);
  EXPECT_EQ(c.layer_group, e.LGrp);
  EXPECT_EQ(c.layer, e.Lay);
  EXPECT_EQ(c.colour, e.Col);
  EXPECT_EQ(c.line_type, e.Ltp);
  EXPECT_EQ(c.width, e.Wid);
  EXPECT_EQ(c.flags, e.Attr);
}

// Coordinates are compared exactly, with no tolerance: both sides come from reading the same
// bytes, so a difference in the last bit already means that the C side altered a value.
void ExpectSame(const se2arc_line& c, const TJwwEntLine& e) {
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.polyline, e.CrvNo);
  EXPECT_EQ(c.x1, e.x1);
  EXPECT_EQ(c.y1, e.y1);
  EXPECT_EQ(c.x2, e.x2);
  EXPECT_EQ(c.y2, e.y2);
}

void ExpectSame(const se2arc_circle& c, const TJwwEntCircle& e) {
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.cx, e.cx);
  EXPECT_EQ(c.cy, e.cy);
  EXPECT_EQ(c.r, e.cr);
}

void ExpectSame(const se2arc_arc& c, const TJwwEntArc& e) {
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.cx, e.cx);
  EXPECT_EQ(c.cy, e.cy);
  EXPECT_EQ(c.r, e.cr);
  EXPECT_EQ(c.start, e.sa);
  EXPECT_EQ(c.end, e.ea);
  EXPECT_EQ(c.flatness, e.he);
  EXPECT_EQ(c.tilt, e.ka);
}

void ExpectSame(const se2arc_text& c, const TJwwEntText& e) {
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.keyword, e.no);
  EXPECT_EQ(c.base_point, e.cc);
  EXPECT_EQ(c.kind, e.cn);
  EXPECT_EQ(c.width, e.mw);
  EXPECT_EQ(c.height, e.mh);
  EXPECT_EQ(c.spacing, e.md);
  EXPECT_EQ(c.x1, e.x1);
  EXPECT_EQ(c.y1, e.y1);
  EXPECT_EQ(c.x2, e.x2);
  EXPECT_EQ(c.y2, e.y2);
  // The C side gives UTF-8 with a length, the store UTF-16, so names and texts are compared after
  // conversion.
  EXPECT_EQ(FromUtf8(c.font, c.font_len), e.fo.str());
  EXPECT_EQ(FromUtf8(c.text, c.text_len), e.st);
  // The length leaves out the terminator, but a NUL must still follow the last byte, so that a C
  // caller can use the pointer as an ordinary string.
  EXPECT_EQ(c.font[c.font_len], '\0');
  EXPECT_EQ(c.text[c.text_len], '\0');
}

void ExpectSame(const se2arc_point& c, const TJwwEntPnt& e) {
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.x, e.px);
  EXPECT_EQ(c.y, e.py);
}

void ExpectSame(const se2arc_mark& c, const TJwwEntMark& e) {
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.x, e.px);
  EXPECT_EQ(c.y, e.py);
  EXPECT_EQ(c.scale, e.bai);
  EXPECT_EQ(c.angle, e.ang);
  EXPECT_EQ(c.code, e.cod);
}

void ExpectSame(const se2arc_dim& c, const TJwwEntDim& e) {
  ExpectAttributes(c.attr, e.att);
  // The nested line and text go through their own overloads, so their attributes are compared
  // separately from those of the dimension itself.
  ExpectSame(c.line, e.lin);
  ExpectSame(c.text, e.txt);
}

void ExpectSame(const se2arc_block& c, const TJwwEntBlk& e) {
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.x, e.px);
  EXPECT_EQ(c.y, e.py);
  EXPECT_EQ(FromUtf8(c.name, c.name_len), e.nam);
}

// A solid's attributes, colour and first two corners, which every two- to
// four-corner solid has.
template <typename CSolid, typename Solid>
void ExpectSameFirstCorners(const CSolid& c, const Solid& e) {
  // Works for all three corner solids because their records name these fields alike. The overloads
  // for three and four corners add only the corners beyond the second.
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.rgb, e.Color);
  EXPECT_EQ(c.x1, e.x1);
  EXPECT_EQ(c.y1, e.y1);
  EXPECT_EQ(c.x2, e.x2);
  EXPECT_EQ(c.y2, e.y2);
}

void ExpectSame(const se2arc_solid2& c, const TJwwEntSld2& e) { ExpectSameFirstCorners(c, e); }

void ExpectSame(const se2arc_solid3& c, const TJwwEntSld3& e) {
  ExpectSameFirstCorners(c, e);
  EXPECT_EQ(c.x3, e.x3);
  EXPECT_EQ(c.y3, e.y3);
}

void ExpectSame(const se2arc_solid4& c, const TJwwEntSld4& e) {
  ExpectSameFirstCorners(c, e);
  EXPECT_EQ(c.x3, e.x3);
  EXPECT_EQ(c.y3, e.y3);
  EXPECT_EQ(c.x4, e.x4);
  EXPECT_EQ(c.y4, e.y4);
}

// What the solids along an arc ("sc", "se") and the rings ("so", "sg")
// share: all but their last field.
template <typename CSolid, typename Solid>
void ExpectSameCurvedSolid(const CSolid& c, const Solid& e) {
  ExpectAttributes(c.attr, e.att);
  EXPECT_EQ(c.rgb, e.Color);
  EXPECT_EQ(c.cx, e.cx);
  EXPECT_EQ(c.cy, e.cy);
  EXPECT_EQ(c.r, e.cr);
  EXPECT_EQ(c.flatness, e.he);
  EXPECT_EQ(c.tilt, e.ka);
  // Unlike an arc, which carries a start and an end, these solids carry a start and a sweep, so
  // the last angle is compared with da and not with an end angle.
  EXPECT_EQ(c.start, e.sa);
  EXPECT_EQ(c.sweep, e.da);
}

void ExpectSame(const se2arc_solid_arc& c, const TJwwEntSldC& e) {
  ExpectSameCurvedSolid(c, e);
  EXPECT_EQ(c.code, e.fl);
}

void ExpectSame(const se2arc_solid_ring& c, const TJwwEntSldD& e) {
  ExpectSameCurvedSolid(c, e);
  EXPECT_EQ(c.inner_r, e.ri);
}

// The record type that se2arc.h gives each kind, in the order of the codes.
using CRecords =
    std::tuple<se2arc_line, se2arc_circle, se2arc_arc, se2arc_text, se2arc_point, se2arc_mark,
               se2arc_dim, se2arc_block, se2arc_solid2, se2arc_solid3, se2arc_solid4,
               se2arc_solid_arc, se2arc_solid_arc, se2arc_solid_ring, se2arc_solid_ring>;
// SE2ARC_KIND_COUNT also counts code 0, which is no kind: fifteen record types go with a count of
// 16. A kind added to the header without a record type here stops the build.
static_assert(std::tuple_size_v<CRecords> == SE2ARC_KIND_COUNT - 1);
// Codes start at 1 and tuple elements at 0, hence the subtraction: CRecordOf<1> is se2arc_line and
// CRecordOf<15> is se2arc_solid_ring. The two arc solids share one record type, and so do the two
// rings.
template <int32_t Kind>
using CRecordOf = std::tuple_element_t<Kind - 1, CRecords>;

// One kind's records copied out in one call, each against the store's.
template <typename CRecord, typename Entry>
void ExpectKind(se2arc_drawing* d, int32_t kind, const std::vector<Entry>& list, int32_t count) {
  SCOPED_TRACE(se2arc_kind_name(kind));
  // Fatal on a mismatch, because this count sizes the buffer below and bounds the index into the
  // store's list.
  ASSERT_EQ(se2arc_count(d, kind), CountInList(list, count));
  std::vector<CRecord> records(static_cast<std::size_t>(se2arc_count(d, kind)));
  // The record size tells the interface which struct the caller was built with. For a kind with no
  // records the vector is empty and data() may be null; the call must still succeed with a count
  // of 0.
  ASSERT_EQ(se2arc_records(d, kind, 0, se2arc_count(d, kind), records.data(), sizeof(CRecord)),
            SE2ARC_OK);
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSame(records[i], list[i]);
  }
}

// Compares the fixed part of the header from one struct and then the names, each of which has a
// call of its own.
void ExpectHeader(se2arc_drawing* d, const TJGdata& s) {
  se2arc_header h{};
  ASSERT_EQ(se2arc_header_get(d, &h), SE2ARC_OK);
  for (std::size_t g = 0; g < 16; ++g) {
    EXPECT_EQ(h.layer_group_scale[g], s.LGrpScale[g]);
    EXPECT_EQ(h.layer_group_state[g], s.LGrpStat[g]);
  }
  // The layer states are one flat array of 16 groups by 16 layers on both sides, so a single loop
  // covers them.
  for (std::size_t l = 0; l < 256; ++l) EXPECT_EQ(h.layer_state[l], s.LayStat[l]);
  EXPECT_EQ(h.paper_width, s.ZumenXsize);
  EXPECT_EQ(h.paper_height, s.ZumenYsize);
  EXPECT_EQ(h.axis_angle, s.Jikukaku);
  EXPECT_EQ(h.area_x1, s.AreaX1);
  EXPECT_EQ(h.area_y1, s.AreaY1);
  EXPECT_EQ(h.area_x2, s.AreaX2);
  EXPECT_EQ(h.area_y2, s.AreaY2);
  EXPECT_EQ(h.current_layer_group, s.CurLGrp);
  EXPECT_EQ(h.current_layer, s.CurLay);
  EXPECT_EQ(h.current_colour, s.CurCol);
  EXPECT_EQ(h.current_line_type, s.CurLtp);
  EXPECT_EQ(h.current_width, s.CurWid);
  EXPECT_EQ(h.current_text_kind, s.CurMjs);
  EXPECT_EQ(h.current_text_width, s.CurMjsW);
  EXPECT_EQ(h.current_text_height, s.CurMjsH);
  EXPECT_EQ(h.current_text_spacing, s.CurMjsD);
  EXPECT_EQ(h.current_text_colour, s.CurMjsC);
  // Text kinds are numbered 1 to 10 and both arrays are indexed by that number, so element 0 is
  // passed over instead of shifting the index.
  for (std::size_t k = 1; k <= 10; ++k) {
    EXPECT_EQ(h.text_kinds[k].width, s.Mojisyu[k].MjsW);
    EXPECT_EQ(h.text_kinds[k].height, s.Mojisyu[k].MjsH);
    EXPECT_EQ(h.text_kinds[k].spacing, s.Mojisyu[k].MjsD);
    EXPECT_EQ(h.text_kinds[k].colour, s.Mojisyu[k].MjsC);
  }
  for (std::size_t p = 0; p < 100; ++p) {
    // C flags are integers; comparing with 0 first makes them bools to set against the store's
    // flags.
    EXPECT_EQ(h.indicated_points[p].used != 0, s.IPoints[p].flg);
    EXPECT_EQ(h.indicated_points[p].mark, s.IPoints[p].sta);
    EXPECT_EQ(h.indicated_points[p].x, s.IPoints[p].x);
    EXPECT_EQ(h.indicated_points[p].y, s.IPoints[p].y);
  }
  EXPECT_EQ(h.indicated_point_count, s.IPointN);
  EXPECT_EQ(h.has_widths != 0, s.WidF);
  EXPECT_EQ(h.has_bz != 0, s.Zusun);
  EXPECT_EQ(h.utf8 != 0, s.MojiCode);
  for (int32_t g = 0; g < 16; ++g) {
    const char* text = nullptr;
    std::size_t len = 0;
    ASSERT_EQ(se2arc_layer_group_name(d, g, &text, &len), SE2ARC_OK);
    EXPECT_EQ(FromUtf8(text, len), s.LGrpName[static_cast<std::size_t>(g)]);
    for (int32_t l = 0; l < 16; ++l) {
      ASSERT_EQ(se2arc_layer_name(d, g, l, &text, &len), SE2ARC_OK);
      // The C call takes group and layer apart, while the store keeps the names flat: group 3,
      // layer 8 is element 3 * 16 + 8 = 56.
      EXPECT_EQ(FromUtf8(text, len), s.LayName[static_cast<std::size_t>(g * 16 + l)]);
    }
  }
  const char* text = nullptr;
  std::size_t len = 0;
  ASSERT_EQ(se2arc_drawing_file_name(d, &text, &len), SE2ARC_OK);
  EXPECT_EQ(FromUtf8(text, len), s.ZumenFile);
  ASSERT_EQ(se2arc_current_font(d, &text, &len), SE2ARC_OK);
  EXPECT_EQ(FromUtf8(text, len), s.CurFont);
}

// The file read through the C interface and through the store: the same
// report, header, records, order, and re-emitted lines plain and grouped.
void ExpectSameAsStore(const fs::path& file) {
  SCOPED_TRACE(file.filename().string());
  TJGdata s;
  ASSERT_TRUE(s.OpenTempFile(file));
  Handle h;
  const std::string path = Utf8Path(file);
  ASSERT_EQ(se2arc_read(h.d, path.data(), path.size()), SE2ARC_OK) << se2arc_errmsg(h.d);

  se2arc_read_report report{};
  ASSERT_EQ(se2arc_read_report_get(h.d, &report), SE2ARC_OK);
  // The cast compares bare numbers, so the C encoding constants must keep the same values as the
  // C++ enumerators.
  EXPECT_EQ(report.encoding, static_cast<int32_t>(s.TempFileRead.encoding));
  EXPECT_EQ(report.replaced_bytes != 0, s.TempFileRead.replacedBytes);
  EXPECT_EQ(report.from_host != 0, s.TempFileFromHost);

  ExpectHeader(h.d, s);
  // The lambda is called with a tag object for each kind. The tag's type carries the code and the
  // member pointers to the store's list and count, and the code picks the C record type at compile
  // time.
  ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    ExpectKind<CRecordOf<Kind::kKind>>(h.d, Kind::kKind, s.*Kind::kList, s.*Kind::kCount);
  });

  std::vector<se2arc_entity> order(static_cast<std::size_t>(se2arc_order_count(h.d)));
  // Checked before the entries are read, since the loop below indexes the store's order by the
  // size of the C side's.
  ASSERT_EQ(order.size(), static_cast<std::size_t>(CountInList(s.EntNo, s.EntN)));
  ASSERT_EQ(se2arc_order(h.d, 0, static_cast<int32_t>(order.size()), order.data()), SE2ARC_OK);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // An entry is a kind code and an index within that kind's own list, not a position in the
    // whole file.
    EXPECT_EQ(order[i].kind, s.EntNo[i].yn);
    EXPECT_EQ(order[i].index, s.EntNo[i].no);
  }

  for (const int32_t grouped : {0, 1}) {
    SCOPED_TRACE(grouped ? "grouped" : "plain");
    // Each pass emits from a fresh copy, because emitting changes the store's queue and writer
    // state. The C side instead reuses one handle and has to be reset before every pass.
    TJGdata copy = s;
    copy.S_Init();
    copy.SendMem(kDeleteSelection);
    // The seven -1 arguments must select the same entities as the nullptr that se2arc_reemit gets
    // below.
    if (grouped)
      copy.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    else
      copy.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    // Same order as on the copy: empty the queue, reset the writer, queue the deletion, re-emit.
    // Without the clearing, the grouped pass would find the plain pass's lines still queued.
    ASSERT_EQ(se2arc_queue_clear(h.d), SE2ARC_OK);
    ASSERT_EQ(se2arc_writer_init(h.d), SE2ARC_OK);
    ASSERT_EQ(se2arc_delete_selection(h.d), SE2ARC_OK);
    ASSERT_EQ(se2arc_reemit(h.d, nullptr, grouped), SE2ARC_OK);
    EXPECT_EQ(QueueOf(h.d), TestSupport::QueuedLines(copy));
    se2arc_left_out leftOut{};
    ASSERT_EQ(se2arc_left_out_get(h.d, &leftOut), SE2ARC_OK);
    // The table is indexed by the kind code itself, so row 0 exists although no kind has that
    // code, and it is compared too.
    for (std::size_t kind = 0; kind < SE2ARC_KIND_COUNT; ++kind)
      for (std::size_t why = 0; why < SE2ARC_LEFT_OUT_REASON_COUNT; ++why)
        EXPECT_EQ(leftOut.count[kind][why], copy.EntAllLeftOut.leftOut[kind][why]);
    EXPECT_EQ(leftOut.total, copy.EntAllLeftOut.Total());
  }
}

TEST(CInterfaceRecords, EqualTheStoresForTheTestFiles) {
  // The first file covers nearly all kinds; the other four hold one text and one circle in
  // different encodings.
  for (const char* name : {"every-line-kind.txt", "encoding-cp932.txt", "encoding-utf8-bom.txt",
                           "encoding-utf16le-bom.txt", "encoding-utf16be-bom.txt"})
    ExpectSameAsStore(fs::path(SE2ARC_TEST_DATA_DIR) / name);
}

TEST(CInterfaceRecords, EqualTheStoresForGeneratedFiles) {
  TempFolder folder;
  for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
    JwcGenerate::GeneratorOptions options;
    options.seed = seed;
    options.entities = 3000;
    // Odd seeds write code page 932 and even ones UTF-8 with its mark, so the four seeds give two
    // files of each.
    options.encoding =
        seed % 2 ? JwcGenerate::FileEncoding::Cp932 : JwcGenerate::FileEncoding::Utf8WithBom;
    // The seed is part of the file name, which ExpectSameAsStore puts in its trace, so a failure
    // names the seed that reproduces it.
    const fs::path file = folder.path() / ("generated-" + std::to_string(seed) + ".txt");
    TestSupport::WriteBytes(file, JwcGenerate::GenerateTransferFile(options));
    ExpectSameAsStore(file);
  }
}

class CInterfaceHostSamples : public TestSupport::HostSamplesTest {};

TEST_F(CInterfaceHostSamples, EqualTheStores) {
  // Looks at the folder's own files and does not enter subfolders.
  for (const auto& entry : fs::directory_iterator(TestSupport::HostSamplesFolder()))
    if (entry.is_regular_file()) ExpectSameAsStore(entry.path());
}

// ---------------------------------------------------------------------------
// Failures: their codes, and the drawing as it was
// ---------------------------------------------------------------------------

class CInterfaceFailures : public testing::Test {
 protected:
  // Leaves something to lose in each part that StateOf compares: records from the file, a queue
  // holding "hd" and "lg3", and a writer that remembers layer group 3. On an empty drawing, a
  // failed call that wiped everything would pass unnoticed.
  void SetUp() override {
    const std::string path = Utf8Path(fs::path(SE2ARC_TEST_DATA_DIR) / "every-line-kind.txt");
    ASSERT_EQ(se2arc_read(h_.d, path.data(), path.size()), SE2ARC_OK);
    ASSERT_EQ(se2arc_writer_init(h_.d), SE2ARC_OK);
    ASSERT_EQ(se2arc_delete_selection(h_.d), SE2ARC_OK);
    ASSERT_EQ(se2arc_write_layer_group(h_.d, 3), SE2ARC_OK);
  }

  Handle h_;
  TempFolder folder_;
};

TEST_F(CInterfaceFailures, ReadsAndSavesGiveTheirCodesAndChangeNothing) {
  // The length is given because a string built from the pointer alone would end at the NUL. That
  // NUL sits at offset 14, right after the first circle, with another circle's text behind it.
  TestSupport::WriteBytes(folder_.path() / "cut-by-a-nul.txt",
                          std::string("hq\r\nci 0 0 5\r\n\0ci 0 0 6\r\n", 24));
  // Read as code page 932, the second byte of UTF-16 is a NUL: the message
  // names the encoding rather than a cut file.
  TestSupport::WriteBytes(folder_.path() / "utf16-unmarked.txt", std::string("h\0q\0\r\0\n\0", 8));
  // No row names this file. It is there to show, after the loop, that failed saves into its folder
  // leave the neighbours alone.
  TestSupport::WriteBytes(folder_.path() / "old.txt", "old");
  // One failing call: the code it must return and a piece of the message that tells the cause. The
  // path needs no column of its own for the message, since every row's message must contain it.
  struct Row {
    const char* what;
    std::function<int(se2arc_drawing*, const std::string&)> call;
    fs::path path;
    int code;
    const char* cause;
  };
  const auto read = [](se2arc_drawing* d, const std::string& p) {
    return se2arc_read(d, p.data(), p.size());
  };
  // The queue deletes the selection and writes none of it back: the file's
  // faults come from the save that loses entities on purpose.
  const auto save = [](se2arc_drawing* d, const std::string& p) {
    return se2arc_save_losing(d, p.data(), p.size());
  };
  const Row rows[] = {
      {"missing file", read, folder_.path() / "missing.txt", SE2ARC_NOTFOUND, "no such"},
      {"a folder", read, folder_.path(), SE2ARC_ISDIR, "directory"},
      {"NUL mid-file", read, folder_.path() / "cut-by-a-nul.txt", SE2ARC_CUT, "NUL"},
      {"UTF-16 without its byte-order mark", read, folder_.path() / "utf16-unmarked.txt",
       SE2ARC_CUT, "UTF-16 without a byte-order mark"},
      {"save into a missing folder", save, folder_.path() / "missing" / "out.txt", SE2ARC_NOTFOUND,
       "no such"},
      {"save over a folder", save, folder_.path(), SE2ARC_ISDIR, "directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Taken anew for each row, so a change is blamed on the row that made it and not on those
    // after it.
    const std::string before = StateOf(h_.d);
    const std::string path = Utf8Path(row.path);
    EXPECT_EQ(row.call(h_.d, path), row.code);
    const std::string message = se2arc_errmsg(h_.d);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(row.cause), std::string::npos) << message;
    EXPECT_EQ(StateOf(h_.d), before);
  }
  EXPECT_EQ(TestSupport::ReadBytes(folder_.path() / "old.txt"), "old");
  // The full listing, not just the old file, is compared: a failed save must leave no partial or
  // temporary file behind.
  EXPECT_EQ(TestSupport::FolderEntries(folder_.path()),
            (std::vector<std::string>{"cut-by-a-nul.txt", "old.txt", "utf16-unmarked.txt"}));
}

// Memory runs out at every allocation of a call in turn: each time the call
// says SE2ARC_NOMEM and the drawing is as it was; once the call gets through,
// it does what it does without a failure.
void ExpectNoMemoryChangesNothing(se2arc_drawing* d, const std::function<int()>& call) {
  const std::string before = StateOf(d);
  // The bound is not known beforehand. A call with three allocations fails for n = 1, 2 and 3; at
  // n = 4 nothing fails, and the loop ends there.
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    FailingAllocation::FailOnce(n);
    const int rc = call();
    // Disarmed before anything else runs, since the string and the snapshot below allocate too and
    // would otherwise take the failure meant for the call.
    const bool failed = FailingAllocation::Disarm();
    if (!failed) {
      // Not SE2ARC_OK, as the helper only asks that the call no longer reports exhausted memory.
      // The state is not compared here, because a call that got through may change the drawing.
      EXPECT_NE(rc, SE2ARC_NOMEM);
      return;
    }
    // Fatal, so that a call which hides the failure ends the loop at once.
    ASSERT_EQ(rc, SE2ARC_NOMEM);
    EXPECT_NE(std::string(se2arc_errmsg(d)).find("out of memory"), std::string::npos);
    ASSERT_EQ(StateOf(d), before);
  }
}

TEST_F(CInterfaceFailures, MemoryThatRunsOutChangesNothing) {
  const std::string path = Utf8Path(fs::path(SE2ARC_TEST_DATA_DIR) / "encoding-utf8-bom.txt");
  const std::string saved = Utf8Path(folder_.path() / "saved.txt");
  // `on` is the drawing whose state is compared, which must be the one the call works on; the
  // grouped row uses another than the rest.
  struct Row {
    const char* what;
    std::function<int()> call;
    se2arc_drawing* on;
  };
  se2arc_drawing* d = h_.d;
  // A queue takes one re-emission: the grouped one goes into a queue of its
  // own.
  Handle grouped;
  ASSERT_EQ(se2arc_read(grouped.d, path.data(), path.size()), SE2ARC_OK);
  ASSERT_EQ(se2arc_writer_init(grouped.d), SE2ARC_OK);
  se2arc_text texts[1];
  const Row rows[] = {
      {"read", [&] { return se2arc_read(d, path.data(), path.size()); }, d},
      {"re-emission", [&] { return se2arc_reemit(d, nullptr, 0); }, d},
      {"grouped re-emission", [&] { return se2arc_reemit(grouped.d, nullptr, 1); }, grouped.d},
      {"text", [&] { return se2arc_write_text(d, 0, 0, 0, 10, 0, "\xE5\x86\x86", 3); }, d},
      {"font", [&] { return se2arc_write_font(d, "Arial", 5); }, d},
      {"next font", [&] { return se2arc_next_font(d, "Arial", 5); }, d},
      {"records", [&] { return se2arc_records(d, SE2ARC_KIND_TEXT, 0, 1, texts, sizeof texts[0]); },
       d},
      {"save", [&] { return se2arc_save_losing(d, saved.data(), saved.size()); }, d},
  };
  // The rows run in order on one drawing and each ends with a call that got through, so later rows
  // start from what earlier ones did. The read row, for example, replaces the drawing set up by
  // the fixture with the small UTF-8 file, whose single text the records row copies out.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ExpectNoMemoryChangesNothing(row.on, row.call);
  }
}

// A re-emission that ran out of memory, at any of its allocations, leaves a
// queue that a second try completes exactly as one that never failed.
TEST_F(CInterfaceFailures, ReemissionAfterRunningOutOfMemoryWritesTheWholeDrawing) {
  const std::string path = Utf8Path(fs::path(SE2ARC_TEST_DATA_DIR) / "every-line-kind.txt");
  // Gives each handle the same start, including two queued lines and a remembered layer group. Its
  // assertions leave only the lambda, not the test.
  const auto prepared = [&](Handle& h) {
    ASSERT_EQ(se2arc_read(h.d, path.data(), path.size()), SE2ARC_OK);
    ASSERT_EQ(se2arc_writer_init(h.d), SE2ARC_OK);
    ASSERT_EQ(se2arc_delete_selection(h.d), SE2ARC_OK);
    ASSERT_EQ(se2arc_write_layer_group(h.d, 3), SE2ARC_OK);
  };
  Handle clean;
  prepared(clean);
  // A countdown far beyond what one re-emission allocates, so it never fires but still counts. It
  // fits a 32-bit long.
  constexpr long kNever = 1L << 30;
  FailingAllocation::FailOnce(kNever);
  ASSERT_EQ(se2arc_reemit(clean.d, nullptr, 1), SE2ARC_OK);
  // What the countdown lost is the number of allocations: from 2^30 down to 2^30 - 40 would mean
  // 40. It is read while still armed.
  const long allocations = kNever - FailingAllocation::countdown;
  ASSERT_FALSE(FailingAllocation::Disarm());

  for (long n = 1; n <= allocations; ++n) {
    SCOPED_TRACE(n);
    // A new handle for each n, because the second try below completes the queue and a queue takes
    // one re-emission.
    Handle h;
    prepared(h);
    FailingAllocation::FailOnce(n);
    const int failed = se2arc_reemit(h.d, nullptr, 1);
    // Must have fired, as n is within the number counted on the clean run; this relies on equal
    // drawings allocating equally often.
    ASSERT_TRUE(FailingAllocation::Disarm());
    ASSERT_EQ(failed, SE2ARC_NOMEM);
    // Tried again on the same handle with no clearing or writer reset between, so lines left over
    // from the failed try would show up as duplicates in the comparison.
    ASSERT_EQ(se2arc_reemit(h.d, nullptr, 1), SE2ARC_OK);
    EXPECT_EQ(QueueOf(h.d), QueueOf(clean.d));
  }
}

}  // namespace
