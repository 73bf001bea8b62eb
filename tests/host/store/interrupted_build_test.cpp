// labstore stopped while it builds a database: killed, nothing is left under
// the database's name and the next run builds the whole database;
// interrupted (Ctrl-C, SIGTERM, a hang-up), it also removes its temporary
// before it ends, with its progress line taken away; a file that takes the
// name meanwhile is neither replaced nor touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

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
#include "program_run.h"
#include "scratch_directory.h"

namespace {

using store_test::file_bytes;
using store_test::ScratchDirectory;
using test_support::ProgramOutcome;
using test_support::RunningProgram;

// Large enough that a build is still running when the test acts on it.
constexpr const char* kLongBuild = "2000000";

// labstore with `arguments`, as a test starts it.
test_support::Program labstore_program(const std::vector<std::string>& arguments,
                                       const std::vector<std::string>& settings = {}) {
  test_support::Program labstore{.arguments = {LABSTORE_COMMAND}, .environment = {.set = settings}};
  labstore.arguments.insert(labstore.arguments.end(), arguments.begin(), arguments.end());
  return labstore;
}

// labstore's exit status, or -1 when it did not exit.
int labstore(const std::vector<std::string>& arguments) {
  return test_support::run_program(labstore_program(arguments)).status;
}

// Polls until `seen` holds; false when the child ended first. The bound only
// keeps a broken build from hanging the test.
bool wait_until(RunningProgram& child, const std::function<bool()>& seen) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < give_up) {
    if (seen()) return true;
    if (child.ended()) return seen();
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
bool filling(RunningProgram& child, const ScratchDirectory& dir) {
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
  RunningProgram child(labstore_program({"demo", path, "--samples", kLongBuild}));
  ASSERT_GT(child.pid(), 0);
  const bool was_filling = filling(child, dir);
  child.send(SIGKILL);
  const ProgramOutcome ended = child.finish();
  ASSERT_TRUE(was_filling);
  ASSERT_EQ(ended.signal, SIGKILL) << "killed mid-build: " << ended.how_it_ended();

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
  for (const bool progress : {false, true}) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (progress ? ", progress shown" : ""));
      const ScratchDirectory dir;
      const std::string path = dir.file("lab.db");
      std::vector<std::string> arguments = {"demo", path, "--samples", kLongBuild};
      if (progress) arguments.emplace_back("--progress");
      // The line at once, not after the first second of the build.
      RunningProgram child(labstore_program(arguments, {"LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE=1"}));
      ASSERT_GT(child.pid(), 0);
      bool shown = filling(child, dir);
      if (progress) {
        shown = shown && wait_until(child, [&] {
                  return child.err_so_far().find("samples") != std::string::npos;
                });
      }
      child.send(signal);
      const ProgramOutcome ended = child.finish();
      ASSERT_TRUE(shown);
      EXPECT_EQ(ended.signal, signal) << "ended by the signal: " << ended.how_it_ended();
      EXPECT_EQ(dir.entries(), std::set<std::string>{}) << "no file and no temporary";
      const std::string& error = ended.err;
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
  RunningProgram child(labstore_program({"demo", path, "--samples", "50000"}));
  ASSERT_GT(child.pid(), 0);
  const bool building = wait_until(child, [&] {
    for (const std::string& name : dir.entries()) {
      if (is_temporary(name)) return true;
    }
    return false;
  });
  child.send(SIGSTOP);
  if (!building || file_bytes(path) != "<missing>") {
    child.send(SIGKILL);
    child.finish();
    FAIL() << "the build was not caught under its temporary name";
  }
  std::map<std::string, std::string> before;
  {
    const LiveDatabase theirs(path);
    before = snapshot(path);
    ASSERT_NE(before["-wal"], "<missing>");
    child.send(SIGCONT);
    const ProgramOutcome ended = child.finish();
    EXPECT_EQ(ended.status, 2) << "refused as a file that exists: " << ended.how_it_ended();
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
