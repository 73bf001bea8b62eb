// liblabhost_postgresql.so's table for the store (pg_module.h).
#include "host/store/postgresql/pg_module.h"

#include "host/store/postgresql/pg_connection.h"

namespace {

std::unique_ptr<host::store::Connection> open_connection(const std::string& uri) {
  return std::make_unique<host::store::PgConnection>(uri);
}

constexpr host::store::PgFunctions kFunctions{host::store::kPgModuleLayout, open_connection};

}  // namespace

extern "C" __attribute__((visibility("default"))) const host::store::PgFunctions*
labhost_postgresql_functions() {
  return &kFunctions;
}
