// JwwGaibu: the drawing data store of an external transformation.
//
// TJGdata holds the host's transfer file JWC_TEMP.TXT as typed entity records
// in the order in which they were read, reads that file (OpenTempFile), writes
// command lines for the host (the S_ methods, SaveTempFile), re-emits the
// whole stored drawing (S_EntAll, S_EntAllp) and appends new entities (the A_
// methods). Portable C++20; the only file access goes through MyFunc.
//
// Conventions: every list has a count beside it named after it with N
// appended (EntLine / EntLineN); only entries 0 .. count - 1 are in use and a
// list's size() is its length, which grows in blocks of 1000 entries.
// Bad input is no error: degenerate input is skipped or refused, an
// out-of-range value falls back as each method says. The section "Errors"
// below says what returns false, what is refused and what throws.
//
// ---------------------------------------------------------------------------
// A program's course
// ---------------------------------------------------------------------------
//
//   OpenTempFile  read the host's file
//   A_ setters, A_ appenders     add entities (optional)
//   S_Init        always, once: after the read and the last A_ call, before
//                 the first S_ command
//   SendMem(kDeleteSelection)    when the program replaces the selection
//   S_EntAll / S_EntAllp, S_ commands
//   SaveTempFile  write the queue over the host's file
//
// A program that replaces the selection ("hd") takes the safe course
// instead: ReemitSelection (Reemission.h) with a choice per entity, and
// SaveSelection (SelectionSave.h), which refuses to save while any entity of
// the selection would be lost and leaves the file as it was. Before anything
// is queued, CannotBeWrittenBack tells what no re-emission can write back
// (block references), for the program to say so and write nothing.
//
// Why S_Init. The store keeps one set of working attribute fields (layer
// group, layer, colour, line type, width, text kind and size, base point,
// font, point colour, solid colour, each with a must-send flag), and they
// serve three roles in turn. While the file is read they are its current
// attributes, and the first line of each kind clears that kind's flag. The
// A_ setters then choose in them the attributes of the entities appended
// next. The S_ commands finally take them as the record of what the host
// has been told, and write an attribute line only where the value differs
// from it or its flag is set. S_Init switches them to that last role: every
// flag set, every value at its start. Without it the record still holds the
// file's last attributes with their flags cleared, so the first entities go
// out without the "lg", "ly", "lc", "lt" lines that equal them, and the host
// draws them on its own current layer, in its own colour: a wrong drawing
// and no error. After S_Init an A_ call would change the record again.
//
// What an appended entity takes. Until a setter changes them, the working
// fields hold what the read left: the attributes in effect at the file's
// end, those of its last entity (layer, colour, line type, text kind, ...),
// not the host's current settings. For
// those, call the setters with the Cur fields (A_LGrp(CurLGrp)) or with the
// host's own numbers in mode 1 (A_Col(0, 1): the current colour); that is
// the clean start, one setter per attribute (see examples/). One exception
// needs no setter: a line, circle, arc or dimension appended while the
// working colour is 10, the solids' RGB colour that an RGB solid read last
// leaves, takes the host's current colour CurCol, since the host draws no
// line in colour 10. The forms with an explicit TJwwEntAttr take it as given.
//
// ---------------------------------------------------------------------------
// Behaviour that surprises
// ---------------------------------------------------------------------------
//
// - The queue's slots are references: the non-const t_Mem[i] gives a
//   LineQueue::Line that remembers its slot, so
//     auto line = d.t_Mem[i];  line = u"x";
//   replaces slot i of the queue. For a copy of the text write
//   std::u16string line = d.t_Mem[i].
// - t_Mem has no iterators: walk it by index, 0 .. t_MemN - 1.
// - A UTF-16 file is answered in the ANSI code page: MojiCode is set for a
//   UTF-8 file only, and what the code page lacks is written "?".
// - Two tolerances. The reader takes two corners of an "sl" solid as one
//   when they differ by at most 1e-12: it only decides how many corners the
//   host's line has, and the host writes one point the same way each time.
//   The S_ commands and the appenders refuse geometry within 1E-10, what a
//   program's arithmetic leaves too small to draw. So a solid read with two
//   corners 1e-11 apart stays a four-corner solid in the store and is
//   written back as the triangle that S_Solid4 falls back to.
// - Threads. Each thread may use its own stores at the same time as the
//   others (reading, appending, writing, saving): the scratch buffers and the
//   code page converters are per thread, and copies of one store share only
//   immutable font names. One store may be read by several threads while
//   none changes it; any change (a read, an S_ or A_ call, a save, a line
//   given to a t_Mem slot) needs the caller's lock.
#pragma once

#include <se2arc/LineQueue.h>
#include <se2arc/ListCounts.h>
#include <se2arc/TextFile.h>

