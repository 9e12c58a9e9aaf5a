// The thin platform layer under MyFunc: one interface, implemented in
// Platform_win32.cpp with the Windows API and in Platform_posix.cpp with POSIX
// calls and iconv. Nothing else in the project calls the operating system.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace MyFunc::Platform {

// The whole content of a file, or nothing when it cannot be opened or read.
// On Windows others are denied write access while it is read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& fn);

// Writes `bytes` to a new file beside `fn` and moves it over `fn` in one
// step. On failure the temporary file is removed and false returned.
bool ReplaceFileContent(const std::filesystem::path& fn, std::string_view bytes);

bool IsRegularFile(const std::filesystem::path& fn);
bool RemoveFile(const std::filesystem::path& fn);

// Asks for large pages behind a large buffer that is about to be filled.
// Where page faults are dear, they otherwise cost more than decoding a large
// file. Only a hint: without it everything works the same, only slower.
void PreferLargePages(void* data, std::size_t bytes);

// The ANSI code page: the system's on Windows, code page 932 elsewhere.
// Bytes and characters that the code page lacks convert as the Windows
// converter converts them, in both builds.
std::u16string AnsiToUtf16(std::string_view bytes);
std::string Utf16ToAnsi(std::u16string_view text);
// Which bytes of the ANSI code page begin a two-byte character; such a byte
// and the one after it are one character, whatever the second byte is.
const std::array<bool, 256>& AnsiLeadBytes();

// The Esc key's asynchronous state (false where there is none).
bool EscKeyIsDown();

// Full path of the running executable.
std::filesystem::path ExecutablePath();

}  // namespace MyFunc::Platform
