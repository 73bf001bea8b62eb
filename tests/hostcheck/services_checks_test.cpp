// The checks of the host libraries other than the sample store, over our
// stand-in host bound in-process on the test store: every promise of their
// tables reported once and kept; with one host function swapped for a faulty
// wrapper, exactly the promise it breaks fails; the screen's runs only with a
// key mode, their keys from the stand-in's LABHOST_SCREEN_KEYS.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/screen/environment_keys.h"
#include "host/screen/screen_control.h"
#include "hostcheck/check_run.h"
#include "hostcheck/checks.h"
#include "hostcheck/host_functions.h"
#include "hostcheck/promises.h"
#include "recorded_run.h"
#include "screen_testing/screen_hooks.h"
#include "test_store_database.h"

namespace {

using hostcheck::CheckRun;
using hostcheck::HostFunctions;
using hostcheck::ScreenKeys;

// Has to agree with the checks run_checks() calls: the count of passed promises is compared with
// the rows these names select, so a library on one side only makes the two differ.
const std::set<std::string_view> kLibraries = {
    "proc_catalog", "site_directory",  "record_manager", "settings_store",
    "date_format",  "common_services", "text_screen"};

using RunResult = hostcheck_test::RecordedRun;
using hostcheck_test::occurrences;

// Every check of these libraries, the screen's keys queued afresh.
RunResult run_checks(const HostFunctions& host, ScreenKeys keys) {
  ::setenv(host::screen::kScreenKeysVariable, hostcheck::kScreenKeySequence, 1);
  // Comes after the variable is set, so the fresh screen gets this run's keys. Keys an earlier run
  // left unread, as one without a key mode does, must not reach the next.
  EXPECT_TRUE(host::screen::reset());
  // All checks share one CheckRun, so failed_ids follows the order of the calls below; the tests
  // compare it as an ordered list.
  return hostcheck_test::record_run([&](CheckRun& run) {
    hostcheck::check_proc_catalog(host, run);
    hostcheck::check_site_directory(host, run);
    hostcheck::check_record_manager(host, run);
    hostcheck::check_settings_store(host, run);
    hostcheck::check_date_format(host, run);
    hostcheck::check_common_services(host, run);
    hostcheck::check_text_screen(host, run, keys);
  });
}

// The pointers lead into the table promises() returns and are used after the loop, so that table
// has to outlive the call.
std::vector<const hostcheck::Promise*> these_promises() {
  std::vector<const hostcheck::Promise*> rows;
  for (const hostcheck::Promise& row : hostcheck::promises()) {
    if (kLibraries.count(row.library) != 0) rows.push_back(&row);
  }
  return rows;
}

// The real functions the faulty wrappers call: one record for the test.
struct Planted {
  // The functions as bound, before any fault. A wrapper has to call through this record: through
  // the faulty copy it would reach itself again.
  HostFunctions real;
  uint32_t context_calls = 0;
};
// Global because the wrappers are plain functions with the host's signatures, which leave no room
// to pass them state.
Planted planted;

class ServicesChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    const hostcheck::Binding binding = hostcheck::bind_host_functions({});
    // A fatal failure here keeps the test body from running with functions that were not bound.
    ASSERT_EQ(binding.error, "");
    host = binding.functions;
    // Also sets the call count back to 0, so no test starts with another's.
    planted = {host, 0};
  }
  void TearDown() override {
    ::unsetenv(host::screen::kScreenKeysVariable);
    // With the variable gone first, this reset does not queue the keys again for a later test.
    host::screen::reset();
  }

  // As a member it is made before SetUp binds the host and destroyed after TearDown has run.
  hostcheck_test::TestStoreDatabase store;
  HostFunctions host;
};

TEST_F(ServicesChecks, TheStandInKeepsEveryPromiseReportingEachOnce) {
  const RunResult result = run_checks(host, ScreenKeys::kHostSupplied);
  EXPECT_EQ(result.failed_ids, std::vector<std::string>{}) << result.report;
  const auto rows = these_promises();
  // The count and the search below need each other: the count alone would accept one promise
  // reported twice in place of another, the search alone would miss an extra report.
  EXPECT_EQ(result.passed, static_cast<int>(rows.size())) << result.report;
  for (const hostcheck::Promise* row : rows) {
    // Stops at "did: ", since what follows tells what the host did and is not fixed by the table.
    const std::string line_start = "pass  " + std::string(row->operation) + " " +
                                   std::string(row->situation) + ": expected " +
                                   std::string(row->expected) + "; did: ";
    EXPECT_EQ(occurrences(result.report, line_start), 1u) << row->id << "\n" << result.report;
  }
}

