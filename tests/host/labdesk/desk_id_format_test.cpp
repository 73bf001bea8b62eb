// The key a lookup makes of a typed ID, and what the PID field takes, for
// each justification of the host's ID formats.
#include "host/labdesk/desk_id_format.h"

#include <gtest/gtest.h>

#include <string>

namespace labdesk {
namespace {

constexpr IdFormat kZeroFilled{8, 0};
constexpr IdFormat kBlankFilled{8, 1};
constexpr IdFormat kAsTyped{10, 3};

TEST(DeskIdFormat, TheKeyIsJustifiedAsTheFormatSays) {
  struct Case {
    std::string typed;
    IdFormat format;
    std::string key;
  };
  const Case cases[] = {
      {"5", kZeroFilled, "00000005"},
      {"  4711 ", kZeroFilled, "00004711"},
      {"123456789", kZeroFilled, "123456789"},  // wider than the format: as it is
      {"5", {0x108, 0}, "00000005"},            // the width is the low byte, as the lookups read it
      {"5", {-3, 0}, "5"},
      {"5", {40, 0}, std::string(19, '0') + "5"},  // within the lookups' 20-character key
      {"5", {8, 0x200}, "00000005"},               // only the low byte of the code counts
      {"47", kBlankFilled, "      47"},
      {" s26 ", kAsTyped, "s26"},
      {"   ", kZeroFilled, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(id_key(c.typed, c.format), c.key)
        << "\"" << c.typed << "\" width " << c.format.width << " code " << c.format.justification;
  }
}

TEST(DeskIdFormat, AZeroFilledPidTakesDigitsOnly) {
  EXPECT_EQ(pid_rule(kZeroFilled), CharacterRule::kDigits);
  EXPECT_EQ(pid_rule({8, 0x107}), CharacterRule::kDigits) << "an unknown code zero-fills";
  EXPECT_EQ(pid_rule(kBlankFilled), CharacterRule::kAnyPrintable);
  EXPECT_EQ(pid_rule(kAsTyped), CharacterRule::kAnyPrintable);
  EXPECT_EQ(pid_rule(IdFormat{}), CharacterRule::kAnyPrintable) << "no format row: as typed";
}

}  // namespace
}  // namespace labdesk
