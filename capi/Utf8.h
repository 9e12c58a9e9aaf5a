// UTF-8 on the C side, UTF-16 in the store: the conversions between them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Se2arcC {

// The UTF-16 form of `bytes`; nothing when they are not well-formed UTF-8
// (an overlong form, a surrogate, a sequence cut short).
std::optional<std::u16string> FromUtf8(std::string_view bytes);

// Appends the UTF-8 form of `text`; a lone surrogate becomes U+FFFD, since
// UTF-8 cannot hold it.
void AppendUtf8(std::string& out, std::u16string_view text);

}  // namespace Se2arcC
