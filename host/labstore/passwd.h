// `labstore passwd PATH CODE`: sets or clears a technician's password, read
// from the terminal twice without echo, or as one line of standard input.
#ifndef HOST_LABSTORE_PASSWD_H
#define HOST_LABSTORE_PASSWD_H

#include <string>
#include <string_view>

#include "host/credentials/password_hash.h"

namespace labstore {

// The whole command for the technician `code` (blank-padded to 4) of the
// store `database`, its new hash made at `hash_cost`; answers the exit
// status (0 done, 2 refused, 1 failed).
int set_password(const std::string& database, std::string_view code,
                 host::store::HashCost hash_cost);

}  // namespace labstore

#endif
