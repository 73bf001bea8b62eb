// Names and texts a test writes into SQL of its own: quoted as the server
// reads them, so that a role named with a quote or a semicolon is that name.
#ifndef TESTS_PGTEST_SQL_QUOTING_H
#define TESTS_PGTEST_SQL_QUOTING_H

#include <string>
#include <string_view>

namespace pgtest {

// "name", a double quote inside doubled: an identifier (a role, a table).
std::string quoted_identifier(std::string_view name);

// 'text', a single quote inside doubled: a string literal.
std::string quoted_literal(std::string_view text);

}  // namespace pgtest

#endif
