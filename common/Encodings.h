// The byte forms of the text encodings, below the text files and the line
// reader: byte-order marks, and decoders that write into a caller's buffer.
// Private to MyFunc.
#pragma once

#include <cstddef>
#include <string_view>

#include "TextFile.h"

namespace MyFunc::Encodings {

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// Bytes and code units below this are ASCII, the same in every encoding but
// UTF-16's byte order.
inline constexpr unsigned kFirstNonAscii = 0x80;

// The encoding named by the mark at the start of `bytes`, the ANSI code page
// when there is none; `bytes` loses the mark.
TextEncoding TakeByteOrderMark(std::string_view& bytes);

// The bytes before the first NUL: a NUL ends the text. In the 8-bit encodings
// a zero byte is never part of a longer character.
std::string_view CutAtNul(std::string_view bytes);

// Whether the first bytes of a file without a byte-order mark look like
// UTF-16 text: most of their byte pairs hold an ASCII character, a zero byte
// and a non-zero one, the zero always on the same side. Transfer files begin
// with keywords and numbers, so a few dozen bytes are enough to tell.
bool LooksLikeUnmarkedUtf16(std::string_view head);

// Code units up to the first U+0000, written to `out` (room for one unit per
// two bytes); returns how many. An odd last byte cannot form a unit and is
// dropped; lone surrogates are kept as they are.
std::size_t DecodeUtf16Into(std::string_view bytes, bool bigEndian, char16_t* out);

// Decodes bytes of the ANSI code page into `out`, which has room for one unit
// per byte (no byte gives more); returns the units written. `bytes` starts at
// a character; the code page's lead byte takes the byte after it along,
// whatever that is.
std::size_t DecodeAnsiInto(std::string_view bytes, char16_t* out);

}  // namespace MyFunc::Encodings
