// The pick list layout every lookup hands RunPickList: the caller's colours,
// 20 lines from screen row 3, and a line of gap, data, gap.
#ifndef LOOKUPS_LOOKUP_LAYOUT_H
#define LOOKUPS_LOOKUP_LAYOUT_H

#include <cstdint>

#include "lookups/caller_context.h"
#include "picklist/pick_list.h"

namespace lookups {

// The line buffer every lookup fills; no line is laid out wider.
inline constexpr int32_t kLookupLineLength = 80;

// The window column that centres a line of `data_width` data columns in
// the window span.
constexpr int32_t centred_column(int32_t data_width) {
  return (picklist::kWindowSpan - data_width) / 2;
}

struct LineGeometry {
  int32_t column = 0;           // screen column of the window
  const char* title = nullptr;  // null: no title
  int32_t gap_before = 0;       // blanks before the data
  int32_t data_width = 0;       // data characters shown of the line
  int32_t gap_after = 0;        // blanks after the data
};

picklist::PickListLayout lookup_layout(const CallerContext& context, const LineGeometry& line);

}  // namespace lookups

#endif
