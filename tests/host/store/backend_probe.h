// Running backend_probe (backend_probe_main.cpp) and reading what it printed.
#ifndef TESTS_HOST_STORE_BACKEND_PROBE_H
#define TESTS_HOST_STORE_BACKEND_PROBE_H

#include <string>

namespace store_test {

// The probe's output over the SQLite file `database` and, unless empty,
// `uri`; its libraries searched first in `library_folder` unless that is
// empty. Ends with how it ended and its standard error when the probe did
// not exit 0.
std::string run_backend_probe(const std::string& probe, const std::string& database,
                              const std::string& uri, const std::string& library_folder = "");

}  // namespace store_test

#endif
