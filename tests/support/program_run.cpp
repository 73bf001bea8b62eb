// A program started with posix_spawn, or with fork and execve where it
// needs a limit posix_spawn cannot set; its three streams drained by a
// thread of the run's own, which then waits for its exit.
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// One file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read;
  Descriptor write;
};

// An end at 0, 1 or 2 (the test closed one of its own) moved above them, so
// that putting one end in its place never closes another.
Descriptor above_the_standard_three(int fd) {
  if (fd > STDERR_FILENO) return Descriptor(fd);
  const Descriptor low(fd);
  return Descriptor(fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

// Close-on-exec, so that a program started meanwhile from another thread
// never holds an end of this run's pipes open, and this one gets them as
// its 0, 1 and 2 only: what it leaves running without them (a server it
// starts) then does not hold them open either.
bool make_pipe(Pipe& pipe) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  pipe.read = above_the_standard_three(ends[0]);
  pipe.write = above_the_standard_three(ends[1]);
  return pipe.read.open() && pipe.write.open();
}

std::string_view name_of(std::string_view variable) {
  return variable.substr(0, variable.find('='));
}

std::vector<std::string> child_environment(const Environment& changes) {
  const auto removed = [&changes](std::string_view name) {
    for (const std::string& pattern : changes.unset) {
      const std::string_view text = pattern;
      if (text.ends_with('*') ? name.starts_with(text.substr(0, text.size() - 1)) : name == text) {
        return true;
      }
    }
    return std::any_of(changes.set.begin(), changes.set.end(),
                       [name](const std::string& setting) { return name_of(setting) == name; });
  };
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!removed(name_of(*entry))) variables.emplace_back(*entry);
  }
  variables.insert(variables.end(), changes.set.begin(), changes.set.end());
  return variables;
}

// `name` as execvp would find it on the child's PATH; as it is when it
// holds a slash or no folder has it (execve then says why).
std::string program_path(const std::string& name, const std::vector<std::string>& environment) {
  if (name.find('/') != std::string::npos) return name;
  std::string_view path = "/usr/local/bin:/usr/bin:/bin";
  for (const std::string& variable : environment) {
    if (variable.starts_with("PATH=")) path = std::string_view(variable).substr(5);
  }
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string_view folder = path.substr(start, end - start);
    const std::string candidate =
        (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return name;
}

// What the program is started with, made before it is.
struct ChildSetup {
  const char* path;
  char* const* argv;
  char* const* envp;
  const char* folder;  // null: the test's own
  std::optional<rlim_t> file_size_limit;
  int input;
  int out;
  int err;
};

// In a group of its own, so that a time limit ends what it started too;
// every signal at its default action and none blocked, whatever the test
// left (a shell started in the background ignores SIGINT and SIGQUIT).
// posix_spawn, unlike fork, copies no page table: many runs at once from a
// test's threads stay cheap. 0, or why it failed.
int spawn_program(const ChildSetup& setup, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, setup.input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, setup.out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, setup.err, STDERR_FILENO);
  if (setup.folder != nullptr) posix_spawn_file_actions_addchdir_np(&actions, setup.folder);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t every;
  sigfillset(&every);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &every);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(
      &attributes,
      static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP));
  const int error = posix_spawn(&pid, setup.path, &actions, &attributes, setup.argv, setup.envp);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// With a file size limit, which posix_spawn cannot set: the child is set up
// as spawn_program's, with async-signal-safe calls only (the test may have
// threads), and says on `report` why it could not become the program.
[[noreturn]] void become_program(const ChildSetup& setup, int report) {
  setpgid(0, 0);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &default_action, nullptr);
  // A write past the limit then fails as one on a full disk does.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, nullptr);
  const rlimit limit{*setup.file_size_limit, *setup.file_size_limit};
  sigset_t none;
  sigemptyset(&none);
  if (setrlimit(RLIMIT_FSIZE, &limit) == 0 && sigprocmask(SIG_SETMASK, &none, nullptr) == 0 &&
      dup2(setup.input, STDIN_FILENO) >= 0 && dup2(setup.out, STDOUT_FILENO) >= 0 &&
      dup2(setup.err, STDERR_FILENO) >= 0 &&
      (setup.folder == nullptr || chdir(setup.folder) == 0)) {
    execve(setup.path, setup.argv, setup.envp);
  }
  const int error = errno;
  // Nothing more can be done when the parent cannot be told: it then sees
  // exit 127 and no reason.
  (void)!write(report, &error, sizeof error);
  _exit(127);
}

