#include "Commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "CommandFile.h"
#include "DrawingSummary.h"
#include "GroupScales.h"
#include "JwwGaibu.h"
#include "LayerChoice.h"
#include "Messages.h"
#include "Paper.h"
#include "PictureFile.h"
#include "PictureLayout.h"
#include "RenderArguments.h"
#include "ReplacingFile.h"
#include "RunApart.h"
#include "SvgRenderer.h"
#include "TextFile.h"
#include "ToolMain.h"

namespace JwcRender {

namespace {

constexpr const char* kRenderSynopsis =
    "usage: jwc-render IN [OUT.svg|OUT.png|OUT.pdf] [--size PIXELS|--dpi N] [--dark]\n"
    "                  [--hairlines] [--hide G[:L]]... [--only G[:L]]...\n"
    "                  [--window X1,Y1,X2,Y2|--paper] [--margin PERCENT]\n"
    "                  [--background #RRGGBB|none] [--layers] [--scales-from FILE]\n";
constexpr const char* kRenderUsage =
    "--size N the picture's longer side, 16 to 30000 pixels (1024 when not given)\n"
    "--paper  shows IN's sheet with its edge drawn: the width and height of its hzs line\n"
    "         (the host writes it when the batch file says REM #zs) in millimetres,\n"
    "         centred on the drawing's origin, at the scale of the shown layer groups\n"
    "         (the current group's where theirs differ); IN without one is refused\n"
    "--window the part shown, in the drawing units of that same scale: every layer\n"
    "         group lies on the paper at its own scale, its coordinates multiplied to\n"
    "         match (a note names the scale where the groups' scales differ)\n"
    "--dpi N  sizes the picture at N pixels to the inch on paper, at that scale (10 to\n"
    "         2400; the longer side must come to 16 to 30000 pixels); a PDF page is\n"
    "         then as large as on paper, a PNG says its resolution and an SVG its size\n"
    "         in millimetres; dashes and hairlines have their size on paper\n"
    "--layers each layer a group of its own that a viewer can show or hide (an Inkscape\n"
    "         layer named as the file names it); the layers in the order they first\n"
    "         appear, each in drawing order, so the drawing order holds within a layer\n"
    "         but not across layers\n"
    "--scales-from FILE  draws IN (a command file, which carries no scales) at the\n"
    "         layer-group scales of FILE, the selection it answers\n"
    "exit codes: 0 drawn; 1 IN unreadable, read in part, not in its encoding, without\n"
    "            entities or with all of them hidden, or OUT not written; 2 usage, also\n"
    "            IN without a sheet for --paper and a --dpi picture out of bounds; 4 out\n"
    "            of memory. OUT is written only with exit code 0, and is otherwise as it was\n";
constexpr const char* kInfoUsage =
    "usage: jwc-info IN [--json]\n"
    "exit codes: 0 summarised, 1 IN unreadable, read in part or not in its encoding,\n"
    "            2 usage, 4 out of memory (nothing printed)\n";

constexpr std::array kInfoOptions{ToolBoundary::OptionSpec{"--json", ""}};

// A file some of whose bytes named no character of its encoding was most
// likely written in another one; its texts would be drawn or summarised
// damaged. The words are jwc-convert's, which refuses such a file.
constexpr std::string_view kReplacedBytes =
    "some bytes are no character of its encoding (written in another one, such as UTF-8 "
    "without a byte-order mark?)";

// Why a file was not read to its end; nothing when it was.
std::optional<std::string> ReadProblem(const MyFunc::LineReadResult& read) {
  if (read.Whole()) return std::nullopt;
  return std::string(MyFunc::NotWholeText(read));
}

// Whether a read that failed got as far as the file's lines: a fault when
// opening leaves nothing to summarise.
bool ReadSomething(const MyFunc::LineReadResult& read) {
  return read.fault == MyFunc::FileFault::None || read.fault == MyFunc::FileFault::OutOfMemory ||
         read.fault == MyFunc::FileFault::Failed;
}

// What drawing a picture came to: what was drawn, or why nothing was
// (empty where no reason is known).
struct Drawn {
  std::optional<RenderCounts> counts;
  std::string why;
};

// Streams the SVG picture to `out`, the standard output.
Drawn DrawSvgTo(const JwwGaibu::TJGdata& d, const PictureLayout& layout, std::FILE* out,
                const ProgressSink& progress) {
  const RenderCounts counts = RenderSvg(
      d, layout, [out](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); },
      progress);
  std::fflush(out);
  return {counts, {}};
}

// Streams the SVG picture into the file beside its target.
Drawn DrawSvgInto(const JwwGaibu::TJGdata& d, const PictureLayout& layout,
                  ToolBoundary::ReplacingFile& file, const ProgressSink& progress) {
  if (auto why = file.Open()) return {std::nullopt, std::move(*why)};
  const RenderCounts counts = RenderSvg(
      d, layout, [&file](std::string_view piece) { file.Write(piece); }, progress);
  return {counts, {}};
}

// Paints the picture as PNG or PDF into the file beside its target.
Drawn DrawPictureInto(const JwwGaibu::TJGdata& d, const PictureLayout& layout, PictureFormat format,
                      const ToolBoundary::ReplacingFile& file, const ProgressSink& progress) {
  RenderCounts counts;
  if (auto why = WritePicture(d, layout, format, file.Temporary(), counts, progress))
    return {std::nullopt, std::move(*why)};
  return {counts, {}};
}

// A number as the file would give it: the shortest text that reads back.
std::string Shortest(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// A number in hexadecimal digits, as a layer group is named.
std::string Hex(int32_t v) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint32_t>(v), 16);
  return std::string(buffer, result.ptr);
}

