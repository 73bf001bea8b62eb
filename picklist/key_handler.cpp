// PickListKeyHandler: at the window's edges the cursor and paging keys become
// requests to the source, so the window scrolls through a list of any length;
// Enter chooses; keys that would edit a line are swallowed.
#include "picklist/key_handler.h"

#include <cctype>
#include <climits>

#include "picklist/pick_list_types.h"
#include "picklist/run_state.h"
#include "picklist/window_lines.h"

namespace picklist {
namespace {

constexpr int32_t kConsumed = 1;
constexpr int32_t kLeftToLibrary = 0;
constexpr int32_t kViewStep = 2;

void show(TsWindow* window) {
  ts_window_repaint(window);
  ts_screen_update();
}

void choose(TsWindow* window, int32_t line) {
  ts_window_set_answer(window, line + 1);
  ts_window_end_run(window);
}

int32_t step_up(TsWindow* window, int32_t current) {
  if (current != 0) return kLeftToLibrary;
  if (ask_from_line(0, NAV_PREV)) {
    scroll_down_by_one(window);
    show(window);
  }
  return kConsumed;
}

int32_t step_down(TsWindow* window, int32_t current) {
  const int32_t last = run_state().loaded - 1;
  if (current != last) return kLeftToLibrary;
  if (ask_from_line(last, NAV_NEXT)) {
    scroll_up_by_one(window);
    show(window);
  }
  return kConsumed;
}

// A page's records go straight to the lines they take once a whole page has
// come, each written once; a page cut short by the list's end is put in
// order with one rotation: the lines that stay, then those that came.
void page_up(TsWindow* window) {
  const int32_t n = run_state().loaded;
  int32_t arrived = 0;
  for (; arrived < n && ask_from_line(arrived == 0 ? 0 : n - arrived, NAV_PREV); ++arrived) {
    take_delivered(window, n - 1 - arrived);
  }
  if (arrived < n) rotate_lines(window, n - arrived);
  ts_window_set_current(window, 0);
  show(window);
}

void page_down(TsWindow* window) {
  const int32_t n = run_state().loaded;
  int32_t arrived = 0;
  for (; arrived < n && ask_from_line(arrived == 0 ? n - 1 : arrived - 1, NAV_NEXT); ++arrived) {
    take_delivered(window, arrived);
  }
  if (arrived < n) rotate_lines(window, arrived);
  ts_window_set_current(window, 0);
  show(window);
}

// Home and End reload every loaded line. When the list has shrunk meanwhile,
// the window keeps only the records that arrived, so it never shows a stale
// or doubled line; when none arrived it stays as it was.
void reload_from_start(TsWindow* window) {
  const int32_t n = run_state().loaded;
  if (!ask(NAV_FIRST)) return;
  take_delivered(window, 0);
  int32_t arrived = 1;
  for (; arrived < n && ask_from_line(arrived - 1, NAV_NEXT); ++arrived)
    take_delivered(window, arrived);
  if (arrived < n) shrink_loaded(window, arrived);
  ts_window_set_current(window, 0);
  show(window);
}

void reload_from_end(TsWindow* window) {
  const int32_t n = run_state().loaded;
  if (!ask(NAV_LAST)) return;
  take_delivered(window, n - 1);
  int32_t arrived = 1;
  for (; arrived < n && ask_from_line(n - arrived, NAV_PREV); ++arrived) {
    take_delivered(window, n - 1 - arrived);
  }
  if (arrived < n) {
    for (int32_t line = 0; line < arrived; ++line) copy_line(window, n - arrived + line, line);
    shrink_loaded(window, arrived);
  }
  ts_window_set_current(window, arrived - 1);
  show(window);
}

bool is_typing(TsKey key) {
  const int32_t character = ts_key_char(key);
  return character >= 0 && character <= UCHAR_MAX && std::isprint(character) != 0;
}

}  // namespace

int32_t PickListKeyHandler(TsWindow* window, TsKey key) {
  const int32_t current = ts_window_current(window);
  switch (key) {
    case TS_KEY_ENTER:
    case TS_KEY_SELECT2:
      choose(window, current);
      return kConsumed;
    case TS_KEY_UP:
      return step_up(window, current);
    case TS_KEY_DOWN:
      return step_down(window, current);
    case TS_KEY_PGUP:
      page_up(window);
      return kConsumed;
    case TS_KEY_PGDN:
      page_down(window);
      return kConsumed;
    case TS_KEY_HOME:
      reload_from_start(window);
      return kConsumed;
    case TS_KEY_END:
      reload_from_end(window);
      return kConsumed;
    case TS_KEY_LEFT:
      ts_window_scroll_left(window, kViewStep);
      return kConsumed;
    case TS_KEY_RIGHT:
      ts_window_scroll_right(window, kViewStep);
      return kConsumed;
    case TS_KEY_BACKSPACE:
    case TS_KEY_INSERT:
    case TS_KEY_DELETE:
      return kConsumed;
    default:
      // Typing never changes a line.
      return is_typing(key) ? kConsumed : kLeftToLibrary;
  }
}

}  // namespace picklist
