// A stand-in for liblabhost_postgresql.so of another build: its entry
// answers a table of a layout the store does not know.
#include "host/store/postgresql/pg_module.h"

namespace {

constexpr host::store::PgFunctions other_layout() {
  host::store::PgFunctions table{};
  table.layout = host::store::kPgModuleLayout + 1;
  return table;
}

constexpr host::store::PgFunctions kOtherLayout = other_layout();

}  // namespace

extern "C" __attribute__((visibility("default"))) const host::store::PgFunctions*
labhost_postgresql_functions() {
  return &kOtherLayout;
}
