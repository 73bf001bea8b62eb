// The PostgreSQL backend's rewritten texts: placeholders as the server
// numbers them, URIs as errors show them, and libpq's messages as a report's
// one line.
#include <gtest/gtest.h>

#include <string>

#include "host/store/postgresql/pg_text.h"

namespace {

using host::store::postgresql::numbered_parameters;
using host::store::postgresql::one_line_reason;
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

TEST(PgText, ReasonsBecomeOneLineWithoutRepeats) {
  const std::string lost =
      "server closed the connection unexpectedly\n"
      "\tThis probably means the server terminated abnormally\n"
      "\tbefore or while processing the request.\n";
  const std::string lost_line =
      "server closed the connection unexpectedly This probably means the server terminated "
      "abnormally before or while processing the request.";
  const struct {
    std::string message;
    std::string line;
  } cases[] = {
      {"ERROR:  relation \"x\" does not exist\n", "ERROR:  relation \"x\" does not exist"},
      {lost, lost_line},
      {lost + lost, lost_line},
      {"no connection to the server\n", "no connection to the server"},
      {"a\r\n\n  b \n", "a b"},
      {"same\nother\nsame\n", "same other"},
      {"\n \t\n", "no reason given"},
      {"", "no reason given"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(one_line_reason(c.message.c_str()), c.line) << c.message;
  }
  EXPECT_EQ(one_line_reason(nullptr), "no reason given");
}

}  // namespace
