// The stand-in host's store filled from hostcheck/stand-in/test-store.sql,
// on the test's backend (a SQLite file, or a database of the PostgreSQL test
// cluster), with the patients' name order keys made as labstore would.
#ifndef TESTS_HOSTCHECK_TEST_STORE_DATABASE_H
#define TESTS_HOSTCHECK_TEST_STORE_DATABASE_H

#include <string>

#include "temp_database.h"

namespace hostcheck_test {

// The test store's SQL script, as an integrator runs it.
std::string test_store_sql();

class TestStoreDatabase {
 public:
  TestStoreDatabase();
  const store_test::TempDatabase& database() const { return db_; }

 private:
  store_test::TempDatabase db_;
};

}  // namespace hostcheck_test

#endif