#include <array>
#include <climits>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace JwwGaibu {

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------
//
// Bad input is no error: a token that is not a number reads as 0, an unknown
// line is ignored, a degenerate entity is refused or skipped, a value out of
// range is clamped or falls back as each method says, and a count that a
// caller set outside its list is taken as the list's nearest end.
//
// False, never an exception:
//   OpenTempFile  the file was not read to its end; TempFileRead says why,
//                 memory that ran out included (OutOfMemory). The store then
//                 holds the file's first part: valid to destroy, to empty
//                 (DataInit) or to read into, never to write back as the
//                 whole selection.
//   SaveTempFile  the file was not replaced and is exactly as it was;
//                 TempFileSave says why (OutOfMemory included). The queue
//                 stays.
// Refused, never an exception: an appender (A_Line ... A_SolidG) that finds
// no memory refuses the call as it refuses degenerate geometry. The store
// stays exactly as it was; the list's count not growing is how a caller
// tells.
//
// std::bad_alloc (or std::length_error, for a list longer than a vector can
// be) when memory runs out, from everything else that allocates: the
// constructor, copies, DataInit, S_Init, A_Font, SendMem and every S_
// command, S_EntAll and S_EntAllp. A line is never dropped in silence, since
// the file would then command something else. After such an exception every
// list's count still lies within its list (a count grows only once its list
// has room), so the store may be destroyed, emptied or read into; but the
// queue may hold part of the output, and the writer's record of written
// attributes may be ahead of it. Never save that queue: empty it
// (StopJwwGaibu or DataInit) and queue the output anew, or write nothing. A
// program catches the exception at its own boundary and leaves the host's
// file as it was.

// ---------------------------------------------------------------------------
// A text that copies share
// ---------------------------------------------------------------------------

// An immutable text behind a shared pointer: copying it copies the pointer,
// never the characters. The font name of a text record is one; every text
// read after a font line shares that line's name, so a long name costs its
// size once, not once per text. It reads like the text it holds: it turns
// into a std::u16string_view or a const std::u16string&, compares with any
// text, and is assigned from one; assigning makes a new text and leaves the
// other copies as they were.
class SharedText {
 public:
  SharedText() = default;
  SharedText(std::u16string text)  // NOLINT: reads like the text it holds
      : text_(text.empty() ? nullptr : std::make_shared<const std::u16string>(std::move(text))) {}
  SharedText(std::u16string_view text) : SharedText(std::u16string(text)) {}  // NOLINT
  SharedText(const char16_t* text) : SharedText(std::u16string(text)) {}      // NOLINT

  const std::u16string& str() const { return text_ ? *text_ : Empty(); }
  operator const std::u16string&() const { return str(); }  // NOLINT
  operator std::u16string_view() const { return str(); }    // NOLINT
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }

  friend bool operator==(const SharedText& a, const SharedText& b) {
    return a.text_ == b.text_ || a.str() == b.str();
  }
  template <typename Text>
  requires(std::convertible_to<const Text&, std::u16string_view> &&
           !std::same_as<Text, SharedText>) friend bool
  operator==(const SharedText& a, const Text& b) {
    return a.str() == std::u16string_view(b);
  }

 private:
  static const std::u16string& Empty() {
    static const std::u16string empty;
    return empty;
  }
  std::shared_ptr<const std::u16string> text_;
};

// ---------------------------------------------------------------------------
// Format facts a program needs
// ---------------------------------------------------------------------------

// The first line of every transfer file the host writes. A file that still
// begins with it when the host reads it back means "nothing to do":
// SaveTempFile writes it alone when the queue is empty.
inline constexpr char16_t kHostFirstLine[] = u"hq";

// The command line that makes the host delete the entities it handed over.
// A program that replaces the selection queues it first and then writes
// back everything that is to stay (S_EntAll); without it the host keeps its
// entities and adds what is written.
inline constexpr char16_t kDeleteSelection[] = u"hd";

// The line colour under which a solid shows its own RGB colour, the Color
// field of its record (written "lc10 RGB"), instead of a line colour. A
// curve has no RGB colour: a program that turns such a solid into a curve
// chooses a line colour for it.
inline constexpr int32_t kSolidOwnColour = 10;

// ---------------------------------------------------------------------------
// Entity records
// ---------------------------------------------------------------------------

// The attributes every entity carries.
struct TJwwEntAttr {
  int32_t IPNo = 0;  // indicated point tied to the entity ("hhp"), 0 for none
  int32_t LGrp = 0;  // layer group
  int32_t Lay = 0;   // layer within the group
  int32_t Col = 0;   // colour code (point colour for points and marks)
  int32_t Ltp = 0;   // line-type code
  int32_t Wid = 0;   // line width
  int32_t Attr = 0;  // bits 1, 2, 4, 8, 16 for the lines "z1" .. "z5"
  bool operator==(const TJwwEntAttr&) const = default;
};

