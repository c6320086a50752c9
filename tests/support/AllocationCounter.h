#pragma once
// Counts the heap allocations of the test process, for the tests that hold a frame to
// allocating nothing. Under AddressSanitizer the sanitizer keeps its own allocator (and its
// checks), so there is nothing to count and such tests skip.

#include <cstddef>

namespace testsupport {

// False when this build cannot count (the sanitizer build).
bool allocationsCounted();
std::size_t allocationCount();

}  // namespace testsupport
