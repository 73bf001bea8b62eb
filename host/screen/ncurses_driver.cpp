// The ncurses driver: set-up and tear-down of the terminal, drawing the grid
// cell by cell in its colours, and reading keys and resizes, every curses
// call through the terminal module's table (terminal_module.h).
#include "host/screen/ncurses_driver.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "host/screen/terminal_keys.h"
#include "host/screen/terminal_loader.h"
#include "host/screen/terminal_module.h"

namespace host::screen {
namespace {

constexpr int kEscape = 27;
constexpr int kWaitForEver = -1;

SCREEN* as_screen(void* screen) {
  return static_cast<SCREEN*>(screen);
}

// The line-drawing character of a frame part, from ncurses' WACS table.
const cchar_t* frame_glyph(const LabhostCursesFunctions& curses, FramePart part) {
  switch (part) {
    case FramePart::kHorizontal:
      return curses.line_character(LABHOST_LINE_HORIZONTAL);
    case FramePart::kVertical:
      return curses.line_character(LABHOST_LINE_VERTICAL);
    case FramePart::kTopLeft:
      return curses.line_character(LABHOST_LINE_TOP_LEFT);
    case FramePart::kTopRight:
      return curses.line_character(LABHOST_LINE_TOP_RIGHT);
    case FramePart::kBottomLeft:
      return curses.line_character(LABHOST_LINE_BOTTOM_LEFT);
    case FramePart::kBottomRight:
      return curses.line_character(LABHOST_LINE_BOTTOM_RIGHT);
    case FramePart::kNone:
      break;
  }
  return nullptr;
}

bool has_capability(const LabhostCursesFunctions& curses, const char* name) {
  const char* value = curses.tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && value[0] != '\0';
}

// Line drawing needs a UTF-8 terminal (ncurses then sends the Unicode box
// characters) that knows an alternate character set and colours: a plain
// vt100 or an ASCII locale keeps the ASCII frames.
bool can_draw_lines(const LabhostCursesFunctions& curses, const std::string& codeset) {
  return codeset == "UTF-8" && has_capability(curses, "acsc") && curses.has_colors();
}

void teach_home_and_end(const LabhostCursesFunctions& curses) {
  for (const KeySequence& sequence : home_end_sequences()) {
    // A sequence terminfo binds already keeps its binding; the mapping to our
    // keys covers the other names terminals give Home and End.
    if (curses.key_defined(sequence.sequence) == 0) {
      curses.define_key(sequence.sequence, sequence.curses_code);
    }
  }
}

// Why the terminal cannot be driven, if it cannot; asked of terminfo alone,
// since newterm on such a terminal may already write to it. A screen that
// cannot move the cursor cannot show windows, nor take them down again.
std::optional<std::string> unusable_terminal(const LabhostCursesFunctions& curses) {
  const char* term = std::getenv("TERM");
  const std::string named = term != nullptr && term[0] != '\0' ? std::string("TERM=") + term
                                                               : std::string("TERM (not set)");
  const std::string instead = ": use a terminal that has it, such as xterm";
  int status = 0;
  if (curses.setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    return named + " names no terminal type known to terminfo, so no cursor addressing" + instead;
  }
  const bool addressing = has_capability(curses, "cup");
  curses.free_terminal_description();
  if (!addressing) return named + " is a terminal without cursor addressing" + instead;
  return std::nullopt;
}

// The wheel and the first button. Without click resolution a press acts at
// once and a double click comes as two clicks; with it, every click would
// wait for a second one.
void report_mouse(const LabhostCursesFunctions& curses, MouseReporting mouse) {
  if (mouse == MouseReporting::kOff) {
    // A report that comes all the same (mouse reporting left on by another
    // program) is then an unknown sequence, swallowed whole, not a mouse
    // key whose bytes curses would leave behind as typing.
    curses.keyok(KEY_MOUSE, FALSE);
    return;
  }
  curses.mousemask(static_cast<mmask_t>(mouse_events_wanted()), nullptr);
  curses.mouseinterval(0);
}

}  // namespace

std::unique_ptr<NcursesDriver> NcursesDriver::open(const std::string& host_charset,
                                                   std::string& error, MouseReporting mouse) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = "standard input and output are not a terminal";
    return nullptr;
  }
  const LabhostCursesFunctions* const curses = curses_functions(error);
  if (curses == nullptr) return nullptr;
  const std::string codeset = nl_langinfo(CODESET);
  std::optional<TerminalGlyphs> glyphs;
  try {
    glyphs.emplace(host_charset, codeset);
  } catch (const std::runtime_error& failure) {
    error = "cannot show the host character set " + host_charset + " on a " + codeset +
            " terminal: " + failure.what();
    return nullptr;
  }
  if (const auto reason = unusable_terminal(*curses)) {
    error = *reason;
    return nullptr;
  }
  // Before the terminal is set up, so the first Escape is quick as well.
  curses->set_escdelay(kEscapeDelayMilliseconds);
  // newterm also catches SIGINT and SIGTERM, where they are left at their
  // defaults: curses ends the screen (cursor, alternate screen, mouse
  // reporting as they were) before the program ends, also while no key is
  // read, as when labdesk makes its demo database.
  SCREEN* screen = curses->newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    error = std::string("cannot drive a terminal of type '") + (term != nullptr ? term : "") + "'";
    return nullptr;
  }
  curses->set_term(screen);
  curses->set_escdelay(kEscapeDelayMilliseconds);
  curses->cbreak();
  curses->noecho();
  curses->nonl();
  WINDOW* const standard = curses->standard_screen();
  curses->intrflush(standard, FALSE);
  curses->keypad(standard, TRUE);
  teach_home_and_end(*curses);
  report_mouse(*curses, mouse);
  auto driver =
      std::unique_ptr<NcursesDriver>(new NcursesDriver(*curses, screen, std::move(*glyphs)));
  driver->line_drawing_ = can_draw_lines(*curses, codeset);
  return driver;
}

