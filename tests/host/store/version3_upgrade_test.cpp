// labstore upgrade from version 3, on a store made as that version's tools
// made it (version3_schema.h) and holding live data: on a file, and on a
// server with the owner and desk roles that version set up. Afterwards the
// old passwords log in through the built labdesk, the desk's former lock
// rows are gone, the owner's switches are there (none set) and decide "no
// technician", and on a server the desk reaches no hash and sets no switch.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/credentials/password_hash.h"
#include "program_run.h"
#include "scratch_directory.h"
#include "test_backend.h"
#include "version3_schema.h"
#if defined(STORE_TEST_POSTGRESQL)
#include "pg_connection.h"
#include "pg_store.h"
#include "shared_cluster.h"
#include "throwaway_database.h"
#endif

namespace {

using test_support::ProgramOutcome;

constexpr const char* kPassword = "Correct horse 7";

// A store of version 3 in a folder of its own; on a server a database with
// that version's roles, named after it and dropped with it.
class Version3Store {
 public:
  Version3Store() {
#if defined(STORE_TEST_POSTGRESQL)
    if (store_test::on_postgresql()) {
      database_ = std::make_unique<pgtest::ThrowawayDatabase>();
      owner_ = database_->name() + "_owner";
      desk_ = database_->name() + "_desk";
      pgtest::Connection admin(database_->uri());
      admin.exec(store_test::version3_postgresql_script());
      admin.exec(store_test::version3_roles_function_sql());
      admin.exec("SELECT pg_temp.set_up_store_roles('" + owner_ + "', '" + desk_ + "')");
      return;
    }
#endif
    sqlite3* db = nullptr;
    sqlite3_open(folder_.file("lab.db").c_str(), &db);
    EXPECT_EQ(
        sqlite3_exec(db, store_test::version3_sqlite_script().c_str(), nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  ~Version3Store() {
#if defined(STORE_TEST_POSTGRESQL)
    if (!database_) return;
    database_.reset();
    try {
      pgtest::Connection admin(pgtest::shared_cluster_uri());
      admin.exec("DROP ROLE IF EXISTS " + desk_ + ", " + owner_);
    } catch (const std::exception& left) {
      ADD_FAILURE() << "roles not dropped: " << left.what();
    }
#endif
  }
  Version3Store(const Version3Store&) = delete;
  Version3Store& operator=(const Version3Store&) = delete;

  // As the owner.
  void exec(const std::string& sql) const {
#if defined(STORE_TEST_POSTGRESQL)
    if (database_) {
      pgtest::Connection(owner_path()).exec(sql);
      return;
    }
#endif
    sqlite3* db = nullptr;
    sqlite3_open(folder_.file("lab.db").c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // The first column of each row, as the owner.
  std::vector<std::string> column(const std::string& sql) const {
    std::vector<std::string> values;
#if defined(STORE_TEST_POSTGRESQL)
    if (database_) {
      for (const auto& row : pgtest::Connection(owner_path()).rows(sql))
        values.push_back(row.at(0));
      return values;
    }
#endif
    sqlite3* db = nullptr;
    sqlite3_open(folder_.file("lab.db").c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      values.emplace_back(text == nullptr ? "" : reinterpret_cast<const char*>(text));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
  }

  std::string owner_path() const {
#if defined(STORE_TEST_POSTGRESQL)
    if (database_) return store_test::uri_as(database_->uri(), owner_);
#endif
    return folder_.file("lab.db");
  }
  // What the desk opens: the desk role's URI on a server.
  std::string desk_path() const {
#if defined(STORE_TEST_POSTGRESQL)
    if (database_) return store_test::uri_as(database_->uri(), desk_);
#endif
    return folder_.file("lab.db");
  }
  const store_test::ScratchDirectory& folder() const {
    return folder_;
  }

 private:
  store_test::ScratchDirectory folder_;
#if defined(STORE_TEST_POSTGRESQL)
  std::unique_ptr<pgtest::ThrowawayDatabase> database_;
  std::string owner_;
  std::string desk_;
#endif
};

ProgramOutcome labstore(const std::vector<std::string>& arguments) {
  test_support::Program run{.arguments = {LABSTORE_COMMAND}};
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  return test_support::run_program(run);
}

// The patient-name lookup as `tech`, `input` (a password) on standard input;
// "" for no technician, who takes no password.
ProgramOutcome log_in(const Version3Store& store, const std::string& tech,
                      const std::string& input) {
  test_support::Program run{
      .arguments = {LABDESK_PROGRAM, "lookup", "patient-name", "--db", store.desk_path(),
                    "--context", "2F", "--tech", tech, "--screen"},
      .environment = {.set = {"LC_ALL=C.UTF-8", "XDG_DATA_HOME=" + store.folder().file("data")},
                      .unset = {"LABDESK_DB", "LABDESK_CONTEXT", "LABDESK_TRACE"}},
      .input = input};
  if (!tech.empty()) run.arguments.emplace_back("--password-stdin");
  return test_support::run_program(run);
}

TEST(Version3Upgrade, AStoreWithPasswordsLogsInWithThemAfterward) {
  const Version3Store store;
  const auto hash = host::store::hash_password(kPassword, host::store::HashCost::kTestMinimum);
  ASSERT_TRUE(hash);
  store.exec(
      "INSERT INTO patient (unique_id, pid, last_name, first_name) VALUES"
      " (1, '00004711', 'Example', 'Erika'), (2, '00004712', 'Example', 'Max');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date) VALUES"
      " (1, 'S260000001', 1, 20261201);"
      "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES"
      " ('ANNA', 'Anna Schulz', 536870912, '" +
      *hash +
      "'), ('BEN1', 'Ben Lee', 0, NULL);"
      // What the desk of version 3 kept: a remembered patient, and its lock rows.
      "INSERT INTO setting (key, value) VALUES ('L_pat:0000002F', '1'),"
      " ('labdesk.login:0000002F', '3 9999999999'), ('labdesk.login:00000A00', '1 0');");

  const ProgramOutcome before = log_in(store, "ANNA", std::string(kPassword) + "\n");
  EXPECT_EQ(before.status, 2);
  EXPECT_NE(before.err.find("a host database of version 3; upgrade it with: labstore upgrade"),
            std::string::npos)
      << before.err;

  const ProgramOutcome upgraded = labstore({"upgrade", store.owner_path()});
  ASSERT_EQ(upgraded.status, 0) << upgraded.err;
  EXPECT_NE(upgraded.out.find("upgraded from version 3 to version 4"), std::string::npos)
      << upgraded.out;
  const ProgramOutcome checked = labstore({"check", store.owner_path()});
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;

  const ProgramOutcome right = log_in(store, "ANNA", std::string(kPassword) + "\n");
  EXPECT_EQ(right.status, 0) << right.err;
  EXPECT_TRUE(right.shows("< Select Patient >")) << right.out;
  EXPECT_EQ(log_in(store, "BEN1", "").status, 0) << "no password: the code is enough";
  const ProgramOutcome wrong = log_in(store, "ANNA", "guess\n");
  const ProgramOutcome unknown = log_in(store, "ZZZZ", std::string(kPassword) + "\n");
  EXPECT_EQ(wrong.err, "labdesk: Unknown code or wrong password\n");
  EXPECT_EQ(unknown.err, wrong.err);
  EXPECT_EQ(unknown.status, wrong.status);

  // The owner's switches came with it, none set: no technician is refused
  // where a password is set, until the owner switches it on.
  EXPECT_EQ(store.column("SELECT count(*) FROM owner_switch"), (std::vector<std::string>{"0"}));
  const ProgramOutcome nobody = log_in(store, "", "");
  EXPECT_EQ(nobody.status, 2) << nobody.out;
  EXPECT_NE(nobody.err.find("allow-no-technician"), std::string::npos) << nobody.err;
  const ProgramOutcome switched =
      labstore({"switch", store.owner_path(), "allow-no-technician", "on"});
  EXPECT_EQ(switched.status, 0) << switched.err;
  const ProgramOutcome allowed = log_in(store, "", "");
  EXPECT_EQ(allowed.status, 0) << allowed.err;
  EXPECT_TRUE(allowed.shows("No technician: sees all procedures")) << allowed.out;

  EXPECT_EQ(store.column("SELECT key FROM setting WHERE key NOT LIKE 'host.%' ORDER BY key"),
            (std::vector<std::string>{"L_pat:0000002F"}))
      << "the former lock rows go, the rest stays";
  EXPECT_EQ(store.column("SELECT tech_code FROM login_throttle ORDER BY tech_code"),
            (std::vector<std::string>{"ANNA", "ZZZZ"}));
  EXPECT_EQ(store.column("SELECT password_hash FROM passwds WHERE tech_code = 'ANNA'"),
            (std::vector<std::string>{*hash}))
      << "the hashes need no migration";

#if defined(STORE_TEST_POSTGRESQL)
  if (store_test::on_postgresql()) {
    // Version 3's desk read every table; now the hashes and the throttle
    // only through the login's functions.
    pgtest::Connection desk(store.desk_path());
    for (const char* refused : {"SELECT password_hash FROM passwds", "SELECT * FROM login_throttle",
                                "DELETE FROM login_throttle", "SELECT * FROM login_secret"}) {
      EXPECT_THROW(desk.rows(refused), std::runtime_error) << refused;
    }
    EXPECT_NO_THROW(desk.rows("SELECT tech_code, name, flags FROM passwds"));
    // The switches it reads, and may not set.
    EXPECT_EQ(desk.rows("SELECT name, value FROM owner_switch"),
              (pgtest::Rows{{"allow-no-technician", "on"}}));
    EXPECT_THROW(desk.exec("UPDATE owner_switch SET value = 'off'"), std::runtime_error);
  }
#endif
  const ProgramOutcome again = labstore({"upgrade", store.owner_path()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("a host database of version 4 already"), std::string::npos) << again.out;
}

}  // namespace
