// ModifyResultRecord over whole records compared byte for byte (every entry's
// 13 bytes differ, the slots a removal frees are zeroed so that no removed
// result stays readable, and 30 bytes behind the entries must stay
// untouched), and the trace it writes.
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
using concheck_test::Slot;
using fixture::TraceEntry;

// Puts records through ModifyResultRecord and compares the return value, the whole record, the
// error text and the trace with what the tables expect. Each test calls check_each_proc first,
// passing true where trace lines are read afterwards. The call log and the trace are shared state
// that grows with each call, so tests clear them where earlier calls would otherwise be counted
// in. Records are edited in place and are therefore built anew for each run.
struct Filter {
  const char* name;
  // Given apart from the slots, because it may be smaller: the row with a count of 0 still holds
  // one entry, which must survive unread.
  uint16_t count;
  std::vector<Slot> slots;
  // 3 on success, even when nothing was removed, and 0 on failure. A failed call may still have
  // shortened the record.
  int32_t result;
  uint16_t filtered_count;
  // Has as many slots as the input, with kFreed for each one given up, since the comparison covers
  // the whole buffer and not just the counted entries.
  std::vector<Slot> filtered;
  const char* error;  // nullptr: the text stays as it was
  // -1 leaves the calls unchecked; 0 could not serve for that, as it is a count some rows expect.
  int finds = -1;     // FindProc calls, when given
};

TEST_F(ConCheckTest, ModifyResultRecordCases) {
  // The letter tells entries of equal Procno apart. In the first row 4 'b', 5 'c' and 4 'e' go, so
  // the count falls from 6 to 3, the entries 'a', 'd' and 'f' close up in their old order and
  // three freed slots follow.
  const std::vector<Filter> filters = {
      {"a confidential proc in entries 1 and 4 goes at once; the walk goes on after entry 1",
       6,
       {{1, 'a'}, {4, 'b'}, {5, 'c'}, {3, 'd'}, {4, 'e'}, {6, 'f'}},
       3,
       3,
       {{1, 'a'}, {3, 'd'}, {6, 'f'}, kFreed, kFreed, kFreed},
       nullptr},
      {"a panel goes with its members behind and before it; the walk goes on after it",
       7,
       {{1, 'a'}, {3, 'b'}, {6, 'c'}, {15, 'd'}, {4, 'e'}, {5, 'f'}, {8, 'g'}},
       3,
       3,
       {{1, 'a'}, {6, 'c'}, {8, 'g'}, kFreed, kFreed, kFreed, kFreed},
       nullptr},
      {"a member behind the first confidential one is never looked up",
       5,
       {{6, 'a'}, {12, 'b'}, {1, 'c'}, {7, 'd'}, {2, 'e'}},
       3,
       2,
       {{6, 'a'}, {7, 'd'}, kFreed, kFreed, kFreed},
       nullptr},
      {"panels without a confidential member stay",
       4,
       {{10, 'a'}, {11, 'b'}, {14, 'c'}, {2, 'd'}},
       3,
       4,
       {{10, 'a'}, {11, 'b'}, {14, 'c'}, {2, 'd'}},
       nullptr},
      {"entries behind a Procno 0 are neither examined nor removed",
       5,
       {{1, 'a'}, {2, 'b'}, {0, 'c'}, {4, 'd'}, {5, 'e'}},
       3,
       5,
       {{1, 'a'}, {2, 'b'}, {0, 'c'}, {4, 'd'}, {5, 'e'}},
       nullptr,
       2},
      {"a count of 0", 0, {{4, 'a'}}, 3, 0, {{4, 'a'}}, nullptr, 0},
      {"a panel's members never match an entry of Procno 0",
       4,
       {{15, 'a'}, {1, 'b'}, {0, 'c'}, {7, 'd'}},
       3,
       3,
       {{1, 'b'}, {0, 'c'}, {7, 'd'}, kFreed},
       nullptr},
      {"an unknown member ahead of the first confidential one fails; earlier removals stay",
       4,
       {{4, 'a'}, {6, 'b'}, {13, 'c'}, {1, 'd'}},
       0,
       3,
       {{6, 'b'}, {13, 'c'}, {1, 'd'}, kFreed},
       "ModifyResultRecord(): proclist contains invalid procno [63]"},
      {"an unknown entry fails",
       3,
       {{1, 'a'}, {0xABCD, 'b'}, {4, 'c'}},
       0,
       3,
       {{1, 'a'}, {0xABCD, 'b'}, {4, 'c'}},
       "ModifyResultRecord(): Invalid Procno [ABCD]"},
  };
  check_each_proc();
  for (const Filter& f : filters) {
    // The cast gives both elements of the braced list one type; with a bare nullptr the element
    // type could not be deduced.
    for (ProcCatalog* const handle : {catalogue(), static_cast<ProcCatalog*>(nullptr)}) {
      const std::string run = std::string(f.name) + (handle ? ", caller's handle" : ", own handle");
      EXPECT_EQ(CheckConProc(0, nullptr), 0);  // leaves a text to keep or replace
      // Copied into a string, because the call under test may overwrite the text behind the
      // pointer.
      const std::string earlier = GetConCheckError();
      auto record = result_record(f.count, f.slots);
      calls().clear_log();
      EXPECT_EQ(ModifyResultRecord(record.data(), handle), f.result) << run;
      EXPECT_EQ(record, result_record(f.filtered_count, f.filtered)) << run;
      EXPECT_EQ(GetConCheckError(), f.error != nullptr ? std::string(f.error) : earlier) << run;
      if (f.finds >= 0) {
        EXPECT_EQ(calls().count("FindProc"), f.finds) << run;
      }
      // The caller's handle is open in both runs, so a count of 2 after a null run would mean the
      // library had left its own handle open.
      EXPECT_EQ(host().open_catalogues, 1) << run << ": only the caller's is open";
    }
  }
  EXPECT_TRUE(host().trace.empty()) << "tracing is off";
}

