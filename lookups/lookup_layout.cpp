// Layout filling shared by the lookups.
#include "lookups/lookup_layout.h"

#include "lookups/pick_colours.h"

namespace lookups {
namespace {

constexpr int32_t kWindowRow = 3;
constexpr int32_t kWindowLines = 20;

}  // namespace

picklist::PickListLayout lookup_layout(const CallerContext& context, const LineGeometry& line) {
  picklist::PickListLayout layout;
  fill_pick_colours(layout, context);
  layout.row = kWindowRow;
  layout.column = line.column;
  layout.title = line.title;
  layout.rows = kWindowLines;
  // Must match the number of widths set below. The patient lookups pass 0, their data width and 0,
  // so both gaps vanish and only the data segment takes up columns.
  layout.segment_count = 3;
  layout.segment_widths[0] = line.gap_before;
  layout.segment_widths[1] = line.data_width;
  layout.segment_widths[2] = line.gap_after;
  return layout;
}

}  // namespace lookups
