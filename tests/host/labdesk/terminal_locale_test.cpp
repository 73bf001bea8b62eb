// labdesk's locale from the environment: the terminal's codeset answered,
// LC_NUMERIC kept "C", and no byte past ASCII printable to the library.
#include "host/labdesk/terminal_locale.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_run.h"

namespace labdesk {
namespace {

int printable_high_bytes() {
  int count = 0;
  for (int byte = 0x80; byte <= 0xFF; ++byte) count += std::isprint(byte) != 0 ? 1 : 0;
  return count;
}

TEST(TerminalLocale, TheEnvironmentsLocaleWithinTheLibrarysRules) {
  struct Case {
    const char* lc_all;
    const char* codeset;
  };
  const Case cases[] = {
      {"C.UTF-8", "UTF-8"},
      {"C", "ANSI_X3.4-1968"},
      {"xx_NO.SUCH-LOCALE", "ANSI_X3.4-1968"},  // the system lacks it: "C"
  };
  for (const Case& c : cases) {
    setenv("LC_ALL", c.lc_all, 1);
    EXPECT_EQ(adopt_terminal_locale(), c.codeset) << c.lc_all;
    EXPECT_EQ(printable_high_bytes(), 0) << c.lc_all;
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << c.lc_all;
  }
  unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "C");
}

// A single-byte locale prints Latin-1's letters: labdesk's LC_CTYPE falls
// back to "C". The locale is made for the test with localedef, if it can be.
TEST(TerminalLocale, ASingleByteLocaleGivesTheCCodeset) {
  char folder[] = "/tmp/terminal-locale-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const bool have_locale =
      test_support::run_program({.arguments = {"localedef", "-i", "en_US", "-f", "ISO-8859-1",
                                               std::string(folder) + "/en_US.ISO-8859-1"}})
          .status == 0;
  setenv("LOCPATH", folder, 1);
  setenv("LC_ALL", "en_US.ISO-8859-1", 1);
  const bool latin1 = have_locale && std::setlocale(LC_ALL, "") != nullptr;
  const int printable_in_latin1 = latin1 ? printable_high_bytes() : 0;
  const std::string codeset = latin1 ? adopt_terminal_locale() : "";
  const int printable_after = printable_high_bytes();
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  std::setlocale(LC_ALL, "C");
  std::filesystem::remove_all(folder);
  if (!latin1) GTEST_SKIP() << "localedef could not make a Latin-1 locale";
  EXPECT_GT(printable_in_latin1, 0) << "Latin-1 prints its letters";
  EXPECT_EQ(codeset, "ANSI_X3.4-1968");
  EXPECT_EQ(printable_after, 0);
}

}  // namespace
}  // namespace labdesk
