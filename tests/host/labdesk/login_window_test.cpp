// The login window on the headless screen: Enter with no code typed asks for
// one and is no attempt, so it never counts towards a code's throttle; and
// it never lets "no technician" in, whatever the owner's switches say: the
// desk always runs as a technician of the file.
#include <gtest/gtest.h>

#include <string>

#include "host/labdesk/login.h"
#include "host/labdesk/session.h"
#include "host/screen/screen_control.h"
#include "host/store/shared_connection.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "screen_testing/screen_hooks.h"
#include "temp_database.h"

namespace labdesk {
namespace {

TEST(LoginWindow, EnterWithNoCodeAsksForOneAndCountsNothing) {
  struct Case {
    const char* name;
    const char* technicians;  // SQL as the owner
  };
  const Case cases[] = {
      {"a password set",
       "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES ('ANNA', 'Anna', 0, "
       "'$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaA')"
       ";"},
      {"a password set, no technician allowed by the owner",
       "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES ('ANNA', 'Anna', 0, "
       "'$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaA');"
       "INSERT INTO owner_switch (name, value) VALUES ('allow-no-technician', 'on');"},
      {"no password anywhere", "INSERT INTO passwds (tech_code, name) VALUES ('BEN1', 'Ben');"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_test::TempDatabase database;
    database.exec(c.technicians);
    std::string error;
    const auto session = Session::open(database.path(), 0x2F, error);
    ASSERT_NE(session, nullptr) << error;
    host::screen::HeadlessDriver& driver = host::screen::use_headless();
    // More than the failures that would throttle a code, had they been attempts.
    for (int i = 0; i < 8; ++i) driver.push_key(TS_KEY_ENTER);
    EXPECT_FALSE(ask_login(*session, std::nullopt).has_value());
    EXPECT_NE(driver.last_wait_text().find(" Type a technician code "), std::string::npos)
        << driver.last_wait_text();
    EXPECT_EQ(database.value("SELECT count(*) FROM login_throttle"), "0");
    host::screen::reset();
  }
}

}  // namespace
}  // namespace labdesk
