// The demo store behind labhost/demo_store.h: the generator's default
// content made by the backend its path names, or the schema upgrade of the
// store already there.
#include "labhost/demo_store.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "host/demo/demo_generator.h"
#include "host/store/database_files.h"
#include "host/store/schema_shape.h"
#include "host/store/staged_file.h"
#include "host/store/store_backend.h"

namespace host::store {

DemoStoreOutcome prepare_demo_store(const std::string& path, progress::WorkProgress& progress,
                                    std::optional<std::int64_t> samples) {
  DemoStoreOutcome outcome;
  outcome.version = kSchemaVersion;
  std::error_code error;
  const auto there = [&] {
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
  };
  if (there()) {
    // Nothing is cleared away or read where another user could have put it.
    if (std::string refusal = database_files_refusal(path); !refusal.empty()) {
      outcome.error = std::move(refusal);
      return outcome;
    }
    remove_abandoned_temporaries(path);
    const UpgradeOutcome upgrade = backend_for(path).upgrade(path, progress);
    if (upgrade.result == UpgradeResult::kDone) outcome.upgraded = true;
    if (upgrade.result == UpgradeResult::kFailed) outcome.error = upgrade.message;
    return outcome;
  }
  DemoOptions options;
  if (samples) options.samples = *samples;
  const std::string failure = generate_demo_database(path, options, nullptr, progress);
  outcome.created = failure.empty();
  // A file gets its name only once complete, so one there now is another
  // program's finished store.
  if (!outcome.created && !there()) outcome.error = failure;
  return outcome;
}

}  // namespace host::store
