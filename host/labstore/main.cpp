// labstore makes, fills, checks and upgrades host databases (SQLite files or
// databases on a PostgreSQL server) and sets technicians' passwords and a
// server store's roles. As it ships: run_labstore.cpp with the real parameters.
#include "host/labstore/commands.h"

int main(int argc, char** argv) {
  return labstore::run_labstore(labstore::Arguments(argv + 1, argv + argc),
                                labstore::parameters_from_environment());
}
