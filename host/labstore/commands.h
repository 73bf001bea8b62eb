// labstore's commands, a file each: every one takes the arguments after its
// name (--progress and --no-progress taken out already), reaches the store
// through the backend its PATH or URI names (host/store/store_backend.h)
// and answers the exit status.
#ifndef HOST_LABSTORE_COMMANDS_H
#define HOST_LABSTORE_COMMANDS_H

#include <string_view>
#include <vector>

#include "host/progress/progress_line.h"

namespace labstore {

using Arguments = std::vector<std::string_view>;

int create_command(const Arguments& arguments);
int demo_command(const Arguments& arguments, host::progress::ProgressChoice progress);
int check_command(const Arguments& arguments, host::progress::ProgressChoice progress);
int upgrade_command(const Arguments& arguments, host::progress::ProgressChoice progress);
int roles_command(const Arguments& arguments);
int passwd_command(const Arguments& arguments);

}  // namespace labstore

#endif
