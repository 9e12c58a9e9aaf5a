// Appending entities to the drawing's records: the attributes of the next
// appended entity and the appenders, one for each kind the host draws.
#include <initializer_list>
#include <string>
#include <utility>

#include "Arguments.h"
#include "Drawing.h"
#include "WriterState.h"

using JwwGaibu::TJGdata;
using JwwGaibu::TJwwEntAttr;
using Se2arcC::Guarded;
using Se2arcC::NoHandle;

namespace {

// Runs a setter; one that fails (only a font name can) leaves the working
// attributes as they were.
template <typename Call>
int Choose(se2arc_drawing* d, Call&& call) {
  // The null handle is answered first, because the lambda below dereferences d->store.
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    // The snapshot has to be taken before the setter runs; taken later, it could already hold a
    // half-made change.
    Se2arcC::WriterState before(*d->store);
    try {
      call(*d->store);
    } catch (...) {
      // The attributes go back first, then the exception travels on to Guarded. Swallowing it here
      // would fall through to SE2ARC_OK and report a failed setter as a success.
      before.Restore();
      throw;
    }
    return SE2ARC_OK;
  });
}

// The fields are matched by position, so this order has to follow the one TJwwEntAttr expects. A
// reordering on either side could still compile and put a layer where the layer group belongs.
TJwwEntAttr StoreAttributes(const se2arc_attributes& a) {
  return {a.indicated_point, a.layer_group, a.layer, a.colour, a.line_type, a.width, a.flags};
}

// Runs an appender, with the given attributes when `attr` is not NULL:
// `call(store, attributes)` calls the form that takes them, `call(store)` the
// other. SE2ARC_REFUSED when the drawing did not grow.
template <typename Call>
int Append(se2arc_drawing* d, const se2arc_attributes* attr, Call&& call) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    TJGdata& s = *d->store;
    // The appenders' own results are not looked at, so the length of the entity list is the only
    // sign of success. With 5 entities before the call, 5 after it means a refusal and 6 means the
    // entity was taken.
    const int32_t before = JwwGaibu::CountInList(s.EntNo, s.EntN);
    // The two calls hand the lambda one argument more or less, which is why the callers' lambdas
    // end in a parameter pack: it holds the attributes in the first case and is empty in the
    // second, where the store's working attributes apply.
    if (attr != nullptr)
      call(s, StoreAttributes(*attr));
    else
      call(s);
    if (JwwGaibu::CountInList(s.EntNo, s.EntN) == before) return SE2ARC_REFUSED;
    // Reached only when the list has grown, so a refused append does not announce a change.
    d->RecordsChanged();
    return SE2ARC_OK;
  });
}

// The same for an appender that takes a text.
template <typename Call>
int AppendText(se2arc_drawing* d, const se2arc_attributes* attr, const char* text, std::size_t len,
               Call&& call) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    // The text is converted before anything is appended, so malformed UTF-8 ends the call with the
    // drawing's records untouched.
    const auto utf16 = Se2arcC::TextArgument(text, len);
    if (!utf16) return Se2arcC::NotUtf8(d);
    // Append does the counting and picks the form, and its return code passes through the outer
    // Guarded as the result. The text is put ahead of the pack because a pack can only be deduced
    // in last place; each caller's lambda then moves it to where its appender wants it. The
    // converted string outlives the call, as Append runs the lambda before it returns.
    return Append(d, attr, [&](TJGdata& s, auto... at) { call(s, *utf16, at...); });
  });
}

// SE2ARC_RANGE with words for a number that is not finite or a layer the
// host would misread: the entity would be written so by the re-emission.
int Refused(se2arc_drawing* d, const se2arc_attributes* attr,
            std::initializer_list<std::pair<const char*, double>> numbers) {
  // The result is SE2ARC_OK when nothing was refused, so callers go on only on that value and hand
  // back every other one unchanged.
  if (d == nullptr) return NoHandle();
  Se2arcC::Arguments arguments;
  // Only the two layer fields are checked among the attributes. Without `attr` there is nothing to
  // check here, since the layers set for the next entity pass their own check in
  // se2arc_next_layer_group and se2arc_next_layer.
  if (attr != nullptr)
    arguments.Layer("layer group", attr->layer_group).Layer("layer", attr->layer);
  // The loop needs no early exit: once a check has failed, the later ones do nothing. With layer
  // 16 and a NaN in x2, the message is about the layer alone.
  for (const auto& [name, value] : numbers) arguments.Finite(name, value);
  return arguments.Failed() ? Se2arcC::Refuse(d, arguments) : SE2ARC_OK;
}

}  // namespace

