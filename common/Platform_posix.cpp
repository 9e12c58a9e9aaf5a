// The platform layer on POSIX systems: file I/O with file descriptors, the
// ANSI code page as code page 932 through glibc's iconv, no keyboard.
//
// The POSIX build serves the tests and the command-line tools; the files it
// writes must be byte for byte those of the Windows build on a Japanese
// system, hence code page 932 and the Windows converter's fallbacks below.
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "LargePages.h"
#include "Platform.h"
#include "SaveSteps.h"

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
  // Hands the descriptor over to the caller, who closes it.
  int Release() { return std::exchange(fd_, -1); }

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
// Code page 932 as the Windows converter reads and writes it
// ---------------------------------------------------------------------------

constexpr bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// What the Windows converter gives for bytes that iconv rejects: the single
// bytes 80, A0, FD, FE, FF have fixed code points there; a lead byte and the
// byte after it, whatever that is, form one character, and one that names
// nothing becomes the code page's default Unicode character U+30FB, as does
// a lead byte at the very end.
constexpr char16_t kDefaultUnicodeChar = u'\u30FB';

struct Fallback {
  char16_t unit;
  std::size_t consumed;
};

Fallback FallbackFor932(const char* bytes, std::size_t left) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  switch (b) {
    case 0x80:
      return {u'\x0080', 1};
    case 0xA0:
      return {u'\xF8F0', 1};
    case 0xFD:
      return {u'\xF8F1', 1};
    case 0xFE:
      return {u'\xF8F2', 1};
    case 0xFF:
      return {u'\xF8F3', 1};
    default:
      break;
  }
  return {kDefaultUnicodeChar, IsLeadByte(b) && left >= 2 ? 2u : 1u};
}

// Where the Windows converter, told to write no look-alikes, writes other
// bytes than iconv: the default character for a character that the code page
// lacks and iconv writes as a look-alike (a letter without its accent, 0x5C
// for the yen sign, the full-width forms of the cent, pound and not signs, a
// katakana for a hiragana), or that iconv maps where Windows does not; and
// the single bytes above. Found by converting every character of the BMP
// both ways and comparing.
struct WindowsMapping {
  char16_t unit;
  std::string_view bytes;
};

constexpr WindowsMapping kWindowsMappings[] = {
    {u'\x0080', "\x80"}, {u'\x00A1', "?"},    {u'\x00A2', "?"},    {u'\x00A3', "?"},
    {u'\x00A5', "?"},    {u'\x00A6', "?"},    {u'\x00A9', "?"},    {u'\x00AA', "?"},
    {u'\x00AB', "?"},    {u'\x00AC', "?"},    {u'\x00AD', "?"},    {u'\x00AE', "?"},
    {u'\x00AF', "?"},    {u'\x00B2', "?"},    {u'\x00B3', "?"},    {u'\x00B5', "?"},
    {u'\x00B7', "?"},    {u'\x00B8', "?"},    {u'\x00B9', "?"},    {u'\x00BA', "?"},
    {u'\x00BB', "?"},    {u'\x00C0', "?"},    {u'\x00C1', "?"},    {u'\x00C2', "?"},
    {u'\x00C3', "?"},    {u'\x00C4', "?"},    {u'\x00C5', "?"},    {u'\x00C6', "?"},
    {u'\x00C7', "?"},    {u'\x00C8', "?"},    {u'\x00C9', "?"},    {u'\x00CA', "?"},
    {u'\x00CB', "?"},    {u'\x00CC', "?"},    {u'\x00CD', "?"},    {u'\x00CE', "?"},
    {u'\x00CF', "?"},    {u'\x00D0', "?"},    {u'\x00D1', "?"},    {u'\x00D2', "?"},
    {u'\x00D3', "?"},    {u'\x00D4', "?"},    {u'\x00D5', "?"},    {u'\x00D6', "?"},
    {u'\x00D8', "?"},    {u'\x00D9', "?"},    {u'\x00DA', "?"},    {u'\x00DB', "?"},
    {u'\x00DC', "?"},    {u'\x00DD', "?"},    {u'\x00DE', "?"},    {u'\x00DF', "?"},
    {u'\x00E0', "?"},    {u'\x00E1', "?"},    {u'\x00E2', "?"},    {u'\x00E3', "?"},
    {u'\x00E4', "?"},    {u'\x00E5', "?"},    {u'\x00E6', "?"},    {u'\x00E7', "?"},
    {u'\x00E8', "?"},    {u'\x00E9', "?"},    {u'\x00EA', "?"},    {u'\x00EB', "?"},
    {u'\x00EC', "?"},    {u'\x00ED', "?"},    {u'\x00EE', "?"},    {u'\x00EF', "?"},
    {u'\x00F0', "?"},    {u'\x00F1', "?"},    {u'\x00F2', "?"},    {u'\x00F3', "?"},
    {u'\x00F4', "?"},    {u'\x00F5', "?"},    {u'\x00F6', "?"},    {u'\x00F8', "?"},
    {u'\x00F9', "?"},    {u'\x00FA', "?"},    {u'\x00FB', "?"},    {u'\x00FC', "?"},
    {u'\x00FD', "?"},    {u'\x00FE', "?"},    {u'\x00FF', "?"},    {u'\x2014', "?"},
    {u'\x2016', "?"},    {u'\x203E', "?"},    {u'\x2212', "?"},    {u'\x301C', "?"},
    {u'\x3094', "?"},    {u'\xF8F0', "\xA0"}, {u'\xF8F1', "\xFD"}, {u'\xF8F2', "\xFE"},
    {u'\xF8F3', "\xFF"}};

