// What labdesk works on once its database is chosen: the session on the
// checked store, the store's host character set, its settings and the
// terminal's login lock, with --tech checked against the technician file.
#ifndef HOST_LABDESK_DESK_STORE_H
#define HOST_LABDESK_DESK_STORE_H

#include <memory>
#include <string>

#include "host/labdesk/login_lockout.h"
#include "host/labdesk/options.h"
#include "host/labdesk/session.h"
#include "labhost/configured_store.h"

namespace labdesk {

struct DeskStore {
  std::unique_ptr<Session> session;
  std::string host_charset;  // read once while the file is sound
  std::unique_ptr<host::store::StoreSettings> settings;
  std::unique_ptr<LoginLockout> lockout;  // over `settings`
};

// Opens `database` for the run `options` ask for. Null, with the reason in
// `error`, when it is not usable or --tech names no technician of it.
std::unique_ptr<DeskStore> open_desk_store(const Options& options, const std::string& database,
                                           std::string& error);

}  // namespace labdesk

#endif
