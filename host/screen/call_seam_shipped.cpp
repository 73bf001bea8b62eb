// The shipped screen's seam: every call goes on.
#include "host/screen/call_seam.h"

namespace host::screen {

bool observe_call(const char* /*operation*/) {
  return false;
}

}  // namespace host::screen