// Kind codes of the drawing-order list.
enum TJwwKind : int32_t {
  ykRemoved = 0,
  ykLine = 1,
  ykCircle = 2,
  ykArc = 3,
  ykText = 4,
  ykPoint = 5,
  ykMark = 6,
  ykDim = 7,
  ykBlock = 8,
  ykSolid2 = 9,
  ykSolid3 = 10,
  ykSolid4 = 11,
  ykSolidC = 12,  // "sc"
  ykSolidE = 13,  // "se", the circumference solid
  ykSolidO = 14,  // "so"
  ykSolidG = 15,  // "sg"
};

// One entry of the drawing-order list: kind and index into that kind's list.
struct TJwwEntNo {
  int32_t yn = 0;
  int32_t no = 0;
  bool operator==(const TJwwEntNo&) const = default;
};

struct TJwwIndPoint {
  bool flg = false;
  double x = 0, y = 0;
  int32_t sta = 0;  // 0 no mark, 1 "-", 2 "ln", 3 "ci", 4 "ch"
  bool operator==(const TJwwIndPoint&) const = default;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;  // polyline block number, 0 for a free line
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const TJwwEntLine&) const = default;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
  bool operator==(const TJwwEntCircle&) const = default;
};

// A "ci" line of seven values. Angles in degrees, counterclockwise from the
// x axis; an elliptic arc has flatness he (minor / major axis) and its major
// axis turned by ka.
struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
  double sa = 0, ea = 0;  // start and end angle
  double he = 0;          // flatness, 1 for a circular arc
  double ka = 0;          // tilt
  bool operator==(const TJwwEntArc&) const = default;
};

// A text. Its size and colour come from its text kind `cn`, which the host
// reads from the "cn" line before it (A_Mjs chooses it for appended texts):
// kinds 1 .. 10 are the entries of the host's text-kind table Mojisyu, kind
// 0 a free size with its own mw, mh, md and colour.
//
// `no` is something else: the keyword of the text's own line, which the
// store keeps so that a text is written back as it came. 0 "ch" is an
// ordinary text, the one a program makes (the `ano` argument of A_Text);
// 2 "cs" is the value of a dimension after its "msg" line; 1 "cv" and 3 .. 9
// "cr", "co", "cp", "ct", "ck", "cz", "c2" are the host's other text lines,
// which a program copies rather than makes.
//
// `cc` is the base point, the point of the text that lies at (x1, y1),
// numbered as the host numbers it: 0 bottom left, 1 bottom centre, 2 bottom
// right, 3 middle left, 4 centre, 5 middle right, 6 top left, 7 top centre,
// 8 top right.
//
// (x2, y2) is a vector along the text's base line. The host writes it as
// long as the drawn text ("ch 0 0 2750 0 ..." for a text 2750 wide), so its
// length is the text's length, not 1: take the direction from it with
// atan2(y2, x2). A program may give any vector of the direction it wants; it
// is written as given, and only a zero vector is refused.
struct TJwwEntText {
  TJwwEntAttr att;  // Col is the colour of the text kind
  int32_t no = 0;   // keyword: 0 ch, 1 cv, 2 cs, 3 cr, 4 co, 5 cp, 6 ct, 7 ck, 8 cz, 9 c2
  int32_t cc = 0;   // base point 0 .. 8
  int32_t cn = 0;   // text kind 1 .. 10, 0 for a free size
  double mw = 0, mh = 0, md = 0;  // character width, height, spacing: mm on paper
  double x1 = 0, y1 = 0;          // the base point
  double x2 = 0, y2 = 0;          // along the base line, as long as the text when read
  SharedText fo;                  // font name, shared with the texts of the same font line
  std::u16string st;              // the text
  bool operator==(const TJwwEntText&) const = default;
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
  bool operator==(const TJwwEntPnt&) const = default;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0;
  double bai = 0;  // size factor
  double ang = 0;
  int32_t cod = 0;
  bool operator==(const TJwwEntMark&) const = default;
};

struct TJwwEntDim {
  TJwwEntAttr att;  // the dimension's own attributes
  TJwwEntLine lin;  // the dimension line
  TJwwEntText txt;  // the value, always with no = 2
  bool operator==(const TJwwEntDim&) const = default;
};

// A block reference ("BL"). The host makes none from a command file:
// re-emission leaves every one out (BlockReference), and a program that
// writes "hd" makes the host delete it for good.
struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  std::u16string nam;
  bool operator==(const TJwwEntBlk&) const = default;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;  // the solid colour value of the "lc10" line
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const TJwwEntSld2&) const = default;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  bool operator==(const TJwwEntSld3&) const = default;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  bool operator==(const TJwwEntSld4&) const = default;
};

// "sc" and "se" solids: a solid of a circle, an ellipse or a part of one.
// Angles in radians, as the host writes them (unlike the arcs' degrees);
// the store never converts them. `fl` is the solid's code as written: the
// entity commands take 0, 5, 100 and -1 for "sc" and 0 and 100 for "se";
// re-emission writes a solid of another code back as the host wrote it. The
// conversion turns an "se" of code 100 and flatness 1 into a circle and
// every other into an arc.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0;
  double he = 0;  // flatness
  double ka = 0;  // tilt
  double sa = 0;  // start angle
  double da = 0;  // swept angle from sa
  int32_t fl = 0;
  bool operator==(const TJwwEntSldC&) const = default;
};

