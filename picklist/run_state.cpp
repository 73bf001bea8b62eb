// The one pick list state record of the library.
#include "picklist/run_state.h"

namespace picklist {
namespace {

PickListRun running;

}  // namespace

PickListRun& run_state() {
  return running;
}

}  // namespace picklist
