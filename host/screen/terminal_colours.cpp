// The attribute-to-style mapping, by the PC palette's order and brightness.
#include "host/screen/terminal_colours.h"

#include <curses.h>

#include <array>
#include <cstddef>

namespace host::screen {
namespace {

constexpr std::size_t kBright = 8;
constexpr int kBrightCurses = 8;  // curses colours 8-15 are the bright 0-7

// PC colour order is black, blue, green, cyan, red, magenta, brown, grey.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

// Perceived brightness of the 16 PC colours (luma of the VGA palette, x1000
// over 255), for telling which of two colours is the lighter one.
constexpr std::array<int, 16> kLuma = {0,   76,  391, 467, 199, 275, 395, 667,
                                       333, 409, 725, 801, 533, 609, 924, 1000};

}  // namespace

CellStyle style_of(std::uint8_t attribute, const ColourSupport& support) {
  const std::size_t foreground = attribute & 0x0Fu;
  const std::size_t background = (attribute >> 4) & 0x0Fu;
  CellStyle style;
  if (!support.colour) {
    style.reverse = kLuma[background] > kLuma[foreground];
    style.bold = (style.reverse ? background : foreground) >= kBright;
    return style;
  }
  style.colour = true;
  const bool sixteen = support.colours >= 16;
  auto curses_colour = [sixteen](std::size_t pc) {
    const short base = kCursesColour[pc % kBright];
    return static_cast<short>(sixteen && pc >= kBright ? base + kBrightCurses : base);
  };
  style.foreground = curses_colour(foreground);
  // Without bright colours a bright background shows as its dark half (a PC
  // would blink there); a bright foreground shows bold.
  style.background = curses_colour(sixteen ? background : background % kBright);
  style.bold = !sixteen && foreground >= kBright;
  return style;
}

}  // namespace host::screen
