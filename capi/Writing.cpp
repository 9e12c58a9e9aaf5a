// The writer: command lines queued for the host, the re-emission of the whole
// drawing, the queue and the save. Every call that changes the queue runs
// through Write, which puts the writer back as it was when the call fails.
#include <filesystem>
#include <string>
#include <utility>

#include "Arguments.h"
#include "Drawing.h"
#include "MyFunc.h"
#include "TextForm.h"
#include "WriterState.h"

using JwwGaibu::TJGdata;
using Se2arcC::Arguments;
using Se2arcC::Fail;
using Se2arcC::Guarded;
using Se2arcC::NoHandle;

namespace Se2arcC {
std::optional<std::filesystem::path> PathArgument(const char* path, std::size_t len);
}

namespace {

// The report's reasons are the store's, number for number.
using JwwGaibu::LeftOutReason;
// se2arc_left_out_get copies the counts by index, so a reason whose number differed between the
// two enumerations would be reported under another reason. These checks stop the build instead.
static_assert(static_cast<int>(LeftOutReason::BlockReference) == SE2ARC_LEFT_OUT_BLOCK_REFERENCE);
static_assert(static_cast<int>(LeftOutReason::Degenerate) == SE2ARC_LEFT_OUT_DEGENERATE);
static_assert(static_cast<int>(LeftOutReason::CodeNotTaken) == SE2ARC_LEFT_OUT_CODE_NOT_TAKEN);
static_assert(static_cast<int>(LeftOutReason::NoRecord) == SE2ARC_LEFT_OUT_NO_RECORD);
static_assert(JwwGaibu::kLeftOutReasonCount == SE2ARC_LEFT_OUT_REASON_COUNT);

// Runs a writer call on the store; a call that fails leaves the writer as it
// was.
template <typename Call>
int Write(se2arc_drawing* d, Call&& call) {
  // Tested here because the lambda goes straight to d->store.
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    TJGdata& store = *d->store;
    // Taken before the try block: if copying the state throws, the call has not run yet and there
    // is nothing to put back.
    Se2arcC::WriterState before(store);
    try {
      call(store);
    } catch (...) {
      before.Restore();
      // Rethrown after the state is back, so that the enclosing Guarded still sees the failure.
      // Restore is noexcept, so no second exception can take the place of this one.
      throw;
    }
    return SE2ARC_OK;
  });
}

// A writer call that queues one entity: SE2ARC_REFUSED when it queued
// nothing, as for degenerate geometry.
template <typename Call>
int WriteEntity(se2arc_drawing* d, Call&& call) {
  if (d == nullptr) return NoHandle();
  // The count is read before Write and compared after it. With 5 lines queued before and 5 after,
  // a call that raised no error still gives SE2ARC_REFUSED; with 6 after, it gives SE2ARC_OK. A
  // failure code from Write goes first, since the restored count would look like a refusal.
  const int32_t before = d->store->t_MemN;
  const int rc = Write(d, call);
  if (rc != SE2ARC_OK) return rc;
  return d->store->t_MemN == before ? SE2ARC_REFUSED : SE2ARC_OK;
}

// The font line's name in the host's form, between angle brackets; an empty
// name and "<>" stay, for the host's current font.
std::u16string BracketedFont(std::u16string_view name) {
  // A first character "<" is taken to mean that the name is already bracketed, so "<Serif>" passes
  // as it is while "Serif" becomes "<Serif>". Without this test a bracketed name would get a
  // second pair.
  if (name.empty() || name.front() == u'<') return std::u16string(name);
  std::u16string bracketed;
  bracketed.reserve(name.size() + 2);
  bracketed += u'<';
  bracketed += name;
  bracketed += u'>';
  return bracketed;
}

