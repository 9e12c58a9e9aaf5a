// ApplyCommandFile and WriteDrawing.
#include "HostPlay.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <variant>

#include "EntityKinds.h"
#include "InputBlocks.h"
#include "ListSizing.h"
#include "StoreAccess.h"
#include "TransferFormat.h"

namespace JwwGaibu {

namespace {

namespace Keyword = Format::Keyword;

// The lines that decide how the host ends: "hq" first, "hd", the first "he".
struct Ending {
  bool hqFirst = false;
  bool hasDelete = false;
  std::optional<std::u16string> error;
  int32_t blocks = 0;
};

template <typename Char>
std::u16string Wide(std::basic_string_view<Char> s) {
  if constexpr (sizeof(Char) == 1) {
    return std::u16string(s.begin(), s.end());
  } else {
    return std::u16string(s);
  }
}

// The first token of a line as the reader cuts it, enough to tell these
// keywords: the line up to its first space or tab.
template <typename Char>
std::basic_string_view<Char> FirstWord(std::basic_string_view<Char> line) {
  std::size_t start = 0;
  while (start < line.size() && line[start] == ' ') ++start;
  std::size_t end = start;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
  return line.substr(start, end - start);
}

template <typename Char>
bool Is(std::basic_string_view<Char> word, std::u16string_view keyword) {
  return std::equal(word.begin(), word.end(), keyword.begin(), keyword.end(),
                    [](Char a, char16_t b) { return static_cast<char16_t>(a) == b; });
}

// Reads the command file into `d` as the reader reads a transfer file, and
// notes on the way the lines the reader passes over that decide the host's
// course.
Ending ReadCommands(TJGdata& d, const std::filesystem::path& commands) {
  Ending ending;
  d.MojiCode = false;
  MyFunc::FileBlocks file(commands);
  ListSizing sizing(file.ExpectedBytes().value_or(0));
  StoreAccess store(d);
  bool first = true;
  d.TempFileRead = MyFunc::ForEachLineOf(file, [&](const MyFunc::FileLine& line) {
    std::visit(
        [&](auto text) {
          const auto word = FirstWord(text);
          if (first) ending.hqFirst = Is(word, Keyword::kNothingToDo);
          first = false;
          if (Is(word, std::u16string_view(kDeleteSelection))) ending.hasDelete = true;
          if (Is(word, Keyword::kBlock)) ++ending.blocks;
          if (!ending.error && word.size() >= 2 && word[0] == 'h' && word[1] == 'e')
            ending.error =
                Wide(text.substr(static_cast<std::size_t>(word.data() - text.data()) + 2));
          store.ParseLine(text);
          sizing.LineRead((text.size() + 2) * sizeof(text[0]), d);
        },
        line);
  });
  d.MojiCode = d.TempFileRead.encoding == MyFunc::TextEncoding::Utf8;
  return ending;
}

// The drawing's settings, everything but its entities, from `from`.
void TakeSettings(TJGdata& to, const TJGdata& from) {
  to.MojiCode = from.MojiCode;
  to.TempFileFromHost = from.TempFileFromHost;
  to.Jikukaku = from.Jikukaku;
  to.ZumenFile = from.ZumenFile;
  to.LGrpScale = from.LGrpScale;
  to.ZumenXsize = from.ZumenXsize;
  to.ZumenYsize = from.ZumenYsize;
  to.Mojisyu = from.Mojisyu;
  to.RGB = from.RGB;
  to.Zusun = from.Zusun;
  to.AreaX1 = from.AreaX1;
  to.AreaY1 = from.AreaY1;
  to.AreaX2 = from.AreaX2;
  to.AreaY2 = from.AreaY2;
  to.CurLGrp = from.CurLGrp;
  to.CurLay = from.CurLay;
  to.CurCol = from.CurCol;
  to.CurLtp = from.CurLtp;
  to.CurWid = from.CurWid;
  to.CurMjs = from.CurMjs;
  to.CurMjsW = from.CurMjsW;
  to.CurMjsH = from.CurMjsH;
  to.CurMjsD = from.CurMjsD;
  to.CurMjsC = from.CurMjsC;
  to.CurFont = from.CurFont;
  to.IPoints = from.IPoints;
  to.IPointN = from.IPointN;
  to.WidF = from.WidF || to.WidF;
  to.LGrpStat = from.LGrpStat;
  to.LGrpName = from.LGrpName;
  to.LayStat = from.LayStat;
  to.LayName = from.LayName;
}

// The host's attributes before the first attribute line of a command file:
// its current ones, as the selection's file gave them.
void StartFromHostAttributes(TJGdata& d, const TJGdata& selection) {
  d.Mojisyu = selection.Mojisyu;
  StoreAccess w(d);
  w.w_LGrp() = selection.CurLGrp;
  w.w_Lay() = selection.CurLay;
  w.w_Col() = selection.CurCol;
  w.w_Ltp() = selection.CurLtp;
  w.w_Wid() = selection.CurWid;
  w.w_Mjs() = selection.CurMjs;
  w.w_MjsW() = selection.CurMjsW;
  w.w_MjsH() = selection.CurMjsH;
  w.w_MjsD() = selection.CurMjsD;
  w.w_MjsC() = selection.CurMjsC;
  w.w_Font() = selection.CurFont;
  w.w_PtCol() = selection.CurCol;
}

int32_t LastPolyline(const TJGdata& d) {
  int32_t last = 0;
  for (const TJwwEntLine& line : d.Lines()) last = std::max(last, line.CrvNo);
  return last;
}

// Appends every entity of `from` to `to` in drawing order, polyline blocks
// numbered after those `to` holds; block references are left out.
void AppendDrawn(TJGdata& to, const TJGdata& from) {
  const int32_t blockBase = LastPolyline(to);
  VisitEntries(from, [&](int32_t code, const auto& record) {
    if (code == ykBlock) return;
    WithKind(code, [&](auto kind) {
      using Kind = decltype(kind);
      if constexpr (std::is_same_v<typename Kind::Record, std::remove_cvref_t<decltype(record)>>) {
        auto& list = to.*Kind::kList;
        auto& count = to.*Kind::kCount;
        if (list.size() <= static_cast<std::size_t>(count))
          list.resize(static_cast<std::size_t>(count) + 1);
        auto& copy = list[static_cast<std::size_t>(count)];
        copy = record;
        if constexpr (std::is_same_v<typename Kind::Record, TJwwEntLine>)
          if (copy.CrvNo > 0) copy.CrvNo += blockBase;
        to.SetEntNo(code, count);
        ++count;
      }
    });
  });
}

}  // namespace

HostPlayResult ApplyCommandFile(const TJGdata& selection, const std::filesystem::path& commands) {
  HostPlayResult result;
  // The command file is read into the result's own store: after "hd" its
  // entities are the drawing, and a store is never copied for it.
  TJGdata& drawn = result.drawing;
  StartFromHostAttributes(drawn, selection);
  const Ending ending = ReadCommands(drawn, commands);
  result.read = drawn.TempFileRead;
  result.blocksNotRead = ending.blocks;
  if (ending.hqFirst || ending.error) {
    result.outcome = ending.hqFirst ? HostOutcome::NotExecuted : HostOutcome::Error;
    if (ending.error) result.errorText = *ending.error;
    result.drawing = selection;
    return result;
  }
  result.selectionDeleted = ending.hasDelete;
  StoreAccess last(drawn);
  const int32_t lastGroup = last.w_LGrp(), lastLayer = last.w_Lay();
  if (ending.hasDelete) {
    // The drawn entities become the drawing, with the selection's settings;
    // blocks, which the reader keeps, are not drawn.
    TakeSettings(drawn, selection);
    for (TJwwEntNo& e : drawn.Order())
      if (e.yn == ykBlock) e.yn = ykRemoved;
  } else {
    const TJGdata added = drawn;
    result.drawing = selection;
    AppendDrawn(result.drawing, added);
  }
  // Layer-group and layer lines change the host's current ones.
  result.drawing.CurLGrp = lastGroup;
  result.drawing.CurLay = lastLayer;
  return result;
}

namespace {

// A settings line: its keyword and values, each after one space.
class SettingLine {
 public:
  explicit SettingLine(std::u16string_view keyword) : line_(keyword) {}
  SettingLine& Real(double v) {
    line_ += u' ';
    MyFunc::AppendRealNum(line_, v);
    return *this;
  }
  SettingLine& Int(int32_t v) {
    line_ += u' ';
    line_ += MyFunc::IntToStrNum(v);
    return *this;
  }
  void SendTo(TJGdata& d) { d.SendMem(std::move(line_)); }