NcursesDriver::NcursesDriver(const LabhostCursesFunctions& curses, void* screen,
                             TerminalGlyphs glyphs)
    : curses_(curses), screen_(screen), glyphs_(std::move(glyphs)) {
  if (curses_.has_colors()) {
    curses_.start_color();
    support_ = {true, curses_.colours()};
  }
}

NcursesDriver::~NcursesDriver() {
  curses_.endwin();
  curses_.delscreen(as_screen(screen_));
}

ScreenSize NcursesDriver::size() const {
  WINDOW* const standard = curses_.standard_screen();
  return {curses_.getmaxy(standard), curses_.getmaxx(standard)};
}

short NcursesDriver::pair_for(const CellStyle& style) {
  const std::pair<short, short> colours{style.foreground, style.background};
  const auto found = pairs_.find(colours);
  if (found != pairs_.end()) return found->second;
  if (next_pair_ >= curses_.colour_pairs() ||
      curses_.init_pair(next_pair_, colours.first, colours.second) == ERR) {
    return 0;
  }
  pairs_.emplace(colours, next_pair_);
  return next_pair_++;
}

void NcursesDriver::flush(const CellGrid& grid, CursorPosition cursor) {
  WINDOW* const standard = curses_.standard_screen();
  const ScreenSize shown = size();
  for (int row = 0; row < shown.rows; ++row) {
    for (int col = 0; col < shown.cols; ++col) {
      // Outside the grid (for a moment after a resize) the cell is blank.
      const Cell cell = grid.cell(row, col);
      const CellStyle style = style_of(cell.attribute, support_);
      attr_t attributes = A_NORMAL;
      if (style.bold) attributes |= A_BOLD;
      if (style.reverse) attributes |= A_REVERSE;
      const short pair = style.colour ? pair_for(style) : short{0};
      wchar_t text[CCHARW_MAX + 1] = {glyphs_.glyph(static_cast<unsigned char>(cell.ch)), L'\0'};
      if (const cchar_t* line = line_drawing_ ? frame_glyph(curses_, cell.frame) : nullptr) {
        // The line character keeps its own alternate-set flag, if ncurses gives one.
        attr_t line_attributes = A_NORMAL;
        short line_pair = 0;
        curses_.getcchar(line, text, &line_attributes, &line_pair, nullptr);
        attributes |= line_attributes & A_ALTCHARSET;
      }
      cchar_t shown_cell;
      curses_.setcchar(&shown_cell, text, attributes, pair, nullptr);
      // The bottom-right cell answers ERR (the cursor cannot move on); it is drawn.
      curses_.mvwadd_wch(standard, row, col, &shown_cell);
    }
  }
  const bool cursor_shown = cursor.visible && cursor.row >= 0 && cursor.row < shown.rows &&
                            cursor.col >= 0 && cursor.col < shown.cols;
  const int visibility = cursor_shown ? 1 : 0;
  if (visibility != cursor_visibility_) {
    curses_.curs_set(visibility);
    cursor_visibility_ = visibility;
  }
  if (cursor_shown) curses_.wmove(standard, cursor.row, cursor.col);
  if (repaint_all_) {
    curses_.clearok(curses_.current_screen(), TRUE);
    repaint_all_ = false;
  }
  curses_.wrefresh(standard);
}

