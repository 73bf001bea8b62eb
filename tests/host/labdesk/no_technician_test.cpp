// Whether the configured store lets a run go on as no technician, asked in
// the process as the scripted login asks it: a store that cannot answer
// refuses, rather than letting nobody in.
#include "host/labdesk/no_technician.h"

#include <gtest/gtest.h>

#include <string>

#include "host/labdesk/session.h"
#include "temp_database.h"

namespace labdesk {
namespace {

TEST(NoTechnician, AStoreThatCannotTellRefuses) {
  store_test::TempDatabase database;
  database.exec("INSERT INTO passwds (tech_code, name) VALUES ('BEN1', 'Ben')");
  std::string error;
  const auto session = Session::open(database.path(), 0x2F, error);
  ASSERT_NE(session, nullptr) << error;
  EXPECT_EQ(no_technician_refusal(), "") << "no password anywhere";

  // The switches gone after the open's check, as the owner might take them.
  database.exec_raw("DROP TABLE owner_switch");
  const std::string refusal = no_technician_refusal();
  EXPECT_NE(refusal.find("the store cannot tell whether it allows it"), std::string::npos)
      << refusal;
  EXPECT_NE(refusal.find("owner_switch"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace labdesk
