// The progress line on the desk's message line: long work the desk waits
// for (making its demo database) shows how far it is where the desk's
// messages stand, in their manner, a blank either side.
#ifndef HOST_LABDESK_MESSAGE_LINE_PROGRESS_H
#define HOST_LABDESK_MESSAGE_LINE_PROGRESS_H

#include <cstddef>
#include <string>
#include <string_view>

#include "host/labdesk/desk_screen.h"
#include "host/progress/progress_line.h"

namespace labdesk {

// The message line's 80 columns less the blank either side.
inline constexpr std::size_t kMessageProgressWidth = 78;

// Each change is drawn at once (ts_screen_update): no key is read while the
// work runs, so nothing else would bring it to the terminal.
class MessageLineDisplay final : public host::progress::ProgressDisplay {
 public:
  explicit MessageLineDisplay(DeskScreen& screen) : screen_(screen) {}

  // What the message line says of the work (host bytes), and shows again
  // when the progress line goes.
  void set_notice(std::string_view notice);

  std::size_t width() override { return kMessageProgressWidth; }
  void show(std::string_view line) override;
  void clear() override;

 private:
  void draw_message(std::string_view text);

  DeskScreen& screen_;
  std::string notice_;
};

}  // namespace labdesk

#endif
