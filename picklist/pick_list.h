// The pick list: a scrolling window over a list of any length that asks a
// record source for one record per line and never holds the list itself.
#ifndef PICKLIST_PICK_LIST_H
#define PICKLIST_PICK_LIST_H

#include <cstdint>

#include "hostapi/text_screen.h"
#include "picklist/pick_list_types.h"

namespace picklist {

// Runs a pick list modally. `id_variable` and `line_buffer` (at least the
// layout's data width) belong to the caller and are the areas `source` fills.
// backward_first 0 starts with NAV_FIRST and fills forward, otherwise with
// NAV_LAST and backward. Not re-entrant: a source must not start another.
int32_t RunPickList(RecordSource source, uint32_t* id_variable, char* line_buffer,
                    const PickListLayout* layout, int32_t backward_first);

}  // namespace picklist

#endif
