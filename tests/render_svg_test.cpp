// jwc-render's pictures: golden SVG files per entity family, compared byte
// for byte, and what the options, bad input and odd text do to a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "DrawingSummary.h"
#include "FailingAllocation.h"
#include "Generator.h"
#include "JwwGaibu.h"
#include "SvgRenderer.h"
#include "TestSupport.h"
#include "ToolCommandTest.h"

namespace {

namespace fs = std::filesystem;
using JwcRender::RenderOptions;

fs::path RenderGoldenDir() { return fs::path(SE2ARC_TEST_DATA_DIR) / ".." / "golden" / "render"; }

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

std::string Render(const fs::path& in, const RenderOptions& options = {}) {
  JwwGaibu::TJGdata d;
  EXPECT_TRUE(d.OpenTempFile(in)) << in;
  return JwcRender::RenderSvgText(d, options);
}

std::size_t Count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// With SE2ARC_UPDATE_GOLDEN set the pictures are written instead of compared;
// look at every changed one before committing it.
TEST(RenderGolden, EachEntityFamilyDrawsAsRecorded) {
  const bool update = std::getenv("SE2ARC_UPDATE_GOLDEN") != nullptr;
  for (const char* family : {"lines", "curves", "texts", "points", "solids", "layers"}) {
    SCOPED_TRACE(family);
    const fs::path in = RenderGoldenDir() / (std::string(family) + ".txt");
    const fs::path golden = RenderGoldenDir() / (std::string(family) + ".svg");
    const std::string svg = Render(in);
    if (update) {
      WriteBytes(golden, svg);
      continue;
    }
    ASSERT_TRUE(fs::exists(golden));
    EXPECT_EQ(svg, ReadBytes(golden));
  }
}

TEST(RenderOptions, HiddenLayersAndGroupsLeaveThePictureAndItsFrame) {
  const fs::path in = RenderGoldenDir() / "layers.txt";
  struct Row {
    const char* hide;
    std::vector<const char*> present, absent;
  };
  const std::vector<Row> rows{
      {"", {"M0 0L", "M0 -5L", "M0 -10L"}, {}},  {"0:1", {"M0 0L", "M0 -10L"}, {"M0 -5L"}},
      {"0", {"M0 -10L"}, {"M0 0L", "M0 -5L"}},   {"1:0", {"M0 0L", "M0 -5L"}, {"M0 -10L"}},
      {"f", {"M0 0L", "M0 -5L", "M0 -10L"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hide);
    JwwGaibu::TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(in));
    RenderOptions options;
    const std::string hide = row.hide;
    if (!hide.empty()) {
      const int group = std::stoi(hide.substr(0, 1), nullptr, 16);
      for (int layer = 0; layer < 16; ++layer) {
        const bool one = hide.size() > 2;
        if (!one || layer == std::stoi(hide.substr(2), nullptr, 16))
          options.filter.hidden[static_cast<std::size_t>(group * 16 + layer)] = true;
      }
    }
    const std::string svg = JwcRender::RenderSvgText(d, options);
    for (const char* p : row.present) EXPECT_NE(svg.find(p), std::string::npos) << p;
    for (const char* a : row.absent) EXPECT_EQ(svg.find(a), std::string::npos) << a;
  }
  // Hiding the top line shrinks the frame to the two lines left.
  JwwGaibu::TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(in));
  RenderOptions options;
  options.filter.hidden[16] = true;
  EXPECT_NE(JwcRender::RenderSvgText(d, options).find("viewBox=\"-0.5 -5.5 11 6\""),
            std::string::npos);
}

// A solid of colour 10 is drawn in its own RGB value on either background,
// black included.
TEST(RenderOptions, DarkBackgroundKeepsASolidsOwnColour) {
  TestSupport::TempFolder folder;
  WriteBytes(folder / "in.txt",
             "lc10 0\r\nsl 0 0 10 0 10 10 0 10\r\nlc10 255\r\nsl 20 0 30 0 30 10\r\n");
  RenderOptions dark;
  dark.dark = true;
  const std::string svg = Render(folder / "in.txt", dark);
  EXPECT_EQ(Count(svg, "fill=\"#000000\""), 2u) << svg;  // the background and the solid
  EXPECT_EQ(Count(svg, "fill=\"#ff0000\""), 1u) << svg;
}

