// The colours every lookup gives its pick list, from the caller's attributes.
#ifndef LOOKUPS_PICK_COLOURS_H
#define LOOKUPS_PICK_COLOURS_H

#include "lookups/caller_context.h"
#include "picklist/pick_list.h"

namespace lookups {

// colour1 and colour2 from pick_colour_1, colour3 from pick_colour_3 and
// colour4 from pick_colour_4 (bytes 28, 28, 31, 29). A context without
// attributes leaves the colours 0.
void fill_pick_colours(picklist::PickListLayout& layout, const CallerContext& context);

}  // namespace lookups

#endif
