// The stock items callers attach or name by address; only their addresses
// matter, the kinds just tell them apart in a debugger.
#include "hostapi/text_screen.h"

#include "host/screen/export.h"

extern "C" LABHOST_SCREEN_API const TsStockItem ts_stock_frame = {1};
extern "C" LABHOST_SCREEN_API const TsStockItem ts_stock_cursor_bar = {2};
extern "C" LABHOST_SCREEN_API const TsStockItem ts_stock_display_field = {3};
