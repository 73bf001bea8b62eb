// Building the pick list's window: one field per line over a menu, then the
// window's settings in the order the screen library expects them.
#ifndef PICKLIST_WINDOW_SETUP_H
#define PICKLIST_WINDOW_SETUP_H

#include <cstdint>

#include "hostapi/text_screen.h"
#include "picklist/pick_list_types.h"

namespace picklist {

struct WindowBuild {
  TsWindow* window = nullptr;       // null: see result
  PickListResult result = kChosen;  // kNoMenu or kNoWindow when window is null
  int32_t data_width = 0;
};

// Sets the window up completely (not drawn). On failure nothing is left open.
WindowBuild build_window(const PickListLayout& layout);

// Closes a window on every way out of a run.
struct WindowCloser {
  void operator()(TsWindow* window) const { ts_window_close(window); }
};

}  // namespace picklist

#endif