// A writer call that takes a UTF-8 text, `name` in the words of a failure.
template <typename Call>
int WriteText(se2arc_drawing* d, const char* name, const char* text, std::size_t len, Call&& call,
              bool isEntity = false) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    // Decoding and the encoding check both come before the store is touched, so a text that fails
    // either leaves the queue and the attribute record alone.
    const auto utf16 = Se2arcC::TextArgument(text, len);
    if (!utf16) return Se2arcC::NotUtf8(d, name);
    // Counted in a local first, and added to the drawing's total further down once the line is
    // accepted.
    int32_t replaced = 0;
    const auto written = Se2arcC::WrittenForm(d, name, *utf16, replaced);
    if (!written) return SE2ARC_UNENCODABLE;
    // Holds `call` and the text by reference, which is sound because Write runs it before this
    // scope ends.
    const auto withText = [&](TJGdata& store) { call(store, *written); };
    // For an entity, queueing nothing is a refusal; for an attribute, a comment or a raw line it
    // is still success.
    const int rc = isEntity ? WriteEntity(d, withText) : Write(d, withText);
    // A text that was refused or rolled back adds nothing, so the total speaks of lines that were
    // accepted.
    if (rc == SE2ARC_OK) d->replaced += replaced;
    return rc;
  });
}

// Empties the queue and starts the writer's record and course afresh: what
// was queued never reaches the host, so every attribute is written again.
int StartQueue(se2arc_drawing* d) {
  if (d == nullptr) return NoHandle();
  // The polyline buffer, the writer's record, the re-emission report, the course and the
  // replacement count go together: one left over would describe lines that are no longer queued.
  // The text mode is the caller's setting and is kept.
  d->store->StopJwwGaibu();
  d->store->S_PLineReset();
  d->store->S_Init();
  d->store->EntAllLeftOut = {};
  d->course = {};
  d->replaced = 0;
  return SE2ARC_OK;
}

// "hd" deletes the selection before anything else happens: after other
// lines the host would already have drawn them, and delete them too.
int DeleteMayComeNext(se2arc_drawing* d) {
  const int32_t queued = se2arc_queue_count(d);
  if (queued == 0) return SE2ARC_OK;
  return Fail(d, SE2ARC_COURSE,
              "hd must be the queue's first line, and " + std::to_string(queued) +
                  " lines are queued; se2arc_queue_clear starts a new queue");
}

// Declared ahead because the exported save calls stand before its definition, which is at the end
// in the same unnamed namespace.
int Save(se2arc_drawing* d, const char* path, std::size_t path_len, bool refuseLoss);

// The numbers of a solid along a curve.
Arguments CurveArguments(double cx, double cy, double r, double flatness, double tilt, double start,
                         double sweep) {
  // Gathers the checks that the four curve solids share. It is returned by value so that a caller
  // can chain one more, as the two calls with an inner radius do. Nothing is reported here:
  // Checked asks for the outcome.
  Arguments arguments;
  arguments.Finite("cx", cx).Finite("cy", cy).Finite("r", r).Finite("flatness", flatness);
  arguments.Finite("tilt", tilt).Finite("start", start).Finite("sweep", sweep);
  return arguments;
}

// Runs `call` when every argument is one the host reads as meant.
template <typename Call>
int Checked(se2arc_drawing* d, const Arguments& arguments, Call&& call) {
  // The handle comes first, so a null one is reported as such even when the numbers are wrong too.
  // `call` runs before Checked returns, so the lambdas passed in may hold the exported function's
  // parameters by reference.
  if (d == nullptr) return NoHandle();
  if (arguments.Failed()) return Se2arcC::Refuse(d, arguments);
  return call();
}

}  // namespace

