// Renders a window into its own image: frame, title, lines and prompt line,
// each in its colour, clipped to the screen.
#ifndef HOST_SCREEN_WINDOW_RENDERER_H
#define HOST_SCREEN_WINDOW_RENDERER_H

#include "host/screen/driver.h"
#include "host/screen/window.h"

namespace host::screen {

// Frame drawing characters: plain ASCII, so a screen dump reads as text.
inline constexpr char kFrameCorner = '+';
inline constexpr char kFrameHorizontal = '-';
inline constexpr char kFrameVertical = '|';

// Lines show the texts they were last shown with (Window::shown_text).
WindowImage render_window(const Window& window, ScreenSize screen);

}  // namespace host::screen

#endif