TEST(RenderOptions, DarkBackgroundDrawsBlackAsWhite) {
  RenderOptions dark;
  dark.dark = true;
  const std::string light = Render(RenderGoldenDir() / "lines.txt");
  const std::string svg = Render(RenderGoldenDir() / "lines.txt", dark);
  EXPECT_EQ(Count(light, "fill=\"#ffffff\""), 1u);
  EXPECT_EQ(Count(svg, "fill=\"#000000\""), 1u);  // the background only
  EXPECT_EQ(Count(light, "stroke=\"#000000\""), Count(svg, "stroke=\"#ffffff\""));
  EXPECT_EQ(Count(svg, "stroke=\"#000000\""), 0u);
  EXPECT_EQ(Count(light, "stroke=\"#00c000\""), Count(svg, "stroke=\"#00c000\""));
}

// Line widths are hundredths of a millimetre on paper: 0.17 mm at 1:200 is
// 34 units wide; what does not reach a pixel (about 1.07 units here) stays a
// hairline, and --hairlines makes every line one.
TEST(RenderOptions, LinesAreAsWideAsOnPaperAtTheirScale) {
  struct Row {
    const char* lines;
    bool hairlines;
    const char* width;  // nullptr: the group's hairline
  };
  const std::vector<Row> rows{
      {"lw17\r\n 0 0 1000 0\r\n", false, "34"},
      {"lw17\r\nci 500 0 100\r\n 0 0 1000 0\r\n", false, "34"},
      {"lw17\r\n 0 0 1000 0\r\n", true, nullptr},
      {"lw0\r\n 0 0 1000 0\r\n", false, nullptr},
      {"lw0.4\r\n 0 0 1000 0\r\n", false, nullptr},
      {"lw1\r\nlg1\r\n 0 0 1000 0\r\n", false, nullptr},  // 0.01 mm at 1:1
  };
  TestSupport::TempFolder folder;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lines);
    WriteBytes(folder / "in.txt",
               std::string("hs 200 1 200 200 200 200 200 200 200 200 200 200 200 200 200 200\r\n") +
                   row.lines);
    RenderOptions options;
    options.hairlines = row.hairlines;
    const std::string svg = Render(folder / "in.txt", options);
    const std::size_t strokes = Count(svg, " stroke=");
    if (row.width == nullptr) {
      EXPECT_EQ(Count(svg, " stroke-width="), 1u) << svg;  // the group's hairline
    } else {
      EXPECT_EQ(Count(svg, std::string("\" stroke-width=\"") + row.width + "\""), strokes) << svg;
    }
  }
}

// Entities of one style share one path; a solid painted over lines stays
// over them, and a line drawn after the solid stays over it.
TEST(RenderGroups, OnePathPerStyleWithAreasOverWhatTheyCover) {
  TestSupport::TempFolder folder;
  WriteBytes(folder / "in.txt",
             "lc1\r\n 0 0 100 0\r\n 0 10 100 10\r\nlc2\r\n 0 20 100 20\r\nlc1\r\n 0 30 100 30\r\n"
             "lc10 255\r\nsl 40 -5 60 -5 60 35 40 35\r\n"
             "lc1\r\n 50 -10 50 50\r\n");
  const std::string svg = Render(folder / "in.txt");
  EXPECT_EQ(Count(svg, "<path"), 4u) << svg;
  const std::size_t lines = svg.find("M0 0L100 0");
  const std::size_t solid = svg.find("fill=\"#ff0000\"");
  const std::size_t after = svg.find("M50 10L50 -50");
  ASSERT_NE(lines, std::string::npos);
  EXPECT_EQ(svg.substr(lines, 39), "M0 0L100 0M0 -10L100 -10M0 -30L100 -30\"");
  EXPECT_LT(lines, solid);
  EXPECT_LT(solid, after);
  EXPECT_NE(after, std::string::npos);
}

