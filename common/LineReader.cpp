// Reading a text file line by line while it streams in, for the transfer
// file. An 8-bit file (the ANSI code page or UTF-8) is split into lines on
// its bytes, and only a line that holds other characters than ASCII is
// decoded: in both encodings every line end, blank, digit and keyword is an
// ASCII byte that begins a character (a trail byte of code page 932 is
// never below 0x40), so the reader can take the rest as bytes. A UTF-16
// file is decoded a block at a time and split on its units.
//
// The lines are exactly those of the whole decoded text: a line that runs
// on into the next block waits for it, a lead byte takes the byte after it
// along even when that is a CR or LF, and a CR at the end of a block waits
// to see whether a LF follows.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "Encodings.h"
#include "InputBlocks.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Simd.h"
#include "TextFile.h"

namespace MyFunc {

namespace {

using LineHandler = std::function<void(const FileLine&)>;

bool AnyNonZero(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
}

// ---------------------------------------------------------------------------
// 8-bit text
// ---------------------------------------------------------------------------

// Index of the first CR, LF or non-ASCII byte at or after `pos`, or `size`.
std::size_t NextLineEndOrNonAscii(const unsigned char* b, std::size_t pos, std::size_t size) {
  for (; pos + Simd::kBlockBytes <= size; pos += Simd::kBlockBytes) {
    const Simd::Mask hits = Simd::MatchBytes(b + pos, '\r', '\n') | Simd::NonAsciiBytes(b + pos);
    if (hits != 0) return pos + static_cast<std::size_t>(std::countr_zero(hits));
  }
  while (pos < size && b[pos] != '\r' && b[pos] != '\n' && b[pos] < Encodings::kFirstNonAscii) {
    ++pos;
  }
  return pos;
}

// Whether `unit` occurs in `text`: a loop without an early exit, which the
// compiler turns into vector instructions (jwc-convert on 200,000 entities:
// 0.6 instead of 3.9 million instructions for the decoded lines).
bool Holds(std::u16string_view text, char16_t unit) {
  uint16_t found = 0;
  for (const char16_t c : text) found |= static_cast<uint16_t>(c == unit);
  return found != 0;
}

// Whether decoding `bytes` into `text` put a stand-in where bytes named no
// character: the code page's default character U+30FB, or U+FFFD in UTF-8
// (`leadBytes` is null), more often than the bytes spell that character.
// Only lines that hold the stand-in at all are counted through.
bool DecodingReplaced(std::string_view bytes, std::u16string_view text,
                      const std::array<bool, 256>* leadBytes) {
  const char16_t standIn = leadBytes != nullptr ? u'\u30FB' : u'\uFFFD';
  if (!Holds(text, standIn)) return false;
  const auto inText = std::count(text.begin(), text.end(), standIn);
  std::ptrdiff_t spelled = 0;
  if (leadBytes == nullptr) {
    for (std::size_t at = bytes.find("\xEF\xBF\xBD"); at != std::string_view::npos;
         at = bytes.find("\xEF\xBF\xBD", at + 3)) {
      ++spelled;
    }
    return inText > spelled;
  }
  // Code page 932 spells U+30FB 81 45; the pair counts only where a
  // character begins.
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!(*leadBytes)[b]) {
      ++i;
      continue;
    }
    if (b == 0x81 && i + 1 < bytes.size() && bytes[i + 1] == '\x45') ++spelled;
    i += 2;
  }
  return inText > spelled;
}

// Splits 8-bit text, which holds no NUL, into lines as it arrives. `replaced`
// is set when the decoding of a line replaced bytes (DecodingReplaced).
class EightBitLines {
 public:
  EightBitLines(TextEncoding encoding, const LineHandler& onLine, bool& replaced)
      : leadBytes_(encoding == TextEncoding::Ansi ? &Platform::AnsiLeadBytes() : nullptr),
        onLine_(onLine),
        replaced_(replaced) {}

