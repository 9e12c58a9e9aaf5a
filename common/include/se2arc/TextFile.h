// Text files as lists of lines: the encodings of the transfer file and the
// settings file, and an all-or-nothing save.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace MyFunc {

enum class TextEncoding {
  Ansi,     // the system's ANSI code page (code page 932 off Windows), no mark
  Utf8,     // EF BB BF
  Utf16LE,  // FF FE
  Utf16BE,  // FE FF
};

// Why a file was not read or written.
enum class FileFault {
  None,
  NotFound,  // no file of that name, or its folder is missing
  IsDirectory,
  NotRegularFile,  // a device, a FIFO, a socket, a loop of links
  Denied,          // no permission, or a read-only file system
  NoSpace,         // the disk or the quota is full
  NameTooLong,
  OutOfMemory,
  Failed,  // any other read or write error
};

// A short English text for a message: "is a directory", "out of memory".
std::string_view FileFaultText(FileFault fault);

// The result of a save: the fault, None when the file was written.
struct SaveResult {
  FileFault fault = FileFault::None;
  // The file was being overwritten in place (its folder takes no new file)
  // when the write failed: it holds neither its old content nor the new.
  bool damaged = false;
  explicit operator bool() const { return fault == FileFault::None; }
};

struct TextFileContent {
  TextEncoding encoding = TextEncoding::Ansi;
  // The decoded text without its byte-order mark, cut at the first NUL.
  std::u16string text;
};

// Loads and decodes a whole file; the encoding comes from its byte-order mark.
// Bad byte sequences are decoded as the platform's converter does; nothing
// throws. Empty on a missing or unreadable file. On Windows the file is opened
// denying others write access while it is read.
std::optional<TextFileContent> LoadTextFile(const std::filesystem::path& fn);

// Splits a text into lines at CR LF, at a lone CR and at a lone LF; a last
// line without a line end is a line. The views point into `text`.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

// Index of the first CR or LF in `text` at or after `from`; the size of the
// text when there is none.
std::size_t FindLineEnd(std::u16string_view text, std::size_t from);

