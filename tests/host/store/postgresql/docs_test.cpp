// docs/host-database.md shows the PostgreSQL schema, the login's functions
// and the roles script an administrator copies: they must be the ones the
// code runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/store/postgresql/login_functions.h"
#include "host/store/postgresql/roles.h"
#include "host/store/postgresql/schema.h"

namespace {

// Cuts from the PostgreSQL heading to the end of the document, later sections included. An
// unreadable file and a missing heading both come back as the empty string, which the test asserts
// against.
std::string postgresql_section() {
  std::ifstream file(HOST_DATABASE_DOC);
  std::stringstream text;
  text << file.rdbuf();
  const std::string doc = text.str();
  const std::size_t start = doc.find("\n## PostgreSQL\n");
  return start == std::string::npos ? "" : doc.substr(start);
}

// Removes one newline at most; a second would stay.
std::string without_leading_newline(std::string text) {
  if (!text.empty() && text.front() == '\n') text.erase(0, 1);
  return text;
}

TEST(PostgresqlDocsTest, ShowTheSchemaTheLoginAndTheRolesScriptWordForWord) {
  const std::string section = postgresql_section();
  ASSERT_NE(section, "") << HOST_DATABASE_DOC << " has no PostgreSQL section";
  using namespace host::store::postgresql;
  for (const std::string& script :
       {without_leading_newline(schema_sql()), std::string(login_functions_sql()),
        without_leading_newline(roles_psql_script())}) {
    EXPECT_NE(section.find("```sql\n" + script + "```\n"), std::string::npos) << script;
  }
}

}  // namespace
