// Records another terminal deletes while a sample or patient list is open:
// the record a page move starts from is gone, or the chosen sample is gone
// before its patient is read. The list stops there; nothing wrong is shown
// or remembered.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "lablookup.h"
#include "lookup_screen.h"

namespace {

using fixture::MemoryHost;

std::string numbered(const char* format, int n) {
  char text[16];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

std::vector<std::string> numbered(const char* format, int first, int last) {
  std::vector<std::string> texts;
  for (int n = first; n <= last; ++n) texts.push_back(numbered(format, n));
  return texts;
}

class RecordsGoneMeanwhile : public fixture::HostTest {
 protected:
  void SetUp() override {
    fixture::HostTest::SetUp();
    auto& host = MemoryHost::instance();
    host.sample_width = 5;
    host.sample_justification = 3;
    host.patient_width = 8;
    for (int n = 1; n <= 60; ++n) {
      host.patients.push_back({.unique = static_cast<uint32_t>(n),
                               .pid = numbered("%08d", n),
                               .last_name = "Name",
                               .first_name = "F"});
      host.samples.push_back({.unique = 1000u + static_cast<uint32_t>(n),
                              .id = numbered("S%04d", n),
                              .patient = 1 + static_cast<uint32_t>(n % 2)});
    }
  }
  // The first `width` characters of each line of a window framed at
  // `frame_column` with data from `data_column`.
  std::vector<std::string> shown(int frame_column, int data_column, int data_width,
                                 std::size_t width) const {
    std::vector<std::string> ids;
    for (const auto& line :
         lookup_test::window_lines(rows_at_last_wait(), frame_column, data_column, data_width)) {
      ids.push_back(line.substr(0, width));
    }
    return ids;
  }
  std::map<std::string, std::string>& settings() { return MemoryHost::instance().settings; }
  std::vector<std::string> after_run() {
    return lookup_test::calls_after(calls().log(), "ts_window_run");
  }

  fixture::HostRecords records_;
};

// Opened at S0020 the window holds S0010 .. S0029 (its fill found S0020
// again once) and the store stands on S0029; PgUp must find S0010 again.
TEST_F(RecordsGoneMeanwhile, PageUpFromASampleGoneStaysAndPutsTheCursorOnTop) {
  calls().fail_call("FindSampleByUnique", 2);
  press({TS_KEY_PGUP, TS_KEY_ENTER});
  EXPECT_EQ(lookup_sample(records_.get(), 0, "S0020", 5, 0), 1010u);
  EXPECT_EQ(shown(15, 18, 47, 5), numbered("S%04d", 10, 29));
  EXPECT_EQ(lookup_test::count_of(after_run(), "PrevSample"), 0)
      << "no step from wherever the store was left";
}

// Opened at PID 20 the window holds patients 10 .. 29 (its fill found 20
// again once) and the store stands on 10; PgDn must find 29 again.
TEST_F(RecordsGoneMeanwhile, PageDownFromAPatientGoneStaysAndPutsTheCursorOnTop) {
  calls().fail_call("FindPatientByUnique", 2);
  press({TS_KEY_PGDN, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_PID(records_.get(), "20", 2, 0), 10u);
  EXPECT_EQ(shown(6, 8, 66, 8), numbered("%08d", 10, 29));
  EXPECT_EQ(lookup_test::count_of(after_run(), "NextPatient"), 0)
      << "no step from wherever the store was left";
}

TEST_F(RecordsGoneMeanwhile, AChosenSampleGoneIsNotRemembered) {
  // The list opens on the last sample and fills back; its one find is the
  // refused step past the last, the next the find after the choice.
  calls().fail_call("FindSampleByUnique", 2);
  press({TS_KEY_UP, TS_KEY_ENTER});
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 1059u);
  EXPECT_EQ(lookup_test::calls_after(calls().log(), "ts_window_close"),
            (std::vector<std::string>{"FindSampleByUnique", "CloseSampleStore"}))
      << "no patient is asked of a sample not there";
  EXPECT_TRUE(settings().empty()) << "no sample is remembered without its patient";
}

}  // namespace
