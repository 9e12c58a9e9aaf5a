/*
 * Checks a command line already split into options and operands and turns it into RenderArgs, or
 * into a UsageError naming the first thing found wrong. ParseRenderArgs passes each option to
 * TakeOption, which converts the value with Whole, Number, Window or Background and stores it.
 * Only then does it look at the operands, at options that exclude each other and at the output's
 * name. The files themselves are not opened here.
 */
#include "RenderArguments.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace JwcRender {

namespace {

using ToolBoundary::OptionSpec;
using ToolBoundary::UsageError;

// The ranges in these texts are written out by hand, while TakeOption checks against the constants
// in the header: change both together. A new option also needs its branch in TakeOption.
constexpr std::array kRenderOptions{
    OptionSpec{"--size", "the longer side in pixels: a whole number from 16 to 30000"},
    OptionSpec{"--dpi", "pixels to the inch on paper: a whole number from 10 to 2400"},
    OptionSpec{"--dark", ""},
    OptionSpec{"--hairlines", ""},
    OptionSpec{"--hide",
               "a layer group G or a layer G:L, each 0 to f or the name the file gives it"},
    OptionSpec{"--only",
               "a layer group G or a layer G:L, each 0 to f or the name the file gives it"},
    OptionSpec{"--window", "a box X1,Y1,X2,Y2: four numbers, the corners apart in x and in y"},
    OptionSpec{"--paper", ""},
    OptionSpec{"--margin", "a share of the longer side in percent: a number from 0 to 100"},
    OptionSpec{"--background", "a colour #RRGGBB (hexadecimal digits) or none"},
    OptionSpec{"--layers", ""},
    OptionSpec{"--scales-from",
               "a transfer file to take the layer groups' scales from (its hs line): the "
               "selection a command file answers"},
};

// A whole number from `low` to `high`.
std::optional<int> Whole(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "300px" fails although 300 was read; an empty text and a
  // number too large for an int fail through the error code.
  if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<double> Number(std::string_view text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as a negated comparison so that "nan" is refused too: it compares false with
  // everything. Infinity fails the limit itself.
  if (ec != std::errc{} || end != text.data() + text.size() || !(std::fabs(value) <= 1e100))
    return std::nullopt;
  return value;
}

// "X1,Y1,X2,Y2": two corners of a box that is not flat.
std::optional<Box> Window(std::string_view text) {
  std::array<double, 4> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The first three numbers end at a comma, the last takes all that is left. With "1,2,3,4,5"
    // that rest is "4,5", which Number refuses, so a fifth number is an error.
    const std::size_t comma = i + 1 < values.size() ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<double> value = Number(text.substr(0, comma));
    if (!value) return std::nullopt;
    values[i] = *value;
    // After the last number there is no comma to skip; the limit keeps the cut within the text.
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  // The corners may come in any order: "10,0,0,5" becomes the box from 0,0 to 10,5.
  const Box box{std::min(values[0], values[2]), std::min(values[1], values[3]),
                std::max(values[0], values[2]), std::max(values[1], values[3])};
  if (box.x1 == box.x2 || box.y1 == box.y2) return std::nullopt;
  return box;
}

// Accepts "none" or a hash and exactly six hexadecimal digits; the short form #RGB fails on its
// length.
bool Background(std::string_view text) {
  if (text == "none") return true;
  return text.size() == 7 && text[0] == '#' &&
         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos;
}

// Whether the picture's name says a format jwc-render writes.
bool NamesAPicture(const std::filesystem::path& out) {
  if (out == "-") return true;
  std::string extension = ToolBoundary::Utf8(out.extension());
  // Case does not matter, so "PLAN.SVG" passes. The character goes through unsigned char because
  // tolower is undefined for negative values, which bytes beyond ASCII can be.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".svg" || extension == ".png" || extension == ".pdf";
}

// Reads one option's value into `parsed`; false when the value is not one
// the option allows.
bool TakeOption(const ToolBoundary::GivenOption& option, RenderArgs& parsed) {
  // For an option given twice the later value replaces the earlier one, except --hide and --only,
  // which add up in the order given.
  const std::string_view name = option.name;
  const std::string& value = option.value;
  RenderOptions& options = parsed.options;
  if (name == "--dark") {
    options.dark = true;
  } else if (name == "--hairlines") {
    options.hairlines = true;
  } else if (name == "--layers") {
    options.layers = true;
  } else if (name == "--paper") {
    parsed.paper = true;
  } else if (name == "--window") {
    options.window = Window(value);
    // A refused box leaves the window empty, and that alone reports the failure.
    return options.window.has_value();
  } else if (name == "--margin") {
    const std::optional<double> percent = Number(value);
    if (!percent || *percent < 0 || *percent > 100) return false;
    // Given in percent, kept as a share: 5 becomes 0.05.
    options.marginShare = *percent / 100;
  } else if (name == "--background") {
    if (!Background(value)) return false;
    options.background = value;
  } else if (name == "--size") {
    const std::optional<int> size = Whole(value, kFewestPixels, kMostPixels);
    if (!size) return false;
    options.longSidePixels = *size;
  } else if (name == "--dpi") {
    const std::optional<int> dpi = Whole(value, kLowestDpi, kHighestDpi);
    if (!dpi) return false;
    options.dotsPerInch = *dpi;
  } else if (name == "--scales-from") {
    if (value.empty()) return false;
    // Going through u8string makes the path read the bytes as UTF-8 on every platform, not in the
    // system's narrow encoding.
    parsed.scalesFrom = std::filesystem::path(std::u8string(value.begin(), value.end()));
  } else if (name == "--hide" || name == "--only") {
    if (value.empty()) return false;
    // The flag is true for --only. The text is kept as typed, since the layer names it may hold
    // stand in the input file.
    parsed.layers.push_back({name == "--only", value});
  }
  // A name that matches no branch also ends here and counts as accepted.
  return true;
}

// Looks at the options as given, so a conflict shows even where the parsed value equals a default.
bool Given(const ToolBoundary::Arguments& given, std::string_view name) {
  return std::any_of(given.options.begin(), given.options.end(),
                     [name](const ToolBoundary::GivenOption& o) { return o.name == name; });
}

}  // namespace

ToolBoundary::OptionTable RenderOptionTable() { return kRenderOptions; }

std::variant<RenderArgs, UsageError> ParseRenderArgs(const ToolBoundary::Arguments& given) {
  RenderArgs parsed;
  for (const ToolBoundary::GivenOption& option : given.options) {
    if (!TakeOption(option, parsed))
      return ToolBoundary::WrongValue(option.name, option.value, kRenderOptions);
  }
  const std::vector<std::filesystem::path>& files = given.operands;
  if (files.empty()) return UsageError{"IN", "missing: the transfer file to draw"};
  if (files.size() > 2) {
    return UsageError{ToolBoundary::Utf8(files[2]),
                      "one too many: the input and at most one picture"};
  }
  // Each pair names two answers to one question: what the picture shows,
  // and how large it is.
  if (Given(given, "--paper") && Given(given, "--window"))
    return UsageError{"--paper, --window", "one or the other: the sheet or a box of the drawing"};
  if (Given(given, "--size") && Given(given, "--dpi"))
    return UsageError{"--size, --dpi", "one or the other: pixels or pixels to the inch"};
  parsed.in = files[0];
  // Without a second operand the picture goes beside the input: "plan.jwc" gives "plan.svg". The
  // extension is replaced on a copy, so parsed.in keeps its own.
  parsed.out =
      files.size() == 2 ? files[1] : std::filesystem::path(files[0]).replace_extension(".svg");
  if (!NamesAPicture(parsed.out)) {
    return UsageError{ToolBoundary::Utf8(parsed.out),
                      "a picture's name ends in .svg, .png or .pdf (or - for SVG on the "
                      "standard output)"};
  }
  return parsed;
}

}  // namespace JwcRender
