/* liblabhost_postgresql.so: libpq's functions in the table the store's
 * PostgreSQL backend calls them through (pg_module.h). */
#include "host/store/postgresql/pg_module.h"

#define LABHOST_LIBPQ_ADDRESS(name) name,

static const LabhostPgFunctions kLibpq = {LABHOST_PG_MODULE_LAYOUT,
                                          LABHOST_LIBPQ_FUNCTIONS(LABHOST_LIBPQ_ADDRESS)};

__attribute__((visibility("default"))) const LabhostPgFunctions* labhost_postgresql_functions(void);

const LabhostPgFunctions* labhost_postgresql_functions(void) {
  return &kLibpq;
}
