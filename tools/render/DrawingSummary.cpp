/*
 * Gathers the facts about a drawing in one pass and writes them as aligned text or as a JSON
 * object. Summarise counts the entities and measures the extent; the two writers take those
 * results from the summary but read the header values, such as scales, paper and indicated points,
 * from the store itself. The summary and the store handed to a writer must therefore belong to the
 * same drawing. The encoding is not worked out by Summarise: its caller passes it in.
 */
#include "DrawingSummary.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "DrawingExtent.h"
#include "EntityKinds.h"
#include "EntityVisit.h"
#include "GroupScales.h"
#include "MyFunc.h"
#include "Paper.h"

namespace JwcRender {

using namespace JwwGaibu;

namespace {

const char* EncodingName(MyFunc::TextEncoding e) {
  switch (e) {
    case MyFunc::TextEncoding::Utf8:
      return "UTF-8";
    case MyFunc::TextEncoding::Utf16LE:
      return "UTF-16LE";
    case MyFunc::TextEncoding::Utf16BE:
      return "UTF-16BE";
    case MyFunc::TextEncoding::Ansi:
      // Leaves the switch for the return below it, so that every path through the function gives a
      // name.
      break;
  }
  return "CP932";
}

// Shortest text that reads back as the same number; JSON has no NaN or
// infinity, so those are null.
std::string Num(double v) {
  if (!std::isfinite(v)) return "null";
  char buffer[64];
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
  // to_chars writes no terminating zero, hence the string is built from the two pointers.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string Hex(int32_t n) {
  char buffer[16];
  // A negative number keeps its sign: 10 gives "a", -1 gives "-1".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n, 16);
  return std::string(buffer, result.ptr);
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string Utf8(std::u16string_view text) { return MyFunc::ToUtf8(text); }

// Appends every part in turn (one append each, no temporaries).
template <typename... Parts>
void Put(std::string& out, const Parts&... parts) {
  (out.append(std::string_view(parts)), ...);
}

}  // namespace

MyFunc::TextEncoding EncodingOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char bytes[3] = {};
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  // A file that is short or cannot be opened yields fewer bytes; the count keeps each test below
  // to bytes really read, and such a file ends up as Ansi.
  const std::streamsize got = in.gcount();
  if (got >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    return MyFunc::TextEncoding::Utf8;
  if (got >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return MyFunc::TextEncoding::Utf16LE;
  if (got >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return MyFunc::TextEncoding::Utf16BE;
  return MyFunc::TextEncoding::Ansi;
}

DrawingSummary Summarise(const TJGdata& d, MyFunc::TextEncoding encoding, bool scalesGiven) {
  DrawingSummary s;
  s.encoding = encoding;
  s.scalesGiven = scalesGiven;
  VisitEntities(d, [&s](TJwwKind kind, const auto& e) {
    ++s.entities;
    ++s.perKind[static_cast<std::size_t>(kind)];
    // A layer gets its entry, starting from 0, with its first entity, so the map holds only layers
    // in use, sorted by group and then layer.
    ++s.perLayer[{e.att.LGrp, e.att.Lay}];
  });
  // The empty filter hides nothing, so entities on all layers count. The paper scale is found once
  // and shared by the group scales and the extent, which keeps the extent and the scale reported
  // with it in step.
  const PaperScale paper = PaperScaleOf(d, LayerFilter{});
  const GroupScales scales(d, paper);
  s.extent = ExtentOf(d, LayerFilter{}, scales);
  s.extentScale = scales.Reference();
  s.mixedScales = !paper.others.empty();
  return s;
}

std::string SummaryText(const TJGdata& d, const DrawingSummary& s, const std::string& fileName) {
  std::string out;
  Put(out, "file        ", fileName, "\n");
  Put(out, "encoding    ", EncodingName(s.encoding), "\n");
  if (!d.ZumenFile.empty()) Put(out, "drawing     ", Utf8(d.ZumenFile), "\n");
  // One space shorter than the other labels, because each scale brings its own leading space. The
  // line is left open here and ended by the line feed that starts the paper line.
  Put(out, "scales     ");
  for (double scale : d.LGrpScale) Put(out, " ", Num(scale));
  if (!s.scalesGiven) Put(out, " (none given: the file has no hs line)");
  if (SheetSizeGiven(d)) {
    Put(out, "\npaper       ", Num(d.ZumenXsize), " x ", Num(d.ZumenYsize), "\n");
  } else {
    Put(out, "\npaper       none\n");
  }
  Put(out, "current     layer group ", Hex(d.CurLGrp), ", layer ", Hex(d.CurLay), "\n");
  // Slot 0 is passed over, and a point is shown under its index, so unset points leave gaps in the
  // numbers.
  for (std::size_t i = 1; i < d.IPoints.size(); ++i) {
    const TJwwIndPoint& p = d.IPoints[i];
    if (!p.flg) continue;
    std::string label = "point " + std::to_string(i);
    // Pads to the column where the values start: "point 3" gets five spaces.
    label.resize(12, ' ');
    Put(out, label, "(", Num(p.x), ", ", Num(p.y), ")\n");
  }
  Put(out, "entities    ", std::to_string(s.entities), "\n");
  for (std::size_t k = 1; k < s.perKind.size(); ++k) {
    if (s.perKind[k] == 0) continue;
    std::string name(KindName(static_cast<int32_t>(k)));
    name.resize(12, ' ');
    Put(out, "  ", name, std::to_string(s.perKind[k]), "\n");
  }
  for (const auto& [layer, count] : s.perLayer) {
    Put(out, "layer       group ", Hex(layer.first), ", layer ", Hex(layer.second), ": ",
        std::to_string(count), "\n");
  }
  if (s.extent) {
    Put(out, "extent      (", Num(s.extent->x1), ", ", Num(s.extent->y1), ") to (",
        Num(s.extent->x2), ", ", Num(s.extent->y2), ") in drawing units at 1:", Num(s.extentScale),
        s.mixedScales ? ", every layer group at its size on paper\n" : "\n");
  } else {
    Put(out, "extent      none\n");
  }
  return out;
}

std::string SummaryJson(const TJGdata& d, const DrawingSummary& s, const std::string& fileName) {
  std::string out = "{\"file\": ";
  // Bytes from 0x80 up are not checked or converted, so the name must already be UTF-8 for the
  // result to be valid JSON.
  AppendJsonString(out, fileName);
  Put(out, ", \"encoding\": \"", EncodingName(s.encoding), "\", \"drawing\": ");
  AppendJsonString(out, Utf8(d.ZumenFile));
  Put(out, ", \"scales\": [");
  for (std::size_t i = 0; i < d.LGrpScale.size(); ++i) {
    if (i > 0) Put(out, ", ");
    Put(out, Num(d.LGrpScale[i]));
  }
  Put(out, "], \"scalesGiven\": ", s.scalesGiven ? "true" : "false", ", \"paper\": ");
  if (SheetSizeGiven(d)) {
    Put(out, "{\"width\": ", Num(d.ZumenXsize), ", \"height\": ", Num(d.ZumenYsize), "}");
  } else {
    Put(out, "null");
  }
  // Groups and layers are decimal numbers here but hexadecimal digits in the text form: layer 10
  // is 10 here and "a" there.
  Put(out, ", \"currentLayerGroup\": ", std::to_string(d.CurLGrp),
      ", \"currentLayer\": ", std::to_string(d.CurLay), ", \"indicatedPoints\": [");
  // Stays empty until the first point is written; testing the index instead would put a comma in
  // front when point 1 is unset.
  const char* separator = "";
  for (std::size_t i = 1; i < d.IPoints.size(); ++i) {
    const TJwwIndPoint& p = d.IPoints[i];
    if (!p.flg) continue;
    Put(out, separator, "{\"number\": ", std::to_string(i), ", \"x\": ", Num(p.x),
        ", \"y\": ", Num(p.y), "}");
    separator = ", ";
  }
  Put(out, "], \"entities\": ", std::to_string(s.entities), ", \"perKind\": {");
  separator = "";
  // Kinds with a count of 0 are written too, unlike in the text form, so the object has the same
  // keys for every drawing.
  for (std::size_t k = 1; k < s.perKind.size(); ++k) {
    Put(out, separator, "\"", KindName(static_cast<int32_t>(k)),
        "\": ", std::to_string(s.perKind[k]));
    separator = ", ";
  }
  Put(out, "}, \"perLayer\": [");
  separator = "";
  for (const auto& [layer, count] : s.perLayer) {
    Put(out, separator, "{\"group\": ", std::to_string(layer.first),
        ", \"layer\": ", std::to_string(layer.second), ", \"entities\": ", std::to_string(count),
        "}");
    separator = ", ";
  }
  Put(out, "], \"extent\": ");
  if (s.extent) {
    Put(out, "{\"x1\": ", Num(s.extent->x1), ", \"y1\": ", Num(s.extent->y1),
        ", \"x2\": ", Num(s.extent->x2), ", \"y2\": ", Num(s.extent->y2),
        ", \"scale\": ", Num(s.extentScale),
        ", \"mixedScales\": ", s.mixedScales ? "true" : "false", "}");
  } else {
    Put(out, "null");
  }
  Put(out, "}\n");
  return out;
}

}  // namespace JwcRender
