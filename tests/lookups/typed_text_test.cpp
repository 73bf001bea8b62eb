// The name search key made from typed text: the text as typed, cut to the
// key, NUL-filled; nothing typed gives an all-NUL key.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "lablookup.h"
#include "lookups/typed_text.h"

namespace {

struct NameKeyCase {
  const char* name;
  const char* text;
  int32_t length;
  std::string key_start;  // the rest of the key is NUL
};

TEST(NameKey, TheTypedTextNulFilled) {
  const std::string forty_one(41, 'w');
  const NameKeyCase cases[] = {
      {"nothing typed", nullptr, 5, ""},
      {"empty text", "Smith", 0, ""},
      {"negative length", "Smith", -3, ""},
      {"as typed, blanks kept", " Sm th", 6, " Sm th"},
      {"only the given length", "Smithers", 3, "Smi"},
      {"cut to the key", forty_one.c_str(), 41, std::string(40, 'w')},
      {"cut at a NUL", "Bak\0Clark", 9, "Bak"},
  };
  for (const NameKeyCase& c : cases) {
    const lookups::NameKey key = lookups::name_key({c.text, c.length});
    std::string expected = c.key_start;
    expected.resize(key.size(), '\0');
    EXPECT_EQ(std::string(key.data(), key.size()), expected) << c.name;
  }
}

// A host that passes a length past its text's NUL: every lookup reads the
// text only up to the NUL, so a buffer of exactly the text and its NUL is
// never overrun (AddressSanitizer watches the heap copy).
class TypedTextPastItsNul : public fixture::HostTest {
 protected:
  void SetUp() override {
    fixture::HostTest::SetUp();
    auto& host = fixture::MemoryHost::instance();
    host.sample_width = 5;
    host.patients = {{.unique = 1, .pid = "00000001", .last_name = "Adams"},
                     {.unique = 2, .pid = "00000002", .last_name = "Baker"}};
    host.samples = {{.unique = 11, .id = "S0001", .patient = 1},
                    {.unique = 12, .id = "S0002", .patient = 2}};
  }
  static std::unique_ptr<char[]> exactly(const char* text) {
    auto copy = std::make_unique<char[]>(std::strlen(text) + 1);
    std::memcpy(copy.get(), text, std::strlen(text) + 1);
    return copy;
  }
  fixture::HostRecords records_;
};

TEST_F(TypedTextPastItsNul, EveryLookupStopsAtTheNul) {
  for (const int32_t length : {64, INT32_MAX}) {
    const auto sample = exactly("S0002");
    EXPECT_EQ(lookup_sample(records_.get(), 0, sample.get(), length, 1), 12u) << length;
    press({TS_KEY_ENTER});
    EXPECT_EQ(lookup_sample(records_.get(), 0, sample.get(), length, 0), 12u) << length;

    const auto pid = exactly("2");
    EXPECT_EQ(lookup_patient_PID(records_.get(), pid.get(), length, 1), 2u) << length;
    press({TS_KEY_ENTER});
    EXPECT_EQ(lookup_patient_PID(records_.get(), pid.get(), length, 0), 2u) << length;

    const auto name = exactly("Bak");
    press({TS_KEY_ENTER});
    EXPECT_EQ(lookup_patient_name(records_.get(), name.get(), length), 2u) << length;
  }
}

}  // namespace
