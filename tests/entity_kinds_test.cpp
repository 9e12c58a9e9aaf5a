// The table of kinds and what follows it: the counted views, the walk over
// the order list, and the store's set-up and release.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "ReadLines.h"

namespace {

using namespace JwwGaibu;

// One transfer-file entity of every kind, in the order of the codes.
std::vector<std::vector<std::u16string_view>> OneOfEachKind() {
  // Row k - 1 holds the lines of kind k. A row is a list because one entity may take several
  // lines: the seventh needs three, and they count as one entity only when read in this order.
  return {
      {u" 0 0 10 0"},
      {u"ci 0 0 5"},
      {u"ci 0 0 5 0 90 1 0"},
      {u"ch 0 0 10 0 \"A"},
      {u"pt 1 2"},
      {u"pt 1 2 1 0 3"},
      {u"msg", u"0 0 10 0", u"cs 5 1 1 0 \"10"},
      {u"BL 10 20 part"},
      {u"sl 0 0 10 0"},
      {u"sl 0 0 10 0 10 10"},
      {u"sl 0 0 10 0 10 10 0 10"},
      {u"sc 1 2 3 1 0 0 1 0"},
      {u"se 1 2 3 1 0 0 1 0"},
      {u"so 1 2 3 1 0 0 1 1"},
      {u"sg 1 2 3 1 0 0 1 1"},
  };
}

// A store holding kind k k times, so that a view of the wrong list or of
// the wrong length shows in its size; kinds interleaved in the order list.
TJGdata StoreWithKindTimesItsCode() {
  TJGdata d;
  const auto kinds = OneOfEachKind();
  // Round r adds one entity of each kind from r upward, so kind k is added in rounds 1 to k: kind
  // 3 in rounds 1, 2 and 3, and the last kind in every round. Adding all of one kind at a time
  // would give the same counts but an order list without interleaving.
  for (int32_t round = 1; round <= kEntityKindCount; ++round) {
    for (int32_t kind = round; kind <= kEntityKindCount; ++kind) {
      // Each line goes in through a call of its own, so what an entity's first lines set must last
      // in the store until its final line arrives.
      for (const std::u16string_view line : kinds[static_cast<std::size_t>(kind) - 1])
        ReadLines(d, {line});
    }
  }
  return d;
}

// The views have different record types, so each is wrapped in functions of one common signature;
// the data pointer becomes `const void*` because only its address is compared.
struct NamedView {
  const char* name;
  TJwwKind kind;
  std::function<std::size_t(TJGdata&)> size;
  std::function<const void*(TJGdata&)> data;
  std::function<std::size_t(const TJGdata&)> constSize;
  std::function<int32_t(TJGdata&)> rangeForVisits;
};

// `Code` is given by hand and `View` is deduced from the lambda. The lambda's `auto&` parameter
// lets the same code be called with a mutable and a const store, which picks the matching overload
// of the view.
template <TJwwKind Code, typename View>
NamedView Named(const char* name, View view) {
  return {name,
          Code,
          [view](TJGdata& d) { return view(d).size(); },
          [view](TJGdata& d) -> const void* { return view(d).data(); },
          [view](const TJGdata& d) { return view(d).size(); },
          [view](TJGdata& d) {
            // Counted by walking from begin to end instead of asking size(), so that a view whose
            // iterators and size disagree fails in one of the two checks.
            int32_t visits = 0;
            for (auto& record : view(d)) {
              (void)record;
              ++visits;
            }
            return visits;
          }};
}

std::vector<NamedView> EveryView() {
  return {
      Named<ykLine>("Lines", [](auto& d) { return d.Lines(); }),
      Named<ykCircle>("Circles", [](auto& d) { return d.Circles(); }),
      Named<ykArc>("Arcs", [](auto& d) { return d.Arcs(); }),
      Named<ykText>("Texts", [](auto& d) { return d.Texts(); }),
      Named<ykPoint>("Points", [](auto& d) { return d.Points(); }),
      Named<ykMark>("Marks", [](auto& d) { return d.Marks(); }),
      Named<ykDim>("Dimensions", [](auto& d) { return d.Dimensions(); }),
      Named<ykBlock>("Blocks", [](auto& d) { return d.Blocks(); }),
      Named<ykSolid2>("Solids2", [](auto& d) { return d.Solids2(); }),
      Named<ykSolid3>("Solids3", [](auto& d) { return d.Solids3(); }),
      Named<ykSolid4>("Solids4", [](auto& d) { return d.Solids4(); }),
      Named<ykSolidC>("SolidsC", [](auto& d) { return d.SolidsC(); }),
      Named<ykSolidE>("SolidsE", [](auto& d) { return d.SolidsE(); }),
      Named<ykSolidO>("SolidsO", [](auto& d) { return d.SolidsO(); }),
      Named<ykSolidG>("SolidsG", [](auto& d) { return d.SolidsG(); }),
  };
}

// The list of kind `code` as the table names it: its data and its length.
std::pair<const void*, std::size_t> RawList(const TJGdata& d, int32_t code) {
  std::pair<const void*, std::size_t> list;
  // WithKind turns the run-time code into a type, whose `kList` is a pointer to member. The pair
  // keeps its null pointer and zero length if the lambda is not called.
  WithKind(code, [&](auto kind) {
    using Kind = decltype(kind);
    list = {(d.*Kind::kList).data(), (d.*Kind::kList).size()};
  });
  return list;
}

TEST(CountedViews, ARangeForOverEachViewVisitsExactlyTheCountedEntries) {
  TJGdata d = StoreWithKindTimesItsCode();
  for (const NamedView& view : EveryView()) {
    SCOPED_TRACE(view.name);
    const auto [data, length] = RawList(d, view.kind);
    // Without spare entries a view over the whole list would have the same length as one over the
    // counted part, and the checks below could not tell them apart.
    ASSERT_GT(length, static_cast<std::size_t>(view.kind)) << "the list has spare entries";
    EXPECT_EQ(view.rangeForVisits(d), view.kind);
    EXPECT_EQ(view.size(d), static_cast<std::size_t>(view.kind));
    EXPECT_EQ(view.constSize(d), static_cast<std::size_t>(view.kind));
    // Equal addresses also rule out a view over a copy, which the sizes alone would not show.
    EXPECT_EQ(view.data(d), data) << "the view walks its own kind's list";
  }
  EXPECT_EQ(d.Order().size(), static_cast<std::size_t>(d.EntN));
}

TEST(CountedViews, ACountSetOutsideItsListIsTakenAsTheNearestEnd) {
  struct Case {
    const char* name;
    int32_t count;
    std::size_t visits;
  };
  // With one circle added the list has 1000 slots, so a count of -5 gives 0 visits and a count of
  // 1,000,000 gives 1000.
  for (const Case& c : {Case{"negative", -5, 0}, Case{"beyond the list", 1'000'000, 1000}}) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    d.A_Circle(0, 0, 1);
    ASSERT_EQ(d.EntCirc.size(), 1000u);
    // The count is a plain field that can be set apart from its list, so the view has to limit it
    // before walking.
    d.EntCircN = c.count;
    std::size_t visits = 0;
    for (const TJwwEntCircle& circle : std::as_const(d).Circles()) {
      (void)circle;
      ++visits;
    }
    EXPECT_EQ(visits, c.visits);
  }
}

