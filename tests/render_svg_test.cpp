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
#include "PictureFile.h"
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

// Every usage error names the argument and what it allows, then shows the
// command line's form.
TEST_F(RenderCommandTest, WrongArgumentsAreAUsageErrorThatNamesThem) {
  struct Row {
    std::vector<fs::path> args;
    std::string named;  // the message's start after "jwc-render: "
  };
  const std::vector<Row> rows{
      {{}, "IN: missing"},
      {{"a", "b.svg", "c"}, "c: one too many"},
      {{"a", "--bright"}, "--bright: no such option"},
      {{"a", "--bogus"}, "--bogus: no such option"},
      {{"a", "--hide"}, "--hide: wants a layer group G or a layer G:L"},
      {{"a", "--hide", ""}, "--hide : wants a layer group G or a layer G:L"},
      {{"a", "--window", "1,2,3"}, "--window 1,2,3: wants a box X1,Y1,X2,Y2"},
      {{"a", "--window", "0,0,0,5"}, "--window 0,0,0,5: wants a box X1,Y1,X2,Y2"},
      {{"a", "--margin", "101"},
       "--margin 101: wants a share of the longer side in percent: a "
       "number from 0 to 100"},
      {{"a", "--background", "red"}, "--background red: wants a colour #RRGGBB"},
      {{"a", "--size", "0"},
       "--size 0: wants the longer side in pixels: a whole number from 16 "
       "to 30000"},
      {{"a", "--size", "15"}, "--size 15: wants the longer side in pixels"},
      {{"a", "--size", "1e3"}, "--size 1e3: wants the longer side in pixels"},
      {{"a", "--dpi"}, "--dpi: wants pixels to the inch on paper: a whole number from 10 to 2400"},
      {{"a", "--dpi", "5"},
       "--dpi 5: wants pixels to the inch on paper: a whole number from 10 "
       "to 2400"},
      {{"a", "--dpi", "2401"}, "--dpi 2401: wants pixels to the inch"},
      {{"a", "--dpi", "300.5"}, "--dpi 300.5: wants pixels to the inch"},
      {{"a", "--dpi", "300dpi"}, "--dpi 300dpi: wants pixels to the inch"},
      {{"a", "--dpi", "300", "--size", "500"}, "--size, --dpi: one or the other"},
      {{"a", "--size", "500", "--dpi", "300"}, "--size, --dpi: one or the other"},
      {{"a", "--paper", "--window", "0,0,1,1"}, "--paper, --window: one or the other"},
      {{"a", "--window", "0,0,1,1", "--paper"}, "--paper, --window: one or the other"},
      {{"a", "--paper=1"}, "--paper=1: no such option"},
      {{"a", "b.svg", "--layers", "c"}, "c: one too many"},
      {{"a", "out.jpg"}, "out.jpg: a picture's name ends in .svg, .png or .pdf"},
      {{"a", "out.gif"}, "out.gif: a picture's name ends in .svg, .png or .pdf"},
      {{"a", "out"}, "out: a picture's name ends in .svg, .png or .pdf"},
  };
  for (const Row& row : rows) {
    std::string line;
    for (const fs::path& arg : row.args) line += arg.string() + " ";
    SCOPED_TRACE(line);
    EXPECT_EQ(Run(row.args), ToolBoundary::kExitUsage);
    EXPECT_TRUE(messages.starts_with("jwc-render: " + row.named)) << messages;
    EXPECT_NE(
        messages.find("\nusage: jwc-render IN [OUT.svg|OUT.png|OUT.pdf] [--size PIXELS|--dpi N] "
                      "[--dark]\n"),
        std::string::npos)
        << messages;
    EXPECT_EQ(printed, "");
  }
}

