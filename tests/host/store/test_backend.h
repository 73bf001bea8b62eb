// Which backend the store's tests run on: one of those registered for them
// (lablookup_add_test_backend, cmake/ProjectDefaults.cmake) as
// LABLOOKUP_TEST_BACKEND names it, or SQLite files when it names none. CTest
// registers the suites that run on every backend once more for each.
#ifndef TESTS_HOST_STORE_TEST_BACKEND_H
#define TESTS_HOST_STORE_TEST_BACKEND_H

#include <string>

namespace store_test {

// "sqlite", or the registered name LABLOOKUP_TEST_BACKEND gives; a name no
// backend is registered by fails the test run at its start.
const std::string& test_backend();

// true when this process's tests run on PostgreSQL.
bool on_postgresql();

}  // namespace store_test

#endif