// "so" and "sg" solids: rings. Angles in radians, as for "sc". `ri` is the
// inner radius; the writer refuses a ring whose ri is not strictly between
// 1E-10 and cr - 1E-10; re-emission writes such a ring back as read.
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0;
  double he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;  // second radius
  bool operator==(const TJwwEntSldD&) const = default;
};

// One collected polyline segment.
struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const TJwwPLine&) const = default;
};

// One entry of the text-kind table: width, height and spacing of its
// characters in millimetres on paper (drawn at LGrpScale times that), and
// its colour code.
struct TJwwMojisyu {
  double MjsW = 0, MjsH = 0, MjsD = 0;
  int32_t MjsC = 0;
  bool operator==(const TJwwMojisyu&) const = default;
};

// ---------------------------------------------------------------------------
// A text's drawn length
// ---------------------------------------------------------------------------

// The length of the vector (x2, y2) that the host gives a text: the drawn
// length of its characters in drawing units, a full-width character `width`
// (the mw of its kind, millimetres on paper) long, a half-width one half of
// it (U+0020 .. U+007E, U+FF61 .. U+FF9F, as MyFunc::IsHalfWidthChar), with
// `spacing` (md) between two characters, all times the layer group's scale
// (100 at 1:100). The host draws a text to its vector's length, so a text
// written with a vector of (1, 0) shrinks to a dot; the direction is the
// program's choice. 0 for an empty text. The host's files agree with it: "ch 0 0 2750 0
// "2.800,4.200" for 11 half-width characters 2.5 wide at 1:200.
double TextVectorLength(std::u16string_view text, double width, double spacing, double scale);

// ---------------------------------------------------------------------------
// What re-emission left out
// ---------------------------------------------------------------------------

// Why S_EntAll or S_EntAllp wrote no entity line for an entity of the order
// list.
enum class LeftOutReason : int32_t {
  BlockReference,  // the host has no command that makes one
  Degenerate,      // a value that is not finite, which the host would read as
                   // 0 (degenerate geometry the host wrote is written back)
  CodeNotTaken,    // no longer left out: such a solid is written back as read
  NoRecord,        // the order entry names an index outside its kind's count
};
inline constexpr int32_t kLeftOutReasonCount = 4;

// How many entities of each kind the last S_EntAll or S_EntAllp left out,
// and why. Their attribute lines may still have been written before the
// entity was refused; the lines written are the same whether or not anybody
// reads this. Removed entries (kind 0) are no entities and are not counted.
struct ReemissionReport {
  // Per kind code 0 .. 15 and reason.
  std::array<std::array<int32_t, kLeftOutReasonCount>, 16> leftOut{};
  // Esc held down discarded the output: the counts go up to the stop.
  bool stoppedByEsc = false;

  int32_t Count(int32_t kind, LeftOutReason why) const {
    if (kind < 0 || kind >= static_cast<int32_t>(leftOut.size())) return 0;
    return leftOut[static_cast<std::size_t>(kind)][static_cast<std::size_t>(why)];
  }
  // Every entity left out, for whatever reason.
  int32_t Total() const {
    int32_t total = 0;
    for (const auto& kind : leftOut)
      for (int32_t n : kind) total += n;
    return total;
  }
  void Add(int32_t kind, LeftOutReason why) {
    if (kind < 0 || kind >= static_cast<int32_t>(leftOut.size())) return;
    ++leftOut[static_cast<std::size_t>(kind)][static_cast<std::size_t>(why)];
  }
  bool operator==(const ReemissionReport&) const = default;
};

// ---------------------------------------------------------------------------
// The store
// ---------------------------------------------------------------------------

class TJGdata {
 public:
  TJGdata();  // every field zero, false or empty, then DataInit
  virtual ~TJGdata();
  TJGdata(const TJGdata&) = default;
  TJGdata& operator=(const TJGdata&) = default;

