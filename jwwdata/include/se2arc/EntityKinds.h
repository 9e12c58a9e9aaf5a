// The entity kinds of the store, one row each: its code in the drawing-order
// list, its list and count in TJGdata (and so its record type), the name of
// that list, the keyword of its line in the transfer file, and a name for
// people. Everything that handles the kinds one by one follows this table:
// the store's set-up and release, the sizing of its lists, the re-emission's
// dispatch, the tools' visitors, the fuzzers and the tests' dumps.
//
// Adding a kind is one row here, its record, and its emitter in the
// re-emission. A dispatch over the kinds is written once, as a call for
// every kind (ForEachKind) or for the kind of one order entry (WithKind,
// VisitEntry), so no switch can leave a kind out; a visitor or an emitter
// that has no overload for a kind's record does not compile.
//
//   for (const auto& c : jg.Circles()) ...       one kind: the counted views
//   VisitEntries(jg, [](TJwwKind kind, const auto& record) { ... });
//   ForEachKind([&](auto kind) {                  every kind, at compile time
//     using Kind = decltype(kind);                Kind::kKind, Kind::Record ...
//     std::printf("%s %d\n", Kind::kName.data(), jg.*Kind::kCount);
//   });
#pragma once

#include <se2arc/JwwGaibu.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace JwwGaibu {

// A text given as a template argument: the table's names and keywords.
template <typename Char, std::size_t N>
struct KindText {
  Char text[N];
  constexpr KindText(const Char (&s)[N]) {  // NOLINT: written as a literal in the table
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  constexpr std::basic_string_view<Char> view() const { return {text, N - 1}; }
};

// One row of the table.
template <TJwwKind Code, auto List, auto Count, KindText ListName, KindText Keyword, KindText Name>
struct EntityKindRow {
  static constexpr TJwwKind kKind = Code;
  // The kind's list and its count: jg.*kList, jg.*kCount.
  static constexpr auto kList = List;
  static constexpr auto kCount = Count;
  using Record = typename std::remove_cvref_t<decltype(std::declval<TJGdata&>().*List)>::value_type;
  // The list's name in TJGdata ("EntLine").
  static constexpr std::string_view kListName = ListName.view();
  // The first token of the kind's line as the host writes it; a line has
  // none (its four coordinates), a text has the keyword of its `no` (this is
  // the ordinary text's), and the two-, three- and four-corner solids share
  // "sl".
  static constexpr std::u16string_view kKeyword = Keyword.view();
  // A name for people, as jwc-info shows it.
  static constexpr std::string_view kName = Name.view();
};

template <typename... Rows>
struct EntityKindTable {
  static constexpr std::size_t kSize = sizeof...(Rows);
  template <std::size_t I>
  using At = std::tuple_element_t<I, std::tuple<Rows...>>;

