// A program run with fork and execve: the child set up between the two with
// async-signal-safe calls only (the test may have threads), its three
// streams drained by a thread of the run's own.
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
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

// Close-on-exec, so that a program started meanwhile from another thread
// never holds an end of this run's pipes open.
bool make_pipe(Pipe& pipe) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  pipe.read = Descriptor(ends[0]);
  pipe.write = Descriptor(ends[1]);
  return true;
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

// What the child tells the parent when it cannot become the program.
enum class Stage : int { kLimit, kFolder, kExec };
struct ChildReport {
  Stage stage;
  int error;
};

// Everything the child needs, made before the fork: after it only
// async-signal-safe calls are made.
struct ChildSetup {
  const char* path;
  char* const* argv;
  char* const* envp;
  const char* folder;  // null: the test's own
  std::optional<rlim_t> file_size_limit;
  int input;
  int out;
  int err;
  int report;
};

[[noreturn]] void fail_in_child(int report, Stage stage) {
  const ChildReport said{stage, errno};
  // Nothing more can be done when the parent cannot be told: it then sees
  // exit 127 and no report.
  (void)!write(report, &said, sizeof said);
  _exit(127);
}

[[noreturn]] void become_program(const ChildSetup& setup) {
  // A group of its own, so that a time limit ends what it started too.
  setpgid(0, 0);
  // Every signal at its default action and none blocked, whatever the test
  // left (a shell started in the background ignores SIGINT and SIGQUIT).
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &default_action, nullptr);
  if (setup.file_size_limit) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
    const rlimit limit{*setup.file_size_limit, *setup.file_size_limit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) fail_in_child(setup.report, Stage::kLimit);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Above the standard three first: an end may itself be 0, 1 or 2 when the
  // test closed one of its own. Close-on-exec, as the ends are: the program
  // gets them as 0, 1 and 2 only, so that what it leaves running without
  // them (a server it starts) does not hold the run's pipes open.
  const int input = fcntl(setup.input, F_DUPFD_CLOEXEC, 3);
  const int out = fcntl(setup.out, F_DUPFD_CLOEXEC, 3);
  const int err = fcntl(setup.err, F_DUPFD_CLOEXEC, 3);
  if (input < 0 || out < 0 || err < 0 || dup2(input, STDIN_FILENO) < 0 ||
      dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
    fail_in_child(setup.report, Stage::kExec);
  }
  if (setup.folder != nullptr && chdir(setup.folder) != 0) {
    fail_in_child(setup.report, Stage::kFolder);
  }
  execve(setup.path, setup.argv, setup.envp);
  fail_in_child(setup.report, Stage::kExec);
}

std::string report_text(const ChildReport& report, const std::string& path,
                        const std::filesystem::path& folder) {
  const std::string why = std::strerror(report.error);
  switch (report.stage) {
    case Stage::kLimit:
      return "cannot set the file size limit: " + why;
    case Stage::kFolder:
      return "cannot change to " + folder.string() + ": " + why;
    case Stage::kExec:
      break;
  }
  return "cannot start " + path + ": " + why;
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
  mutable std::mutex streams;      // out and err, which the pump appends to
  std::string out;
  std::string err;
  std::thread pump;

  bool reap(int options);
  void pump_streams(Descriptor input, std::string text, Descriptor out_end, Descriptor err_end);
};