  void Add(std::string_view bytes) {
    if (bytes.empty()) return;
    std::size_t pos = 0;
    if (lfMayFollow_) {
      lfMayFollow_ = false;
      if (bytes[0] == '\n') pos = 1;
    }
    if (!pending_.empty()) {
      // The line that the last block left open; its lead byte may still
      // wait for its trail byte, the first byte here.
      const std::size_t scanFrom = trailDue_ ? pos + 1 : pos;
      trailDue_ = false;
      const std::size_t end = FindLineEnd(bytes, scanFrom, pendingAscii_);
      pending_.append(bytes.substr(pos, std::min(end, bytes.size()) - pos));
      if (end >= bytes.size()) return;
      Deliver(pending_, pendingAscii_);
      pending_.clear();
      pos = AfterLineEnd(bytes, end);
    }
    while (pos < bytes.size()) {
      bool ascii = true;
      const std::size_t end = FindLineEnd(bytes, pos, ascii);
      if (end >= bytes.size()) {
        pending_.assign(bytes.substr(pos));
        pendingAscii_ = ascii;
        return;
      }
      Deliver(bytes.substr(pos, end - pos), ascii);
      pos = AfterLineEnd(bytes, end);
    }
  }

  // The text ended: a line without a line end is a line too, and a lead
  // byte at the very end is a character of its own.
  void Finish() {
    if (!pending_.empty()) Deliver(pending_, pendingAscii_);
    pending_.clear();
    trailDue_ = false;
  }

 private:
  // Index of the CR or LF that ends the line scanned from `pos` (a character
  // start), or past the end when the bytes end first: then `trailDue_` says
  // whether they end between a lead byte and its trail byte. Any non-ASCII
  // byte clears `ascii`.
  std::size_t FindLineEnd(std::string_view bytes, std::size_t pos, bool& ascii) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    for (;;) {
      pos = NextLineEndOrNonAscii(b, pos, size);
      if (pos >= size) return pos;
      const unsigned char c = b[pos];
      if (c == '\r' || c == '\n') return pos;
      ascii = false;
      const bool lead = leadBytes_ != nullptr && (*leadBytes_)[c];
      if (lead && pos + 1 == size) {
        trailDue_ = true;
        return size;
      }
      pos += lead ? 2 : 1;
    }
  }

  // Where the next line begins after the line end at `end`: CR LF is one
  // line end, also when the LF comes with the next block.
  std::size_t AfterLineEnd(std::string_view bytes, std::size_t end) {
    if (bytes[end] == '\n') return end + 1;
    if (end + 1 == bytes.size()) {
      lfMayFollow_ = true;
      return end + 1;
    }
    return end + (bytes[end + 1] == '\n' ? 2 : 1);
  }

  void Deliver(std::string_view line, bool ascii) {
    if (ascii) {
      onLine_(FileLine{line});
      return;
    }
    if (leadBytes_ == nullptr) {
      const std::u16string text = FromUtf8(line);
      if (DecodingReplaced(line, text, leadBytes_)) replaced_ = true;
      onLine_(FileLine{std::u16string_view(text)});
      return;
    }
    decoded_.resize(line.size());
    const std::size_t units = Encodings::DecodeAnsiInto(line, decoded_.data());
    const std::u16string_view text(decoded_.data(), units);
    if (DecodingReplaced(line, text, leadBytes_)) replaced_ = true;
    onLine_(FileLine{text});
  }

  const std::array<bool, 256>* leadBytes_;  // none in UTF-8
  const LineHandler& onLine_;
  bool& replaced_;
  std::string pending_;  // the start of a line that runs on into the next block
  bool pendingAscii_ = true;
  bool trailDue_ = false;     // pending_ ends with a lead byte
  bool lfMayFollow_ = false;  // the last block ended with a line's CR
  std::u16string decoded_;    // reused for every line that is decoded
};

// ---------------------------------------------------------------------------
// UTF-16 text
// ---------------------------------------------------------------------------

// Hands complete lines over as the blocks of decoded text arrive, keeping the
// start of a line that runs on into the next block.
class LineAssembler {
 public:
  explicit LineAssembler(const LineHandler& onLine) : onLine_(onLine) {}