  template <typename Call>
  static constexpr void ForEach(Call&& call) {
    (call(Rows{}), ...);
  }
  // Calls `call` with the row of `code`; false, calling nothing, when no row
  // has that code (0 for a removed entry, or a code the store does not know).
  template <typename Call>
  static constexpr bool With(int32_t code, Call&& call) {
    return ((code == Rows::kKind && (call(Rows{}), true)) || ...);
  }
};

// The table, in the order of the codes.
using EntityKinds = EntityKindTable<
    EntityKindRow<ykLine, &TJGdata::EntLine, &TJGdata::EntLineN, "EntLine", u"", "line">,
    EntityKindRow<ykCircle, &TJGdata::EntCirc, &TJGdata::EntCircN, "EntCirc", u"ci", "circle">,
    EntityKindRow<ykArc, &TJGdata::EntArc, &TJGdata::EntArcN, "EntArc", u"ci", "arc">,
    EntityKindRow<ykText, &TJGdata::EntText, &TJGdata::EntTextN, "EntText", u"ch", "text">,
    EntityKindRow<ykPoint, &TJGdata::EntPnt, &TJGdata::EntPntN, "EntPnt", u"pt", "point">,
    EntityKindRow<ykMark, &TJGdata::EntMark, &TJGdata::EntMarkN, "EntMark", u"pt", "mark">,
    EntityKindRow<ykDim, &TJGdata::EntDim, &TJGdata::EntDimN, "EntDim", u"msg", "dimension">,
    EntityKindRow<ykBlock, &TJGdata::EntBlk, &TJGdata::EntBlkN, "EntBlk", u"BL", "block">,
    EntityKindRow<ykSolid2, &TJGdata::EntSld2, &TJGdata::EntSld2N, "EntSld2", u"sl", "solid-2">,
    EntityKindRow<ykSolid3, &TJGdata::EntSld3, &TJGdata::EntSld3N, "EntSld3", u"sl", "solid-3">,
    EntityKindRow<ykSolid4, &TJGdata::EntSld4, &TJGdata::EntSld4N, "EntSld4", u"sl", "solid-4">,
    EntityKindRow<ykSolidC, &TJGdata::EntSldC, &TJGdata::EntSldCN, "EntSldC", u"sc", "solid-sc">,
    EntityKindRow<ykSolidE, &TJGdata::EntSldE, &TJGdata::EntSldEN, "EntSldE", u"se", "solid-se">,
    EntityKindRow<ykSolidO, &TJGdata::EntSldO, &TJGdata::EntSldON, "EntSldO", u"so", "solid-so">,
    EntityKindRow<ykSolidG, &TJGdata::EntSldG, &TJGdata::EntSldGN, "EntSldG", u"sg", "solid-sg">>;

// Codes 1 .. kEntityKindCount, each with its row.
inline constexpr int32_t kEntityKindCount = static_cast<int32_t>(EntityKinds::kSize);
static_assert(kEntityKindCount == ykSolidG);
static_assert([] {
  int32_t expected = 1;
  bool inOrder = true;
  EntityKinds::ForEach(
      [&](auto kind) { inOrder = inOrder && decltype(kind)::kKind == expected++; });
  return inOrder;
}());

// Calls `call(kind)` for every kind in the order of the codes; `kind` is the
// kind's row (an empty value: use its type, decltype(kind)).
template <typename Call>
constexpr void ForEachKind(Call&& call) {
  EntityKinds::ForEach(call);
}

// Calls `call(kind)` with the row of the kind `code`; false when the code is
// no kind's (0, a removed entry, included).
template <typename Call>
constexpr bool WithKind(int32_t code, Call&& call) {
  return EntityKinds::With(code, call);
}

// The name of kind `code` for people ("circle"), empty for no kind.
constexpr std::string_view KindName(int32_t code) {
  std::string_view name;
  WithKind(code, [&](auto kind) { name = decltype(kind)::kName; });
  return name;
}

// The row of the kind `Code`.
template <TJwwKind Code>
using EntityKind = EntityKinds::At<static_cast<std::size_t>(Code) - 1>;

// The counted entries of the list of kind `Code`, as TJGdata's Lines(),
// Circles() ... give them: a const store gives const records.
template <TJwwKind Code, typename Store>
requires std::same_as<std::remove_const_t<Store>, TJGdata>
auto CountedEntries(Store& d) {
  using Kind = EntityKind<Code>;
  return CountedPart(d.*Kind::kList, d.*Kind::kCount);
}

// Calls `visit(code, record)` for the order entry `e` when it names one of the
// counted records of its kind's list; false, calling nothing, for a removed
// entry, a code of no kind, or an index outside the counted records (only a
// store changed by hand holds one). The record is const for a const store.
template <typename Store, typename Visitor>
requires std::same_as<std::remove_const_t<Store>, TJGdata>
bool VisitEntry(Store& d, const TJwwEntNo& e, Visitor&& visit) {
  bool visited = false;
  WithKind(e.yn, [&](auto kind) {
    using Kind = decltype(kind);
    const auto records = CountedEntries<Kind::kKind>(d);
    if (e.no < 0 || static_cast<std::size_t>(e.no) >= records.size()) return;
    visit(Kind::kKind, records[static_cast<std::size_t>(e.no)]);
    visited = true;
  });
  return visited;
}

// VisitEntry for every counted entry of the drawing-order list, in order.
template <typename Store, typename Visitor>
requires std::same_as<std::remove_const_t<Store>, TJGdata>
void VisitEntries(Store& d, Visitor&& visit) {
  for (const TJwwEntNo& e : d.Order()) VisitEntry(d, e, visit);
}

}  // namespace JwwGaibu
