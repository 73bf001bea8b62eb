// Fault sweeps: every host call of an operation failed in turn, once and
// from then on. Each run must answer as the first failed call that matters
// decides, close what it opened, and set a borrowed record area back.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "concheck/concheck.h"
#include "concheck_test.h"
#include "lablookup.h"

namespace {

using concheck_test::ConCheckTest;
using concheck_test::kFreed;
using concheck_test::kSiteByTechnician;
using concheck_test::kSiteWithRight;
using concheck_test::result_record;
using concheck_test::TechCode;

// The host calls of a run without faults, in order, each with the error
// text its failure leads to; nullptr: the run goes on as if it had not failed.
struct ScriptedCall {
  std::string operation;
  const char* failure = nullptr;
};
using Script = std::vector<ScriptedCall>;

// TraceLine's result is never used, so it is left out of the scripts.
constexpr char kTraceLine[] = "TraceLine";

// Works out what each faulted run must answer: a test writes down the calls of its clean run, and
// the expected result follows from which of those calls failed. The order of a script matters
// twice, for matching the n-th call of one name and for comparing the clean run's log.
class FaultSweep : public ConCheckTest {
 protected:
  // The failure text of the first failed call that decides the run; nullptr
  // when none does. Calls up to that one follow the script.
  const char* deciding_failure(const Script& script) {
    // The first fault with a text decides. If all calls fail from CloseSiteDirectory on in the
    // first script below, that close and GetFilePath are passed over, and the open of the file,
    // the first RecordCall, gives the text.
    for (const auto& injected : calls().injected_calls()) {
      if (injected.operation == kTraceLine) continue;
      int seen = 0;
      const ScriptedCall* scripted = nullptr;
      for (const ScriptedCall& call : script) {
        // Counts only calls of the same name: the second RecordCall matches the second RecordCall
        // entry, whatever stands between them.
        if (call.operation == injected.operation && ++seen == injected.nth) scripted = &call;
      }
      if (scripted == nullptr) {
        ADD_FAILURE() << injected.operation << " call " << injected.nth << " is not in the script";
        return nullptr;
      }
      if (scripted->failure != nullptr) return scripted->failure;
    }
    return nullptr;
  }

  // The run without faults made exactly the scripted calls.
  void expect_script(const Script& script, const std::string& run) {
    // A fault can end the run early, so only a run in which none struck is held to the full
    // script.
    if (calls().injected() != 0) return;
    std::vector<std::string> scripted;
    for (const ScriptedCall& call : script) scripted.push_back(call.operation);
    std::vector<std::string> made;
    for (const std::string& call : calls().log()) {
      if (call != kTraceLine) made.push_back(call);
    }
    EXPECT_EQ(made, scripted) << run;
  }

