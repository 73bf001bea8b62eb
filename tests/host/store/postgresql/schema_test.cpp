// The PostgreSQL schema against the SQLite one: the same names, the same
// rows accepted and refused, and the patient sample list read in index order.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "host/store/postgresql/schema.h"
#include "host/store/sqlite/schema.h"
#include "pg_connection.h"
#include "shared_cluster.h"
#include "sqlite_file.h"
#include "throwaway_database.h"

namespace {

using pgschema_test::SqliteFile;
using pgtest::Connection;
using pgtest::Rows;
using pgtest::ThrowawayDatabase;

// The same SQL is run on a throwaway PostgreSQL database and on a fresh SQLite file, and the
// outcomes are compared. Names are read from both catalogs as sets of text, so the order of rows
// does not matter. Rows are tried one statement at a time on top of a few shared base rows, with
// the expected verdict held to both databases. The last two tests cover what has to be written
// differently for PostgreSQL: comparing names without regard to case, and the sample list's query,
// whose plan and order are both checked.
class PostgresqlSchemaTest : public pgtest::PostgresqlTest {};

// The counterpart of SqliteFile::column, so the two results compare directly. Duplicates fall
// together, and a count comes back as a set of one.
std::set<std::string> first_column(Connection& connection, const std::string& sql) {
  std::set<std::string> values;
  for (const auto& row : connection.rows(sql)) values.insert(row.at(0));
  return values;
}

// Repeats a whole string, where std::string(n, c) repeats a single byte and cannot repeat a letter
// such as é.
std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

// A store database on the cluster with the script run in it.
struct PostgresqlStore {
  // Must stay above the connection: members are destroyed in reverse, so the connection closes
  // before its database is dropped.
  ThrowawayDatabase database;
  Connection connection{database.uri()};
  PostgresqlStore() { connection.exec(host::store::postgresql::create_schema_script()); }
};

TEST_F(PostgresqlSchemaTest, HasTheSqliteTablesColumnsAndIndexesAndItsVersion) {
  PostgresqlStore store;
  SqliteFile sqlite;
  std::set<std::string> expected_columns = sqlite.column(
      "SELECT m.name || '.' || c.name FROM sqlite_schema AS m, pragma_table_info(m.name) AS c"
      " WHERE m.type = 'table'");
  // PostgreSQL keeps its schema version in a table of its own, whose two columns are added to what
  // SQLite reports.
  expected_columns.insert({"schema_version.single", "schema_version.version"});
  // The sets must be equal, so a column too many in PostgreSQL fails as well as one too few.
  EXPECT_EQ(first_column(store.connection,
                         "SELECT table_name || '.' || column_name FROM information_schema.columns"
                         " WHERE table_schema = 'public'"),
            expected_columns);

  const std::set<std::string> pg_indexes = first_column(
      store.connection, "SELECT indexname FROM pg_indexes WHERE schemaname = 'public'");
  // SQLite's automatic indexes, made for UNIQUE and PRIMARY KEY, have no SQL text and are left
  // out. The check runs one way only: PostgreSQL lists the indexes behind its own constraints too,
  // and they may have other names.
  for (const std::string& index :
       sqlite.column("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL")) {
    EXPECT_TRUE(pg_indexes.contains(index)) << index;
  }

  EXPECT_EQ(store.connection.rows("SELECT version FROM schema_version"),
            (Rows{{std::to_string(host::store::kSchemaVersion)}}));
  // The script has already put in the one row, and a second one marked FALSE must not get in
  // beside it.
  EXPECT_THROW(
      store.connection.exec("INSERT INTO schema_version (single, version) VALUES (FALSE, 4)"),
      std::runtime_error)
      << "one version a store";
}

// Rows the cases build on, in both databases.
constexpr const char* kBaseRows =
    "INSERT INTO patient (unique_id, pid, last_name) VALUES (1, 'P1', 'Example');"
    "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (1, 'S1', 1);"
    "INSERT INTO proc (procno, mnemonic) VALUES (101, 'NA');"
    "INSERT INTO panel_member (panel, position, member) VALUES (101, 1, 101);"
    "INSERT INTO passwds (tech_code) VALUES ('AMS1');"
    "INSERT INTO id_format (kind, width, justification) VALUES ('patient', 8, 0);"
    "INSERT INTO setting (key, value) VALUES ('lab.name', 'Lab');";

// One statement and the verdict expected of both databases; there is no place for a case on which
// they differ.
struct RowCase {
  std::string statement;
  bool accepted;
};

// Both arguments begin with their own comma, or are empty for the plain row. Columns ",
// birth_date" with values ", -1" give INSERT INTO patient (unique_id, pid, birth_date) VALUES (2,
// 'P2', -1).
std::string patient_with(const std::string& columns, const std::string& values) {
  return "INSERT INTO patient (unique_id, pid" + columns + ") VALUES (2, 'P2'" + values + ")";
}

// Most limits are tried on both sides: a pid of 20 characters passes and one of 21 fails, procno
// 65535 passes and 65536 fails. Limits differ by table: 4294967295 is refused as a patient's or
// sample's unique_id but accepted for a visit or a site. Every case sees the base rows and nothing
// from other cases, so ID 2 and 'P2' can be used again and again, while 'P1', 'S1' and 'AMS1' are
// duplicates.
const RowCase kRowCases[] = {
    {patient_with("", ""), true},
    {"INSERT INTO patient (unique_id, pid) VALUES (4294967294, 'P2')", true},
    {"INSERT INTO patient (unique_id, pid) VALUES (0, 'P2')", false},
    {"INSERT INTO patient (unique_id, pid) VALUES (4294967295, 'P2')", false},
    {"INSERT INTO patient (unique_id, pid) VALUES (2, '')", false},
    {"INSERT INTO patient (unique_id, pid) VALUES (2, NULL)", false},
    {"INSERT INTO patient (unique_id, pid) VALUES (2, '" + std::string(20, '9') + "')", true},
    {"INSERT INTO patient (unique_id, pid) VALUES (2, '" + std::string(21, '9') + "')", false},
    {"INSERT INTO patient (unique_id, pid) VALUES (2, 'P1')", false},
    // Lengths count letters, not bytes: é is two bytes in UTF-8.
    {patient_with(", last_name", ", '" + repeat("é", 30) + "'"), true},
    {patient_with(", last_name", ", '" + std::string(31, 'a') + "'"), false},
    {patient_with(", first_name", ", '" + repeat("王", 30) + "'"), true},
    {patient_with(", first_name", ", '" + std::string(31, 'a') + "'"), false},
    {patient_with(", middle_initial", ", 'É'"), true},
    {patient_with(", middle_initial", ", 'AB'"), false},
    {patient_with(", last_name", ", NULL"), false},
    {patient_with(", birth_date", ", NULL"), true},
    {patient_with(", birth_date", ", 4294967295"), true},
    {patient_with(", birth_date", ", 4294967296"), false},
    {patient_with(", birth_date", ", -1"), false},
    {patient_with(", list_text", ", '" + std::string(20, 'x') + "'"), true},
    {patient_with(", list_text", ", '" + std::string(21, 'x') + "'"), false},
    {patient_with(", name_order", ", NULL"), true},

    {"INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (2, 'S2', 1)", true},
    {"INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (2, 'S2', 99)", false},
    {"INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (4294967295, 'S2', 1)",
     false},
    {"INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (2, 'S1', 1)", false},
    {"INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (2, '', 1)", false},
    {"INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state)"
     " VALUES (2, 'S2', 1, 4294967295, 255)",
     true},
    {"INSERT INTO sample (unique_id, sample_id, patient_unique, state) VALUES (2, 'S2', 1, 256)",
     false},
    {"INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date)"
     " VALUES (2, 'S2', 1, -1)",
     false},
    {"UPDATE sample SET patient_unique = 99 WHERE unique_id = 1", false},
    {"DELETE FROM patient WHERE unique_id = 1", false},

    {"INSERT INTO sample_proc (sample_unique, position, procno) VALUES (1, 1, 65535)", true},
    {"INSERT INTO sample_proc (sample_unique, position, procno) VALUES (1, 1, 0)", false},
    {"INSERT INTO sample_proc (sample_unique, position, procno) VALUES (1, 1, 65536)", false},
    {"INSERT INTO sample_proc (sample_unique, position, procno, status) VALUES (1, 1, 1, 65536)",
     false},
    {"INSERT INTO sample_proc (sample_unique, position, procno) VALUES (99, 1, 1)", false},
    {"INSERT INTO sample_proc (sample_unique, position, procno) VALUES (1, 1, 1), (1, 1, 2)",
     false},

    {"INSERT INTO visit (unique_id, patient_unique, visit_id) VALUES (4294967295, 1, 'V1')", true},
    {"INSERT INTO visit (unique_id, patient_unique, visit_id) VALUES (4294967296, 1, 'V1')", false},
    {"INSERT INTO visit (unique_id, patient_unique, visit_id) VALUES (1, 99, 'V1')", false},
    {"INSERT INTO visit (unique_id, patient_unique, visit_id) VALUES (1, 1, '')", false},

    {"INSERT INTO proc (procno, mnemonic, flags) VALUES (65535, 'ELYTE', 4294967295)", true},
    {"INSERT INTO proc (procno, mnemonic) VALUES (0, 'X')", false},
    {"INSERT INTO proc (procno, mnemonic) VALUES (65536, 'X')", false},
    {"INSERT INTO proc (procno, mnemonic) VALUES (2, '123456789')", false},
    {"INSERT INTO proc (procno, mnemonic) VALUES (2, '')", false},
    {"INSERT INTO proc (procno, mnemonic, flags) VALUES (2, 'X', 4294967296)", false},
    {"DELETE FROM proc WHERE procno = 101", false},
    {"INSERT INTO panel_member (panel, position, member) VALUES (102, 1, 101)", false},
    {"INSERT INTO panel_member (panel, position, member) VALUES (101, 2, 0)", false},

    {"INSERT INTO site (sites_unique, type_code) VALUES (4294967295, -128)", true},
    {"INSERT INTO site (sites_unique, type_code) VALUES (1, 128)", false},
    {"INSERT INTO site (sites_unique, type_code) VALUES (0, 1)", false},

    {"INSERT INTO passwds (tech_code, name) VALUES ('BKL2', '" + std::string(30, 'n') + "')", true},
    {"INSERT INTO passwds (tech_code) VALUES ('BKL')", false},
    {"INSERT INTO passwds (tech_code) VALUES ('AMS1')", false},
    {"INSERT INTO passwds (tech_code, name) VALUES ('BKL2', '" + std::string(31, 'n') + "')",
     false},

    {"INSERT INTO id_format (kind, width, justification) VALUES ('sample', 10, 3)", true},
    {"INSERT INTO id_format (kind, width, justification) VALUES ('visit', 10, 3)", false},
    {"INSERT INTO id_format (kind, width, justification) VALUES ('Sample', 10, 3)", false},

    {"INSERT INTO setting (key, value) VALUES ('L_pat:1A2B3C4D', '3')", true},
    {"INSERT INTO setting (key, value) VALUES ('lab.name', 'Other')", false},
    {"INSERT INTO setting (key, value) VALUES (NULL, 'x')", false},
    {"INSERT INTO setting (key, value) VALUES ('x', NULL)", false},
};

TEST_F(PostgresqlSchemaTest, AcceptsAndRefusesTheRowsSqliteDoes) {
  PostgresqlStore store;
  SqliteFile sqlite;
  // Loaded outside a transaction, so the rollbacks below leave these rows in place.
  store.connection.exec(kBaseRows);
  sqlite.exec(kBaseRows);
  for (const RowCase& row : kRowCases) {
    // Each case is undone whether it was accepted or not. Nothing is ever committed, so a check
    // put off until commit would not show here as a refusal.
    sqlite.exec("BEGIN");
    // try_exec returns the reason instead of throwing; a refused row leaves SQLite's transaction
    // open for the ROLLBACK.
    const std::string sqlite_reason = sqlite.try_exec(row.statement);
    sqlite.exec("ROLLBACK");
    std::string pg_reason;
    store.connection.exec("BEGIN");
    // The error has to be caught here: PostgreSQL refuses all further statements in a failed
    // transaction until the ROLLBACK, which must therefore run in both outcomes.
    try {
      store.connection.exec(row.statement);
    } catch (const std::runtime_error& error) {
      pg_reason = error.what();
    }
    store.connection.exec("ROLLBACK");
    // An empty reason means the row was accepted. The two databases are checked apart, so a
    // failure names the one that strayed.
    EXPECT_EQ(sqlite_reason.empty(), row.accepted) << "SQLite: " << row.statement << "\n"
                                                   << sqlite_reason;
    EXPECT_EQ(pg_reason.empty(), row.accepted) << "PostgreSQL: " << row.statement << "\n"
                                               << pg_reason;
  }
}

// The name columns are NOCASE in SQLite, which folds ASCII letters only;
// lower() of a "C" text folds the same ones, so a query that needs such a
// comparison writes lower(a) = lower(b).
TEST_F(PostgresqlSchemaTest, LowerOfTheNameColumnsMatchesAsNocaseDoes) {
  PostgresqlStore store;
  SqliteFile sqlite;
  // Müller matches MüLLER, where only ASCII letters differ, but not MÜLLER, since neither side
  // folds ü and Ü together. Dvořák matches dvořák because only the D changes.
  const struct {
    const char* stored;
    const char* sought;
    bool equal;
  } cases[] = {
      {"Example", "EXAMPLE", true}, {"Müller", "MüLLER", true},  {"Müller", "MÜLLER", false},
      {"Dvořák", "dvořák", true},   {"Ørsted", "ørsted", false},
  };
  for (const auto& name : cases) {
    // Clearing the table first leaves exactly one patient each time, so ID 1 is free again and the
    // count can only be 0 or 1.
    const std::string insert =
        std::string("DELETE FROM patient;") +
        "INSERT INTO patient (unique_id, pid, last_name) VALUES (1, 'P1', '" + name.stored + "')";
    sqlite.exec(insert);
    store.connection.exec(insert);
    const std::string sought = std::string("'") + name.sought + "'";
    // Both helpers return text, so the expected count is written as text too.
    const std::set<std::string> found{name.equal ? "1" : "0"};
    EXPECT_EQ(sqlite.column("SELECT count(*) FROM patient WHERE last_name = " + sought), found)
        << name.stored << " / " << name.sought;
    EXPECT_EQ(
        first_column(store.connection,
                     "SELECT count(*) FROM patient WHERE lower(last_name) = lower(" + sought + ")"),
        found)
        << name.stored << " / " << name.sought;
  }
}

// The patient sample list's statement (record_lists.cpp) in PostgreSQL's
// words: it walks sample_of_patient_newest and never sorts.
TEST_F(PostgresqlSchemaTest, PatientSampleListReadsTheNewestIndexWithoutASort) {
  PostgresqlStore store;
  // Patient 42 gets s = 41, 2041 and so on up to 18041, ten samples, and then all 5000 above
  // 20000: 5010 in all. Every seventh sample is undated (0), and the states run through 0, 1 and
  // 2. ANALYZE gives the planner these figures; without it the plan would rest on default guesses.
  // In the query, $2 = 0 switches the state filter off, and sample_date <> 0 puts undated samples
  // first because false sorts before true.
  store.connection.exec(
      "INSERT INTO patient (unique_id, pid) SELECT p, 'P' || p FROM generate_series(1, 2000) AS p;"
      // Ten samples a patient, and one who has come for years: thousands.
      "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state)"
      " SELECT s, 'S' || s, CASE WHEN s > 20000 THEN 42 ELSE 1 + s % 2000 END,"
      " CASE WHEN s % 7 = 0 THEN 0 ELSE 20240000 + s END, s % 3"
      " FROM generate_series(1, 25000) AS s;"
      "ANALYZE;"
      "PREPARE patient_samples (bigint, integer, bigint) AS"
      " SELECT unique_id FROM sample WHERE patient_unique = $1 AND ($2 = 0 OR state <> 1)"
      " ORDER BY sample_date <> 0, sample_date DESC, sample_id DESC LIMIT $3");
  // A backend that prepares the statement once runs it with a generic plan
  // after a few calls: both kinds must walk the index.
  for (const char* mode : {"force_custom_plan", "force_generic_plan"}) {
    // The setting lasts for the session, so the list queries at the end of the test run with the
    // generic plan.
    store.connection.exec(std::string("SET plan_cache_mode = ") + mode);
    for (const char* only_unmarked : {"0", "1"}) {
      std::string plan;
      // EXPLAIN returns its plan one line a row; joined, it can be searched whole and shown in a
      // failure message.
      for (const auto& row : store.connection.rows(
               std::string("EXPLAIN EXECUTE patient_samples (42, ") + only_unmarked + ", 50)")) {
        plan += row.at(0) + "\n";
      }
      // The wording is exact: a bitmap scan of the same index would not match, and it would lose
      // the index order.
      EXPECT_NE(plan.find("Index Scan using sample_of_patient_newest"), std::string::npos)
          << mode << "\n"
          << plan;
      // Matches an incremental sort as well. Without any sort the scan can stop once LIMIT is met,
      // here after 50 rows, instead of reading all of patient 42's samples first.
      EXPECT_EQ(plan.find("Sort"), std::string::npos) << mode << "\n" << plan;
    }
  }
  // The order the index gives is the list's: the undated first, then the
  // newest, each by sample ID from the last; a marked sample (state 1) left
  // out when asked.
  store.connection.exec(
      "INSERT INTO patient (unique_id, pid) VALUES (3000, 'P3000');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state) VALUES"
      " (30001, 'A', 3000, 0, 0), (30002, 'B', 3000, 0, 1), (30003, 'C', 3000, 20240102, 0),"
      " (30004, 'D', 3000, 20240102, 0), (30005, 'E', 3000, 20240101, 0)");
  // B and A are undated and come first, the later ID leading; then D and C of 20240102. The limit
  // of 4 cuts off E, the oldest.
  EXPECT_EQ(store.connection.rows("EXECUTE patient_samples (3000, 0, 4)"),
            (Rows{{"30002"}, {"30001"}, {"30004"}, {"30003"}}));
  // B has state 1 and drops out. The limit of 10 is more than what is left, so E now closes the
  // list.
  EXPECT_EQ(store.connection.rows("EXECUTE patient_samples (3000, 1, 10)"),
            (Rows{{"30001"}, {"30004"}, {"30003"}, {"30005"}}));
}

}  // namespace
