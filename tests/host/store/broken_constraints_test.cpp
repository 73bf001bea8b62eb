// A store whose keys, NOT NULLs, references or checks were dropped or
// weakened (a SQLite table rebuilt without them, ALTER TABLE on the server):
// refused at open, naming what differs, and found by labstore check, which
// also counts the rows that break the schema's constraints and shows a few.
#include <gtest/gtest.h>

#include <string>

#include "host/store/open_connection.h"
#include "host/store/sqlite/schema.h"
#include "host/store/store_error.h"
#include "program_run.h"
#include "temp_database.h"
#include "test_backend.h"

namespace {

using test_support::ProgramOutcome;

using store_test::TempDatabase;

// Breaks a populated store's schema in a chosen way on whichever backend the tests use, then looks
// at it from two sides: opening it in this process and running labstore check as a program. A
// SQLite file is broken by rebuilding a table from an edited copy of the schema's own statement, a
// PostgreSQL database by ALTER TABLE, and a Breakage holds both scripts. Tests start from a fresh
// TempDatabase with these rows. Where a case also adds bad rows, the constraint has to go first,
// or it would refuse them.
constexpr const char* kRows =
    "INSERT INTO patient (unique_id, pid, last_name, first_name) VALUES"
    " (1, 'P1', 'Able', 'Ann'), (2, 'P2', 'Baker', 'Bob');"
    " INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES"
    " (1, 'S1', 1), (2, 'S2', 1), (3, 'S3', 2);";

// The schema's statement that starts with `start`, up to its semicolon.
std::string schema_statement(const std::string& start) {
  const std::string sql = host::store::schema_sql();
  const std::size_t at = sql.find(start);
  // The + 1 keeps the semicolon: a statement at 100 whose semicolon is at 180 yields 81
  // characters. A start the schema lacks gives an empty string, in which rebuilt() then fails to
  // find its text.
  return at == std::string::npos ? "" : sql.substr(at, sql.find(';', at) + 1 - at);
}

// SQL that rebuilds `table` from the schema's own statement with `from`
// replaced by `to`, keeping its rows and indexes, as one would in the
// sqlite3 shell (where references are not enforced).
std::string rebuilt(const std::string& table, const std::string& from, const std::string& to) {
  // The closing " (" makes the whole table name match, so that "sample" does not find sample_proc.
  std::string create = schema_statement("CREATE TABLE " + table + " (");
  const std::size_t at = create.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "the schema has no \"" << from << "\"";
  // Edited before the renaming below, while `at` still holds: turning "CREATE TABLE sample" into
  // "CREATE TABLE rebuilt" moves all that follows by one character.
  create.replace(at, from.size(), to);
  create.replace(0, ("CREATE TABLE " + table).size(), "CREATE TABLE rebuilt");
  // SELECT * copies by position, so an edit may change a column's constraints but not the number
  // or order of columns. The script needs a connection that does not enforce references: otherwise
  // SQLite's DROP TABLE deletes the rows first, which fails for patient while samples refer to
  // them.
  std::string sql = "BEGIN; " + create + " INSERT INTO rebuilt SELECT * FROM " + table +
                    "; DROP TABLE " + table + "; ALTER TABLE rebuilt RENAME TO " + table + ";";
  const std::string schema = host::store::schema_sql();
  // DROP TABLE took the table's indexes with it, so the schema's statements are walked, one per
  // semicolon, to make them again. They are created after the renaming, when the table has its own
  // name back.
  for (std::size_t start = 0, end; (end = schema.find(';', start)) != std::string::npos;
       start = end + 1) {
    const std::string statement = schema.substr(start, end + 1 - start);
    std::string words;  // the statement on one line
    // Only the search uses this copy: a statement broken just before ON still matches, while the
    // original text is what gets appended.
    for (const char c : statement) words += c == '\n' ? ' ' : c;
    if (words.find("CREATE INDEX") != std::string::npos &&
        words.find(" ON " + table + " (") != std::string::npos) {
      sql += statement;
    }
  }
  return sql + " COMMIT;";
}

// labstore `command` on `database`; its findings are on standard output.
ProgramOutcome labstore(const std::string& command, const std::string& database) {
  // A program of its own sees what is committed in the database, not the state of this process's
  // connections.
  return test_support::run_program({.arguments = {LABSTORE_COMMAND, command, database}});
}

// An empty answer means that the store opened. Only a StoreError becomes text; another exception
// escapes and fails the test.
std::string open_error(const std::string& database) {
  try {
    host::store::open_connection(database);
  } catch (const host::store::StoreError& error) {
    return error.what();
  }
  return "";
}

// How a test breaks the store: on a SQLite file and on the server.
struct Breakage {
  // A script may be empty where a case changes nothing on that backend; the tests with such cases
  // then skip it.
  std::string on_sqlite;
  std::string on_postgresql;
};

// The searched text has to repeat the schema's column alignment, blanks included, or rebuilt()
// reports a failure. The column stays indexed, but two samples may now share an ID.
const Breakage kPlainSampleIdIndex{
    rebuilt("sample", "sample_id      TEXT NOT NULL UNIQUE", "sample_id      TEXT NOT NULL") +
        " CREATE INDEX sample_by_id ON sample (sample_id);",
    "ALTER TABLE sample DROP CONSTRAINT sample_sample_id_key;"
    " CREATE INDEX sample_by_id ON sample (sample_id);"};
// UNIQUE stays on both backends, so that the missing NOT NULL is the only difference.
const Breakage kNullableSampleId{
    rebuilt("sample", "sample_id      TEXT NOT NULL UNIQUE", "sample_id      TEXT UNIQUE"),
    "ALTER TABLE sample ALTER COLUMN sample_id DROP NOT NULL;"};
// The names in the server scripts are those PostgreSQL gives unnamed constraints: table, column,
// then check, key or fkey, and table with pkey for a primary key.
const Breakage kNoSampleIdCheck{
    rebuilt("sample", " CHECK (length(sample_id) BETWEEN 1 AND 20)", ""),
    "ALTER TABLE sample DROP CONSTRAINT sample_sample_id_check;"};
const Breakage kAnySwitchValue{
    rebuilt("owner_switch", " CHECK (value IN ('on', 'off'))", ""),
    "ALTER TABLE owner_switch DROP CONSTRAINT owner_switch_value_check;"};
// The column and its values stay; patient_unique just becomes a number that need not match any
// patient.
const Breakage kNoPatientReference{
    rebuilt("sample", " REFERENCES patient (unique_id)", ""),
    "ALTER TABLE sample DROP CONSTRAINT sample_patient_unique_fkey;"};

// Answers a reference into its argument, valid while that Breakage lives; the callers pass members
// of their case tables.
const std::string& on_this_backend(const Breakage& breakage) {
  return store_test::on_postgresql() ? breakage.on_postgresql : breakage.on_sqlite;
}

// Both ways of looking must find the same damage. Opening gives one reason, worded alike on both
// backends, while check on the server names the catalogue's column or constraint instead, hence
// the two expected texts per case.
TEST(BrokenConstraints, AStoreThatLostAConstraintIsRefusedAtOpenAndByCheck) {
  struct Case {
    const char* name;
    Breakage breakage;
    const char* reason;          // after "not a host database of version 4: "
    const char* server_finding;  // what check says on the server (on a file: the reason)
  } const cases[] = {
      {"a unique index replaced by a plain one", kPlainSampleIdIndex,
       "table \"sample\" has no UNIQUE (sample_id)",
       "missing constraint sample.sample_sample_id_key UNIQUE (sample_id)"},
      {"a NOT NULL dropped", kNullableSampleId,
       "table \"sample\" has no NOT NULL on column \"sample_id\"",
       "missing column sample.sample_id text collate \"C\" not null"},
      {"a CHECK dropped", kNoSampleIdCheck,
       "table \"sample\" has no CHECK (length(sample_id) BETWEEN 1 AND 20)",
       "missing constraint sample.sample_sample_id_check CHECK"},
      {"a CHECK weakened",
       {rebuilt("sample", "length(sample_id) BETWEEN 1 AND 20",
                "length(sample_id) BETWEEN 0 AND 20"),
        "ALTER TABLE sample DROP CONSTRAINT sample_sample_id_check; ALTER TABLE sample ADD"
        " CONSTRAINT sample_sample_id_check CHECK (length(sample_id) BETWEEN 0 AND 20);"},
       "table \"sample\" has no CHECK (length(sample_id) BETWEEN 1 AND 20)",
       "not the store's constraint sample.sample_sample_id_check CHECK"},
      {"a foreign key dropped", kNoPatientReference,
       "table \"sample\" has no FOREIGN KEY (patient_unique) REFERENCES patient (unique_id)",
       "missing constraint sample.sample_patient_unique_fkey FOREIGN KEY"},
      {"a primary key dropped",
       {rebuilt("visit", "INTEGER PRIMARY KEY CHECK", "INTEGER CHECK"),
        "ALTER TABLE visit DROP CONSTRAINT visit_pkey;"},
       "table \"visit\" has no PRIMARY KEY (unique_id)",
       "missing constraint visit.visit_pkey PRIMARY KEY (unique_id)"},
      {"the owner's switches left to any word", kAnySwitchValue,
       "table \"owner_switch\" has no CHECK (value IN ('on', 'off'))",
       "missing constraint owner_switch.owner_switch_value_check CHECK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case, so that no breakage carries over into the next.
    const TempDatabase temp;
    temp.exec(kRows);
    temp.exec_raw(on_this_backend(c.breakage));
    const std::string refusal = std::string("not a host database of version 4: ") + c.reason;
    const std::string error = open_error(temp.path());
    // Only the end is compared, because what precedes it depends on the store's location. The
    // leading ": " makes the refusal start a part of its own.
    EXPECT_TRUE(error.ends_with(": " + refusal)) << error;
    const ProgramOutcome check = labstore("check", temp.owner_path());
    EXPECT_EQ(check.status, 1) << check.out << check.err;
    // On a file the newline pins the finding to the end of its line; on the server it is left
    // open, so the line may go on after the given words, as with a bare CHECK.
    const std::string finding = store_test::on_postgresql()
                                    ? std::string(": schema: ") + c.server_finding
                                    : std::string(": schema: ") + c.reason + "\n";
    EXPECT_NE(check.out.find(finding), std::string::npos) << check.out << check.err;
  }
}

// The comparison is by meaning: other words for the same constraint, or
// more than the schema asks, still open.
TEST(BrokenConstraints, AStoreOfOtherWordsOrStricterStillOpens) {
  // A column's UNIQUE and a unique index over the same column keep the same rule, so the first
  // case loses nothing but the wording.
  struct Case {
    const char* name;
    Breakage change;
  } const cases[] = {
      {"a UNIQUE kept by a unique index",
       {rebuilt("sample", "sample_id      TEXT NOT NULL UNIQUE", "sample_id      TEXT NOT NULL") +
            " CREATE UNIQUE INDEX sample_by_id ON sample (sample_id);",
        "ALTER TABLE sample DROP CONSTRAINT sample_sample_id_key;"
        " CREATE UNIQUE INDEX sample_by_id ON sample (sample_id);"}},
      {"a check more",
       {rebuilt("sample", "state          INTEGER NOT NULL DEFAULT 0",
                "state          INTEGER NOT NULL DEFAULT 0 CHECK (state < 100)"),
        "ALTER TABLE sample ADD CHECK (state < 100);"}},
      {"a NOT NULL more",
       {rebuilt("patient", "name_order     BLOB", "name_order BLOB NOT NULL"),
        "ALTER TABLE patient ALTER COLUMN name_order SET NOT NULL;"}},
      // Only SQLite keeps a table's words.
      {"names quoted, keywords in lower case, other blanks",
       {rebuilt("sample",
                "sample_id      TEXT NOT NULL UNIQUE CHECK (length(sample_id) BETWEEN 1 AND 20)",
                "\"sample_id\" text not null unique check(LENGTH( [sample_id] )between 1 and 20)"),
        ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDatabase temp;
    temp.exec(kRows);
    if (!on_this_backend(c.change).empty()) temp.exec_raw(on_this_backend(c.change));
    // Comparing the text rather than a flag shows the refusal when the test fails.
    EXPECT_EQ(open_error(temp.path()), "");
  }
}

// The counts include the rows of kRows. With S1, S2 and S3 there, adding S1, S2 and S1 makes three
// rows of S1 and two of S2: 5 rows sharing 2 values, while the single S3 is not counted. Of the
// three samples added without a reference, the one for patient 1 is sound, which leaves 2. The
// long ID has 21 characters, one over the limit. A NULL ID breaks NOT NULL alone, since a CHECK
// that yields NULL passes.
TEST(BrokenConstraints, CheckCountsTheRowsThatBreakTheSchemasConstraints) {
  struct Case {
    const char* name;
    Breakage breakage;  // then the rows
    const char* rows;
    const char* finding;
  } const cases[] = {
      {"an intact store", {"", ""}, "", "consistency: ok\n"},
      {"samples of one sample ID", kPlainSampleIdIndex,
       "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES"
       " (7, 'S1', 2), (8, 'S2', 2), (9, 'S1', 1);",
       "consistency: 5 rows of sample share 2 values of (sample_id), against UNIQUE (sample_id):"
       " 'S1' (3 rows); 'S2' (2 rows)\n"},
      {"samples without their ID", kNullableSampleId,
       "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (7, NULL, 1);",
       "consistency: 1 row of sample has no sample_id, against NOT NULL: unique_id 7\n"},
      {"samples whose patient is missing", kNoPatientReference,
       "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES"
       " (7, 'S7', 99), (8, 'S8', 1), (9, 'S9', 98);",
       "consistency: 2 rows of sample refer to no row of patient, against FOREIGN KEY"
       " (patient_unique) REFERENCES patient (unique_id): unique_id 7 (patient_unique 99);"
       " unique_id 9 (patient_unique 98)\n"},
      {"a sample ID too long", kNoSampleIdCheck,
       "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES"
       " (7, '123456789012345678901', 1);",
       "consistency: 1 row of sample breaks CHECK (length(sample_id) BETWEEN 1 AND 20):"
       " unique_id 7\n"},
      {"a switch neither on nor off", kAnySwitchValue,
       "INSERT INTO owner_switch (name, value) VALUES ('allow-no-technician', 'yes');",
       "consistency: 1 row of owner_switch breaks CHECK (value IN ('on', 'off')):"
       " name 'allow-no-technician'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDatabase temp;
    temp.exec(kRows);
    if (!on_this_backend(c.breakage).empty()) temp.exec_raw(on_this_backend(c.breakage));
    if (*c.rows != '\0') temp.exec(c.rows);
    // An empty script marks the intact store. All other cases must be refused at open, and check
    // must exit 1 for them.
    const bool intact = on_this_backend(c.breakage).empty();
    EXPECT_EQ(open_error(temp.path()).empty(), intact) << open_error(temp.path());
    const ProgramOutcome check = labstore("check", temp.owner_path());
    EXPECT_EQ(check.status, intact ? 0 : 1) << check.out << check.err;
    // The finding runs from its ": " to the newline, so a wrong count or an extra example row
    // fails the test.
    EXPECT_NE(check.out.find(": " + std::string(c.finding)), std::string::npos)
        << check.out << check.err;
  }
}

// On a file, references are kept only by connections that ask for it: rows
// the sqlite3 shell wrote break them in a store whose schema is whole.
TEST(BrokenConstraints, CheckFindsOrphansInAFileWhoseSchemaIsWhole) {
  const TempDatabase temp;
  temp.exec(kRows);
  // Sample 7 names patient 99 and the sample_proc row names sample 40, and neither exists.
  temp.exec_raw(
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (7, 'S7', 99);"
      " INSERT INTO sample_proc (sample_unique, position, procno) VALUES (40, 1, 5);");
  // Opening compares the schema and not the rows, so these orphans do not keep the store from
  // opening.
  EXPECT_EQ(open_error(temp.path()), "");
  const ProgramOutcome check = labstore("check", temp.path());
  EXPECT_EQ(check.status, 1) << check.out << check.err;
  // The schema line has to report a whole store although the exit status is 1: here the rows alone
  // cause it. A sample_proc row is named by sample_unique and position, where a sample is named by
  // unique_id.
  for (const char* finding :
       {": schema: a host database of version 4\n",
        ": consistency: 1 row of sample refers to no row of patient, against FOREIGN KEY"
        " (patient_unique) REFERENCES patient (unique_id): unique_id 7 (patient_unique 99)\n",
        ": consistency: 1 row of sample_proc refers to no row of sample, against FOREIGN KEY"
        " (sample_unique) REFERENCES sample (unique_id): sample_unique 40, position 1"
        " (sample_unique 40)\n"}) {
    EXPECT_NE(check.out.find(finding), std::string::npos) << finding << "\n"
                                                          << check.out << check.err;
  }
}

}  // namespace
