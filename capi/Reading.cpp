// Opening, reading and closing a drawing, the read's report and the header
// facts.
#include <algorithm>
#include <filesystem>
#include <string>

#include "Drawing.h"
#include "Utf8.h"

using Se2arcC::Fail;
using Se2arcC::Guarded;
using Se2arcC::NoHandle;

namespace {

int32_t EncodingCode(MyFunc::TextEncoding encoding) {
  switch (encoding) {
    case MyFunc::TextEncoding::Ansi:
      return SE2ARC_ENCODING_ANSI;
    case MyFunc::TextEncoding::Utf8:
      return SE2ARC_ENCODING_UTF8;
    case MyFunc::TextEncoding::Utf16LE:
      return SE2ARC_ENCODING_UTF16LE;
    case MyFunc::TextEncoding::Utf16BE:
      return SE2ARC_ENCODING_UTF16BE;
  }
  return SE2ARC_ENCODING_ANSI;
}

// Makes messages of the form "path: cause", with the path in the caller's own bytes.
int FailOnFile(const se2arc_drawing* d, int code, std::string_view path, std::string_view cause) {
  std::string message(path);
  message += ": ";
  message += cause;
  return Fail(d, code, message);
}

// Copies as many values as both sides have: a list of 10 into an array of 16 fills the first 10
// and leaves the other 6 as they were, which is zero in a header that starts out zeroed.
template <std::size_t N, typename List>
void CopyInts(int32_t (&out)[N], const List& list) {
  const std::size_t n = std::min(N, list.size());
  std::copy_n(list.begin(), n, out);
}

}  // namespace

namespace Se2arcC {

// A UTF-8 path argument as the system's path; nothing when it is not UTF-8
// or holds a NUL.
std::optional<std::filesystem::path> PathArgument(const char* path, std::size_t len) {
  auto text = TextArgument(path, len);
  // A NUL inside the path would end it early for the system, which could then open a different
  // file from the one named, so such a path is refused along with an empty one.
  if (!text || text->empty() || text->find(u'\0') != std::u16string::npos) return std::nullopt;
  // Built from UTF-16 rather than from the caller's bytes, because a path made from plain chars
  // would be read in the system's narrow encoding on Windows.
  return std::filesystem::path(*text);
}

}  // namespace Se2arcC

extern "C" {

int se2arc_open(se2arc_drawing** out) {
  if (out == nullptr) return Fail(nullptr, SE2ARC_MISUSE, "no place for the drawing");
  *out = nullptr;
  // Guarded needs a drawing to put its message on, and here there is none yet, so the exception is
  // caught by hand. The caller's pointer is already NULL by then and can go to se2arc_close, since
  // deleting NULL does nothing.
  try {
    *out = new se2arc_drawing();
    return SE2ARC_OK;
  } catch (...) {
    return SE2ARC_NOMEM;
  }
}

void se2arc_close(se2arc_drawing* d) { delete d; }

int se2arc_clear(se2arc_drawing* d) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    // Made before anything is changed, so that running out of memory here leaves the old records
    // and report in place.
    auto fresh = std::make_unique<JwwGaibu::TJGdata>();
    d->store = std::move(fresh);
    d->report = {};
    // The pools hold texts of the store just replaced; without this the next bulk call would hand
    // out the old drawing's texts.
    d->RecordsChanged();
    return SE2ARC_OK;
  });
}

int se2arc_read(se2arc_drawing* d, const char* path, size_t path_len) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    const auto fn = Se2arcC::PathArgument(path, path_len);
    if (!fn) return Fail(d, SE2ARC_MISUSE, "the path is empty or not UTF-8");
    const std::string_view name(path, path_len);
    // The read goes into a copy, so that a read that stops midway leaves the
    // drawing as it was rather than holding the file's first part.
    auto next = std::make_unique<JwwGaibu::TJGdata>(*d->store);
    next->OpenTempFile(*fn);
    // Refers into the new store, not the drawing's, so every check up to the swap looks at this
    // read alone.
    const MyFunc::LineReadResult& result = next->TempFileRead;
    if (result.fault != MyFunc::FileFault::None)
      return FailOnFile(d, Se2arcC::FaultCode(result.fault), name,
                        MyFunc::FileFaultText(result.fault));
    // A file cut by a NUL was opened and read without a fault, so it needs its own test; accepting
    // it would pass off part of a drawing as the whole.
    if (result.cutByNul) return FailOnFile(d, SE2ARC_CUT, name, MyFunc::NotWholeText(result));
    // From here on nothing returns early: report, store and pools change together, after both
    // checks have passed. A failed read leaves the report of the last good one.
    d->report.encoding = EncodingCode(result.encoding);
    d->report.replaced_bytes = result.replacedBytes ? 1 : 0;
    d->report.from_host = next->TempFileFromHost ? 1 : 0;
    d->store = std::move(next);
    d->RecordsChanged();
    return SE2ARC_OK;
  });
}