// The Windows bytes for `unit`, or an empty view when iconv agrees.
std::string_view WindowsMappingFor(char16_t unit) {
  if (unit < 0x80 || (unit > 0xFF && unit < 0x2014) || (unit > 0x3094 && unit < 0xF8F0) ||
      unit > 0xF8F3)
    return {};
  const auto* end = std::end(kWindowsMappings);
  const auto* found =
      std::lower_bound(std::begin(kWindowsMappings), end, unit,
                       [](const WindowsMapping& m, char16_t u) { return m.unit < u; });
  return found != end && found->unit == unit ? found->bytes : std::string_view();
}

// The code page's default character for what it cannot hold.
constexpr char kDefaultAnsiChar = '?';

// Appends `text` in code page 932 as iconv writes it, with one default
// character per UTF-16 unit it cannot hold, as the Windows converter writes
// them (a character beyond the BMP therefore becomes two).
void AppendThroughIconv(std::string& out, std::u16string_view text) {
  if (text.empty()) return;
  const IconvHandle& encoder = EncoderTo932();
  const std::size_t start = out.size();
  // At most two bytes per unit.
  out.resize(start + text.size() * 2);
  char* outPos = out.data() + start;
  if (!encoder.valid()) {
    for (char16_t unit : text) *outPos++ = unit < 0x80 ? static_cast<char>(unit) : kDefaultAnsiChar;
    out.resize(static_cast<std::size_t>(outPos - out.data()));
    return;
  }
  encoder.Reset();
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  std::size_t inLeft = text.size() * sizeof(char16_t);
  std::size_t outLeft = out.size() - start;
  while (inLeft > 0) {
    if (::iconv(encoder.get(), &in, &inLeft, &outPos, &outLeft) != static_cast<std::size_t>(-1))
      break;
    if (errno != EILSEQ && errno != EINVAL) break;
    if (outLeft < 1 || inLeft < sizeof(char16_t)) break;
    *outPos++ = kDefaultAnsiChar;
    --outLeft;
    in += sizeof(char16_t);
    inLeft -= sizeof(char16_t);
    encoder.Reset();
  }
  out.resize(static_cast<std::size_t>(outPos - out.data()));
}

// ---------------------------------------------------------------------------
// Errors and temporary files
// ---------------------------------------------------------------------------

FileFault FaultOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return FileFault::NotFound;
    case EISDIR:
      return FileFault::IsDirectory;
    case ELOOP:
    case ENXIO:
      return FileFault::NotRegularFile;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return FileFault::Denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileFault::NoSpace;
    case ENAMETOOLONG:
      return FileFault::NameTooLong;
    case ENOMEM:
      return FileFault::OutOfMemory;
    default:
      return FileFault::Failed;
  }
}

