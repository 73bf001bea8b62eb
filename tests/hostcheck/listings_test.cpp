// The listings: every promise and every test-store row, plainly and as
// markdown.
#include <gtest/gtest.h>

#include <string>

#include "hostcheck/listings.h"
#include "hostcheck/promises.h"
#include "hostcheck/test_store.h"

namespace {

// Steps from one line start to the next and compares only there, so a match in the middle of a
// line is not counted.
std::size_t lines_starting(const std::string& text, const std::string& start) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (text.compare(at, start.size(), start) == 0) ++count;
    // Without this stop, npos + 1 would wrap to 0 and the walk would begin again for ever. Text
    // that ends in a newline leaves by the loop condition instead, with the position equal to the
    // size.
    if (text.find('\n', at) == std::string::npos) break;
  }
  return count;
}

TEST(TextTable, PadsColumnsAndEscapesMarkdownPipes) {
  const hostcheck::TextTable table{"T", {"a", "bb"}, {{"xyz", "1|2"}, {"", "3"}}};
  // A column is as wide as its longest cell plus two spaces: "xyz" makes the first one 5 wide, so
  // "a" gets four spaces and the empty cell five. The last column is not padded.
  EXPECT_EQ(hostcheck::plain_text(table), "T\na    bb\nxyz  1|2\n     3\n");
  EXPECT_EQ(hostcheck::markdown(table),
            "**T**\n\n| a | bb |\n|---|---|\n| xyz | 1\\|2 |\n|  | 3 |\n");
}

TEST(Listings, TheContractListsEveryPromiseOnce) {
  const std::string plain = hostcheck::listing(hostcheck::contract_tables(), false);
  const std::string table = hostcheck::listing(hostcheck::contract_tables(), true);
  for (const hostcheck::Promise& row : hostcheck::promises()) {
    const std::string id(row.id);
    // The two spaces of the column gap end the ID, so "sample_step" does not also count the line
    // of "sample_step_after_failed_move".
    EXPECT_EQ(lines_starting(plain, id + "  "), 1u) << id;
    EXPECT_EQ(lines_starting(table, "| " + id + " | " + std::string(row.operation) + " | "), 1u)
        << id;
    EXPECT_NE(plain.find(row.if_not), std::string::npos) << id;
  }
}

TEST(Listings, TheTestStoreListsEveryRecord) {
  const std::string table = hostcheck::listing(hostcheck::test_store_tables(), true);
  for (const auto& patient : hostcheck::test_store::kPatients) {
    EXPECT_EQ(lines_starting(table, "| " + std::to_string(patient.unique) + " | " +
                                        std::string(patient.pid) + " | "),
              1u);
  }
  for (const auto& sample : hostcheck::test_store::kSamples) {
    EXPECT_EQ(lines_starting(table, "| " + std::to_string(sample.unique) + " | " +
                                        std::string(sample.id) + " | "),
              1u);
  }
  EXPECT_NE(table.find("| 104 | LIPID | Lipid panel | yes | no | 105, 106 |"), std::string::npos);
  EXPECT_NE(table.find("| sample | 10 | 3 (as typed) |"), std::string::npos);
}

}  // namespace
