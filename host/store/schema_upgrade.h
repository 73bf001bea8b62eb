// Bringing a host database of version 1 to this schema: the name order keys
// and their index, in one transaction.
#ifndef HOST_STORE_SCHEMA_UPGRADE_H
#define HOST_STORE_SCHEMA_UPGRADE_H

#include <string>

#include "host/store/export.h"

namespace host::store {

enum class UpgradeResult { kDone, kFailed, kNotVersion1 };

struct UpgradeOutcome {
  UpgradeResult result;
  std::string message;  // what was done, or why not
};

// Upgrades the version-1 file at `path`; on failure the file is as it was.
LABHOST_STORE_API UpgradeOutcome upgrade_from_version_1(const std::string& path);

}  // namespace host::store

#endif
