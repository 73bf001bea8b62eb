// The entry of liblabhost_postgresql.so, the PostgreSQL backend: libpq and
// the libraries it brings (TLS, Kerberos, LDAP) are some twenty more to map
// and relocate, which a process on a SQLite file never needs, so the store
// loads this module on the first PostgreSQL URI (pg_loader.h). Its entry
// answers the backend (StoreBackend: the connection and labstore's commands
// on server stores), so that labstore too maps libpq only for a URI.
//
// Unlike the ICU and libsodium modules, C++ objects cross the boundary: the
// backend is a StoreBackend, a Connection comes back in a std::unique_ptr,
// texts go as std::string and a failure comes back as a thrown StoreError.
// The store and the module come from one build and share libstdc++ and its
// allocator; the store exports StoreBackend, Connection, Statement and
// StoreError, so that both sides use one vtable base and one type to catch.
// The module is never unloaded, so its connections' code stays mapped while
// they live.
#ifndef HOST_STORE_POSTGRESQL_PG_MODULE_H
#define HOST_STORE_POSTGRESQL_PG_MODULE_H

#include "host/store/store_backend.h"

namespace host::store {

// Bumped whenever PgModuleEntry or StoreBackend changes; a module of another
// layout is refused.
inline constexpr int kPgModuleLayout = 4;
// The file name, looked for beside the store library only.
inline constexpr char kPgModuleFile[] = "liblabhost_postgresql.so";
// The one symbol the module exports for the store: it answers its entry.
inline constexpr char kPgModuleEntry[] = "labhost_postgresql_functions";

struct PgModuleEntry {
  int layout;                   // kPgModuleLayout, read before anything else
  const StoreBackend* backend;  // the module's backend (pg_backend.h)
};

}  // namespace host::store

#endif
