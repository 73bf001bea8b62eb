// --list: the rows of promises(), grouped by their host library.
#include <string>

#include "hostcheck/listings.h"
#include "hostcheck/promises.h"

namespace hostcheck {

// Starts a table each time the library changes while walking the rows, and joins finished tables
// into one string as Markdown or plain text.
std::vector<TextTable> contract_tables() {
  std::vector<TextTable> tables;
  for (const Promise& row : promises()) {
    // Only the last table is compared, so a library's rows must be adjacent: A, B, A would give
    // two tables titled A.
    if (tables.empty() || tables.back().title != row.library) {
      tables.push_back({std::string(row.library),
                        {"Promise", "Operation", "Situation", "Expected", "If not"},
                        {}});
    }
    tables.back().rows.push_back({std::string(row.id), std::string(row.operation),
                                  std::string(row.situation), std::string(row.expected),
                                  std::string(row.if_not)});
  }
  return tables;
}

std::string listing(const std::vector<TextTable>& tables, bool as_markdown) {
  std::string text;
  for (const TextTable& table : tables) {
    if (!text.empty()) text += '\n';
    text += as_markdown ? markdown(table) : plain_text(table);
  }
  return text;
}

}  // namespace hostcheck
