// The registered PostgreSQL backend: each command first asks for libpq's
// module, which is loaded once, then goes to the backend as it is.
#include "host/store/postgresql/postgresql_backend.h"

#include "host/store/postgresql/uri_redaction.h"
#include "host/store/store_error.h"
#if defined(LABHOST_POSTGRESQL)
#include "host/store/postgresql/pg_backend.h"
#include "host/store/postgresql/pg_loader.h"
#endif

namespace host::store {
namespace {

// The backend once its module is loaded: a missing module is refused
// before a command starts, in the same words whichever command it is.
const StoreBackend& module_backend() {
#if defined(LABHOST_POSTGRESQL)
  // Called only for its effect, so the result is dropped; it must come before pg_backend() is
  // handed out.
  postgresql::libpq();
  return postgresql::pg_backend();
#else
  // Without LABHOST_POSTGRESQL the class below still compiles and can be registered; its commands
  // end here with this StoreError.
  throw StoreError("this build has no PostgreSQL support");
#endif
}

// Holds no state of its own: each command goes through module_backend() at the time of the call,
// so making this object needs no libpq.
class PostgresqlBackend final : public StoreBackend {
 public:
  // This and redacted() bypass module_backend(), so a URI can be shown without its password even
  // when the module is missing or not built in, as when that very failure is reported.
  std::string shown(const std::string& database) const override {
    return postgresql::uri_without_password(database);
  }
  std::string redacted(std::string_view text, const std::string& database) const override {
    return postgresql::without_password(text, database);
  }
  std::unique_ptr<Connection> open(const std::string& database) const override {
    return module_backend().open(database);
  }
  // When module_backend() refuses, the StoreError leaves as an exception and not as a
  // CommandOutcome, here and in the other commands, so a caller has to handle both.
  CommandOutcome create(const std::string& database) const override {
    return module_backend().create(database);
  }
  CommandOutcome demo(const std::string& database, const StoreFill& fill,
                      host::progress::WorkProgress& progress) const override {
    return module_backend().demo(database, fill, progress);
  }
  DatabaseCheck check(const std::string& database,
                      host::progress::WorkProgress& progress) const override {
    return module_backend().check(database, progress);
  }
  UpgradeOutcome upgrade(const std::string& database,
                         host::progress::WorkProgress& progress) const override {
    return module_backend().upgrade(database, progress);
  }
  CommandOutcome set_up_roles(const std::string& database, const std::string& owner,
                              const std::string& desk) const override {
    return module_backend().set_up_roles(database, owner, desk);
  }
  CommandOutcome set_password_hash(const std::string& database, std::string_view code,
                                   const PasswordHashSource& hash) const override {
    return module_backend().set_password_hash(database, code, hash);
  }
  // If module_backend() throws, `technicians` is left as the caller passed it, since the forwarded
  // call never starts.
  CommandOutcome list_technicians(const std::string& database,
                                  std::vector<TechnicianEntry>& technicians) const override {
    return module_backend().list_technicians(database, technicians);
  }
  CommandOutcome change_technician(const std::string& database,
                                   const TechnicianChange& change) const override {
    return module_backend().change_technician(database, change);
  }
  CommandOutcome list_owner_switches(const std::string& database,
                                     std::vector<StoredSwitch>& stored) const override {
    return module_backend().list_owner_switches(database, stored);
  }
  CommandOutcome set_owner_switch(const std::string& database, const OwnerSwitch& which,
                                  bool on) const override {
    return module_backend().set_owner_switch(database, which, on);
  }
};

}  // namespace

bool is_postgresql_uri(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

// The one instance is made on the first call, which C++ keeps safe between threads, and the
// reference stays valid until static objects are destroyed at exit.
const StoreBackend& postgresql_backend() {
  static const PostgresqlBackend backend;
  return backend;
}

}  // namespace host::store
