// What --list and --list-store print: the contract tables of hostapi/ and
// the test store's content (test_store.h), one table each.
#ifndef HOSTCHECK_LISTINGS_H
#define HOSTCHECK_LISTINGS_H

#include <vector>

#include "hostcheck/text_table.h"

namespace hostcheck {

// One table a host library, every promise a row.
std::vector<TextTable> contract_tables();
// One table a kind of record the test store holds, and the ID formats.
std::vector<TextTable> test_store_tables();

// The tables one after another, a blank line between.
std::string listing(const std::vector<TextTable>& tables, bool as_markdown);

}  // namespace hostcheck

#endif