// A count of pixels, rounded as the picture rounds it.
std::string PixelCount(double pixels) {
  return pixels < 1e9 ? Shortest(std::round(pixels)) : "more than 1e9";
}

// Lays the picture out on paper for --paper and --dpi: the scale that makes
// paper millimetres drawing units and the sheet. False, with a message, when
// IN gives no paper to do that with.
bool LayOutOnPaper(const JwwGaibu::TJGdata& d, const PaperScale& scale, bool paper,
                   const std::string& name, RenderOptions& options, std::FILE* err) {
  if (!paper && !options.dotsPerInch) return true;
  if (!UsableScale(scale.scale)) {
    ToolBoundary::FileMessage(err, "jwc-render", name,
                              "layer group " + Hex(scale.layerGroup) + " is at the scale " +
                                  Shortest(scale.scale) + ", which gives paper no size");
    return false;
  }
  options.unitsPerMillimetre = scale.scale;
  if (paper) {
    if (!SheetSizeGiven(d)) {
      ToolBoundary::FileMessage(err, "jwc-render", name,
                                "gives no paper size (an hzs line, which the host writes when the "
                                "batch file says REM #zs)");
      return false;
    }
    options.paper = SheetInDrawing(d, scale.scale);
    if (!options.paper) {
      ToolBoundary::FileMessage(err, "jwc-render", name,
                                "hzs " + Shortest(d.ZumenXsize) + " " + Shortest(d.ZumenYsize) +
                                    " is not a paper size at 1:" + Shortest(scale.scale));
      return false;
    }
  }
  return true;
}

// Whether a picture sized on paper (--dpi) comes to a size it may have;
// false, with a message, when it would be too small or too large.
bool SizedOnPaper(const PictureLayout& layout, const std::string& name, std::FILE* err) {
  const RenderOptions& options = layout.Options();
  if (!options.dotsPerInch) return true;
  const PictureView& view = layout.View();
  const double longer = std::max(view.WidthPixels(), view.HeightPixels());
  if (!(std::round(longer) >= kFewestPixels && std::round(longer) <= kMostPixels)) {
    ToolBoundary::FileMessage(
        err, "jwc-render", name,
        "at " + Shortest(*options.dotsPerInch) + " dpi the picture would be " +
            PixelCount(view.WidthPixels()) + " x " + PixelCount(view.HeightPixels()) +
            " pixels; its longer side must come to " + std::to_string(kFewestPixels) + " to " +
            std::to_string(kMostPixels));
    return false;
  }
  return true;
}

// Says in which units the picture speaks when its layer groups have several
// scales: each group is drawn at its size on paper, in the drawing units of
// one scale, which --window and the extent then use.
void NoteMixedScales(const PictureLayout& layout, const std::string& name, std::FILE* err) {
  const PaperScale& paper = layout.Paper();
  if (paper.others.empty()) return;
  ToolBoundary::FileMessage(err, "jwc-render", name,
                            "layer groups of several scales, each drawn at its size on paper; the "
                            "picture's units are those of 1:" +
                                Shortest(layout.Scales().Reference()) +
                                ", the scale of layer group " + Hex(paper.layerGroup) +
                                (paper.current ? " (the current one)" : ""));
}

