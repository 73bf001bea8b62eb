// One kind of database a store can live in, and the one boundary programs
// reach it through: opening a connection, and the administrative commands
// labstore runs. The engine declares the choice of backend by database text;
// the registry above the backends (backends/) defines it, so the engine
// knows no backend by name.
#ifndef HOST_STORE_STORE_BACKEND_H
#define HOST_STORE_STORE_BACKEND_H

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/progress/work_progress.h"
#include "host/store/command_outcomes.h"
#include "host/store/connection.h"
#include "host/store/owner_switches.h"
#include "host/store/store_rows.h"
#include "host/store/technician_changes.h"
#include "labhost/store_export.h"

namespace host::store {

// The rows a new store is filled with, written to the backend's writer
// within the build's one transaction. Throws StoreError to fail the build.
using StoreFill = std::function<void(RowWriter& rows)>;

// What passwd stores for a technician who is there: asked only once the
// technician is found, it sets `hash` (none: the password is cleared) and
// answers kDone, or answers why not, and then nothing is written.
using PasswordHashSource = std::function<CommandOutcome(std::optional<std::string>& hash)>;

// Every function throws StoreError when the backend itself cannot be
// reached (its module missing); what a store or its server answers comes
// back as the outcome.
class LABHOST_STORE_API StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  StoreBackend(const StoreBackend&) = delete;
  StoreBackend& operator=(const StoreBackend&) = delete;

  // `database` as messages name it: never a password a URI carries.
  virtual std::string shown(const std::string& database) const = 0;

  // `text` (a message, a reason its server gave) as it may leave the store:
  // `database` in it as shown() names it, and nothing else of a secret it
  // carries. Every border a text about `database` crosses on its way out
  // (a report, a program's line) passes it through here.
  virtual std::string redacted(std::string_view text, const std::string& database) const = 0;

  // A connection to the store at `database`, checked as the backend checks a
  // store at open. Throws StoreError naming the store and the reason.
  virtual std::unique_ptr<Connection> open(const std::string& database) const = 0;

  // A new store, empty (create) or filled by `fill` (demo), which appears
  // only when complete: kRefused when something is in its place (a file,
  // the store's tables), which is then left untouched. `progress` hears the
  // backend's own stages after the fill's.
  virtual CommandOutcome create(const std::string& database) const = 0;
  virtual CommandOutcome demo(const std::string& database, const StoreFill& fill,
                              host::progress::WorkProgress& progress) const = 0;

  // Whether `database` is a sound store, changing nothing.
  virtual DatabaseCheck check(const std::string& database,
                              host::progress::WorkProgress& progress) const = 0;

  // Brings a store of an earlier version to this one, in one transaction.
  virtual UpgradeOutcome upgrade(const std::string& database,
                                 host::progress::WorkProgress& progress) const = 0;

  // Makes the roles OWNER and DESK where missing and gives them the store:
  // OWNER owns it, DESK reads it (not the password hashes nor the login's
  // throttle: it logs in through the store's functions) and writes only the
  // settings.
  virtual CommandOutcome set_up_roles(const std::string& database, const std::string& owner,
                                      const std::string& desk) const = 0;

  // Sets or clears the password hash of the technician `code` (4
  // characters); the caller hashes (`hash`). kRefused: no such technician,
  // or a store that cannot be opened.
  virtual CommandOutcome set_password_hash(const std::string& database, std::string_view code,
                                           const PasswordHashSource& hash) const = 0;

  // The technicians, in code order, or adds, changes or removes one in one
  // transaction (kRefused: add of a code that is there, set or remove of
  // one that is not). On a server only the owner may change them.
  virtual CommandOutcome list_technicians(const std::string& database,
                                          std::vector<TechnicianEntry>& technicians) const = 0;
  virtual CommandOutcome change_technician(const std::string& database,
                                           const TechnicianChange& change) const = 0;

  // The rows of the owner's switches, or one switch set. On a server only
  // the owner may set one; the desk reads them.
  virtual CommandOutcome list_owner_switches(const std::string& database,
                                             std::vector<StoredSwitch>& stored) const = 0;
  virtual CommandOutcome set_owner_switch(const std::string& database, const OwnerSwitch& which,
                                          bool on) const = 0;

 protected:
  StoreBackend() = default;
};

// `work` on a connection to the store at `database` that `backend` opens,
// checked as at every open; kRefused with the reason when it cannot be.
// `shown` is the store as messages name it.
using OpenStoreWork = std::function<CommandOutcome(Connection& store, const std::string& shown)>;
LABHOST_STORE_API CommandOutcome with_open_store(const StoreBackend& backend,
                                                 const std::string& database,
                                                 const OpenStoreWork& work);

// The backend whose database texts `database` is one of (a postgresql://
// URI, ...); a path is a SQLite file. Defined by the registry
// (backends/store_backends.cpp).
LABHOST_STORE_API const StoreBackend& backend_for(std::string_view database);

}  // namespace host::store

#endif
