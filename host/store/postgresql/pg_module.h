// The functions of liblabhost_postgresql.so, the PostgreSQL backend: libpq
// and the libraries it brings (TLS, Kerberos, LDAP) are some twenty more to
// map and relocate, which a process on a SQLite file never needs, so the
// store loads this module on the first PostgreSQL URI (pg_loader.h). Its
// table holds the store's connection and labstore's work on server stores,
// so that labstore too maps libpq only for a URI.
//
// Unlike the ICU and libsodium modules, C++ objects cross the boundary: a
// Connection comes back in a std::unique_ptr, the URI goes as a
// std::string and a failure comes back as a thrown StoreError. The store
// and the module come from one build and share libstdc++ and its
// allocator; the store exports Connection, Statement and StoreError, so
// that both sides use one vtable base and one type to catch. The module
// is never unloaded, so its connections' code stays mapped while they live.
#ifndef HOST_STORE_POSTGRESQL_PG_MODULE_H
#define HOST_STORE_POSTGRESQL_PG_MODULE_H

#include <memory>
#include <string>

#include "host/demo/demo_generator.h"
#include "host/progress/work_progress.h"
#include "host/store/command_outcomes.h"
#include "host/store/connection.h"
#include "host/store/postgresql/pg_store_build.h"

namespace host::store {

// Bumped whenever PgFunctions changes; a module of another layout is refused.
inline constexpr int kPgModuleLayout = 3;
// The file name, looked for beside the store library only.
inline constexpr char kPgModuleFile[] = "liblabhost_postgresql.so";
// The one symbol the module exports for the store: it answers its table.
inline constexpr char kPgModuleEntry[] = "labhost_postgresql_functions";

struct PgFunctions {
  int layout;  // kPgModuleLayout
  // A connection to the store on a server at `uri`, its schema version
  // checked. Throws StoreError, naming the URI without its password.
  std::unique_ptr<Connection> (*open)(const std::string& uri);

  // labstore's commands on a server store, as postgresql/pg_store_*.h
  // describe them: create, demo, check, upgrade and roles; the long ones
  // tell their progress.
  postgresql::StoreBuild (*create_store)(const std::string& uri);
  postgresql::StoreBuild (*generate_demo_store)(const std::string& uri, const DemoOptions& options,
                                                DemoSummary* summary,
                                                host::progress::WorkProgress& progress);
  DatabaseCheck (*check_store)(const std::string& uri, host::progress::WorkProgress& progress);
  UpgradeOutcome (*upgrade_store)(const std::string& uri, host::progress::WorkProgress& progress);
  std::string (*set_up_store_roles)(const std::string& uri, const std::string& owner,
                                    const std::string& desk);
};

}  // namespace host::store

#endif