FileFault FaultOfType(mode_t mode) {
  if (S_ISREG(mode)) return FileFault::None;
  return S_ISDIR(mode) ? FileFault::IsDirectory : FileFault::NotRegularFile;
}

// The folder part of `fn` for the calls that need one ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& fn) {
  std::filesystem::path folder = fn.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

bool ProcessIsGone(unsigned long pid) {
  return pid != static_cast<unsigned long>(::getpid()) && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
         errno == ESRCH;
}

// A process killed while it wrote leaves its temporary file behind; the next
// save of the same target removes it. A file of a live process (or of one
// whose id came back to another process) stays. The folder is read with
// readdir: the standard library's directory iterator ends the process when
// memory runs out inside it, instead of throwing.
void RemoveStaleTemporaries(const std::filesystem::path& fn) {
  const std::string prefix = TemporaryPrefix(fn);
  const std::filesystem::path folder = FolderOf(fn);
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), ::closedir);
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries.get())) {
    const unsigned long pid = TemporaryOwner(entry->d_name, prefix);
    if (pid != 0 && ProcessIsGone(pid)) ::unlinkat(::dirfd(entries.get()), entry->d_name, 0);
  }
}

// Every call gives a new name: the counter tells apart the saves (and the
// attempts) of one process.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& fn) {
  static std::atomic<unsigned> counter{0};
  return FolderOf(fn) / (TemporaryPrefix(fn) + std::to_string(::getpid()) + "-" +
                         std::to_string(counter++) + ".tmp");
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

// The new file takes the old one's owner (where the process may give it)
// and then its permission bits, set-id bits included.
void TakeOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  ::fchmod(fd, old.st_mode & 07777);
}

// The target itself, opened for writing in place.
class DescriptorInPlace final : public InPlaceFile {
 public:
  DescriptorInPlace(FileDescriptor& file, std::uint64_t size) : file_(file), size_(size) {}

  bool Grow(std::uint64_t bytes) override {
    if (bytes <= size_) return true;
    const int error = ::posix_fallocate(file_.get(), static_cast<off_t>(size_),
                                        static_cast<off_t>(bytes - size_));
    // A file system that cannot reserve room leaves the check to the writes.
    if (error == 0 || error == EOPNOTSUPP || error == ENOSYS) return true;
    // Room taken in part is given back: the file keeps its old size.
    [[maybe_unused]] const int cut = ::ftruncate(file_.get(), static_cast<off_t>(size_));
    error_ = error;
    return false;
  }
  bool Write(std::string_view bytes) override { return Check(WriteAll(file_.get(), bytes)); }
  bool Finish(std::uint64_t bytes) override {
    return Check(::ftruncate(file_.get(), static_cast<off_t>(bytes)) == 0 &&
                 ::fsync(file_.get()) == 0 && file_.Close());
  }
  FileFault Fault() const override { return FaultOf(error_); }

 private:
  bool Check(bool done) {
    if (!done) error_ = errno;
    return done;
  }

  FileDescriptor& file_;
  std::uint64_t size_;
  int error_ = 0;
};

// The save's way out where the target's folder takes no temporary file.
SaveResult ReplaceInPlace(const std::filesystem::path& fn, const BlockSource& nextBlock) {
  // Non-blocking, so that a FIFO put in the file's place does not wait.
  FileDescriptor file(::open(fn.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!file.valid()) return {FaultOf(errno)};
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return {FaultOf(errno)};
  if (const FileFault fault = FaultOfType(info.st_mode); fault != FileFault::None) return {fault};
  DescriptorInPlace inPlace(file, static_cast<std::uint64_t>(info.st_size));
  return OverwriteInPlace(inPlace, nextBlock);
}

// Makes the rename itself durable; a folder that cannot be flushed changes
// nothing about the save's result.
void FlushFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
}

}  // namespace

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

FileForReading::FileForReading(const std::filesystem::path& fn) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  FileDescriptor file(::open(fn.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) {
    openFault_ = FaultOf(errno);
    return;
  }
  struct stat info {};
  openFault_ = ::fstat(file.get(), &info) != 0 ? FaultOf(errno) : FaultOfType(info.st_mode);
  if (openFault_ != FileFault::None) return;
  ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  handle_ = file.Release();
}

