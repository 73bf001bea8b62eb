// labstore upgrade PATH|URI: a store of an earlier version brought to this
// one in one transaction (exit 0, also for one of this version); 1 reading or
// writing it failed, the store as it was; 2 not a store of an earlier version.
#include <string>

#include "host/labstore/command_output.h"
#include "host/labstore/command_progress.h"
#include "host/labstore/commands.h"
#include "host/store/store_backend.h"

namespace labstore {

int upgrade_command(const Arguments& arguments, const ProgressSettings& progress_settings) {
  if (arguments.size() != 1) return usage_error("upgrade takes exactly one PATH or URI");
  const std::string database(arguments[0]);
  const host::store::StoreBackend& backend = host::store::backend_for(database);
  CommandProgress progress(progress_settings.choice, progress_settings.clock);
  const host::store::UpgradeOutcome outcome = backend.upgrade(database, progress.work());
  progress.finish();
  switch (outcome.result) {
    case host::store::UpgradeResult::kDone:
    case host::store::UpgradeResult::kAlreadyCurrent:
      say(stdout, outcome.message);
      return 0;
    case host::store::UpgradeResult::kFailed:
      say(stderr, "labstore: " + outcome.message);
      return kFailed;
    case host::store::UpgradeResult::kNotAnEarlierVersion:
      break;
  }
  say(stderr, "labstore: " + outcome.message);
  return kBadArguments;
}

}  // namespace labstore
