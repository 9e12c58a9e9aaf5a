#include "Commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "DrawingSummary.h"
#include "GroupScales.h"
#include "JwwGaibu.h"
#include "LayerChoice.h"
#include "Paper.h"
#include "PictureFile.h"
#include "Platform.h"
#include "SvgRenderer.h"
#include "TextFile.h"

namespace JwcRender {

namespace {

constexpr const char* kRenderUsage =
    "usage: jwc-render IN [OUT.svg|OUT.png|OUT.pdf] [--size PIXELS|--dpi N] [--dark]\n"
    "                  [--hairlines] [--hide G[:L]]... [--only G[:L]]...\n"
    "                  [--window X1,Y1,X2,Y2|--paper] [--margin PERCENT]\n"
    "                  [--background #RRGGBB|none] [--layers]\n"
    "--paper  shows IN's sheet with its edge drawn: the width and height of its hzs line\n"
    "         (the host writes it when the batch file says REM #zs) in millimetres,\n"
    "         centred on the drawing's origin, at the scale of the shown layer groups\n"
    "         (the current group's where theirs differ); IN without one is refused\n"
    "--dpi N  sizes the picture at N pixels to the inch on paper, at that scale (10 to\n"
    "         2400; the longer side must come to 16 to 30000 pixels); a PDF page is\n"
    "         then as large as on paper, and a PNG says its resolution\n"
    "--layers each layer a group of its own that a viewer can show or hide (an Inkscape\n"
    "         layer named as the file names it); the layers in the order they first\n"
    "         appear, each in drawing order, so the drawing order holds within a layer\n"
    "         but not across layers\n"
    "exit codes: 0 drawn, 1 IN unreadable or without entities (an empty picture) or OUT\n"
    "            not written, 2 usage, also IN without a sheet for --paper and a --dpi\n"
    "            picture out of bounds (nothing written), 4 out of memory (OUT as it was)\n";
constexpr const char* kInfoUsage =
    "usage: jwc-info IN [--json]\n"
    "exit codes: 0 summarised, 1 IN unreadable or read in part, 2 usage, 4 out of memory\n"
    "            (nothing printed)\n";

// A file that memory ran out in is neither drawn nor summarised in part.
bool OutOfMemory(const JwwGaibu::TJGdata& d, const char* tool, const std::string& name,
                 std::FILE* err) {
  if (d.TempFileRead.fault != MyFunc::FileFault::OutOfMemory) return false;
  std::fprintf(err, "%s: %s: out of memory; nothing written\n", tool, name.c_str());
  return true;
}

std::string Text(const std::filesystem::path& p) {
  const std::u8string u8 = p.u8string();
  return std::string(u8.begin(), u8.end());
}

// Why a file was not read to its end, worded as jwc-convert words it;
// nothing when it was.
std::optional<std::string> ReadProblem(const MyFunc::LineReadResult& read) {
  if (read.Whole()) return std::nullopt;
  if (read.fault == MyFunc::FileFault::None) {
    return "a NUL byte ends the text before the end of the file";
  }
  return std::string(MyFunc::FileFaultText(read.fault));
}

// Whether a read that failed got as far as the file's lines: a fault when
// opening leaves nothing to summarise.
bool ReadSomething(const MyFunc::LineReadResult& read) {
  return read.fault == MyFunc::FileFault::None || read.fault == MyFunc::FileFault::OutOfMemory ||
         read.fault == MyFunc::FileFault::Failed;
}

// A picture's longer side in pixels, and the resolution on paper.
constexpr int kFewestPixels = 16;
constexpr int kMostPixels = 30000;
constexpr int kLowestDpi = 10;
constexpr int kHighestDpi = 2400;

// A whole number from `low` to `high`.
std::optional<int> Whole(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || !(std::fabs(value) <= 1e100))
    return std::nullopt;
  return value;
}

// "X1,Y1,X2,Y2": two corners of a box that is not flat.
std::optional<Box> Window(std::string_view text) {
  std::array<double, 4> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t comma = i + 1 < values.size() ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<double> value = Number(text.substr(0, comma));
    if (!value) return std::nullopt;
    values[i] = *value;
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  const Box box{std::min(values[0], values[2]), std::min(values[1], values[3]),
                std::max(values[0], values[2]), std::max(values[1], values[3])};
  if (box.x1 == box.x2 || box.y1 == box.y2) return std::nullopt;
  return box;
}

bool Background(std::string_view text) {
  if (text == "none") return true;
  return text.size() == 7 && text[0] == '#' &&
         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
}

// The picture is written beside its target and moved over it once complete,
// so that a run that stops on the way (memory that runs out while drawing)
// leaves an existing picture as it was and no part of a new one.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& target) : target_(target) {
    temporary_ += ".~tmp";
  }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile() {
    if (committed_) return;
    file_.close();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }

  // Creates the temporary file; false when it cannot be created. Outside the
  // constructor, so that the destructor removes what an exception in here
  // leaves.
  bool Open() {
    file_.open(temporary_, std::ios::binary | std::ios::trunc);
    return file_.is_open();
  }
  void Write(std::string_view piece) {
    file_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  }
  // Closes the file and moves it over the target; false when either failed.
  bool Commit() {
    file_.close();
    if (!file_) return false;
    std::error_code error;
    std::filesystem::rename(temporary_, target_, error);
    committed_ = !error;
    return committed_;
  }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_ = target_;
  std::ofstream file_;
  bool committed_ = false;
};