  void Add(std::u16string_view block) {
    if (pending_.empty()) {
      pending_.assign(block.substr(TakeLines(block, 0)));
      return;
    }
    // Only the new text can hold a line end, or the pending last unit (a CR
    // whose LF may follow); so a long line is scanned once, however many
    // blocks it spans.
    const std::size_t scanFrom = pending_.size() - 1;
    pending_.append(block);
    pending_.erase(0, TakeLines(pending_, scanFrom));
  }

  void Finish() {
    ForEachLine(pending_, [this](std::u16string_view line) { onLine_(FileLine{line}); });
    pending_.clear();
  }

 private:
  // Delivers every line of `text` whose end is certain, looking for line
  // ends from `scanFrom`; returns where the rest begins. A CR as the last
  // unit may be the first half of a CR LF, so it waits for the next block.
  std::size_t TakeLines(std::u16string_view text, std::size_t scanFrom) {
    std::size_t start = 0;
    std::size_t pos = scanFrom;
    for (;;) {
      const std::size_t end = MyFunc::FindLineEnd(text, pos);
      if (end == text.size()) break;
      if (text[end] == u'\r' && end + 1 == text.size()) break;
      onLine_(FileLine{text.substr(start, end - start)});
      const bool crLf = text[end] == u'\r' && text[end + 1] == u'\n';
      start = pos = end + (crLf ? 2 : 1);
    }
    return start;
  }

  const LineHandler& onLine_;
  std::u16string pending_;
};

// Decodes UTF-16 bytes as they arrive, carrying an odd byte over to the next
// block, and splits the text into lines.
class Utf16Lines {
 public:
  Utf16Lines(bool bigEndian, const LineHandler& onLine) : bigEndian_(bigEndian), lines_(onLine) {}

  // Returns the index in `bytes` at which a U+0000 unit begins, which ends
  // the text, or npos.
  std::size_t Add(std::string_view bytes) {
    if (bytes.empty()) return std::string_view::npos;
    units_.resize(bytes.size() / 2 + 1);
    std::size_t count = 0;
    std::size_t i = 0;
    if (oddByte_) {
      const char pair[2] = {*oddByte_, bytes[0]};
      oddByte_.reset();
      if (Encodings::DecodeUtf16Into({pair, 2}, bigEndian_, units_.data()) == 0) return 0;
      count = 1;
      i = 1;
    }
    const std::size_t whole = (bytes.size() - i) / 2 * 2;
    const std::size_t decoded =
        Encodings::DecodeUtf16Into(bytes.substr(i, whole), bigEndian_, units_.data() + count);
    lines_.Add({units_.data(), count + decoded});
    if (decoded < whole / 2) return i + 2 * decoded;
    if (i + whole < bytes.size()) oddByte_ = bytes.back();
    return std::string_view::npos;
  }

  // An odd last byte cannot form a unit and is dropped.
  void Finish() { lines_.Finish(); }

 private:
  bool bigEndian_;
  LineAssembler lines_;
  std::optional<char> oddByte_;
  std::u16string units_;  // reused for every block
};

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

// The text of a file as its blocks arrive: the byte-order mark first, then
// the lines, up to the end or to the first NUL.
class TextStream {
 public:
  TextStream(const LineHandler& onLine, LineReadResult& result)
      : onLine_(onLine), result_(result) {}

  // Returns false when the rest of the file need not be read.
  bool Add(std::string_view block) {
    KeepHead(block);
    if (ended_) {
      NulCutsText(block);
      return ReadOn();
    }
    if (!lines_) {
      // The mark has up to three bytes, which the first blocks may split.
      head_.append(block);
      if (head_.size() < Encodings::kUtf8Mark.size()) return true;
      return Start();
    }
    return Text(block);
  }

  void Finish() {
    if (!lines_ && !Start()) return;
    if (ended_) return;
    if (auto* eightBit = std::get_if<EightBitLines>(&*lines_)) eightBit->Finish();
    if (auto* utf16 = std::get_if<Utf16Lines>(&*lines_)) utf16->Finish();
  }

  // After the last block, whether the file ended or not: tells a text cut
  // by a NUL from UTF-16 without its mark.
  void Conclude() {
    result_.unmarkedUtf16 = result_.cutByNul && result_.encoding == TextEncoding::Ansi &&
                            Encodings::LooksLikeUnmarkedUtf16(fileHead_);
  }

