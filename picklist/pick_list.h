// The pick list: a scrolling window over a list of any length that asks a
// record source for one record per line and never holds the list itself.
#ifndef PICKLIST_PICK_LIST_H
#define PICKLIST_PICK_LIST_H

#include <cstdint>

#include "hostapi/text_screen.h"

namespace picklist {

// Requests to a record source.
enum NavOp : uint32_t {
  NAV_FIRST = 0,  // the first record; a source with a start record answers the
                  // first request of a forward-first fill with it instead
  NAV_NEXT = 1,   // the record after the one whose id is in the id variable
  NAV_PREV = 2,   // the record before the one whose id is in the id variable
  NAV_LAST = 3,   // the last record; likewise the start of a backward-first fill
};

// Non-zero: a record was delivered, its id written to the id variable and its
// data characters to the line buffer. 0: no record in the direction asked;
// neither area holds anything the pick list uses.
using RecordSource = int32_t (*)(uint32_t op);

inline constexpr int32_t kMaxSegments = 16;

// The screen columns a window is laid out in, 0 to 77: lines that fit keep
// a blank each side, wider ones run to the last column and scroll.
inline constexpr int32_t kWindowSpan = 78;

// Filled by the caller, only read by the pick list.
struct PickListLayout {
  uint8_t colour1 = 0;  // the window's three-colour setting...
  uint8_t colour2 = 0;
  uint8_t colour3 = 0;
  uint8_t colour4 = 0;  // ...and its fourth colour
  int32_t row = 0;      // screen position of the window
  int32_t column = 0;
  const char* title = nullptr;  // null: no title
  int32_t rows = 0;             // lines of the window: the most records shown at once
  int32_t segment_count = 0;    // entries used in segment_widths (at most kMaxSegments)
  // Widths of a line's segments, left to right: even entries are gaps shown
  // as blanks, odd entries data taken from the line buffer.
  int32_t segment_widths[kMaxSegments] = {};
};

// Results of RunPickList.
enum PickListResult : int32_t {
  kChosen = 0,              // the id variable and line buffer hold the chosen line
  kLeftWithoutChoice = -1,  // Escape, or the run ended on a line without a record
  kNoIdArray = 1,           // the row-id array could not be allocated; nothing shown
  kNoMenu = 2,              // the window's menu could not be created; nothing shown
  kNoWindow = 3,            // the window could not be created; nothing shown
  kEmptyList = 4,           // the source delivered no record; the window was never drawn
};

// Runs a pick list modally. `id_variable` and `line_buffer` (at least the
// layout's data width) belong to the caller and are the areas `source` fills.
// backward_first 0 starts with NAV_FIRST and fills forward, otherwise with
// NAV_LAST and backward. Not re-entrant: a source must not start another.
int32_t RunPickList(RecordSource source, uint32_t* id_variable, char* line_buffer,
                    const PickListLayout* layout, int32_t backward_first);

// The key handler RunPickList installs on its window: 1 = consumed, 0 = the
// screen library handles the key.
int32_t PickListKeyHandler(TsWindow* window, TsKey key);

}  // namespace picklist

#endif
