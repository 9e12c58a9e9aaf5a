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
// "nothing to do".
#include <se2arc/JwwGaibu.h>
#include <se2arc/MyFunc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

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

  // Direction (1, 0): a horizontal text at the frame's top left corner.
  d.A_Text(0, left, top, 1, 0, u"選択図形 " + MyFunc::IntToStrNum(selected) + u" 個");
}

// Taken-out entries (kind 0) are skipped by every consumer of the order list.
void TakeOutEverythingRead(TJGdata& d, int32_t readCount) {
  for (int32_t i = 0; i < readCount; ++i)
    d.EntNo[static_cast<std::size_t>(i)].yn = JwwGaibu::ykRemoved;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path transferFile = argc > 1 ? argv[1] : "JWC_TEMP.TXT";

  TJGdata drawing;
  if (!drawing.OpenTempFile(transferFile)) {
    std::fprintf(stderr, "cannot read %s\n", transferFile.string().c_str());
    return 1;
  }
  const int32_t readCount = drawing.EntN;

  UseTheHostsCurrentAttributes(drawing);
  AppendFrameCircleAndCount(drawing, readCount);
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
