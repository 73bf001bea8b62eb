// A panel whose members fill every slot the catalogue is given: each member
// is read, though no 0 ends the list, and a list without a 0 may have been
// cut, so the panel counts as holding a confidential member.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "concheck_test.h"
#include "lablookup.h"

namespace {

using concheck_test::ConCheckTest;
using concheck_test::kFreed;
using concheck_test::result_record;
using fixture::TraceEntry;

constexpr uint16_t kPanel = 20;

TEST_F(ConCheckTest, APanelWithAFullMemberListIsScannedToItsEnd) {
  std::vector<uint16_t> plain(PROC_PANEL_CAPACITY, 1);
  std::vector<uint16_t> last_confidential = plain;
  last_confidential.back() = 4;
  std::vector<uint16_t> last_unknown = plain;
  last_unknown.back() = 99;
  host().procs.push_back({.procno = 20, .type = PROC_TYPE_PANEL, .members = plain});
  host().procs.push_back({.procno = 21, .type = PROC_TYPE_PANEL, .members = last_confidential});
  host().procs.push_back({.procno = 22, .type = PROC_TYPE_PANEL, .members = last_unknown});
  check_each_proc();
  EXPECT_EQ(CheckConProc(20, catalogue()), 1) << "no member confidential, but no 0 ends the list";
  EXPECT_EQ(CheckConProc(21, catalogue()), 1) << "the last member is";
  EXPECT_EQ(CheckConProc(22, catalogue()), 0) << "the last member is read, and unknown";
  EXPECT_STREQ(GetConCheckError(), "CheckConProc(): proclist contains invalid procno [63]");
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

struct PanelSize {
  const char* name;
  std::size_t members;  // the first ones plain (Procno 1), then `last`
  uint16_t last;
  int32_t verdict;
};

// A panel of `size.members` members whose last is `size.last`.
std::vector<uint16_t> members_of(const PanelSize& size) {
  std::vector<uint16_t> members(size.members, 1);
  members.back() = size.last;
  return members;
}

// The in-memory catalogue gives a longer panel's first 1000 members and
// answers 0, as a host that fills every slot does.
TEST_F(ConCheckTest, PanelsAroundTheMemberCapacityInEachOperation) {
  const std::vector<PanelSize> sizes = {
      {"999 plain members: a 0 ends the list", 999, 1, 2},
      {"999 members, the last confidential", 999, 4, 1},
      {"1000 plain members fill every slot: the list may have been cut", 1000, 1, 1},
      {"1001 plain members", 1001, 1, 1},
      {"1001 members, the confidential one past the slots", 1001, 4, 1},
      {"1000 members, the last unknown: an unreadable member still fails", 1000, 99, 0},
  };
  check_each_proc(true);
  for (const PanelSize& size : sizes) {
    host().procs.push_back(
        {.procno = kPanel, .type = PROC_TYPE_PANEL, .members = members_of(size)});
    const bool hidden = size.verdict == 1;
    const bool failed = size.verdict == 0;
    EXPECT_EQ(CheckConProc(kPanel, catalogue()), size.verdict) << size.name;

    // Entry 1 (Procno 2) is no member; entry 2 (Procno 1) is one.
    const std::vector<uint32_t> list = {kPanel, 2, 1, 0, 0};
    const std::vector<uint32_t> screened[] = {list, {2, 1, 0, 0, 0}, {2, 0, 0, 0, 0}};
    for (const int32_t panel_mode : {1, 2}) {
      std::vector<uint32_t> screening = list;
      EXPECT_EQ(ScreenProcList(screening.data(), 5, catalogue(), nullptr, 0, panel_mode),
                failed ? 1 : 0)
          << size.name << ", panel mode " << panel_mode;
      EXPECT_EQ(screening, screened[hidden ? panel_mode : 0])
          << size.name << ", panel mode " << panel_mode;
    }

    host().trace.clear();
    auto record = result_record(3, {{kPanel, 'a'}, {2, 'b'}, {1, 'c'}});
    const auto untouched = record;
    EXPECT_EQ(ModifyResultRecord(record.data(), catalogue()), failed ? 0 : 3) << size.name;
    // The panel goes with every entry of its members.
    EXPECT_EQ(record, hidden ? result_record(1, {{2, 'b'}, kFreed, kFreed}) : untouched)
        << size.name;
    const TraceEntry confidential = {"Modify", "   Panel Confidential"};
    EXPECT_EQ(std::count(host().trace.begin(), host().trace.end(), confidential), hidden ? 1 : 0)
        << size.name << ": traced as a confidential panel";
    host().procs.pop_back();
  }
}

}  // namespace