const TraceEntry kHeading = {"LIST ", "RESULT PROCS LIST"};
const TraceEntry kDashes = {"LIST ", "-----------------"};
const TraceEntry kRemoveHeading = {"removePanel()", "Panel Procs List"};

// Each number in a list line is followed by a space, the last one too, and an empty list gives an
// empty text.
TraceEntry list_line(const char* text) {
  return {"LIST ", text};
}
TraceEntry modify(const char* text) {
  return {"Modify", text};
}

struct Trace {
  const char* name;
  std::vector<Slot> slots;
  std::vector<TraceEntry> trace;
};

// Each removal logs the numbers to remove, then one "Removing" line per entry found, then the
// remaining list. In the second row the members 3, 5 and 2 are listed but only 3 is in the record,
// so only 3 is reported; panel 15 itself follows as a list of one.
TEST_F(ConCheckTest, ModifyResultRecordTraces) {
  const std::vector<Trace> traces = {
      {"one single procedure removed",
       {{65535, 'a'}, {4, 'b'}, {2, 'c'}},
       {kHeading,
        kDashes,
        list_line("65535 4 2 "),
        modify("Procs:: 65535"),
        modify("Procs:: 4"),
        modify("Procs Private:: 4"),
        kRemoveHeading,
        {"removePanel()", "4 "},
        modify("Removing: : 4"),
        kHeading,
        kDashes,
        list_line("65535 2 "),
        modify("Procs:: 2")}},
      {"a confidential panel and its member",
       {{15, 'a'}, {3, 'b'}},
       {kHeading,
        kDashes,
        list_line("15 3 "),
        modify("-- Panel:: 15"),
        modify("   Panel Confidential"),
        kRemoveHeading,
        {"removePanel()", "3 5 2 "},
        modify("Removing: : 3"),
        kHeading,
        kDashes,
        list_line("15 "),
        kRemoveHeading,
        {"removePanel()", "15 "},
        modify("Removing: : 15"),
        kHeading,
        kDashes,
        list_line("")}},
      {"a count of 0", {}, {kHeading, kDashes, list_line("")}},
  };
  check_each_proc(true);
  for (const Trace& t : traces) {
    host().trace.clear();
    auto record = result_record(static_cast<uint16_t>(t.slots.size()), t.slots);
    EXPECT_EQ(ModifyResultRecord(record.data(), catalogue()), 3) << t.name;
    EXPECT_EQ(host().trace, t.trace) << t.name;
  }
}

