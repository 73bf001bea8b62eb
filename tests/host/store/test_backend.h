// Which backend the store's tests run on: SQLite files, or databases on the
// run's throwaway PostgreSQL cluster when LABLOOKUP_TEST_BACKEND says
// postgresql (CTest registers the suites that run on both a second time so).
#ifndef TESTS_HOST_STORE_TEST_BACKEND_H
#define TESTS_HOST_STORE_TEST_BACKEND_H

namespace store_test {

// true when this process's tests run on PostgreSQL; fails the test run
// (at its start) when asked for PostgreSQL in a build without it.
bool on_postgresql();

}  // namespace store_test

#endif
