#include "Commands.h"

#include <fstream>
#include <optional>
#include <string>

#include "DrawingSummary.h"
#include "JwwGaibu.h"
#include "SvgRenderer.h"

namespace JwcRender {

namespace {

constexpr const char* kRenderUsage =
    "usage: jwc-render IN [OUT.svg] [--dark] [--hide G[:L]]...\n"
    "exit codes: 0 drawn, 1 IN unreadable or without entities (an empty picture) or OUT\n"
    "            not written, 2 usage, 4 out of memory (OUT as it was)\n";
constexpr const char* kInfoUsage =
    "usage: jwc-info IN [--json]\n"
    "exit codes: 0 summarised, 1 IN unreadable, 2 usage, 4 out of memory (nothing printed)\n";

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

std::optional<int> HexDigit(std::string_view s) {
  if (s.size() != 1) return std::nullopt;
  const char c = s[0];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "G" hides the sixteen layers of group G, "G:L" one layer.
bool AddHidden(LayerFilter& filter, std::string_view hide) {
  const std::size_t colon = hide.find(':');
  const std::optional<int> group = HexDigit(hide.substr(0, colon));
  if (!group) return false;
  if (colon == std::string_view::npos) {
    for (int layer = 0; layer < 16; ++layer)
      filter.hidden[static_cast<std::size_t>(*group * 16 + layer)] = true;
    return true;
  }
  const std::optional<int> layer = HexDigit(hide.substr(colon + 1));
  if (!layer) return false;
  filter.hidden[static_cast<std::size_t>(*group * 16 + *layer)] = true;
  return true;
}

// The picture is written beside its target and moved over it once complete,
// so that a run that stops on the way (memory that runs out while drawing)
// leaves an existing picture as it was and no part of a new one.
class PictureFile {
 public:
  explicit PictureFile(const std::filesystem::path& target) : target_(target) {
    temporary_ += ".~tmp";
  }
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;
  ~PictureFile() {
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
};

std::optional<RenderArgs> ParseRenderArgs(const std::vector<std::filesystem::path>& args) {
  RenderArgs parsed;
  std::vector<std::filesystem::path> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = Text(args[i]);
    if (arg == "--dark") {
      parsed.options.dark = true;
    } else if (arg == "--hide") {
      if (++i == args.size() || !AddHidden(parsed.options.filter, Text(args[i])))
        return std::nullopt;
    } else if (arg.size() > 1 && arg.starts_with("--")) {
      return std::nullopt;
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty() || files.size() > 2) return std::nullopt;
  parsed.in = files[0];
  if (files.size() == 2) parsed.out = files[1];
  return parsed;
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
  const bool read = d.OpenTempFile(parsed->in);
  if (OutOfMemory(d, "jwc-render", name, err)) return kCommandOutOfMemory;
  const bool large = d.EntN >= 100000;
  if (!read) {
    std::fprintf(err, "jwc-render: %s: cannot be read; the picture is empty\n", name.c_str());
  } else if (d.EntN == 0) {
    std::fprintf(err, "jwc-render: %s: holds no entity; the picture is empty\n", name.c_str());
  } else if (large) {
    std::fprintf(err, "jwc-render: %s: %d entities read\n", name.c_str(), d.EntN);
  }

  const std::filesystem::path target =
      parsed->out.value_or(std::filesystem::path(parsed->in).replace_extension(".svg"));
  const bool toStdout = target == "-";
  std::optional<PictureFile> file;
  if (!toStdout) {
    file.emplace(target);
    if (!file->Open()) {
      std::fprintf(err, "jwc-render: %s: cannot be written\n", Text(target).c_str());
      return kCommandFailed;
    }
  }
  const SvgSink sink = [&](std::string_view piece) {
    if (toStdout) {
      std::fwrite(piece.data(), 1, piece.size(), out);
    } else {
      file->Write(piece);
    }
  };
  const ProgressSink progress = [err](int percent) {
    std::fprintf(err, "jwc-render: drawing %d%%\n", percent);
  };
  const RenderCounts counts = RenderSvg(d, parsed->options, sink, progress);
  if (!toStdout) {
    if (!file->Commit()) {
      std::fprintf(err, "jwc-render: %s: cannot be written\n", Text(target).c_str());
      return kCommandFailed;
    }
  } else {
    std::fflush(out);
  }
  if (counts.skipped > 0)
    std::fprintf(err, "jwc-render: %d entities could not be drawn\n", counts.skipped);
  return read && d.EntN > 0 ? kCommandDone : kCommandFailed;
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
  if (!d.OpenTempFile(files[0])) {
    if (OutOfMemory(d, "jwc-info", name, err)) return kCommandOutOfMemory;
    std::fprintf(err, "jwc-info: %s: cannot be read\n", name.c_str());
    return kCommandFailed;
  }
  const DrawingSummary summary = Summarise(d, EncodingOf(files[0]));
  const std::string text = json ? SummaryJson(d, summary, name) : SummaryText(d, summary, name);
  std::fwrite(text.data(), 1, text.size(), out);
  return kCommandDone;
}

}  // namespace JwcRender