// Entities on three layers, interleaved: lines at y 0 and 20 and a solid
// between them on layer 1:2, lines at y 5 and 15 on 0:0, a line at y 10 on
// 2:f. The lines span x 0 to 10; the solid covers the lines of 1:2.
constexpr const char* kThreeLayers =
    "\xEF\xBB\xBFlg1\r\nlgn 外構\r\nly2\r\nlyn 樹木\r\n 0 0 10 0\r\n"
    "lg0\r\nly0\r\n 0 5 10 5\r\n"
    "lg1\r\nly2\r\nlc10 255\r\nsl -1 -1 11 -1 11 21 -1 21\r\nlc1\r\n"
    "lg2\r\nlyf\r\n 0 10 10 10\r\n"
    "lg0\r\nly0\r\n 0 15 10 15\r\n"
    "lg1\r\nly2\r\n 0 20 10 20\r\n";

// The layer groups of a picture drawn with `layers`, in their order: the
// group's id and label and what it holds.
struct LayerGroup {
  std::string id, label, body;
};

std::vector<LayerGroup> LayerGroupsOf(const std::string& svg) {
  std::vector<LayerGroup> groups;
  const std::string start = "<g id=\"";
  for (auto at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const std::size_t idEnd = svg.find('"', at + start.size());
    const std::size_t label = svg.find("inkscape:label=\"", at) + 16;
    const std::size_t bodyStart = svg.find(">\n", at) + 2;
    const std::size_t end = svg.find("</g>", at);
    groups.push_back({svg.substr(at + start.size(), idEnd - at - start.size()),
                      svg.substr(label, svg.find('"', label) - label),
                      svg.substr(bodyStart, end - bodyStart)});
  }
  return groups;
}

// Which of the lines at y 0, 5, 10, 15 and 20 (and the solid) a text holds,
// in the order it holds them.
std::string LinesIn(const std::string& body) {
  std::vector<std::pair<std::size_t, std::string>> found;
  for (const char* y : {"0", "5", "10", "15", "20"}) {
    const std::string data =
        std::string(y) == "0" ? "M0 0L10 0" : "M0 -" + std::string(y) + "L10 -" + y;
    if (const auto at = body.find(data); at != std::string::npos) found.emplace_back(at, y);
  }
  if (const auto at = body.find("fill=\"#ff0000\""); at != std::string::npos)
    found.emplace_back(at, "solid");
  std::sort(found.begin(), found.end());
  std::string lines;
  for (const auto& [at, what] : found) lines += (lines.empty() ? "" : " ") + what;
  return lines;
}

// Each layer is a group of exactly its entities, in drawing order; the groups
// stand in the order their layers first appear, labelled with the layers'
// names as XML attribute text, and every element is in one of them.
TEST(RenderLayers, EachLayerIsAGroupOfExactlyItsEntities) {
  TestSupport::TempFolder folder;
  WriteBytes(folder / "in.txt", kThreeLayers);
  JwwGaibu::TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(folder / "in.txt"));
  ASSERT_EQ(d.LayName[0x12], u" 樹木");  // the name as read, after its space
  // Names a file could hold, set here so that each markup character is in
  // one whatever the reader makes of quotes.
  d.LayName[0x12] = u"樹木 & <花> \"A\" 'B'";
  d.LayName[0x00] = u"  外";
  RenderOptions options;
  options.layers = true;
  const std::string svg = JwcRender::RenderSvgText(d, options);

  const std::vector<LayerGroup> groups = LayerGroupsOf(svg);
  ASSERT_EQ(groups.size(), 3u) << svg;
  EXPECT_EQ(groups[0].id, "layer-1-2");
  EXPECT_EQ(groups[0].label, "樹木 &amp; &lt;花&gt; &quot;A&quot; 'B'");
  EXPECT_EQ(LinesIn(groups[0].body), "0 solid 20");
  EXPECT_EQ(groups[1].id, "layer-0-0");
  EXPECT_EQ(groups[1].label, "外");
  EXPECT_EQ(LinesIn(groups[1].body), "5 15");
  EXPECT_EQ(groups[2].id, "layer-2-f");
  EXPECT_EQ(groups[2].label, "2-f");
  EXPECT_EQ(LinesIn(groups[2].body), "10");
  // Layers at the top of the picture, so that editors take them as layers.
  EXPECT_EQ(Count(svg, "<g"), 3u);
  EXPECT_EQ(Count(svg, "</g>"), 3u);
  EXPECT_EQ(Count(svg, " inkscape:groupmode=\"layer\""), 3u);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                     "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""),
            std::string::npos);
  std::size_t inGroups = 0;
  for (const LayerGroup& group : groups) inGroups += Count(group.body, "<path");
  EXPECT_EQ(inGroups, Count(svg, "<path"));
  EXPECT_EQ(svg.substr(svg.size() - 12), "</g>\n</svg>\n");

  // Without the option the picture has no layers and no namespace for them.
  const std::string plain = JwcRender::RenderSvgText(d);
  EXPECT_EQ(plain.find("inkscape"), std::string::npos);
  EXPECT_EQ(Count(plain, "<g"), 1u);
}

