// The text-screen library's promises: a window's lines and current line
// (no keys needed), ts_key_char, and three runs that need keys, in the order
// of kScreenKeySequence: Down Enter, Esc, Enter.
#include <cstdio>
#include <string>
#include <vector>

#include "hostcheck/checks.h"
#include "hostcheck/lacking_functions.h"

namespace hostcheck {
namespace {

// Tests the text-screen library in three stages, each run only when the functions it calls are
// bound. The line checks open one window, write lines and read them back without a key. The key
// check compares character codes. The runs open a new window each, install a handler that records
// keys in the module's state, and compare both the answer and, in the first two, the keys seen.
// Because one key sequence feeds all three runs, their order and the number of keys each takes
// must stay as they are.
constexpr std::string_view kLibrary = "text_screen";
constexpr int32_t kLines = 3;
constexpr int32_t kFieldPositions = 10;   // the line checks' fields
constexpr int32_t kPromptPositions = 40;  // the runs' fields, wide enough to say what to press
constexpr int32_t kHandlerAnswer = 7;

// What the runs' key handler saw and does: it has no closure, so this is
// the module's state.
struct HandlerState {
  // Set by run_window before the handler is installed, and dereferenced only when `answers` is
  // true. It points at the caller's object, which must outlive the run.
  const HostFunctions* host = nullptr;
  std::vector<TsKey> seen;
  bool answers = false;  // sets kHandlerAnswer and ends the run at the first key
};
HandlerState handler_state;

// Returning 0 must leave the key to the library: the first two runs still expect Down to move the
// line and Enter or Escape to end the run. The 1 goes with a run the handler has ended itself.
int32_t recording_handler(TsWindow* window, TsKey key) {
  handler_state.seen.push_back(key);
  if (!handler_state.answers) return 0;
  handler_state.host->ts_window_set_answer(window, kHandlerAnswer);
  handler_state.host->ts_window_end_run(window);
  return 1;
}

std::string hex(uint32_t value) {
  char text[16];
  // A 32-bit value in hex takes 11 bytes at most: nothing to cut.
  (void)std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

// Describes the latest run only, since run_window replaces the state; call it before the next run
// starts.
std::string seen_text() {
  std::string text = "handler saw";
  if (handler_state.seen.empty()) text += " no key";
  for (const TsKey key : handler_state.seen) text += " " + hex(key);
  return text;
}

// A window of `lines` display fields of `positions` each, or null.
TsWindow* new_window(const HostFunctions& host, int32_t lines, int32_t positions) {
  TsMenu* menu = host.ts_menu_new();
  if (menu == nullptr) return nullptr;
  // Three positions would give "@f[###]": one # for each character the field holds.
  const std::string picture = "@f[" + std::string(static_cast<std::size_t>(positions), '#') + "]";
  // Each line takes two items, first its place (row `line`, column 1), then the field that goes
  // there.
  for (int32_t line = 0; line < lines; ++line) {
    host.ts_menu_append(menu, "@p[%d,%d]", line, 1);
    // ts_menu_append takes variable arguments, so the compiler converts nothing to a parameter
    // type; the casts pass real pointers of the intended types.
    host.ts_menu_append(menu, picture.c_str(), static_cast<void*>(nullptr),
                        static_cast<const TsFieldBehaviour*>(nullptr));
  }
  host.ts_menu_finish(menu);
  return host.ts_window_new(menu);
}

std::string quoted(const char* text) {
  // Building a std::string from null is undefined, so a null answer gets words of its own for the
  // report.
  return text == nullptr ? "a null pointer" : "\"" + std::string(text) + "\"";
}

void check_lines(const HostFunctions& host, CheckRun& run) {
  TsWindow* window = new_window(host, kLines, kFieldPositions);
  if (window == nullptr) {
    // All five ids are still reported, so that a missing window shows as five failures and not as
    // silence.
    for (const char* id : {"window_line_padded", "window_line_cut", "window_line_unknown",
                           "window_current", "window_limit_lines"}) {
      run.report(id, false, "not checked: no window over a menu of 3 fields");
    }
    return;
  }
  host.ts_window_set_line(window, "AB", 0);
  // "AB" in a field of 10 must read back with 8 blanks after it.
  const std::string padded = "AB" + std::string(kFieldPositions - 2, ' ');
  const char* line0 = host.ts_window_line(window, 0);
  run.report("window_line_padded", line0 != nullptr && std::string(line0) == padded,
             "read back " + quoted(line0));

  // 16 letters go into 10 positions, so only A to J may come back.
  host.ts_window_set_line(window, "ABCDEFGHIJKLMNOP", 1);
  const char* line1 = host.ts_window_line(window, 1);
  run.report("window_line_cut", line1 != nullptr && std::string(line1) == "ABCDEFGHIJ",
             "read back " + quoted(line1));

  const char* unknown = host.ts_window_line(window, kLines + 4);
  run.report("window_line_unknown", unknown != nullptr && *unknown == '\0',
             "line " + std::to_string(kLines + 4) + ": " + quoted(unknown));

  host.ts_window_set_current(window, 2);
  const int32_t current = host.ts_window_current(window);
  run.report("window_current", current == 2, "current line " + std::to_string(current));

  host.ts_window_limit_lines(window, 2);
  const int32_t limited = host.ts_window_current(window);
  run.report("window_limit_lines", limited >= 0 && limited < 2,
             "current line " + std::to_string(limited));
  host.ts_window_close(window);
}

void check_key_char(const HostFunctions& host, CheckRun& run) {
  // The low byte, 0x61, is 'a' and the high byte is not 0, so answering the whole code instead of
  // the character fails.
  constexpr TsKey kKeyA = 0x1E61;
  const int32_t enter = host.ts_key_char(TS_KEY_ENTER);
  const int32_t escape = host.ts_key_char(TS_KEY_ESCAPE);
  const int32_t down = host.ts_key_char(TS_KEY_DOWN);
  const int32_t a = host.ts_key_char(kKeyA);
  run.report("key_char", enter == 13 && escape == 27 && down == 0 && a == 'a',
             "answered " + std::to_string(enter) + ", " + std::to_string(escape) + ", " +
                 std::to_string(down) + " and " + std::to_string(a));
}

struct RunResult {
  // Tells a run that never started from one that ended; the -1 matches no expected answer.
  bool ran = false;
  int32_t answer = -1;
};

// One run over a fresh window whose first line says what to press.
RunResult run_window(const HostFunctions& host, const char* instruction, bool handler_answers) {
  TsWindow* window = new_window(host, kLines, kPromptPositions);
  if (window == nullptr) return {};
  host.ts_window_set_wrap(window, 0);
  host.ts_window_set_line(window, instruction, 0);
  host.ts_window_set_line(window, "(lablookup-hostcheck)", 1);
  host.ts_window_set_current(window, 0);
  // Cleared before the handler is installed, so keys of an earlier run are not counted in this
  // one.
  handler_state = {&host, {}, handler_answers};
  host.ts_window_set_key_handler(window, recording_handler);
  // Drawn and updated before the run begins to wait, so the instruction can be read in time.
  host.ts_window_draw(window);
  host.ts_screen_update();
  const int32_t answer = host.ts_window_run(window);
  host.ts_window_close(window);
  return {true, answer};
}

void check_runs(const HostFunctions& host, CheckRun& run) {
  const RunResult choice = run_window(host, "Press Down, then Enter", false);
  if (!choice.ran) {
    run.fail_unreported(kLibrary, "not checked: no window to run");
    return;
  }
  const std::vector<TsKey> choice_keys = handler_state.seen;
  run.report("key_handler_codes", choice_keys == std::vector<TsKey>{TS_KEY_DOWN, TS_KEY_ENTER},
             seen_text());
  run.report("run_enter_answer", choice.answer == 2,
             "answered " + std::to_string(choice.answer) + ", " + seen_text());

  // `ran` needs no test from here on: without a window the answer stays -1, which equals neither 0
  // nor 7.
  const RunResult left = run_window(host, "Press Escape", false);
  run.report("run_escape_answer",
             left.answer == 0 && handler_state.seen == std::vector<TsKey>{TS_KEY_ESCAPE},
             "answered " + std::to_string(left.answer) + ", " + seen_text());

  // The handler ends this run at its first key, so it takes just the last Enter of the sequence.
  const RunResult answered = run_window(host, "Press Enter", true);
  run.report("run_set_answer", answered.answer == kHandlerAnswer,
             "answered " + std::to_string(answered.answer) + ", " + seen_text());
}

}  // namespace

void check_text_screen(const HostFunctions& host, CheckRun& run, ScreenKeys keys) {
  // Must name every function that check_lines and new_window call, as they call through the
  // pointers without testing them.
  const std::string lacking = lacking_functions(
      {HOSTCHECK_NEED(host, ts_menu_new), HOSTCHECK_NEED(host, ts_menu_append),
       HOSTCHECK_NEED(host, ts_menu_finish), HOSTCHECK_NEED(host, ts_window_new),
       HOSTCHECK_NEED(host, ts_window_close), HOSTCHECK_NEED(host, ts_window_set_line),
       HOSTCHECK_NEED(host, ts_window_line), HOSTCHECK_NEED(host, ts_window_set_current),
       HOSTCHECK_NEED(host, ts_window_current), HOSTCHECK_NEED(host, ts_window_limit_lines)});
  if (!lacking.empty()) {
    for (const char* id : {"window_line_padded", "window_line_cut", "window_line_unknown",
                           "window_current", "window_limit_lines"}) {
      run.report(id, false, lacking);
    }
  } else {
    check_lines(host, run);
  }
  if (const std::string no_char = lacking_functions({HOSTCHECK_NEED(host, ts_key_char)});
      !no_char.empty()) {
    run.report("key_char", false, no_char);
  } else {
    check_key_char(host, run);
  }
  // A run with no key to come may wait for ever: it is run only when asked.
  if (keys == ScreenKeys::kNone) {
    run.fail_unreported(kLibrary, std::string("not run: the runs need the keys ") +
                                      kScreenKeySequence +
                                      "; choose a key mode (pressed on a terminal, or supplied "
                                      "by the host's screen library)");
    return;
  }
  // ts_window_set_answer and ts_window_end_run are called only from recording_handler, but belong
  // here too: a null one would be called in the middle of a run.
  const std::string lacking_run = lacking_functions(
      {HOSTCHECK_NEED(host, ts_menu_new), HOSTCHECK_NEED(host, ts_menu_append),
       HOSTCHECK_NEED(host, ts_menu_finish), HOSTCHECK_NEED(host, ts_window_new),
       HOSTCHECK_NEED(host, ts_window_close), HOSTCHECK_NEED(host, ts_window_set_wrap),
       HOSTCHECK_NEED(host, ts_window_set_line), HOSTCHECK_NEED(host, ts_window_set_current),
       HOSTCHECK_NEED(host, ts_window_set_key_handler), HOSTCHECK_NEED(host, ts_window_draw),
       HOSTCHECK_NEED(host, ts_screen_update), HOSTCHECK_NEED(host, ts_window_run),
       HOSTCHECK_NEED(host, ts_window_set_answer), HOSTCHECK_NEED(host, ts_window_end_run)});
  if (!lacking_run.empty()) {
    run.fail_unreported(kLibrary, lacking_run);
    return;
  }
  check_runs(host, run);
}

}  // namespace hostcheck