 private:
  std::u16string line_;
};

}  // namespace

bool WriteDrawing(TJGdata& d, const std::filesystem::path& fn) {
  d.StopJwwGaibu();
  d.SendMem(std::u16string(Keyword::kNothingToDo));
  if (!d.ZumenFile.empty()) {
    std::u16string file(Keyword::kDrawingFile);
    file += d.ZumenFile;
    d.SendMem(std::move(file));
  }
  SettingLine(Keyword::kAxisAngle).Real(d.Jikukaku).SendTo(d);
  SettingLine scales(Keyword::kScales);
  for (double s : d.LGrpScale) scales.Real(s);
  scales.SendTo(d);
  SettingLine(Keyword::kSheetSize).Real(d.ZumenXsize).Real(d.ZumenYsize).SendTo(d);
  SettingLine widths(Keyword::kTextWidths), heights(Keyword::kTextHeights),
      spacings(Keyword::kTextSpacings), colours(Keyword::kTextColours);
  for (std::size_t k = 1; k < d.Mojisyu.size(); ++k) {
    widths.Real(d.Mojisyu[k].MjsW);
    heights.Real(d.Mojisyu[k].MjsH);
    spacings.Real(d.Mojisyu[k].MjsD);
    colours.Int(d.Mojisyu[k].MjsC);
  }
  widths.SendTo(d);
  heights.SendTo(d);
  spacings.SendTo(d);
  colours.SendTo(d);
  d.S_Area();
  // The host's current attributes, then "#", as the host ends its header.
  d.S_Init();
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
  d.S_Col(d.CurCol, 0);
  d.S_Ltp(d.CurLtp, 0);
  d.S_Wid(d.CurWid);
  d.S_Mjs(d.CurMjs, d.CurMjsW, d.CurMjsH, d.CurMjsD, d.CurMjsC, 0);
  if (!d.CurFont.empty()) d.S_Font(d.CurFont);
  d.SendMem(std::u16string(Keyword::kPolylineEnd));
  d.S_Init();
  d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  return d.SaveTempFile(fn);
}

}  // namespace JwwGaibu
