// A fresh database's URI is the cluster's with the database replaced, in
// every URI form LABLOOKUP_TEST_PG may take.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "shared_cluster.h"

namespace {

TEST(UriWithDatabase, ReplacesOrAddsTheDatabaseAndKeepsTheRest) {
  struct Case {
    std::string uri;
    std::string expected;
  };
  // Covers a path to replace, an empty path, and no path at all. In the third case the first slash
  // after the scheme sits inside the query and must not be taken for the path; the last has a
  // query straight after the host.
  const Case cases[] = {
      {"postgresql:///postgres?host=/tmp/pg-a1&port=23456&user=postgres",
       "postgresql:///fresh?host=/tmp/pg-a1&port=23456&user=postgres"},
      {"postgresql:///?host=/tmp/pg-a1", "postgresql:///fresh?host=/tmp/pg-a1"},
      {"postgresql://?host=/tmp/pg-a1", "postgresql:///fresh?host=/tmp/pg-a1"},
      {"postgresql://db.example:5433/lab", "postgresql://db.example:5433/fresh"},
      {"postgres://me@db.example", "postgres://me@db.example/fresh"},
      {"postgresql://db.example?sslmode=disable", "postgresql://db.example/fresh?sslmode=disable"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pgtest::uri_with_database(c.uri, "fresh"), c.expected) << c.uri;
  }
}

TEST(UriWithDatabase, RefusesAKeywordConninfo) {
  // libpq accepts this keyword form, but it has no scheme to locate the database part by, so the
  // function throws instead of returning a mangled string.
  EXPECT_THROW(pgtest::uri_with_database("host=/tmp/pg-a1 dbname=postgres", "fresh"),
               std::invalid_argument);
}

}  // namespace