struct RenderArgs {
  std::filesystem::path in;
  std::optional<std::filesystem::path> out;
  RenderOptions options;
  std::vector<LayerChoice> layers;
  bool paper = false;  // --paper: the sheet is known only once IN is read
};

std::optional<RenderArgs> ParseRenderArgs(const std::vector<std::filesystem::path>& args) {
  RenderArgs parsed;
  std::vector<std::filesystem::path> files;
  bool sized = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = Text(args[i]);
    if (arg == "--dark") {
      parsed.options.dark = true;
    } else if (arg == "--hairlines") {
      parsed.options.hairlines = true;
    } else if (arg == "--layers") {
      parsed.options.layers = true;
    } else if (arg == "--window") {
      if (++i == args.size()) return std::nullopt;
      parsed.options.window = Window(Text(args[i]));
      if (!parsed.options.window) return std::nullopt;
    } else if (arg == "--margin") {
      const std::optional<double> percent =
          ++i < args.size() ? Number(Text(args[i])) : std::nullopt;
      if (!percent || *percent < 0 || *percent > 100) return std::nullopt;
      parsed.options.marginShare = *percent / 100;
    } else if (arg == "--background") {
      if (++i == args.size() || !Background(Text(args[i]))) return std::nullopt;
      parsed.options.background = Text(args[i]);
    } else if (arg == "--size") {
      if (++i == args.size()) return std::nullopt;
      const std::optional<int> size = Whole(Text(args[i]), kFewestPixels, kMostPixels);
      if (!size) return std::nullopt;
      parsed.options.longSidePixels = *size;
      sized = true;
    } else if (arg == "--dpi") {
      if (++i == args.size()) return std::nullopt;
      const std::optional<int> dpi = Whole(Text(args[i]), kLowestDpi, kHighestDpi);
      if (!dpi) return std::nullopt;
      parsed.options.dotsPerInch = *dpi;
    } else if (arg == "--paper") {
      parsed.paper = true;
    } else if (arg == "--hide" || arg == "--only") {
      if (++i == args.size() || Text(args[i]).empty()) return std::nullopt;
      parsed.layers.push_back({arg == "--only", Text(args[i])});
    } else if (arg.size() > 1 && arg.starts_with("--")) {
      return std::nullopt;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty() || files.size() > 2) return std::nullopt;
  // Each pair names two answers to one question: what the picture shows,
  // and how large it is.
  if (parsed.paper && parsed.options.window) return std::nullopt;
  if (sized && parsed.options.dotsPerInch) return std::nullopt;
  parsed.in = files[0];
  if (files.size() == 2) parsed.out = files[1];
  return parsed;
}

