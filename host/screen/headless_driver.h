// A driver without a terminal: a virtual screen that keeps what was flushed,
// keys and mouse events from a queue the caller fills, and a record of tones.
// When the queue runs dry it reports "no more input", so a running window
// always ends.
#ifndef HOST_SCREEN_HEADLESS_DRIVER_H
#define HOST_SCREEN_HEADLESS_DRIVER_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/screen/cell_grid.h"
#include "host/screen/driver.h"
#include "host/screen/export.h"
#include "host/screen/screen_limits.h"

namespace host::screen {

struct Tone {
  std::int32_t tone = 0;
  std::int32_t duration = 0;
  bool operator==(const Tone&) const = default;
};

class LABHOST_SCREEN_API HeadlessDriver final : public Driver {
 public:
  // Sizes are clamped to the screen limits.
  explicit HeadlessDriver(int rows = kDefaultRows, int cols = kDefaultCols);

  ScreenSize size() const override;
  void flush(const CellGrid& grid, CursorPosition cursor) override;
  void beep(std::int32_t tone, std::int32_t duration) override;
  InputEvent next_event() override;

  // --- Input, consumed in the order given.
  void push_key(TsKey key);
  void push_keys(std::initializer_list<TsKey> keys);
  // Each byte as a key with no scan code.
  void push_text(std::string_view text);
  // The mouse at a cell of the virtual terminal.
  void push_mouse(MouseEvent::Action action, int row, int col);
  // The screen takes this size when the event is read.
  void push_resize(int rows, int cols);
  std::size_t pending_input() const { return queue_.size(); }

  // Changes the size at once (the core notices at its next flush).
  void set_size(int rows, int cols);

  // --- What was last flushed.
  // Rows joined by '\n', trailing blanks of each row trimmed.
  std::string text() const;
  // The rows text() joins, one by one: a cell may hold a '\n' of its own.
  std::vector<std::string> lines() const;
  // One row in full, "" outside the screen.
  std::string row(int row) const;
  // 0 outside the screen.
  std::uint8_t attribute(int row, int col) const;
  char character(int row, int col) const;
  CursorPosition cursor() const { return cursor_; }
  int flush_count() const { return flush_count_; }
  // text() as it stood when a running window last waited for a key; "" if
  // no window has waited yet.
  const std::string& last_wait_text() const;
  // lines() as they stood then; empty if no window has waited yet.
  const std::vector<std::string>& last_wait_lines() const;

  // --- Tones.
  int tone_count() const { return tone_count_; }
  std::optional<Tone> last_tone() const { return last_tone_; }

 private:
  struct QueuedInput {
    InputEvent event;
    ScreenSize size;  // of a resize
  };

  ScreenSize size_;
  CellGrid shown_;
  CursorPosition cursor_;
  int flush_count_ = 0;
  // The screen as a window last waited, kept as cells: its texts are made
  // only when asked for, not at every key.
  std::optional<CellGrid> waited_;
  mutable bool waited_texts_made_ = false;
  mutable std::string last_wait_text_;
  mutable std::vector<std::string> last_wait_lines_;
  void make_waited_texts() const;
  std::deque<QueuedInput> queue_;
  int tone_count_ = 0;
  std::optional<Tone> last_tone_;
};

}  // namespace host::screen

#endif
