// A query reads a column as the same UTF-8 text whatever the database's
// encoding and the column's type.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "host/store/sqlite/sqlite_statement.h"

namespace {

using host::store::Query;
using host::store::SqliteStatement;

TEST(QueryText, ReadsEveryEncodingAndTypeAsUtf8Text) {
  struct Case {
    const char* encoding;
    const char* value;  // SQL
    std::string text;
  };
  // NULL and '' both read as "". The blob has a NUL as its third byte, so its expected text is
  // given the length 4; otherwise it would end after "AB".
  const Case cases[] = {
      {"UTF-8", "'Zo\u00eb'", "Zo\u00eb"},
      {"UTF-16le", "'Zo\u00eb'", "Zo\u00eb"},
      {"UTF-16be", "'Zo\u00eb'", "Zo\u00eb"},
      {"UTF-8", "42", "42"},
      {"UTF-16le", "42", "42"},
      {"UTF-8", "NULL", ""},
      {"UTF-8", "''", ""},
      {"UTF-8", "x'41420043'", std::string("AB\0C", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.encoding) + " " + c.value);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    // Declared before the statement and the query, so it is destroyed after them: sqlite3_close
    // refuses a connection that still has an unfinalized statement.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    const std::string setup = std::string("PRAGMA encoding = '") + c.encoding +
                              "'; CREATE TABLE t (v); INSERT INTO t VALUES (" + c.value + ");";
    ASSERT_EQ(sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(host::store::stores_texts_in_utf8(raw), std::string(c.encoding) == "UTF-8");
    SqliteStatement statement(raw, "SELECT v FROM t", host::store::stores_texts_in_utf8(raw));
    Query query(statement);
    ASSERT_TRUE(query.step());
    EXPECT_EQ(query.text(0), c.text);
    // Filled beforehand, so that text_into is caught if it appends or leaves the old end standing,
    // also for the empty values.
    std::string into = "longer than any value read here";
    query.text_into(0, into);
    EXPECT_EQ(into, c.text);
  }
}

}  // namespace