TEST(CountedViews, AMutableViewChangesTheStoredRecords) {
  TJGdata d;
  d.A_Circle(0, 0, 1);
  d.A_Circle(5, 5, 2);
  for (TJwwEntCircle& circle : d.Circles()) circle.cr *= 10;
  EXPECT_EQ(d.EntCirc[0].cr, 10);
  EXPECT_EQ(d.EntCirc[1].cr, 20);
  EXPECT_EQ(d.EntCirc[2].cr, 0) << "a spare entry stays as it was";
}

TEST(VisitEntries, HandsEveryEntityToTheVisitorWithItsKindAndRecordInOrder) {
  const TJGdata d = StoreWithKindTimesItsCode();
  std::vector<std::pair<int32_t, const void*>> visited;
  // Keeps the address of the record, not a copy, to show that the visitor gets the stored one. The
  // store is const here, so the lists do not move and the addresses stay valid for the comparison.
  VisitEntries(d, [&](TJwwKind kind, const auto& record) { visited.emplace_back(kind, &record); });
  ASSERT_EQ(visited.size(), static_cast<std::size_t>(d.EntN));
  for (std::size_t i = 0; i < visited.size(); ++i) {
    SCOPED_TRACE(i);
    const TJwwEntNo e = d.EntNo[i];
    EXPECT_EQ(visited[i].first, e.yn);
    const auto [data, length] = RawList(d, e.yn);
    std::size_t recordSize = 0;
    // The list's address has lost its type, so the expected record is found by bytes: index 2 lies
    // two record sizes past the start.
    WithKind(e.yn, [&](auto kind) { recordSize = sizeof(typename decltype(kind)::Record); });
    EXPECT_EQ(visited[i].second, static_cast<const char*>(data) + recordSize * e.no);
  }
}

