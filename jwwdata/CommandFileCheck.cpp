// CheckCommandFile: the line checks over the decoded lines, and the checks
// that need the file's bytes: line ends, and bytes that the file's encoding
// cannot hold or that belong to another encoding.
#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <variant>

#include "CommandCheck.h"

namespace JwwGaibu {

namespace {

// The enumerators also serve as indexes into ByteChecks::reported_, so a further kind of line end
// needs a larger array there.
enum class LineEnd { CrLf, Cr, Lf };

const char* LineEndName(LineEnd end) {
  switch (end) {
    case LineEnd::CrLf:
      return "CR LF";
    case LineEnd::Cr:
      return "CR";
    case LineEnd::Lf:
      return "LF";
  }
  return "";
}

// Whether a line's bytes are well-formed UTF-8, fed one byte at a time.
class Utf8Line {
 public:
  // pending_ counts the continuation bytes still due. For E3 81 82 the lead sets it to 2 and the
  // next two bytes bring it back to 0. A wrong byte in a continuation's place is used up as if it
  // were one, which does no harm because ok_ stays false until Reset.
  void Byte(unsigned char b) {
    if (b >= 0x80) nonAscii_ = true;
    if (pending_ > 0) {
      if ((b & 0xC0) != 0x80) ok_ = false;
      --pending_;
      return;
    }
    if (b < 0x80) return;
    if (b >= 0xC2 && b <= 0xDF) {
      pending_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      pending_ = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
      pending_ = 3;
    } else {
      // Bytes 80 to C1 and F5 to FF cannot start a UTF-8 sequence.
      ok_ = false;
    }
  }
  // A sequence cut off by the end of the line leaves pending_ above 0 and so counts as malformed.
  bool WellFormed() const { return ok_ && pending_ == 0; }
  bool NonAscii() const { return nonAscii_; }
  void Reset() { *this = {}; }

