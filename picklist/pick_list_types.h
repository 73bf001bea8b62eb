// The pick list's protocol: the requests to a record source, the layout a
// caller fills and the run's results; what the pick list's parts share
// without the run itself.
#ifndef PICKLIST_PICK_LIST_TYPES_H
#define PICKLIST_PICK_LIST_TYPES_H

#include <cstdint>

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

}  // namespace picklist

#endif
