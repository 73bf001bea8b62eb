// The demo store a host program offers when it is given none: a SQLite file
// of the demo generator's default content, made once and kept up to date.
#ifndef LABHOST_DEMO_STORE_H
#define LABHOST_DEMO_STORE_H

#include <cstdint>
#include <optional>
#include <string>

#include "host/progress/work_progress.h"

namespace host::store {

struct DemoStoreOutcome {
  bool created = false;   // made just now
  bool upgraded = false;  // a file of an earlier version brought to this one just now
  int version = 0;        // the schema version the file has when usable
  std::string error;      // "" when the file at the path is there to use
};

// Makes the demo store at `path` when nothing is there (the folder must be
// there; the file is 0600 and gets its name only when complete), or brings
// the one there to the current schema version: a program that made the
// file may upgrade it, where any other file waits for labstore upgrade.
// What an earlier run stopped midway left beside it is cleared first. When
// another program makes the same file at the same time, theirs is used.
// The making or the upgrade tells `progress` how far it is. `samples`: how
// many the made store holds (none: the demo generator's default).
DemoStoreOutcome prepare_demo_store(const std::string& path,
                                    progress::WorkProgress& progress = progress::no_progress(),
                                    std::optional<std::int64_t> samples = std::nullopt);

}  // namespace host::store

#endif
