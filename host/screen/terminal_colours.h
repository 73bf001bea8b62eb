// PC attribute bytes (background in the high nibble, foreground in the low
// one, bit 3 and bit 7 the bright halves) as a terminal shows them: curses
// colours where the terminal has them, reverse and bold where it has none.
#ifndef HOST_SCREEN_TERMINAL_COLOURS_H
#define HOST_SCREEN_TERMINAL_COLOURS_H

#include <cstdint>

namespace host::screen {

// What the terminal can show.
struct ColourSupport {
  bool colour = false;  // has_colors()
  int colours = 0;      // COLORS: 16 or more shows the bright halves as colours
};

struct CellStyle {
  // Curses colour numbers; meaningful only when `colour` is set.
  short foreground = 0;
  short background = 0;
  bool colour = false;
  bool bold = false;     // a bright foreground the terminal has no colour for
  bool reverse = false;  // monochrome: the background is the lighter colour
  bool operator==(const CellStyle&) const = default;
};

CellStyle style_of(std::uint8_t attribute, const ColourSupport& support);

}  // namespace host::screen

#endif
