// What labstore prints: its lines, escaped; the usage; and the exit status
// of an outcome, with its reason on standard error.
#ifndef HOST_LABSTORE_COMMAND_OUTPUT_H
#define HOST_LABSTORE_COMMAND_OUTPUT_H

#include <cstdio>
#include <string>

#include "host/store/command_outcomes.h"

namespace labstore {

inline constexpr int kFailed = 1;
// Bad arguments, or refused: nothing was changed.
inline constexpr int kBadArguments = 2;

// One line to `out`: paths, arguments and stores' reasons may hold control
// characters, shown escaped.
void say(std::FILE* out, const std::string& line);

// The usage, with the demo's sizes.
void print_usage(std::FILE* out);

// "labstore: MESSAGE" on standard error, and a line on how to see the
// usage; kBadArguments.
int usage_error(const std::string& message);

// 0 for a command done, else its reason on standard error and its status:
// kBadArguments refused, kFailed failed; a command the store's backend
// does not offer is a usage error.
int outcome_status(const host::store::CommandOutcome& outcome);

}  // namespace labstore

#endif
