// The headless driver: keeps a copy of the flushed grid, serves queued input
// and records tones, so tests and the demo host can see what a user would.
#include "host/screen/headless_driver.h"

#include <utility>

namespace host::screen {
namespace {

std::vector<std::string> trimmed_lines(const CellGrid& grid) {
  std::vector<std::string> lines;
  for (int r = 0; r < grid.rows(); ++r) {
    std::string line = grid.row_text(r);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    if (r > 0) text += '\n';
    text += lines[r];
  }
  return text;
}

}  // namespace

HeadlessDriver::HeadlessDriver(int rows, int cols)
    : size_(clamp_screen_size({rows, cols})), shown_(size_.rows, size_.cols) {}

ScreenSize HeadlessDriver::size() const {
  return size_;
}

void HeadlessDriver::flush(const CellGrid& grid, CursorPosition cursor) {
  // Keep our own size: a grid of another size is shown clipped or padded,
  // as a terminal would. One of our size is copied into the cells we have.
  if (grid.rows() == size_.rows && grid.cols() == size_.cols) {
    shown_ = grid;
  } else {
    shown_ = CellGrid(size_.rows, size_.cols);
    shown_.blit(grid, 0, 0);
  }
  cursor_ = cursor;
  ++flush_count_;
}

void HeadlessDriver::beep(std::int32_t tone, std::int32_t duration) {
  ++tone_count_;
  last_tone_ = Tone{tone, duration};
}

InputEvent HeadlessDriver::next_event() {
  // Only a running window asks for input, right after flushing its screen.
  if (waited_) {
    *waited_ = shown_;
  } else {
    waited_ = shown_;
  }
  waited_texts_made_ = false;
  if (queue_.empty()) return {InputEvent::Kind::kNoMoreInput, 0, {}};
  const QueuedInput input = queue_.front();
  queue_.pop_front();
  if (input.event.kind == InputEvent::Kind::kResize) set_size(input.size.rows, input.size.cols);
  return input.event;
}

void HeadlessDriver::push_key(TsKey key) {
  queue_.push_back({{InputEvent::Kind::kKey, key, {}}, {}});
}

void HeadlessDriver::push_mouse(MouseEvent::Action action, int row, int col) {
  queue_.push_back({{InputEvent::Kind::kMouse, 0, {action, row, col}}, {}});
}

void HeadlessDriver::push_keys(std::initializer_list<TsKey> keys) {
  for (TsKey key : keys) push_key(key);
}

void HeadlessDriver::push_text(std::string_view text) {
  for (char ch : text) push_key(static_cast<unsigned char>(ch));
}

void HeadlessDriver::push_resize(int rows, int cols) {
  queue_.push_back({{InputEvent::Kind::kResize, 0, {}}, {rows, cols}});
}

void HeadlessDriver::set_size(int rows, int cols) {
  size_ = clamp_screen_size({rows, cols});
  shown_.resize(size_.rows, size_.cols);
}

std::string HeadlessDriver::text() const {
  return joined(lines());
}

std::vector<std::string> HeadlessDriver::lines() const {
  return trimmed_lines(shown_);
}

void HeadlessDriver::make_waited_texts() const {
  if (waited_texts_made_ || !waited_) return;
  last_wait_lines_ = trimmed_lines(*waited_);
  last_wait_text_ = joined(last_wait_lines_);
  waited_texts_made_ = true;
}

const std::string& HeadlessDriver::last_wait_text() const {
  make_waited_texts();
  return last_wait_text_;
}

const std::vector<std::string>& HeadlessDriver::last_wait_lines() const {
  make_waited_texts();
  return last_wait_lines_;
}

std::string HeadlessDriver::row(int row) const {
  return shown_.row_text(row);
}

std::uint8_t HeadlessDriver::attribute(int row, int col) const {
  return shown_.contains(row, col) ? shown_.cell(row, col).attribute : 0;
}

char HeadlessDriver::character(int row, int col) const {
  return shown_.contains(row, col) ? shown_.cell(row, col).ch : '\0';
}

}  // namespace host::screen
