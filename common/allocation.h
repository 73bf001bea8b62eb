// Allocation of the library's own working arrays, with a seam through which
// fault tests make an allocation fail the way an exhausted heap would.
#ifndef COMMON_ALLOCATION_H
#define COMMON_ALLOCATION_H

#include <cstddef>
#include <memory>
#include <new>

namespace common {

// Answers true when the allocation named `what` must fail. Tests only.
using AllocationFaultHook = bool (*)(const char* what);
void set_allocation_fault_hook(AllocationFaultHook hook);
bool allocation_must_fail(const char* what);

// `count` value-initialised elements, or null when they cannot be had.
template <typename T>
std::unique_ptr<T[]> allocate_array(std::size_t count, const char* what) {
  if (allocation_must_fail(what)) return nullptr;
  // Past the largest array the new-expression throws even in its nothrow
  // form: that and an exhausted heap both end here as bad_alloc.
  try {
    return std::unique_ptr<T[]>(new T[count]());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace common

#endif
