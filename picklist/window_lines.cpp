// Moves of the window's lines together with the row-id array.
#include "picklist/window_lines.h"

#include <cstring>
#include <numeric>

#include "picklist/run_state.h"

namespace picklist {

// Keeps the two halves of a window line in step: its text, held by the screen library, and its id,
// held in the run's row-id array. A request leaves its answer in the caller's id variable and line
// buffer, and take_delivered must move it into a line before the next request or rotate_lines
// overwrites those areas. Moving a loaded line changes neither the loaded count nor the source's
// position.
bool ask(uint32_t op) {
  return run_state().source(op) != 0;
}

bool ask_from_line(int32_t line, uint32_t op) {
  PickListRun& run = run_state();
  *run.id_variable = run.row_id(line);
  return ask(op);
}

void take_delivered(TsWindow* window, int32_t line) {
  PickListRun& run = run_state();
  ts_window_set_line(window, run.line_buffer, line);
  run.row_id(line) = *run.id_variable;
}

void copy_line(TsWindow* window, int32_t from, int32_t to) {
  if (from == to) return;
  PickListRun& run = run_state();
  ts_window_set_line(window, ts_window_line(window, from), to);
  run.row_id(to) = run.row_id(from);
}

void scroll_down_by_one(TsWindow* window) {
  for (int32_t line = run_state().loaded - 2; line >= 0; --line) copy_line(window, line, line + 1);
  take_delivered(window, 0);
}

void scroll_up_by_one(TsWindow* window) {
  const int32_t loaded = run_state().loaded;
  for (int32_t line = 1; line < loaded; ++line) copy_line(window, line, line - 1);
  take_delivered(window, loaded - 1);
}

void rotate_lines(TsWindow* window, int32_t middle) {
  PickListRun& run = run_state();
  const int32_t n = run.loaded;
  // Nothing to turn, and n is above zero for the remainders below.
  if (middle <= 0 || middle >= n) return;
  const auto width = static_cast<std::size_t>(run.data_width);
  // One cycle per common divisor: each line is written once, the cycle's
  // first held in the line buffer until its place is free.
  for (int32_t start = 0; start < std::gcd(n, middle); ++start) {
    const char* text = ts_window_line(window, start);
    const std::size_t length = strnlen(text, width);
    std::memcpy(run.line_buffer, text, length);
    std::memset(run.line_buffer + length, ' ', width - length);
    const uint32_t held_id = run.row_id(start);
    int32_t to = start;
    for (int32_t from = (start + middle) % n; from != start; from = (from + middle) % n) {
      copy_line(window, from, to);
      to = from;
    }
    ts_window_set_line(window, run.line_buffer, to);
    run.row_id(to) = held_id;
  }
}

void shrink_loaded(TsWindow* window, int32_t count) {
  run_state().loaded = count;
  ts_window_limit_lines(window, count);
}

}  // namespace picklist
