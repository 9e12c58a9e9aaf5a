// libFuzzer target for the writing side: each input is a sequence of calls of
// the attribute setters, the appenders (both overloads), the S_ commands and
// SendMem, with texts that hold CR, LF, NUL and lone surrogates or are taken
// from the store itself, with NaN, infinities, huge and tiny numbers, counts
// set outside their lists and overrides in and out of range. The drawing is
// then re-emitted (plain or grouped), the queue edited (lines replaced, the
// queue cut short) with what is left of the input, its saved bytes made in
// memory and read back.
//
// Checks: no crash or sanitizer report; the bytes hold no empty line and no
// line break or NUL inside a line, one line per queued line; and reading
// them gives the same entities, kind for kind, as the queued lines give when
// they are parsed one by one. A share of the inputs is also saved to a real
// file, which must hold exactly those bytes. A copy of the queue holds the
// same lines, and every view of the store covers its list's counted entries
// however wrong a count was set.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "ListGrowth.h"
#include "TJGdataProbe.h"
#include "TempFileStreams.h"

namespace {

using JwwGaibu::ForEachKind;
using JwwGaibu::TJGdata;
using JwwGaibu::TJwwEntAttr;

constexpr int kMaxCalls = 160;
constexpr std::size_t kMaxTextLength = 24;

std::filesystem::path OutputFileName() {
  std::error_code error;
  std::filesystem::path folder = "/dev/shm";
  if (!std::filesystem::is_directory(folder, error))
    folder = std::filesystem::temp_directory_path();
  return folder / ("se2arc-writer-fuzz-" + std::to_string(getpid()) + ".txt");
}

const std::filesystem::path& OutputFile() {
  static const std::filesystem::path file = [] {
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove(OutputFile(), error);
    });
    return OutputFileName();
  }();
  return file;
}

class Calls {
 public:
  Calls(FuzzedDataProvider& in, TJGdata& d) : in_(in), d_(d) {}

  double Real() {
    constexpr double kSpecial[] = {0.0,
                                   -0.0,
                                   1.0,
                                   -1.0,
                                   0.5,
                                   10.0,
                                   100.0,
                                   1e-10,
                                   1.0000000001e-10,
                                   5e-11,
                                   std::numbers::pi,
                                   -std::numbers::pi / 2,
                                   1e15,
                                   999999999999999.5,
                                   1e308,
                                   -1e308,
                                   1e-320,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
    constexpr int kCount = static_cast<int>(std::size(kSpecial));
    const int pick = in_.ConsumeIntegralInRange<int>(0, kCount + 1);
    if (pick < kCount) return kSpecial[pick];
    if (pick == kCount) return in_.ConsumeIntegralInRange<int>(-50, 50);
    return in_.ConsumeFloatingPoint<double>();
  }

  int32_t Int() {
    constexpr int32_t kSpecial[] = {-7,
                                    -3,
                                    -1,
                                    0,
                                    1,
                                    2,
                                    5,
                                    9,
                                    10,
                                    11,
                                    15,
                                    16,
                                    100,
                                    255,
                                    256,
                                    1000,
                                    1001,
                                    std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max()};
    constexpr int kCount = static_cast<int>(std::size(kSpecial));
    const int pick = in_.ConsumeIntegralInRange<int>(0, kCount);
    if (pick < kCount) return kSpecial[pick];
    return in_.ConsumeIntegral<int32_t>();
  }

  TJwwEntAttr Attr() { return {Int(), Int(), Int(), Int(), Int(), Int(), Int()}; }

  // A text made here, or one that lives in the store: the view then points
  // into a list that the call may grow.
  std::u16string_view Text() {
    switch (in_.ConsumeIntegralInRange<int>(0, 5)) {
      case 0:
        if (d_.EntTextN > 0 && static_cast<std::size_t>(d_.EntTextN) <= d_.EntText.size())
          return d_.EntText[Index(d_.EntTextN)].st;
        break;
      case 1:
        if (d_.EntDimN > 0 && static_cast<std::size_t>(d_.EntDimN) <= d_.EntDim.size())
          return d_.EntDim[Index(d_.EntDimN)].txt.st;
        break;
      case 2:
        if (d_.t_MemN > 0 && static_cast<std::size_t>(d_.t_MemN) <= d_.t_Mem.size()) {
          own_ = d_.t_Mem[Index(d_.t_MemN)];
          return own_;
        }
        break;
      case 3:
        return JwwGaibu::TJGdataProbe(d_).w_Font();
      default:
        break;
    }
    constexpr char16_t kUnits[] = {u'a',
                                   u'Z',
                                   u'0',
                                   u' ',
                                   u'"',
                                   u'\r',
                                   u'\n',
                                   u'\0',
                                   u'\u3000',
                                   u'円',
                                   u'²',
                                   u'é',
                                   char16_t{0xD800},
                                   char16_t{0xDC00},
                                   u'\uFFFF',
                                   u'\t'};
    const std::size_t length = in_.ConsumeIntegralInRange<std::size_t>(0, kMaxTextLength);
    own_.clear();
    for (std::size_t i = 0; i < length && in_.remaining_bytes() > 0; ++i)
      own_.push_back(kUnits[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(kUnits) - 1)]);
    return own_;
  }

