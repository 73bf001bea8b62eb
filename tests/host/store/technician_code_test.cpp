// The one normalisation of typed technician codes, which every way in (the
// desk's login, --tech, labstore passwd and tech) keys the file by.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "labhost/technician_code.h"

namespace {

TEST(TechnicianCode, TypedCodesBecomeTheFilesCapitalsPaddedToFour) {
  struct Case {
    std::string_view typed;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {"AMS1", "AMS1"},
      {"ams1", "AMS1"},
      {"aMs1", "AMS1"},
      {"ab", "AB  "},
      {"ams1   ", "AMS1"},  // a padded field or record: its blanks are not part of the code
      {" ab", " AB "},      // a blank before is a character of the code
      {"a-b.", "A-B."},     // punctuation and digits stand as typed
      {"", "    "},         // no technician: the callers decide
      {"      ", "    "},
      {"ams12", std::nullopt},
      {"a\tb", std::nullopt},
      {"\x7F", std::nullopt},
      {"\xC3\xA9", std::nullopt},  // no letter past ASCII is folded by a locale
      {std::string_view("a\0b", 3), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::store::technician_code(c.typed), c.code) << "typed \"" << c.typed << "\"";
  }
}

}  // namespace