void CannotWrite(std::FILE* err, const std::filesystem::path& target, const std::string& why) {
  ToolBoundary::FileMessage(
      err, "jwc-render", ToolBoundary::Utf8(target),
      "cannot be written" + (why.empty() ? "" : ": " + why) + "; nothing written");
}

// The messages once the picture is drawn (or not), the picture put in its
// place when it shows something, and the exit code. `file` is empty for the
// standard output.
int Finish(const Drawn& drawn, const std::string& name, const std::filesystem::path& target,
           ToolBoundary::ReplacingFile* file, std::FILE* err) {
  if (!drawn.counts) {
    CannotWrite(err, target, drawn.why);
    return ToolBoundary::kExitFailed;
  }
  if (drawn.counts->skipped > 0)
    std::fprintf(err, "jwc-render: %d entities could not be drawn\n", drawn.counts->skipped);
  if (drawn.counts->drawn == 0 && drawn.counts->skipped == 0) {
    ToolBoundary::FileMessage(err, "jwc-render", name,
                              "every entity is on a hidden layer; nothing written");
    return ToolBoundary::kExitFailed;
  }
  if (!file) return ToolBoundary::kExitDone;
  if (auto why = file->Commit()) {
    CannotWrite(err, target, *why);
    return ToolBoundary::kExitFailed;
  }
  return ToolBoundary::kExitDone;
}

// Prints the usage error and the command line's form.
int Usage(const ToolBoundary::UsageError& error, std::FILE* err) {
  std::fputs(ToolBoundary::UsageErrorLine("jwc-render", error).c_str(), err);
  std::fputs(kRenderSynopsis, err);
  std::fputs("jwc-render --help tells more\n", err);
  return ToolBoundary::kExitUsage;
}

// Gives `d` the layer-group scales and the current layer group of the
// transfer file `from`, as the host had them when it handed over the
// selection a command file answers; the exit code when `from` gives none (a
// message said why), nothing when it does.
std::optional<int> TakeScalesFrom(const std::filesystem::path& from, JwwGaibu::TJGdata& d,
                                  std::FILE* err) {
  const std::string name = ToolBoundary::Utf8(from);
  JwwGaibu::TJGdata selection;
  ForgetScales(selection);
  selection.OpenTempFile(from);
  if (selection.TempFileRead.fault == MyFunc::FileFault::OutOfMemory) {
    ToolBoundary::Report(err, "jwc-render", name.c_str(), ToolBoundary::kOutOfMemory);
    return ToolBoundary::kExitOutOfMemory;
  }
  if (const std::optional<std::string> problem = ReadProblem(selection.TempFileRead)) {
    ToolBoundary::FileMessage(err, "jwc-render", name, *problem + "; nothing written");
    return ToolBoundary::kExitFailed;
  }
  if (!TakeScales(selection)) {
    ToolBoundary::FileMessage(err, "jwc-render", name,
                              "gives no layer-group scales (an hs line) for --scales-from; "
                              "nothing written");
    return ToolBoundary::kExitUsage;
  }
  d.LGrpScale = selection.LGrpScale;
  d.CurLGrp = selection.CurLGrp;
  return std::nullopt;
}

