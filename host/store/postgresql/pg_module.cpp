// liblabhost_postgresql.so's entry for the store (pg_module.h).
#include "host/store/postgresql/pg_module.h"

#include "host/store/postgresql/pg_backend.h"

namespace {

// Hands the store one constant entry, the layout number and the backend's address, through a
// function whose C linkage keeps its lookup name unmangled.
const host::store::PgModuleEntry kEntry{host::store::kPgModuleLayout,
                                        &host::store::postgresql::pg_backend()};

}  // namespace

extern "C" __attribute__((visibility("default"))) const host::store::PgModuleEntry*
labhost_postgresql_functions() {
  return &kEntry;
}