// --help and -h print the whole usage on the standard output and succeed;
// -h is no input file.
TEST_F(RenderCommandTest, HelpPrintsTheUsage) {
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    const fs::path asked = folder / help;
    EXPECT_EQ(Run({help}), ToolBoundary::kExitDone);
    EXPECT_TRUE(printed.starts_with("usage: jwc-render IN ")) << printed;
    EXPECT_NE(printed.find("--dpi N  sizes the picture"), std::string::npos);
    EXPECT_NE(printed.find("exit codes: 0 drawn"), std::string::npos);
    EXPECT_EQ(messages, "");
  }
  EXPECT_FALSE(fs::exists("-h.svg"));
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
    ASSERT_EQ(Run(args), ToolBoundary::kExitDone) << messages;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(printed.find(lines[i]) != std::string::npos, row.shown[i]) << lines[i];
    }
  }
  // Names go in as UTF-8 (a path from a narrow text would take the ANSI code
  // page on Windows) and come back in the message as UTF-8.
  for (const std::u8string_view unknown : {u8"g", u8"1:10", u8"12", u8"外構:草"}) {
    EXPECT_EQ(Run({folder / "in.txt", "-", "--hide", fs::path(unknown)}), ToolBoundary::kExitUsage);
    const std::u8string expected =
        u8"jwc-render: " + (folder / "in.txt").u8string() + u8": --hide " + std::u8string(unknown) +
        u8": no such layer group or layer in the file; wants a layer group G or a layer G:L, each "
        u8"0 to f or the name the file gives it\n";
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
    const int expected = row.groups.empty() ? ToolBoundary::kExitFailed : ToolBoundary::kExitDone;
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
            ToolBoundary::kExitDone);
  EXPECT_NE(printed.find("width=\"1024\" height=\"512\" viewBox=\"0 -50 100 50\""),
            std::string::npos)
      << printed;
  EXPECT_EQ(Count(printed, "<rect"), 0u);
  ASSERT_EQ(Run({folder / "in.txt", "-", "--window", "0,0,100,50", "--margin", "10", "--background",
                 "#123456"}),
            ToolBoundary::kExitDone);
  EXPECT_NE(printed.find("viewBox=\"-10 -60 120 70\""), std::string::npos) << printed;
  EXPECT_EQ(Count(printed, "<rect"), 1u);
  EXPECT_EQ(Count(printed, "fill=\"#123456\""), 1u);
}

TEST_F(RenderCommandTest, WritesBesideTheInputOrWhereAsked) {
  fs::copy_file(RenderGoldenDir() / "curves.txt", folder / "JWC_TEMP.TXT");
  const std::string expected = ReadBytes(RenderGoldenDir() / "curves.svg");

  EXPECT_EQ(Run({folder / "JWC_TEMP.TXT"}), ToolBoundary::kExitDone);
  EXPECT_EQ(ReadBytes(folder / "JWC_TEMP.svg"), expected);
  EXPECT_EQ(messages, "");

  EXPECT_EQ(Run({folder / "JWC_TEMP.TXT", folder / "picture.svg"}), ToolBoundary::kExitDone);
  EXPECT_EQ(ReadBytes(folder / "picture.svg"), expected);

  EXPECT_EQ(Run({folder / "JWC_TEMP.TXT", "-"}), ToolBoundary::kExitDone);
  EXPECT_EQ(printed, expected);
}

// Every run that fails leaves an existing picture byte for byte as it was,
// and no temporary file beside it: a typo in the input's name, a file that
// holds nothing to draw, options that leave nothing, usage errors.
TEST_F(RenderCommandTest, EveryFailureKeepsTheOldPicture) {
  WriteBytes(folder / "empty.txt", "");
  WriteBytes(folder / "settings.txt", "hq\r\nlg1\r\nlc3\r\n");
  WriteBytes(folder / "garbage.txt", std::string("\x00\xff\xfe se\r\nci x y z\r\n\xff", 19));
  WriteBytes(folder / "cut.txt", std::string(" 0 0 10 0\r\n\0ci 5 5 2\r\n", 22));
  // " 0 0 10 0" in UTF-16 without its byte-order mark.
  WriteBytes(folder / "utf16.txt", std::string(" \0"
                                               "0\0 \0"
                                               "0\0 \0"
                                               "1\0"
                                               "0\0 \0"
                                               "0\0\r\0\n\0",
                                               22));
  WriteBytes(folder / "layered.txt", "lg3\r\n 0 0 10 0\r\nly2\r\nci 5 5 2\r\n");
  // A build without PNG and PDF refuses them before it reads the input.
  const auto drawn = [](std::string message) -> std::string {
    if (JwcRender::CanWrite(JwcRender::PictureFormat::Png)) return message;
    return "this build writes SVG pictures only";
  };
  struct Row {
    std::string in;
    std::string picture;
    std::vector<fs::path> options;
    int code;
    std::string message;  // after "jwc-render: "
  };
  const std::vector<Row> rows{
      {"missing.txt", "old.svg", {}, ToolBoundary::kExitFailed, "missing.txt: no such file"},
      {"missing.txt", "old.png", {}, ToolBoundary::kExitFailed, drawn("missing.txt: no such file")},
      {"missing.txt",
       "old.pdf",
       {"--size", "800"},
       ToolBoundary::kExitFailed,
       drawn("missing.txt: no such file")},
      {"empty.txt", "old.svg", {}, ToolBoundary::kExitFailed, "empty.txt: holds no entity"},
      {"settings.txt", "old.svg", {}, ToolBoundary::kExitFailed, "settings.txt: holds no entity"},
      {"garbage.txt",
       "old.svg",
       {},
       ToolBoundary::kExitFailed,
       "garbage.txt: a NUL byte ends the text"},
      {"cut.txt",
       "old.svg",
       {},
       ToolBoundary::kExitFailed,
       "cut.txt: a NUL byte ends the text before the end of the file"},
      {"utf16.txt",
       "old.svg",
       {},
       ToolBoundary::kExitFailed,
       "utf16.txt: UTF-16 without a byte-order mark"},
      {"layered.txt",
       "old.svg",
       {"--hide", "3"},
       ToolBoundary::kExitFailed,
       "layered.txt: every entity is on a hidden layer"},
      {"layered.txt",
       "old.png",
       {"--only", "1"},
       ToolBoundary::kExitFailed,
       drawn("layered.txt: every entity is on a hidden layer")},
      {"layered.txt",
       "old.svg",
       {"--hide", "g"},
       ToolBoundary::kExitUsage,
       "layered.txt: --hide g: no such layer group or layer in the file"},
      {"layered.txt",
       "old.svg",
       {"--paper"},
       ToolBoundary::kExitUsage,
       "layered.txt: gives no paper size"},
      {"layered.txt", "old.svg", {"--size", "0"}, ToolBoundary::kExitUsage, "--size 0: wants"},
      {"layered.txt", "old.svg", {"--dpi", "5"}, ToolBoundary::kExitUsage, "--dpi 5: wants"},
      {"layered.txt", "old.svg", {"--bogus"}, ToolBoundary::kExitUsage, "--bogus: no such option"},
      {"layered.txt",
       "old.svg",
       {"--window", "1,2,3"},
       ToolBoundary::kExitUsage,
       "--window 1,2,3: wants"},
      {"layered.txt", "old.jpg", {}, ToolBoundary::kExitUsage, "old.jpg: a picture's name ends"},
  };
  for (const Row& row : rows) {
    std::string line = row.in;
    for (const fs::path& arg : row.options) line += ' ' + arg.string();
    line += ' ' + row.picture;
    SCOPED_TRACE(line);
    const fs::path picture = folder / row.picture;
    WriteBytes(picture, "the old picture\n");
    std::vector<fs::path> args = row.options;
    args.push_back(folder / row.in);
    args.push_back(picture);
    EXPECT_EQ(Run(args), row.code) << messages;
    EXPECT_TRUE(messages.starts_with("jwc-render: ")) << messages;
    EXPECT_NE(messages.find(row.message), std::string::npos) << messages;
    EXPECT_EQ(ReadBytes(picture), "the old picture\n");
    for (const std::string& entry : folder.Entries())
      EXPECT_FALSE(entry.ends_with("~tmp")) << entry;
  }
}

