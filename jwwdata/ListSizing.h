// Sizing the entity lists of a large transfer file from its start. A list
// that grows by copying into buffers twice as large touches its memory
// twice over, and the fresh pages cost more than the copying. So after the
// first few megabytes of lines every entity list gets room for its share of
// the whole file, with a twentieth to spare, and then fills one buffer. The
// room beyond what a list uses is never touched, so it costs no memory; a
// list that outgrows the estimate grows as before. Only a hint: when the
// room cannot be had, nothing changes. Reading 1,000,000 generated entities
// (reader_bench --read-once): 0.57 s, 131 MB, 16,300 page faults without;
// 0.48 s, 109 MB, 12,600 page faults with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "EntityKinds.h"
#include "JwwGaibu.h"
#include "ListGrowth.h"

namespace JwwGaibu {

class ListSizing {
 public:
  // The bytes of lines read before the lists are sized.
  static constexpr std::uintmax_t kSampleBytes = std::uintmax_t{4} << 20;

  // `fileBytes`: the size of the file, 0 when unknown.
  explicit ListSizing(std::uintmax_t fileBytes) : fileBytes_(fileBytes) {}

  // After each line, with the bytes it took in the file.
  void LineRead(std::size_t bytes, TJGdata& d) {
    if (done_) return;
    seen_ += bytes;
    if (seen_ < kSampleBytes) return;
    done_ = true;
    if (fileBytes_ <= 2 * seen_) return;
    SizeLists(static_cast<double>(fileBytes_) / static_cast<double>(seen_) * 1.05, d);
  }

 private:
  static void SizeLists(double scale, TJGdata& d) {
    Size(d.EntNo, d.EntN, scale);
    ForEachKind([&](auto kind) {
      using Kind = decltype(kind);
      Size(d.*Kind::kList, d.*Kind::kCount, scale);
    });
  }

  template <typename T>
  static void Size(std::vector<T>& list, int32_t count, double scale) {
    const double wanted = static_cast<double>(CountInList(list, count)) * scale;
    if (wanted >= static_cast<double>(INT32_MAX / 2)) return;
    try {
      ListGrowth::PrepareFor(list, static_cast<std::size_t>(wanted));
    } catch (const std::exception&) {
      // No room for the estimate: the list grows as it would have.
    }
  }

  std::uintmax_t fileBytes_;
  std::uintmax_t seen_ = 0;
  bool done_ = false;
};

}  // namespace JwwGaibu
