// PC attribute bytes on terminals of 8, 16 or more colours and on monochrome
// ones: the colours PC order names, bright halves as colours or bold, and
// reverse video where the background is the lighter colour.
#include "host/screen/terminal_colours.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace host::screen {
namespace {

constexpr ColourSupport kEight{true, 8};
constexpr ColourSupport kMany{true, 256};
constexpr ColourSupport kMonochrome{false, 0};

CellStyle colours(short foreground, short background, bool bold = false) {
  return {foreground, background, true, bold, false};
}

CellStyle mono(bool bold, bool reverse) {
  return {0, 0, false, bold, reverse};
}

TEST(TerminalColours, AttributesOnEachKindOfTerminal) {
  struct Case {
    std::uint8_t attribute;
    ColourSupport support;
    CellStyle style;
  };
  const Case cases[] = {
      // PC order black, blue, green, cyan, red, magenta, brown, grey.
      {0x07, kEight, colours(COLOR_WHITE, COLOR_BLACK)},
      {0x12, kEight, colours(COLOR_GREEN, COLOR_BLUE)},
      {0x34, kEight, colours(COLOR_RED, COLOR_CYAN)},
      {0x65, kEight, colours(COLOR_MAGENTA, COLOR_YELLOW)},
      {0x70, kEight, colours(COLOR_BLACK, COLOR_WHITE)},
      // Bright foreground: bold with 8 colours, the bright colour with 16+.
      {0x1F, kEight, colours(COLOR_WHITE, COLOR_BLUE, true)},
      {0x1F, kMany, colours(COLOR_WHITE + 8, COLOR_BLUE)},
      {0x4E, kMany, colours(COLOR_YELLOW + 8, COLOR_RED)},
      // Bright background: the bright colour with 16+, its dark half with 8.
      {0x9E, kMany, colours(COLOR_YELLOW + 8, COLOR_BLUE + 8)},
      {0xF0, kEight, colours(COLOR_BLACK, COLOR_WHITE)},
      // Monochrome: the lighter colour behind the text shows reversed.
      {0x07, kMonochrome, mono(false, false)},
      {0x0F, kMonochrome, mono(true, false)},
      {0x17, kMonochrome, mono(false, false)},
      {0x1F, kMonochrome, mono(true, false)},
      {0x70, kMonochrome, mono(false, true)},
      {0x74, kMonochrome, mono(false, true)},
      {0xF0, kMonochrome, mono(true, true)},
      {0x00, kMonochrome, mono(false, false)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(style_of(c.attribute, c.support), c.style)
        << std::hex << "attribute 0x" << int{c.attribute} << ", " << c.support.colours
        << " colours";
  }
}

TEST(TerminalColours, APickListsCurrentLineStandsOutEvenWithoutColour) {
  // Lines black on grey, the current line bright white on blue (labdesk's).
  EXPECT_NE(style_of(0x70, kMonochrome), style_of(0x1F, kMonochrome));
  // The screen's own default current line, reverse video, on plain text.
  EXPECT_NE(style_of(0x70, kMonochrome), style_of(0x07, kMonochrome));
}

}  // namespace
}  // namespace host::screen
