// Screen sizes the library works with: the default text screen and the limits
// any driver's answer is clamped to, so a wild size cannot exhaust memory.
#ifndef HOST_SCREEN_SCREEN_LIMITS_H
#define HOST_SCREEN_SCREEN_LIMITS_H

#include <algorithm>

#include "host/screen/driver.h"

namespace host::screen {

inline constexpr int kDefaultRows = 25;
inline constexpr int kDefaultCols = 80;
inline constexpr int kMaxScreenRows = 1000;
inline constexpr int kMaxScreenCols = 1000;

// Every screen has at least one cell.
inline ScreenSize clamp_screen_size(ScreenSize size) {
  return {std::clamp(size.rows, 1, kMaxScreenRows), std::clamp(size.cols, 1, kMaxScreenCols)};
}

}  // namespace host::screen

#endif
