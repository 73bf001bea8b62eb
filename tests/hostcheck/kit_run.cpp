// The kit run through the shell, with its streams in files.
#include "kit_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "hostcheck/checks.h"

namespace hostcheck_test {
namespace {

std::string quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

const std::string& KitOutcome::last_line() const {
  static const std::string none;
  return lines.empty() ? none : lines.back();
}

std::string test_store_sql() {
  return read_file(HOSTCHECK_TEST_STORE_SQL);
}

std::vector<std::string> stand_in_libraries() {
  return {"--library", HOSTCHECK_STORE_LIBRARY, "--library", HOSTCHECK_SCREEN_LIBRARY,
          "--host-keys"};
}

KitOutcome run_kit(const std::string& scratch, const std::string& database,
                   const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment) {
  const std::string out = scratch + "/out.txt";
  const std::string err = scratch + "/err.txt";
  // Nothing of the caller's store, context or trace reaches the host.
  std::string command = "env -u LABDESK_DB -u LABDESK_CONTEXT -u LABDESK_TRACE";
  // Our stand-in's headless screen supplies the keys the screen's runs take.
  command.append(" LABHOST_SCREEN_KEYS=").append(quoted(hostcheck::kScreenKeySequence));
  if (!database.empty()) command.append(" LABDESK_DB=").append(quoted(database));
#if defined(__SANITIZE_ADDRESS__)
  // LeakSanitizer's tracer crashes (signal 11) as the kit exits after a run
  // on a server store opened as the desk role, after the report is printed;
  // the same checks run in-process under LeakSanitizer on that store in the
  // pg. suites of the store's and the services' checks.
  if (database.starts_with("postgres")) {
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string with = options != nullptr && *options != '\0' ? std::string(options) + ":" : "";
    command.append(" ASAN_OPTIONS=").append(quoted(with + "detect_leaks=0"));
  }
#endif
  for (const std::string& setting : environment) command.append(" ").append(quoted(setting));
  command.append(" ").append(quoted(HOSTCHECK_PROGRAM));
  for (const std::string& argument : arguments) command.append(" ").append(quoted(argument));
  command.append(" </dev/null >").append(quoted(out)).append(" 2>").append(quoted(err));
  const int status = std::system(command.c_str());
  KitOutcome run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(out);
  run.err = read_file(err);
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

}  // namespace hostcheck_test
