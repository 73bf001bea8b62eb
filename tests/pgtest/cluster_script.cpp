// The script runs with no shell of ours between: folder names are passed as
// they are, never quoted into a command line.
#include "cluster_script.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

extern char** environ;

namespace pgtest {

ScriptRun run_cluster_script(const std::vector<std::string>& args) {
  ScriptRun run;
  int ends[2];
  // Both ends close when sh is executed. The copies dup2 makes at stdout and stderr do not carry
  // the flag, so the script holds the pipe through those two alone.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    run.output = "cannot make a pipe";
    return run;
  }
  std::vector<std::string> words = {"sh", PG_THROWAWAY_SCRIPT};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers go into the strings of `words`, which must not change or grow until the spawn
  // is done.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "sh", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the read loop: while it is open, read() would wait
  // instead of reporting the end with 0.
  close(ends[1]);
  if (spawned != 0) {
    close(ends[0]);
    run.output = "cannot run sh " PG_THROWAWAY_SCRIPT;
    return run;
  }
  std::array<char, 4096> chunk;
  for (;;) {
    const ssize_t got = read(ends[0], chunk.data(), chunk.size());
    // Output is drained before waitpid, as a script that fills the pipe would otherwise block and
    // not exit.
    if (got > 0) {
      run.output.append(chunk.data(), static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

std::string last_line(const std::string& output) {
  // For "a\nb\n\n", end is 2 and start is 1, which gives "b".
  size_t end = output.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const size_t start = output.rfind('\n', end);
  return output.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace pgtest
