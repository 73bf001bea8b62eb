// A stand-in for liblabhost_postgresql.so of another build: its entry
// answers a layout the store does not know, and no function.
#include "host/store/postgresql/pg_module.h"

namespace {

LabhostPgFunctions other_layout() {
  LabhostPgFunctions table{};
  table.layout = LABHOST_PG_MODULE_LAYOUT + 1;
  return table;
}

const LabhostPgFunctions kOtherLayout = other_layout();

}  // namespace

extern "C" __attribute__((visibility("default"))) const LabhostPgFunctions*
labhost_postgresql_functions() {
  return &kOtherLayout;
}
