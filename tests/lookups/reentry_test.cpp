// A host callback that starts a lookup while one runs: every lookup refuses
// at once, touching no store, screen or setting, and the running one goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "fixture/host_records.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "lablookup.h"
#include "lookup_screen.h"

namespace {

using fixture::HostCalls;
using fixture::MemoryHost;

// What the message function saw when it called the five lookups.
struct Reentry {
  const void* context = nullptr;
  std::vector<uint32_t> answers;
  std::size_t host_calls = 0;  // logged while the nested lookups ran
  std::map<std::string, std::string> settings_before;
  bool settings_changed = false;
};
Reentry reentry;

int32_t message_text_calling_lookups(int32_t index, char* buffer, int32_t capacity) {
  const std::size_t before = HostCalls::instance().log().size();
  reentry.settings_before = MemoryHost::instance().settings;
  reentry.answers = {lookup_sample(reentry.context, 1, "S1", 2, 1),
                     lookup_patient_name(reentry.context, nullptr, 0),
                     lookup_patient_PID(reentry.context, "00000007", 8, 1),
                     lookup_patient_sample(reentry.context, 7, 0, LABLOOKUP_MODE_SINGLE_AT_ONCE),
                     lookup_patient_visit(reentry.context, 7)};
  reentry.host_calls = HostCalls::instance().log().size() - before;
  reentry.settings_changed = MemoryHost::instance().settings != reentry.settings_before;
  std::snprintf(buffer, static_cast<std::size_t>(capacity), "Message %d",
                static_cast<int>(index) + 1);
  return 0;
}

class Reentrant : public fixture::HostTest {};

TEST_F(Reentrant, ALookupCalledWhileOneRunsRefusesAtOnce) {
  auto& host = MemoryHost::instance();
  host.patients = {{.unique = 7,
                    .pid = "00000007",
                    .last_name = "Smith",
                    .visits = {{.unique = 70, .id = "V1", .date = 1}}}};
  host.samples = {{.unique = 71, .id = "S1", .patient = 7, .procs = {1}},
                  {.unique = 72, .id = "S2", .patient = 7, .procs = {1}}};
  host.procs = {{.procno = 1, .mnemonic = "NA"}};
  fixture::HostRecords records;
  records.set_message_window(host_window());
  records.set_tech_code("XXXX");  // unknown: every line is refused with host message 8
  records.set_message_text(message_text_calling_lookups);
  reentry = {.context = records.get()};

  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_sample(records.get(), 7, 0, LABLOOKUP_MODE_WITH_NEW_SAMPLE),
            LABLOOKUP_NEW_SAMPLE_UNIQUE)
      << "the running lookup still lists its new-sample line";
  EXPECT_EQ(reentry.answers, std::vector<uint32_t>(5, 0u));
  EXPECT_EQ(reentry.host_calls, 0u) << "no store, screen or setting call";
  EXPECT_FALSE(reentry.settings_changed);
  EXPECT_EQ(host::screen::window_info(host_window()).prompt, "Message 8");

  // Once it has returned, lookups run again.
  EXPECT_EQ(lookup_patient_PID(records.get(), "00000007", 8, 1), 7u);
}

}  // namespace
