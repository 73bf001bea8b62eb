// `labdesk lookup ... --screen` over accented names: the screen's host bytes
// printed in the locale's codeset, valid UTF-8 in a UTF-8 locale and
// transliterated ASCII in the C locale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/text/host_charset.h"
#include "labdesk_run.h"
#include "temp_database.h"

namespace {

// UTF-8 in the database, as every text the store keeps.
constexpr const char* kData = R"sql(
INSERT INTO id_format (kind, width, justification) VALUES ('patient', 8, 0), ('sample', 10, 3);
INSERT INTO patient (unique_id, pid, last_name, first_name) VALUES
  (1, '00000001', 'Müller', 'Jürgen'), (2, '00000002', 'Miller', 'Jason');
)sql";

// Whether `text` is valid UTF-8: iconv replaces every invalid byte.
bool valid_utf8(const std::string& text) {
  const host::text::Converter check("UTF-8", "UTF-8", '\x01');
  return check.convert(text) == text;
}

class ScriptedCharset : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = std::make_unique<store_test::TempDatabase>();
    database_->exec(kData);
  }

  test_support::ProgramOutcome names_screen(const std::string& locale) const {
    const std::vector<std::string> arguments = {
        "lookup", "patient-name", "--db", database_->path(), "--context", "2F",      "--tech",
        "",       "--text",       "m",    "--keys",          "Esc",       "--screen"};
    return labdesk_test::run_labdesk(database_->directory() / "data", arguments, "", locale);
  }

  std::unique_ptr<store_test::TempDatabase> database_;
};

TEST_F(ScriptedCharset, AccentedNamesPrintAsValidUtf8InAUtf8Locale) {
  const test_support::ProgramOutcome run = names_screen("C.UTF-8");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(valid_utf8(run.out)) << run.out;
  EXPECT_TRUE(run.shows("00000001 Müller, Jürgen")) << run.out;
  EXPECT_TRUE(run.shows("00000002 Miller, Jason")) << run.out;
}

TEST_F(ScriptedCharset, AccentedNamesPrintTransliteratedInTheCLocale) {
  const test_support::ProgramOutcome run = names_screen("C");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.shows("00000001 Muller, Jurgen")) << run.out;
  for (const char byte : run.out) {
    ASSERT_LT(static_cast<unsigned char>(byte), 0x80u) << run.out;
  }
}

}  // namespace
