// labstore's commands, a file each: every one takes the arguments after its
// name (--progress and --no-progress taken out already), reaches the store
// through the backend its PATH or URI names (host/store/store_backend.h)
// and answers the exit status.
#ifndef HOST_LABSTORE_COMMANDS_H
#define HOST_LABSTORE_COMMANDS_H

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "host/credentials/password_hash.h"
#include "host/progress/progress_line.h"

namespace labstore {

using Arguments = std::vector<std::string_view>;

// What the commands take from whoever runs them rather than from the
// arguments: the shipped main() gives these, a test build (never
// installed) its own.
struct Parameters {
  // The cost new password hashes are made at (passwd, demo --passwords).
  host::store::HashCost hash_cost = host::store::HashCost::kInteractive;
  // What the progress line reads the time from.
  host::progress::ProgressClock clock = std::chrono::steady_clock::now;
  // Where the store's reports go besides standard error; "" none.
  std::string trace_log;
};

// The parameters labstore runs with: the defaults above and the trace log
// LABDESK_TRACE names, the one variable it reads.
Parameters parameters_from_environment();

// The whole program for `arguments` (those after its name): its exit status.
int run_labstore(const Arguments& arguments, const Parameters& parameters);

// How each command's progress is shown: as its arguments chose, by the
// parameters' clock.
struct ProgressSettings {
  host::progress::ProgressChoice choice;
  const host::progress::ProgressClock& clock;
};

int create_command(const Arguments& arguments);
int demo_command(const Arguments& arguments, const ProgressSettings& progress,
                 host::store::HashCost hash_cost);
int check_command(const Arguments& arguments, const ProgressSettings& progress);
int upgrade_command(const Arguments& arguments, const ProgressSettings& progress);
int roles_command(const Arguments& arguments);
int passwd_command(const Arguments& arguments, host::store::HashCost hash_cost);
int tech_command(const Arguments& arguments);
int switch_command(const Arguments& arguments);

}  // namespace labstore

#endif
