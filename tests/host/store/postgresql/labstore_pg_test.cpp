// labstore's commands on PostgreSQL stores, on the throwaway cluster: a
// store made only where there is none, a demo whose rows are the SQLite
// demo's, a fill that fails midway leaving nothing, the check's findings on
// damaged stores, upgrade, and passwd through the built program, whose
// messages never show a URI's password.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/demo/demo_generator.h"
#include "host/store/postgresql/pg_store_builder.h"
#include "host/store/postgresql/pg_store_check.h"
#include "host/store/postgresql/pg_store_roles.h"
#include "host/store/postgresql/pg_store_upgrade.h"
#include "host/store/store_error.h"
#include "host/store/store_rows.h"
#include "pg_connection.h"
#include "program_run.h"
#include "scratch_directory.h"
#include "shared_cluster.h"
#include "sql_quoting.h"
#include "throwaway_database.h"

namespace {

namespace pg = host::store::postgresql;
using host::store::RowValue;
using host::store::RowWriter;
using host::store::StoreTable;
using pgtest::Connection;
using pgtest::ThrowawayDatabase;

// Runs the store commands on databases made for the purpose and judges them by their result, by a
// piece of their message and, where rows or tables matter, by what a separate connection reads
// afterwards. Tables of cases pair a starting state or a damage with what is expected of it. Row
// comparisons pass through select_rows, which gives both backends one text form, and joined, which
// turns the lines into one string. DemoStore supplies a filled store to the tests that need rows,
// while labstore and the interrupted child go through the built program with its arguments, input
// and exit status or signal.
class LabstorePgTest : public pgtest::PostgresqlTest {};

// The order here is the order store_tables reports in, and the number of entries is what a new
// store is held to. The list is not everything a store has: login_throttle, which the check also
// looks for, is not in it.
constexpr const char* kStoreTables[] = {"schema_version", "id_format",   "proc",    "panel_member",
                                        "site",           "passwds",     "setting", "patient",
                                        "sample",         "sample_proc", "visit"};

// The store's tables the database has.
std::vector<std::string> store_tables(Connection& connection) {
  std::vector<std::string> there;
  for (const char* table : kStoreTables) {
    // to_regclass gives NULL for a name that does not exist, where a plain SELECT from the table
    // would raise an error, so one query form serves for present and absent tables alike.
    if (connection.rows(std::string("SELECT to_regclass('") + table + "') IS NOT NULL")[0][0] ==
        "t") {
      there.emplace_back(table);
    }
  }
  return there;
}

// Each line gets its own newline, so the results of two queries can be compared, and a mismatch
// printed, as one text. No lines give an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A table's rows as text lines, ordered by their first columns, with the
// same spelling on both backends: NULL as <null>, bytes as \x and hex.
std::string select_rows(host::store::StoreTable table, bool postgresql) {
  // Every row becomes a single text column. For columns a and b on PostgreSQL the query selects
  // coalesce(a::text, '<null>') || '|' || coalesce(b::text, '<null>'). The order is that of this
  // joined text and not of numbers, so a row starting with 10 comes before one starting with 9.
  const host::store::TableColumns& layout = host::store::store_table_columns(table);
  std::string columns;
  for (const std::string_view column : layout.columns) {
    const std::string name(column);
    std::string value;
    if (name == "name_order") {
      // Key bytes need a spelling of their own: SQLite's CAST to TEXT would take the bytes of a
      // blob as characters. Its hex() writes capitals and PostgreSQL's encode() small letters,
      // hence the lower().
      value = postgresql ? "'\\x' || encode(name_order, 'hex')" : "'\\x' || lower(hex(name_order))";
    } else {
      value = postgresql ? name + "::text" : "CAST(" + name + " AS TEXT)";
    }
    // The coalesce goes around each column rather than the whole row, because joining NULL with ||
    // gives NULL and one empty column would wipe out all the others. The separator is left out
    // before the first column only.
    columns += (columns.empty() ? "" : " || '|' || ") + ("coalesce(" + value + ", '<null>')");
  }
  return "SELECT " + columns + " FROM " + std::string(layout.table) + " ORDER BY 1";
}

// A query that cannot be prepared gives one row holding SQLite's message, so the caller's
// comparison fails and shows the reason. The statement is then still null, which skips the loop,
// and sqlite3_finalize accepts a null statement.
std::vector<std::string> sqlite_rows(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    rows.push_back(std::string("<cannot read: ") + sqlite3_errmsg(db) + ">");
  }
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    // The first column must not be NULL, since sqlite3_column_text would return a null pointer for
    // it. The coalesce in select_rows sees to that.
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Reads only the first column of each row, which is the single text column select_rows builds; the
// other columns of a wider query would be dropped.
std::vector<std::string> pg_rows(Connection& connection, const std::string& sql) {
  std::vector<std::string> rows;
  for (const auto& row : connection.rows(sql)) rows.push_back(row.at(0));
  return rows;
}

// A demo store of `samples` on a database of the test's own.
struct DemoStore {
  ThrowawayDatabase database;
  explicit DemoStore(int64_t samples = host::store::kMinimumDemoSamples) {
    // The generator reports failure as a text, empty on success. It becomes an exception here
    // because a constructor cannot use the ASSERT macros; the database member is already built by
    // then and is destroyed as the exception leaves. The fixed seed keeps the rows alike from run
    // to run, which the damages rely on when they name patients 3 and 9.
    const std::string error =
        host::store::generate_demo_database(database.uri(), {.seed = 3, .samples = samples});
    if (!error.empty()) throw std::runtime_error(error);
  }
};

TEST_F(LabstorePgTest, CreateMakesTheStoreOnlyWhereNoneOfItsTablesIs) {
  struct Case {
    const char* name;
    const char* before;  // run first in the database
    host::store::CommandResult expected;
  } const cases[] = {
      {"an empty database", "", host::store::CommandResult::kDone},
      {"a store already", "<store>", host::store::CommandResult::kRefused},
      {"one table of the store's name",
       "CREATE TABLE setting (mine integer); "
       "INSERT INTO setting VALUES (42)",
       host::store::CommandResult::kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThrowawayDatabase database;
    Connection connection(database.uri());
    // The marker "<store>" is never run as SQL: it asks for a real store, made by the command
    // under test itself. Any other text that is not empty goes to the server as it stands.
    if (std::string(c.before) == "<store>") {
      ASSERT_EQ(pg::create_store(database.uri()).result, host::store::CommandResult::kDone);
      // Leaves exactly one row in setting, as the case with the foreign setting table does, so the
      // same count of 1 proves for both refused cases that the data was kept.
      connection.exec("INSERT INTO setting VALUES ('lab.name', 'kept')");
    } else if (*c.before != '\0') {
      connection.exec(c.before);
    }
    const std::vector<std::string> tables_before = store_tables(connection);
    const host::store::CommandOutcome build = pg::create_store(database.uri());
    EXPECT_EQ(build.result, c.expected) << build.message;
    if (c.expected == host::store::CommandResult::kDone) {
      EXPECT_EQ(store_tables(connection).size(), std::size(kStoreTables));
      EXPECT_EQ(connection.rows("SELECT version FROM schema_version"), (pgtest::Rows{{"4"}}));
      EXPECT_EQ(connection.rows("SELECT count(*) FROM patient"), (pgtest::Rows{{"0"}}));
      EXPECT_TRUE(pg::check_store(database.uri()).sound);
    } else {
      EXPECT_NE(build.message.find("nothing was changed"), std::string::npos) << build.message;
      // With the foreign setting table the list is just that one name before and after, so a
      // refusal that had already made some of the other tables would show here.
      EXPECT_EQ(store_tables(connection), tables_before);
      EXPECT_EQ(connection.rows("SELECT count(*) FROM setting"), (pgtest::Rows{{"1"}}));
    }
  }
}

TEST_F(LabstorePgTest, DemoStoreHoldsTheRowsOfTheSqliteDemoOfTheSameOptions) {
  const host::store::DemoOptions options{.seed = 11, .samples = 700};
  store_test::ScratchDirectory folder;
  const std::string file = folder.file("demo.db");
  host::store::DemoSummary file_summary;
  ASSERT_EQ(host::store::generate_demo_database(file, options, &file_summary), "");
  ThrowawayDatabase database;
  host::store::DemoSummary store_summary;
  ASSERT_EQ(host::store::generate_demo_database(database.uri(), options, &store_summary), "");

  EXPECT_EQ(store_summary.patients, file_summary.patients);
  EXPECT_EQ(store_summary.samples, 700);
  EXPECT_EQ(store_summary.sample_procs, file_summary.sample_procs);
  EXPECT_EQ(store_summary.visits, file_summary.visits);
  Connection connection(database.uri());
  // Goes through all tables by their enum value, so a table added to StoreTable and counted in
  // kStoreTableCount is compared without a change here.
  for (std::size_t t = 0; t < host::store::kStoreTableCount; ++t) {
    const auto table = static_cast<StoreTable>(t);
    SCOPED_TRACE(std::string(host::store::store_table_columns(table).table));
    const std::vector<std::string> expected = sqlite_rows(file, select_rows(table, false));
    // Two empty results would compare equal and prove nothing, so every table of the SQLite demo
    // has to give at least one row.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(joined(pg_rows(connection, select_rows(table, true))), joined(expected));
  }
  // The keys' stamp is among the settings compared: the store reads them as current.
  const pgtest::Rows stamp =
      connection.rows("SELECT value FROM setting WHERE key = 'host.collation.keys'");
  ASSERT_EQ(stamp.size(), 1u);
  EXPECT_FALSE(stamp[0][0].empty());
  const host::store::DatabaseCheck check = pg::check_store(database.uri());
  EXPECT_TRUE(check.sound) << joined(check.findings);
}

// Forwards rows to the COPY writer, then fails as told on the `fail_at`th
// sample row.
class FailingRows final : public RowWriter {
 public:
  // The two ways a fill can break: an exception on the client between rows, and a row that the
  // client passes on but the server's check constraint turns down.
  enum class Failure { kClientThrows, kServerRefusesRow };
  FailingRows(RowWriter& rows, Failure failure, int fail_at)
      : rows_(rows), failure_(failure), fail_at_(fail_at) {}
  void write(StoreTable table, std::span<const RowValue> row) override {
    // The counter moves only for sample rows, because && stops before the increment for other
    // tables. With fail_at 400, the first 399 samples and all rows of other tables before the
    // failure go through untouched.
    if (table == StoreTable::kSample && ++samples_ == fail_at_) {
      if (failure_ == Failure::kClientThrows) throw host::store::StoreError("cut off midway");
      // A sample ID longer than the schema's check allows.
      std::vector<RowValue> bad(row.begin(), row.end());
      // The span is read-only, so the row is copied and only its second value, the sample ID,
      // replaced. The spoilt row is written in place of the good one and the writing goes on after
      // it, leaving it to the server to refuse.
      bad[1] = RowValue::text(too_long_);
      rows_.write(table, bad);
      return;
    }
    rows_.write(table, row);
  }

 private:
  RowWriter& rows_;
  Failure failure_;
  int fail_at_;
  int samples_ = 0;
  // A member rather than a local of write, so the 40 characters stay valid after write returns,
  // should the row be sent only later.
  const std::string too_long_ = std::string(40, 'S');
};

TEST_F(LabstorePgTest, FillThatFailsMidwayLeavesNoTablesAndNoRows) {
  for (const auto failure :
       {FailingRows::Failure::kClientThrows, FailingRows::Failure::kServerRefusesRow}) {
    SCOPED_TRACE(failure == FailingRows::Failure::kClientThrows ? "client" : "server");
    ThrowawayDatabase database;
    // Small runs: many COPYs have reached the server before the failure.
    const host::store::CommandOutcome build = pg::build_store(
        database.uri(),
        [&](RowWriter& rows) {
          // The wrapper stands between the demo generator and the store's own writer. Failing at
          // sample 400 of 500 leaves rows both before and after the failure.
          FailingRows failing(rows, failure, 400);
          host::store::write_demo_rows({.seed = 1, .samples = 500}, failing);
        },
        4096);
    EXPECT_EQ(build.result, host::store::CommandResult::kFailed);
    EXPECT_NE(build.message.find("nothing was changed"), std::string::npos) << build.message;
    Connection connection(database.uri());
    EXPECT_EQ(store_tables(connection), std::vector<std::string>{});
    // Counts every relation in the schema, so indexes, sequences and tables outside kStoreTables
    // must be gone as well.
    EXPECT_EQ(connection.rows("SELECT count(*) FROM pg_class WHERE relnamespace = "
                              "'public'::regnamespace"),
              (pgtest::Rows{{"0"}}));
    // Nothing is in the way of the next build.
    EXPECT_EQ(pg::create_store(database.uri()).result, host::store::CommandResult::kDone);
  }
}

// Each case gets a demo store of its own, so damages never add up. Deleting patient 3 needs
// session_replication_role set to replica first: it switches off the foreign key triggers that
// would otherwise refuse to orphan the samples. Where a finding goes on with details that depend
// on the rows, the expected text stops short of them.
TEST_F(LabstorePgTest, CheckFindsEachKindOfDamage) {
  struct Case {
    const char* name;
    const char* damage;
    // Looked for as a part of the joined findings, so it need not be a whole line. The sound case
    // has a text too, "consistency: ok".
    const char* finding;  // "" for a sound store
  } const cases[] = {
      {"sound", "", "consistency: ok"},
      {"a dropped index", "DROP INDEX sample_of_patient", "missing index sample.sample_of_patient"},
      {"a column of another type", "ALTER TABLE visit ALTER COLUMN visit_date TYPE numeric",
       "not the store's column visit.visit_date numeric"},
      {"another version", "UPDATE schema_version SET version = 2", "schema_version says 2"},
      {"a sample whose patient is gone",
       "SET session_replication_role = replica; DELETE FROM patient WHERE unique_id = 3",
       "rows of sample refer to no row of patient, against FOREIGN KEY (patient_unique)"
       " REFERENCES patient (unique_id): unique_id "},
      {"keys of another collation",
       "UPDATE setting SET value = 'de 153.14 icu 0' WHERE key = "
       "'host.collation.keys'",
       "name order: the keys were made under \"de 153.14 icu 0\""},
      {"a patient without a key", "UPDATE patient SET name_order = NULL WHERE unique_id = 9",
       "name order: 1 patients have no key"},
      {"the login's throttle dropped", "DROP TABLE login_throttle", "missing table login_throttle"},
      {"a login function dropped", "DROP FUNCTION login_check(text, text)",
       "schema: missing function login_check(code text, candidate text)"},
      {"a login function of another body",
       "CREATE OR REPLACE FUNCTION login_begin(code text)"
       " RETURNS TABLE (needs_password boolean, setting text) LANGUAGE sql SECURITY DEFINER"
       " SET search_path = public, pg_temp AS $$ SELECT false, NULL::text $$",
       "not the store's function login_begin(code text): its body is not the store's"},
      {"a login function run as its caller", "ALTER FUNCTION login_begin(text) SECURITY INVOKER",
       "login_begin(code text): it is not SECURITY DEFINER"},
      {"a login function on the caller's search path",
       "ALTER FUNCTION login_check(text, text) RESET search_path",
       "login_check(code text, candidate text): its search_path is not pinned"},
      {"a login function every role may run",
       "GRANT EXECUTE ON FUNCTION login_begin(text) TO PUBLIC",
       "login_begin(code text): every role (PUBLIC) may run it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoStore store;
    Connection connection(store.database.uri());
    if (*c.damage != '\0') connection.exec(c.damage);
    // Taken after the damage and compared again after the check, which must only read: even on a
    // damaged store the sample rows have to stay as they were found.
    const std::string rows_before =
        joined(pg_rows(connection, select_rows(StoreTable::kSample, true)));
    const host::store::DatabaseCheck check = pg::check_store(store.database.uri());
    const std::string findings = joined(check.findings);
    // Soundness is expected by the case's name, so exactly the case called "sound" may pass the
    // check; renaming it would turn the expectation round.
    EXPECT_EQ(check.sound, std::string(c.name) == "sound") << findings;
    EXPECT_NE(findings.find(c.finding), std::string::npos) << findings;
    EXPECT_EQ(joined(pg_rows(connection, select_rows(StoreTable::kSample, true))), rows_before);
  }
}

TEST_F(LabstorePgTest, UpgradeLeavesACurrentStoreAndRefusesAnyOtherVersion) {
  struct Case {
    const char* name;
    const char* before;
    host::store::UpgradeResult expected;
    const char* message;
  } const cases[] = {
      {"current", "", host::store::UpgradeResult::kAlreadyCurrent,
       "version 4 already; nothing to do"},
      {"version 2", "UPDATE schema_version SET version = 2",
       host::store::UpgradeResult::kNotAnEarlierVersion,
       "schema version 2, which no upgrade knows"},
      {"no store", "DROP TABLE schema_version", host::store::UpgradeResult::kNotAnEarlierVersion,
       "it has no table schema_version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThrowawayDatabase database;
    ASSERT_EQ(pg::create_store(database.uri()).result, host::store::CommandResult::kDone);
    Connection connection(database.uri());
    if (*c.before != '\0') connection.exec(c.before);
    const pgtest::Rows version_before =
        connection.rows("SELECT to_regclass('schema_version') IS NOT NULL");
    // The added parameter puts a password in the URI, and further down even the word "password"
    // must be absent from the message. Joining it with & relies on the database's URI already
    // having a query part.
    const host::store::UpgradeOutcome outcome = pg::upgrade_store(database.uri() + "&password=x");
    EXPECT_EQ(outcome.result, c.expected) << outcome.message;
    EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    EXPECT_EQ(outcome.message.find("password"), std::string::npos) << outcome.message;
    EXPECT_EQ(connection.rows("SELECT to_regclass('schema_version') IS NOT NULL"), version_before);
    // In the case without schema_version a SELECT from it would raise an error, so the version is
    // read only where the table was there. It must be unchanged: 4 for the current store, 2 for
    // the one set to 2.
    if (version_before[0][0] == "t") {
      EXPECT_EQ(connection.rows("SELECT version FROM schema_version"),
                (pgtest::Rows{{std::string(c.before).empty() ? "4" : "2"}}));
    }
  }
}

// Keys a writer left out, or made under another collation, are what upgrade
// mends on a current store: check finds them, upgrade makes them, and check
// is content after.
TEST_F(LabstorePgTest, UpgradeMakesTheNameOrderKeysCheckFoundOutdated) {
  const char* const damages[] = {
      "UPDATE patient SET name_order = NULL WHERE unique_id = 9",
      "UPDATE setting SET value = 'de 153.14 icu 0' WHERE key = 'host.collation.keys'",
  };
  for (const char* damage : damages) {
    SCOPED_TRACE(damage);
    DemoStore store;
    Connection connection(store.database.uri());
    // Kept before the damage, so the comparison at the end asks for the same key bytes and not
    // merely for some key. The first damage removes one key; the second leaves the keys alone and
    // changes only the stamp that says how they were made.
    const pgtest::Rows keys_before =
        connection.rows("SELECT unique_id, encode(name_order, 'hex') FROM patient ORDER BY 1");
    connection.exec(damage);
    ASSERT_FALSE(pg::check_store(store.database.uri()).sound);
    const host::store::UpgradeOutcome outcome = pg::upgrade_store(store.database.uri());
    // Making the keys anew does not count as an upgrade: the schema version was current all along,
    // and the result says so.
    EXPECT_EQ(outcome.result, host::store::UpgradeResult::kAlreadyCurrent) << outcome.message;
    const host::store::DatabaseCheck check = pg::check_store(store.database.uri());
    EXPECT_TRUE(check.sound) << joined(check.findings);
    EXPECT_EQ(
        connection.rows("SELECT unique_id, encode(name_order, 'hex') FROM patient ORDER BY 1"),
        keys_before);
  }
}

using Finished = test_support::ProgramOutcome;

Finished labstore(const store_test::ScratchDirectory& folder,
                  const std::vector<std::string>& arguments, const std::string& input) {
  // The program's path has to come first in the arguments; the caller's command and operands are
  // appended after it. The input is what passwd reads the password from.
  test_support::Program run{.arguments = {LABSTORE_COMMAND},
                            .environment = {.set = {"LABSTORE_TEST_ONLY_MINIMUM_COST=1"}},
                            .input = input,
                            .folder = folder.path()};
  run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
  return test_support::run_program(run);
}

// Ctrl-C while a fill's rows go to the server: the program ends by the
// signal, and its session with it, whose transaction, tables and all, the
// server rolls back.
TEST_F(LabstorePgTest, AnInterruptedFillLeavesNoTables) {
  ThrowawayDatabase database;
  // Two million samples keep the fill busy long enough for the signal to arrive while rows are
  // still being copied.
  test_support::RunningProgram child(
      {.arguments = {LABSTORE_COMMAND, "demo", database.uri(), "--samples", "2000000",
                     "--progress"},
       .environment = {.set = {"LABSTORE_TEST_ONLY_PROGRESS_AT_ONCE=1"}}});
  ASSERT_GT(child.pid(), 0);
  Connection watcher(database.uri());
  // Leaves out the watcher's own session, which is connected to the same database and would keep
  // the count from ever reaching 0.
  const std::string others =
      "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
      " AND pid <> pg_backend_pid()";
  // Bounds that only keep a broken build from hanging the test.
  const auto poll = [](const std::function<bool()>& seen) {
    // At most 1200 waits of 50 ms, about a minute, followed by one last look that decides the
    // result.
    for (int i = 0; i < 1200 && !seen(); ++i) usleep(50'000);
    return seen();
  };
  const bool copying = poll([&] {
    // A program that ends early also stops the wait, so a crash is reported at once through how it
    // ended instead of after the full minute.
    return watcher.rows(others + " AND query LIKE 'COPY%'")[0][0] != "0" || child.ended();
  });
  child.send(SIGINT);
  const Finished ended = child.finish();
  // Checked only after the child was signalled and waited for, since a failed ASSERT leaves the
  // test at once.
  ASSERT_TRUE(copying);
  EXPECT_EQ(ended.signal, SIGINT) << ended.how_it_ended();
  // The server may notice a lost client a little later, so this polls too. Another session cannot
  // see tables that are not committed, so their absence means something only once no session is
  // left that could still commit them.
  EXPECT_TRUE(poll([&] { return watcher.rows(others)[0][0] == "0"; })) << "its session ended";
  EXPECT_EQ(store_tables(watcher), std::vector<std::string>{});
  const std::string& error = ended.err;
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(error.back(), '\r') << "the progress line taken away";
}

// The commands through the program, on a URI carrying a password: the
// exit statuses scripts rely on, and the password in no message.
TEST_F(LabstorePgTest, CommandsOnAUriNeverShowItsPassword) {
  ThrowawayDatabase database;
  const std::string uri = database.uri() + "&password=Sekr1tWord";
  store_test::ScratchDirectory folder;
  // The runs share one database and their order matters: the first create makes the store, and the
  // second create and the demo are refused because it is there. Status 0 stands for done and 2 for
  // refused. The store has no technicians, so passwd finds no code to set.
  struct Run {
    std::vector<std::string> arguments;
    std::string input;
    int status;
    const char* said;  // on standard output or error
  } const runs[] = {
      {{"create", uri}, "", 0, "empty host database created"},
      {{"create", uri}, "", 2, "holds the store's tables"},
      {{"check", uri}, "", 0, "consistency: ok"},
      {{"upgrade", uri}, "", 0, "nothing to do"},
      {{"passwd", uri, "NOPE"}, "x\n", 2, "no technician has the code \"NOPE\""},
      {{"demo", uri, "--samples", "500"}, "", 2, "holds the store's tables"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.arguments.front());
    const Finished finished = labstore(folder, run.arguments, run.input);
    EXPECT_EQ(finished.status, run.status) << finished.err;
    EXPECT_NE((finished.out + finished.err).find(run.said), std::string::npos)
        << finished.out << finished.err;
    EXPECT_EQ((finished.out + finished.err).find("Sekr1tWord"), std::string::npos)
        << finished.out << finished.err;
  }
}

TEST_F(LabstorePgTest, PasswdStoresOnlyAHashOnTheServer) {
  DemoStore store;
  store_test::ScratchDirectory folder;
  const std::string& uri = store.database.uri();
  Connection connection(store.database.uri());
  const Finished set = labstore(folder, {"passwd", uri, "AMS1"}, "Tr0ub4dor&3 horse\n");
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_NE(set.out.find("password of AMS1 set"), std::string::npos) << set.out;
  const pgtest::Rows hashes = connection.rows(
      "SELECT tech_code, password_hash FROM passwds WHERE password_hash IS NOT NULL");
  // The demo's technicians start without a password, so exactly one hash shows that passwd changed
  // the row of AMS1 and no other.
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(hashes[0][0], "AMS1");
  // The stored text names its own algorithm at the front, as encoded Argon2 hashes do.
  EXPECT_TRUE(hashes[0][1].starts_with("$argon2id$")) << hashes[0][1];
  EXPECT_EQ(hashes[0][1].find("Tr0ub4dor"), std::string::npos);

  // An empty line takes the password away: the hash goes back to NULL, so the count of stored
  // hashes falls to 0.
  const Finished cleared = labstore(folder, {"passwd", uri, "AMS1"}, "\n");
  ASSERT_EQ(cleared.status, 0) << cleared.err;
  EXPECT_EQ(connection.rows("SELECT count(*) FROM passwds WHERE password_hash IS NOT NULL"),
            (pgtest::Rows{{"0"}}));
}

// Roles are the cluster's: dropped after the database that names them.
struct Roles {
  // The double quote, the apostrophe, the semicolon and the spaces break any statement that puts a
  // role's name in unquoted. The process ID keeps apart test programs running at the same time on
  // one cluster.
  std::string owner = "lab \"owner " + std::to_string(getpid());
  std::string desk = "desk's; DROP " + std::to_string(getpid());
  ~Roles() {
    // Connects to the cluster's own URI because the test's database is gone by now. IF EXISTS
    // covers a test that stopped before the roles were made.
    Connection admin(pgtest::shared_cluster_uri());
    admin.exec("DROP ROLE IF EXISTS " + pgtest::quoted_identifier(owner) + ", " +
               pgtest::quoted_identifier(desk));
  }
};

TEST_F(LabstorePgTest, RolesLetTheDeskReadEverythingAndWriteOnlySettings) {
  // Declared before the database so that it is destroyed after it: locals go in reverse order, and
  // the server refuses to drop a role that still owns tables or holds rights in a database.
  const Roles roles;
  ThrowawayDatabase database;
  EXPECT_NE(pg::set_up_store_roles(database.uri(), roles.owner, roles.desk), "")
      << "a database without the store's tables is refused";
  ASSERT_EQ(pg::create_store(database.uri()).result, host::store::CommandResult::kDone);
  ASSERT_EQ(pg::set_up_store_roles(database.uri(), roles.owner, roles.desk), "");
  Connection connection(database.uri());
  // Asks the server whether the role has the right, without logging in as it. The role's name is
  // passed as a text value here, so it is quoted as a literal and not as an identifier.
  const auto may = [&](const std::string& role, const char* table, const char* right) {
    return connection.rows("SELECT has_table_privilege(" + pgtest::quoted_literal(role) + ", '" +
                           table + "', '" + right + "')")[0][0] == "t";
  };
  EXPECT_TRUE(may(roles.desk, "patient", "SELECT"));
  EXPECT_TRUE(may(roles.desk, "setting", "INSERT"));
  EXPECT_TRUE(may(roles.desk, "setting", "UPDATE"));
  EXPECT_FALSE(may(roles.desk, "patient", "INSERT"));
  EXPECT_FALSE(may(roles.desk, "passwds", "UPDATE"));
  EXPECT_EQ(connection.rows("SELECT tableowner FROM pg_tables WHERE tablename = 'sample'"),
            (pgtest::Rows{{roles.owner}}));
}

}  // namespace
