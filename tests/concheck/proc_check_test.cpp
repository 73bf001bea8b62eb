// CheckConProc in a context that checks each procedure: single procedures,
// the panel rule and the failure texts, through a caller's handle and
// through one opened for the call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "concheck_test.h"
#include "lablookup.h"

namespace {

using concheck_test::ConCheckTest;

constexpr char kEarlierError[] = "CheckConProc(): Invalid Procno [0]";

struct Verdict {
  const char* name;
  int32_t procno;
  int32_t verdict;
  const char* error;  // nullptr: the text stays as it was
};

TEST_F(ConCheckTest, CheckConProcVerdicts) {
  const std::vector<Verdict> verdicts = {
      {"plain", 1, 2, nullptr},
      {"confidential", 4, 1, nullptr},
      {"only the low 16 bits count", 0x10004, 1, nullptr},
      {"a panel's own flag word is not read", 10, 2, nullptr},
      {"an empty panel", 11, 2, nullptr},
      {"a panel of plain members", 14, 2, nullptr},
      {"the scan stops at the first confidential member", 12, 1, nullptr},
      {"an unknown member ahead of it", 13, 0,
       "CheckConProc(): proclist contains invalid procno [63]"},
      {"not in the catalogue", 0x1ABCD, 0, "CheckConProc(): Invalid Procno [ABCD]"},
  };
  check_each_proc();
  ProcCatalog* const callers = catalogue();
  for (const Verdict& v : verdicts) {
    for (ProcCatalog* const handle : {callers, static_cast<ProcCatalog*>(nullptr)}) {
      const std::string run = std::string(v.name) + (handle ? ", caller's handle" : ", own handle");
      EXPECT_EQ(CheckConProc(0, nullptr), 0);  // leaves a text to keep or replace
      calls().clear_log();
      EXPECT_EQ(CheckConProc(v.procno, handle), v.verdict) << run;
      EXPECT_STREQ(GetConCheckError(), v.error != nullptr ? v.error : kEarlierError) << run;
      EXPECT_EQ(calls().count("OpenProcCatalog"), handle ? 0 : 1) << run;
      EXPECT_EQ(calls().count("CloseProcCatalog"), handle ? 0 : 1) << run;
      EXPECT_EQ(host().open_catalogues, 1) << run << ": only the caller's is open";
    }
  }
}

TEST_F(ConCheckTest, CheckConProcReadsOnlyWhatTheVerdictNeeds) {
  check_each_proc();
  ProcCatalog* const callers = catalogue();
  calls().clear_log();
  EXPECT_EQ(CheckConProc(12, callers), 1);
  // The panel's type, its members up to the first confidential one, never
  // the panel's own flags nor the member behind.
  EXPECT_EQ(calls().log(), (std::vector<std::string>{"FindProc", "GetProcType", "GetPanelProcs",
                                                     "FindProc", "GetProcFlags", "FindProc",
                                                     "GetProcFlags", "FindProc", "GetProcFlags"}));
}

}  // namespace
