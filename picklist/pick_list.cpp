// RunPickList: set-up, fill, modal run and release of one pick list.
#include "picklist/pick_list.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>

#include "common/allocation.h"
#include "picklist/fill.h"
#include "picklist/run_state.h"
#include "picklist/window_setup.h"

namespace picklist {
namespace {

constexpr char kPrompt[] = "ESC to exit";

// The row-id array is the run's; it goes on every way out.
struct RowIdRelease {
  ~RowIdRelease() { run_state().row_ids.reset(); }
};

// The chosen line's data characters go back to the caller's line buffer.
void copy_chosen_line(TsWindow* window, int32_t line) {
  const PickListRun& run = run_state();
  const auto width = static_cast<std::size_t>(run.data_width);
  const char* text = ts_window_line(window, line);
  const std::size_t length = std::min(std::strlen(text), width);
  std::memcpy(run.line_buffer, text, length);
  std::memset(run.line_buffer + length, ' ', width - length);
}

}  // namespace

int32_t RunPickList(RecordSource source, uint32_t* id_variable, char* line_buffer,
                    const PickListLayout* layout, int32_t backward_first) {
  assert(source != nullptr && id_variable != nullptr && line_buffer != nullptr &&
         layout != nullptr);
  PickListRun& run = run_state();
  run.source = source;
  run.id_variable = id_variable;
  run.line_buffer = line_buffer;
  run.rows = std::max(layout->rows, 0);
  run.loaded = 0;
  run.row_ids = common::allocate_array<uint32_t>(static_cast<std::size_t>(run.rows), "row ids");
  if (!run.row_ids) return kNoIdArray;
  const RowIdRelease release_row_ids;

  const WindowBuild build = build_window(*layout);
  if (build.window == nullptr) return build.result;
  const std::unique_ptr<TsWindow, WindowCloser> window(build.window);
  run.data_width = build.data_width;

  const int32_t current =
      backward_first != 0 ? fill_backward(build.window) : fill_forward(build.window);
  if (run.loaded == 0) return kEmptyList;
  if (run.loaded < run.rows) ts_window_limit_lines(build.window, run.loaded);

  ts_window_draw(build.window);
  ts_window_set_prompt(build.window, kPrompt);
  ts_window_set_current(build.window, current);
  const int32_t answer = ts_window_run(build.window);

  // The key handler may have shrunk the list while the window ran.
  if (answer < 1 || answer > run.loaded) return kLeftWithoutChoice;
  *id_variable = run.row_id(answer - 1);
  copy_chosen_line(build.window, answer - 1);
  return kChosen;
}

}  // namespace picklist
