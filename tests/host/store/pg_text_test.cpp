// The PostgreSQL backend's rewritten texts: placeholders as the server
// numbers them, and libpq's messages as a report's one line.
#include <gtest/gtest.h>

#include <string>

#include "host/store/postgresql/pg_text.h"

namespace {

using host::store::postgresql::numbered_parameters;
using host::store::postgresql::one_line_reason;

// Feeds literal texts to the two rewriting functions and compares whole results, with no server
// needed. A placeholder keeps its own number, so ?10 becomes $10, while a ? with no digit after it
// stays as it is. Text after an unclosed quote counts as quoted to the end.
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

TEST(PgText, ReasonsBecomeOneLineWithoutRepeats) {
  // Shaped as libpq reports a lost connection: several lines, the later ones indented by a tab.
  const std::string lost =
      "server closed the connection unexpectedly\n"
      "\tThis probably means the server terminated abnormally\n"
      "\tbefore or while processing the request.\n";
  const std::string lost_line =
      "server closed the connection unexpectedly This probably means the server terminated "
      "abnormally before or while processing the request.";
  const struct {
    std::string message;
    // Lines are trimmed and joined by one space, blank ones dropped, but spaces inside a line
    // stay, as after "ERROR:". A repeat goes even when it is not adjacent: same, other, same gives
    // "same other".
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
  // Null is tried apart from the table, whose std::string messages cannot hold it.
  EXPECT_EQ(one_line_reason(nullptr), "no reason given");
}

}  // namespace
