// Every program that opens a store file refuses one another user could have
// swapped or planted a file beside, before SQLite touches it, in the same
// words: labdesk's scripted mode (on --db and on its demo database), its
// desk, labstore's commands; and labstore makes no store in a folder no
// store may be in. Each row prints "| row | input | expected | seen |" for
// docs/bad-inputs.md.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foreign_files.h"
#include "host/store/sqlite/database_builder.h"
#include "program_run.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using store_test::folder_files;
using store_test::ForeignFilesCase;

// Runs each labdesk and labstore command against a store with a case's foreign files beside it,
// and compares exit statuses, refusals and the folder's files with what the case expects.
// commands() is the table of runs; the test builds an expected and a seen string from it in step
// and compares them once at the end. The store must be made, filled and closed before the foreign
// files are set up, and the folder is listed after that but before the first command, so that only
// the commands' own changes show.
struct Command {
  std::string name;
  const char* program;
  std::vector<std::string> arguments;
  std::string input;
  int refused_status = 2;
  bool makes_a_store = false;   // of a new name: refused only where the folder is
  bool needs_terminal = false;  // past the store's open
};

std::vector<Command> commands() {
  const std::vector<std::string> keys = {"--context", "2F", "--tech", "", "--keys", "Enter"};
  std::vector<std::string> on_file = {"lookup", "sample", "--db", "demo.db"};
  on_file.insert(on_file.end(), keys.begin(), keys.end());
  // Without --db the program looks for its demo database under XDG_DATA_HOME, which the test
  // points at its scratch folder, so both lookups meet the same demo.db.
  std::vector<std::string> on_demo = {"lookup", "sample"};
  on_demo.insert(on_demo.end(), keys.begin(), keys.end());
  return {
      {"labdesk lookup --db", LABDESK_PROGRAM, on_file},
      {"labdesk lookup (its demo database)", LABDESK_PROGRAM, on_demo},
      {"labdesk --db", LABDESK_PROGRAM, {"--db", "demo.db"}, "", 2, false, true},
      {"labstore check", LABSTORE_COMMAND, {"check", "demo.db"}, "", 1},
      {"labstore upgrade", LABSTORE_COMMAND, {"upgrade", "demo.db"}},
      {"labstore passwd", LABSTORE_COMMAND, {"passwd", "demo.db", "ANNA"}, "\n"},
      {"labstore create", LABSTORE_COMMAND, {"create", "made.db"}, "", 2, true},
      {"labstore demo", LABSTORE_COMMAND, {"demo", "new.db", "--samples", "500"}, "", 2, true},
  };
}

// The last line the command said why on, without the program's name.
std::string last_line_said(const test_support::ProgramOutcome& run, const Command& command) {
  // Status 1 doubles as the mark of a command that gives its reason on standard output, here
  // labstore check; the others use standard error.
  std::string text = command.refused_status == 1 ? run.out : run.err;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  for (const std::string prefix : {"labdesk: ", "labstore: "}) {
    // Matches only at the start of the line: "labstore: X" becomes "X", so both programs' words
    // can be compared with one refusal text.
    if (text.rfind(prefix, 0) == 0) return text.substr(prefix.size());
  }
  return text;
}

class ForeignFiles : public testing::TestWithParam<ForeignFilesCase> {};

TEST_P(ForeignFiles, AreRefusedByEveryProgramInTheSameWords) {
  const ForeignFilesCase& row = GetParam();
  const store_test::ScratchDirectory scratch;  // XDG_DATA_HOME
  const fs::path folder = scratch.path() / "labdesk";
  fs::create_directory(folder);
  const std::string path = (folder / "demo.db").string();
  ASSERT_EQ(host::store::create_database_file(path), "");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "INSERT INTO passwds (tech_code, name) VALUES ('ANNA', 'Anna')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // A non-empty answer is the reason the case cannot be set up here; it is skipped, not failed.
  if (const std::string why = store_test::set_up_foreign_files(row, folder, "demo.db");
      !why.empty()) {
    GTEST_SKIP() << why;
  }
  const auto before = folder_files(folder);
  std::string expected;
  std::string seen;
  for (const Command& command : commands()) {
    // No terminal is given here, so the desk can be tried only where the store is refused before
    // it needs one. The command then appears in neither string.
    if (command.needs_terminal && row.refusal.empty()) continue;
    // A command that makes a new store is not stopped by a bad file beside demo.db, only by a bad
    // folder.
    const bool refused = command.makes_a_store ? row.folder_refused : !row.refusal.empty();
    test_support::Program program{.arguments = {command.program}, .input = command.input};
    program.arguments.insert(program.arguments.end(), command.arguments.begin(),
                             command.arguments.end());
    program.folder = folder;
    // Keeps the LABDESK_ settings of whoever runs the tests from changing the outcome.
    program.environment.unset = {"LABDESK_*"};
    program.environment.set = {"XDG_DATA_HOME=" + scratch.path().string()};
    const test_support::ProgramOutcome run = test_support::run_program(program);
    // A command may name the file by full path or as it was given; both become PATH, so that one
    // refusal text fits every command.
    const std::string said = store_test::with_stand_ins(
        last_line_said(run, command), {{"PATH", path},
                                       {"PATH", "demo.db"},
                                       {"PATH", "made.db"},
                                       {"PATH", "new.db"},
                                       {"DIR", folder.string()},
                                       {"OTHER", store_test::other_user_shown()}});
    // Builds both strings, so they differ only where the behaviour does, as in "labstore check
    // exit 1, refused; ".
    const auto outcome = [&](int status, bool said_refusal) {
      return command.name + " exit " + std::to_string(status) + (said_refusal ? ", refused" : "");
    };
    expected += outcome(refused ? command.refused_status : 0, refused) + "; ";
    seen += outcome(run.status, !row.refusal.empty() && said == row.refusal) + "; ";
    // The joined strings would show only that ", refused" is absent; this adds the words actually
    // said.
    if (refused && said != row.refusal) ADD_FAILURE() << command.name << " said: " << said;
  }
  expected += row.refusal.empty() ? "opened" : "files unchanged: " + row.refusal;
  // Where the store opens, the files are not compared, since commands such as passwd may rightly
  // change them.
  if (row.refusal.empty()) {
    seen += "opened";
  } else {
    auto after = folder_files(folder);
    if (!row.folder_refused) {
      // The creating commands succeed there, so their new stores are taken out before the
      // comparison. In a refused folder they stay in and count as a change.
      for (const char* made : {"made.db", "new.db"}) after.erase(made);  // in a sound folder
    }
    seen += after == before ? "files unchanged: " + row.refusal : "files changed";
  }
  std::printf("| %s | %s | %s | %s |\n", row.name.c_str(), row.input.c_str(), expected.c_str(),
              seen.c_str());
  EXPECT_EQ(seen, expected);
}

// The case's name becomes part of the test's name, so GoogleTest needs it unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ForeignFiles, testing::ValuesIn(store_test::foreign_files_cases()),
                         [](const auto& case_info) { return case_info.param.name; });

}  // namespace