TEST_F(RenderCommandTest, AnInputWithNothingToDrawWritesNothing) {
  WriteBytes(folder / "layered.txt", "lg3\r\n 0 0 10 0\r\nly2\r\nci 5 5 2\r\n");
  const fs::path in = folder / "layered.txt";
  EXPECT_EQ(Run({in, folder / "hidden.svg", "--hide", "3"}), ToolBoundary::kExitFailed);
  EXPECT_EQ(messages, "jwc-render: " + in.string() +
                          ": every entity is on a hidden layer; nothing written\n");
  EXPECT_FALSE(fs::exists(folder / "hidden.svg"));
  EXPECT_EQ(Run({folder / "missing.txt"}), ToolBoundary::kExitFailed);
  EXPECT_FALSE(fs::exists(folder / "missing.svg"));
  // One layer left shows.
  EXPECT_EQ(Run({in, folder / "shown.svg", "--hide", "3:0"}), ToolBoundary::kExitDone);
  EXPECT_EQ(messages, "");
  EXPECT_EQ(Count(ReadBytes(folder / "shown.svg"), "<path"), 1u);
}

TEST_F(RenderCommandTest, AMissingOutputFolderIsNamed) {
  fs::copy_file(RenderGoldenDir() / "curves.txt", folder / "in.txt");
  const fs::path out = folder / "no" / "such" / "folder.svg";
  EXPECT_EQ(Run({folder / "in.txt", out}), ToolBoundary::kExitFailed);
  EXPECT_EQ(messages, "jwc-render: " + out.string() + ": cannot be written: the folder " +
                          (folder / "no" / "such").string() + " does not exist; nothing written\n");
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
    int code = ToolBoundary::kExitOutOfMemory;
    FailingAllocation::FailOnce(n);
    try {
      code = JwcRender::RenderCommand(args, out, err);
    } catch (const std::bad_alloc&) {
    }
    const bool reached = FailingAllocation::Disarm();
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
    if (code == ToolBoundary::kExitDone) {
      EXPECT_EQ(ReadBytes(picture), expected);
    } else {
      metFailure = true;
      EXPECT_EQ(code, ToolBoundary::kExitOutOfMemory);
      EXPECT_EQ(ReadBytes(picture), "old");
    }
    if (!reached) break;
  }
  EXPECT_TRUE(metFailure);
}

}  // namespace
