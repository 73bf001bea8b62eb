// Forward-first and backward-first fills: first from the start record in one
// direction, then from it in the other until the window is full or the start
// record has reached the middle line.
#include "picklist/fill.h"

#include "picklist/run_state.h"
#include "picklist/window_lines.h"

namespace picklist {

int32_t fill_forward(TsWindow* window) {
  PickListRun& run = run_state();
  const int32_t rows = run.rows;
  int32_t& n = run.loaded;
  // Each NAV_NEXT continues from the record the source delivered before.
  for (n = 0; n < rows && ask(n == 0 ? NAV_FIRST : NAV_NEXT); ++n) take_delivered(window, n);
  if (n == 0) return 0;

  int32_t current = 0;
  *run.id_variable = run.row_id(0);
  while ((n < rows || current < rows / 2) && ask(NAV_PREV)) {
    if (n < rows) ++n;
    for (int32_t line = n - 1; line >= 1; --line) copy_line(window, line - 1, line);
    take_delivered(window, 0);
    ++current;
  }
  return current;
}

int32_t fill_backward(TsWindow* window) {
  PickListRun& run = run_state();
  const int32_t rows = run.rows;
  int32_t& n = run.loaded;
  // Bottom up, each NAV_PREV continuing from the record delivered before.
  for (n = 0; n < rows && ask(n == 0 ? NAV_LAST : NAV_PREV); ++n)
    take_delivered(window, rows - 1 - n);
  for (int32_t line = 0; line < n; ++line) copy_line(window, rows - n + line, line);
  if (n == 0) return 0;

  int32_t current = n - 1;
  *run.id_variable = run.row_id(current);
  while ((n < rows || current > rows / 2) && ask(NAV_NEXT)) {
    if (n < rows) {
      ++n;
    } else {
      for (int32_t line = 0; line <= n - 2; ++line) copy_line(window, line + 1, line);
      --current;
    }
    take_delivered(window, n - 1);
  }
  return current;
}

}  // namespace picklist
