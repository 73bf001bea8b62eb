// The demo store behind labhost/demo_store.h: the generator's default
// content in a staged file, or the schema upgrade of the file already there.
#include "labhost/demo_store.h"

#include <filesystem>
#include <system_error>

#include "host/demo/demo_generator.h"
#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_upgrade.h"
#include "host/store/staged_file.h"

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
    remove_abandoned_temporaries(path);
    const UpgradeOutcome upgrade = upgrade_schema(path, progress);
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
