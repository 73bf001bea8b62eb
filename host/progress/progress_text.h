// The one progress line, as text: what the work does, how far, how fast and
// how long it has left, fitted to a width. Both the standard-error line and
// labdesk's message line draw this.
#ifndef HOST_PROGRESS_PROGRESS_TEXT_H
#define HOST_PROGRESS_PROGRESS_TEXT_H

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace host::progress {

struct ProgressState {
  std::string_view what;  // the stage, as WorkProgress::begin named it
  std::int64_t done = 0;
  std::int64_t total = 0;              // 0: not known
  std::chrono::nanoseconds elapsed{};  // since the stage began
};

// The line for `state`, at most `width` columns (ASCII only), without a
// newline. What is shown, left to right, dropping from the right-hand items
// first as the width shrinks: the stage, the percentage and a bar, the
// count done of the total, the rate a second, the time left. The exact
// shape is pinned by its tests.
std::string progress_text(const ProgressState& state, std::size_t width);

}  // namespace host::progress

#endif
