// What labdesk works on once its database is chosen: the session on the
// checked store and the store's host character set.
#ifndef HOST_LABDESK_DESK_STORE_H
#define HOST_LABDESK_DESK_STORE_H

#include <memory>
#include <string>

#include "host/labdesk/options.h"
#include "host/labdesk/session.h"

namespace labdesk {

struct DeskStore {
  std::unique_ptr<Session> session;
  std::string host_charset;  // read once while the file is sound
};

// Opens `database` for the run `options` ask for. Null, with the reason in
// `error`, when it is not usable. A --tech no technician has is the login's
// to refuse, as a wrong password is: nothing here tells which codes exist.
std::unique_ptr<DeskStore> open_desk_store(const Options& options, const std::string& database,
                                           std::string& error);

}  // namespace labdesk

#endif