// Reads IN for the picture; the exit code when there is nothing to draw
// (a message said why), nothing when there is.
std::optional<int> ReadForPicture(JwwGaibu::TJGdata& d, const RenderArgs& args,
                                  const std::string& name, RenderOptions& options, std::FILE* err) {
  ForgetSheetSize(d);
  ForgetScales(d);
  d.OpenTempFile(args.in);
  const bool scalesGiven = TakeScales(d);
  if (d.TempFileRead.fault == MyFunc::FileFault::OutOfMemory) {
    ToolBoundary::Report(err, "jwc-render", name.c_str(), ToolBoundary::kOutOfMemory);
    return ToolBoundary::kExitOutOfMemory;
  }
  if (const std::optional<std::string> problem = ReadProblem(d.TempFileRead)) {
    ToolBoundary::FileMessage(err, "jwc-render", name, *problem + "; nothing written");
    return ToolBoundary::kExitFailed;
  }
  if (d.TempFileRead.replacedBytes) {
    ToolBoundary::FileMessage(err, "jwc-render", name,
                              std::string(kReplacedBytes) + "; nothing written");
    return ToolBoundary::kExitFailed;
  }
  if (d.EntN == 0) {
    ToolBoundary::FileMessage(err, "jwc-render", name, "holds no entity; nothing written");
    return ToolBoundary::kExitFailed;
  }
  if (args.scalesFrom) {
    if (const std::optional<int> stop = TakeScalesFrom(*args.scalesFrom, d, err)) return stop;
  } else if (!scalesGiven && IsCommandFile(args.in)) {
    ToolBoundary::FileMessage(err, "jwc-render", name,
                              "is a command file, which gives no layer-group scales, so every "
                              "layer group is drawn at 1:1; --scales-from names the selection "
                              "it answers, whose scales it is then drawn at");
  }
  if (const auto unknown = ChooseLayers(d, args.layers, options.filter)) {
    const auto named =
        std::find_if(args.layers.begin(), args.layers.end(),
                     [&unknown](const LayerChoice& c) { return c.name == *unknown; });
    const char* option = named != args.layers.end() && named->only ? "--only" : "--hide";
    const ToolBoundary::UsageError error =
        ToolBoundary::WrongValue(option, *unknown, RenderOptionTable());
    ToolBoundary::FileMessage(
        err, "jwc-render", name,
        error.argument + ": no such layer group or layer in the file; " + error.expected);
    return ToolBoundary::kExitUsage;
  }
  return std::nullopt;
}

// Lays the picture out once, for every painter; nothing, with a message,
// when it cannot be laid out as asked.
std::unique_ptr<PictureLayout> LayOutPicture(const JwwGaibu::TJGdata& d, const RenderArgs& args,
                                             const std::string& name, RenderOptions& options,
                                             std::FILE* err) {
  const DrawingSurvey survey = SurveyOf(d, options.filter, !args.paper && !options.window);
  if (!LayOutOnPaper(d, survey.paper, args.paper, name, options, err)) return nullptr;
  auto layout = std::make_unique<PictureLayout>(d, options, survey);
  if (!SizedOnPaper(*layout, name, err)) return nullptr;
  NoteMixedScales(*layout, name, err);
  if (d.EntN >= 100000)
    ToolBoundary::FileMessage(err, "jwc-render", name, std::to_string(d.EntN) + " entities read");
  return layout;
}

}  // namespace

ToolBoundary::OptionTable RenderCommandOptions() { return RenderOptionTable(); }

int RenderCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err) {
  auto given = ToolBoundary::ReadArguments(args, RenderOptionTable());
  if (const auto* error = std::get_if<ToolBoundary::UsageError>(&given)) return Usage(*error, err);
  if (std::get<ToolBoundary::Arguments>(given).help) {
    std::fputs(kRenderSynopsis, out);
    std::fputs(kRenderUsage, out);
    return ToolBoundary::kExitDone;
  }
  auto parsedOrError = ParseRenderArgs(std::get<ToolBoundary::Arguments>(given));
  if (const auto* error = std::get_if<ToolBoundary::UsageError>(&parsedOrError))
    return Usage(*error, err);
  const RenderArgs& parsed = std::get<RenderArgs>(parsedOrError);
  const std::string name = ToolBoundary::Utf8(parsed.in);
  const std::filesystem::path& target = parsed.out;
  const bool toStandardOutput = target == "-";
  const PictureFormat format = toStandardOutput ? PictureFormat::Svg : FormatOf(target);
  if (!CanWrite(format)) {
    CannotWrite(err, target, "this build writes SVG pictures only");
    return ToolBoundary::kExitFailed;
  }
  // Said before a large file is read and drawn for nothing.
  if (auto missing = toStandardOutput ? std::nullopt : ToolBoundary::MissingFolder(target)) {
    CannotWrite(err, target, *missing);
    return ToolBoundary::kExitFailed;
  }

  JwwGaibu::TJGdata d;
  RenderOptions options = parsed.options;
  if (const std::optional<int> stop = ReadForPicture(d, parsed, name, options, err)) return *stop;
  const std::unique_ptr<PictureLayout> layout = LayOutPicture(d, parsed, name, options, err);
  if (!layout) return ToolBoundary::kExitUsage;

  const ProgressSink progress = [err](int percent) {
    std::fprintf(err, "jwc-render: drawing %d%%\n", percent);
  };
  if (toStandardOutput) {
    return Finish(DrawSvgTo(d, *layout, out, progress), name, target, nullptr, err);
  }
  ToolBoundary::ReplacingFile file(target);
  if (format == PictureFormat::Svg)
    return Finish(DrawSvgInto(d, *layout, file, progress), name, target, &file, err);

  // pango and fontconfig (through GLib) end their process when memory runs
  // out; they draw in a process of their own, so that such an end is not
  // ours. The temporary file it leaves goes with `file`.
  const ToolBoundary::ApartEnd end = ToolBoundary::RunApart([&]() -> int {
    try {
      return Finish(DrawPictureInto(d, *layout, format, file, progress), name, target, &file, err);
    } catch (const std::bad_alloc&) {
      ToolBoundary::Report(err, "jwc-render", name.c_str(), ToolBoundary::kOutOfMemory);
      return ToolBoundary::kExitOutOfMemory;
    }
  });
  if (end.code) return *end.code;
  ToolBoundary::FileMessage(err, "jwc-render", ToolBoundary::Utf8(target),
                            "cannot be written: the drawing libraries stopped (signal " +
                                std::to_string(end.signal) +
                                "), as they do when memory runs out; nothing written");
  return ToolBoundary::kExitFailed;
}

