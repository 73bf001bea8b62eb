// Spawning labdesk and labstore with posix_spawn and collecting their output.
#include "labdesk_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

// Starts a program as a child process, waits for it to end and hands back its exit code with what
// it wrote. Output passes through two named files instead of pipes, so a child cannot block on a
// full pipe. A caller makes a directory first, derives the environment from it, then passes paths
// inside it to run_program. Calls running at once need output files of their own.
extern char** environ;

namespace desk_runs {
namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

fs::path scratch_base() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

fs::path make_directory(const fs::path& base, const std::string& prefix) {
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so `pattern` must be a writable buffer and
  // holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

std::vector<std::string> child_environment(const fs::path& data_home) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (variable.starts_with("LABDESK_") || variable.starts_with("XDG_DATA_HOME=")) continue;
    variables.push_back(variable);
  }
  variables.push_back("XDG_DATA_HOME=" + data_home.string());
  return variables;
}

Outcome run_program(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const fs::path& out,
                    const fs::path& err) {
  // The pointers borrow from `arguments` and `environment`, and both arrays must end in a null
  // pointer. posix_spawn does not search PATH, so the first argument has to be a path.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& variable : environment) {
    envp.push_back(const_cast<char*>(variable.c_str()));
  }
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), kFlags, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), kFlags, 0600);
  pid_t pid = -1;
  Outcome result;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    // A child killed by a signal fails WIFEXITED and leaves the status at -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  } else {
    result.err = "cannot start " + arguments[0];
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out += read_file(out);
  result.err += read_file(err);
  return result;
}

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

}  // namespace desk_runs
