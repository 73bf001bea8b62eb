// liblabhost_postgresql.so's table for the store (pg_module.h).
#include "host/store/postgresql/pg_module.h"

#include "host/store/postgresql/pg_connection.h"
#include "host/store/postgresql/pg_store_builder.h"
#include "host/store/postgresql/pg_store_check.h"
#include "host/store/postgresql/pg_store_roles.h"
#include "host/store/postgresql/pg_store_upgrade.h"

namespace {

// Gathers the backend's entry points into one constant table, which the store fetches through a
// single exported function and then calls by pointer.
std::unique_ptr<host::store::Connection> open_connection(const std::string& uri) {
  return std::make_unique<host::store::PgConnection>(uri);
}

// Filled by position, so the order must match PgFunctions. The layout comes first and is compared
// before any pointer is used.
constexpr host::store::PgFunctions kFunctions{host::store::kPgModuleLayout,
                                              open_connection,
                                              host::store::postgresql::create_store,
                                              host::store::postgresql::generate_demo_store,
                                              host::store::postgresql::check_store,
                                              host::store::postgresql::upgrade_store,
                                              host::store::postgresql::set_up_store_roles};

}  // namespace

// extern "C" keeps the name unmangled, so it must stay equal to kPgModuleEntry, by which the
// loader finds it.
extern "C" __attribute__((visibility("default"))) const host::store::PgFunctions*
labhost_postgresql_functions() {
  return &kFunctions;
}
