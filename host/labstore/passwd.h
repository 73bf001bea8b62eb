// `labstore passwd PATH CODE`: sets or clears a technician's password, read
// from the terminal twice without echo, or as one line of standard input.
#ifndef HOST_LABSTORE_PASSWD_H
#define HOST_LABSTORE_PASSWD_H

#include <string>
#include <string_view>

#include "host/credentials/password_hash.h"

namespace labstore {

// Set to 1, the environment variable that makes labstore hash at libsodium's
// minimum cost: for tests only, so that their hashes cost nothing.
inline constexpr const char* kTestCostVariable = "LABSTORE_TEST_ONLY_MINIMUM_COST";

// The cost new hashes are made at: interactive, unless the test knob is set
// (which is then said on standard error).
host::store::HashCost hash_cost();

// The whole command for the technician `code` (blank-padded to 4) of the
// store `database`; answers the exit status (0 done, 2 refused, 1 failed).
int set_password(const std::string& database, std::string_view code);

}  // namespace labstore

#endif
