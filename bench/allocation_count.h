#pragma once
// Counting allocations shows what the measured calls allocate.  Include in
// one source of a benchmark program only: it replaces the global operator
// new.  Sanitizer builds keep their own allocator and count nothing.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
namespace mv::bench {
inline std::atomic<std::uint64_t> g_allocations{0};
}
void* operator new(std::size_t n) {
  mv::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#define MORVOLT_COUNTS_ALLOCATIONS 1
#endif

namespace mv::bench {
// Allocations so far; 0 when they are not counted.
inline std::uint64_t Allocations() {
#ifdef MORVOLT_COUNTS_ALLOCATIONS
  return g_allocations.load(std::memory_order_relaxed);
#else
  return 0;
#endif
}
}  // namespace mv::bench