  // --- The drawing's settings, as read ---------------------------------------
  bool MojiCode = false;                // the transfer file was UTF-8; so is the output
  MyFunc::LineReadResult TempFileRead;  // how the last OpenTempFile ended
  bool TempFileFromHost = false;        // its file began with kHostFirstLine
  MyFunc::SaveResult TempFileSave;      // how the last SaveTempFile ended
  double Jikukaku = 0;                  // axis angle ("hk")
  std::u16string ZumenFile;
  // Scale of each layer group ("hs"): 100 for 1:100, 1 when the file has
  // no "hs" line. Drawing units are paper millimetres times this.
  std::array<double, 16> LGrpScale{};
  double ZumenXsize = 0, ZumenYsize = 0;  // the sheet in mm ("hzs"), A0 without one
  std::array<TJwwMojisyu, 11> Mojisyu{};  // text kinds 1 .. 10; entry 0 unused
  std::array<int32_t, 356> RGB{};         // values of the "hrgb" line
  bool Zusun = false;                     // the file held a "bz" line
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;
  int32_t CurLGrp = 0, CurLay = 0, CurCol = 0, CurLtp = 0, CurWid = 0;
  int32_t CurMjs = 0;
  double CurMjsW = 0, CurMjsH = 0, CurMjsD = 0;
  int32_t CurMjsC = 0;
  std::u16string CurFont;
  std::vector<TJwwIndPoint> IPoints;  // 100 entries, 1 .. 99 used
  int32_t IPointN = 0;
  bool WidF = false;                     // the file held at least one "lw" line
  std::vector<int32_t> LGrpStat;         // 16
  std::vector<std::u16string> LGrpName;  // 16
  std::vector<int32_t> LayStat;          // 256, group * 16 + layer
  std::vector<std::u16string> LayName;   // 256

  // --- The entity lists ------------------------------------------------------
  int32_t EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  int32_t EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;  // the pending dimension line
  int32_t EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  int32_t EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  int32_t EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  int32_t EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  int32_t EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  int32_t EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  int32_t EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  int32_t EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  int32_t EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  int32_t EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  int32_t EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  int32_t EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;  // the circumference solids
  int32_t EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  int32_t EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;

  // One view per list over its counted entries, const and mutable, for a
  // range-for: for (const TJwwEntCircle& c : jg.Circles()). Walk these, not
  // the lists: a list grows in blocks of 1000 zeroed entries, so EntCirc of
  // a file with 3 circles holds 1000 records, 997 of them empty circles at
  // the origin. A view is valid until its list grows (an A_ call, a read).
  std::span<const TJwwEntNo> Order() const { return CountedPart(EntNo, EntN); }
  std::span<TJwwEntNo> Order() { return CountedPart(EntNo, EntN); }
  std::span<const TJwwEntLine> Lines() const { return CountedPart(EntLine, EntLineN); }
  std::span<TJwwEntLine> Lines() { return CountedPart(EntLine, EntLineN); }
  std::span<const TJwwEntCircle> Circles() const { return CountedPart(EntCirc, EntCircN); }
  std::span<TJwwEntCircle> Circles() { return CountedPart(EntCirc, EntCircN); }
  std::span<const TJwwEntArc> Arcs() const { return CountedPart(EntArc, EntArcN); }
  std::span<TJwwEntArc> Arcs() { return CountedPart(EntArc, EntArcN); }
  std::span<const TJwwEntText> Texts() const { return CountedPart(EntText, EntTextN); }
  std::span<TJwwEntText> Texts() { return CountedPart(EntText, EntTextN); }
  std::span<const TJwwEntPnt> Points() const { return CountedPart(EntPnt, EntPntN); }
  std::span<TJwwEntPnt> Points() { return CountedPart(EntPnt, EntPntN); }
  std::span<const TJwwEntMark> Marks() const { return CountedPart(EntMark, EntMarkN); }
  std::span<TJwwEntMark> Marks() { return CountedPart(EntMark, EntMarkN); }
  std::span<const TJwwEntDim> Dimensions() const { return CountedPart(EntDim, EntDimN); }
  std::span<TJwwEntDim> Dimensions() { return CountedPart(EntDim, EntDimN); }
  std::span<const TJwwEntBlk> Blocks() const { return CountedPart(EntBlk, EntBlkN); }
  std::span<TJwwEntBlk> Blocks() { return CountedPart(EntBlk, EntBlkN); }
  std::span<const TJwwEntSld2> Solids2() const { return CountedPart(EntSld2, EntSld2N); }
  std::span<TJwwEntSld2> Solids2() { return CountedPart(EntSld2, EntSld2N); }
  std::span<const TJwwEntSld3> Solids3() const { return CountedPart(EntSld3, EntSld3N); }
  std::span<TJwwEntSld3> Solids3() { return CountedPart(EntSld3, EntSld3N); }
  std::span<const TJwwEntSld4> Solids4() const { return CountedPart(EntSld4, EntSld4N); }
  std::span<TJwwEntSld4> Solids4() { return CountedPart(EntSld4, EntSld4N); }
  std::span<const TJwwEntSldC> SolidsC() const { return CountedPart(EntSldC, EntSldCN); }
  std::span<TJwwEntSldC> SolidsC() { return CountedPart(EntSldC, EntSldCN); }
  // The circumference solids ("se").
  std::span<const TJwwEntSldC> SolidsE() const { return CountedPart(EntSldE, EntSldEN); }
  std::span<TJwwEntSldC> SolidsE() { return CountedPart(EntSldE, EntSldEN); }
  std::span<const TJwwEntSldD> SolidsO() const { return CountedPart(EntSldO, EntSldON); }
  std::span<TJwwEntSldD> SolidsO() { return CountedPart(EntSldO, EntSldON); }
  std::span<const TJwwEntSldD> SolidsG() const { return CountedPart(EntSldG, EntSldGN); }
  std::span<TJwwEntSldD> SolidsG() { return CountedPart(EntSldG, EntSldGN); }
  std::span<const TJwwPLine> PolylineSegments() const { return CountedPart(t_PLine, t_PLineN); }
  std::span<TJwwPLine> PolylineSegments() { return CountedPart(t_PLine, t_PLineN); }

