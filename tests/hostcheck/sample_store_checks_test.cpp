// check_sample_store over our stand-in host bound in-process: every promise
// of the sample store's table reported once and kept; and, with one host
// function swapped for a faulty wrapper, exactly the promise it breaks fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostcheck/check_run.h"
#include "hostcheck/checks.h"
#include "hostcheck/host_functions.h"
#include "hostcheck/promises.h"
#include "recorded_run.h"
#include "test_store_database.h"

namespace {

using hostcheck::CheckRun;
using hostcheck::HostFunctions;

// The report of one run, read back from its file.
using RunResult = hostcheck_test::RecordedRun;
using hostcheck_test::occurrences;

// Takes the host as a table of functions, so a test can copy the table, swap one entry and run the
// same checks on the result.
RunResult run_checks(const HostFunctions& host) {
  return hostcheck_test::record_run(
      [&](CheckRun& run) { hostcheck::check_sample_store(host, run); });
}

// Hands out pointers into the table that promises() returns, not copies, so they hold only as long
// as that table does.
std::vector<const hostcheck::Promise*> sample_store_promises() {
  std::vector<const hostcheck::Promise*> rows;
  for (const hostcheck::Promise& row : hostcheck::promises()) {
    if (row.library == "sample_store") rows.push_back(&row);
  }
  return rows;
}

// The real functions the faulty wrappers call: one record for the test.
struct Planted {
  HostFunctions real;
};
// The wrappers are free functions with the host's own signatures and have no parameter to carry
// the real table in, so they find it here. SetUp fills it anew for each test.
Planted planted;

class SampleStoreChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    const hostcheck::Binding binding = hostcheck::bind_host_functions({});
    // A fatal failure in SetUp keeps the test body from running, so no check is made through an
    // unbound table.
    ASSERT_EQ(binding.error, "");
    host = binding.functions;
    // Taken before a test swaps anything: a wrapper that found itself in this table would call
    // itself without end.
    planted.real = host;
  }

  hostcheck_test::TestStoreDatabase store;
  HostFunctions host;
};

TEST_F(SampleStoreChecks, TheStandInKeepsEveryPromiseReportingEachOnce) {
  const RunResult result = run_checks(host);
  EXPECT_EQ(result.failed_ids, std::vector<std::string>{}) << result.report;
  const auto rows = sample_store_promises();
  EXPECT_EQ(result.passed, static_cast<int>(rows.size()));
  for (const hostcheck::Promise* row : rows) {
    // Stops at "did: " because what follows is the host's own answer. Together with the count of
    // passes above, one such line for each row shows that no promise is left out or reported
    // twice.
    const std::string line_start = "pass  " + std::string(row->operation) + " " +
                                   std::string(row->situation) + ": expected " +
                                   std::string(row->expected) + "; did: ";
    EXPECT_EQ(occurrences(result.report, line_start), 1u) << row->id << "\n" << result.report;
  }
}

// Each wrapper breaks one behaviour of the real function.
std::int32_t next_sample_claims_success_at_end(SampleStore* store) {
  // The real move is still made, so steps that succeed behave as before; only a failed one is
  // turned into a success.
  planted.real.NextSample(store);
  return 0;
}

std::int32_t sample_id_with_terminator(SampleStore* store, char* text) {
  const std::int32_t answer = planted.real.GetSampleId(store, text);
  // This index is one past the ID's last character, so the caller's buffer needs a spare byte for
  // the write to land in.
  text[SAMPLE_STORE_SAMPLE_ID_LENGTH] = '\0';
  return answer;
}

std::int32_t find_by_pid_that_seeks(SampleStore* store, const char* pid_key) {
  // A known PID answers here as usual. Only an unknown one goes on to the seek, whose answer then
  // replaces "not found".
  if (planted.real.FindPatientByPid(store, pid_key) == 0) return 0;
  return planted.real.SeekPatient(store, PATIENT_ORDER_PID, pid_key);
}

