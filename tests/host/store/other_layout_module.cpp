// A stand-in for liblabhost_postgresql.so of another build: its entry
// answers a layout the store does not know.
#include "host/store/postgresql/pg_module.h"

namespace {

constexpr host::store::PgModuleEntry kOtherLayout{host::store::kPgModuleLayout + 1, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const host::store::PgModuleEntry*
labhost_postgresql_functions() {
  return &kOtherLayout;
}