TEST_F(ServicesChecks, WithoutAKeyModeTheRunsAreNotRunAndFailSayingWhy) {
  const RunResult result = run_checks(host, ScreenKeys::kNone);
  EXPECT_EQ(result.failed_ids, (std::vector<std::string>{"key_handler_codes", "run_enter_answer",
                                                         "run_escape_answer", "run_set_answer"}))
      << result.report;
  EXPECT_EQ(occurrences(result.report, "did: not run: the runs need the keys Down Enter Esc Enter"),
            4u)
      << result.report;
  // Not run: the keys queued for them are all still there.
  EXPECT_EQ(host::screen::installed_headless()->pending_input(), 4u);
}

// Each wrapper breaks one behaviour of the real function.
int32_t mnemonic_with_terminator(ProcCatalog* catalog, char* mnemonic) {
  // The real function writes first; the terminator then goes to index PROC_MNEMONIC_LENGTH, the
  // first byte behind the field. The caller's buffer needs room there for the fault to be seen.
  const int32_t answer = planted.real.GetProcMnemonic(catalog, mnemonic);
  mnemonic[PROC_MNEMONIC_LENGTH] = '\0';
  return answer;
}

int32_t members_clearing_every_slot(ProcCatalog* catalog, uint16_t* members, int32_t capacity,
                                    int32_t one) {
  // Slots the real function leaves alone now read 0 instead of what the caller had put there.
  std::memset(members, 0, static_cast<std::size_t>(capacity) * sizeof *members);
  return planted.real.GetPanelProcs(catalog, members, capacity, one);
}

// Keeps a slot back and still says the list is whole.
int32_t members_a_slot_short(ProcCatalog* catalog, uint16_t* members, int32_t capacity,
                             int32_t one) {
  // With a capacity of 4 the real function is offered 3 slots, and its own answer, which could
  // tell that the list was cut, is dropped.
  planted.real.GetPanelProcs(catalog, members, capacity - 1, one);
  return 0;
}

int32_t find_proc_finding_anything(ProcCatalog* catalog, uint16_t procno) {
  // The real search still runs; only its answer is replaced, so an unknown number looks found.
  planted.real.FindProc(catalog, procno);
  return 0;
}

int32_t site_type_overrunning_detail(SiteDirectory* sites, void* type_code, void* detail) {
  const int32_t answer = planted.real.GetSiteType(sites, type_code, detail);
  // Index SITE_TYPE_DETAIL_AREA is the first byte behind the area; everything within it stays as
  // the real function left it.
  static_cast<char*>(detail)[SITE_TYPE_DETAIL_AREA] = ' ';
  return answer;
}

int32_t record_buffer_answering_null(void** area) {
  *area = nullptr;
  return 0;
}

int32_t read_setting_finding_anything(const char* key, char* value) {
  // A setting that exists passes through unchanged. Only a failed read becomes an empty value with
  // answer 0, which keeps the fault off the other settings promises.
  if (planted.real.ReadSetting(key, value) == 0) return 0;
  value[0] = '\0';
  return 0;
}

int32_t read_setting_cutting_at_80(const char* key, char* value) {
  const int32_t answer = planted.real.ReadSetting(key, value);
  // Only a value that fills the capacity is touched: the '9' takes the terminator's place and the
  // new terminator lands one byte past the capacity. Shorter values stay right.
  if (answer == 0 && std::strlen(value) == SETTINGS_VALUE_CAPACITY - 1) {
    value[SETTINGS_VALUE_CAPACITY - 1] = '9';
    value[SETTINGS_VALUE_CAPACITY] = '\0';
  }
  return answer;
}

int32_t write_setting_refusing_empty(const char* key, const char* value) {
  // Refused before the real call, so the value stored earlier stays. A null value is passed on, as
  // it is not the case to break.
  if (value != nullptr && *value == '\0') return 1;
  return planted.real.WriteSetting(key, value);
}

int32_t short_date_with_terminator(uint32_t date, int32_t style, int32_t third, int32_t fourth,
                                   char* destination, int32_t width) {
  const int32_t answer = planted.real.FormatDate(date, style, third, fourth, destination, width);
  // Other widths are left alone, so just the short date's promise fails; destination[width] is the
  // first byte behind the field.
  if (width == DATE_WIDTH_SHORT) destination[width] = '\0';
  return answer;
}