extern "C" {

// The range is tested before Choose, so group 16 is refused without touching the working
// attributes. A null handle skips the test and gets its answer from Choose. Refuse needs a failed
// Arguments, which holds here because Layer applies the same IsLayer test as the condition.
int se2arc_next_layer_group(se2arc_drawing* d, int32_t group) {
  if (d != nullptr && !JwwGaibu::HostCodes::IsLayer(group))
    return Se2arcC::Refuse(d, Se2arcC::Arguments().Layer("layer group", group));
  return Choose(d, [&](TJGdata& s) { s.A_LGrp(group); });
}

// Works like se2arc_next_layer_group: 0 and 15 pass, -1 and 16 are refused before the setter runs.
int se2arc_next_layer(se2arc_drawing* d, int32_t layer) {
  if (d != nullptr && !JwwGaibu::HostCodes::IsLayer(layer))
    return Se2arcC::Refuse(d, Se2arcC::Arguments().Layer("layer", layer));
  return Choose(d, [&](TJGdata& s) { s.A_Lay(layer); });
}

// Colour and mode reach A_Col as given; SE2ARC_OK says only that the setter returned without
// throwing.
int se2arc_next_colour(se2arc_drawing* d, int32_t colour, int32_t mode) {
  return Choose(d, [&](TJGdata& s) { s.A_Col(colour, mode); });
}

int se2arc_next_line_type(se2arc_drawing* d, int32_t line_type, int32_t mode) {
  return Choose(d, [&](TJGdata& s) { s.A_Ltp(line_type, mode); });
}

int se2arc_next_width(se2arc_drawing* d, int32_t width) {
  return Choose(d, [&](TJGdata& s) { s.A_Wid(width); });
}

int se2arc_next_text_kind(se2arc_drawing* d, int32_t kind, double width, double height,
                          double spacing, int32_t colour, int32_t mode) {
  return Choose(d, [&](TJGdata& s) { s.A_Mjs(kind, width, height, spacing, colour, mode); });
}

int se2arc_next_base_point(se2arc_drawing* d, int32_t base_point) {
  return Choose(d, [&](TJGdata& s) { s.A_Mbs(base_point); });
}

int se2arc_next_font(se2arc_drawing* d, const char* font, size_t len) {
  // Choose tests the handle too, but the conversion and NotUtf8 come before it and already work
  // with d.
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    const auto utf16 = Se2arcC::TextArgument(font, len);
    if (!utf16) return Se2arcC::NotUtf8(d);
    // This is the setter for which the snapshot in Choose matters: when A_Font throws, the
    // attributes set by earlier calls are restored.
    return Choose(d, [&](TJGdata& s) { s.A_Font(*utf16); });
  });
}

int se2arc_next_point_colour(se2arc_drawing* d, int32_t colour, int32_t mode) {
  return Choose(d, [&](TJGdata& s) { s.A_PCol(colour, mode); });
}

int se2arc_next_solid_colour(se2arc_drawing* d, int32_t rgb) {
  return Choose(d, [&](TJGdata& s) { s.A_SCol(rgb); });
}

int se2arc_next_solid_rgb(se2arc_drawing* d, int32_t r, int32_t g, int32_t b) {
  return Choose(d, [&](TJGdata& s) { s.A_SColRGB(r, g, b); });
}

int se2arc_next_flags(se2arc_drawing* d, int32_t flags) {
  return Choose(d, [&](TJGdata& s) { s.A_Attr(flags); });
}

