// The entity records copied out in bulk: a run of one kind's counted entries
// in one call, as the C structs of se2arc.h. The kinds, their lists, counts,
// keywords and names come from the store's table of kinds (EntityKinds.h);
// each store record type has one CRecord overload that makes its C struct,
// so a kind whose record has none does not compile.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Drawing.h"
#include "EntityKinds.h"
#include "MyFunc.h"

using Se2arcC::Fail;
using Se2arcC::Guarded;
using Se2arcC::NoHandle;
using Se2arcC::TextPool;
using namespace JwwGaibu;

namespace {

// The header's kind codes are the store's, 0 the removed entry's.
static_assert(SE2ARC_KIND_COUNT == kEntityKindCount + 1);
static_assert(SE2ARC_KIND_LINE == ykLine && SE2ARC_KIND_CIRCLE == ykCircle &&
              SE2ARC_KIND_ARC == ykArc && SE2ARC_KIND_TEXT == ykText &&
              SE2ARC_KIND_POINT == ykPoint && SE2ARC_KIND_MARK == ykMark &&
              SE2ARC_KIND_DIM == ykDim && SE2ARC_KIND_BLOCK == ykBlock &&
              SE2ARC_KIND_SOLID2 == ykSolid2 && SE2ARC_KIND_SOLID3 == ykSolid3 &&
              SE2ARC_KIND_SOLID4 == ykSolid4 && SE2ARC_KIND_SOLID_SC == ykSolidC &&
              SE2ARC_KIND_SOLID_SE == ykSolidE && SE2ARC_KIND_SOLID_SO == ykSolidO &&
              SE2ARC_KIND_SOLID_SG == ykSolidG);

// The texts a record hands out, in the order of their places in its kind's
// pool. Only these records have texts.
std::array<std::u16string_view, 2> TextsOf(const TJwwEntText& e) { return {e.fo.str(), e.st}; }
std::array<std::u16string_view, 2> TextsOf(const TJwwEntDim& e) { return TextsOf(e.txt); }
std::array<std::u16string_view, 1> TextsOf(const TJwwEntBlk& e) { return {e.nam}; }

template <typename Record>
constexpr bool kHandsOutTexts = requires(const Record& e) {
  TextsOf(e);
};

template <typename Record>
constexpr std::size_t kTextsPerRecord =
    std::tuple_size_v<decltype(TextsOf(std::declval<const Record&>()))>;

// One record's texts in its kind's pool: text k starts at
// pool.starts[first + k] and ends with a NUL before the next one starts.
class PooledTexts {
 public:
  PooledTexts(const TextPool& pool, std::size_t first) : pool_(pool), first_(first) {}
  const char* Data(std::size_t k) const { return pool_.bytes.data() + pool_.starts[first_ + k]; }
  std::size_t Length(std::size_t k) const {
    return pool_.starts[first_ + k + 1] - pool_.starts[first_ + k] - 1;
  }

