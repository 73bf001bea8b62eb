// Remembered selections in the settings store: their keys and values, and
// reading them back at a list's start.
#include <gtest/gtest.h>

#include "common/remembered.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"

namespace {

using common::Remembered;
using fixture::MemoryHost;
using RememberedSelections = fixture::HostTest;

// Checks the way of a remembered selection from the Remember calls into the settings store and
// back through find_remembered. An entry's key joins a prefix for the kind of record and the
// host's current context id, so the tests switch context_id to reach separate entries. The value
// is the record's unique number in hex, and reading it back succeeds only when it converts and a
// record with that number exists.
TEST_F(RememberedSelections, KeysAndValuesAreUpperCaseHex) {
  MemoryHost::instance().context_id = 0x2F;
  common::RememberSample(0xABC123);
  common::RememberPatient(0x1F);
  MemoryHost::instance().context_id = 0xFFFFFFFF;
  common::RememberSample(0xFFFFFFFF);
  EXPECT_EQ(MemoryHost::instance().settings,
            (std::map<std::string, std::string>{
                {"L_samall:2F", "ABC123"}, {"L_pat:2F", "1F"}, {"L_samall:FFFFFFFF", "FFFFFFFF"}}));
}

TEST(RememberedValue, ReadsAsPercentLXDoes) {
  struct Case {
    const char* text;
    std::optional<uint32_t> value;
  };
  // Conversion stops at the first character that is no hex digit, so "0x" and "0xg" still yield
  // the 0 before the x. Leading zeros do not count towards the size: sixteen characters can fit
  // while "100000000", one above the largest id, does not.
  const Case cases[] = {
      {"1F", 0x1F},
      {"  \t1f", 0x1F},
      {"+1F", 0x1F},
      {"0x1F", 0x1F},
      {"0X1f", 0x1F},
      {"1F junk", 0x1F},
      {"0", 0},
      {"0x", 0},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"00000000FFFFFFFF", 0xFFFFFFFF},
      {"100000000", std::nullopt},  // does not fit: never truncated to another id
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"xyz", std::nullopt},
      {"+", std::nullopt},
      {"0xg", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(common::parse_remembered_value(c.text), c.value) << c.text;
}

class RememberedStart : public fixture::HostTest {
 protected:
  void SetUp() override {
    fixture::HostTest::SetUp();
    auto& host = MemoryHost::instance();
    host.patients = {{.unique = 7, .pid = "00000007"}};
    host.samples = {{.unique = 0x51, .id = "S1", .patient = 7}};
    // The store is opened on the records set above; TearDown closes it before the base fixture
    // ends.
    ASSERT_EQ(OpenSampleStore(&store_), 0);
  }
  void TearDown() override {
    CloseSampleStore(store_);
    fixture::HostTest::TearDown();
  }
  SampleStore* store_ = nullptr;
};

TEST_F(RememberedStart, FindsTheRememberedRecordOfItsOwnContext) {
  auto& host = MemoryHost::instance();
  host.context_id = 0xA;
  common::RememberSample(0x51);
  common::RememberPatient(7);
  host.context_id = 0xB;
  EXPECT_FALSE(common::find_remembered(Remembered::kSample, store_)) << "another context";
  // Goes to context B's entry only. Were the entries shared, 0x99 would replace the 7 that context
  // A still has to find below.
  common::RememberPatient(0x99);
  host.context_id = 0xA;
  EXPECT_TRUE(common::find_remembered(Remembered::kSample, store_));
  EXPECT_TRUE(common::find_remembered(Remembered::kPatient, store_));
  // A successful find also positions the store; finding the patient afterwards has not moved it
  // off sample 0x51.
  uint32_t current = 0;
  GetSampleUnique(store_, &current);
  EXPECT_EQ(current, 0x51u);
  EXPECT_EQ(host.settings.at("L_pat:B"), "99") << "contexts are independent";
}

TEST_F(RememberedStart, NoSelectionWhenTheEntryDoesNotLeadToARecord) {
  auto& host = MemoryHost::instance();
  // Only sample 0x51 exists, so 52 converts but finds nothing. 100000051 cut to 32 bits would be
  // 0x51 and would wrongly find the record.
  const std::pair<const char*, std::string> cases[] = {{"missing", ""},
                                                       {"deleted record", "52"},
                                                       {"not a number", "zz"},
                                                       {"too large", "100000051"}};
  for (const auto& [why, value] : cases) {
    host.settings.clear();
    if (!value.empty()) host.settings["L_samall:2F"] = value;
    EXPECT_FALSE(common::find_remembered(Remembered::kSample, store_)) << why;
  }
  // Also the counter-check for the loop: the same key with a good value is found, so the refusals
  // above come from the values and not from a wrong key.
  host.settings["L_samall:2F"] = "   51";
  EXPECT_TRUE(common::find_remembered(Remembered::kSample, store_)) << "leading blanks convert";
}

TEST_F(RememberedStart, AFailingSettingsStoreMeansNoSelection) {
  common::RememberSample(0x51);
  // The entry is good and its sample exists, so the refusal can only come from the failed read.
  calls().fail_call("ReadSetting", 1);
  EXPECT_FALSE(common::find_remembered(Remembered::kSample, store_));
}

}  // namespace
