// The key handler RunPickList installs on its window: at the window's edges
// the cursor and paging keys become requests to the record source.
#ifndef PICKLIST_KEY_HANDLER_H
#define PICKLIST_KEY_HANDLER_H

#include <cstdint>

#include "hostapi/text_screen.h"

namespace picklist {

// 1 = consumed, 0 = the screen library handles the key.
int32_t PickListKeyHandler(TsWindow* window, TsKey key);

}  // namespace picklist

#endif