 private:
  const TextPool& pool_;
  std::size_t first_;
};

// The pool of kind `Kind`, filled from its counted records when a caller
// first asks for it after a change of the records.
template <typename Kind>
const TextPool& PoolOf(const se2arc_drawing& d) {
  TextPool& pool = d.pools[Kind::kKind];
  if (pool.valid) return pool;
  const TJGdata& s = *d.store;
  const auto records = CountedEntries<Kind::kKind>(s);
  pool.bytes.clear();
  pool.starts.clear();
  pool.starts.reserve(records.size() * kTextsPerRecord<typename Kind::Record> + 1);
  for (const auto& record : records) {
    for (const std::u16string_view text : TextsOf(record)) {
      pool.starts.push_back(pool.bytes.size());
      MyFunc::AppendUtf8(pool.bytes, text);
      pool.bytes.push_back('\0');
    }
  }
  pool.starts.push_back(pool.bytes.size());
  pool.valid = true;
  return pool;
}

// The C struct of each store record type. The deleted template takes every
// type without an overload of its own, so that a new record type fails to
// compile rather than pass as a type it derives from or converts to.
template <typename Record, typename... Texts>
void CRecord(const Record&, const Texts&...) = delete;

se2arc_attributes Attributes(const TJwwEntAttr& a) {
  return {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr};
}

se2arc_line CRecord(const TJwwEntLine& e) {
  return {Attributes(e.att), e.CrvNo, e.x1, e.y1, e.x2, e.y2};
}

se2arc_circle CRecord(const TJwwEntCircle& e) { return {Attributes(e.att), e.cx, e.cy, e.cr}; }

se2arc_arc CRecord(const TJwwEntArc& e) {
  return {Attributes(e.att), e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka};
}

se2arc_text CRecord(const TJwwEntText& e, const PooledTexts& texts) {
  return {Attributes(e.att),
          e.no,
          e.cc,
          e.cn,
          e.mw,
          e.mh,
          e.md,
          e.x1,
          e.y1,
          e.x2,
          e.y2,
          texts.Data(0),
          texts.Length(0),
          texts.Data(1),
          texts.Length(1)};
}

se2arc_point CRecord(const TJwwEntPnt& e) { return {Attributes(e.att), e.px, e.py}; }

se2arc_mark CRecord(const TJwwEntMark& e) {
  return {Attributes(e.att), e.px, e.py, e.bai, e.ang, e.cod};
}

se2arc_dim CRecord(const TJwwEntDim& e, const PooledTexts& texts) {
  return {Attributes(e.att), CRecord(e.lin), CRecord(e.txt, texts)};
}

se2arc_block CRecord(const TJwwEntBlk& e, const PooledTexts& texts) {
  return {Attributes(e.att), e.px, e.py, texts.Data(0), texts.Length(0)};
}

se2arc_solid2 CRecord(const TJwwEntSld2& e) {
  return {Attributes(e.att), e.Color, e.x1, e.y1, e.x2, e.y2};
}

se2arc_solid3 CRecord(const TJwwEntSld3& e) {
  return {Attributes(e.att), e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3};
}

se2arc_solid4 CRecord(const TJwwEntSld4& e) {
  return {Attributes(e.att), e.Color, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4};
}

// "sc" and "se" share their record, and so their C struct.
se2arc_solid_arc CRecord(const TJwwEntSldC& e) {
  return {Attributes(e.att), e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl};
}

// "so" and "sg" share theirs.
se2arc_solid_ring CRecord(const TJwwEntSldD& e) {
  return {Attributes(e.att), e.Color, e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri};
}

// The records first .. first + n - 1 of `records`, each made by
// `convert(record, index)`, into `out`, an array of the C struct that
// `convert` makes.
template <typename Record, typename Convert>
int CopyRun(const se2arc_drawing* d, std::span<const Record> records, int32_t first, int32_t n,
            void* out, std::size_t recordSize, Convert convert) {
  using CStruct = std::invoke_result_t<Convert&, const Record&, std::size_t>;
  if (recordSize != sizeof(CStruct)) return Fail(d, SE2ARC_MISUSE, "record size is not the kind's");
  const auto counted = static_cast<int32_t>(records.size());
  if (first < 0 || n < 0 || first > counted || n > counted - first)
    return Fail(d, SE2ARC_MISUSE, "records out of the kind's count");
  if (n > 0 && out == nullptr) return Fail(d, SE2ARC_MISUSE, "no place for the records");
  auto* structs = static_cast<CStruct*>(out);
  for (int32_t i = 0; i < n; ++i) {
    const auto index = static_cast<std::size_t>(first + i);
    structs[i] = convert(records[index], index);
  }
  return SE2ARC_OK;
}

template <typename Kind>
int CopyKind(const se2arc_drawing& d, int32_t first, int32_t n, void* out, std::size_t size) {
  using Record = typename Kind::Record;
  const TJGdata& s = *d.store;
  const auto records = CountedEntries<Kind::kKind>(s);
  if constexpr (kHandsOutTexts<Record>) {
    const TextPool& pool = PoolOf<Kind>(d);
    return CopyRun(&d, records, first, n, out, size, [&](const Record& e, std::size_t i) {
      return CRecord(e, PooledTexts(pool, i * kTextsPerRecord<Record>));
    });
  } else {
    return CopyRun(&d, records, first, n, out, size,
                   [](const Record& e, std::size_t) { return CRecord(e); });
  }
}

int CopyRecords(const se2arc_drawing& d, int32_t kind, int32_t first, int32_t n, void* out,
                std::size_t size) {
  int result = SE2ARC_OK;
  const bool known =
      WithKind(kind, [&](auto row) { result = CopyKind<decltype(row)>(d, first, n, out, size); });
  return known ? result : Fail(&d, SE2ARC_MISUSE, "no such kind");
}

template <typename Kind>
int TextsOfRun(const se2arc_drawing& d, int32_t first, int32_t n, const char** texts,
               std::size_t* length) {
  using Record = typename Kind::Record;
  const auto counted = static_cast<int32_t>(CountedEntries<Kind::kKind>(*d.store).size());
  if (first < 0 || n < 0 || first > counted || n > counted - first)
    return Fail(&d, SE2ARC_MISUSE, "records out of the kind's count");
  if (texts == nullptr || length == nullptr)
    return Fail(&d, SE2ARC_MISUSE, "no place for the texts");
  if constexpr (kHandsOutTexts<Record>) {
    const TextPool& pool = PoolOf<Kind>(d);
    const std::size_t begin =
        pool.starts[static_cast<std::size_t>(first) * kTextsPerRecord<Record>];
    const std::size_t end =
        pool.starts[static_cast<std::size_t>(first + n) * kTextsPerRecord<Record>];
    *texts = pool.bytes.data() + begin;
    *length = end - begin;
  } else {
    *texts = "";
    *length = 0;
  }
  return SE2ARC_OK;
}

int CopyTexts(const se2arc_drawing& d, int32_t kind, int32_t first, int32_t n, const char** texts,
              std::size_t* length) {
  int result = SE2ARC_OK;
  const bool known = WithKind(
      kind, [&](auto row) { result = TextsOfRun<decltype(row)>(d, first, n, texts, length); });
  return known ? result : Fail(&d, SE2ARC_MISUSE, "no such kind");
}

// A text of the table as a NUL-terminated char array, made at compile time:
// the table's keywords are UTF-16, and the C side hands out ASCII strings.
template <std::size_t N, typename Char>
consteval std::array<char, N + 1> AsciiString(std::basic_string_view<Char> text) {
  std::array<char, N + 1> ascii{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto c = static_cast<std::make_unsigned_t<Char>>(text[i]);
    // Reached only at compile time, where it stops the build.
    if (c > 0x7F) throw "a kind's keyword or name is not ASCII";
    ascii[i] = static_cast<char>(c);
  }
  return ascii;
}

template <typename Kind>
constexpr auto kKeywordOf = AsciiString<Kind::kKeyword.size()>(Kind::kKeyword);
template <typename Kind>
constexpr auto kNameOf = AsciiString<Kind::kName.size()>(Kind::kName);

}  // namespace

