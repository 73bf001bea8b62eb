// ScreenProcList over lists of 32-bit entries whose high halves must travel
// with their Procnos: removals, panels in both modes, full lists, the final
// report, and refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "concheck_test.h"
#include "lablookup.h"

namespace {

using concheck_test::ConCheckTest;

// An entry: a Procno with a status of the sample store's in the high half.
constexpr uint32_t P(uint16_t procno, uint16_t status) {
  // P(4, 2) is 0x00020004. The screening must classify by the low half yet move whole entries, so
  // the statuses show where each entry that stays came from.
  return static_cast<uint32_t>(status) << 16 | procno;
}

// `screened` covers the whole capacity, slots behind the closing 0 included, since a removal moves
// them too.
struct Screen {
  const char* name;
  std::vector<uint32_t> list;  // its size is the capacity
  int32_t final_report;
  int32_t panel_mode;
  int32_t result;
  std::vector<uint32_t> screened;
  const char* message = "";
  const char* error = nullptr;  // checked when given
};

// Each removal moves the rest of the list up by one and leaves the last slot as it was. In the
// first row the Procnos {1, 4, 5, 2, 3, 0, 7, 8} become {1, 5, 2, 3, 0, 7, 8, 8} and then {1, 2,
// 3, 0, 7, 8, 8, 8}. The walk must look at the same position again after a removal, or 5 would be
// passed over.
TEST_F(ConCheckTest, ScreenProcListCases) {
  // In a full list with no 0 the last slot cannot be emptied this way, as moving up would leave
  // its entry in place. The rows where such an entry must go expect 1, and removals made before it
  // stay.
  const std::vector<Screen> screens = {
      {"confidential entries at positions 2 and 3",
       {P(1, 1), P(4, 2), P(5, 3), P(2, 4), P(3, 5), 0, P(7, 6), P(8, 7)},
       0,
       1,
       0,
       {P(1, 1), P(2, 4), P(3, 5), 0, P(7, 6), P(8, 7), P(8, 7), P(8, 7)}},
      {"the final report refuses at the first confidential entry",
       {P(1, 1), P(4, 2), P(2, 3), 0},
       1,
       1,
       1,
       {P(1, 1), P(4, 2), P(2, 3), 0},
       "[l_sampat] Confidential proc in final report",
       "ScreenProcList(): Confidential proc [4] in final report"},
      {"a final-report flag with only high bits is no flag",
       {P(1, 1), P(4, 2), P(2, 3), 0},
       0x100,
       1,
       0,
       {P(1, 1), P(2, 3), 0, 0}},
      {"panel mode 2: the members go wherever they stand",
       {P(3, 1), P(1, 2), P(6, 3), P(7, 4), P(15, 5), P(4, 6), P(9, 7), P(2, 8), P(5, 9), 0,
        P(77, 10)},
       0,
       2,
       0,
       {P(1, 2), P(6, 3), P(7, 4), P(9, 7), 0, P(77, 10), P(77, 10), P(77, 10), P(77, 10),
        P(77, 10), P(77, 10)}},
      {"panel mode 2: a member just before the panel keeps the walk in step",
       {P(1, 1), P(3, 2), P(15, 3), P(4, 4), P(9, 5), 0},
       0,
       2,
       0,
       {P(1, 1), P(9, 5), 0, 0, 0, 0}},
      {"panel mode 1: members stay unless confidential themselves",
       {P(3, 1), P(1, 2), P(6, 3), P(7, 4), P(15, 5), P(4, 6), P(9, 7), P(2, 8), P(5, 9), 0,
        P(77, 10)},
       0,
       1,
       0,
       {P(3, 1), P(1, 2), P(6, 3), P(7, 4), P(9, 7), P(2, 8), 0, P(77, 10), P(77, 10), P(77, 10),
        P(77, 10)}},
      {"a full list is walked to its capacity; its last slot keeps its entry",
       {P(10, 1), P(11, 2), P(14, 3), P(4, 4), P(2, 5)},
       0,
       2,
       0,
       {P(10, 1), P(11, 2), P(14, 3), P(2, 5), P(2, 5)}},
      {"a full list whose last entry must go is refused, not walked for ever",
       {P(1, 1), P(5, 2), P(4, 3)},
       0,
       1,
       1,
       {P(1, 1), P(4, 3), P(4, 3)},
       "",
       "ScreenProcList(): Proc [4] cannot be taken out of a full list"},
      {"panel mode 2: a panel in the last slot of a full list is refused",
       {P(1, 1), P(15, 2)},
       0,
       2,
       1,
       {P(1, 1), P(15, 2)},
       "",
       "ScreenProcList(): Proc [F] cannot be taken out of a full list"},
      {"panel mode 2: a member left in the last slot of a full list is refused",
       {P(15, 1), P(1, 2), P(2, 3)},
       0,
       2,
       1,
       {P(1, 2), P(2, 3), P(2, 3)},
       "",
       "ScreenProcList(): Proc [2] cannot be taken out of a full list"},
      {"an entry that cannot be classified refuses; earlier removals stay",
       {P(4, 1), P(1, 2), P(0xABCD, 3), P(2, 4), 0},
       0,
       1,
       1,
       {P(1, 2), P(0xABCD, 3), P(2, 4), 0, 0},
       "",
       "CheckConProc(): Invalid Procno [ABCD]"},
  };
  check_each_proc();
  for (const Screen& s : screens) {
    // Both ways of getting a catalogue must give the same lists and texts; with a null handle one
    // is opened and closed within the call.
    for (ProcCatalog* const handle : {catalogue(), static_cast<ProcCatalog*>(nullptr)}) {
      const std::string run = std::string(s.name) + (handle ? ", caller's handle" : ", own handle");
      std::vector<uint32_t> list = s.list;
      // Exactly the 45 bytes promised, so that writing a 46th is caught.
      auto message = std::make_unique<char[]>(45);
      // No terminator stands in the buffer beforehand, so an empty message is found only if the
      // call wrote one.
      std::memset(message.get(), 'x', 45);
      EXPECT_EQ(ScreenProcList(list.data(), static_cast<int32_t>(list.size()), handle,
                               message.get(), s.final_report, s.panel_mode),
                s.result)
          << run;
      EXPECT_EQ(list, s.screened) << run;
      EXPECT_STREQ(message.get(), s.message) << run;
      // Where a row gives no text, the error is not compared, since it may be left from an earlier
      // run.
      if (s.error != nullptr) {
        EXPECT_STREQ(GetConCheckError(), s.error) << run;
      }
      EXPECT_EQ(host().open_catalogues, 1) << run << ": only the caller's is open";
    }
  }
}

// Capacity 2 covers only P(4, 1) and P(1, 2). The first goes, the second moves up and its copy
// stays in the last slot; the two confidential entries behind must not move, though the vector
// holds them.
TEST_F(ConCheckTest, ScreenProcListTakesNothingBeyondItsCapacity) {
  check_each_proc();
  std::vector<uint32_t> list = {P(4, 1), P(1, 2), P(4, 3), P(4, 4)};
  EXPECT_EQ(ScreenProcList(list.data(), 2, catalogue(), nullptr, 0, 1), 0);
  EXPECT_EQ(list, (std::vector<uint32_t>{P(1, 2), P(1, 2), P(4, 3), P(4, 4)}));
  EXPECT_EQ(ScreenProcList(nullptr, 0, catalogue(), nullptr, 0, 1), 0) << "nothing to screen";
  EXPECT_EQ(ScreenProcList(nullptr, 3, catalogue(), nullptr, 0, 1), 1) << "no list to screen";
}

TEST_F(ConCheckTest, ScreenProcListRefusalsWithoutAMessageOrACatalogue) {
  check_each_proc();
  std::vector<uint32_t> list = {P(1, 1), P(4, 2), 0};
  EXPECT_EQ(ScreenProcList(list.data(), 3, catalogue(), nullptr, 1, 1), 1)
      << "a final report is refused with no message buffer to write";
  // A catalogue is opened only for a null handle, so the next call passes one to meet this fault.
  // The list must come back whole, with the confidential 4 still in it.
  calls().fail_call("OpenProcCatalog", 1);
  EXPECT_EQ(ScreenProcList(list.data(), 3, nullptr, nullptr, 0, 1), 1);
  EXPECT_STREQ(GetConCheckError(), "ScreenProcList(): Could not get procs handle");
  EXPECT_EQ(list, (std::vector<uint32_t>{P(1, 1), P(4, 2), 0}));
  EXPECT_EQ(host().open_catalogues, 1) << "only the caller's is open";
}

}  // namespace
