// Running the built lablookup-hostcheck for a test, on a test store of the
// test's own (made from hostcheck/stand-in/test-store.sql on the backend the
// run chose), and what it printed.
#ifndef TESTS_HOSTCHECK_KIT_RUN_H
#define TESTS_HOSTCHECK_KIT_RUN_H

#include <string>
#include <vector>

#include "program_run.h"

namespace hostcheck_test {

// The stand-in's test-store.sql, as the integrator runs it.
std::string test_store_sql();

// The kit with `arguments`, LABDESK_DB `database` (none when empty) and
// `environment` ("NAME=value" words) set, nothing on its standard input.
test_support::ProgramOutcome run_kit(const std::string& database,
                                     const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment = {});

// --library for each of our stand-in's libraries, store then screen, and
// --host-keys: the headless screen takes its keys from the environment.
std::vector<std::string> stand_in_libraries();

}  // namespace hostcheck_test

#endif