extern "C" {

// The same work as se2arc_queue_clear: a new start and an emptied queue are one state.
int se2arc_writer_init(se2arc_drawing* d) { return StartQueue(d); }

int se2arc_delete_selection(se2arc_drawing* d) {
  if (d == nullptr) return NoHandle();
  // The rule is tested before Write, so a delete that comes too late changes nothing in the queue
  // and the caller gets the course error with the number of lines in the way.
  if (const int rc = DeleteMayComeNext(d); rc != SE2ARC_OK) return rc;
  return Write(d, [](TJGdata& s) { s.SendMem(JwwGaibu::kDeleteSelection); });
}

int se2arc_write_raw(se2arc_drawing* d, const char* line, size_t len) {
  if (d == nullptr) return NoHandle();
  // The bare line "hd" goes to se2arc_delete_selection, so that it meets the same first-line rule
  // there. The null test stands before the string_view, which reads the bytes.
  const bool isDelete = len == 2 && line != nullptr && std::string_view(line, len) == "hd";
  if (isDelete) return se2arc_delete_selection(d);
  // Other raw lines are composed and checked against the encoding like any text, but not counted
  // as entities.
  return WriteText(d, "line", line, len, [](TJGdata& s, const std::u16string& t) { s.SendMem(t); });
}

int se2arc_write_comment(se2arc_drawing* d, const char* text, size_t len) {
  return WriteText(d, "comment", text, len,
                   [](TJGdata& s, const std::u16string& t) { s.S_Comment(t); });
}

int se2arc_write_layer_group(se2arc_drawing* d, int32_t group) {
  // The attribute calls, from here to the flags, go through Write and not WriteEntity: SE2ARC_OK
  // means that the writer took the value, not that a line was added to the queue.
  return Checked(d, Arguments().Layer("layer group", group),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_LGrp(group); }); });
}

int se2arc_write_layer(se2arc_drawing* d, int32_t layer) {
  return Checked(d, Arguments().Layer("layer", layer),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_Lay(layer); }); });
}

int se2arc_write_colour(se2arc_drawing* d, int32_t colour, int32_t mode) {
  // Colour and mode are judged together, before either reaches the writer.
  return Checked(d, Arguments().Colour("colour", colour, mode),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_Col(colour, mode); }); });
}

int se2arc_write_line_type(se2arc_drawing* d, int32_t line_type, int32_t mode) {
  return Checked(d, Arguments().LineType("line type", line_type, mode),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_Ltp(line_type, mode); }); });
}

int se2arc_write_width(se2arc_drawing* d, int32_t width) {
  return Checked(d, Arguments().Width("width", width),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_Wid(width); }); });
}

int se2arc_write_text_kind(se2arc_drawing* d, int32_t kind, double width, double height,
                           double spacing, int32_t colour, int32_t mode) {
  Arguments arguments;
  // For the other kinds the sizes need only be finite, so a width of 0 passes there, while the
  // free kind must also meet the stricter tests below.
  arguments.TextKind("text kind", kind).Finite("width", width).Finite("height", height);
  arguments.Finite("spacing", spacing);
  // A free size is drawn at its own size and colour: without them the host
  // draws nothing.
  if (kind == JwwGaibu::HostCodes::kFreeTextKind)
    arguments.Positive("width of text kind 0", width)
        .Positive("height of text kind 0", height)
        .NotNegative("spacing of text kind 0", spacing)
        .Colour("colour of text kind 0", colour, mode);
  return Checked(d, arguments, [&] {
    return Write(d, [&](TJGdata& s) { s.S_Mjs(kind, width, height, spacing, colour, mode); });
  });
}

int se2arc_write_base_point(se2arc_drawing* d, int32_t base_point) {
  return Checked(d, Arguments().BasePoint("base point", base_point),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_Mbs(base_point); }); });
}

int se2arc_write_font(se2arc_drawing* d, const char* font, size_t len) {
  // The brackets are added after the name has been composed and checked, so a failure quotes the
  // name as the caller gave it, without brackets.
  return WriteText(d, "font", font, len,
                   [](TJGdata& s, const std::u16string& t) { s.S_Font(BracketedFont(t)); });
}

