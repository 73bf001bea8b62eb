// The one-lookup-at-a-time flag. Atomic, so that a second thread is refused
// the same way as a callback on the lookup's own thread.
#include "lookups/running_lookup.h"

#include <atomic>

namespace lookups {
namespace {

struct RunningLookupState {
  std::atomic<bool> running{false};
};
RunningLookupState state;

}  // namespace

RunningLookup::RunningLookup() : admitted_(!state.running.exchange(true)) {}

RunningLookup::~RunningLookup() {
  if (admitted_) state.running.store(false);
}

}  // namespace lookups
