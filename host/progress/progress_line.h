// The progress line: one line redrawn in place a few times a second while
// work runs, and taken away when it ends. Where it is shown is a
// ProgressDisplay: standard error of a terminal program, or a desk's
// message line.
#ifndef HOST_PROGRESS_PROGRESS_LINE_H
#define HOST_PROGRESS_PROGRESS_LINE_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/progress/work_progress.h"

namespace host::progress {

// Where the line is shown.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  // Columns the line may take now (a terminal may be resized meanwhile).
  virtual std::size_t width() = 0;
  // Shows `line` (at most width() columns) in place of the one before.
  virtual void show(std::string_view line) = 0;
  // Takes the line shown away.
  virtual void clear() = 0;
};

using ProgressClock = std::function<std::chrono::steady_clock::time_point()>;

// Shows WorkProgress on `display` as progress_text() lays it out: nothing
// in the first second of the work (work that ends sooner shows nothing),
// then at most one redraw each 200 ms; finish() clears the line if one was
// shown. The display and the clock are the caller's (the tests' are fakes).
class ProgressLine final : public WorkProgress {
 public:
  ProgressLine(ProgressDisplay& display, ProgressClock clock);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void begin(std::string_view what, std::int64_t total) override;
  void advance(std::int64_t done) override;
  void finish() override;

 private:
  using TimePoint = std::chrono::steady_clock::time_point;

  // Redraws when the line is due at `now` (`new_stage`: a stage's first
  // line is drawn at once, once the first second has passed).
  void redraw_if_due(TimePoint now, bool new_stage);

  struct State {
    std::string what;
    std::int64_t total = 0;
    std::int64_t done = 0;
    bool working = false;  // between the first begin() and finish()
    bool shown = false;    // a line is on the display
    TimePoint work_began{};
    TimePoint stage_began{};
    TimePoint last_drawn{};
    // advance() reads the clock once every `stride` calls, the stride fitted
    // to how often the work calls so that the reads come some 20 ms apart.
    std::int64_t stride = 1;
    std::int64_t calls_until_read = 1;
    TimePoint last_read{};
  };

  ProgressDisplay& display_;
  ProgressClock clock_;
  State state_;
};

// Standard error of a terminal program (or the descriptor given): the line
// drawn in place with a carriage return, its width from the terminal
// (COLUMNS, then 80, when it will not say). While one lives, an ending
// signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) first takes away a line shown
// on it, leaving the cursor at the start of an empty line, then ends the
// program as that signal would have (the handler there before, restored and
// the signal raised again; a signal ignored before stays ignored). One display
// at a time holds that guard: one made while another lives draws as well but
// leaves the signals alone.
class StandardErrorDisplay final : public ProgressDisplay {
 public:
  explicit StandardErrorDisplay(int fd = 2);
  ~StandardErrorDisplay() override;
  StandardErrorDisplay(const StandardErrorDisplay&) = delete;
  StandardErrorDisplay& operator=(const StandardErrorDisplay&) = delete;

  std::size_t width() override;
  void show(std::string_view line) override;
  void clear() override;

 private:
  void write_all(std::string_view bytes);

  int fd_;
  bool guarded_ = false;    // this display holds the signal guard
  bool shown_ = false;      // a line is shown
  std::size_t extent_ = 0;  // columns written since the last clear: the cursor's column
};

enum class ProgressChoice { kGuess, kShow, kHide };

// Reads --progress (kShow) or --no-progress (kHide) into `choice`; false,
// and `choice` unchanged, for any other argument.
bool read_progress_option(std::string_view argument, ProgressChoice& choice);

// Whether to draw: kGuess draws when `fd` is a terminal.
bool shows_progress(ProgressChoice choice, int fd);

}  // namespace host::progress

#endif