TEST(RenderFrame, ExtremeCoordinatesStillGiveAPicture) {
  const fs::path in = fs::temp_directory_path() / "se2arc_render_frame_test.txt";
  const std::vector<std::string> files{
      " -1e100 -1e100 1e100 1e100\r\n",                  // the farthest that is drawn
      " 0 0 1e-320 0\r\n",                               // a frame below a double's digits
      " 5 5 5 5\r\npt 5 5\r\n",                          // a frame of one point
      " 0 0 1e101 0\r\nci 0 0 nan\r\nci 1 2 1e300\r\n",  // nothing drawable
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    WriteBytes(in, file);
    const std::string svg = Render(in);
    EXPECT_EQ(svg.substr(svg.size() - 12), "</g>\n</svg>\n");
    for (const char* bad : {"nan", "inf", "e+", "e-0", "e-1", "e-2", "e-3"}) {
      EXPECT_EQ(svg.find(bad), std::string::npos) << bad << "\n" << svg;
    }
  }
  fs::remove(in);
}

TEST(RenderText, TextBecomesValidCharacterData) {
  struct Row {
    std::u16string text;
    std::string xml;
  };
  const std::vector<Row> rows{
      {u"A&B<C>D\"'", "A&amp;B&lt;C&gt;D\"'"},
      {u"円\u3000周", "\xE5\x86\x86\xE3\x80\x80\xE5\x91\xA8"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string{char16_t{0xD800}, u'x'}, "\xEF\xBF\xBDx"},
      {std::u16string{u'x', char16_t{0xDC00}}, "x\xEF\xBF\xBD"},
      {u"a\u0001b\tc\uFFFE", "ab\tc"},
  };
  for (const Row& row : rows) {
    std::string out;
    JwcRender::AppendXmlText(out, row.text);
    EXPECT_EQ(out, row.xml);
  }
}