ToolBoundary::OptionTable InfoCommandOptions() { return kInfoOptions; }

int InfoCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err) {
  auto given = ToolBoundary::ReadArguments(args, kInfoOptions);
  if (const auto* error = std::get_if<ToolBoundary::UsageError>(&given)) {
    std::fputs(ToolBoundary::UsageErrorLine("jwc-info", *error).c_str(), err);
    std::fputs(kInfoUsage, err);
    return ToolBoundary::kExitUsage;
  }
  const ToolBoundary::Arguments& read = std::get<ToolBoundary::Arguments>(given);
  if (read.help) {
    std::fputs(kInfoUsage, out);
    return ToolBoundary::kExitDone;
  }
  if (read.operands.size() != 1) {
    const ToolBoundary::UsageError error =
        read.operands.empty()
            ? ToolBoundary::UsageError{"IN", "missing: the transfer file to summarise"}
            : ToolBoundary::UsageError{ToolBoundary::Utf8(read.operands[1]),
                                       "one too many: one transfer file at a time"};
    std::fputs(ToolBoundary::UsageErrorLine("jwc-info", error).c_str(), err);
    std::fputs(kInfoUsage, err);
    return ToolBoundary::kExitUsage;
  }
  const bool json = !read.options.empty();
  const std::filesystem::path& in = read.operands[0];
  const std::string name = ToolBoundary::Utf8(in);
  JwwGaibu::TJGdata d;
  ForgetSheetSize(d);
  ForgetScales(d);
  d.OpenTempFile(in);
  const bool scalesGiven = TakeScales(d);
  if (d.TempFileRead.fault == MyFunc::FileFault::OutOfMemory) {
    ToolBoundary::Report(err, "jwc-info", name.c_str(), ToolBoundary::kOutOfMemory);
    return ToolBoundary::kExitOutOfMemory;
  }
  const std::optional<std::string> problem = ReadProblem(d.TempFileRead);
  if (problem && !ReadSomething(d.TempFileRead)) {
    ToolBoundary::FileMessage(err, "jwc-info", name, "cannot be read: " + *problem);
    return ToolBoundary::kExitFailed;
  }
  // A file read in part is summarised as far as it was read, and says so.
  const DrawingSummary summary = Summarise(d, EncodingOf(in), scalesGiven);
  const std::string text = json ? SummaryJson(d, summary, name) : SummaryText(d, summary, name);
  std::fwrite(text.data(), 1, text.size(), out);
  if (!problem && d.TempFileRead.replacedBytes) {
    ToolBoundary::FileMessage(
        err, "jwc-info", name,
        std::string(kReplacedBytes) + "; the summary shows its texts as read");
    return ToolBoundary::kExitFailed;
  }
  if (!problem) return ToolBoundary::kExitDone;
  ToolBoundary::FileMessage(err, "jwc-info", name,
                            *problem + "; the summary shows what was read before it");
  return ToolBoundary::kExitFailed;
}

}  // namespace JwcRender
