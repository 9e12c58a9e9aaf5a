// The platform layer on Windows: file I/O through the Win32 file API, the
// system's ANSI code page, the asynchronous key state and the module path.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstddef>
#include <new>
#include <string>

#include "Platform.h"

namespace MyFunc::Platform {

namespace {

// ---------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// The Win32 calls take sizes as DWORD or int; larger buffers go in pieces.
constexpr std::size_t kLargestPiece = std::size_t{1} << 30;

// ---------------------------------------------------------------------------
// Temporary files
// ---------------------------------------------------------------------------

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& fn, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = fn;
  tmp += L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++) + L"-" +
         std::to_wstring(attempt) + L".tmp";
  return tmp;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kLargestPiece));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

std::optional<std::string> ReadWholeFile(const std::filesystem::path& fn) {
  try {
    // Others may read along but not write while the file is read.
    FileHandle file(CreateFileW(fn.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
    // A 32-bit program cannot hold a file of 4 GB or more; its size must not
    // be cut to the low 32 bits.
    if (static_cast<unsigned long long>(size.QuadPart) > std::string().max_size()) {
      return std::nullopt;
    }

    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
      const auto piece = static_cast<DWORD>(std::min(bytes.size() - filled, kLargestPiece));
      DWORD got = 0;
      if (!ReadFile(file.get(), bytes.data() + filled, piece, &got, nullptr)) return std::nullopt;
      if (got == 0) break;  // the file shrank
      filled += got;
    }
    bytes.resize(filled);
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool ReplaceFileContent(const std::filesystem::path& fn, std::string_view bytes) {
  try {
    // The temporary file must lie in the target's folder for the move to be
    // one step; a name that is taken is tried again under another one.
    std::filesystem::path tmp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
      tmp = TemporaryNameBeside(fn, attempt);
      handle = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    FileHandle file(handle);
    if (!file.valid()) return false;

    const bool written =
        WriteAll(file.get(), bytes) && FlushFileBuffers(file.get()) && file.Close();
    if (!written ||
        !MoveFileExW(tmp.c_str(), fn.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      file.Close();
      DeleteFileW(tmp.c_str());
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool IsRegularFile(const std::filesystem::path& fn) {
  const DWORD attributes = GetFileAttributesW(fn.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool RemoveFile(const std::filesystem::path& fn) { return DeleteFileW(fn.c_str()) != 0; }

// Large pages need a privilege that a program started by the host lacks.
void PreferLargePages(void*, std::size_t) {}

// ---------------------------------------------------------------------------
// ANSI code page
// ---------------------------------------------------------------------------

// Pieces are cut only for texts beyond a gigabyte, where a double-byte
// character split at the cut is an acceptable loss.
std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string out;
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, kLargestPiece);
    const int length = static_cast<int>(piece.size());
    const int units = MultiByteToWideChar(CP_ACP, 0, piece.data(), length, nullptr, 0);
    if (units <= 0) break;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(units));
    MultiByteToWideChar(CP_ACP, 0, piece.data(), length,
                        reinterpret_cast<wchar_t*>(out.data() + start), units);
    bytes.remove_prefix(piece.size());
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::u16string_view piece = text.substr(0, kLargestPiece / 2);
    const auto* wide = reinterpret_cast<const wchar_t*>(piece.data());
    const int length = static_cast<int>(piece.size());
    // No default-character arguments: the code page's own default is used,
    // for every character the code page lacks. No look-alikes: one would
    // change what a text says ("10²" written "102").
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0) break;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, out.data() + start, size,
                        nullptr, nullptr);
    text.remove_prefix(piece.size());
  }
  return out;
}

const std::array<bool, 256>& AnsiLeadBytes() {
  static const std::array<bool, 256> kLeadBytes = [] {
    std::array<bool, 256> lead{};
    for (std::size_t b = 0; b < lead.size(); ++b)
      lead[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != 0;
    return lead;
  }();
  return kLeadBytes;
}

// ---------------------------------------------------------------------------
// Keyboard and process
// ---------------------------------------------------------------------------

bool EscKeyIsDown() {
  // The most significant bit of the asynchronous state: down right now.
  return (static_cast<unsigned short>(GetAsyncKeyState(VK_ESCAPE)) & 0x8000u) != 0;
}

std::filesystem::path ExecutablePath() {
  // A full buffer means the path was cut off; no path exceeds 32767 units.
  for (std::size_t size = MAX_PATH; size <= 65536; size *= 2) {
    std::wstring buffer(size, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(size));
    if (length == 0) return {};
    if (length < size) {
      buffer.resize(length);
      return buffer;
    }
  }
  return {};
}

}  // namespace MyFunc::Platform
