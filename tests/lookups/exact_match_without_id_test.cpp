// An exact match on a typed ID whose record's unique id cannot be read, or
// reads as 0: no record is chosen, none is remembered, and no list opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "lablookup.h"

namespace {

using fixture::MemoryHost;

struct Unreadable {
  const char* name;
  const char* failing;  // the host call that fails, or nullptr
  uint32_t unique;      // the matched record's unique id
  bool sample;          // the sample lookup, else the patient lookup in PID order
};

class ExactMatchWithoutId : public fixture::HostTest {};

TEST_F(ExactMatchWithoutId, ChoosesAndRemembersNothing) {
  const Unreadable cases[] = {
      {"sample id unreadable", "GetSampleUnique", 1001, true},
      {"sample id 0", nullptr, 0, true},
      {"patient id unreadable", "GetPatientUnique", 1, false},
      {"patient id 0", nullptr, 0, false},
  };
  fixture::HostRecords records;
  auto& host = MemoryHost::instance();
  host.sample_width = 5;
  host.sample_justification = 3;  // "S0042" as typed
  for (const Unreadable& c : cases) {
    host.settings.clear();
    host.patients = {{.unique = c.sample ? 1 : c.unique, .pid = "00000042"}};
    host.samples = {{.unique = c.unique, .id = "S0042", .patient = 1}};
    calls().reset();
    if (c.failing != nullptr) calls().fail_call(c.failing, 1);
    const uint32_t chosen = c.sample ? lookup_sample(records.get(), 1, "S0042", 5, 1)
                                     : lookup_patient_PID(records.get(), "42", 2, 1);
    EXPECT_EQ(chosen, 0u) << c.name;
    EXPECT_TRUE(host.settings.empty()) << c.name;
    EXPECT_EQ(calls().count("ts_window_new"), 0) << c.name;
    EXPECT_EQ(host.open_stores, 0) << c.name;
  }
}

}  // namespace
