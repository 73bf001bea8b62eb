// The allocation fault seam's one piece of state.
#include "common/allocation.h"

namespace common {
namespace {

struct AllocationFaults {
  AllocationFaultHook hook = nullptr;
};
AllocationFaults faults;

}  // namespace

void set_allocation_fault_hook(AllocationFaultHook hook) {
  faults.hook = hook;
}

bool allocation_must_fail(const char* what) {
  return faults.hook != nullptr && faults.hook(what);
}

}  // namespace common
