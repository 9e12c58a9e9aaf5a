// Memory that runs out on demand: the program's operator new, replaced so
// that the n-th allocation after FailOnce(n) throws std::bad_alloc and every
// other one succeeds. A test sweeps n from 1 upwards over an operation until
// the operation no longer reaches its n-th allocation, and so meets every
// place where memory can run out in it.
//
// The replacement operators are definitions: include this header in one
// test file of a test program only.
#pragma once

#include <cstdlib>
#include <new>

namespace FailingAllocation {

inline long countdown = 0;  // allocations until the failing one; 0: none armed
inline bool failed = false;

inline void FailOnce(long n) {
  countdown = n;
  failed = false;
}

// Disarms; true when the armed allocation failed.
inline bool Disarm() {
  countdown = 0;
  return failed;
}

}  // namespace FailingAllocation

// Kept out of line: the compiler would otherwise see a pointer from malloc
// reach the replaced delete and take the pair for mismatched.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (FailingAllocation::countdown > 0 && --FailingAllocation::countdown == 0) {
    FailingAllocation::failed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
