/*
 * Turns the --hide and --only choices into hidden flags of a LayerFilter. Each name is split at
 * its first colon, its parts are looked up as a digit or a stored name, and the result is one flat
 * index, or the sixteen of a whole group. Marks collect in local filters, and the caller's filter
 * is assigned only once every name has been found.
 */
#include "LayerChoice.h"

#include <string_view>

#include "MyFunc.h"

namespace JwcRender {

namespace {

constexpr int kGroups = 16;
constexpr int kLayers = 16;

// Exactly one character counts: "a" gives 10, while "10" gives nothing and is then looked up as a
// name.
std::optional<int> HexDigit(std::string_view s) {
  if (s.size() != 1) return std::nullopt;
  const char c = s[0];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// A name as the file gives it; the reader keeps the space a name line may
// have before the name.
bool SameName(const std::u16string& stored, std::string_view name) {
  std::u16string_view text = stored;
  while (text.starts_with(u' ')) text.remove_prefix(1);
  // A stored name that is empty or only spaces matches nothing, so unnamed entries cannot be
  // picked by an empty name.
  return !text.empty() && MyFunc::ToUtf8(text) == name;
}

// The number of the entry among `count` names at `stride` from `first`.
std::optional<int> Find(std::string_view name, const std::vector<std::u16string>& names,
                        std::size_t first, std::size_t stride, int count) {
  // The digit wins over the names: "b" means entry 11 even where another entry is called "b".
  if (const std::optional<int> digit = HexDigit(name)) return digit;
  for (int i = 0; i < count; ++i) {
    // Layer names are searched from their group's first index: layer 3 of group 2 is at 32 + 3 =
    // 35.
    const std::size_t at = first + static_cast<std::size_t>(i) * stride;
    if (at < names.size() && SameName(names[at], name)) return i;
  }
  return std::nullopt;
}

// The indices (group * 16 + layer) a name stands for.
std::optional<std::vector<std::size_t>> Resolve(const JwwGaibu::TJGdata& d, std::string_view name) {
  const std::size_t colon = name.find(':');
  const std::optional<int> group = Find(name.substr(0, colon), d.LGrpName, 0, 1, kGroups);
  if (!group) return std::nullopt;
  const auto first = static_cast<std::size_t>(*group * kLayers);
  if (colon == std::string_view::npos) {
    std::vector<std::size_t> all;
    for (int layer = 0; layer < kLayers; ++layer) all.push_back(first + layer);
    return all;
  }
  const std::optional<int> layer = Find(name.substr(colon + 1), d.LayName, first, 1, kLayers);
  if (!layer) return std::nullopt;
  return std::vector<std::size_t>{first + static_cast<std::size_t>(*layer)};
}

}  // namespace

std::optional<std::string> ChooseLayers(const JwwGaibu::TJGdata& d,
                                        const std::vector<LayerChoice>& choices,
                                        LayerFilter& filter) {
  LayerFilter chosen = filter;
  bool anyOnly = false;
  LayerFilter shown;  // the layers --only names, marked
  for (const LayerChoice& choice : choices) {
    const std::optional<std::vector<std::size_t>> layers = Resolve(d, choice.name);
    if (!layers) return choice.name;
    for (std::size_t index : *layers) {
      if (choice.only) {
        shown.hidden[index] = true;
        anyOnly = true;
      } else {
        chosen.hidden[index] = true;
      }
    }
  }
  if (anyOnly) {
    // Flags are only added here, so --hide wins whatever the order: --only 1 with --hide 1:3
    // leaves 16 to 31 without 19.
    for (std::size_t i = 0; i < chosen.hidden.size(); ++i) {
      if (!shown.hidden[i]) chosen.hidden[i] = true;
    }
  }
  filter = chosen;
  return std::nullopt;
}

}  // namespace JwcRender