std::int32_t visits_leaving_empty_slots(SampleStore* store, void* visits, std::int32_t capacity) {
  // The real function fills this zeroed buffer, and only entries before the first zero unique are
  // copied out. With a capacity of 4 and two visits, slots 0 and 1 are written and slots 2 and 3
  // keep what the caller had there. The capacity must not be negative, since it is converted to an
  // unsigned size.
  std::vector<unsigned char> own(static_cast<std::size_t>(capacity) * VISIT_ENTRY_SIZE);
  const std::int32_t answer = planted.real.GetPatientVisits(store, own.data(), capacity);
  for (std::size_t slot = 0; slot < static_cast<std::size_t>(capacity); ++slot) {
    const unsigned char* entry = own.data() + slot * VISIT_ENTRY_SIZE;
    std::uint32_t unique = 0;
    std::memcpy(&unique, entry + VISIT_ENTRY_UNIQUE, sizeof unique);
    if (unique == 0) break;
    std::memcpy(static_cast<unsigned char*>(visits) + slot * VISIT_ENTRY_SIZE, entry,
                VISIT_ENTRY_SIZE);
  }
  return answer;
}

std::int32_t samples_terminated_past_capacity(SampleStore* store, std::uint32_t selector,
                                              std::int32_t one, std::uint32_t* samples,
                                              std::int32_t capacity) {
  const std::int32_t answer =
      planted.real.GetPatientSamples(store, selector, one, samples, capacity);
  // Only a list that fills its array is touched: with a capacity of 2, {7, 9} gets a zero written
  // at samples[2], while {7, 0} is left alone. The test for a capacity above 0 keeps samples[-1]
  // from being read.
  if (capacity > 0 && samples[capacity - 1] != 0) samples[capacity] = 0;
  return answer;
}

std::int32_t merged_patient_listed(SampleStore* store, void* check_area) {
  const std::int32_t code = planted.real.GetPatientListCode(store, check_area);
  // Every code but the skip passes through unchanged.
  return code == PATIENT_LIST_SKIP ? PATIENT_LIST_SHOW : code;
}

TEST_F(SampleStoreChecks, APlantedFaultFailsExactlyThePromiseItBreaks) {
  struct Fault {
    const char* breaks;
    void (*plant)(HostFunctions&);
  };
  const Fault faults[] = {
      {"next_sample_at_end",
       [](HostFunctions& f) { f.NextSample = next_sample_claims_success_at_end; }},
      {"sample_id_width", [](HostFunctions& f) { f.GetSampleId = sample_id_with_terminator; }},
      {"find_patient_unknown",
       [](HostFunctions& f) { f.FindPatientByPid = find_by_pid_that_seeks; }},
      {"patient_visits_slots",
       [](HostFunctions& f) { f.GetPatientVisits = visits_leaving_empty_slots; }},
      {"patient_samples_capacity",
       [](HostFunctions& f) { f.GetPatientSamples = samples_terminated_past_capacity; }},
      {"patient_list_code", [](HostFunctions& f) { f.GetPatientListCode = merged_patient_listed; }},
  };
  for (const Fault& fault : faults) {
    // A fresh copy for each fault keeps faults from adding up and leaves the fixture's table whole
    // for the next one.
    HostFunctions faulty = host;
    fault.plant(faulty);
    const RunResult result = run_checks(faulty);
    // Compares the whole list, so a fault that goes unnoticed fails the test, and so does one that
    // upsets a second promise.
    EXPECT_EQ(result.failed_ids, std::vector<std::string>{fault.breaks}) << result.report;
  }
}

TEST_F(SampleStoreChecks, AMissingFunctionFailsThePromisesThatUseItNamingIt) {
  HostFunctions lacking = host;
  lacking.NextSample = nullptr;
  const RunResult result = run_checks(lacking);
  // The comparison is ordered: the IDs must come in the order the run records its failures.
  EXPECT_EQ(result.failed_ids,
            (std::vector<std::string>{"sample_step", "next_sample_at_end",
                                      "sample_step_after_failed_move", "moves_kept_apart"}))
      << result.report;
  EXPECT_EQ(occurrences(result.report, "did: the host has no NextSample;"), 4u) << result.report;
  // The other promises must still be checked and pass, so a missing function may not end the run
  // early.
  EXPECT_EQ(result.passed, static_cast<int>(sample_store_promises().size()) - 4);
}

}  // namespace