void NcursesDriver::beep(std::int32_t, std::int32_t) {
  curses_.beep();
}

NcursesDriver::Code NcursesDriver::read_code(int timeout_ms) {
  if (!pending_codes_.empty()) {
    const Code code = pending_codes_.front();
    pending_codes_.pop_front();
    return code;
  }
  WINDOW* const standard = curses_.standard_screen();
  curses_.wtimeout(standard, timeout_ms);
  wint_t value = 0;
  const int status = curses_.wget_wch(standard, &value);
  curses_.wtimeout(standard, kWaitForEver);
  if (status == ERR) return {ERR, false};
  // A function key, or a character: ASCII ones are codes as before.
  const auto code = static_cast<int>(value);
  return {code, status == OK && code >= 0x80};
}

std::optional<TsKey> NcursesDriver::finish_escape() {
  // Curses hands over an escape alone once it knows no key that begins so;
  // whatever is waiting right behind it is the rest of that sequence.
  EscapeDecoder decoder;
  EscapeDecoder::Step step = EscapeDecoder::start();
  for (;;) {
    const Code code = read_code(step.wait_ms);
    const bool none = code.value == ERR && !code.wide;
    step = none ? decoder.timed_out() : decoder.feed(code.value, code.wide);
    if (step.escape_before_code) pending_codes_.push_back({kEscape, false});
    if (step.code_is_input) pending_codes_.push_back(code);
    switch (step.action) {
      case EscapeDecoder::Step::Action::kRead:
        break;
      case EscapeDecoder::Step::Action::kKey:
        return step.key;
      case EscapeDecoder::Step::Action::kDrop:
        return std::nullopt;
    }
  }
}

void NcursesDriver::read_mouse() {
  // Reports that came in one read wait in curses' queue behind one KEY_MOUSE,
  // the newest given first.
  std::deque<MouseEvent> newest_first;
  MEVENT event{};
  while (curses_.getmouse(&event) == OK) {
    if (const auto mouse = mouse_from_curses(event.bstate, event.y, event.x)) {
      newest_first.push_back(*mouse);
    }
  }
  pending_mouse_.insert(pending_mouse_.end(), newest_first.rbegin(), newest_first.rend());
}

InputEvent NcursesDriver::next_event() {
  for (;;) {
    if (!pending_mouse_.empty()) {
      const MouseEvent mouse = pending_mouse_.front();
      pending_mouse_.pop_front();
      return {InputEvent::Kind::kMouse, 0, mouse};
    }
    errno = 0;
    const Code read = read_code(kWaitForEver);
    if (read.wide) {
      // A character past ASCII is typed as the host byte that holds it.
      if (const auto byte = glyphs_.host_byte(static_cast<wchar_t>(read.value))) {
        return {InputEvent::Kind::kKey, TsKey{*byte}, {}};
      }
      curses_.beep();
      continue;
    }
    const int code = read.value;
    // Waiting for ever, curses answers ERR only for a signal or the end of input.
    if (code == ERR && errno == EINTR) continue;
    if (code == ERR) return {InputEvent::Kind::kNoMoreInput, 0, {}};
    if (code == KEY_RESIZE) {
      repaint_all_ = true;
      return {InputEvent::Kind::kResize, 0, {}};
    }
    if (code == kEscape) {
      if (const auto key = finish_escape()) return {InputEvent::Kind::kKey, *key, {}};
      continue;
    }
    if (code == KEY_MOUSE) {
      read_mouse();
      continue;
    }
    if (const auto key = key_from_curses(code)) return {InputEvent::Kind::kKey, *key, {}};
  }
}

}  // namespace host::screen
