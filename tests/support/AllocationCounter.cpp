/*
 * Replaces the global new and delete operators with ones built on malloc and free that add one to
 * a shared counter for each allocation request. Tests read the running total through
 * allocationCount(). In an AddressSanitizer build the replacements are compiled out and
 * allocationsCounted() returns false.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FROSTBEAM_COUNT_ALLOCATIONS 0
#else
#define FROSTBEAM_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::size_t> gAllocations{0};
}  // namespace

namespace testsupport {
bool allocationsCounted() { return FROSTBEAM_COUNT_ALLOCATIONS != 0; }
// The total is never reset, so compare two readings to measure a stretch of code.
std::size_t allocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace testsupport

#if FROSTBEAM_COUNT_ALLOCATIONS
// The replacements pair malloc with free on purpose; GCC cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory here.
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards without counting, so an array adds one and not two.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Frees leave the counter alone.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