  // --- Reading ---------------------------------------------------------------
  // Reads the file into the store, after what it holds: code page 932,
  // UTF-8 or UTF-16 by its byte-order mark (MojiCode: it was UTF-8). A token
  // that is not a number reads as 0, an unknown line is ignored. True only
  // when every line of the file was read. The file streams in: it is never
  // held whole, and each line is stored as soon as it is complete.
  // TempFileRead tells how the read ended: a file that is missing or cannot
  // be opened leaves the store as it was, while a NUL byte before the end of
  // the file, a read error midway or memory that runs out leaves it holding
  // only the file's first part, which must not be written back as the whole.
  // Beyond its lines a read reports whether the file began with
  // kHostFirstLine as the host writes it (TempFileFromHost), and whether
  // decoding put a stand-in for bytes that named no character
  // (TempFileRead.replacedBytes: a Latin-1 or EUC-JP file read as code page
  // 932, "café" coming back "caf・"). Neither changes what is read.
  bool OpenTempFile(const std::filesystem::path& fn);

  // --- The store itself, and S_Init ------------------------------------------
  void DataInit();  // every field to its default, except RGB; every list emptied
  void DataFree();  // releases the lists; counts stay (the destructor's step)
  // Appends (kind, index) to the order list EntNo; not checked.
  void SetEntNo(int32_t a_yn, int32_t a_no);
  // The working attributes into `at`: IPNo, LGrp, Lay, Col, Ltp, Wid, Attr.
  void SetEntAttr(TJwwEntAttr& at) const;
  static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
  // Resets the writer's record of the last written attributes: every
  // must-send flag set, every value at its default. Leaves the next entity's
  // flags (z1..z5) and indicated point, and the polyline and dimension state.
  // Every program calls it once after the read and its last A_ call, before
  // the first S_ command (see "A program's course" above).
  void S_Init();

  // --- Writing: the queue and the file ---------------------------------------
  // Queues one command line as it is.
  void SendMem(std::u16string s);
  void S_Comment(std::u16string_view s);  // "h#" and the text
  void S_Area();                          // "hn" and the range AreaX1 .. AreaY2
  // Writes the queue over the file in one step, "hq" (nothing to do) when it
  // is empty: UTF-8 with its mark when MojiCode, else the ANSI code page; CR
  // LF after every line. True on success; a failed save leaves the file
  // exactly as it was, and TempFileSave says why it failed. The queue stays.
  // In a folder that takes no new file the file is overwritten in place (see
  // MyFunc::SaveTextFile): only a write that fails midway there leaves it
  // neither old nor new, and TempFileSave.damaged says so.
  bool SaveTempFile(const std::filesystem::path& fn);

  // The queued command lines, slots 0 .. t_MemN - 1 in the order of the
  // calls; the length grows in blocks of 1000 slots and spare slots are
  // empty. A caller may rely on size(), empty(), resize(n), reading a slot
  // as a text (std::u16string line = t_Mem[i]) and giving a slot a new line
  // (t_Mem[i] = u"..."); lines are stored compactly (see LineQueue.h), so a
  // slot is no std::u16string to point into, and `auto` keeps a reference
  // to the slot, not a copy.
  int32_t t_MemN = 0;
  LineQueue t_Mem;
  int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;  // collected polyline segments