 private:
  bool Start() {
    std::string_view body = head_;
    result_.encoding = Encodings::TakeByteOrderMark(body);
    switch (result_.encoding) {
      case TextEncoding::Utf16LE:
      case TextEncoding::Utf16BE:
        lines_.emplace(std::in_place_type<Utf16Lines>, result_.encoding == TextEncoding::Utf16BE,
                       onLine_);
        break;
      case TextEncoding::Ansi:
      case TextEncoding::Utf8:
        lines_.emplace(std::in_place_type<EightBitLines>, result_.encoding, onLine_,
                       result_.replacedBytes);
        break;
    }
    const bool more = Text(body);
    head_ = {};
    return more;
  }

  bool Text(std::string_view bytes) {
    std::size_t cut = std::string_view::npos;
    if (auto* utf16 = std::get_if<Utf16Lines>(&*lines_)) {
      cut = utf16->Add(bytes);
      if (cut == std::string_view::npos) return true;
      utf16->Finish();
    } else {
      auto& eightBit = std::get<EightBitLines>(*lines_);
      const void* nul = std::memchr(bytes.data(), 0, bytes.size());
      if (nul == nullptr) {
        eightBit.Add(bytes);
        return true;
      }
      cut = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data());
      eightBit.Add(bytes.substr(0, cut));
      eightBit.Finish();
    }
    ended_ = true;
    NulCutsText(bytes.substr(cut));
    return ReadOn();
  }

  // After the NUL that ended the text, only NULs may follow for the file to
  // have been read whole.
  void NulCutsText(std::string_view rest) {
    if (AnyNonZero(rest)) result_.cutByNul = true;
  }

  // The first bytes of the file, which tell UTF-16 without its mark from
  // text that a NUL cuts.
  static constexpr std::size_t kHeadBytes = 64;
  void KeepHead(std::string_view block) {
    if (fileHead_.size() < kHeadBytes) {
      fileHead_.append(block.substr(0, kHeadBytes - fileHead_.size()));
    }
  }

  // A text cut by a NUL is read on only as far as the file's first bytes,
  // and only when it has no mark.
  bool ReadOn() const {
    if (!result_.cutByNul) return true;
    return result_.encoding == TextEncoding::Ansi && fileHead_.size() < kHeadBytes;
  }

  const LineHandler& onLine_;
  LineReadResult& result_;
  std::string head_;  // the first bytes, until the mark is known
  std::string fileHead_;
  std::optional<std::variant<EightBitLines, Utf16Lines>> lines_;
  bool ended_ = false;  // a NUL ended the text
};

}  // namespace

LineReadResult ForEachLineOf(InputBlocks& input, const std::function<void(const FileLine&)>& onLine,
                             std::size_t blockBytes) {
  LineReadResult result;
  try {
    TextStream text(onLine, result);
    result.fault = input.ForEachBlock(std::max<std::size_t>(blockBytes, 1),
                                      [&text](std::string_view block) { return text.Add(block); });
    if (result.fault == FileFault::None) text.Finish();
    text.Conclude();
  } catch (const std::exception&) {
    // Only an allocation can fail here, in the decoding or in `onLine`:
    // the lines handed over so far are the start of the file only.
    result.fault = FileFault::OutOfMemory;
  }
  return result;
}

LineReadResult ForEachFileLine(const std::filesystem::path& fn,
                               const std::function<void(const FileLine&)>& onLine,
                               std::size_t blockBytes) {
  FileBlocks file(fn);
  return ForEachLineOf(file, onLine, blockBytes);
}

LineReadResult ForEachLineInFile(const std::filesystem::path& fn,
                                 const std::function<void(std::u16string_view)>& onLine,
                                 std::size_t blockBytes) {
  std::u16string widened;
  const auto asText = [&](const FileLine& line) {
    if (const auto* ascii = std::get_if<std::string_view>(&line)) {
      widened.assign(ascii->begin(), ascii->end());
      onLine(widened);
    } else {
      onLine(std::get<std::u16string_view>(line));
    }
  };
  return ForEachFileLine(fn, asText, blockBytes);
}

}  // namespace MyFunc
