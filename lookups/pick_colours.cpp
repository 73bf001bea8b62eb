// Colour filling of a pick list layout.
#include "lookups/pick_colours.h"

#include "common/host_record.h"

namespace lookups {

void fill_pick_colours(picklist::PickListLayout& layout, const CallerContext& context) {
  const unsigned char* attributes = context.attributes();
  // Returns before any write, so the layout keeps the colours it came with.
  if (attributes == nullptr) return;
  layout.colour1 = common::read_u8(attributes, LABLOOKUP_ATTR_PICK_COLOUR_1);
  // Both colours come from the one attribute byte, so they cannot differ.
  layout.colour2 = layout.colour1;
  layout.colour3 = common::read_u8(attributes, LABLOOKUP_ATTR_PICK_COLOUR_3);
  layout.colour4 = common::read_u8(attributes, LABLOOKUP_ATTR_PICK_COLOUR_4);
}

}  // namespace lookups
