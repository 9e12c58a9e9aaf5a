// An external transformation that adds to the drawing: it frames the range
// the user selected, marks its centre with a circle and writes how many
// entities were selected above the frame. A starting point for your own.
//
//   append_entities [JWC_TEMP.TXT]
//
// The host writes the selection into JWC_TEMP.TXT (by default in the current
// folder), runs the program, then executes the command lines it finds in the
// same file. What we write back decides what happens to the drawing:
//
// - With "hd" first, the host deletes the entities it handed over, and we
//   must write every one of them again besides our own (the conversion tool
//   does this, since it replaces entities).
// - Without "hd", the host keeps its entities and adds what we write.
//
// This program only adds, so it takes the second way: nothing of the user's
// drawing is rewritten, and entities the host cannot read back (block
// references) are never at risk. It marks every entity it read as taken out
// of the drawing order, so that the re-emission writes only the appended ones.
//
// Exit code 0 when the file was read and written, 1 otherwise. On failure the
// file stays as the host wrote it, first line "hq", which the host reads as
// "nothing to do". That includes a file the host did not write for this run
// (it does not begin "hq") and one whose bytes were not all characters of
// its encoding (a UTF-8 file without its byte-order mark read as code page
// 932): writing such a file back would damage every text in it.
#include <se2arc/JwwGaibu.h>
#include <se2arc/MyFunc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using JwwGaibu::TJGdata;

// The host's current settings, so that our entities look like anything the
// user would draw now. Without this they would take the attributes of the
// last entity in the file.
void UseTheHostsCurrentAttributes(TJGdata& d) {
  d.A_LGrp(d.CurLGrp);
  d.A_Lay(d.CurLay);
  d.A_Col(0, 1);               // colour number 0 in mode 1: the host's current colour
  d.A_Ltp(0, 1);               // likewise the current line type
  d.A_Wid(-1);                 // and the current width
  d.A_Mjs(-1, 0, 0, 0, 0, 0);  // an invalid kind: the current text kind
  d.A_Font(u"");               // the current font
  d.A_Mbs(0);                  // text base point 0
  d.A_Attr(0);                 // no entity flags
}

// The length of `text` in the host's current text kind: a kind of the table
// (1 .. 10) has its size there, any other the free size.
double DrawnLength(const TJGdata& d, std::u16string_view text) {
  const bool tableKind = d.CurMjs >= 1 && d.CurMjs <= 10;
  const double width = tableKind ? d.Mojisyu[static_cast<std::size_t>(d.CurMjs)].MjsW : d.CurMjsW;
  const double spacing = tableKind ? d.Mojisyu[static_cast<std::size_t>(d.CurMjs)].MjsD : d.CurMjsD;
  const double scale = d.LGrpScale[static_cast<std::size_t>(d.CurLGrp & 15)];
  return JwwGaibu::TextVectorLength(text, width, spacing, scale);
}

// The range comes from the "hn" line; a file without it gives an empty range,
// and the appenders then quietly refuse the degenerate frame and circle.
void AppendFrameCircleAndCount(TJGdata& d, int32_t selected) {
  const double left = std::min(d.AreaX1, d.AreaX2);
  const double right = std::max(d.AreaX1, d.AreaX2);
  const double bottom = std::min(d.AreaY1, d.AreaY2);
  const double top = std::max(d.AreaY1, d.AreaY2);

  d.A_Line(left, bottom, right, bottom);
  d.A_Line(right, bottom, right, top);
  d.A_Line(right, top, left, top);
  d.A_Line(left, top, left, bottom);

  const double radius = std::min(right - left, top - bottom) / 4;
  d.A_Circle((left + right) / 2, (bottom + top) / 2, radius);

  // A horizontal text at the frame's top left corner. The host draws a text
  // as long as its vector, so the vector is the text's drawn length in the
  // host's current text kind, at the scale of the current layer group.
  const std::u16string text = u"選択図形 " + MyFunc::IntToStrNum(selected) + u" 個";
  d.A_Text(0, left, top, DrawnLength(d, text), 0, text);
}

// Taken-out entries (kind 0) are skipped by every consumer of the order list.
void TakeOutEverythingRead(TJGdata& d, std::size_t readCount) {
  for (JwwGaibu::TJwwEntNo& e : d.Order().first(readCount)) e.yn = JwwGaibu::ykRemoved;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path transferFile = argc > 1 ? argv[1] : "JWC_TEMP.TXT";

  TJGdata drawing;
  if (!drawing.OpenTempFile(transferFile)) {
    std::fprintf(stderr, "cannot read %s\n", transferFile.string().c_str());
    return 1;
  }
  if (!drawing.TempFileFromHost) {
    std::fprintf(stderr, "%s does not begin \"hq\": no file the host wrote for this run\n",
                 transferFile.string().c_str());
    return 1;
  }
  if (drawing.TempFileRead.replacedBytes) {
    std::fprintf(stderr,
                 "%s holds bytes that are no characters of its encoding (UTF-8 without its "
                 "byte-order mark?): left as it is\n",
                 transferFile.string().c_str());
    return 1;
  }
  const std::size_t readCount = drawing.Order().size();

  UseTheHostsCurrentAttributes(drawing);
  AppendFrameCircleAndCount(drawing, static_cast<int32_t>(readCount));
  TakeOutEverythingRead(drawing, readCount);

  // S_Init forgets what the setters left in the writer's record of the last
  // written attributes, so the first attribute line of each kind is written.
  drawing.S_Init();
  drawing.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  if (!drawing.SaveTempFile(transferFile)) {
    std::fprintf(stderr, "cannot write %s\n", transferFile.string().c_str());
    return 1;
  }
  return 0;
}
