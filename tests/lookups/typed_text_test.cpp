// The name search key made from typed text: the text as typed, cut to the
// key, NUL-filled; nothing typed gives an all-NUL key.
#include <gtest/gtest.h>

#include <string>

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
  };
  for (const NameKeyCase& c : cases) {
    const lookups::NameKey key = lookups::name_key({c.text, c.length});
    std::string expected = c.key_start;
    expected.resize(key.size(), '\0');
    EXPECT_EQ(std::string(key.data(), key.size()), expected) << c.name;
  }
}

}  // namespace
