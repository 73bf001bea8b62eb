// The message line redrawn for each change of the progress line.
#include "host/labdesk/message_line_progress.h"

#include "hostapi/text_screen.h"

namespace labdesk {

void MessageLineDisplay::set_notice(std::string_view notice) {
  notice_ = notice;
  draw_message(notice_);
}

void MessageLineDisplay::show(std::string_view line) {
  draw_message(" " + std::string(line.substr(0, kMessageProgressWidth)) + " ");
}

void MessageLineDisplay::clear() {
  draw_message(notice_);
}

void MessageLineDisplay::draw_message(std::string_view text) {
  screen_.set_message(text);
  screen_.draw();
  ts_screen_update();
}

}  // namespace labdesk
