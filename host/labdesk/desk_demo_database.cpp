// The demo database's making told on the message line, through a
// ProgressLine over the message line.
#include "host/labdesk/desk_demo_database.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "host/labdesk/desk_text.h"
#include "host/labdesk/message_line_progress.h"

namespace labdesk {
namespace {

// Says the upgrade of a file there on the message line when its first stage
// begins: only then is it known that the file needs one.
class DeskWorkProgress final : public host::progress::WorkProgress {
 public:
  DeskWorkProgress(MessageLineDisplay& display, host::progress::ProgressClock clock,
                   std::string upgrading_notice)
      : display_(display),
        line_(display, std::move(clock)),
        upgrading_notice_(std::move(upgrading_notice)) {}

  void begin(std::string_view what, std::int64_t total) override {
    if (!upgrading_notice_.empty()) {
      display_.set_notice(upgrading_notice_);
      upgrading_notice_.clear();
    }
    line_.begin(what, total);
  }
  void advance(std::int64_t done) override { line_.advance(done); }
  void finish() override { line_.finish(); }

 private:
  MessageLineDisplay& display_;
  host::progress::ProgressLine line_;
  std::string upgrading_notice_;  // "" once said, or for a file made new
};

bool something_at(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

DemoDatabase prepare_demo_on_desk(DeskScreen& screen, const std::string& path,
                                  const std::string& host_charset, const DemoPreparer& prepare,
                                  host::progress::ProgressClock clock) {
  MessageLineDisplay display(screen);
  // No path: `prepare` answers why, with nothing to say first.
  const bool there = !path.empty() && something_at(path);
  if (!path.empty() && !there) {
    display.set_notice(host_text_of_utf8(" Making the demo database: " + path + " ", host_charset));
  }
  DeskWorkProgress progress(
      display, std::move(clock),
      there ? host_text_of_utf8(" Upgrading the demo database: " + path + " ", host_charset) : "");
  const DemoDatabase demo = prepare(progress);
  // The work leaves that to whoever started it, done or failed.
  progress.finish();
  display.set_notice(host_text_of_utf8(demo.error.empty() ? demo_notice(demo) : "", host_charset));
  return demo;
}

}  // namespace labdesk