  // --- Writing: attribute commands -------------------------------------------
  // Each writes its line only when the value differs from the one last
  // written or nothing of its kind has been written since S_Init, and then
  // records it. `mode` 1 maps the system's own numbering to the host's codes
  // (0 or less: the host's current value; 1 .. 9 as they are; colours from
  // 10 add 91; line types 10 .. 18 add 1, from 19 add 12); mode 0 takes
  // codes as given.
  //   S_Wid     written only when the host's file held a width line (WidF);
  //             -1 is the host's current width, outside 0 .. 30000 is 0.
  //   S_Mjs     a kind outside 0 .. 10 is the host's current kind (with its
  //             free size and colour when that is 0); kind 0 writes
  //             "cn0 mw mh md col".
  //   S_Mbs     outside 0 .. 8 is 0.
  //   S_Font    an empty name or "<>" is the host's current font.
  //   S_SCol    a solid colour value, "lc10 value" (line colour 10 with an
  //             RGB value); outside 0 .. 0xFFFFFF is 0. S_SColRGB: components
  //             outside 0 .. 255 are 0.
  //   S_Attr    the flag lines "z1" .. "z5" for the next entity only, never
  //             suppressed; "z5" wins over "z4".
  void S_LGrp(int32_t lgrp);
  void S_Lay(int32_t lay);
  void S_Col(int32_t col, int32_t mode);
  void S_Ltp(int32_t ltp, int32_t mode);
  void S_Wid(int32_t wid);
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void S_Mbs(int32_t mbs);
  void S_Font(std::u16string_view fnt);
  void S_PCol(int32_t col, int32_t mode);
  void S_SCol(int32_t col);
  void S_SColRGB(int32_t r, int32_t g, int32_t b);
  void S_Attr(int32_t att);
  void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
  void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);

  // --- Writing: entity commands ----------------------------------------------
  // One entity line each (three for a dimension), in the attributes written
  // before it; no attribute line. A degenerate entity writes nothing (zero
  // tolerance 1E-10), and neither does any call with a real argument that is
  // not finite (NaN, ±inf: the host would read it as 0):
  //   S_Line, S_Solid2, S_Solid3   coinciding points
  //   S_Solid4    coinciding corners: the triangle that remains, or nothing
  //   S_Circle, S_Arc              radius at most 1E-10; S_Arc also flatness 0
  //   S_Text      text vector (x2, y2) zero, or a text of blanks only; a code
  //               `no` outside 0 .. 9 writes "ch"
  //   S_Dim       coinciding line ends or a zero text vector; a blank text is
  //               replaced by the measured length
  //   S_Mark      a code outside -7 .. 11 is -3, a scale of 0 is 1
  //   S_Ten       only for a value that is not finite
  //   S_SolidC, S_SolidD ("se")    no radius, flatness 0, or a code other than
  //               0, 5, 100, -1 (S_SolidD: 0, 100)
  //   S_SolidO, S_SolidG           also an inner radius not strictly between
  //               1E-10 and r - 1E-10
  // Polylines: S_PLineSet collects segments, S_PLine writes them (one alone
  // as a line, more between "pl" and "#"), S_PLineReset empties the buffer.
  void S_Line(double x1, double y1, double x2, double y2);
  void S_Ten(double x, double y);
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, std::u16string_view m);
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_PLineStart();
  void S_PLineEnd();
  void S_PLine();
  void S_PLineReset();
  void S_PLineSet(double px1, double py1, double px2, double py2);

  // --- Re-emission of the stored drawing -------------------------------------
  // Queues every stored entity in the order list's order: the attribute
  // lines it needs, then its entity command; "bz" first when the file had
  // one; the host's current layer group and layer last. Removed entries and
  // block references are not written. Holding Esc (polled every hundredth
  // entity) discards the whole queue; only the closing layer lines follow.
  // The caller queues kDeleteSelection first when the host is to delete its
  // selection.
  // The overrides, -1 for the entity's own value (a1, a2: any value outside
  // 0 .. 15): a1 layer group, a2 layer, a3 colour (the point colour of points
  // and marks; for solids 10 means the solid colour a8, which is used only
  // then), a4 line type, a5 width, a6 text colour (switches texts to the free
  // size, keeping their own character size), a7 text base point, a8 the
  // RGB value (r + 256 g + 65536 b) that a3 = 10 gives every solid, read
  // only then.
  // An entity the host wrote that its entity command refuses (a degenerate
  // solid, a circle of no radius, an "se" code the command does not take) is
  // written back as the host wrote it: the commands' checks keep a program
  // from making such an entity, and after "hd" an entity not written is gone
  // from the drawing. What cannot be written back is left out and counted in
  // EntAllLeftOut: block references, and a record holding a value that is
  // not finite (set by hand; the host writes none). ReemitSelection
  // (Reemission.h) re-emits with a choice per entity.
  // Polyline blocks: S_EntAll writes every line on its own in its place in
  // the order list, so a polyline reaches the host as separate lines.
  // S_EntAllp keeps them: it writes the other entities first and then each
  // polyline block as one "pl" .. "#" group, blocks by number.
  void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                int32_t a8);
  void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                 int32_t a8);
  void StopJwwGaibu();  // discards every queued line

  // What the last S_EntAll or S_EntAllp left out (see ReemissionReport).
  ReemissionReport EntAllLeftOut;

  // --- Appending: the attributes of the next entities ------------------------
  // They choose the attributes of the entities appended next and write no
  // line; `mode` and the ranges are those of the attribute commands above.
  // A_Wid stores its width whether or not the host's file held widths: it
  // is written back only when it did (WidF). A_SCol alone does not colour a
  // solid: a solid shows its solid colour only when its line colour is 10,
  // so choose A_Col(10, 0) as well. A_Attr: bits 1, 2, 4, 8, 16 are "z1" ..
  // "z5", 16 clears 8. aCol and aSCol receive the display colour (RGB) of
  // what was chosen; GetColorDisp gives it for a colour code (0 if none).
  void A_LGrp(int32_t lgrp);
  void A_Lay(int32_t lay);
  void A_Col(int32_t col, int32_t mode);
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(std::u16string_view fnt);
  void A_PCol(int32_t col, int32_t mode);
  void A_SCol(int32_t col);
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  void A_Attr(int32_t att);
  static int32_t GetColorDisp(int32_t col);

  int32_t aCol = 0, aSCol = 0;  // display colours kept by the setters

  // --- Appending: the entities -----------------------------------------------
  // Each adds one entity to its list and to the order list, with the
  // attributes chosen by the setters (points and marks the point colour,
  // texts their kind's colour), and writes no line: the entities reach the
  // host through S_EntAll. Degenerate input, and any real argument that is
  // not finite, is refused as by the entity commands, except: an arc's
  // flatness 0 and a mark's scale 0 become 1, a text code outside 0 .. 9
  // becomes 0.
  // A_Text's `ano` is the code of the text's keyword line (0 "ch", an
  // ordinary text; see TJwwEntText), not its text kind: A_Mjs chooses that.
  // The forms with `at` give the new record all seven attributes of `at`
  // (IPNo too): A_Dim its line and value text as well (a value text of a
  // table kind keeps its kind's colour), A_Solid4 the triangle it may fall
  // back to.
  void A_Line(double ax1, double ay1, double ax2, double ay2);
  void A_Line(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
  void A_Ten(double ax, double ay);
  void A_Ten(TJwwEntAttr at, double ax, double ay);
  void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
  void A_Mark(TJwwEntAttr at, double ax, double ay, double abai, double aang, int32_t acod);
  void A_Circle(double ax, double ay, double ar);
  void A_Circle(TJwwEntAttr at, double ax, double ay, double ar);
  void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
  void A_Arc(TJwwEntAttr at, double ax, double ay, double ar, double asa, double aea, double ah,
             double aka);
  void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2, std::u16string_view am);
  void A_Text(TJwwEntAttr at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
              std::u16string_view am);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, std::u16string_view m);
  void A_Dim(TJwwEntAttr at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
             double tx2, double ty2, std::u16string_view m);
  void A_Solid2(double ax1, double ay1, double ax2, double ay2);
  void A_Solid2(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2);
  void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
  void A_Solid3(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3);
  void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                double ay4);
  void A_Solid4(TJwwEntAttr at, double ax1, double ay1, double ax2, double ay2, double ax3,
                double ay3, double ax4, double ay4);
  void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidC(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, int32_t acod);
  void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                int32_t acod);
  void A_SolidD(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, int32_t acod);
  void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidO(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, double ari);
  void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                double ari);
  void A_SolidG(TJwwEntAttr at, double ax, double ay, double ar, double ah, double aka, double asa,
                double ada, double ari);

 private:
  // The library's own files reach the private parts through these; they are
  // declared in no installed header.
  friend class StoreAccess;
  friend class TempFileStreams;  // the read and the save in memory

  // Working attribute fields: current attributes while reading, the record of
  // the last written attributes while writing, the attributes of the next
  // appended entity while appending.
  //
  // Every field of the store, public or not, starts zero, false or empty
  // here; its defaults have one source, DataInit (with S_Init for the
  // writer's record), which the constructor runs.
  bool w_FlgLGrp = false, w_FlgLay = false, w_FlgCol = false, w_FlgLtp = false, w_FlgWid = false,
       w_FlgMjs = false, w_FlgMbs = false, w_FlgFont = false, w_FlgPCol = false, w_FlgSCol = false;
  int32_t w_IPNo = 0;
  int32_t w_LGrp = 0;
  int32_t w_Lay = 0;
  int32_t w_Col = 0;
  int32_t w_Ltp = 0;
  int32_t w_Wid = 0;
  int32_t w_Mjs = 0;
  double w_MjsW = 0;
  double w_MjsH = 0;
  double w_MjsD = 0;
  int32_t w_MjsC = 0;
  int32_t w_Mbs = 0;
  SharedText w_Font;  // shared with the texts that take it
  int32_t w_Attr = 0;
  int32_t w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  int32_t w_PtCol = 0;
  int32_t w_SlCol = 0;

  void S_SharedFont(const SharedText& fnt);  // S_Font for a record's font

  int32_t ColCode(int32_t col) const;
  int32_t LtpCode(int32_t ltp) const;

  // The re-emission of one line with polyline groups (S_EntAllp).
  void S_EntLineP(int32_t n, int32_t pos, int32_t& crv, int32_t lgrp, int32_t lay, int32_t col,
                  int32_t ltp, int32_t wid);
  // Calls the emitter of the entry's kind with the overrides a1 .. a8 of S_EntAll.
  void S_EntOne(const TJwwEntNo& e, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                int32_t a6, int32_t a7, int32_t a8);
};

// TextVectorLength for a stored text: its own mw and md, at the scale of its
// layer group (LGrpScale; 1 for a group outside 0 .. 15).
double TextVectorLength(const TJGdata& d, const TJwwEntText& text);

}  // namespace JwwGaibu