TEST(RenderProgress, LargeDrawingsReportEveryTenthAndEveryEntityIsAccounted) {
  JwcGenerate::GeneratorOptions generated;
  generated.seed = 7;
  generated.entities = 100000;
  const fs::path in = fs::temp_directory_path() / "se2arc_render_progress_test.txt";
  WriteBytes(in, JwcGenerate::GenerateTransferFile(generated));
  JwwGaibu::TJGdata d;
  ASSERT_TRUE(d.OpenTempFile(in));
  fs::remove(in);

  RenderOptions options;
  for (int layer = 0; layer < 16; ++layer)
    options.filter.hidden[static_cast<std::size_t>(layer)] = true;
  int32_t hidden = 0;
  const JwcRender::DrawingSummary summary = JwcRender::Summarise(d, MyFunc::TextEncoding::Ansi);
  for (const auto& [layer, count] : summary.perLayer) {
    if (layer.first == 0) hidden += count;
  }
  ASSERT_GT(hidden, 0);

  // Layer by layer the hidden entries are left out before drawing; the
  // progress still runs to the end and every entity is accounted for.
  for (const bool layers : {false, true}) {
    SCOPED_TRACE(layers ? "layers" : "drawing order");
    options.layers = layers;
    std::vector<int> reported;
    std::size_t bytes = 0;
    std::string tail;
    const JwcRender::RenderCounts counts = JwcRender::RenderSvg(
        d, options,
        [&](std::string_view piece) {
          bytes += piece.size();
          tail = std::string(piece.substr(piece.size() > 16 ? piece.size() - 16 : 0));
        },
        [&](int percent) { reported.push_back(percent); });
    EXPECT_EQ(reported, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(counts.drawn + counts.skipped + hidden, d.EntN);
    EXPECT_GT(counts.drawn, d.EntN / 2);
    EXPECT_GT(bytes, std::size_t{1} << 20);  // handed over in pieces
    EXPECT_EQ(tail.substr(tail.size() - 12), "</g>\n</svg>\n");
  }
}

using RenderCommandTest = ToolCommandTest<JwcRender::RenderCommand>;

TEST_F(RenderCommandTest, WrongArgumentsAreAUsageError) {
  const std::vector<std::vector<fs::path>> cases{{},
                                                 {"a", "b", "c"},
                                                 {"a", "--bright"},
                                                 {"a", "--hide"},
                                                 {"a", "--hide", ""},
                                                 {"a", "--window", "0,0,1"},
                                                 {"a", "--window", "0,0,0,5"},
                                                 {"a", "--margin", "101"},
                                                 {"a", "--background", "red"},
                                                 {"a", "--size", "15"},
                                                 {"a", "--size", "1e3"},
                                                 {"a", "--dpi"},
                                                 {"a", "--dpi", "9"},
                                                 {"a", "--dpi", "2401"},
                                                 {"a", "--dpi", "300.5"},
                                                 {"a", "--dpi", "300dpi"},
                                                 {"a", "--dpi", "300", "--size", "500"},
                                                 {"a", "--size", "500", "--dpi", "300"},
                                                 {"a", "--paper", "--window", "0,0,1,1"},
                                                 {"a", "--window", "0,0,1,1", "--paper"},
                                                 {"a", "--paper=1"},
                                                 {"a", "b", "--layers", "c"}};
  for (const auto& args : cases) {
    std::string line;
    for (const fs::path& arg : args) line += arg.string() + " ";
    SCOPED_TRACE(line);
    EXPECT_EQ(Run(args), JwcRender::kCommandUsage);
    EXPECT_TRUE(messages.starts_with(
        "usage: jwc-render IN [OUT.svg|OUT.png|OUT.pdf] [--size PIXELS|--dpi N] [--dark]\n"
        "                  [--hairlines] [--hide G[:L]]... [--only G[:L]]...\n"
        "                  [--window X1,Y1,X2,Y2|--paper] [--margin PERCENT]\n"
        "                  [--background #RRGGBB|none] [--layers]\n"
        "--paper "))
        << messages;
  }
}

// Layer groups and layers by number or by the names the file gives them.
TEST_F(RenderCommandTest, LayersAreChosenByNumberOrName) {
  WriteBytes(folder / "in.txt",
             "\xEF\xBB\xBFlg1\r\nlgn 外構\r\nly2\r\nlyn 樹木\r\n 0 0 10 0\r\nly3\r\n 0 5 10 5\r\n"
             "lg2\r\n 0 10 10 10\r\n");
  struct Row {
    std::vector<fs::path> options;
    std::vector<bool> shown;  // the lines at y 0, 5 and 10
  };
  const std::vector<Row> rows{
      {{"--only", "1"}, {true, true, false}},
      {{"--only", u8"外構:樹木"}, {true, false, false}},
      {{"--only", "1", "--hide", "1:3"}, {true, false, false}},
      {{"--hide", u8"外構"}, {false, false, true}},
      {{"--only", "2", "--only", "1:2"}, {true, false, true}},
  };
  const std::vector<std::string> lines{"M0 0L10 0", "M0 -5L10 -5", "M0 -10L10 -10"};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows.data()));
    std::vector<fs::path> args{folder / "in.txt", "-"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    ASSERT_EQ(Run(args), JwcRender::kCommandDone) << messages;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(printed.find(lines[i]) != std::string::npos, row.shown[i]) << lines[i];
    }
  }
  // Names go in as UTF-8 (a path from a narrow text would take the ANSI code
  // page on Windows) and come back in the message as UTF-8.
  for (const std::u8string_view unknown : {u8"g", u8"1:10", u8"12", u8"外構:草"}) {
    EXPECT_EQ(Run({folder / "in.txt", "-", "--hide", fs::path(unknown)}), JwcRender::kCommandUsage);
    const std::u8string expected = u8"jwc-render: " + (folder / "in.txt").u8string() +
                                   u8": no layer group or layer " + std::u8string(unknown) + u8"\n";
    EXPECT_EQ(messages, std::string(expected.begin(), expected.end()));
  }
}

