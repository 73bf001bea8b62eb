// What a test may want to know about a window beyond what is on the screen.
#ifndef HOST_SCREEN_WINDOW_INFO_H
#define HOST_SCREEN_WINDOW_INFO_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/text_screen.h"

namespace host::screen {

struct FieldInfo {
  int row = 0;     // line of the window, from 0
  int column = 0;  // column of the window's content, from 0
  std::string picture;
  int data_positions = 0;
  void* variable = nullptr;
  std::optional<TsFieldBehaviour> behaviour;  // a copy, as given to the definition
};

struct WindowInfo {
  bool valid = false;  // false for a null or unknown window; the rest is then default
  int row = 0;
  int column = 0;
  int width = 0;   // inner width in effect
  int height = 0;  // rows of visible lines
  int line_count = 0;
  int visible_lines = 0;  // the limit in effect
  int current = 0;
  int view_offset = 0;
  int content_width = 0;
  std::string title;
  std::string prompt;
  std::array<std::uint8_t, 4> colours{};     // lines, frame, prompt, current line
  std::vector<const TsStockItem*> attached;  // in attach order
  bool has_frame = false;
  bool has_cursor_bar = false;
  bool has_key_handler = false;
  bool wrap = false;
  bool save_under = false;
  bool on_top = false;  // kept on top of the other windows
  bool drawn = false;
  bool running = false;
  std::int32_t answer = 0;
  std::vector<FieldInfo> fields;  // one per line
};

}  // namespace host::screen

#endif
