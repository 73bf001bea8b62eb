// labdesk through the tests' program runner.
#include "labdesk_run.h"

#include <fstream>
#include <sstream>

namespace labdesk_test {

// Starts labdesk with a fixed locale and data folder, and reads files back whole for comparison.
// Reading is binary, so the bytes arrive untranslated; a file that cannot be opened reads as "".
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

test_support::ProgramOutcome run_labdesk(const std::filesystem::path& data_home,
                                         const std::vector<std::string>& arguments,
                                         const std::string& input, const std::string& locale) {
  test_support::Program labdesk;
  labdesk.arguments = {LABDESK_PROGRAM};
  // The program's path must stay first, as argv[0]; the test's arguments follow it in order.
  labdesk.arguments.insert(labdesk.arguments.end(), arguments.begin(), arguments.end());
  labdesk.environment.set = {"LC_ALL=" + locale, "XDG_DATA_HOME=" + data_home.string()};
  labdesk.environment.unset = {"LABDESK_DB", "LABDESK_CONTEXT", "LABDESK_TRACE"};
  labdesk.input = input;
  return test_support::run_program(labdesk);
}

}  // namespace labdesk_test