// 0, or why it failed.
int fork_program(const ChildSetup& setup, pid_t& pid) {
  Pipe report;
  if (!make_pipe(report)) return errno;
  pid = fork();
  if (pid == 0) become_program(setup, report.write.get());
  if (pid < 0) return errno;
  setpgid(pid, pid);  // as the child does: whichever comes first
  report.write.reset();
  // Nothing comes once execve succeeds: close-on-exec closes the pipe.
  int error = 0;
  ssize_t got = -1;
  do {
    got = read(report.read.get(), &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof error)) return 0;
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid = -1;
  return error;
}

// Its group first: what it started goes with it.
void kill_with_group(pid_t pid) {
  if (kill(-pid, SIGKILL) != 0) kill(pid, SIGKILL);
}

}  // namespace

struct RunningProgram::Run {
  pid_t pid = -1;
  std::string failure;
  Clock::time_point deadline;
  std::atomic<bool> timed_out{false};
  bool reaped = false;
  std::optional<int> wait_status;  // none when it was reaped elsewhere
  mutable std::mutex mutex;        // what the pump writes: out, err, exited
  std::condition_variable exit_seen;
  std::string out;
  std::string err;
  bool exited = false;  // ended, not yet reaped: the pid stays its own
  std::thread pump;

  void pump_streams(Descriptor input, std::string text, Descriptor out_end, Descriptor err_end);
  void await_exit();
  bool has_exited() const;
  void reap();
};

// Whether the program has ended; one reaped elsewhere (SIGCHLD ignored)
// counts as ended.
bool RunningProgram::Run::has_exited() const {
  if (reaped || pid <= 0) return true;
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid != 0;
}

// Waits for the program's end without reaping it, so that its pid is not
// another's while the test may still signal it.
void RunningProgram::Run::await_exit() {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  const std::lock_guard<std::mutex> lock(mutex);
  exited = true;
  exit_seen.notify_all();
}

// Once it has ended; nothing known of how when it was reaped elsewhere.
void RunningProgram::Run::reap() {
  if (reaped || pid <= 0) return;
  int status = 0;
  pid_t got = -1;
  do {
    got = waitpid(pid, &status, 0);
  } while (got < 0 && errno == EINTR);
  reaped = true;
  if (got == pid) wait_status = status;
}

// Writes `text` to the program's input and reads its two streams, each as
// far as the pipe lets, until both streams close. At the time limit the
// program is killed with its group; what is left is read until the pipes
// close or stay quiet for a second (a daemon of its own session may hold
// them).
void RunningProgram::Run::pump_streams(Descriptor input, std::string text, Descriptor out_end,
                                       Descriptor err_end) {
  // A program that stops reading makes a write fail with EPIPE, not end
  // the test by SIGPIPE.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  std::size_t written = 0;
  if (text.empty()) input.reset();
  if (input.open()) fcntl(input.get(), F_SETFL, O_NONBLOCK);
  bool killed = false;
  char buffer[65536];
  while (out_end.open() || err_end.open()) {
    pollfd polled[3];
    Descriptor* polled_ends[3];
    nfds_t count = 0;
    for (Descriptor* end : {&input, &out_end, &err_end}) {
      if (!end->open()) continue;
      polled[count] = {end->get(), static_cast<short>(end == &input ? POLLOUT : POLLIN), 0};
      polled_ends[count++] = end;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    const int wait_ms =
        killed ? 1000 : static_cast<int>(std::clamp<long long>(left.count(), 0, INT_MAX));
    const int ready = poll(polled, count, wait_ms);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (ready == 0 && killed)) break;
    if (ready == 0) {
      kill_with_group(pid);
      timed_out = true;
      killed = true;
      continue;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (polled[i].revents == 0) continue;
      Descriptor& end = *polled_ends[i];
      if (&end == &input) {
        const std::size_t chunk = std::min(text.size() - written, sizeof buffer);
        const ssize_t put = write(end.get(), text.data() + written, chunk);
        const int error = put < 0 ? errno : 0;
        if (put > 0) written += static_cast<std::size_t>(put);
        if (written == text.size() || (error != 0 && error != EAGAIN && error != EINTR))
          end.reset();
        if (error == EPIPE) {
          const timespec at_once{};
          sigtimedwait(&pipe_signal, nullptr, &at_once);  // the SIGPIPE that write raised
        }
        continue;
      }
      const ssize_t got = read(end.get(), buffer, sizeof buffer);
      if (got > 0) {
        const std::lock_guard<std::mutex> lock(mutex);
        (&end == &out_end ? out : err).append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        end.reset();
      }
    }
  }
}

