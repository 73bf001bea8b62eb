// WorkProgress drawn on a display: held back for the first second, then
// throttled, with the clock read seldom enough that advance() on every row
// of a long fill costs next to nothing.
#include "host/progress/progress_line.h"

#include <algorithm>
#include <utility>

#include "host/progress/progress_text.h"

namespace host::progress {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kQuietStart{1000};
constexpr milliseconds kBetweenDraws{200};
// Well under kBetweenDraws, so a redraw is late by at most this much.
constexpr milliseconds kBetweenReads{20};
// At a million calls a second this is still about a thousand reads, too few
// to cost anything; and work that suddenly slows down is read again after at
// most this many of its slower calls.
constexpr std::int64_t kMostCallsBetweenReads = 1'024;

// The next stride: the calls that would take kBetweenReads at the pace seen
// since the last read, growing at most twofold a read so that one quick
// stretch does not spread the reads far apart; a pace that drops is caught up
// with at the next read.
std::int64_t fitted_stride(std::int64_t stride, std::chrono::nanoseconds since_read) {
  std::int64_t fitted = 2 * stride;
  if (since_read.count() > 0) {
    const auto aimed = std::chrono::nanoseconds(kBetweenReads).count();
    fitted = std::min(fitted, stride * aimed / since_read.count());
  }
  return std::clamp<std::int64_t>(fitted, 1, kMostCallsBetweenReads);
}

}  // namespace

ProgressLine::ProgressLine(ProgressDisplay& display, ProgressClock clock)
    : display_(display), clock_(std::move(clock)) {}

void ProgressLine::begin(std::string_view what, std::int64_t total) {
  const TimePoint now = clock_();
  if (!state_.working) {
    state_.working = true;
    state_.work_began = now;
  }
  state_.what.assign(what);
  state_.total = total;
  state_.done = 0;
  state_.stage_began = now;
  state_.stride = 1;
  state_.calls_until_read = 1;
  state_.last_read = now;
  redraw_if_due(now, true);
}

void ProgressLine::advance(std::int64_t done) {
  if (!state_.working) return;
  state_.done = done;
  if (--state_.calls_until_read > 0) return;
  const TimePoint now = clock_();
  state_.stride = fitted_stride(state_.stride, now - state_.last_read);
  state_.calls_until_read = state_.stride;
  state_.last_read = now;
  redraw_if_due(now, false);
}

void ProgressLine::finish() {
  if (state_.shown) display_.clear();
  state_.shown = false;
  state_.working = false;
}

void ProgressLine::redraw_if_due(TimePoint now, bool new_stage) {
  if (now - state_.work_began < kQuietStart) return;
  if (state_.shown && !new_stage && now - state_.last_drawn < kBetweenDraws) return;
  const ProgressState shown{.what = state_.what,
                            .done = state_.done,
                            .total = state_.total,
                            .elapsed = now - state_.stage_began};
  display_.show(progress_text(shown, display_.width()));
  state_.shown = true;
  state_.last_drawn = now;
}

}  // namespace host::progress
