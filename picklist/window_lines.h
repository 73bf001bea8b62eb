// The window's lines and their ids as one list: what the fill and the keys do
// to them, each line entering costing exactly one request to the source.
#ifndef PICKLIST_WINDOW_LINES_H
#define PICKLIST_WINDOW_LINES_H

#include <cstdint>

#include "hostapi/text_screen.h"

namespace picklist {

// Asks the running source; true when it delivered a record.
bool ask(uint32_t op);
// Writes `line`'s id into the id variable, then asks (the reference record
// of NAV_NEXT and NAV_PREV).
bool ask_from_line(int32_t line, uint32_t op);

// `line` takes the record just delivered: the line buffer's text and the id
// variable's value.
void take_delivered(TsWindow* window, int32_t line);
// Line `to` takes the text and the id of line `from`.
void copy_line(TsWindow* window, int32_t from, int32_t to);

// A record new at the top: every loaded line moves down one, the last
// loaded line's record drops out, line 0 takes the delivered record.
void scroll_down_by_one(TsWindow* window);
// A record new at the bottom: every loaded line moves up one, line 0's record
// drops out, the last loaded line takes the delivered record.
void scroll_up_by_one(TsWindow* window);

// Lines 0 .. loaded-1 in a new order: line `middle` first, the lines before
// it after the last, as std::rotate orders them; ids travel with the text.
// The line buffer holds a line meanwhile: between requests it is free.
void rotate_lines(TsWindow* window, int32_t middle);

// Fewer records than loaded lines are left: the window shows only `count`.
void shrink_loaded(TsWindow* window, int32_t count);

}  // namespace picklist

#endif