RunningProgram::RunningProgram(const Program& program) : run_(std::make_unique<Run>()) {
  Run& run = *run_;
  run.deadline = Clock::now() + program.time_limit;
  if (program.arguments.empty()) {
    run.failure = "no program given";
    return;
  }
  std::vector<std::string> arguments = program.arguments;
  std::vector<std::string> environment = child_environment(program.environment);
  const std::string path = program_path(arguments.front(), environment);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);

  Pipe input;
  Pipe out;
  Pipe err;
  if (!make_pipe(input) || !make_pipe(out) || !make_pipe(err)) {
    run.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
    return;
  }
  const std::string folder = program.folder.string();
  ChildSetup setup{
      path.c_str(), argv.data(),      envp.data(),     folder.empty() ? nullptr : folder.c_str(),
      {},           input.read.get(), out.write.get(), err.write.get()};
  if (program.file_size_limit) {
    setup.file_size_limit = static_cast<rlim_t>(*program.file_size_limit);
  }
  const int error =
      setup.file_size_limit ? fork_program(setup, run.pid) : spawn_program(setup, run.pid);
  if (error != 0) {
    run.failure = "cannot start " + path + (folder.empty() ? "" : " in " + folder) + ": " +
                  std::strerror(error);
    run.pid = -1;
    return;
  }
  input.read.reset();
  out.write.reset();
  err.write.reset();
  run.pump = std::thread(
      [&run](Descriptor input_end, std::string text, Descriptor out_end, Descriptor err_end) {
        run.pump_streams(std::move(input_end), std::move(text), std::move(out_end),
                         std::move(err_end));
        run.await_exit();
      },
      std::move(input.write), program.input, std::move(out.read), std::move(err.read));
}

RunningProgram::~RunningProgram() {
  Run& run = *run_;
  if (run.pid > 0 && !run.reaped) kill_with_group(run.pid);
  if (run.pump.joinable()) run.pump.join();
  run.reap();
}

pid_t RunningProgram::pid() const {
  return run_->pid;
}

void RunningProgram::send(int signal) const {
  // Once reaped, the number may be another process's.
  if (run_->pid > 0 && !run_->reaped) kill(run_->pid, signal);
}

bool RunningProgram::ended() {
  return run_->has_exited();
}

std::string RunningProgram::out_so_far() const {
  const std::lock_guard<std::mutex> lock(run_->mutex);
  return run_->out;
}

std::string RunningProgram::err_so_far() const {
  const std::lock_guard<std::mutex> lock(run_->mutex);
  return run_->err;
}

ProgramOutcome RunningProgram::finish() {
  Run& run = *run_;
  if (run.pump.joinable()) {
    // The pump kills it at its limit while its streams are open; this, when
    // it closed them itself and runs on.
    std::unique_lock<std::mutex> lock(run.mutex);
    if (!run.exit_seen.wait_until(lock, run.deadline, [&run] { return run.exited; })) {
      kill_with_group(run.pid);
      run.timed_out = true;
    }
    lock.unlock();
    run.pump.join();
  }
  run.reap();
  ProgramOutcome outcome;
  outcome.failure = run.failure;
  outcome.timed_out = run.timed_out;
  if (run.pid > 0 && run.wait_status) {
    if (WIFEXITED(*run.wait_status)) outcome.status = WEXITSTATUS(*run.wait_status);
    if (WIFSIGNALED(*run.wait_status)) outcome.signal = WTERMSIG(*run.wait_status);
  }
  outcome.out = run.out;
  outcome.err = run.err;
  return outcome;
}

ProgramOutcome run_program(const Program& program) {
  return RunningProgram(program).finish();
}

}  // namespace test_support