// What writing a picture came to: what was drawn, or why nothing was written
// (empty where no reason is known).
struct Written {
  std::optional<RenderCounts> counts;
  std::string why;
};

// Streams the SVG picture into `target`, or to `out` for "-".
Written WriteSvg(const JwwGaibu::TJGdata& d, const RenderOptions& options,
                 const std::filesystem::path& target, std::FILE* out,
                 const ProgressSink& progress) {
  if (target == "-") {
    const RenderCounts counts = RenderSvg(
        d, options,
        [out](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), out); },
        progress);
    std::fflush(out);
    return {counts, {}};
  }
  ReplacingFile file(target);
  if (!file.Open()) return {};
  const RenderCounts counts = RenderSvg(
      d, options, [&file](std::string_view piece) { file.Write(piece); }, progress);
  if (!file.Commit()) return {};
  return {counts, {}};
}

// Where a PNG or PDF picture is drawn before it takes its target's place.
std::filesystem::path TemporaryFor(std::filesystem::path target) {
  target += ".~tmp";
  return target;
}

// Paints the picture as PNG or PDF beside `target`, and moves that over it
// once complete.
Written WriteDrawnPicture(const JwwGaibu::TJGdata& d, const RenderOptions& options,
                          PictureFormat format, const std::filesystem::path& target,
                          const ProgressSink& progress) {
  const std::filesystem::path temporary = TemporaryFor(target);
  std::error_code error;
  RenderCounts counts;
  if (auto why = WritePicture(d, options, format, temporary, counts, progress)) {
    std::filesystem::remove(temporary, error);
    return {std::nullopt, std::move(*why)};
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::string why = error.message();
    std::filesystem::remove(temporary, error);
    return {std::nullopt, std::move(why)};
  }
  return {counts, {}};
}

// A number as the file would give it: the shortest text that reads back.
std::string Shortest(double v) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// A count of pixels, rounded as the picture rounds it.
std::string PixelCount(double pixels) {
  return pixels < 1e9 ? Shortest(std::round(pixels)) : "more than 1e9";
}

// Lays the picture out on paper for --paper and --dpi: the scale that makes
// paper millimetres drawing units, the sheet, and the picture's size. False,
// with a message, when IN gives no paper to do that with or the picture
// would be too small or too large.
bool LayOutOnPaper(const JwwGaibu::TJGdata& d, bool paper, const std::string& name,
                   RenderOptions& options, std::FILE* err) {
  if (!paper && !options.dotsPerInch) return true;
  const PaperScale scale = PaperScaleOf(d, options.filter);
  if (!UsableScale(scale.scale)) {
    std::fprintf(err,
                 "jwc-render: %s: layer group %x is at the scale %s, which gives paper no size\n",
                 name.c_str(), scale.layerGroup, Shortest(scale.scale).c_str());
    return false;
  }
  options.unitsPerMillimetre = scale.scale;
  if (paper) {
    if (!SheetSizeGiven(d)) {
      std::fprintf(err,
                   "jwc-render: %s: gives no paper size (an hzs line, which the host writes when "
                   "the batch file says REM #zs)\n",
                   name.c_str());
      return false;
    }
    options.paper = SheetInDrawing(d, scale.scale);
    if (!options.paper) {
      std::fprintf(err, "jwc-render: %s: hzs %s %s is not a paper size at 1:%s\n", name.c_str(),
                   Shortest(d.ZumenXsize).c_str(), Shortest(d.ZumenYsize).c_str(),
                   Shortest(scale.scale).c_str());
      return false;
    }
  }
  if (!options.dotsPerInch) return true;
  const std::optional<Box> extent =
      options.paper || options.window ? std::nullopt : ExtentOf(d, options.filter);
  if (!options.paper && !options.window && !extent) {
    // Nothing to lay out: the empty picture takes its usual size.
    options.dotsPerInch.reset();
    return true;
  }
  const PictureView view = ViewOf(extent, options);
  const double longer = std::max(view.WidthPixels(), view.HeightPixels());
  if (!(std::round(longer) >= kFewestPixels && std::round(longer) <= kMostPixels)) {
    std::fprintf(err,
                 "jwc-render: %s: at %s dpi the picture would be %s x %s pixels; its longer side "
                 "must come to %d to %d\n",
                 name.c_str(), Shortest(*options.dotsPerInch).c_str(),
                 PixelCount(view.WidthPixels()).c_str(), PixelCount(view.HeightPixels()).c_str(),
                 kFewestPixels, kMostPixels);
    return false;
  }
  return true;
}