int se2arc_read_report_get(const se2arc_drawing* d, se2arc_read_report* out) {
  if (d == nullptr) return NoHandle();
  if (out == nullptr) return Fail(d, SE2ARC_MISUSE, "no place for the report");
  *out = d->report;
  return SE2ARC_OK;
}

int se2arc_header_get(const se2arc_drawing* d, se2arc_header* out) {
  if (d == nullptr) return NoHandle();
  if (out == nullptr) return Fail(d, SE2ARC_MISUSE, "no place for the header");
  const JwwGaibu::TJGdata& s = *d->store;
  // Filled in a zeroed local and copied out at the end, so places the store has no value for read
  // as 0.
  se2arc_header h{};
  // Copies the whole list with no bound, unlike CopyInts, so the C array must have at least as
  // many places as the store's list. The same holds for the text kinds below.
  std::copy(s.LGrpScale.begin(), s.LGrpScale.end(), h.layer_group_scale);
  h.paper_width = s.ZumenXsize;
  h.paper_height = s.ZumenYsize;
  h.axis_angle = s.Jikukaku;
  h.area_x1 = s.AreaX1;
  h.area_y1 = s.AreaY1;
  h.area_x2 = s.AreaX2;
  h.area_y2 = s.AreaY2;
  h.current_layer_group = s.CurLGrp;
  h.current_layer = s.CurLay;
  h.current_colour = s.CurCol;
  h.current_line_type = s.CurLtp;
  h.current_width = s.CurWid;
  h.current_text_kind = s.CurMjs;
  h.current_text_width = s.CurMjsW;
  h.current_text_height = s.CurMjsH;
  h.current_text_spacing = s.CurMjsD;
  h.current_text_colour = s.CurMjsC;
  CopyInts(h.layer_group_state, s.LGrpStat);
  CopyInts(h.layer_state, s.LayStat);
  for (std::size_t k = 0; k < s.Mojisyu.size(); ++k) {
    const JwwGaibu::TJwwMojisyu& kind = s.Mojisyu[k];
    h.text_kinds[k] = {kind.MjsW, kind.MjsH, kind.MjsD, kind.MjsC};
  }
  // Stops at 100 points or at the list's end, whichever comes first. The count given below is the
  // store's own IPointN, not the number copied here.
  const std::size_t points = std::min<std::size_t>(100, s.IPoints.size());
  for (std::size_t i = 0; i < points; ++i) {
    const JwwGaibu::TJwwIndPoint& p = s.IPoints[i];
    h.indicated_points[i] = {p.flg ? 1 : 0, p.sta, p.x, p.y};
  }
  h.indicated_point_count = s.IPointN;
  h.has_widths = s.WidF ? 1 : 0;
  h.has_bz = s.Zusun ? 1 : 0;
  h.utf8 = s.MojiCode ? 1 : 0;
  *out = h;
  return SE2ARC_OK;
}

int se2arc_layer_group_name(const se2arc_drawing* d, int32_t group, const char** text,
                            size_t* len) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    const auto& names = d->store->LGrpName;
    // The sign is tested before the cast, since -1 as an unsigned size would be a huge number.
    if (group < 0 || static_cast<std::size_t>(group) >= names.size())
      return Fail(d, SE2ARC_MISUSE, "layer group out of range 0 .. 15");
    return Se2arcC::HandOut(d, names[static_cast<std::size_t>(group)], text, len);
  });
}

int se2arc_layer_name(const se2arc_drawing* d, int32_t group, int32_t layer, const char** text,
                      size_t* len) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] {
    const auto& names = d->store->LayName;
    // Both numbers are tested on their own, because the sum alone would hide a mistake: group 0,
    // layer 17 gives index 17, which is the name of group 1, layer 1.
    if (group < 0 || group > 15 || layer < 0 || layer > 15)
      return Fail(d, SE2ARC_MISUSE, "layer group or layer out of range 0 .. 15");
    // Sixteen layers to a group, one group after the other: group 2, layer 3 is at 2 * 16 + 3 =
    // 35. The list may still be shorter than that, hence the next test.
    const auto index = static_cast<std::size_t>(group * 16 + layer);
    if (index >= names.size()) return Fail(d, SE2ARC_MISUSE, "no layer names");
    return Se2arcC::HandOut(d, names[index], text, len);
  });
}

int se2arc_drawing_file_name(const se2arc_drawing* d, const char** text, size_t* len) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] { return Se2arcC::HandOut(d, d->store->ZumenFile, text, len); });
}

int se2arc_current_font(const se2arc_drawing* d, const char** text, size_t* len) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] { return Se2arcC::HandOut(d, d->store->CurFont, text, len); });
}

}  // extern "C"