// Calls `onLine` for every line of `text`, split as SplitLines does, without
// building the list.
template <typename OnLine>
void ForEachLine(std::u16string_view text, OnLine&& onLine) {
  std::size_t start = 0;
  const std::size_t size = text.size();
  while (start < size) {
    std::size_t end = FindLineEnd(text, start);
    onLine(text.substr(start, end - start));
    if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
}

// Bytes read at a time by ForEachFileLine and ForEachLineInFile unless told
// otherwise.
inline constexpr std::size_t kLineBlockBytes = std::size_t{1} << 20;

// How a read line by line ended. The text was read whole when there is no
// fault and no NUL cut it short; otherwise the lines handed over so far are
// only the start of the file (or none).
struct LineReadResult {
  FileFault fault = FileFault::None;
  TextEncoding encoding = TextEncoding::Ansi;
  // A NUL ended the text and something other than NULs followed it.
  bool cutByNul = false;
  // Some bytes of an 8-bit file named no character in its encoding and were
  // read as a stand-in: the code page's default character U+30FB (・) in
  // code page 932, U+FFFD in UTF-8. The lines still came whole, but such a
  // file was most likely written in another encoding (a Latin-1 "café"
  // reads "caf・"), and its texts are not what its author wrote.
  bool replacedBytes = false;
  // The file has no byte-order mark and its NUL falls where UTF-16 text has
  // the zero half of its ASCII characters: it is UTF-16 without its mark,
  // which an 8-bit read cannot take (cutByNul is set as well).
  bool unmarkedUtf16 = false;
  bool Whole() const { return fault == FileFault::None && !cutByNul; }
};

// Why a read was not whole, in a few English words for a message: UTF-16
// without its byte-order mark, the fault, or a NUL that cut the text short;
// "read whole" for a read that was.
std::string_view NotWholeText(const LineReadResult& read);

// One line of a file as the line reader hands it over: a line of an 8-bit
// file (the ANSI code page or UTF-8) whose bytes are all ASCII comes as those
// bytes, which are its characters one for one; every other line comes
// decoded. The view lasts until the handler returns.
using FileLine = std::variant<std::string_view, std::u16string_view>;

// Reads a file as LoadTextFile does and calls `onLine` for every line of its
// text, split as SplitLines does, while the file streams in about
// `blockBytes` bytes at a time: neither the file nor its text is ever held
// whole. Only lines that hold other characters than ASCII are decoded; a
// code page lead byte takes the byte after it along, even a CR or LF, as in
// the whole text. Each line is handed over once it is complete, so a read
// that fails midway (a read error, memory that runs out in the decoding or
// in `onLine`) has handed over the file's first lines only, and says so.
LineReadResult ForEachFileLine(const std::filesystem::path& fn,
                               const std::function<void(const FileLine&)>& onLine,
                               std::size_t blockBytes = kLineBlockBytes);

// ForEachFileLine with every line as text.
LineReadResult ForEachLineInFile(const std::filesystem::path& fn,
                                 const std::function<void(std::u16string_view)>& onLine,
                                 std::size_t blockBytes = kLineBlockBytes);

// The bytes of `text` in `encoding`, without a byte-order mark; in the ANSI
// code page with the code page's default character for what it cannot hold.
std::string EncodeText(std::u16string_view text, TextEncoding encoding);

// Whether the ANSI code page holds every character of `text`: encoded and
// decoded again, it comes back as it was.
bool AnsiHolds(std::u16string_view text);

// Puts the lines of a file being saved into its bytes, in the file's
// encoding. A line is given in one or more pieces, each either ASCII bytes
// (the same bytes in UTF-8 and the ANSI code page, so they are copied as
// they are) or a text of whole characters; the save adds CR LF after it.
class LineEncoder {
 public:
  explicit LineEncoder(TextEncoding encoding) : encoding_(encoding) {}
  LineEncoder(const LineEncoder&) = delete;
  LineEncoder& operator=(const LineEncoder&) = delete;

  // `bytes` holds only ASCII (below 0x80).
  void Ascii(std::string_view bytes);
  void Text(std::u16string_view text);

 private:
  // SaveTextFile's producer of blocks, which takes the bytes a block at a
  // time.
  friend class EncodedBlocks;

  char* Room(std::size_t n);
  void Append(std::string_view bytes);

  TextEncoding encoding_;
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::string scratch_;
};

// The lines of a file to be saved, one at a time: each call gives the next
// line to the encoder and returns true, or returns false when none is left.
using LineSource = std::function<bool(LineEncoder& out)>;

// Bytes encoded at a time by SaveTextFile: the file is written a block at a
// time, so that a large file never exists whole in memory.
inline constexpr std::size_t kSaveBlockBytes = std::size_t{1} << 20;

// Encodes the lines (UTF-8 with a byte-order mark, or the ANSI code page with
// the code page's default character for what it cannot hold; UTF-16 with its
// byte-order mark on request), CR LF after every line, and replaces `fn` in
// one step: the file is written beside the target and renamed over it, so a
// reader sees the old file or the complete new one, never a part.
//
// A symbolic link is followed and its target replaced; an existing target
// keeps its permissions (and its owner where the process may set it), and
// one that is not a regular file (a folder, a device, a FIFO) is refused.
// The temporary file is named after a short hash of the target's name and
// the process, whatever the target's name length; a save first removes the
// temporary files that dead processes left for the same target. On POSIX
// the new file is flushed to the disk before the rename and the folder
// after it. On any failure (memory that runs out while the lines are
// encoded included) no temporary file stays and the target is untouched.
//
// Where the target's folder takes no new file (no permission to create one,
// no room for another name), an existing target is overwritten in place
// instead: the whole content is encoded in memory first and the room for it
// taken on the disk, so memory or a disk that runs out still leaves the old
// file whole. Only a write that fails after that leaves the file neither
// old nor new; the result then says it is damaged. On Windows no one else
// may open the file while it is overwritten.
SaveResult SaveTextFile(const std::filesystem::path& fn, const LineSource& lines,
                        TextEncoding encoding);
SaveResult SaveTextFile(const std::filesystem::path& fn, std::span<const std::u16string> lines,
                        TextEncoding encoding);

}  // namespace MyFunc
