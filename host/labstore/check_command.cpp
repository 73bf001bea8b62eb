// labstore check PATH|URI: whether the store is sound (exit 0) or not (1),
// its findings one a line; nothing is changed.
#include <string>

#include "host/labstore/command_output.h"
#include "host/labstore/command_progress.h"
#include "host/labstore/commands.h"
#include "host/store/store_backend.h"

namespace labstore {

int check_command(const Arguments& arguments, const ProgressSettings& progress_settings) {
  if (arguments.size() != 1) return usage_error("check takes exactly one PATH or URI");
  const std::string database(arguments[0]);
  const host::store::StoreBackend& backend = host::store::backend_for(database);
  CommandProgress progress(progress_settings.choice, progress_settings.clock);
  const host::store::DatabaseCheck check = backend.check(database, progress.work());
  progress.finish();
  for (const std::string& finding : check.findings) say(stdout, finding);
  return check.sound ? 0 : kFailed;
}

}  // namespace labstore