uint32_t context_counting_up() {
  // Adds 0 on the first call, 1 on the second and so on: the first answer is right, and each later
  // one differs from the one before.
  return planted.real.CurrentContextId() + planted.context_calls++;
}

const char* line_null_when_unknown(TsWindow* window, int32_t line) {
  // Lines up to 2 get the real answer; from 3 on the answer is a null pointer.
  return line > 2 ? nullptr : planted.real.ts_window_line(window, line);
}

int32_t key_char_whole_key(TsKey key) {
  // Hands back the key's whole value without taking the character out of it.
  return static_cast<int32_t>(key);
}

// Drops the request, so a run that calls it is not ended by it.
void end_run_ignored(TsWindow* /*window*/) {}

TEST_F(ServicesChecks, APlantedFaultFailsExactlyThePromiseItBreaks) {
  struct Fault {
    const char* breaks;
    void (*plant)(HostFunctions&);
  };
  const Fault faults[] = {
      {"proc_mnemonic_width",
       [](HostFunctions& f) { f.GetProcMnemonic = mnemonic_with_terminator; }},
      {"panel_members_from_slot_0",
       [](HostFunctions& f) { f.GetPanelProcs = members_clearing_every_slot; }},
      {"panel_members_past_capacity",
       [](HostFunctions& f) { f.GetPanelProcs = members_a_slot_short; }},
      {"find_proc_unknown", [](HostFunctions& f) { f.FindProc = find_proc_finding_anything; }},
      {"site_detail_bounds",
       [](HostFunctions& f) { f.GetSiteType = site_type_overrunning_detail; }},
      {"record_buffer_answer",
       [](HostFunctions& f) { f.GetRecordBuffer = record_buffer_answering_null; }},
      {"read_setting_unwritten",
       [](HostFunctions& f) { f.ReadSetting = read_setting_finding_anything; }},
      {"setting_cut", [](HostFunctions& f) { f.ReadSetting = read_setting_cutting_at_80; }},
      {"setting_emptied", [](HostFunctions& f) { f.WriteSetting = write_setting_refusing_empty; }},
      {"date_short_width", [](HostFunctions& f) { f.FormatDate = short_date_with_terminator; }},
      {"context_id_stable", [](HostFunctions& f) { f.CurrentContextId = context_counting_up; }},
      {"window_line_unknown", [](HostFunctions& f) { f.ts_window_line = line_null_when_unknown; }},
      {"key_char", [](HostFunctions& f) { f.ts_key_char = key_char_whole_key; }},
      {"run_set_answer", [](HostFunctions& f) { f.ts_window_end_run = end_run_ignored; }},
  };
  for (const Fault& fault : faults) {
    // A fresh copy for each fault, so that faults do not add up from one round to the next.
    HostFunctions faulty = host;
    fault.plant(faulty);
    // The screen's runs need a key mode here, or their four promises would fail beside the planted
    // one.
    const RunResult result = run_checks(faulty, ScreenKeys::kHostSupplied);
    // Comparing the whole list catches both a fault that goes unnoticed and one that makes other
    // promises fail too.
    EXPECT_EQ(result.failed_ids, std::vector<std::string>{fault.breaks}) << result.report;
  }
}

TEST_F(ServicesChecks, AMissingFunctionFailsItsLibrarysPromisesNamingIt) {
  HostFunctions lacking = host;
  // A null entry stands for a function the host lacks. Without GetSiteFlags all five site
  // directory promises below fail, while without ts_key_char only key_char does and the screen's
  // runs still pass.
  lacking.GetSiteFlags = nullptr;
  lacking.ts_key_char = nullptr;
  const RunResult result = run_checks(lacking, ScreenKeys::kHostSupplied);
  EXPECT_EQ(
      result.failed_ids,
      (std::vector<std::string>{"site_directory_open", "find_site_unknown", "site_type_first_byte",
                                "site_detail_bounds", "site_flags_right", "key_char"}))
      << result.report;
  // Five reports name GetSiteFlags and one names ts_key_char, which accounts for the six failed
  // IDs above.
  EXPECT_EQ(occurrences(result.report, "did: not checked: the host lacks GetSiteFlags;"), 5u)
      << result.report;
  EXPECT_EQ(occurrences(result.report, "did: not checked: the host lacks ts_key_char;"), 1u)
      << result.report;
}

}  // namespace
