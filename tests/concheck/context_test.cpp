// SetConCheckInfo: every outcome with its flag word, what each set-up asks
// of the host, and how the context gates the other operations.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "concheck/concheck.h"
#include "concheck_test.h"
#include "lablookup.h"

namespace {

using concheck_test::ConCheckTest;
using concheck_test::kSiteByTechnician;
using concheck_test::kSiteWithoutRight;
using concheck_test::kSiteWithRight;
using concheck_test::result_record;
using concheck_test::TechCode;

// Runs start with an area full of this non-zero byte, so a technician's record read into it, or a
// clearing to zero, shows in the comparison below.
constexpr unsigned char kHostAreaByte = 0xA5;
using HostArea = std::array<unsigned char, 48>;

// Lends the module a record area that it must borrow and give back: give_host_area() before the
// call, then one check that the pointer is back and one that the bytes are as they were. A module
// that read a technician into the area and restored only the pointer would pass the first check
// and fail the second.
class Context : public ConCheckTest {
 protected:
  // The host's own record area, set as the record manager's current one.
  void give_host_area() {
    host_area_.fill(kHostAreaByte);
    host().record_area = host_area_.data();
  }
  bool host_area_untouched() const {
    for (const unsigned char byte : host_area_) {
      if (byte != kHostAreaByte) return false;
    }
    return true;
  }
  HostArea host_area_;
};

// One set-up and what it must leave behind. In the rows below, a flag word with 0x001 belongs to a
// set-up that succeeded; a result of 1 adds 0x010, or 0x020 where the technician's right decided,
// and a result of 2 has neither.
struct Outcome {
  const char* name;
  uint32_t site;
  const char* tech_code;
  int32_t result;
  uint32_t flags;  // besides ConCheckTrace
  const char* error;
  bool reads_technician;
  // Makes the first RecordCall fail, which is the open of the technician file when the module
  // opens it itself.
  bool file_cannot_open = false;
};

// Twelve rows run in all six combinations of file mode and trace argument, and the two whose file
// cannot open skip the host's mode, which gives 80 runs.
TEST_F(Context, EveryOutcomeInEveryFileModeAndTraceFlag) {
  const std::vector<Outcome> outcomes = {
      {"no site, no technician", 0, "    ", 1, 0x013, "", false},
      {"no site, technician with the right", 0, "ANNA", 1, 0x023, "", true},
      {"no site, technician without it", 0, "BEN1", 2, 0x003, "", true},
      {"no site, unknown technician", 0, "ZED9", 0, 0x002, "SetConCheckInfo(): Invalid tech code",
       true},
      {"no site, file not opened", 0, "ANNA", 0, 0x002, "SetConCheckInfo(): Failed to open passwds",
       true, true},
      {"site not found", 0xBEEF, "ANNA", 0, 0, "SetConCheckInfo(): Invalid sites_unique [    BEEF]",
       false},
      {"site not found, eight digits", 0x89ABCDEF, "    ", 0, 0,
       "SetConCheckInfo(): Invalid sites_unique [89ABCDEF]", false},
      {"site with the right decides alone", kSiteWithRight, "ZED9", 1, 0x011, "", false},
      {"site without it decides alone", kSiteWithoutRight, "ZED9", 2, 0x001, "", false},
      {"type 7, no technician", kSiteByTechnician, "    ", 2, 0x003, "", false},
      {"type 7, technician with the right", kSiteByTechnician, "ANNA", 1, 0x023, "", true},
      {"type 7, technician without it", kSiteByTechnician, "BEN1", 2, 0x003, "", true},
      {"type 7, unknown technician", kSiteByTechnician, "ZED9", 0, 0x002,
       "SetConCheckInfo(): Invalid tech code", true},
      {"type 7, file not opened", kSiteByTechnician, "ANNA", 0, 0x002,
       "SetConCheckInfo(): Failed to open passwds", true, true},
  };
  for (const Outcome& outcome : outcomes) {
    // 0x100: only the low byte counts, so the module opens the file itself.
    for (const int32_t file_open : {0, 1, 0x100}) {
      const bool host_has_file = file_open == 1;
      // With the host's file already open the first RecordCall is the lookup, not an open, so
      // failing it would lead to the invalid tech code text instead of this row's.
      if (outcome.file_cannot_open && host_has_file) continue;
      for (const int32_t trace : {1, 0x100}) {
        const std::string run = std::string(outcome.name) + ", file open " +
                                std::to_string(file_open) + ", trace " + std::to_string(trace);
        calls().reset();
        host().technician_file_opens = host_has_file ? 1 : 0;
        give_host_area();
        if (outcome.file_cannot_open) calls().fail_call("RecordCall", 1);
        const TechCode code(outcome.tech_code);

        EXPECT_EQ(SetConCheckInfo(outcome.site, code.get(), nullptr, file_open, trace),
                  outcome.result)
            << run;
        // For ANNA without a site, trace 1 turns the expected 0x023 into 0x123, while trace 0x100
        // has a low byte of 0 and leaves it at 0x023.
        const uint32_t trace_flag = trace == 1 ? uint32_t{concheck::ConCheckTrace} : 0;
        EXPECT_EQ(concheck::current_flags(), outcome.flags | trace_flag) << run;
        EXPECT_STREQ(GetConCheckError(), outcome.error) << run;
        EXPECT_EQ(calls().count("OpenSiteDirectory"), outcome.site != 0 ? 1 : 0) << run;
        // Borrowing the host's open file starts with GetRecordBuffer and opening it here starts
        // with GetFilePath, so either call means that the technician was looked up.
        EXPECT_EQ(calls().count("GetRecordBuffer") + calls().count("GetFilePath") > 0,
                  outcome.reads_technician)
            << run;
        EXPECT_EQ(host().open_site_directories, 0) << run;
        EXPECT_EQ(host().technician_file_opens, host_has_file ? 1 : 0) << run;
        // Only a borrowed area has to come back. When the module opens the file itself it sets the
        // record area once and does not restore the pointer, as the call list in the next test
        // shows.
        if (host_has_file) {
          EXPECT_EQ(host().record_area, host_area_.data()) << run << ": area set back";
        }
        EXPECT_TRUE(host_area_untouched()) << run;
      }
    }
  }
}

struct SetUpCalls {
  const char* name;
  uint32_t site;
  const char* tech_code;
  bool callers_site_handle;
  int32_t file_open;
  int32_t result;
  std::vector<std::string> calls;
};

// Compares the whole log, so an extra call, a missing one or a changed order fails the row.
TEST_F(Context, WhatEachSetUpAsksOfTheHost) {
  const std::vector<SetUpCalls> cases = {
      {"no site, no technician: nothing at all", 0, "    ", false, 0, 1, {}},
      {"a site opened and closed here",
       kSiteWithRight,
       "ANNA",
       false,
       1,
       1,
       {"OpenSiteDirectory", "FindSite", "GetSiteType", "GetSiteFlags", "CloseSiteDirectory"}},
      {"a site not found is closed too",
       0xBEEF,
       "ANNA",
       false,
       1,
       0,
       {"OpenSiteDirectory", "FindSite", "CloseSiteDirectory"}},
      {"the caller's site handle, neither opened nor closed",
       kSiteByTechnician,
       "ANNA",
       true,
       1,
       1,
       {"FindSite", "GetSiteType", "GetRecordBuffer", "SetRecordBuffer", "RecordCall",
        "SetRecordBuffer"}},
      {"the technician file opened and closed here",
       0,
       "BEN1",
       false,
       0,
       2,
       {"GetFilePath", "RecordCall", "SetRecordBuffer", "RecordCall", "RecordCall"}},
      {"an unknown technician still sets the area back",
       0,
       "ZED9",
       false,
       1,
       0,
       {"GetRecordBuffer", "SetRecordBuffer", "RecordCall", "SetRecordBuffer"}},
  };
  SiteDirectory* callers = nullptr;
  // Opened once for all rows, which is why one site directory is still open after each of them.
  ASSERT_EQ(OpenSiteDirectory(&callers), 0);
  for (const SetUpCalls& c : cases) {
    host().technician_file_opens = c.file_open == 1 ? 1 : 0;
    give_host_area();
    calls().clear_log();
    const TechCode code(c.tech_code);
    EXPECT_EQ(SetConCheckInfo(c.site, code.get(), c.callers_site_handle ? callers : nullptr,
                              c.file_open, 0),
              c.result)
        << c.name;
    EXPECT_EQ(calls().log(), c.calls) << c.name;
    EXPECT_EQ(host().open_site_directories, 1) << c.name << ": only the caller's is open";
    EXPECT_EQ(host().technician_file_opens, c.file_open == 1 ? 1 : 0) << c.name;
    if (c.file_open == 1) {
      EXPECT_EQ(host().record_area, host_area_.data()) << c.name;
    }
    EXPECT_TRUE(host_area_untouched()) << c.name;
  }
  EXPECT_EQ(FindSite(callers, kSiteWithRight), 0) << "the caller's handle still works";
  CloseSiteDirectory(callers);
}

TEST_F(Context, TheRightIsReadFromTheTechniciansRecordAlone) {
  // Every bit but the right, and the right alone.
  host().technicians = {{.code = "MOST", .flags = ~uint32_t{concheck_test::kTechRight}},
                        {.code = "ONLY", .flags = concheck_test::kTechRight}};
  // The flags here are 0xDFFFFFFF, each bit set but 0x20000000, and the answer is still 2.
  EXPECT_EQ(SetConCheckInfo(0, TechCode("MOST").get(), nullptr, 1, 0), 2);
  EXPECT_EQ(SetConCheckInfo(0, TechCode("ONLY").get(), nullptr, 1, 0), 1);
  // A null code fails, unlike a code of four spaces, which stands for no technician and gives 1
  // when there is no site.
  EXPECT_EQ(SetConCheckInfo(0, nullptr, nullptr, 1, 0), 0) << "no code at all";
  EXPECT_STREQ(GetConCheckError(), "SetConCheckInfo(): Invalid tech code");
  EXPECT_EQ(calls().count("RecordCall"), 2) << "a missing code is never looked up";
}

// Runs the three operations first after a failed set-up, then under one that sees everything.
// Neither state may reach the catalogue, so both log checks expect no OpenProcCatalog or FindProc.
TEST_F(Context, GatesTheOtherOperations) {
  uint32_t list[] = {4, 1, 0};
  char message[45];
  auto record = result_record(2, {{4, 'a'}, {1, 'b'}});
  const auto unchanged = record;
  // Opened ahead of clear_log(), so that its own OpenProcCatalog is not counted against the
  // operations.
  ProcCatalog* const callers = catalogue();

  // A failed set-up leaves the module uninitialised. Procno 0 is tested first.
  EXPECT_EQ(SetConCheckInfo(0xBEEF, TechCode("ANNA").get(), nullptr, 1, 1), 0);
  calls().clear_log();
  EXPECT_EQ(CheckConProc(0x10000, nullptr), 0) << "the low 16 bits are 0";
  EXPECT_STREQ(GetConCheckError(), "CheckConProc(): Invalid Procno [0]");
  EXPECT_EQ(CheckConProc(4, nullptr), 0);
  EXPECT_STREQ(GetConCheckError(), "CheckConProc(): SetConCheckInfo not initialized");
  EXPECT_EQ(ScreenProcList(list, 3, callers, message, 0, 1), 1);
  EXPECT_EQ(list[0], 4u);
  EXPECT_EQ(ModifyResultRecord(record.data(), nullptr), 0);
  EXPECT_STREQ(GetConCheckError(), "ModifyResultRecord(): SetConCheckInfo not initialized");
  EXPECT_EQ(record, unchanged);
  EXPECT_EQ(calls().calls_among({"OpenProcCatalog", "FindProc"}), std::vector<std::string>{});

  // A context that sees everything consults no catalogue, and traces nothing.
  EXPECT_EQ(SetConCheckInfo(0, TechCode("ANNA").get(), nullptr, 1, 1), 1);
  calls().clear_log();
  EXPECT_EQ(CheckConProc(0xABCD, nullptr), 2) << "not in the catalogue";
  EXPECT_EQ(CheckConProc(0, nullptr), 0);
  // Even a final report with the confidential 4 in it passes, since this context looks nothing up.
  EXPECT_EQ(ScreenProcList(list, 3, callers, message, 1, 2), 0);
  EXPECT_EQ(list[0], 4u);
  // A filtering run that succeeds answers 3 as well; here the record must also come back byte for
  // byte.
  EXPECT_EQ(ModifyResultRecord(record.data(), nullptr), 3);
  EXPECT_EQ(record, unchanged);
  EXPECT_TRUE(host().trace.empty());
  EXPECT_EQ(calls().calls_among({"OpenProcCatalog", "FindProc"}), std::vector<std::string>{});
}

}  // namespace
