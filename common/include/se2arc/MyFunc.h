// MyFunc: the text, number, file and keyboard routines that the drawing store,
// the conversion tool and the command-line tools share.
//
// Texts are UTF-16 (std::u16string); indices and lengths count UTF-16 code
// units and are 32-bit signed integers, as in the transfer-file format's own
// vocabulary. None of these routines throws on bad input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace MyFunc {

// ---------------------------------------------------------------------------
// Reading numbers
// ---------------------------------------------------------------------------
//
// Each reader comes in two forms with the same grammar and the same results:
// one for UTF-16 text and one for the bytes of a file in an ASCII-compatible
// encoding (code page 932, UTF-8). In the byte form a byte of 0x80 or above
// is just another character that is not part of a number, so a token holding
// one reads as 0, exactly as its UTF-16 form does.

// Integer value of `s`: leading spaces, an optional sign, then decimal digits
// or hexadecimal digits introduced by "$", "0x", "0X", "x" or "X". Anything
// else, no digits, or a value outside the 32-bit range gives 0.
int32_t StrToIntNum(std::u16string_view s);
int32_t StrToIntNum(std::string_view s);

// Real value of `s`: leading spaces, an optional sign, digits with an optional
// fraction after a full stop and an optional exponent. Anything else gives 0,
// including a full stop without digits on both sides ("1.", ".5") and a value
// beyond the range of a double. The value is the double nearest to the text
// (ties to even). Never depends on the locale.
double StrToRealNum(std::u16string_view s);
double StrToRealNum(std::string_view s);

// ---------------------------------------------------------------------------
// Writing numbers (the number forms of every command line)
// ---------------------------------------------------------------------------
//
// Each form comes as a UTF-16 string, as bytes appended to a byte string and
// as bytes written to a caller's buffer without any allocation; the bytes are
// ASCII and the same, character for character, as the UTF-16 form.

// Decimal form: optional minus sign and digits, no grouping, no plus sign.
std::u16string IntToStrNum(int32_t n);
// Appends the bytes of IntToStrNum(n) to `out`.
void AppendIntNum(std::string& out, int32_t n);
// The most bytes that IntToChars writes: "-2147483648".
inline constexpr std::size_t kMaxIntChars = 11;
// Writes the bytes of IntToStrNum(n) to out[0 .. kMaxIntChars) and returns
// how many it wrote.
std::size_t IntToChars(int32_t n, char* out);

// Upper-case hexadecimal form of `n` taken as unsigned 32 bits, at least one
// digit, no prefix: 10 gives "A", -1 gives "FFFFFFFF".
std::u16string IntToHexNum(int32_t n);

// The real form of the command lines: at most 15 significant digits (rounded
// from an 18-digit figure), plain notation for magnitudes in [1E-4, 1E15),
// exponent notation ("1.5E-7", "1E15") outside; "0", "NAN", "INF", "-INF".
// The decimal separator is always a full stop: the host reads nothing else.
//
// The 15 digits: the double's exact value is rounded to 18 significant
// digits (ties to even), and that figure to 15 by its 16th digit (half up).
std::u16string RealToStrNum(double x);
// Appends RealToStrNum(x) to `out` without a temporary string (hot path of
// the command writer).
void AppendRealNum(std::u16string& out, double x);
// Appends the bytes of RealToStrNum(x) to `out`.
void AppendRealNum(std::string& out, double x);
// The most bytes that RealToChars writes: "-1.23456789012345E-308".
inline constexpr std::size_t kMaxRealChars = 22;
// Writes the bytes of RealToStrNum(x) to the start of out[0 .. kMaxRealChars)
// and returns how many they are; the rest of that room may be overwritten.
std::size_t RealToChars(double x, char* out);

// ---------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------

int32_t TextLen(std::u16string_view s);
// The code unit at 0-based index `i` as a one-character text; empty when `i`
// is outside the text.
std::u16string TextChar(std::u16string_view s, int32_t i);
// 0-based index of the first occurrence of `sub` in `s`; -1 when absent or
// when either text is empty.
int32_t TextPos(std::u16string_view sub, std::u16string_view s);
// The part of `s` from `start` to its end; empty when `start` is at or beyond
// the end. A negative start counts from 0.
std::u16string SubText(std::u16string_view s, int32_t start);
// At most `count` code units of `s` from `start` (a negative start counts
// from 0); empty when `count` is not positive.
std::u16string SubText(std::u16string_view s, int32_t start, int32_t count);
// True for a one-character text in U+0020..U+007E or U+FF61..U+FF9F.
bool IsHalfWidthChar(std::u16string_view s);
bool IsHalfWidthChar(char16_t c);
// 1 for a high surrogate, 2 for a low surrogate, 0 otherwise (first unit).
int32_t SurrogateKind(std::u16string_view s);
int32_t SurrogateKind(char16_t c);
// `s` without U+0020, U+3000 and every character below U+0020.
std::u16string RemoveSpaces(std::u16string_view s);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD, which UTF-8 can hold.
std::string ToUtf8(std::u16string_view s);
// Appends the UTF-8 form of `s` to `out`, as ToUtf8.
void AppendUtf8(std::string& out, std::u16string_view s);
// UTF-8 to UTF-16. Each ill-formed sequence (an overlong form, an encoded
// surrogate, a value above U+10FFFF, a sequence cut short, a stray byte)
// becomes one U+FFFD for its longest start that could have been well-formed.
std::u16string FromUtf8(std::string_view s);
// UTF-8 to UTF-16 as FromUtf8 for well-formed UTF-8; nothing when `s` holds
// an ill-formed sequence anywhere.
std::optional<std::u16string> FromWellFormedUtf8(std::string_view s);

// ---------------------------------------------------------------------------
// Geometry and colours
// ---------------------------------------------------------------------------

double PointDistance(double x1, double y1, double x2, double y2);
// r + g * 256 + b * 65536 in 32-bit arithmetic, neither masked nor clamped.
int32_t PackRGB(int32_t r, int32_t g, int32_t b);

// ---------------------------------------------------------------------------
// Files and keyboard
// ---------------------------------------------------------------------------

// False for an empty name; otherwise whether a file (not a folder) exists.
bool FileThere(const std::filesystem::path& name);
// Deletes the file; a failure is ignored.
void DeleteFileQuiet(const std::filesystem::path& name);
// The size of a regular file in bytes; empty for an empty name, a missing
// file, or anything that is not a regular file.
std::optional<std::uintmax_t> FileBytes(const std::filesystem::path& name);
// Full path of the running executable.
std::filesystem::path ExecutablePath();

// Whether the Esc key is down at this moment, without message processing.
// Always false where there is no keyboard state (the POSIX build).
bool EscKeyDown();

}  // namespace MyFunc