// The pattern of all the appenders below: check the numbers, then append. The names in the list
// are the words the caller reads, so a NaN in x2 returns SE2ARC_RANGE with "x2 is NaN; every
// number must be finite", and nothing is queued.
int se2arc_append_line(se2arc_drawing* d, const se2arc_attributes* attr, double x1, double y1,
                       double x2, double y2) {
  if (const int rc = Refused(d, attr, {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
      rc != SE2ARC_OK)
    return rc;
  // With attributes this expands to A_Line(attributes, x1, y1, x2, y2), without them to A_Line(x1,
  // y1, x2, y2).
  return Append(d, attr, [&](TJGdata& s, auto... at) { s.A_Line(at..., x1, y1, x2, y2); });
}

int se2arc_append_point(se2arc_drawing* d, const se2arc_attributes* attr, double x, double y) {
  if (const int rc = Refused(d, attr, {{"x", x}, {"y", y}}); rc != SE2ARC_OK) return rc;
  return Append(d, attr, [&](TJGdata& s, auto... at) { s.A_Ten(at..., x, y); });
}

// `code` is an integer and cannot be NaN or infinite, so it is not in the list and goes to A_Mark
// as given.
int se2arc_append_mark(se2arc_drawing* d, const se2arc_attributes* attr, double x, double y,
                       double scale, double angle, int32_t code) {
  if (const int rc = Refused(d, attr, {{"x", x}, {"y", y}, {"scale", scale}, {"angle", angle}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr,
                [&](TJGdata& s, auto... at) { s.A_Mark(at..., x, y, scale, angle, code); });
}

// The radius is only tested for being finite. Whether zero or a negative one is taken is up to
// A_Circle, and a refusal there shows as SE2ARC_REFUSED, not SE2ARC_RANGE.
int se2arc_append_circle(se2arc_drawing* d, const se2arc_attributes* attr, double cx, double cy,
                         double r) {
  if (const int rc = Refused(d, attr, {{"cx", cx}, {"cy", cy}, {"r", r}}); rc != SE2ARC_OK)
    return rc;
  return Append(d, attr, [&](TJGdata& s, auto... at) { s.A_Circle(at..., cx, cy, r); });
}

// The order here is start, end, flatness, tilt, whereas the solids below take flatness and tilt
// first and then start and sweep. All are doubles, so a mix-up compiles silently.
int se2arc_append_arc(se2arc_drawing* d, const se2arc_attributes* attr, double cx, double cy,
                      double r, double start, double end, double flatness, double tilt) {
  if (const int rc = Refused(d, attr,
                             {{"cx", cx},
                              {"cy", cy},
                              {"r", r},
                              {"start", start},
                              {"end", end},
                              {"flatness", flatness},
                              {"tilt", tilt}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr, [&](TJGdata& s, auto... at) {
    s.A_Arc(at..., cx, cy, r, start, end, flatness, tilt);
  });
}

// The numbers are checked before the text is converted, so a call with both a NaN and malformed
// UTF-8 reports the NaN.
int se2arc_append_text(se2arc_drawing* d, const se2arc_attributes* attr, int32_t keyword, double x1,
                       double y1, double x2, double y2, const char* text, size_t len) {
  if (const int rc = Refused(d, attr, {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
      rc != SE2ARC_OK)
    return rc;
  return AppendText(d, attr, text, len, [&](TJGdata& s, const std::u16string& t, auto... at) {
    s.A_Text(at..., keyword, x1, y1, x2, y2, t);
  });
}

// Eight coordinates of one type follow each other, so both the list and the call must keep the l
// pair before the t pair; the text comes last in A_Dim although the lambda receives it second.
int se2arc_append_dim(se2arc_drawing* d, const se2arc_attributes* attr, double lx1, double ly1,
                      double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                      const char* text, size_t len) {
  if (const int rc = Refused(d, attr,
                             {{"lx1", lx1},
                              {"ly1", ly1},
                              {"lx2", lx2},
                              {"ly2", ly2},
                              {"tx1", tx1},
                              {"ty1", ty1},
                              {"tx2", tx2},
                              {"ty2", ty2}});
      rc != SE2ARC_OK)
    return rc;
  return AppendText(d, attr, text, len, [&](TJGdata& s, const std::u16string& t, auto... at) {
    s.A_Dim(at..., lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, t);
  });
}

int se2arc_append_solid2(se2arc_drawing* d, const se2arc_attributes* attr, double x1, double y1,
                         double x2, double y2) {
  if (const int rc = Refused(d, attr, {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr, [&](TJGdata& s, auto... at) { s.A_Solid2(at..., x1, y1, x2, y2); });
}

int se2arc_append_solid3(se2arc_drawing* d, const se2arc_attributes* attr, double x1, double y1,
                         double x2, double y2, double x3, double y3) {
  if (const int rc = Refused(
          d, attr, {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}, {"x3", x3}, {"y3", y3}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr,
                [&](TJGdata& s, auto... at) { s.A_Solid3(at..., x1, y1, x2, y2, x3, y3); });
}

// The checked list and the arguments of A_Solid4 are written out separately. A coordinate left out
// of the list would still compile and reach the record without the finite check.
int se2arc_append_solid4(se2arc_drawing* d, const se2arc_attributes* attr, double x1, double y1,
                         double x2, double y2, double x3, double y3, double x4, double y4) {
  if (const int rc = Refused(d, attr,
                             {{"x1", x1},
                              {"y1", y1},
                              {"x2", x2},
                              {"y2", y2},
                              {"x3", x3},
                              {"y3", y3},
                              {"x4", x4},
                              {"y4", y4}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr,
                [&](TJGdata& s, auto... at) { s.A_Solid4(at..., x1, y1, x2, y2, x3, y3, x4, y4); });
}

// The last argument is an integer code, outside the finite check, and the appender is A_SolidC.
int se2arc_append_solid_sc(se2arc_drawing* d, const se2arc_attributes* attr, double cx, double cy,
                           double r, double flatness, double tilt, double start, double sweep,
                           int32_t code) {
  if (const int rc = Refused(d, attr,
                             {{"cx", cx},
                              {"cy", cy},
                              {"r", r},
                              {"flatness", flatness},
                              {"tilt", tilt},
                              {"start", start},
                              {"sweep", sweep}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr, [&](TJGdata& s, auto... at) {
    s.A_SolidC(at..., cx, cy, r, flatness, tilt, start, sweep, code);
  });
}

// The signature is the same as that of se2arc_append_solid_sc; only the appender, A_SolidD, tells
// the two apart, so the compiler would not notice an exchange.
int se2arc_append_solid_se(se2arc_drawing* d, const se2arc_attributes* attr, double cx, double cy,
                           double r, double flatness, double tilt, double start, double sweep,
                           int32_t code) {
  if (const int rc = Refused(d, attr,
                             {{"cx", cx},
                              {"cy", cy},
                              {"r", r},
                              {"flatness", flatness},
                              {"tilt", tilt},
                              {"start", start},
                              {"sweep", sweep}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr, [&](TJGdata& s, auto... at) {
    s.A_SolidD(at..., cx, cy, r, flatness, tilt, start, sweep, code);
  });
}

// Here the last argument is a double, inner_r, so it joins the checked list. It is not compared
// with r before A_SolidO gets both.
int se2arc_append_solid_so(se2arc_drawing* d, const se2arc_attributes* attr, double cx, double cy,
                           double r, double flatness, double tilt, double start, double sweep,
                           double inner_r) {
  if (const int rc = Refused(d, attr,
                             {{"cx", cx},
                              {"cy", cy},
                              {"r", r},
                              {"flatness", flatness},
                              {"tilt", tilt},
                              {"start", start},
                              {"sweep", sweep},
                              {"inner_r", inner_r}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr, [&](TJGdata& s, auto... at) {
    s.A_SolidO(at..., cx, cy, r, flatness, tilt, start, sweep, inner_r);
  });
}

// Takes and checks the same values as se2arc_append_solid_so and differs only in calling A_SolidG.
int se2arc_append_solid_sg(se2arc_drawing* d, const se2arc_attributes* attr, double cx, double cy,
                           double r, double flatness, double tilt, double start, double sweep,
                           double inner_r) {
  if (const int rc = Refused(d, attr,
                             {{"cx", cx},
                              {"cy", cy},
                              {"r", r},
                              {"flatness", flatness},
                              {"tilt", tilt},
                              {"start", start},
                              {"sweep", sweep},
                              {"inner_r", inner_r}});
      rc != SE2ARC_OK)
    return rc;
  return Append(d, attr, [&](TJGdata& s, auto... at) {
    s.A_SolidG(at..., cx, cy, r, flatness, tilt, start, sweep, inner_r);
  });
}

}  // extern "C"