TEST(VisitEntries, PassesOverEntriesThatNameNoCountedRecord) {
  struct Case {
    const char* name;
    TJwwEntNo entry;
  };
  // The store holds one circle, so index 0 is the only one that counts. Index 1 still falls on a
  // spare slot of the list, and just the count rules it out.
  const Case cases[] = {
      {"removed", {ykRemoved, 0}},          {"a code of no kind", {16, 0}},
      {"a negative code", {-1, 0}},         {"an index beyond the count", {ykCircle, 1}},
      {"a negative index", {ykCircle, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TJGdata d;
    d.A_Circle(0, 0, 1);
    int32_t visits = 0;
    EXPECT_FALSE(VisitEntry(d, c.entry, [&](TJwwKind, const auto&) { ++visits; }));
    EXPECT_EQ(visits, 0);
    // The store's own entry is visited as a control: the refusal above came from the entry, not
    // from the store or the visitor.
    EXPECT_TRUE(VisitEntry(d, d.EntNo[0], [&](TJwwKind, const auto&) { ++visits; }));
    EXPECT_EQ(visits, 1);
  }
}

TEST(KindTable, DataInitEmptiesAndDataFreeReleasesEveryKindsList) {
  TJGdata d = StoreWithKindTimesItsCode();
  d.DataInit();
  ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    SCOPED_TRACE(Kind::kListName);
    EXPECT_EQ(d.*Kind::kCount, 0);
    EXPECT_TRUE((d.*Kind::kList).empty());
  });

  // A second store is needed, since DataInit has already emptied the first. Capacity is checked
  // this time, because an empty list can still hold its memory.
  TJGdata filled = StoreWithKindTimesItsCode();
  filled.DataFree();
  ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    SCOPED_TRACE(Kind::kListName);
    EXPECT_EQ((filled.*Kind::kList).capacity(), 0u);
    // Kind k was stored k times, so its code is also its expected count, now larger than the
    // released list.
    EXPECT_EQ(filled.*Kind::kCount, Kind::kKind) << "the counts stay";
  });
}

TEST(KindTable, EachKindsKeywordIsTheOneItsLineIsReadBy) {
  const auto kinds = OneOfEachKind();
  ForEachKind([&](auto kind) {
    using Kind = decltype(kind);
    SCOPED_TRACE(Kind::kName);
    // A new store for each kind, so that its entity is the first in the order list.
    TJGdata d;
    for (const std::u16string_view line : kinds[static_cast<std::size_t>(Kind::kKind) - 1])
      ReadLines(d, {line});
    ASSERT_EQ(d.EntN, 1);
    EXPECT_EQ(d.EntNo[0].yn, Kind::kKind);
    const std::u16string_view first = kinds[static_cast<std::size_t>(Kind::kKind) - 1].front();
    // The keyword ends at the first space. A plain line starts with a space and so has an empty
    // keyword; "msg" has no space, and substr then takes the whole line.
    const std::u16string_view keyword = first.substr(0, first.find(u' '));
    EXPECT_EQ(keyword, Kind::kKeyword);
  });
}

}  // namespace