// --layers with --hide and --only: the layers left out have no group, the
// others keep theirs with all their entities.
TEST_F(RenderCommandTest, LayersLeaveOutWhatHideAndOnlyLeaveOut) {
  WriteBytes(folder / "in.txt", kThreeLayers);
  struct Row {
    std::vector<fs::path> options;
    std::vector<std::string> groups;  // "id: lines"
  };
  const std::vector<Row> rows{
      {{}, {"layer-1-2: 0 solid 20", "layer-0-0: 5 15", "layer-2-f: 10"}},
      {{"--hide", "0"}, {"layer-1-2: 0 solid 20", "layer-2-f: 10"}},
      {{"--only", u8"外構:樹木"}, {"layer-1-2: 0 solid 20"}},
      {{"--only", "2", "--only", "0:0"}, {"layer-0-0: 5 15", "layer-2-f: 10"}},
      {{"--only", "1", "--hide", "1:2"}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&row - rows.data()));
    std::vector<fs::path> args{folder / "in.txt", "-", "--layers"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const int expected = row.groups.empty() ? JwcRender::kCommandFailed : JwcRender::kCommandDone;
    ASSERT_EQ(Run(args), expected) << messages;
    std::vector<std::string> groups;
    for (const LayerGroup& group : LayerGroupsOf(printed))
      groups.push_back(group.id + ": " + LinesIn(group.body));
    EXPECT_EQ(groups, row.groups);
    EXPECT_EQ(Count(printed, "<g"), row.groups.size());
  }
}

TEST_F(RenderCommandTest, WindowMarginAndBackgroundFrameThePicture) {
  fs::copy_file(RenderGoldenDir() / "lines.txt", folder / "in.txt");
  ASSERT_EQ(Run({folder / "in.txt", "-", "--window", "100,0,0,50", "--margin", "0", "--background",
                 "none"}),
            JwcRender::kCommandDone);
  EXPECT_NE(printed.find("width=\"1024\" height=\"512\" viewBox=\"0 -50 100 50\""),
            std::string::npos)
      << printed;
  EXPECT_EQ(Count(printed, "<rect"), 0u);
  ASSERT_EQ(Run({folder / "in.txt", "-", "--window", "0,0,100,50", "--margin", "10", "--background",
                 "#123456"}),
            JwcRender::kCommandDone);
  EXPECT_NE(printed.find("viewBox=\"-10 -60 120 70\""), std::string::npos) << printed;
  EXPECT_EQ(Count(printed, "<rect"), 1u);
  EXPECT_EQ(Count(printed, "fill=\"#123456\""), 1u);
}

TEST_F(RenderCommandTest, WritesBesideTheInputOrWhereAsked) {
  fs::copy_file(RenderGoldenDir() / "curves.txt", folder / "JWC_TEMP.TXT");
  const std::string expected = ReadBytes(RenderGoldenDir() / "curves.svg");

  EXPECT_EQ(Run({folder / "JWC_TEMP.TXT"}), JwcRender::kCommandDone);
  EXPECT_EQ(ReadBytes(folder / "JWC_TEMP.svg"), expected);
  EXPECT_EQ(messages, "");

  EXPECT_EQ(Run({folder / "JWC_TEMP.TXT", folder / "picture.svg"}), JwcRender::kCommandDone);
  EXPECT_EQ(ReadBytes(folder / "picture.svg"), expected);

  EXPECT_EQ(Run({folder / "JWC_TEMP.TXT", "-"}), JwcRender::kCommandDone);
  EXPECT_EQ(printed, expected);
}

