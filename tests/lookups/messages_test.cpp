// The message line: the text in the window's prompt line, the tone of its
// alert kind, and host messages fetched by number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "host/screen/screen_control.h"
#include "lookups/caller_context.h"
#include "lookups/messages.h"

namespace {

// Runs the message calls against the host window and reads back what the operator would see and
// hear: the prompt line, the number of tones and the order of the host calls. The message calls
// take no context argument, so SetUp makes `records_` the current context first. Each test then
// sets the alert switches or the text function on `records_`, shows a message and checks the
// result.
class Messages : public fixture::HostTest {
 protected:
  void SetUp() override {
    fixture::HostTest::SetUp();
    records_.set_message_window(host_window());
    lookups::set_current_context(records_.get());
    // Calls made while setting up must not count in the tests that compare the log.
    calls().clear_log();
  }
  void TearDown() override {
    // The context belongs to `records_`, which dies with the test, so the current pointer is
    // cleared before it can dangle.
    lookups::set_current_context(nullptr);
    fixture::HostTest::TearDown();
  }
  std::string prompt() { return host::screen::window_info(host_window()).prompt; }

  fixture::HostRecords records_;
};

struct ToneCase {
  int32_t kind;
  bool alert1_on;
  bool alert2_on;
  std::optional<int32_t> tone;  // the tone sounded, if any
};

// Kinds 1 and 2 each obey their own switch: kind 1 with only alert 2 on stays silent. Kinds 3, 0
// and -1 are silent even with both switches on. The text is shown in every case.
TEST_F(Messages, ToneFollowsTheAlertKindsSwitch) {
  const ToneCase cases[] = {
      {1, true, false, -300},         {1, false, true, std::nullopt}, {2, false, true, 4660},
      {2, true, false, std::nullopt}, {3, true, true, std::nullopt},  {0, true, true, std::nullopt},
      {-1, true, true, std::nullopt},
  };
  for (const ToneCase& c : cases) {
    records_.set_alert(1, c.alert1_on, -300);
    records_.set_alert(2, c.alert2_on, 0x1234);
    // Tones add up over the cases of this one test, so each case compares with the count just
    // before it.
    const int before = screen().tone_count();
    lookups::ShowMessage(" No visit IDees for patient ", host_window(), c.kind);
    EXPECT_EQ(prompt(), " No visit IDees for patient ") << "kind " << c.kind;
    if (c.tone) {
      // An assertion that stops the test, because the next line dereferences the last tone.
      ASSERT_EQ(screen().tone_count(), before + 1) << "kind " << c.kind;
      EXPECT_EQ(*screen().last_tone(), (host::screen::Tone{*c.tone, lookups::kToneDuration}));
    } else {
      EXPECT_EQ(screen().tone_count(), before) << "kind " << c.kind;
    }
  }
}

TEST_F(Messages, TextIsShownBeforeTheTone) {
  records_.set_alert(2, true, 7);
  lookups::ShowMessage("x", host_window(), lookups::kAlert2);
  EXPECT_EQ(calls().calls_among({"ts_window_set_prompt", "ts_tone"}),
            (std::vector<std::string>{"ts_window_set_prompt", "ts_tone"}));
}

// The caller's numbers start at 1 and the host's at 0, so 8 is asked for as 7. The capacity of 41
// leaves room for 40 characters and the terminator.
TEST_F(Messages, MessageNumberIsFetchedFromZeroWithFortyOneCharacters) {
  lookups::ShowMessageNumber(8, host_window(), lookups::kAlert2);
  EXPECT_EQ(calls().count("message_text(7,41)"), 1);
  EXPECT_EQ(prompt(), "Host message 8");
}

TEST_F(Messages, NumberZeroShowsAnEmptyTextAndStillSounds) {
  // Leaves a text in the prompt so that the empty one below proves it was overwritten. Kind 0
  // sounds nothing, so the single tone counted comes from the second call.
  lookups::ShowMessage("earlier text", host_window(), 0);
  records_.set_alert(2, true, 5);
  lookups::ShowMessageNumber(0, host_window(), lookups::kAlert2);
  EXPECT_EQ(prompt(), "");
  EXPECT_EQ(screen().tone_count(), 1);
  EXPECT_EQ(calls().log().end(), std::find_if(calls().log().begin(), calls().log().end(),
                                              [](const std::string& call) {
                                                return call.rfind("message_text", 0) == 0;
                                              }))
      << "the host is not asked for message 0";
}

// Fills the whole capacity and writes no NUL, so the caller has to end the text itself: of 41
// characters, 40 remain.
int32_t unterminated_message(int32_t, char* buffer, int32_t capacity) {
  std::memset(buffer, 'M', static_cast<std::size_t>(capacity));
  return 0;
}

TEST_F(Messages, HostTextWithoutTerminatorIsCutToTheBuffer) {
  records_.set_message_text(unterminated_message);
  lookups::ShowMessageNumber(3, host_window(), lookups::kAlert2);
  EXPECT_EQ(prompt(), std::string(40, 'M'));
}

TEST_F(Messages, WithoutTheHostsMessageFunctionTheTextIsEmptyAndStillSounds) {
  records_.set_message_text(nullptr);
  records_.set_alert(2, true, 5);
  lookups::ShowMessage("earlier text", host_window(), 0);
  lookups::ShowMessageNumber(8, host_window(), lookups::kAlert2);
  EXPECT_EQ(prompt(), "");
  EXPECT_EQ(screen().tone_count(), 1);
}

}  // namespace