// The numbers of the lines under `tag` that hold numbers (not the headings).
std::vector<int> numbers_per_line(const std::vector<TraceEntry>& trace, const std::string& tag) {
  std::vector<int> counts;
  for (const TraceEntry& line : trace) {
    // Lines of numbers end in a space; the headings and the line of an empty list do not, so both
    // are skipped.
    if (line.tag != tag || line.text.empty() || line.text.back() != ' ') continue;
    // One space follows each number, so the spaces give the count: "3 5 2 " yields 3.
    counts.push_back(static_cast<int>(std::count(line.text.begin(), line.text.end(), ' ')));
  }
  return counts;
}

// The first line takes 26 numbers and later ones 25, so 60 entries give 26, 25 and 9, and the 59
// left after the removal give 26, 25 and 8.
TEST_F(ConCheckTest, LongListsAreTracedIn26Then25Numbers) {
  // 60 entries whose last is confidential, and a panel of the same 60 members.
  std::vector<Slot> slots;
  std::vector<uint16_t> members;
  for (uint16_t k = 0; k < 60; ++k) {
    const auto procno = static_cast<uint16_t>(1000 + k);
    slots.push_back({procno, static_cast<uint8_t>(k)});
    members.push_back(procno);
    host().procs.push_back({.procno = procno, .flags = k == 59 ? 4u : 0u});
  }
  host().procs.push_back({.procno = 20, .type = PROC_TYPE_PANEL, .members = members});
  check_each_proc(true);

  auto record = result_record(60, slots);
  EXPECT_EQ(ModifyResultRecord(record.data(), catalogue()), 3);
  // The record as it came, then after the last entry's removal.
  EXPECT_EQ(numbers_per_line(host().trace, "LIST "), (std::vector<int>{26, 25, 9, 26, 25, 8}));
  std::string first_line;
  for (int k = 0; k <= 25; ++k) first_line += std::to_string(1000 + k) + " ";
  // An assertion that stops the test, since the index below would otherwise run past a short
  // trace. Index 2 is the first line after the heading and the dashes.
  ASSERT_GE(host().trace.size(), 3u);
  EXPECT_EQ(host().trace[2], list_line(first_line.c_str()));

  host().trace.clear();
  // The record holds only the panel, which is confidential through its last member, 1059. None of
  // the 60 members is in the record, so they are traced without any being removed.
  record = result_record(1, {{20, 'p'}});
  EXPECT_EQ(ModifyResultRecord(record.data(), catalogue()), 3);
  EXPECT_EQ(record, result_record(0, {kFreed}));
  EXPECT_EQ(numbers_per_line(host().trace, "removePanel()"), (std::vector<int>{26, 25, 9, 1}))
      << "the members, then the panel itself";
}

// The null record must be refused before any catalogue lookup, even though a usable handle is
// passed.
TEST_F(ConCheckTest, ModifyResultRecordWithoutARecordFails) {
  check_each_proc();
  calls().clear_log();
  EXPECT_EQ(ModifyResultRecord(nullptr, catalogue()), 0);
  EXPECT_STREQ(GetConCheckError(), "ModifyResultRecord(): No result record");
  EXPECT_EQ(calls().count("FindProc"), 0);
}

}  // namespace
