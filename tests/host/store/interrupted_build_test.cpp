// labstore stopped while it builds a database: killed, nothing is left under
// the database's name and the next run builds the whole database;
// interrupted (Ctrl-C, SIGTERM, a hang-up), it also removes its temporary
// before it ends, with its progress line taken away; a file that takes the
// name meanwhile is neither replaced nor touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/store/connection.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "scratch_directory.h"

extern char** environ;

namespace {

using store_test::file_bytes;
using store_test::ScratchDirectory;

// Large enough that a build is still running when the test acts on it.
constexpr const char* kLongBuild = "2000000";

// labstore with `arguments`, its output thrown away, or its standard error
// into `error_file`; the child's pid.
pid_t start_labstore(const std::vector<std::string>& arguments,
                     const std::string& error_file = "/dev/null") {
  std::vector<std::string> words = {LABSTORE_COMMAND};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The ending signals at their default actions whatever this test's parent
  // left (a shell started in the background ignores SIGINT and SIGQUIT).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
  posix_spawnattr_setsigdefault(&attributes, &ending);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ) != 0) child = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

int wait_status(pid_t child) {
  int status = 0;
  return waitpid(child, &status, 0) == child ? status : -1;
}

// labstore's exit status, or -1 when it did not exit.
int labstore(const std::vector<std::string>& arguments) {
  const pid_t child = start_labstore(arguments);
  if (child < 0) return -1;
  const int status = wait_status(child);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls until `seen` holds; false when the child ended first. The bound only
// keeps a broken build from hanging the test.
bool wait_until(pid_t child, const std::function<bool()>& seen) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < give_up) {
    if (seen()) return true;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return seen();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}

bool is_temporary(const std::string& name) {
  return name.rfind(".lab.db.tmp-", 0) == 0;
}

// -1 when the file is no database of ours.
int64_t sample_count(const std::string& path) {
  try {
    host::store::SqliteConnection db(path);
    host::store::Query count(db.statement("SELECT count(*) FROM sample"));
    return count.step() ? count.integer(0) : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

// A database in use at `path`: a writer's connection in WAL mode, its last
// write not yet checkpointed, so that the -wal and -shm files are there too.
class LiveDatabase {
 public:
  explicit LiveDatabase(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                 " CREATE TABLE mine (x); INSERT INTO mine VALUES ('a user''s row');",
                 nullptr, nullptr, nullptr);
  }
  ~LiveDatabase() { sqlite3_close(db_); }
  LiveDatabase(const LiveDatabase&) = delete;
  LiveDatabase& operator=(const LiveDatabase&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

// The bytes of the file and its side files.
std::map<std::string, std::string> snapshot(const std::string& path) {
  std::map<std::string, std::string> files;
  for (const char* suffix : {"", "-wal", "-shm"}) files[suffix] = file_bytes(path + suffix);
  return files;
}

// Waits until the build in `dir` has written the schema and is filling the
// rows.
bool filling(pid_t child, const ScratchDirectory& dir) {
  return wait_until(child, [&] {
    for (const std::string& name : dir.entries()) {
      std::error_code gone;  // renamed or removed meanwhile
      if (std::filesystem::file_size(dir.file(name), gone) > 0 && !gone) return true;
    }
    return false;
  });
}

TEST(InterruptedBuild, KilledMidBuildLeavesNoFileAndTheNextRunBuildsOne) {
  const ScratchDirectory dir;
  const std::string path = dir.file("lab.db");
  const pid_t child = start_labstore({"demo", path, "--samples", kLongBuild});
  ASSERT_GT(child, 0);
  const bool was_filling = filling(child, dir);
  kill(child, SIGKILL);
  const int status = wait_status(child);
  ASSERT_TRUE(was_filling);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed mid-build";

  EXPECT_EQ(file_bytes(path), "<missing>") << "nothing under the name";
  for (const std::string& name : dir.entries()) EXPECT_TRUE(is_temporary(name)) << name;
  EXPECT_EQ(labstore({"demo", path, "--samples", "600"}), 0) << "the next run";
  EXPECT_EQ(sample_count(path), 600);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"lab.db"}) << "no temporary left";
}

// With its progress line shown or without, the program ends by the signal,
// as without the removal, having removed the temporary first; a line shown
// is taken away, the cursor left at the start of the line.
TEST(InterruptedBuild, AnInterruptRemovesTheTemporaryAndEndsByTheSignal) {
  // The line at once, not after the first second of the build.
  ASSERT_EQ(setenv("LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE", "1", 1), 0);
  for (const bool progress : {false, true}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (progress ? ", progress shown" : ""));
      const ScratchDirectory dir;
      const ScratchDirectory elsewhere;
      const std::string path = dir.file("lab.db");
      const std::string error_file = elsewhere.file("stderr");
      std::vector<std::string> arguments = {"demo", path, "--samples", kLongBuild};
      if (progress) arguments.emplace_back("--progress");
      const pid_t child = start_labstore(arguments, error_file);
      ASSERT_GT(child, 0);
      bool shown = filling(child, dir);
      if (progress) {
        shown = shown && wait_until(child, [&] {
                  return file_bytes(error_file).find("samples") != std::string::npos;
                });
      }
      kill(child, signal);
      const int status = wait_status(child);
      ASSERT_TRUE(shown);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "ended by the signal";
      EXPECT_EQ(dir.entries(), std::set<std::string>{}) << "no file and no temporary";
      const std::string error = file_bytes(error_file);
      if (progress) {
        ASSERT_FALSE(error.empty());
        EXPECT_EQ(error.back(), '\r') << "the line taken away";
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      } else {
        EXPECT_EQ(error, "");
      }
    }
  }
}

TEST(InterruptedBuild, AFileThatTakesTheNameMeanwhileIsNeitherReplacedNorTouched) {
  const ScratchDirectory dir;
  const std::string path = dir.file("lab.db");
  const pid_t child = start_labstore({"demo", path, "--samples", "50000"});
  ASSERT_GT(child, 0);
  const bool building = wait_until(child, [&] {
    for (const std::string& name : dir.entries()) {
      if (is_temporary(name)) return true;
    }
    return false;
  });
  kill(child, SIGSTOP);
  if (!building || file_bytes(path) != "<missing>") {
    kill(child, SIGKILL);
    wait_status(child);
    FAIL() << "the build was not caught under its temporary name";
  }
  std::map<std::string, std::string> before;
  {
    const LiveDatabase theirs(path);
    before = snapshot(path);
    ASSERT_NE(before["-wal"], "<missing>");
    kill(child, SIGCONT);
    const int status = wait_status(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "refused as a file that exists";
    EXPECT_EQ(snapshot(path), before) << "byte for byte, -wal and -shm included";
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"lab.db", "lab.db-wal", "lab.db-shm"}));
  }
}

TEST(InterruptedBuild, AnExistingDatabaseInUseIsLeftByteForByte) {
  const ScratchDirectory dir;
  const std::string path = dir.file("lab.db");
  const LiveDatabase theirs(path);
  const auto before = snapshot(path);
  ASSERT_NE(before.at("-shm"), "<missing>");
  EXPECT_EQ(labstore({"demo", path, "--samples", "600"}), 2);
  EXPECT_EQ(labstore({"create", path}), 2);
  EXPECT_EQ(snapshot(path), before);
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"lab.db", "lab.db-wal", "lab.db-shm"}));
}

}  // namespace