  // Sweeps `operation`: on a deciding failure it must answer `failed` with
  // that failure's text, else `succeeded`.
  void sweep(const Script& script, int32_t succeeded, int32_t failed,
             const std::function<int32_t()>& operation,
             const std::function<void(const std::string&)>& check = {}) {
    // The operation must run before deciding_failure(), which works from the faults that really
    // struck. The error text is compared only when a fault decides; a run that succeeds is judged
    // by its result and by `check`.
    sweep_faults([&](const std::string& run) {
      const int32_t result = operation();
      const char* failure = deciding_failure(script);
      if (failure != nullptr) {
        EXPECT_EQ(result, failed) << run;
        EXPECT_STREQ(GetConCheckError(), failure) << run;
      } else {
        EXPECT_EQ(result, succeeded) << run;
      }
      expect_script(script, run);
      if (check) check(run);
    });
  }
};

TEST_F(FaultSweep, SetConCheckInfoOpeningEverythingItself) {
  const char* const invalid = "SetConCheckInfo(): Invalid sites_unique [      77]";
  const char* const unreadable = "SetConCheckInfo(): Could not read site [      77]";
  // The three RecordCalls open the file, look up the technician and close it. The path, the record
  // area and both closes have no text: failing any of them must still end in 1.
  const Script script = {
      {"OpenSiteDirectory", "SetConCheckInfo(): Sites handle could not be created"},
      {"FindSite", invalid},
      {"GetSiteType", unreadable},
      {"CloseSiteDirectory"},
      {"GetFilePath"},
      {"RecordCall", "SetConCheckInfo(): Failed to open passwds"},
      {"SetRecordBuffer"},
      {"RecordCall", "SetConCheckInfo(): Invalid tech code"},
      {"RecordCall"},
  };
  // Starts from a closed file, so that a count of 0 after each run proves that whatever the run
  // opened was closed.
  host().technician_file_opens = 0;
  const TechCode anna("ANNA");
  sweep(
      script, 1, 0, [&] { return SetConCheckInfo(kSiteByTechnician, anna.get(), nullptr, 0, 1); },
      [&](const std::string& run) {
        EXPECT_EQ(host().technician_file_opens, 0) << run << ": the file was closed";
        // A failed set-up leaves this bit clear, so the flag word is compared only after a
        // success: ANNA's 0x023 with the trace bit 0x100.
        if (concheck::current_flags() & concheck::ConCheckInitialised) {
          EXPECT_EQ(concheck::current_flags(), 0x123u) << run;
        }
      });
}

// ZED9 is unknown, but this site decides alone, so the script has no technician call and the
// unknown code does no harm.
TEST_F(FaultSweep, SetConCheckInfoWithASiteThatDecides) {
  const char* const unreadable = "SetConCheckInfo(): Could not read site [    1234]";
  const Script script = {
      {"OpenSiteDirectory", "SetConCheckInfo(): Sites handle could not be created"},
      {"FindSite", "SetConCheckInfo(): Invalid sites_unique [    1234]"},
      {"GetSiteType", unreadable},
      {"GetSiteFlags", unreadable},
      {"CloseSiteDirectory"},
  };
  const TechCode unknown("ZED9");
  sweep(script, 1, 0,
        [&] { return SetConCheckInfo(kSiteWithRight, unknown.get(), nullptr, 1, 0); });
}

TEST_F(FaultSweep, SetConCheckInfoBorrowingTheHostsRecordArea) {
  SiteDirectory* callers = nullptr;
  ASSERT_EQ(OpenSiteDirectory(&callers), 0);
  // The set-up asks for the current area, sets its own, reads the technician and sets the host's
  // area back. None of the three area calls has a failure text, so a run with one of them failed
  // must still answer 2 for BEN1.
  const Script script = {
      {"FindSite", "SetConCheckInfo(): Invalid sites_unique [      77]"},
      {"GetSiteType", "SetConCheckInfo(): Could not read site [      77]"},
      {"GetRecordBuffer"},
      {"SetRecordBuffer"},
      {"RecordCall", "SetConCheckInfo(): Invalid tech code"},
      {"SetRecordBuffer"},
  };
  std::array<unsigned char, 48> host_area;
  host_area.fill(0xA5);
  const auto host_record = host_area;
  const TechCode ben("BEN1");
  sweep(
      script, 2, 0,
      [&] {
        host().record_area = host_area.data();
        return SetConCheckInfo(kSiteByTechnician, ben.get(), callers, 1, 0);
      },
      [&](const std::string& run) {
        EXPECT_EQ(host().record_area, host_area.data()) << run << ": the area was set back";
        EXPECT_EQ(host_area, host_record) << run << ": nothing was read into it";
        EXPECT_EQ(host().technician_file_opens, 1) << run << ": the host's file stays open";
        EXPECT_EQ(host().open_site_directories, 1) << run << ": the caller's handle stays open";
      });
  CloseSiteDirectory(callers);
}

// Panel 12 is {1, 2, 4, 99}. The scan ends at 4, the first confidential member, so 99 is never
// looked up and the clean run gives 1. The texts print numbers in hex, so the panel appears as C.
TEST_F(FaultSweep, CheckConProcOverAPanel) {
  check_each_proc();
  const char* const invalid = "CheckConProc(): Invalid Procno [C]";
  const Script script = {
      {"OpenProcCatalog", "CheckConProc(): Could not get procs handle"},
      {"FindProc", invalid},
      {"GetProcType", invalid},
      {"GetPanelProcs", "CheckConProc(): Could not get proclist"},
      {"FindProc", "CheckConProc(): proclist contains invalid procno [1]"},
      {"GetProcFlags", "CheckConProc(): proclist contains invalid procno [1]"},
      {"FindProc", "CheckConProc(): proclist contains invalid procno [2]"},
      {"GetProcFlags", "CheckConProc(): proclist contains invalid procno [2]"},
      {"FindProc", "CheckConProc(): proclist contains invalid procno [4]"},
      {"GetProcFlags", "CheckConProc(): proclist contains invalid procno [4]"},
      {"CloseProcCatalog"},
  };
  sweep(script, 1, 0, [] { return CheckConProc(12, nullptr); });
}

TEST_F(FaultSweep, CheckConProcOverASingleProcedure) {
  check_each_proc();
  const char* const invalid = "CheckConProc(): Invalid Procno [4]";
  const Script script = {
      {"OpenProcCatalog", "CheckConProc(): Could not get procs handle"},
      {"FindProc", invalid},
      {"GetProcType", invalid},
      {"GetProcFlags", invalid},
      {"CloseProcCatalog"},
  };
  sweep(script, 1, 0, [] { return CheckConProc(4, nullptr); });
}

TEST_F(FaultSweep, ScreenProcListRefusesOnAnyCatalogueFailureWithItsReason) {
  check_each_proc();
  ProcCatalog* const callers = catalogue();
  // Every catalogue failure refuses the list, and each refusal leaves its
  // own reason: CheckConProc's, or ScreenProcList's where it reads the
  // catalogue itself after a verdict.
  auto check = [](const char* procno) {
    return "CheckConProc(): Invalid Procno [" + std::string(procno) + "]";
  };
  auto member = [](const char* procno) {
    return "CheckConProc(): proclist contains invalid procno [" + std::string(procno) + "]";
  };
  // The script holds bare pointers into these strings, so the array must outlive the sweep and
  // must not be changed.
  const std::string texts[] = {check("1"),
                               check("F"),
                               member("3"),
                               member("5"),
                               check("4"),
                               "ScreenProcList(): Invalid Procno [F]",
                               "ScreenProcList(): Invalid Procno [4]"};
  // After a confidential verdict the type is read again, and members are fetched again only for a
  // panel. The 2 behind panel 15 and the 9 behind the 0 have no calls: the 2 goes out as a member
  // before it is checked, and the 0 ends the list.
  const Script script = {
      // 1: plain
      {"FindProc", texts[0].c_str()},
      {"GetProcType", texts[0].c_str()},
      {"GetProcFlags", texts[0].c_str()},
      // 15: a confidential panel, then its members taken out (2 among them)
      {"FindProc", texts[1].c_str()},
      {"GetProcType", texts[1].c_str()},
      {"GetPanelProcs", "CheckConProc(): Could not get proclist"},
      {"FindProc", texts[2].c_str()},
      {"GetProcFlags", texts[2].c_str()},
      {"FindProc", texts[3].c_str()},
      {"GetProcFlags", texts[3].c_str()},
      {"FindProc", texts[5].c_str()},
      {"GetProcType", texts[5].c_str()},
      {"GetPanelProcs", "ScreenProcList(): Could not get proclist"},
      // 4: confidential
      {"FindProc", texts[4].c_str()},
      {"GetProcType", texts[4].c_str()},
      {"GetProcFlags", texts[4].c_str()},
      {"FindProc", texts[6].c_str()},
      {"GetProcType", texts[6].c_str()},
  };
  std::vector<uint32_t> list;
  char message[45] = "x";
  sweep(
      script, 0, 1,
      [&] {
        list = {1, 15, 2, 4, 0, 9};
        std::strcpy(message, "x");
        return ScreenProcList(list.data(), 6, callers, message, 0, 2);
      },
      [&](const std::string& run) {
        EXPECT_STREQ(message, "") << run;
        // From {1, 15, 2, 4, 0, 9}, taking out 15 and 2 leaves {1, 4, 0, 9, 9, 9}, and taking out
        // 4 gives the list below: each removal moves the rest up and repeats the last slot. A
        // faulted run may have made some removals already, so its list is not compared.
        if (calls().injected() == 0) {
          EXPECT_EQ(list, (std::vector<uint32_t>{1, 0, 9, 9, 9, 9})) << run;
        }
      });
}

TEST_F(FaultSweep, ModifyResultRecordTracing) {
  check_each_proc(true);
  // Panel 15 is {3, 5, 2}: 5 is confidential, so 2 is never read. The record's last entry, 3, has
  // no calls either, as it goes with its panel. Unlike in ScreenProcList, the panel's members are
  // fetched once, and each text bears this function's name.
  const Script script = {
      {"OpenProcCatalog", "ModifyResultRecord(): Could not get procs handle"},
      {"FindProc", "ModifyResultRecord(): Invalid Procno [1]"},
      {"GetProcType", "ModifyResultRecord(): Invalid Procno [1]"},
      {"GetProcFlags", "ModifyResultRecord(): Invalid Procno [1]"},
      {"FindProc", "ModifyResultRecord(): Invalid Procno [F]"},
      {"GetProcType", "ModifyResultRecord(): Invalid Procno [F]"},
      {"GetPanelProcs", "ModifyResultRecord(): Could not get proclist"},
      {"FindProc", "ModifyResultRecord(): proclist contains invalid procno [3]"},
      {"GetProcFlags", "ModifyResultRecord(): proclist contains invalid procno [3]"},
      {"FindProc", "ModifyResultRecord(): proclist contains invalid procno [5]"},
      {"GetProcFlags", "ModifyResultRecord(): proclist contains invalid procno [5]"},
      {"FindProc", "ModifyResultRecord(): Invalid Procno [4]"},
      {"GetProcType", "ModifyResultRecord(): Invalid Procno [4]"},
      {"GetProcFlags", "ModifyResultRecord(): Invalid Procno [4]"},
      {"CloseProcCatalog"},
  };
  const auto input = result_record(4, {{1, 'a'}, {15, 'b'}, {4, 'c'}, {3, 'd'}});
  auto record = input;
  sweep(
      script, 3, 0,
      [&] {
        // The filter works in place; without a fresh copy the second run would start from an
        // already shortened record.
        record = input;
        return ModifyResultRecord(record.data(), nullptr);
      },
      [&](const std::string& run) {
        // 15 goes as confidential, 3 as its member and 4 on its own, so the count falls from 4 to
        // 1 and the three freed slots are zero.
        if (calls().injected() == 0) {
          EXPECT_EQ(record, result_record(1, {{1, 'a'}, kFreed, kFreed, kFreed})) << run;
        }
      });
}

}  // namespace