  // Sets one of the public counts to a value in or out of its list's range.
  void WrongCount() {
    std::vector<int32_t*> counts{&d_.EntN, &d_.t_MemN, &d_.t_PLineN};
    ForEachKind([&](auto kind) { counts.push_back(&(d_.*decltype(kind)::kCount)); });
    *counts[in_.ConsumeIntegralInRange<std::size_t>(0, counts.size() - 1)] = Int();
  }

  void One() {
    TJGdata& d = d_;
    switch (in_.ConsumeIntegralInRange<int>(0, 44)) {
      // Attribute setters for appended entities.
      case 0:
        d.A_LGrp(Int());
        break;
      case 1:
        d.A_Lay(Int());
        break;
      case 2:
        d.A_Col(Int(), Int());
        break;
      case 3:
        d.A_Ltp(Int(), Int());
        break;
      case 4:
        d.A_Wid(Int());
        break;
      case 5:
        d.A_Mjs(Int(), Real(), Real(), Real(), Int(), Int());
        break;
      case 6:
        d.A_Mbs(Int());
        break;
      case 7:
        d.A_Font(Text());
        break;
      case 8:
        d.A_PCol(Int(), Int());
        break;
      case 9:
        in_.ConsumeBool() ? d.A_SColRGB(Int(), Int(), Int()) : d.A_SCol(Int());
        break;
      case 10:
        d.A_Attr(Int());
        break;
      // Appenders, plain or with attributes.
      case 11:
        in_.ConsumeBool() ? d.A_Line(Real(), Real(), Real(), Real())
                          : d.A_Line(Attr(), Real(), Real(), Real(), Real());
        break;
      case 12:
        in_.ConsumeBool() ? d.A_Ten(Real(), Real()) : d.A_Ten(Attr(), Real(), Real());
        break;
      case 13:
        in_.ConsumeBool() ? d.A_Mark(Real(), Real(), Real(), Real(), Int())
                          : d.A_Mark(Attr(), Real(), Real(), Real(), Real(), Int());
        break;
      case 14:
        in_.ConsumeBool() ? d.A_Circle(Real(), Real(), Real())
                          : d.A_Circle(Attr(), Real(), Real(), Real());
        break;
      case 15:
        in_.ConsumeBool() ? d.A_Arc(Real(), Real(), Real(), Real(), Real(), Real(), Real())
                          : d.A_Arc(Attr(), Real(), Real(), Real(), Real(), Real(), Real(), Real());
        break;
      case 16: {
        const TJwwEntAttr at = Attr();
        const int32_t no = Int();
        const double x = Real(), y = Real(), dx = Real(), dy = Real();
        in_.ConsumeBool() ? d.A_Text(no, x, y, dx, dy, Text())
                          : d.A_Text(at, no, x, y, dx, dy, Text());
        break;
      }
      case 17: {
        const TJwwEntAttr at = Attr();
        const double v[8] = {Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real()};
        in_.ConsumeBool() ? d.A_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], Text())
                          : d.A_Dim(at, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], Text());
        break;
      }
      case 18:
        in_.ConsumeBool() ? d.A_Solid2(Real(), Real(), Real(), Real())
                          : d.A_Solid2(Attr(), Real(), Real(), Real(), Real());
        break;
      case 19:
        in_.ConsumeBool() ? d.A_Solid3(Real(), Real(), Real(), Real(), Real(), Real())
                          : d.A_Solid3(Attr(), Real(), Real(), Real(), Real(), Real(), Real());
        break;
      case 20:
        in_.ConsumeBool()
            ? d.A_Solid4(Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real())
            : d.A_Solid4(Attr(), Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real());
        break;
      case 21:
        in_.ConsumeBool()
            ? d.A_SolidC(Real(), Real(), Real(), Real(), Real(), Real(), Real(), Int())
            : d.A_SolidC(Attr(), Real(), Real(), Real(), Real(), Real(), Real(), Real(), Int());
        break;
      case 22:
        in_.ConsumeBool()
            ? d.A_SolidD(Real(), Real(), Real(), Real(), Real(), Real(), Real(), Int())
            : d.A_SolidD(Attr(), Real(), Real(), Real(), Real(), Real(), Real(), Real(), Int());
        break;
      case 23:
        in_.ConsumeBool()
            ? d.A_SolidO(Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real())
            : d.A_SolidO(Attr(), Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real());
        break;
      case 24:
        in_.ConsumeBool()
            ? d.A_SolidG(Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real())
            : d.A_SolidG(Attr(), Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real());
        break;
      // Commands written at once.
      case 25:
        d.S_LGrp(Int());
        d.S_Lay(Int());
        break;
      case 26:
        d.S_Col(Int(), Int());
        d.S_Ltp(Int(), Int());
        d.S_Wid(Int());
        break;
      case 27:
        d.S_Mjs(Int(), Real(), Real(), Real(), Int(), Int());
        d.S_Mbs(Int());
        break;
      case 28:
        d.S_Font(Text());
        break;
      case 29:
        d.S_PCol(Int(), Int());
        d.S_SCol(Int());
        d.S_SColRGB(Int(), Int(), Int());
        break;
      case 30:
        in_.ConsumeBool() ? d.S_Attr(Int()) : d.S_Attr(Int(), Int(), Int(), Int(), Int());
        break;
      case 31:
        d.S_Line(Real(), Real(), Real(), Real());
        break;
      case 32:
        d.S_Ten(Real(), Real());
        d.S_Mark(Real(), Real(), Real(), Real(), Int());
        break;
      case 33:
        d.S_Circle(Real(), Real(), Real());
        d.S_Arc(Real(), Real(), Real(), Real(), Real(), Real(), Real());
        break;
      case 34: {
        const int32_t no = Int();
        const double x = Real(), y = Real(), dx = Real(), dy = Real();
        d.S_Text(no, x, y, dx, dy, Text());
        break;
      }
      case 35: {
        const double v[8] = {Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real()};
        d.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], Text());
        break;
      }
      case 36:
        d.S_Solid4(Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real());
        break;
      case 37:
        d.S_SolidC(Real(), Real(), Real(), Real(), Real(), Real(), Real(), Int());
        d.S_SolidO(Real(), Real(), Real(), Real(), Real(), Real(), Real(), Real());
        break;
      case 38:
        d.S_PLineSet(Real(), Real(), Real(), Real());
        break;
      case 39:
        in_.ConsumeBool() ? d.S_PLine() : d.S_PLineReset();
        break;
      case 40:
        d.S_Comment(Text());
        break;
      case 41:
        d.SendMem(std::u16string(Text()));
        break;
      case 42:
        d.S_Area();
        break;
      case 43:
        WrongCount();
        break;
      // Crosses a growth step of the text list and the queue, where a text
      // taken from the store would move under a call that reads it late.
      // The step is the build's own: a few entries in the fuzz build, so
      // that such an input costs no more than another.
      case 44:
        if (!grown_) {
          grown_ = true;
          const auto step = static_cast<int32_t>(JwwGaibu::ListGrowth::kStep);
          while (d.EntTextN >= 0 && d.EntTextN < step) d.A_Text(0, 0, 0, 1, 0, u"t");
        }
        break;
    }
  }

  void Reemit() {
    const int32_t a[8] = {Int(), Int(), Int(), Int(), Int(), Int(), Int(), Int()};
    if (in_.ConsumeBool()) {
      d_.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    } else {
      d_.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    }
  }

  // What a transformation may do to its output before the save: replace a
  // queued line (with any text, one holding a line break or nothing too), or
  // cut the queue short and its count with it.
  void EditQueue() {
    JwwGaibu::LineQueue& queue = d_.t_Mem;
    const auto slot = in_.ConsumeIntegralInRange<std::size_t>(0, queue.size() - 1);
    if (in_.ConsumeBool()) {
      queue[slot] = Text();
      return;
    }
    queue.resize(slot);
    if (d_.t_MemN > static_cast<int32_t>(slot)) d_.t_MemN = static_cast<int32_t>(slot);
  }

 private:
  std::size_t Index(int32_t count) {
    return in_.ConsumeIntegralInRange<std::size_t>(0, static_cast<std::size_t>(count) - 1);
  }

  FuzzedDataProvider& in_;
  TJGdata& d_;
  std::u16string own_;
  bool grown_ = false;
};

