#include "CommandFile.h"

#include <array>
#include <fstream>
#include <string_view>

#include "JwwGaibu.h"

namespace JwcRender {

namespace {

// The first line's characters, each of its code units widened, once a
// byte-order mark is left out; ASCII is all that is compared.
std::u16string FirstUnits(std::string_view bytes) {
  std::u16string units;
  std::size_t step = 1;
  std::size_t low = 0;  // where a UTF-16 unit's low byte lies
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
  } else if (bytes.starts_with("\xFF\xFE")) {
    bytes.remove_prefix(2);
    step = 2;
  } else if (bytes.starts_with("\xFE\xFF")) {
    bytes.remove_prefix(2);
    step = 2;
    low = 1;
  }
  for (std::size_t at = 0; at + step <= bytes.size(); at += step) {
    const auto c = static_cast<unsigned char>(bytes[at + low]);
    if (step == 2 && bytes[at + 1 - low] != 0) break;  // no ASCII character
    if (c == '\r' || c == '\n') break;
    units += static_cast<char16_t>(c);
  }
  return units;
}

}  // namespace

bool IsCommandFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 16> head{};
  in.read(head.data(), head.size());
  const std::string_view bytes(head.data(), static_cast<std::size_t>(in.gcount()));
  return FirstUnits(bytes) == JwwGaibu::kDeleteSelection;
}

}  // namespace JwcRender
