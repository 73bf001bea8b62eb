// Running the built labdesk for a test: in an environment of its own (no
// database, context or trace of the caller's, the data folder the test's),
// with a text on its standard input, and what it printed.
#ifndef TESTS_HOST_LABDESK_LABDESK_RUN_H
#define TESTS_HOST_LABDESK_LABDESK_RUN_H

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace labdesk_test {

std::string read_file(const std::filesystem::path& path);

// labdesk with `arguments` and `input` as its standard input, LC_ALL
// `locale` and XDG_DATA_HOME `data_home`.
test_support::ProgramOutcome run_labdesk(const std::filesystem::path& data_home,
                                         const std::vector<std::string>& arguments,
                                         const std::string& input = "",
                                         const std::string& locale = "C.UTF-8");

}  // namespace labdesk_test

#endif