// Whether the program has ended and been reaped; one reaped elsewhere
// (SIGCHLD ignored) counts as ended with nothing known of how.
bool RunningProgram::Run::reap(int options) {
  if (reaped || pid <= 0) return true;
  int status = 0;
  pid_t got = -1;
  do {
    got = waitpid(pid, &status, options);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  reaped = true;
  if (got == pid) wait_status = status;
  return true;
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
        if (put > 0) written += static_cast<std::size_t>(put);
        if (written == text.size() || (put < 0 && errno != EAGAIN && errno != EINTR)) end.reset();
        if (put < 0 && errno == EPIPE) {
          const timespec at_once{};
          sigtimedwait(&pipe_signal, nullptr, &at_once);  // the SIGPIPE that write raised
        }
        continue;
      }
      const ssize_t got = read(end.get(), buffer, sizeof buffer);
      if (got > 0) {
        const std::lock_guard<std::mutex> lock(streams);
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
  Pipe report;
  if (!make_pipe(input) || !make_pipe(out) || !make_pipe(err) || !make_pipe(report)) {
    run.failure = std::string("cannot make a pipe: ") + std::strerror(errno);
    return;
  }
  const std::string folder = program.folder.string();
  ChildSetup setup{path.c_str(),
                   argv.data(),
                   envp.data(),
                   folder.empty() ? nullptr : folder.c_str(),
                   {},
                   input.read.get(),
                   out.write.get(),
                   err.write.get(),
                   report.write.get()};
  if (program.file_size_limit)
    setup.file_size_limit = static_cast<rlim_t>(*program.file_size_limit);

  run.pid = fork();
  if (run.pid == 0) become_program(setup);
  if (run.pid < 0) {
    run.failure = std::string("cannot fork: ") + std::strerror(errno);
    return;
  }
  // The child does this too; whichever comes first, a kill of the group
  // never misses it.
  setpgid(run.pid, run.pid);
  input.read.reset();
  out.write.reset();
  err.write.reset();
  report.write.reset();
  // Nothing comes once execve succeeds: close-on-exec closes the pipe.
  ChildReport said{};
  ssize_t got = -1;
  do {
    got = read(report.read.get(), &said, sizeof said);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof said)) {
    run.failure = report_text(said, path, program.folder);
    run.reap(0);
    run.pid = -1;
    return;
  }
  run.pump = std::thread(&Run::pump_streams, &run, std::move(input.write), program.input,
                         std::move(out.read), std::move(err.read));
}

RunningProgram::~RunningProgram() {
  Run& run = *run_;
  if (run.pid > 0 && !run.reaped) kill_with_group(run.pid);
  if (run.pump.joinable()) run.pump.join();
  run.reap(0);
}

pid_t RunningProgram::pid() const {
  return run_->pid;
}

void RunningProgram::send(int signal) const {
  // Once reaped, the number may be another process's.
  if (run_->pid > 0 && !run_->reaped) kill(run_->pid, signal);
}

bool RunningProgram::ended() {
  return run_->reap(WNOHANG);
}

std::string RunningProgram::out_so_far() const {
  const std::lock_guard<std::mutex> lock(run_->streams);
  return run_->out;
}

std::string RunningProgram::err_so_far() const {
  const std::lock_guard<std::mutex> lock(run_->streams);
  return run_->err;
}

ProgramOutcome RunningProgram::finish() {
  Run& run = *run_;
  if (run.pump.joinable()) run.pump.join();
  // Its streams are closed; it may still be running (it closed them
  // itself), so the time limit holds here too.
  for (auto pause = std::chrono::milliseconds(1); !run.reap(WNOHANG);
       pause = std::min(pause * 2, std::chrono::milliseconds(50))) {
    if (Clock::now() >= run.deadline) {
      kill_with_group(run.pid);
      run.timed_out = true;
      run.reap(0);
      break;
    }
    std::this_thread::sleep_for(pause);
  }
  ProgramOutcome outcome;
  outcome.failure = run.failure;
  outcome.timed_out = run.timed_out;
  if (run.pid > 0 && run.wait_status) {
    if (WIFEXITED(*run.wait_status)) outcome.status = WEXITSTATUS(*run.wait_status);
    if (WIFSIGNALED(*run.wait_status)) outcome.signal = WTERMSIG(*run.wait_status);
  }
  const std::lock_guard<std::mutex> lock(run.streams);
  outcome.out = run.out;
  outcome.err = run.err;
  return outcome;
}

ProgramOutcome run_program(const Program& program) {
  return RunningProgram(program).finish();
}

}  // namespace test_support
