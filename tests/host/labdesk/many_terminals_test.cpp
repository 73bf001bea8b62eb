// Many terminals on one host database: 32 `labdesk lookup` processes run at
// once, each in a working context of its own and each choosing again and
// again; every choice is the one its terminal's keys asked for, no run fails
// or reports anything, and each context remembers its own last choice.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kTerminals = 32;
constexpr int kChoicesEach = 100;
// Terminal t starts this many samples after terminal t - 1: the terminals'
// stretches overlap, their contexts do not.
constexpr int kStartSpacing = 10;
constexpr unsigned kFirstContext = 0x7E570000;

struct Outcome {
  int status = -1;  // the exit code; -1 when it did not exit
  std::string out;
  std::string err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// Where the test's files go: memory, where the system offers it. The test
// is about processes sharing one file; on a disk every commit waits for a
// flush, and its time becomes the disk's.
fs::path scratch_base() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

// The caller's environment without the host's variables, with a data
// directory of the test's own, so that no run finds a database by itself.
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

// Runs `arguments` (the program first) with its output in the two files.
Outcome run_program(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, const fs::path& out,
                    const fs::path& err) {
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
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  } else {
    result.err = "cannot start " + arguments[0];
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out += read_file(out);
  result.err += read_file(err);
  return result;
}

// A connection of the test's own to the database file.
class Connection {
 public:
  explicit Connection(const fs::path& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Every row of `sql` with `text` bound to its one parameter, if it has one.
  std::vector<std::vector<std::string>> rows(const char* sql, const std::string& text = "") {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    if (sqlite3_bind_parameter_count(statement) == 1) {
      sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const unsigned char* value = sqlite3_column_text(statement, column);
        row.emplace_back(value != nullptr ? reinterpret_cast<const char*>(value) : "");
      }
    }
    sqlite3_finalize(statement);
    return rows;
  }

  void write_setting(const std::string& key, const std::string& value) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO setting (key, value) VALUES (?, ?)",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(statement);
  }

  std::string setting(const std::string& key) {
    const auto found = rows("SELECT value FROM setting WHERE key = ?", key);
    return found.empty() ? "(none)" : found[0][0];
  }

 private:
  sqlite3* db_ = nullptr;
};

struct Sample {
  unsigned unique = 0;
  unsigned patient = 0;
};

class ManyTerminals : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (scratch_base() / "labdesk-terminals-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    database_ = directory_ / "lab.db";
    environment_ = child_environment(directory_ / "data");
    const Outcome made =
        run_program({LABSTORE_COMMAND, "demo", database_.string(), "--samples", "500"},
                    environment_, directory_ / "labstore.out", directory_ / "labstore.err");
    ASSERT_EQ(made.status, 0) << made.err;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  // One terminal's choices, each in a labdesk process of its own: Down from
  // the remembered sample, then Enter. "" when every run chose
  // `order[start + 1 ...]` in turn, else what went wrong first.
  std::string terminal(int number, const std::vector<Sample>& order, std::size_t start) const {
    const std::string context = hex(kFirstContext + static_cast<unsigned>(number));
    const fs::path out = directory_ / ("out-" + context);
    const fs::path err = directory_ / ("err-" + context);
    for (int choice = 1; choice <= kChoicesEach; ++choice) {
      const Outcome chosen =
          run_program({LABDESK_PROGRAM, "lookup", "sample", "--db", database_.string(), "--context",
                       context, "--tech", "", "--keys", "Down Enter"},
                      environment_, out, err);
      const std::string expected =
          "result " + std::to_string(order[start + static_cast<std::size_t>(choice)].unique) + "\n";
      if (chosen.status != 0 || !chosen.err.empty() || chosen.out != expected) {
        std::ostringstream failure;
        failure << "context " << context << ", choice " << choice << ": exit " << chosen.status
                << ", wanted " << expected << "out: " << chosen.out << "err: " << chosen.err;
        return failure.str();
      }
    }
    return "";
  }

  fs::path directory_;
  fs::path database_;
  std::vector<std::string> environment_;
};

TEST_F(ManyTerminals, EachContextRemembersItsOwnLastChoice) {
  // The sample lookup's list: sample-ID order, marked samples passed over.
  std::vector<Sample> order;
  {
    Connection db(database_);
    for (const auto& row : db.rows("SELECT unique_id, patient_unique FROM sample "
                                   "WHERE state <> 1 ORDER BY sample_id")) {
      order.push_back(
          {static_cast<unsigned>(std::stoul(row[0])), static_cast<unsigned>(std::stoul(row[1]))});
    }
    ASSERT_GT(order.size(),
              static_cast<std::size_t>((kTerminals - 1) * kStartSpacing + kChoicesEach));
    for (int t = 0; t < kTerminals; ++t) {
      const Sample& start = order[static_cast<std::size_t>(t * kStartSpacing)];
      db.write_setting("L_samall:" + hex(kFirstContext + static_cast<unsigned>(t)),
                       hex(start.unique));
    }
  }

  std::vector<std::string> failures(kTerminals);
  std::vector<std::thread> terminals;
  for (int t = 0; t < kTerminals; ++t) {
    terminals.emplace_back([&, t] {
      failures[static_cast<std::size_t>(t)] =
          terminal(t, order, static_cast<std::size_t>(t * kStartSpacing));
    });
  }
  for (std::thread& running : terminals) running.join();
  for (const std::string& failure : failures) EXPECT_EQ(failure, "");

  Connection db(database_);
  for (int t = 0; t < kTerminals; ++t) {
    const std::string context = hex(kFirstContext + static_cast<unsigned>(t));
    const Sample& last = order[static_cast<std::size_t>(t * kStartSpacing + kChoicesEach)];
    EXPECT_EQ(db.setting("L_samall:" + context), hex(last.unique)) << context;
    EXPECT_EQ(db.setting("L_pat:" + context), hex(last.patient)) << context;
  }
  EXPECT_EQ(db.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
}

}  // namespace
