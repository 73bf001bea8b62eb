// The demo database labdesk uses when none is given: made once with the demo
// generator in the user's data directory, and used from there on.
#ifndef HOST_LABDESK_DEMO_DATABASE_H
#define HOST_LABDESK_DEMO_DATABASE_H

#include <cstdint>
#include <optional>
#include <string>

#include "host/progress/work_progress.h"

namespace labdesk {

// $XDG_DATA_HOME/labdesk/demo.db, or ~/.local/share/labdesk/demo.db when
// XDG_DATA_HOME is unset or not absolute; "" when there is no home either.
std::string demo_database_path();

struct DemoDatabase {
  std::string path;
  bool created = false;   // made just now
  bool upgraded = false;  // a file of an earlier version brought to this one just now
  int version = 0;        // its schema version
  std::string error;      // "" when `path` is there to use
};

// The demo database, made (with its folders, 0700) when it is not there
// yet; the file is 0600. Never touches a file or folder that exists, but for
// upgrading a demo database of an earlier version (labstore upgrade). The
// making or the upgrade tells `progress` how far it is. `samples`: how many
// a database made now holds (none: the demo generator's default).
DemoDatabase ensure_demo_database(
    host::progress::WorkProgress& progress = host::progress::no_progress(),
    std::optional<std::int64_t> samples = std::nullopt);

// What labdesk says of the demo database just made or upgraded, blanks
// around it as on the message line; "" when it was used as it was.
std::string demo_notice(const DemoDatabase& demo);

}  // namespace labdesk

#endif
