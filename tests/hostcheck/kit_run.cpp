// The kit through the tests' program runner.
#include "kit_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "hostcheck/checks.h"

namespace hostcheck_test {

std::string test_store_sql() {
  std::ifstream in(HOSTCHECK_TEST_STORE_SQL, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> stand_in_libraries() {
  return {"--library", HOSTCHECK_STORE_LIBRARY, "--library", HOSTCHECK_SCREEN_LIBRARY,
          "--host-keys"};
}

test_support::ProgramOutcome run_kit(const std::string& database,
                                     const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment) {
  test_support::Program kit;
  kit.arguments = {HOSTCHECK_PROGRAM};
  kit.arguments.insert(kit.arguments.end(), arguments.begin(), arguments.end());
  // Nothing of the caller's store, context or trace reaches the host.
  kit.environment.unset = {"LABDESK_DB", "LABDESK_CONTEXT", "LABDESK_TRACE"};
  // Our stand-in's headless screen supplies the keys the screen's runs take.
  kit.environment.set = {std::string("LABHOST_SCREEN_KEYS=") + hostcheck::kScreenKeySequence};
  if (!database.empty()) kit.environment.set.push_back("LABDESK_DB=" + database);
#if defined(__SANITIZE_ADDRESS__)
  // LeakSanitizer's tracer crashes (signal 11) as the kit exits after a run
  // on a server store opened as the desk role, after the report is printed;
  // the same checks run in-process under LeakSanitizer on that store in the
  // pg. suites of the store's and the services' checks.
  if (database.starts_with("postgres")) {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string with =
        options != nullptr && *options != '\0' ? std::string(options) + ":" : "";
    kit.environment.set.push_back("ASAN_OPTIONS=" + with + "detect_leaks=0");
  }
#endif
  kit.environment.set.insert(kit.environment.set.end(), environment.begin(), environment.end());
  return test_support::run_program(kit);
}

}  // namespace hostcheck_test