std::string ReadBytes(const std::filesystem::path& fn) {
  std::ifstream in(fn, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One line per queued line (or the single "hq"), each ended by CR LF, none
// empty, none holding a CR, LF or NUL of its own.
void CheckLines(const std::string& bytes, std::size_t queued) {
  std::size_t lines = 0;
  std::size_t start = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos || end == start) std::abort();
    const std::string_view line(bytes.data() + start, end - start);
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) std::abort();
    ++lines;
    start = end + 2;
  }
  if (lines != std::max<std::size_t>(queued, 1)) std::abort();
}

// The kinds of the order list, in order.
std::u16string Kinds(const TJGdata& d) {
  std::u16string kinds;
  const auto used = std::min(static_cast<std::size_t>(std::max(d.EntN, 0)), d.EntNo.size());
  for (std::size_t i = 0; i < used; ++i) kinds.push_back(static_cast<char16_t>(d.EntNo[i].yn));
  return kinds;
}

// A view over a list's counted entries starts at the list and holds the
// count clamped to the list, whatever a caller set the count to.
template <typename View, typename List>
void CheckView(View view, const List& list, int32_t count) {
  const auto expected = static_cast<std::size_t>(std::clamp<int64_t>(
      count, 0, static_cast<int64_t>(std::min<std::size_t>(list.size(), INT32_MAX / 2))));
  if (view.data() != list.data() || view.size() != expected) std::abort();
}

