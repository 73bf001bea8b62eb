// Running the built labdesk for a test: in an environment of its own (no
// database, context or trace of the caller's, the data folder the test's),
// with a text on its standard input, and what it printed.
#ifndef TESTS_HOST_LABDESK_LABDESK_RUN_H
#define TESTS_HOST_LABDESK_LABDESK_RUN_H

#include <filesystem>
#include <string>
#include <vector>

namespace labdesk_test {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> lines;  // of out

  const std::string& last_line() const;
  bool shows(const std::string& text) const { return out.find(text) != std::string::npos; }
};

std::string quoted(const std::string& text);
std::string read_file(const std::filesystem::path& path);

// labdesk with `arguments` and `input` as its standard input; its output
// goes through files in `scratch`, XDG_DATA_HOME is `data_home`.
Outcome run_labdesk(const std::filesystem::path& scratch, const std::filesystem::path& data_home,
                    const std::vector<std::string>& arguments, const std::string& input = "",
                    const std::string& locale = "C.UTF-8");

}  // namespace labdesk_test

#endif
