// The CHECK clauses of a table's SQL and two ways to compare them: word for
// word, and by what any server's rewriting of an expression keeps (the
// columns it names and the constants in it).
#ifndef HOST_STORE_SQL_CHECK_CLAUSES_H
#define HOST_STORE_SQL_CHECK_CLAUSES_H

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "labhost/store_export.h"

namespace host::store {

// The expression of each CHECK (...) in `create_table`, as it is written
// there ("length(pid) BETWEEN 1 AND 20"), in order.
LABHOST_STORE_API std::vector<std::string> check_expressions(std::string_view create_table);

// `expression` token by token, one blank between tokens, names without their
// quotes and in lower case, strings and numbers as written: the same for two
// spellings SQLite treats alike.
LABHOST_STORE_API std::string normalised_expression(std::string_view expression);

// The names among `columns` that `sql` uses (lower case).
LABHOST_STORE_API std::set<std::string> columns_named(std::string_view sql,
                                                      const std::set<std::string>& columns);

// "columns a, b; constants 1, 20": the columns a check names and every
// constant in `sql` (strings without quotes, numbers with their sign,
// whatever cast follows), sorted. PostgreSQL shows a check it
// keeps rewritten ("(length(pid) >= 1) AND (length(pid) <= 20)"), which keeps
// these.
LABHOST_STORE_API std::string check_signature(const std::set<std::string>& columns,
                                              std::string_view sql);

}  // namespace host::store

#endif