extern "C" {

int32_t se2arc_count(const se2arc_drawing* d, int32_t kind) {
  if (d == nullptr) return 0;
  const TJGdata& s = *d->store;
  int32_t count = 0;
  WithKind(kind, [&](auto row) {
    using Kind = decltype(row);
    count = CountInList(s.*Kind::kList, s.*Kind::kCount);
  });
  return count;
}

const char* se2arc_kind_keyword(int32_t kind) {
  const char* keyword = "";
  WithKind(kind, [&](auto row) { keyword = kKeywordOf<decltype(row)>.data(); });
  return keyword;
}

const char* se2arc_kind_name(int32_t kind) {
  const char* name = "";
  WithKind(kind, [&](auto row) { name = kNameOf<decltype(row)>.data(); });
  return name;
}

int se2arc_records(const se2arc_drawing* d, int32_t kind, int32_t first, int32_t count, void* out,
                   size_t record_size) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] { return CopyRecords(*d, kind, first, count, out, record_size); });
}

int se2arc_record_texts(const se2arc_drawing* d, int32_t kind, int32_t first, int32_t count,
                        const char** texts, size_t* length) {
  if (d == nullptr) return NoHandle();
  return Guarded(d, [&] { return CopyTexts(*d, kind, first, count, texts, length); });
}

int32_t se2arc_order_count(const se2arc_drawing* d) {
  return d == nullptr ? 0 : CountInList(d->store->EntNo, d->store->EntN);
}

int se2arc_order(const se2arc_drawing* d, int32_t first, int32_t count, se2arc_entity* out) {
  if (d == nullptr) return NoHandle();
  const TJGdata& s = *d->store;
  return CopyRun(d, s.Order(), first, count, out, sizeof(se2arc_entity),
                 [](const TJwwEntNo& e, std::size_t) {
                   return se2arc_entity{e.yn, e.no};
                 });
}

}  // extern "C"