// Every view of the store, mutable and const.
void CheckViews(TJGdata& d) {
  const TJGdata& c = d;
  CheckView(d.Order(), d.EntNo, d.EntN);
  CheckView(c.Order(), d.EntNo, d.EntN);
  CheckView(d.Lines(), d.EntLine, d.EntLineN);
  CheckView(c.Lines(), d.EntLine, d.EntLineN);
  CheckView(d.Circles(), d.EntCirc, d.EntCircN);
  CheckView(c.Circles(), d.EntCirc, d.EntCircN);
  CheckView(d.Arcs(), d.EntArc, d.EntArcN);
  CheckView(c.Arcs(), d.EntArc, d.EntArcN);
  CheckView(d.Texts(), d.EntText, d.EntTextN);
  CheckView(c.Texts(), d.EntText, d.EntTextN);
  CheckView(d.Points(), d.EntPnt, d.EntPntN);
  CheckView(c.Points(), d.EntPnt, d.EntPntN);
  CheckView(d.Marks(), d.EntMark, d.EntMarkN);
  CheckView(c.Marks(), d.EntMark, d.EntMarkN);
  CheckView(d.Dimensions(), d.EntDim, d.EntDimN);
  CheckView(c.Dimensions(), d.EntDim, d.EntDimN);
  CheckView(d.Blocks(), d.EntBlk, d.EntBlkN);
  CheckView(c.Blocks(), d.EntBlk, d.EntBlkN);
  CheckView(d.Solids2(), d.EntSld2, d.EntSld2N);
  CheckView(c.Solids2(), d.EntSld2, d.EntSld2N);
  CheckView(d.Solids3(), d.EntSld3, d.EntSld3N);
  CheckView(c.Solids3(), d.EntSld3, d.EntSld3N);
  CheckView(d.Solids4(), d.EntSld4, d.EntSld4N);
  CheckView(c.Solids4(), d.EntSld4, d.EntSld4N);
  CheckView(d.SolidsC(), d.EntSldC, d.EntSldCN);
  CheckView(c.SolidsC(), d.EntSldC, d.EntSldCN);
  CheckView(d.SolidsE(), d.EntSldE, d.EntSldEN);
  CheckView(c.SolidsE(), d.EntSldE, d.EntSldEN);
  CheckView(d.SolidsO(), d.EntSldO, d.EntSldON);
  CheckView(c.SolidsO(), d.EntSldO, d.EntSldON);
  CheckView(d.SolidsG(), d.EntSldG, d.EntSldGN);
  CheckView(c.SolidsG(), d.EntSldG, d.EntSldGN);
  CheckView(d.PolylineSegments(), d.t_PLine, d.t_PLineN);
  CheckView(c.PolylineSegments(), d.t_PLine, d.t_PLineN);
}

