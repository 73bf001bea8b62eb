// The demo database's making as the desk's message line tells it: the
// notice while it runs, the progress line once it has run for a second, the
// outcome after; an upgrade said only once it begins. A fake clock and fake
// work stand for the generator; the message line is read as the headless
// terminal was last given it.
#include "host/labdesk/desk_demo_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/labdesk/message_line_progress.h"
#include "host/progress/progress_text.h"
#include "host/screen/screen_control.h"
#include "scratch_directory.h"
#include "screen_testing/screen_hooks.h"

namespace labdesk {
namespace {

using namespace std::chrono_literals;
using host::progress::WorkProgress;

constexpr int kMessageRow = 1;
constexpr char kCharset[] = "WINDOWS-1252";

// The message line's 80 cells for `text`.
std::string message_row(std::string text) {
  text.resize(80, ' ');
  return text;
}

class DeskDemoDatabaseTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host::screen::reset());
    terminal_ = &host::screen::use_headless();
    screen_.emplace();
    ASSERT_TRUE(screen_->ok());
  }

  // What the terminal shows on the message line now.
  std::string shown() const { return terminal_->row(kMessageRow); }

  host::progress::ProgressClock clock() {
    return [this] { return now_; };
  }

  DemoDatabase prepare(const DemoPreparer& work) {
    return prepare_demo_on_desk(*screen_, path_, kCharset, work, clock());
  }

  store_test::ScratchDirectory scratch_;
  const std::string path_ = scratch_.file("demo.db");
  std::chrono::steady_clock::time_point now_{};
  host::screen::HeadlessDriver* terminal_ = nullptr;
  std::optional<DeskScreen> screen_;  // made on the fresh screen
};

TEST_F(DeskDemoDatabaseTest, MakingSaysSoThenShowsTheProgressLineAfterASecondThenTheOutcome) {
  std::vector<std::string> seen;
  const DemoDatabase made = prepare([&](WorkProgress& progress) {
    seen.push_back(shown());
    progress.begin("samples", 2000);
    now_ += 500ms;
    progress.advance(500);
    seen.push_back(shown());
    now_ += 700ms;
    progress.advance(1200);
    seen.push_back(shown());
    progress.finish();
    seen.push_back(shown());
    return DemoDatabase{path_, true, false, 3, ""};
  });

  const std::string making = " Making the demo database: " + path_ + " ";
  const std::string line = host::progress::progress_text(
      {.what = "samples", .done = 1200, .total = 2000, .elapsed = 1200ms}, kMessageProgressWidth);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      message_row(making),
                      message_row(making),  // the first second shows no progress
                      message_row(" " + line + " "),
                      message_row(making),  // the line goes when the work is over
                  }));
  EXPECT_EQ(made.error, "");
  EXPECT_EQ(shown(), message_row(" Demo database made: " + path_ + " "));
  EXPECT_EQ(screen_->message(), " Demo database made: " + path_ + " ");
}

TEST_F(DeskDemoDatabaseTest, AFileThereIsSaidToBeUpgradedOnlyOnceTheUpgradeBegins) {
  std::ofstream(path_) << "a demo database of an earlier version";
  std::vector<std::string> seen;
  prepare([&](WorkProgress& progress) {
    seen.push_back(shown());
    // The upgrade's first stage, whatever it is, tells that one is needed.
    progress.begin("indexing", 1);
    seen.push_back(shown());
    progress.advance(1);
    progress.begin("upgrading", 3);
    now_ += 2s;
    progress.advance(2);
    seen.push_back(shown());
    progress.finish();
    return DemoDatabase{path_, false, true, 3, ""};
  });

  const std::string upgrading = " Upgrading the demo database: " + path_ + " ";
  const std::string line = host::progress::progress_text(
      {.what = "upgrading", .done = 2, .total = 3, .elapsed = 2s}, kMessageProgressWidth);
  EXPECT_EQ(seen, (std::vector<std::string>{message_row(""), message_row(upgrading),
                                            message_row(" " + line + " ")}));
  EXPECT_EQ(shown(), message_row(" Demo database upgraded to version 3: " + path_ + " "));
}

TEST_F(DeskDemoDatabaseTest, AFileUsedAsItIsLeavesTheMessageLineEmpty) {
  std::ofstream(path_) << "a demo database of this version";
  std::vector<std::string> seen;
  prepare([&](WorkProgress&) {
    seen.push_back(shown());
    return DemoDatabase{path_, false, false, 3, ""};
  });
  EXPECT_EQ(seen, std::vector<std::string>{message_row("")});
  EXPECT_EQ(shown(), message_row(""));
}

TEST_F(DeskDemoDatabaseTest, WorkThatFailsMidwayLeavesNeitherItsLineNorANotice) {
  const DemoDatabase failed = prepare([&](WorkProgress& progress) {
    progress.begin("samples", 2000);
    now_ += 3s;
    progress.advance(100);
    EXPECT_NE(shown().find("samples"), std::string::npos) << "the line was up";
    return DemoDatabase{path_, false, false, 3, "disk full"};
  });
  EXPECT_EQ(failed.error, "disk full");
  EXPECT_EQ(shown(), message_row(""));
}

TEST_F(DeskDemoDatabaseTest, TheMessageLineDisplayKeepsItsLineWithinTheEightyColumns) {
  MessageLineDisplay display(*screen_);
  EXPECT_EQ(display.width(), 78u);
  display.set_notice(" Making it ");
  display.show(std::string(78, '#'));
  EXPECT_EQ(shown(), " " + std::string(78, '#') + " ");
  display.show(std::string(100, '#'));
  EXPECT_EQ(shown(), " " + std::string(78, '#') + " ") << "a longer line is cut, not wrapped";
  display.clear();
  EXPECT_EQ(shown(), message_row(" Making it "));
}

}  // namespace
}  // namespace labdesk