int se2arc_write_point_colour(se2arc_drawing* d, int32_t colour, int32_t mode) {
  return Checked(d, Arguments().Colour("point colour", colour, mode),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_PCol(colour, mode); }); });
}

int se2arc_write_solid_colour(se2arc_drawing* d, int32_t rgb) {
  return Checked(d, Arguments().SolidRgb("solid colour", rgb),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_SCol(rgb); }); });
}

int se2arc_write_solid_rgb(se2arc_drawing* d, int32_t r, int32_t g, int32_t b) {
  // Tested one by one under their own names, so that a failure can say which component is wrong,
  // before the three are passed on.
  return Checked(
      d, Arguments().RgbComponent("red", r).RgbComponent("green", g).RgbComponent("blue", b),
      [&] { return Write(d, [&](TJGdata& s) { s.S_SColRGB(r, g, b); }); });
}

int se2arc_write_flags(se2arc_drawing* d, int32_t flags) {
  return Checked(d, Arguments().Flags("flags", flags),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_Attr(flags); }); });
}

int se2arc_text_length(const char* text, size_t len, double width, double spacing, double scale,
                       double* out) {
  // Needs no drawing: failures are reported with a null handle. `out` is written in the success
  // case alone, so after an error the caller's value is as it was.
  return Guarded(nullptr, [&] {
    if (out == nullptr) return Fail(nullptr, SE2ARC_MISUSE, "no place for the length");
    const Arguments arguments =
        Arguments().Finite("width", width).Finite("spacing", spacing).Finite("scale", scale);
    if (arguments.Failed()) return Se2arcC::Refuse(nullptr, arguments);
    const auto utf16 = Se2arcC::TextArgument(text, len);
    if (!utf16) return Se2arcC::NotUtf8(nullptr, "text");
    // Measured as written in code page 932, the host's own encoding.
    int32_t replaced = 0;
    // Composed first, so that か with U+3099 is measured as the one character が. What the code page
    // lacks is measured as "?", whatever text mode a drawing has, and the count of those is not
    // used.
    const std::u16string written = Se2arcC::WithStandIns(Se2arcC::Composed(*utf16), replaced);
    *out = JwwGaibu::TextVectorLength(written, width, spacing, scale);
    return SE2ARC_OK;
  });
}

int se2arc_write_line(se2arc_drawing* d, double x1, double y1, double x2, double y2) {
  // The path of the entity calls: Checked refuses bad numbers before the store is touched,
  // WriteEntity notes the queue's count, and Write keeps the state to go back to. The caller can
  // thus tell a bad argument, a failure and a line that was not queued apart.
  return Checked(d, Arguments().Finite("x1", x1).Finite("y1", y1).Finite("x2", x2).Finite("y2", y2),
                 [&] { return WriteEntity(d, [&](TJGdata& s) { s.S_Line(x1, y1, x2, y2); }); });
}

int se2arc_write_point(se2arc_drawing* d, double x, double y) {
  return Checked(d, Arguments().Finite("x", x).Finite("y", y),
                 [&] { return WriteEntity(d, [&](TJGdata& s) { s.S_Ten(x, y); }); });
}

int se2arc_write_mark(se2arc_drawing* d, double x, double y, double scale, double angle,
                      int32_t code) {
  return Checked(
      d,
      Arguments()
          .Finite("x", x)
          .Finite("y", y)
          .Finite("scale", scale)
          .Finite("angle", angle)
          .MarkCode("mark code", code),
      [&] { return WriteEntity(d, [&](TJGdata& s) { s.S_Mark(x, y, scale, angle, code); }); });
}

int se2arc_write_circle(se2arc_drawing* d, double cx, double cy, double r) {
  return Checked(d, Arguments().Finite("cx", cx).Finite("cy", cy).Finite("r", r),
                 [&] { return WriteEntity(d, [&](TJGdata& s) { s.S_Circle(cx, cy, r); }); });
}

