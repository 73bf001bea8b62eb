// The PostgreSQL backend's rewritten texts: placeholders as the server
// numbers them, and URIs as errors show them.
#include <gtest/gtest.h>

#include "host/store/postgresql/pg_text.h"

namespace {

using host::store::postgresql::numbered_parameters;
using host::store::postgresql::uri_without_password;

TEST(PgText, PlaceholdersAreNumberedOutsideQuotesAndComments) {
  const struct {
    const char* sql;
    const char* translated;
  } cases[] = {
      {"SELECT a FROM t WHERE b = ?1 AND c > ?2", "SELECT a FROM t WHERE b = $1 AND c > $2"},
      {"VALUES (?10, ?2)", "VALUES ($10, $2)"},
      {"SELECT '?1', ?1", "SELECT '?1', $1"},
      {"SELECT 'it''s ?1', ?2", "SELECT 'it''s ?1', $2"},
      {"SELECT \"col?1\" FROM t WHERE x = ?1", "SELECT \"col?1\" FROM t WHERE x = $1"},
      {"SELECT ?1 -- not ?2\n, ?3", "SELECT $1 -- not ?2\n, $3"},
      {"SELECT /* ?1 */ ?2", "SELECT /* ?1 */ $2"},
      {"SELECT data ? 'key'", "SELECT data ? 'key'"},  // the operator, no number
      {"SELECT 'unterminated ?1", "SELECT 'unterminated ?1"},
      {"SELECT ?", "SELECT ?"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numbered_parameters(c.sql), c.translated) << c.sql;
  }
}

TEST(PgText, UrisLoseTheirPasswordsAndKeepTheRest) {
  const struct {
    const char* uri;
    const char* shown;
  } cases[] = {
      {"postgresql://lab:secret@db.example:5433/lab", "postgresql://lab@db.example:5433/lab"},
      {"postgres://lab:s%40c:ret@db.example/lab", "postgres://lab@db.example/lab"},
      {"postgresql://lab@db.example/lab", "postgresql://lab@db.example/lab"},
      {"postgresql:///lab?password=secret", "postgresql:///lab"},
      {"postgresql:///lab?host=/tmp&password=secret&port=5", "postgresql:///lab?host=/tmp&port=5"},
      {"postgresql://:secret@/lab?password=x", "postgresql://@/lab"},
      {"postgresql://db.example", "postgresql://db.example"},
      {"postgresql://u:p@h?sslmode=require", "postgresql://u@h?sslmode=require"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uri_without_password(c.uri), c.shown) << c.uri;
  }
}

}  // namespace
