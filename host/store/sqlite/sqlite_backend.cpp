// Each command on a file: a new file is built under a temporary name and
// never over another; a file there already, or one another build made
// meanwhile, is refused and left as it is.
#include "host/store/sqlite/sqlite_backend.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "host/store/database_files.h"
#include "host/store/records/row_commands.h"
#include "host/store/sqlite/database_builder.h"
#include "host/store/sqlite/database_check.h"
#include "host/store/sqlite/schema_upgrade.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/sqlite/sqlite_row_writer.h"

namespace host::store {
namespace {

bool file_there(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

CommandOutcome refused_existing(const std::string& path) {
  return {CommandResult::kRefused, path + ": already exists; nothing was changed"};
}

// A build that failed because another made the file meanwhile is refused as
// one that found it there.
CommandOutcome built(const std::string& path, const std::string& error) {
  if (error.empty()) return {CommandResult::kDone, ""};
  return {file_there(path) ? CommandResult::kRefused : CommandResult::kFailed, error};
}

void run(SqliteConnection& db, const char* sql) {
  Query(db.statement(sql)).run();
}

class SqliteBackend final : public RowCommandsBackend {
 public:
  std::string shown(const std::string& database) const override { return database; }
  // A path carries no secret.
  std::string redacted(std::string_view text, const std::string&) const override {
    return std::string(text);
  }

  std::unique_ptr<Connection> open(const std::string& database) const override {
    return std::make_unique<SqliteConnection>(database);
  }

  CommandOutcome create(const std::string& database) const override {
    if (std::string refusal = database_folder_refusal(database); !refusal.empty()) {
      return {CommandResult::kRefused, std::move(refusal)};
    }
    if (file_there(database)) return refused_existing(database);
    return built(database, create_database_file(database));
  }

  CommandOutcome demo(const std::string& database, const StoreFill& fill,
                      host::progress::WorkProgress&) const override {
    if (std::string refusal = database_folder_refusal(database); !refusal.empty()) {
      return {CommandResult::kRefused, std::move(refusal)};
    }
    if (file_there(database)) return refused_existing(database);
    return built(database, build_database_file(database, [&](SqliteConnection& db) {
                   run(db, "PRAGMA cache_size = -262144");
                   // The references are right by construction (the demo's
                   // tests check them); checking each insert would cost a
                   // fifth of the time.
                   run(db, "PRAGMA foreign_keys = OFF");
                   run(db, "BEGIN");
                   SqliteRowWriter rows(db);
                   fill(rows);
                   run(db, "COMMIT");
                 }));
  }

  DatabaseCheck check(const std::string& database,
                      host::progress::WorkProgress& progress) const override {
    return check_database(database, progress);
  }

  UpgradeOutcome upgrade(const std::string& database,
                         host::progress::WorkProgress& progress) const override {
    return upgrade_schema(database, progress);
  }

  CommandOutcome set_up_roles(const std::string&, const std::string&,
                              const std::string&) const override {
    return {CommandResult::kNotOffered, "roles: not a PostgreSQL URI"};
  }
};

}  // namespace

const StoreBackend& sqlite_backend() {
  static const SqliteBackend backend;
  return backend;
}

}  // namespace host::store