int se2arc_write_arc(se2arc_drawing* d, double cx, double cy, double r, double start, double end,
                     double flatness, double tilt) {
  Arguments arguments;
  // The order differs from the curve solids: here start and end come before flatness and tilt, and
  // the fifth number is an end, where the solids take a sweep. Copying an argument list from one
  // to the other compiles, since they are all doubles.
  arguments.Finite("cx", cx).Finite("cy", cy).Finite("r", r).Finite("start", start);
  arguments.Finite("end", end).Finite("flatness", flatness).Finite("tilt", tilt);
  return Checked(d, arguments, [&] {
    return WriteEntity(d, [&](TJGdata& s) { s.S_Arc(cx, cy, r, start, end, flatness, tilt); });
  });
}

int se2arc_write_text(se2arc_drawing* d, int32_t keyword, double x1, double y1, double x2,
                      double y2, const char* text, size_t len) {
  Arguments arguments;
  arguments.TextKeyword("keyword", keyword).Finite("x1", x1).Finite("y1", y1);
  arguments.Finite("x2", x2).Finite("y2", y2);
  // Numbers are tested before the text is decoded, so when both are wrong the number is reported.
  // The final `true` makes a text that queues nothing a refusal.
  return Checked(d, arguments, [&] {
    return WriteText(
        d, "text", text, len,
        [&](TJGdata& s, const std::u16string& t) { s.S_Text(keyword, x1, y1, x2, y2, t); }, true);
  });
}

int se2arc_write_dim(se2arc_drawing* d, double lx1, double ly1, double lx2, double ly2, double tx1,
                     double ty1, double tx2, double ty2, const char* text, size_t len) {
  Arguments arguments;
  // Two pairs of points, the lx/ly pair before the tx/ty pair. S_Dim takes eight doubles in a row,
  // so swapped points would not be caught by the compiler.
  arguments.Finite("lx1", lx1).Finite("ly1", ly1).Finite("lx2", lx2).Finite("ly2", ly2);
  arguments.Finite("tx1", tx1).Finite("ty1", ty1).Finite("tx2", tx2).Finite("ty2", ty2);
  return Checked(d, arguments, [&] {
    return WriteText(
        d, "dimension text", text, len,
        [&](TJGdata& s, const std::u16string& t) {
          s.S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, t);
        },
        true);
  });
}

int se2arc_write_solid2(se2arc_drawing* d, double x1, double y1, double x2, double y2) {
  return Checked(d, Arguments().Finite("x1", x1).Finite("y1", y1).Finite("x2", x2).Finite("y2", y2),
                 [&] { return WriteEntity(d, [&](TJGdata& s) { s.S_Solid2(x1, y1, x2, y2); }); });
}

int se2arc_write_solid3(se2arc_drawing* d, double x1, double y1, double x2, double y2, double x3,
                        double y3) {
  Arguments arguments;
  arguments.Finite("x1", x1).Finite("y1", y1).Finite("x2", x2).Finite("y2", y2);
  arguments.Finite("x3", x3).Finite("y3", y3);
  return Checked(d, arguments, [&] {
    return WriteEntity(d, [&](TJGdata& s) { s.S_Solid3(x1, y1, x2, y2, x3, y3); });
  });
}

int se2arc_write_solid4(se2arc_drawing* d, double x1, double y1, double x2, double y2, double x3,
                        double y3, double x4, double y4) {
  Arguments arguments;
  arguments.Finite("x1", x1).Finite("y1", y1).Finite("x2", x2).Finite("y2", y2);
  arguments.Finite("x3", x3).Finite("y3", y3).Finite("x4", x4).Finite("y4", y4);
  return Checked(d, arguments, [&] {
    return WriteEntity(d, [&](TJGdata& s) { s.S_Solid4(x1, y1, x2, y2, x3, y3, x4, y4); });
  });
}