FileForReading::~FileForReading() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

FileFault FileForReading::Read(char* into, std::size_t room, std::size_t& got) {
  got = 0;
  for (;;) {
    const ssize_t read = ::read(static_cast<int>(handle_), into, room);
    if (read >= 0) {
      got = static_cast<std::size_t>(read);
      return FileFault::None;
    }
    if (errno != EINTR) return FaultOf(errno);
  }
}

std::filesystem::path FollowLinks(const std::filesystem::path& fn) {
  constexpr int kMostLinks = 40;
  std::filesystem::path name = fn;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) return name;
    const std::filesystem::path target = std::filesystem::read_symlink(name, error);
    if (error) return name;
    name = target.is_absolute() ? target : name.parent_path() / target;
  }
  return name;
}

SaveResult ReplaceFileContent(const std::filesystem::path& fn, const BlockSource& nextBlock) {
  try {
    struct stat old {};
    const bool exists = ::lstat(fn.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return {FaultOf(errno)};
    if (exists && FaultOfType(old.st_mode) != FileFault::None) return {FaultOfType(old.st_mode)};

    // Taken before the rename: nothing after it may run out of memory and
    // report a save that has happened as failed.
    const std::filesystem::path folder = FolderOf(fn);
    RemoveStaleTemporaries(fn);
    // The temporary file must lie in the target's folder for the rename to
    // be one step; a name that is taken is tried again under another one.
    std::filesystem::path tmp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
      tmp = TemporaryNameBeside(fn);
      fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    // A folder that takes no new file (no permission, no room for another
    // name) may still let its file be written.
    if (fd < 0) return exists ? ReplaceInPlace(fn, nextBlock) : SaveResult{FaultOf(errno)};
    RemovedUnlessKept temporary(tmp);
    FileDescriptor file(fd);
    if (exists) TakeOwnerAndMode(file.get(), old);

    // Flushed before the rename: after a crash the name holds the old file
    // or the complete new one, never an empty one.
    const bool written =
        WriteBlocks(nextBlock,
                    [&file](std::string_view block) { return WriteAll(file.get(), block); }) &&
        ::fsync(file.get()) == 0 && file.Close();
    if (!written || ::rename(tmp.c_str(), fn.c_str()) != 0) return {FaultOf(errno)};
    temporary.Keep();
    FlushFolder(folder);
    return {};
  } catch (const std::bad_alloc&) {
    return {FileFault::OutOfMemory};
  }
}

bool IsRegularFile(const std::filesystem::path& fn) {
  struct stat info {};
  return ::stat(fn.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::uintmax_t> RegularFileBytes(const std::filesystem::path& fn) {
  struct stat info {};
  if (::stat(fn.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    return std::nullopt;
  }
  return static_cast<std::uintmax_t>(info.st_size);
}

bool RemoveFile(const std::filesystem::path& fn) { return ::unlink(fn.c_str()) == 0; }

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
    if (::iconv(decoder.get(), &in, &inLeft, &outPos, &outLeft) != static_cast<std::size_t>(-1))
      break;
    if (errno != EILSEQ && errno != EINVAL) break;
    const Fallback fallback = FallbackFor932(in, inLeft);
    if (outLeft < sizeof(char16_t)) break;
    std::char_traits<char>::copy(outPos, reinterpret_cast<const char*>(&fallback.unit),
                                 sizeof(char16_t));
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
  out.reserve(text.size() * 2);
  std::size_t pending = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view windowsBytes = WindowsMappingFor(text[i]);
    if (windowsBytes.empty()) continue;
    AppendThroughIconv(out, text.substr(pending, i - pending));
    out += windowsBytes;
    pending = i + 1;
  }
  AppendThroughIconv(out, text.substr(pending));
  return out;
}

const std::array<bool, 256>& AnsiLeadBytes() {
  static constexpr std::array<bool, 256> kLeadBytes = [] {
    std::array<bool, 256> lead{};
    for (std::size_t b = 0; b < lead.size(); ++b)
      lead[b] = IsLeadByte(static_cast<unsigned char>(b));
    return lead;
  }();
  return kLeadBytes;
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
