// Moves of the window's lines together with the row-id array.
#include "picklist/window_lines.h"

#include "picklist/run_state.h"

namespace picklist {

bool ask(uint32_t op) {
  return run_state().source(op) != 0;
}

bool ask_from_line(int32_t line, uint32_t op) {
  PickListRun& run = run_state();
  *run.id_variable = run.row_ids[line];
  return ask(op);
}

void take_delivered(TsWindow* window, int32_t line) {
  PickListRun& run = run_state();
  ts_window_set_line(window, run.line_buffer, line);
  run.row_ids[line] = *run.id_variable;
}

void copy_line(TsWindow* window, int32_t from, int32_t to) {
  if (from == to) return;
  PickListRun& run = run_state();
  ts_window_set_line(window, ts_window_line(window, from), to);
  run.row_ids[to] = run.row_ids[from];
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

void shrink_loaded(TsWindow* window, int32_t count) {
  run_state().loaded = count;
  ts_window_limit_lines(window, count);
}

}  // namespace picklist
