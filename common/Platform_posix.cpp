// The platform layer on POSIX systems: file I/O with file descriptors, the
// ANSI code page as code page 932 through glibc's iconv, no keyboard.
//
// The POSIX build serves the tests and the command-line tools; the files it
// writes must be byte for byte those of the Windows build on a Japanese
// system, hence code page 932 and the Windows converter's fallbacks below.
#include "Platform.h"

#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <system_error>

namespace MyFunc::Platform {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the iconv buffers below are UTF-16LE in host order");

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports whether the close succeeded (a delayed write
  // error can surface here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  ~IconvHandle() {
    if (valid()) ::iconv_close(cd_);
  }
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }
  void Reset() const { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t cd_;
};

// Opening a converter loads a module; one per thread and direction is kept.
const IconvHandle& DecoderFrom932() {
  thread_local const IconvHandle handle("UTF-16LE", "CP932");
  return handle;
}

const IconvHandle& EncoderTo932() {
  thread_local const IconvHandle handle("CP932", "UTF-16LE");
  return handle;
}

// ---------------------------------------------------------------------------
// Code page 932 fallbacks
// ---------------------------------------------------------------------------

// What the Windows converter gives for bytes that iconv rejects: the single
// bytes 80, A0, FD, FE, FF have fixed code points there; a lead byte with a
// trail byte that names no character becomes the code page's default
// Unicode character U+30FB; a lead byte without a usable trail byte stands
// for U+30FB alone.
constexpr char16_t kDefaultUnicodeChar = u'\u30FB';

constexpr bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool IsTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

struct Fallback {
  char16_t unit;
  std::size_t consumed;
};

Fallback FallbackFor932(const char* bytes, std::size_t left) {
  const uint8_t b = static_cast<uint8_t>(bytes[0]);
  switch (b) {
    case 0x80: return {u'\u0080', 1};
    case 0xA0: return {u'\uF8F0', 1};
    case 0xFD: return {u'\uF8F1', 1};
    case 0xFE: return {u'\uF8F2', 1};
    case 0xFF: return {u'\uF8F3', 1};
    default: break;
  }
  if (IsLeadByte(b) && left >= 2 && IsTrailByte(static_cast<uint8_t>(bytes[1]))) return {kDefaultUnicodeChar, 2};
  return {kDefaultUnicodeChar, 1};
}

// The code page's default character for what it cannot hold.
constexpr char kDefaultAnsiChar = '?';

// ---------------------------------------------------------------------------
// Temporary files
// ---------------------------------------------------------------------------

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& fn, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = fn;
  tmp += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
         std::to_string(attempt) + ".tmp";
  return tmp;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

std::optional<std::string> ReadWholeFile(const std::filesystem::path& fn) {
  try {
    FileDescriptor file(::open(fn.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

    // One byte more than expected shows whether the file grew meanwhile.
    const auto expected = static_cast<std::size_t>(info.st_size) + 1;
    std::string bytes;
    bytes.reserve(expected);
    PreferLargePages(bytes.data(), expected);
    bytes.resize(expected);
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
      const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool ReplaceFileContent(const std::filesystem::path& fn, std::string_view bytes) {
  try {
    // The temporary file must lie in the target's folder for the rename to
    // be one step; a name that is taken is tried again under another one.
    std::filesystem::path tmp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
      tmp = TemporaryNameBeside(fn, attempt);
      fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) return false;
    }
    FileDescriptor file(fd);
    if (!file.valid()) return false;

    // No fsync: the rename already gives readers all or nothing, and this
    // build does not write the host's files in the field.
    const bool written = WriteAll(file.get(), bytes) && file.Close();
    if (!written || ::rename(tmp.c_str(), fn.c_str()) != 0) {
      ::unlink(tmp.c_str());
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool IsRegularFile(const std::filesystem::path& fn) {
  struct stat info {};
  return ::stat(fn.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveFile(const std::filesystem::path& fn) { return ::unlink(fn.c_str()) == 0; }

void PreferLargePages(void* data, std::size_t bytes) {
  // Only whole large pages inside the buffer can be advised.
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  if (bytes < 2 * kLargePage) return;
  const auto address = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (address + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (address + bytes) & ~(kLargePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// ---------------------------------------------------------------------------
// ANSI code page
// ---------------------------------------------------------------------------

std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string out;
  if (bytes.empty()) return out;
  const IconvHandle& decoder = DecoderFrom932();
  // Every byte gives at most one UTF-16 unit, so the buffer never runs out.
  out.resize(bytes.size());
  if (!decoder.valid()) {
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
  }
  decoder.Reset();
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* outStart = reinterpret_cast<char*>(out.data());
  char* outPos = outStart;
  std::size_t outLeft = out.size() * sizeof(char16_t);
  while (inLeft > 0) {
    if (::iconv(decoder.get(), &in, &inLeft, &outPos, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    const Fallback fallback = FallbackFor932(in, inLeft);
    if (outLeft < sizeof(char16_t)) break;
    std::char_traits<char>::copy(outPos, reinterpret_cast<const char*>(&fallback.unit), sizeof(char16_t));
    outPos += sizeof(char16_t);
    outLeft -= sizeof(char16_t);
    in += fallback.consumed;
    inLeft -= fallback.consumed;
    decoder.Reset();
  }
  out.resize(static_cast<std::size_t>(outPos - outStart) / sizeof(char16_t));
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  if (text.empty()) return out;
  const IconvHandle& encoder = EncoderTo932();
  // At most two bytes per unit, plus room for the shift-free flush.
  out.resize(text.size() * 2 + 8);
  if (!encoder.valid()) {
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : kDefaultAnsiChar;
    out.resize(text.size());
    return out;
  }
  encoder.Reset();
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(char16_t);
  char* outPos = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (::iconv(encoder.get(), &in, &inLeft, &outPos, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    if (outLeft < 1 || inLeft < sizeof(char16_t)) break;
    // One default character per UTF-16 unit, as the Windows converter
    // writes them: a character beyond the BMP becomes two.
    *outPos++ = kDefaultAnsiChar;
    --outLeft;
    in += sizeof(char16_t);
    inLeft -= sizeof(char16_t);
    encoder.Reset();
  }
  out.resize(static_cast<std::size_t>(outPos - out.data()));
  return out;
}

// ---------------------------------------------------------------------------
// Keyboard and process
// ---------------------------------------------------------------------------

bool EscKeyIsDown() { return false; }

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

}  // namespace MyFunc::Platform
