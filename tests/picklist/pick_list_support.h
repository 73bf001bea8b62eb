// Shared pieces of the pick list tests: a plain layout, one run over a
// scripted list, and reading the records a window showed.
#ifndef TESTS_PICKLIST_PICK_LIST_SUPPORT_H
#define TESTS_PICKLIST_PICK_LIST_SUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "fixture/scripted_source.h"
#include "picklist/pick_list.h"

namespace picklist_test {

inline constexpr int32_t kDataWidth = 10;  // "Record 001"
inline constexpr uint8_t kLineColour = 0x1E;
inline constexpr uint8_t kCurrentColour = 0x70;

// A 20-line window at row 2, column 30, whose lines are gap 0, data 10, gap 0.
inline picklist::PickListLayout plain_layout(int32_t rows = 20) {
  picklist::PickListLayout layout;
  layout.colour1 = kLineColour;
  layout.colour2 = kLineColour;
  layout.colour3 = 0x4F;
  layout.colour4 = kCurrentColour;
  layout.row = 2;
  layout.column = 30;
  layout.rows = rows;
  layout.segment_count = 3;
  layout.segment_widths[0] = 0;
  layout.segment_widths[1] = kDataWidth;
  layout.segment_widths[2] = 0;
  return layout;
}

struct Outcome {
  int32_t result = 0;
  uint32_t id = 0;   // the id variable after the run
  std::string line;  // the line buffer's first kDataWidth characters after the run
};

inline Outcome run(fixture::ScriptedList& list, const picklist::PickListLayout& layout,
                   bool backward_first) {
  Outcome outcome;
  outcome.result = picklist::RunPickList(fixture::ScriptedList::source, list.id_variable(),
                                         list.line_buffer(), &layout, backward_first ? 1 : 0);
  outcome.id = *list.id_variable();
  outcome.line = list.line_text(kDataWidth);
  return outcome;
}

// Record numbers (1-based, as "Record 007" shows 7) on the window's lines, top
// down, read from screen rows: the frame is on layout.row, so line i is on
// row layout.row + 1 + i, from column layout.column + 2 (frame, margin).
inline std::vector<int> shown_records(const std::vector<std::string>& rows,
                                      const picklist::PickListLayout& layout) {
  std::vector<int> records;
  for (std::size_t r = static_cast<std::size_t>(layout.row) + 1; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    const std::size_t at = static_cast<std::size_t>(layout.column) + 2;
    if (row.size() < at + kDataWidth || row.compare(at, 7, "Record ") != 0) break;
    records.push_back(std::stoi(row.substr(at + 7, 3)));
  }
  return records;
}

inline std::vector<int> numbers(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) values.push_back(v);
  return values;
}

}  // namespace picklist_test

#endif
