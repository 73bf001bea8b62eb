// Filling the window around the source's start record, in either direction.
#ifndef PICKLIST_FILL_H
#define PICKLIST_FILL_H

#include <cstdint>

#include "hostapi/text_screen.h"

namespace picklist {

// Both set the run's loaded count and return the line of the start record
// (meaningless when nothing was loaded). The start record ends on line
// rows / 2 when the list has enough records on both sides of it.
int32_t fill_forward(TsWindow* window);
int32_t fill_backward(TsWindow* window);

}  // namespace picklist

#endif
