// The large-page hint: the reader's and the writer's large buffers are filled
// front to back right after they are made, and where page faults are dear
// they cost more than filling the buffer. Asking the operating system for
// large pages behind such a buffer spares most of them. Only a hint: without
// it everything works the same, only slower. What it buys on Linux, where
// transparent huge pages are given on request (madvise): jwc-convert on a
// generated file of 1,000,000 entities (73 MB), nine runs each, alternating
// with a build whose hint does nothing, took 1.01 s instead of 1.36 s (wall,
// median; processor time 0.94 s instead of 1.29 s, of it 0.19 s instead of
// 0.35 s in the kernel), and 170 MiB at its peak instead of 167. Shared by
// both libraries and never installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>

#if !defined(_WIN32)
#include <sys/mman.h>
#endif

namespace LargePages {

inline constexpr std::uintptr_t kPageBytes = std::uintptr_t{2} << 20;

// The addresses [begin, end) of the whole large pages inside a buffer: only
// those can be advised. A buffer of less than two large pages gets none, as
// its alignment would leave at most one.
struct Span {
  std::uintptr_t begin = 0, end = 0;
  constexpr bool empty() const { return end <= begin; }
  constexpr bool operator==(const Span&) const = default;
};

constexpr Span WholePagesInside(std::uintptr_t address, std::size_t bytes) {
  if (bytes < 2 * kPageBytes) return {};
  const std::uintptr_t begin = (address + kPageBytes - 1) & ~(kPageBytes - 1);
  const std::uintptr_t end = (address + bytes) & ~(kPageBytes - 1);
  return end > begin ? Span{begin, end} : Span{};
}

// Gives the hint for `bytes` bytes at `data`. Windows grants large pages only
// with a privilege that a program started by the host lacks, so there it
// does nothing.
inline void Prefer([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  const Span span = WholePagesInside(reinterpret_cast<std::uintptr_t>(data), bytes);
  if (!span.empty())
    ::madvise(reinterpret_cast<void*>(span.begin), span.end - span.begin, MADV_HUGEPAGE);
#endif
}

// A block of `bytes` bytes for the hint. Where the hint works it is aligned
// to a large page, so that none of its large pages is lost to alignment;
// Windows, which gives a program started by the host no large pages, takes
// a plain block (an aligned one would need another runtime import).
inline char* NewBlock(std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  return static_cast<char*>(::operator new (bytes, std::align_val_t{kPageBytes}));
#else
  return static_cast<char*>(::operator new(bytes));
#endif
}

inline void DeleteBlock(char* block) {
#if defined(MADV_HUGEPAGE)
  ::operator delete (block, std::align_val_t{kPageBytes});
#else
  ::operator delete(block);
#endif
}

// Makes room for at least `capacity` elements in a fresh buffer that gets the
// hint before the elements move in (a vector or a string). Nothing happens
// when the room is there already.
template <typename Container>
void Reserve(Container& container, std::size_t capacity) {
  if (capacity <= container.capacity()) return;
  Container grown;
  grown.reserve(capacity);
  Prefer(grown.data(), grown.capacity() * sizeof(*grown.data()));
  grown.insert(grown.end(), std::make_move_iterator(container.begin()),
               std::make_move_iterator(container.end()));
  container.swap(grown);
}

}  // namespace LargePages