int se2arc_write_solid_sc(se2arc_drawing* d, double cx, double cy, double r, double flatness,
                          double tilt, double start, double sweep, int32_t code) {
  // The last argument here and in the se call is an integer code; in the so and sg calls it is an
  // inner radius, a double that joins the finite checks.
  return Checked(d, CurveArguments(cx, cy, r, flatness, tilt, start, sweep), [&] {
    return WriteEntity(
        d, [&](TJGdata& s) { s.S_SolidC(cx, cy, r, flatness, tilt, start, sweep, code); });
  });
}

int se2arc_write_solid_se(se2arc_drawing* d, double cx, double cy, double r, double flatness,
                          double tilt, double start, double sweep, int32_t code) {
  return Checked(d, CurveArguments(cx, cy, r, flatness, tilt, start, sweep), [&] {
    return WriteEntity(
        d, [&](TJGdata& s) { s.S_SolidD(cx, cy, r, flatness, tilt, start, sweep, code); });
  });
}

int se2arc_write_solid_so(se2arc_drawing* d, double cx, double cy, double r, double flatness,
                          double tilt, double start, double sweep, double inner_r) {
  return Checked(
      d, CurveArguments(cx, cy, r, flatness, tilt, start, sweep).Finite("inner_r", inner_r), [&] {
        return WriteEntity(
            d, [&](TJGdata& s) { s.S_SolidO(cx, cy, r, flatness, tilt, start, sweep, inner_r); });
      });
}

int se2arc_write_solid_sg(se2arc_drawing* d, double cx, double cy, double r, double flatness,
                          double tilt, double start, double sweep, double inner_r) {
  return Checked(
      d, CurveArguments(cx, cy, r, flatness, tilt, start, sweep).Finite("inner_r", inner_r), [&] {
        return WriteEntity(
            d, [&](TJGdata& s) { s.S_SolidG(cx, cy, r, flatness, tilt, start, sweep, inner_r); });
      });
}

int se2arc_polyline_add(se2arc_drawing* d, double x1, double y1, double x2, double y2) {
  // Write and not WriteEntity: a segment that goes to the polyline buffer and queues no line would
  // otherwise be answered with SE2ARC_REFUSED. A failed call puts the buffer's count back.
  return Checked(d, Arguments().Finite("x1", x1).Finite("y1", y1).Finite("x2", x2).Finite("y2", y2),
                 [&] { return Write(d, [&](TJGdata& s) { s.S_PLineSet(x1, y1, x2, y2); }); });
}

int se2arc_write_polyline(se2arc_drawing* d) {
  // Takes its geometry from the segments added before, so there are no numbers to check. If
  // S_PLine queues nothing, the answer is SE2ARC_REFUSED.
  return WriteEntity(d, [](TJGdata& s) { s.S_PLine(); });
}

int se2arc_polyline_reset(se2arc_drawing* d) {
  return Write(d, [](TJGdata& s) { s.S_PLineReset(); });
}

int se2arc_reemit(se2arc_drawing* d, const se2arc_overrides* overrides, int32_t grouped) {
  // No overrides means no rules at all; otherwise they travel in a single rule whose other fields
  // are zero. Both ways end in se2arc_reemit_rules, which also gets a null drawing as it is.
  if (overrides == nullptr) return se2arc_reemit_rules(d, nullptr, 0, grouped);
  se2arc_rule everything{};
  everything.overrides = *overrides;
  return se2arc_reemit_rules(d, &everything, 1, grouped);
}

int se2arc_set_text_mode(se2arc_drawing* d, int32_t mode) {
  if (d == nullptr) return NoHandle();
  if (mode != SE2ARC_TEXT_STRICT && mode != SE2ARC_TEXT_REPLACE)
    return Fail(d, SE2ARC_MISUSE, "text mode " + std::to_string(mode) + " is neither 0 nor 1");
  // Set after the test, so a wrong mode leaves the former one in force. WrittenForm reads it for
  // each text, so lines already queued keep their form, and it has no effect while the store's
  // MojiCode is set, since no character needs replacing then.
  d->textMode = mode;
  return SE2ARC_OK;
}