TEST_F(RenderCommandTest, BadInputDrawsAnEmptyPictureAndFails) {
  WriteBytes(folder / "empty.txt", "");
  WriteBytes(folder / "settings.txt", "hq\r\nlg1\r\nlc3\r\n");
  WriteBytes(folder / "garbage.txt", std::string("\x00\xff\xfe se\r\nci x y z\r\n\xff", 19));
  for (const char* name : {"missing.txt", "empty.txt", "settings.txt", "garbage.txt"}) {
    SCOPED_TRACE(name);
    const fs::path out = folder / (std::string(name) + ".svg");
    EXPECT_EQ(Run({folder / name, out}), JwcRender::kCommandFailed);
    EXPECT_NE(messages.find("the picture is empty"), std::string::npos) << messages;
    const std::string svg = ReadBytes(out);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_EQ(Count(svg, "<path"), 0u);
  }
}

TEST_F(RenderCommandTest, APictureInPartOrEmptySaysWhy) {
  WriteBytes(folder / "cut.txt", std::string(" 0 0 10 0\r\n\0ci 5 5 2\r\n", 22));
  WriteBytes(folder / "layered.txt", "lg3\r\n 0 0 10 0\r\nly2\r\nci 5 5 2\r\n");
  // " 0 0 10 0" in UTF-16 without its byte-order mark.
  WriteBytes(folder / "utf16.txt", std::string(" \0"
                                               "0\0 \0"
                                               "0\0 \0"
                                               "1\0"
                                               "0\0 \0"
                                               "0\0\r\0\n\0",
                                               22));
  struct Row {
    std::vector<fs::path> args;
    std::string message;
    std::size_t paths;
  };
  const std::vector<Row> rows{
      {{folder / "cut.txt", folder / "cut.svg"},
       ": a NUL byte ends the text before the end of the file; the picture shows what was read "
       "before it\n",
       1},
      {{folder / "utf16.txt", folder / "utf16.svg"},
       ": UTF-16 without a byte-order mark; the picture is empty\n",
       0},
      {{folder / "layered.txt", folder / "hidden.svg", "--hide", "3"},
       ": every entity is on a hidden layer; the picture is empty\n",
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_EQ(Run(row.args), JwcRender::kCommandFailed);
    EXPECT_EQ(messages, "jwc-render: " + row.args[0].string() + row.message);
    EXPECT_EQ(Count(ReadBytes(row.args[1]), "<path"), row.paths);
  }
  // One layer left shows.
  EXPECT_EQ(Run({folder / "layered.txt", folder / "shown.svg", "--hide", "3:0"}),
            JwcRender::kCommandDone);
  EXPECT_EQ(messages, "");
  EXPECT_EQ(Count(ReadBytes(folder / "shown.svg"), "<path"), 1u);
}

TEST_F(RenderCommandTest, AnUnwritableOutputFails) {
  fs::copy_file(RenderGoldenDir() / "curves.txt", folder / "in.txt");
  EXPECT_EQ(Run({folder / "in.txt", folder / "no" / "such" / "folder.svg"}),
            JwcRender::kCommandFailed);
  EXPECT_NE(messages.find("cannot be written"), std::string::npos);
}

// Memory that runs out anywhere in a run (reading, drawing, writing) leaves
// an existing picture as it was: the command either draws the whole picture
// or stops with the out-of-memory code or an exception that the program's
// boundary turns into one; no partial picture is left, nor a temporary file.
TEST_F(RenderCommandTest, MemoryThatRunsOutKeepsTheOldPicture) {
  fs::copy_file(RenderGoldenDir() / "curves.txt", folder / "in.txt");
  const std::string expected = ReadBytes(RenderGoldenDir() / "curves.svg");
  const fs::path picture = folder / "picture.svg";
  const std::vector<fs::path> args{folder / "in.txt", picture};
  bool metFailure = false;
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    WriteBytes(picture, "old");
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int code = JwcRender::kCommandOutOfMemory;
    FailingAllocation::FailOnce(n);
    try {
      code = JwcRender::RenderCommand(args, out, err);
    } catch (const std::bad_alloc&) {
    }
    const bool reached = FailingAllocation::Disarm();
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
    if (code == JwcRender::kCommandDone) {
      EXPECT_EQ(ReadBytes(picture), expected);
    } else {
      metFailure = true;
      EXPECT_EQ(code, JwcRender::kCommandOutOfMemory);
      EXPECT_EQ(ReadBytes(picture), "old");
    }
    if (!reached) break;
  }
  EXPECT_TRUE(metFailure);
}

}  // namespace
