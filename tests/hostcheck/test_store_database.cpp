/*
 * Reads the test store's SQL script from a path fixed at build time and runs it on a temporary
 * database during construction.
 */
#include "test_store_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace hostcheck_test {

std::string test_store_sql() {
  std::ifstream file(HOSTCHECK_TEST_STORE_SQL);
  EXPECT_TRUE(file) << "cannot read " << HOSTCHECK_TEST_STORE_SQL;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TestStoreDatabase::TestStoreDatabase() {
  db_.exec(test_store_sql());
}

}  // namespace hostcheck_test
