// Each command on a server store, in the words every backend answers in.
#include "host/store/postgresql/pg_backend.h"

#include <exception>

#include "host/store/postgresql/pg_connection.h"
#include "host/store/postgresql/pg_copy_writer.h"
#include "host/store/postgresql/pg_store_builder.h"
#include "host/store/postgresql/pg_store_check.h"
#include "host/store/postgresql/pg_store_roles.h"
#include "host/store/postgresql/pg_store_upgrade.h"
#include "host/store/postgresql/pg_text.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/records/owner_switch_rows.h"
#include "host/store/records/technician_passwords.h"
#include "host/store/records/technician_rows.h"

namespace host::store::postgresql {
namespace {

class PgBackend final : public StoreBackend {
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
    std::string error = set_up_store_roles(database, owner, desk);
    if (error.empty()) return {CommandResult::kDone, ""};
    return {CommandResult::kFailed, std::move(error)};
  }

  CommandOutcome set_password_hash(const std::string& database, std::string_view code,
                                   const PasswordHashSource& hash) const override {
    std::unique_ptr<Connection> store;
    try {
      store = open(database);
    } catch (const std::exception& failure) {
      return {CommandResult::kRefused, failure.what()};
    }
    return change_password_hash(*store, shown(database), code, hash);
  }
  CommandOutcome list_technicians(const std::string& database,
                                  std::vector<TechnicianEntry>& technicians) const override {
    return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
      return read_technicians(store, shown, technicians);
    });
  }

  CommandOutcome change_technician(const std::string& database,
                                   const TechnicianChange& change) const override {
    return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
      return host::store::change_technician(store, shown, change);
    });
  }

  CommandOutcome list_owner_switches(const std::string& database,
                                     std::vector<StoredSwitch>& stored) const override {
    return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
      return read_switches(store, shown, stored);
    });
  }

  CommandOutcome set_owner_switch(const std::string& database, const OwnerSwitch& which,
                                  bool on) const override {
    return with_open_store(*this, database, [&](Connection& store, const std::string& shown) {
      return write_switch(store, shown, which, on);
    });
  }
};

}  // namespace

const StoreBackend& pg_backend() {
  static const PgBackend backend;
  return backend;
}

}  // namespace host::store::postgresql