// Says in which units the picture speaks when its layer groups have several
// scales: each group is drawn at its size on paper, in the drawing units of
// one scale, which --window and the extent then use.
void NoteMixedScales(const JwwGaibu::TJGdata& d, const LayerFilter& filter, const std::string& name,
                     std::FILE* err) {
  const PaperScale paper = PaperScaleOf(d, filter);
  if (paper.others.empty()) return;
  const GroupScales scales(d, filter);
  std::fprintf(err,
               "jwc-render: %s: layer groups of several scales, each drawn at its size on paper; "
               "the picture's units are those of 1:%s, the scale of layer group %x%s\n",
               name.c_str(), Shortest(scales.Reference()).c_str(), paper.layerGroup,
               paper.current ? " (the current one)" : "");
}

// The messages once the picture is written (or not), and the exit code.
int Finish(const Written& written, const JwwGaibu::TJGdata& d, const std::string& name,
           const std::filesystem::path& target, bool problem, std::FILE* err) {
  const std::optional<RenderCounts>& drawn = written.counts;
  if (!drawn) {
    std::fprintf(err, "jwc-render: %s: cannot be written%s%s\n", Text(target).c_str(),
                 written.why.empty() ? "" : ": ", written.why.c_str());
    return kCommandFailed;
  }
  if (drawn->skipped > 0)
    std::fprintf(err, "jwc-render: %d entities could not be drawn\n", drawn->skipped);
  const bool allHidden = d.EntN > 0 && drawn->drawn == 0 && drawn->skipped == 0;
  if (allHidden) {
    std::fprintf(err, "jwc-render: %s: every entity is on a hidden layer; the picture is empty\n",
                 name.c_str());
  }
  return !problem && d.EntN > 0 && !allHidden ? kCommandDone : kCommandFailed;
}

}  // namespace

int RenderCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err) {
  const std::optional<RenderArgs> parsed = ParseRenderArgs(args);
  if (!parsed) {
    std::fputs(kRenderUsage, err);
    return kCommandUsage;
  }
  const std::string name = Text(parsed->in);

  JwwGaibu::TJGdata d;
  ForgetSheetSize(d);
  d.OpenTempFile(parsed->in);
  if (OutOfMemory(d, "jwc-render", name, err)) return kCommandOutOfMemory;
  RenderOptions options = parsed->options;
  if (const auto unknown = ChooseLayers(d, parsed->layers, options.filter)) {
    std::fprintf(err, "jwc-render: %s: no layer group or layer %s\n", name.c_str(),
                 unknown->c_str());
    return kCommandUsage;
  }
  // A file that could not be opened gives its empty picture, as it does
  // without --paper and --dpi.
  if (!ReadSomething(d.TempFileRead)) {
    options.dotsPerInch.reset();
  } else if (!LayOutOnPaper(d, parsed->paper, name, options, err)) {
    return kCommandUsage;
  } else {
    NoteMixedScales(d, options.filter, name, err);
  }
  const std::optional<std::string> problem = ReadProblem(d.TempFileRead);
  if (problem) {
    std::fprintf(err, "jwc-render: %s: %s; %s\n", name.c_str(), problem->c_str(),
                 d.EntN > 0 ? "the picture shows what was read before it" : "the picture is empty");
  } else if (d.EntN == 0) {
    std::fprintf(err, "jwc-render: %s: holds no entity; the picture is empty\n", name.c_str());
  } else if (d.EntN >= 100000) {
    std::fprintf(err, "jwc-render: %s: %d entities read\n", name.c_str(), d.EntN);
  }

  const std::filesystem::path target =
      parsed->out.value_or(std::filesystem::path(parsed->in).replace_extension(".svg"));
  const PictureFormat format = FormatOf(target);
  if (!CanWrite(format)) {
    std::fprintf(err, "jwc-render: %s: this build writes SVG pictures only\n",
                 Text(target).c_str());
    return kCommandFailed;
  }
  const ProgressSink progress = [err](int percent) {
    std::fprintf(err, "jwc-render: drawing %d%%\n", percent);
  };
  const auto finish = [&](const Written& written) {
    return Finish(written, d, name, target, problem.has_value(), err);
  };
  if (format == PictureFormat::Svg) return finish(WriteSvg(d, options, target, out, progress));

  // pango and fontconfig (through GLib) end their process when memory runs
  // out; they draw in a process of their own, so that such an end is not ours.
  const auto removeTemporary = [&target] {
    std::error_code error;
    std::filesystem::remove(TemporaryFor(target), error);
  };
  const MyFunc::Platform::ApartEnd end = MyFunc::Platform::RunApart([&]() -> int {
    try {
      return finish(WriteDrawnPicture(d, options, format, target, progress));
    } catch (const std::bad_alloc&) {
      removeTemporary();
      std::fprintf(err, "jwc-render: %s: out of memory; nothing written\n", name.c_str());
      return kCommandOutOfMemory;
    }
  });
  if (end.code) return *end.code;
  removeTemporary();
  std::fprintf(err,
               "jwc-render: %s: cannot be written: the drawing libraries stopped (signal %d), as "
               "they do when memory runs out; nothing written\n",
               Text(target).c_str(), end.signal);
  return kCommandFailed;
}

int InfoCommand(const std::vector<std::filesystem::path>& args, std::FILE* out, std::FILE* err) {
  bool json = false;
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::path& arg : args) {
    if (Text(arg) == "--json") {
      json = true;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 1 || Text(files[0]).starts_with("--")) {
    std::fputs(kInfoUsage, err);
    return kCommandUsage;
  }
  const std::string name = Text(files[0]);
  JwwGaibu::TJGdata d;
  ForgetSheetSize(d);
  ForgetScales(d);
  d.OpenTempFile(files[0]);
  const bool scalesGiven = TakeScales(d);
  if (OutOfMemory(d, "jwc-info", name, err)) return kCommandOutOfMemory;
  const std::optional<std::string> problem = ReadProblem(d.TempFileRead);
  if (problem && !ReadSomething(d.TempFileRead)) {
    std::fprintf(err, "jwc-info: %s: cannot be read: %s\n", name.c_str(), problem->c_str());
    return kCommandFailed;
  }
  // A file read in part is summarised as far as it was read, and says so.
  const DrawingSummary summary = Summarise(d, EncodingOf(files[0]), scalesGiven);
  const std::string text = json ? SummaryJson(d, summary, name) : SummaryText(d, summary, name);
  std::fwrite(text.data(), 1, text.size(), out);
  if (!problem) return kCommandDone;
  std::fprintf(err, "jwc-info: %s: %s; the summary shows what was read before it\n", name.c_str(),
               problem->c_str());
  return kCommandFailed;
}

}  // namespace JwcRender
