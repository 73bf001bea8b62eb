// A panel whose members fill every slot the catalogue is given: each member
// is read, though no 0 ends the list.
#include <gtest/gtest.h>

#include <vector>

#include "concheck_test.h"
#include "lablookup.h"

namespace {

using concheck_test::ConCheckTest;

// Both panels fill PROC_PANEL_CAPACITY slots and differ only in the last, 1 against 4. A scan that
// stopped one slot short would answer 2 for both.
TEST_F(ConCheckTest, APanelWithAFullMemberListIsScannedToItsEnd) {
  std::vector<uint16_t> plain(PROC_PANEL_CAPACITY, 1);
  std::vector<uint16_t> last_confidential = plain;
  last_confidential.back() = 4;
  host().procs.push_back({.procno = 20, .type = PROC_TYPE_PANEL, .members = plain});
  host().procs.push_back({.procno = 21, .type = PROC_TYPE_PANEL, .members = last_confidential});
  check_each_proc();
  EXPECT_EQ(CheckConProc(20, catalogue()), 2) << "no member confidential";
  EXPECT_EQ(CheckConProc(21, catalogue()), 1) << "the last member is";
}

// The leading 4 makes panel 21 confidential. Mode 2 then takes out 21 and both 3s, leaving 2 and
// 1; a member search that ran on past the full list could take out entries that are no members.
TEST_F(ConCheckTest, APanelWithAFullMemberListTakesOnlyItsMembersOut) {
  std::vector<uint16_t> members(PROC_PANEL_CAPACITY, 3);
  members.front() = 4;  // confidential
  host().procs.push_back({.procno = 21, .type = PROC_TYPE_PANEL, .members = members});
  check_each_proc();
  std::vector<uint32_t> list = {21, 2, 3, 1, 3, 0};
  EXPECT_EQ(ScreenProcList(list.data(), 6, catalogue(), nullptr, 0, 2), 0);
  EXPECT_EQ(list, (std::vector<uint32_t>{2, 1, 0, 0, 0, 0}));
}

}  // namespace