int32_t se2arc_replaced_count(const se2arc_drawing* d) { return d == nullptr ? 0 : d->replaced; }

int se2arc_left_out_get(const se2arc_drawing* d, se2arc_left_out* out) {
  if (d == nullptr) return NoHandle();
  if (out == nullptr) return Fail(d, SE2ARC_MISUSE, "no place for the report");
  const JwwGaibu::ReemissionReport& report = d->store->EntAllLeftOut;
  // Filled as a local and copied out whole at the end; the zero start covers any cell that the
  // loops do not reach.
  se2arc_left_out leftOut{};
  // The second index is the reason's number, which is why the assertions at the top must hold.
  for (std::size_t kind = 0; kind < report.leftOut.size(); ++kind)
    for (std::size_t why = 0; why < report.leftOut[kind].size(); ++why)
      leftOut.count[kind][why] = report.leftOut[kind][why];
  leftOut.total = report.Total();
  leftOut.stopped_by_esc = report.stoppedByEsc ? 1 : 0;
  *out = leftOut;
  return SE2ARC_OK;
}

int32_t se2arc_queue_count(const se2arc_drawing* d) {
  return d == nullptr ? 0 : JwwGaibu::CountInList(d->store->t_Mem, d->store->t_MemN);
}

int se2arc_queue_line(se2arc_drawing* d, int32_t index, const char** text, size_t* len) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index. With 3
    // lines queued, 0 to 2 are taken.
    if (index < 0 || index >= se2arc_queue_count(d))
      return Fail(d, SE2ARC_MISUSE, "line out of the queue's count");
    // std::as_const picks the const index operator, so that reading a line cannot alter the queue.
    const std::u16string line = std::as_const(d->store->t_Mem)[static_cast<std::size_t>(index)];
    return Se2arcC::HandOut(d, line, text, len);
  });
}

int se2arc_queue_clear(se2arc_drawing* d) { return StartQueue(d); }

int se2arc_save(se2arc_drawing* d, const char* path, size_t path_len) {
  // Differs from se2arc_save_losing in the last argument alone: here a loss stops the save, there
  // it is not looked for.
  return Save(d, path, path_len, true);
}

int se2arc_save_losing(se2arc_drawing* d, const char* path, size_t path_len) {
  return Save(d, path, path_len, false);
}

}  // extern "C"

namespace {

int Save(se2arc_drawing* d, const char* path, std::size_t path_len, bool refuseLoss) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    const auto fn = Se2arcC::PathArgument(path, path_len);
    if (!fn) return Fail(d, SE2ARC_MISUSE, "the path is empty or not UTF-8");
    // Looked for before the file is opened for writing, so a save refused for its losses leaves
    // the file at that path as it was.
    if (refuseLoss) {
      if (const auto loss = Se2arcC::LossWords(*d->store, d->course))
        return Fail(d, SE2ARC_LOSS, std::string(path, path_len) + ": " + *loss);
    }
    if (d->store->SaveTempFile(*fn)) return SE2ARC_OK;
    // Read after a failed save, when it tells what went wrong with this attempt.
    const MyFunc::SaveResult& result = d->store->TempFileSave;
    // Damage outranks the fault behind it in the code, because the caller's file is no longer what
    // it was. The message still gives both: the path, the fault's words, then the note on the
    // damage.
    const int code = result.damaged ? SE2ARC_DAMAGED : Se2arcC::FaultCode(result.fault);
    std::string message(path, path_len);
    message += ": ";
    message += MyFunc::FileFaultText(result.fault);
    if (result.damaged) message += "; the file was overwritten in place and is damaged";
    return Fail(d, code, message);
  });
}

}  // namespace
