// Each command on a server store, in the words every backend answers in.
#include "host/store/postgresql/pg_backend.h"

#include "host/store/postgresql/pg_connection.h"
#include "host/store/postgresql/pg_copy_writer.h"
#include "host/store/postgresql/pg_store_builder.h"
#include "host/store/postgresql/pg_store_check.h"
#include "host/store/postgresql/pg_store_roles.h"
#include "host/store/postgresql/pg_store_upgrade.h"
#include "host/store/postgresql/pg_text.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/records/row_commands.h"

namespace host::store::postgresql {
namespace {

// Answers each store command for a server database by passing it to the function that does the
// work, adding little more than the batch size for a filled store and the outcome of a role
// set-up. The object has no fields: the database text comes in with each call, so the one instance
// pg_backend() returns can serve them all.
class PgBackend final : public RowCommandsBackend {
 public:
  std::string shown(const std::string& database) const override {
    return uri_without_password(database);
  }
  std::string redacted(std::string_view text, const std::string& database) const override {
    return without_password(text, database);
  }

  std::unique_ptr<Connection> open(const std::string& database) const override {
    return std::make_unique<PgConnection>(database);
  }

  CommandOutcome create(const std::string& database) const override {
    return create_store(database);
  }

  CommandOutcome demo(const std::string& database, const StoreFill& fill,
                      host::progress::WorkProgress& progress) const override {
    return build_store(database, fill, kCopyBatchBytes, progress);
  }

  DatabaseCheck check(const std::string& database,
                      host::progress::WorkProgress& progress) const override {
    return check_store(database, progress);
  }

  UpgradeOutcome upgrade(const std::string& database,
                         host::progress::WorkProgress& progress) const override {
    return upgrade_store(database, progress);
  }

  CommandOutcome set_up_roles(const std::string& database, const std::string& owner,
                              const std::string& desk) const override {
    // An empty text means the roles were set up; any other is the reason, moved into the kFailed
    // outcome, which is why this is not const.
    std::string error = set_up_store_roles(database, owner, desk);
    if (error.empty()) return {CommandResult::kDone, ""};
    return {CommandResult::kFailed, std::move(error)};
  }
};

}  // namespace

const StoreBackend& pg_backend() {
  // Made on the first call, once even if several threads arrive together, and kept until the
  // program exits, so callers may hold the reference.
  static const PgBackend backend;
  return backend;
}

}  // namespace host::store::postgresql