// A line as the save writes it: a replaced line may hold a CR, LF or NUL,
// which the save writes as a space, as Push stores it.
std::u16string AsSaved(std::u16string line) {
  std::replace_if(
      line.begin(), line.end(), [](char16_t c) { return c == u'\r' || c == u'\n' || c == 0; },
      u' ');
  return line;
}

// One input in sixteen, picked by its content so that a run repeats.
bool TakesFilePath(const uint8_t* data, std::size_t size) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash % 16 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  TJGdata d;
  d.MojiCode = in.ConsumeBool();
  d.S_Init();
  Calls calls(in, d);
  for (int i = 0; i < kMaxCalls && in.remaining_bytes() > 0; ++i) calls.One();
  CheckViews(d);
  calls.Reemit();
  // After the re-emission, so that the calls before it read as they did
  // before the queue could be edited.
  while (in.remaining_bytes() > 0 && !d.t_Mem.empty()) calls.EditQueue();

  const std::string saved = JwwGaibu::TempFileStreams::SavedBytes(d);
  // Slots a wrong count took in without a line are not written.
  const std::size_t used =
      std::min(static_cast<std::size_t>(std::max(d.t_MemN, 0)), d.t_Mem.size());
  std::size_t queued = 0;
  for (std::size_t i = 0; i < used; ++i) queued += d.t_Mem[i].str().empty() ? 0 : 1;
  CheckLines(saved, queued);
  if (TakesFilePath(data, size)) {
    if (!d.SaveTempFile(OutputFile()) || ReadBytes(OutputFile()) != saved) std::abort();
  }

  TJGdata readBack;
  JwwGaibu::TempFileStreams::Read(readBack, saved);
  TJGdata fromLines;
  JwwGaibu::TJGdataProbe parse(fromLines);
  for (std::size_t i = 0; i < used; ++i) parse.ParseTempLine(AsSaved(d.t_Mem[i]));
  if (Kinds(readBack) != Kinds(fromLines)) std::abort();

  // A copy of the queue, made or assigned, holds the same lines.
  const JwwGaibu::LineQueue copy(d.t_Mem);
  JwwGaibu::LineQueue assigned;
  assigned = copy;
  if (copy.size() != d.t_Mem.size() || assigned.size() != d.t_Mem.size()) std::abort();
  for (std::size_t i = 0; i < d.t_Mem.size(); ++i) {
    const std::u16string line = std::as_const(d.t_Mem)[i];
    if (copy[i] != line || assigned[i] != line) std::abort();
  }
  return 0;
}