 private:
  int pending_ = 0;
  bool ok_ = true;
  bool nonAscii_ = false;
};

// Code page 932: which bytes lead a pair, and which may follow a lead.
bool IsLead932(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrail932(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }
bool IsSingle932(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

// A state machine over the raw bytes that collects findings by line. Whatever spans two bytes or
// units (a CR, a pair, half a UTF-16 unit) is held in members, so the caller may cut the file into
// blocks anywhere. Call Bytes for each block in order until it returns false, then Finish once,
// since Finish moves the findings out.
class ByteChecks {
 public:
  explicit ByteChecks(MyFunc::TextEncoding encoding) : encoding_(encoding) {}

  // Feeds the file's bytes after its byte-order mark; false once a NUL ended
  // the text.
  bool Bytes(std::string_view bytes) {
    if (Wide()) return Units(bytes);
    for (char c : bytes) {
      if (ended_) return false;
      Byte(static_cast<unsigned char>(c));
    }
    return !ended_;
  }

  std::vector<CheckFinding> Finish() {
    // A CR as the last character is still waiting for a possible LF, so its line is ended here.
    if (pendingCr_) EndLine(LineEnd::Cr);
    // After a NUL, End has already closed the line; closing it again is skipped.
    if (!ended_) CloseLine();
    return std::move(findings_);
  }

 private:
  bool Wide() const {
    return encoding_ == MyFunc::TextEncoding::Utf16LE || encoding_ == MyFunc::TextEncoding::Utf16BE;
  }

  // One byte of an 8-bit file.
  void Byte(unsigned char b) {
    if (trailDue_) {
      trailDue_ = false;
      if (!IsTrail932(b)) badBytes_ = true;
      // The UTF-8 test runs over the same bytes independently of the code page 932 pairs, so it
      // must be given the trail byte too.
      utf8_.Byte(b);
      return;
    }
    // A CR is judged only when the next byte is known: with LF it forms one line end. Otherwise
    // the CR ends its line and the current byte is handled below as the first of the next line, so
    // CR CR LF gives two line ends.
    if (pendingCr_) {
      pendingCr_ = false;
      if (b == '\n') {
        EndLine(LineEnd::CrLf);
        return;
      }
      EndLine(LineEnd::Cr);
    }
    if (b == 0) return End();
    if (b == '\r') {
      pendingCr_ = true;
      return;
    }
    if (b == '\n') {
      EndLine(LineEnd::Lf);
      return;
    }
    utf8_.Byte(b);
    if (encoding_ == MyFunc::TextEncoding::Ansi) {
      if (IsLead932(b)) {
        trailDue_ = true;
      } else if (!IsSingle932(b)) {
        badBytes_ = true;
      }
    }
  }

  bool Units(std::string_view bytes) {
    for (char c : bytes) {
      if (ended_) return false;
      if (!half_) {
        // The first byte of a unit waits here, across blocks if need be. The bytes 42 30 give
        // 0x3042 in little-endian order and 0x4230 in big-endian order.
        half_ = static_cast<unsigned char>(c);
        continue;
      }
      const auto other = static_cast<unsigned char>(c);
      const char16_t u = encoding_ == MyFunc::TextEncoding::Utf16LE
                             ? static_cast<char16_t>(*half_ | (other << 8))
                             : static_cast<char16_t>((*half_ << 8) | other);
      half_.reset();
      Unit(u);
    }
    return !ended_;
  }

  void Unit(char16_t u) {
    const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
    if (highDue_ && !low) badBytes_ = true;
    if (!highDue_ && low) badBytes_ = true;
    highDue_ = high;
    if (pendingCr_) {
      pendingCr_ = false;
      if (u == u'\n') return EndLine(LineEnd::CrLf);
      EndLine(LineEnd::Cr);
    }
    if (u == 0) return End();
    if (u == u'\r') {
      pendingCr_ = true;
    } else if (u == u'\n') {
      EndLine(LineEnd::Lf);
    }
  }

  void End() {
    ended_ = true;
    // The line is closed before the NUL is reported, so an encoding finding for the same line
    // comes first.
    CloseLine();
    findings_.push_back(
        {line_, "nul", "a NUL character ends the text here: nothing after it is read", true});
  }

  void EndLine(LineEnd end) {
    CloseLine();
    if (!firstEnd_) {
      firstEnd_ = end;
      firstEndLine_ = line_;
    } else if (end != *firstEnd_ && !reported_[static_cast<std::size_t>(end)]) {
      reported_[static_cast<std::size_t>(end)] = true;
      findings_.push_back(
          {line_, "mixed-line-ends",
           std::string("this line ends in ") + LineEndName(end) + ", line " +
               std::to_string(firstEndLine_) + " in " + LineEndName(*firstEnd_) +
               ": a file of mixed line ends may be cut into other lines by the host than by an "
               "editor",
           true});
    }
    // The number rises last, so that the findings above carry the number of the line being ended.
    ++line_;
  }

  void CloseLine() {
    // At the end of the data, a lead byte or a high surrogate may still lack its partner.
    if (highDue_ || trailDue_) badBytes_ = true;
    highDue_ = trailDue_ = false;
    using MyFunc::TextEncoding;
    // At most one encoding finding is made per line. badBytes_ is set only for code page 932 and
    // UTF-16; a UTF-8 file is judged by utf8_ in the last branch.
    if (badBytes_) {
      findings_.push_back({line_, "encoding", BadBytesText(), encoding_ != TextEncoding::Utf8});
    } else if (encoding_ == TextEncoding::Ansi && utf8_.NonAscii() && utf8_.WellFormed()) {
      findings_.push_back(
          {line_, "encoding",
           "this line is UTF-8, but the file has no byte-order mark: the host reads it in code "
           "page 932 and its text comes out garbled",
           false});
    } else if (encoding_ == TextEncoding::Utf8 && !utf8_.WellFormed()) {
      findings_.push_back({line_, "encoding", BadBytesText(), false});
    }
    badBytes_ = false;
    utf8_.Reset();
  }

  std::string BadBytesText() const {
    switch (encoding_) {
      case MyFunc::TextEncoding::Ansi:
        return "bytes that are no character of code page 932: the host reads them as other "
               "characters";
      case MyFunc::TextEncoding::Utf8:
        return "bytes that are not UTF-8 in a file marked UTF-8: the host reads them as U+FFFD";
      default:
        return "a lone surrogate, which UTF-16 cannot hold as a character: the host reads "
               "another character";
    }
  }

  MyFunc::TextEncoding encoding_;
  std::vector<CheckFinding> findings_;
  int64_t line_ = 1;
  std::optional<LineEnd> firstEnd_;
  int64_t firstEndLine_ = 0;
  std::array<bool, 3> reported_{};
  bool pendingCr_ = false;
  bool trailDue_ = false;
  bool highDue_ = false;
  bool badBytes_ = false;
  bool ended_ = false;
  // Optional rather than a plain byte, because 0 is an ordinary first half, as in big-endian ASCII
  // text.
  std::optional<unsigned char> half_;
  Utf8Line utf8_;
};

// Length in bytes of the byte-order mark, which must not reach the checks as text.
std::size_t MarkSize(MyFunc::TextEncoding encoding) {
  switch (encoding) {
    case MyFunc::TextEncoding::Utf8:
      return 3;
    case MyFunc::TextEncoding::Utf16LE:
    case MyFunc::TextEncoding::Utf16BE:
      return 2;
    case MyFunc::TextEncoding::Ansi:
      break;
  }
  return 0;
}

std::vector<CheckFinding> CheckBytes(const std::filesystem::path& fn,
                                     MyFunc::TextEncoding encoding) {
  std::ifstream in(fn, std::ios::binary);
  ByteChecks checks(encoding);
  std::vector<char> block(std::size_t{1} << 20);
  std::size_t skip = MarkSize(encoding);
  // The last read usually fails for want of a full block but still delivers bytes, so gcount is
  // used before the stream is tested again.
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    std::string_view bytes(block.data(), static_cast<std::size_t>(in.gcount()));
    const std::size_t skipped = std::min(skip, bytes.size());
    bytes.remove_prefix(skipped);
    skip -= skipped;
    if (!checks.Bytes(bytes)) break;
  }
  return checks.Finish();
}

}  // namespace

CheckResult CheckCommandFile(const std::filesystem::path& fn) {
  CheckResult result;
  CommandLineChecker lines;
  result.read = MyFunc::ForEachFileLine(fn, [&](const MyFunc::FileLine& line) {
    std::visit([&](auto text) { lines.Line(text); }, line);
  });
  // A file that could not be read returns with its fault and no findings.
  if (result.read.fault != MyFunc::FileFault::None) return result;
  result.findings = lines.Finish();
  if (result.read.unmarkedUtf16) {
    result.findings.insert(result.findings.begin(),
                           {1, "encoding",
                            "UTF-16 without a byte-order mark: the host reads the file in code "
                            "page 932 and finds no command in it",
                            false});
    // Returns before the byte checks, so this finding stands ahead of the line findings alone.
    return result;
  }
  using MyFunc::TextEncoding;
  if (result.read.encoding == TextEncoding::Utf16LE ||
      result.read.encoding == TextEncoding::Utf16BE)
    result.findings.insert(result.findings.begin(),
                           {0, "encoding",
                            "a UTF-16 file: the host is known to read code page 932, and UTF-8 "
                            "where it wrote UTF-8; UTF-16 may not be read at all",
                            true});
  auto bytes = CheckBytes(fn, result.read.encoding);
  // insert returns the position of the first byte finding, valid even if the vector moved; it is
  // the end when there are none.
  const auto middle = result.findings.insert(result.findings.end(), bytes.begin(), bytes.end());
  // Byte findings are already in line order because line_ only rises. The merge is stable, so on
  // the same line the findings of the line checks come first.
  std::inplace_merge(result.findings.begin(), middle, result.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
  return result;
}

}  // namespace JwwGaibu
