// labstore upgrade as a program, on a SQLite file or a server store: what it
// says and exits with on a current store, on stores of earlier versions, on
// what is no store of an earlier version, and when a write fails (a file
// size limit on SQLite, a read-only default on the server), after which the
// store and its folder are as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"
#include "scratch_directory.h"
#include "temp_database.h"
#include "test_backend.h"

namespace {

namespace fs = std::filesystem;
using store_test::file_bytes;
using store_test::TempDatabase;

using Finished = test_support::ProgramOutcome;

// `labstore upgrade DATABASE` in `folder` (the test's own when empty). Under
// a file size limit a write past it fails as one on a full disk does.
Finished upgrade(const std::string& database, std::optional<std::uint64_t> file_size_limit = {},
                 const fs::path& folder = {}) {
  return test_support::run_program({.arguments = {LABSTORE_COMMAND, "upgrade", database},
                                    .folder = folder,
                                    .file_size_limit = file_size_limit});
}

// Every file of the folder with its size and a hash of its bytes: a failed
// or refused upgrade changes none and leaves none beside them.
using Folder = std::map<std::string, std::string>;
Folder folder_of(const fs::path& directory) {
  Folder files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string bytes = file_bytes(entry.path().string());
    files[entry.path().filename().string()] = std::to_string(bytes.size()) + " bytes, hash " +
                                              std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// The program's lines. A coverage build's own runtime writes its counts at
// exit, where a file size limit refuses them and it says so: not labstore's.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    if (!line.starts_with("libgcov profiling error:")) lines.push_back(std::move(line));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// A version-1 file: the name index over the texts, no key column, no index
// of a patient's samples newest first.
constexpr const char* kBackToVersion1 =
    "DROP TABLE owner_switch; DROP TABLE login_throttle; DROP TABLE login_secret;"
    " DROP INDEX sample_of_patient_newest; DROP INDEX patient_name_order;"
    " ALTER TABLE patient DROP COLUMN name_order;"
    " CREATE INDEX patient_name_order ON patient (last_name, first_name, middle_initial, pid);"
    " PRAGMA user_version = 1;";
constexpr const char* kBackToVersion2 =
    "DROP TABLE owner_switch; DROP TABLE login_throttle; DROP TABLE login_secret;"
    " DROP INDEX sample_of_patient_newest; PRAGMA user_version = 2;";
// Version 4 added the owner's switches and the login's throttle and secret.
constexpr const char* kBackToVersion3 =
    "DROP TABLE owner_switch; DROP TABLE login_throttle; DROP TABLE login_secret;"
    " PRAGMA user_version = 3;";
// On a server version 4 also added the login's functions.
constexpr const char* kServerBackToVersion3 =
    "DROP TABLE owner_switch, login_throttle, login_secret;"
    " DROP FUNCTION login_begin, login_check, any_password_set;"
    " UPDATE schema_version SET version = 3";
constexpr const char* kNotADatabase = "<not a database>";

TEST(LabstoreUpgrade, SaysWhatItDidOrWhyNotInOneLine) {
  struct Case {
    const char* name;
    const char* before;  // SQL run on the store first, or kNotADatabase
    int status;
    const char* said;  // the line on standard output (status 0) or error
  };
  const std::vector<Case> file_cases = {
      {"current", "", 0, "lab.db: a host database of version 4 already; nothing to do"},
      {"version 1", kBackToVersion1, 0, "lab.db: upgraded from version 1 to version 4"},
      {"version 2", kBackToVersion2, 0, "lab.db: upgraded from version 2 to version 4"},
      {"version 3", kBackToVersion3, 0,
       "lab.db: upgraded from version 3 to version 4 (the owner's switches, the login's "
       "throttle per technician code)"},
      {"a later version", "PRAGMA user_version = 5", 2,
       "labstore: lab.db: not a host database of version 1, 2 or 3: schema version 5"},
      {"version 4 without a table", "DROP TABLE visit", 2,
       "labstore: lab.db: not a host database of version 4: table \"visit\" is missing"},
      {"no database", kNotADatabase, 2, "labstore: lab.db: not a readable database"},
  };
  const std::vector<Case> server_cases = {
      {"current", "", 0, "a host database of version 4 already; nothing to do"},
      {"version 3", kServerBackToVersion3, 0,
       "upgraded from version 3 to version 4 (the owner's switches, the login's throttle per "
       "technician code"},
      {"version 3 with a switch table already",
       "DROP TABLE owner_switch; CREATE TABLE owner_switch (name text);"
       " UPDATE schema_version SET version = 3",
       2, "not a host database of version 3"},
      {"version 2", "UPDATE schema_version SET version = 2", 2,
       "schema version 2, which no upgrade knows"},
      {"no store", "DROP TABLE schema_version", 2, "not a host database: it has no table"},
  };
  for (const Case& c : store_test::on_postgresql() ? server_cases : file_cases) {
    SCOPED_TRACE(c.name);
    const TempDatabase store;
    const std::string before(c.before);
    if (before == kNotADatabase) {
      std::ofstream(store.path(), std::ios::trunc) << "patients, one a line\n";
    } else if (!before.empty()) {
      store.exec_raw(before);
    }
    const Folder folder_before = folder_of(store.directory());
    const std::string version_before =
        store_test::on_postgresql() && before.find("DROP TABLE schema_version") == std::string::npos
            ? store.value("SELECT version FROM schema_version")
            : "";

    // Run where the store is, as the lines name the file as it was given.
    const std::string database = store_test::on_postgresql() ? store.owner_path() : "lab.db";
    const Finished run = upgrade(database, {}, store.directory());

    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    const std::vector<std::string> lines = lines_of(c.status == 0 ? run.out : run.err);
    EXPECT_EQ(lines.size(), 1u) << run.out << run.err;
    EXPECT_NE(lines.empty() ? std::string::npos : lines[0].find(c.said), std::string::npos)
        << run.out << run.err;
    EXPECT_EQ(c.status == 0 ? run.err : run.out, "");
    if (c.status == 0) {
      // The desk reads the store as it now is, the owner's switches among it.
      const Finished desk = test_support::run_program(
          {.arguments = {LABSTORE_COMMAND, "switch", store.path()}, .folder = store.directory()});
      EXPECT_EQ(desk.status, 0) << desk.err;
    } else {
      EXPECT_EQ(folder_of(store.directory()), folder_before) << "the file as it was, no file added";
      if (!version_before.empty()) {
        EXPECT_EQ(store.value("SELECT version FROM schema_version"), version_before);
      }
    }
  }
}

// A version-2 file whose samples need more than SQLite's page cache to
// index, so that the index is written (sorted runs, spilled pages) while it
// is made and not only at the commit.
void make_large_version_2(const TempDatabase& store) {
  store.exec_raw(
      "INSERT INTO patient (unique_id, pid, last_name, first_name) VALUES"
      "  (1, 'P1', 'Example', 'Erika'), (2, 'P2', 'Quiet', 'Quentin');"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80000)"
      " INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date)"
      "  SELECT i, printf('S%09d', i), 1 + i % 2, 20260101 + i % 60 FROM n;");
  store.exec_raw(kBackToVersion2);
}

TEST(LabstoreUpgrade, AWriteThatFailsExits1WithTheReasonAndLeavesNothingBehind) {
  if (store_test::on_postgresql()) {
    // The only writes an upgrade makes on a server are the keys a writer
    // left out; a database that refuses writes refuses them.
    const TempDatabase store;
    store.exec_raw(
        "INSERT INTO patient (unique_id, pid, last_name, first_name) VALUES (1, 'P1', 'Example', "
        "'Erika');"
        "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET default_transaction_read_only = on',"
        " current_database()); END $$");
    const Finished run = upgrade(store.owner_path());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(lines_of(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("in a read-only transaction"), std::string::npos) << run.err;
    EXPECT_EQ(store.value("SELECT count(*) FROM patient WHERE name_order IS NULL"), "1");
    return;
  }
  struct Case {
    const char* name;
    std::uint64_t file_size_limit;
  } const cases[] = {
      // The WAL index of 32 KiB cannot be made: the first read fails.
      {"no room for the side files", 16 * 1024},
      {"no room for the index", 64 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDatabase store;
    make_large_version_2(store);
    const Folder before = folder_of(store.directory());
    const Finished run = upgrade(store.path(), c.file_size_limit);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("labstore: " + store.path() + ": cannot upgrade: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << "the cause: " << run.err;
    EXPECT_NE(run.err.find("; the file is as it was\n"), std::string::npos) << run.err;
    EXPECT_EQ(folder_of(store.directory()), before) << "the file as it was, no file added";

    // Without the limit the same file upgrades.
    const Finished again = upgrade(store.path());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("upgraded from version 2 to version 4"), std::string::npos)
        << again.out;
  }
}

}  // namespace
