// The host database schema. Identifiers and codes are stored as the host
// reads them; fixed-width texts are stored without their trailing blanks.
#include "host/store/sqlite/schema.h"

#include "host/store/store_error.h"

namespace host::store {
namespace {

// Holds the store's table definitions as SQL text and runs them on a new database. The text here
// and the version 4 tables below are joined once into one script, which schema_sql hands out and
// create_schema runs in a single transaction; version4_tables gives the later tables singly. A
// CHECK lets NULL through, so birth_date may be NULL, as may name_order, which has no check. In
// sample_of_patient_newest the term sample_date <> 0 is 0 for undated samples, so they come first
// and the rest newest first: dates 5, 0, 9 are kept as 0, 9, 5.
constexpr const char* kSchema = R"sql(
CREATE TABLE patient (
  unique_id      INTEGER PRIMARY KEY CHECK (unique_id BETWEEN 1 AND 4294967294),
  pid            TEXT NOT NULL UNIQUE CHECK (length(pid) BETWEEN 1 AND 20),
  last_name      TEXT NOT NULL DEFAULT '' COLLATE NOCASE CHECK (length(last_name) <= 30),
  first_name     TEXT NOT NULL DEFAULT '' COLLATE NOCASE CHECK (length(first_name) <= 30),
  middle_initial TEXT NOT NULL DEFAULT '' COLLATE NOCASE CHECK (length(middle_initial) <= 1),
  birth_date     INTEGER CHECK (birth_date BETWEEN 0 AND 4294967295),
  birth_date_kind INTEGER NOT NULL DEFAULT 1,
  list_code      INTEGER NOT NULL DEFAULT 7,
  list_text      TEXT NOT NULL DEFAULT '' CHECK (length(list_text) <= 20),
  name_order     BLOB
);
CREATE INDEX patient_name_order ON patient (name_order, pid);

CREATE TABLE sample (
  unique_id      INTEGER PRIMARY KEY CHECK (unique_id BETWEEN 1 AND 4294967294),
  sample_id      TEXT NOT NULL UNIQUE CHECK (length(sample_id) BETWEEN 1 AND 20),
  patient_unique INTEGER NOT NULL REFERENCES patient (unique_id),
  sample_date    INTEGER NOT NULL DEFAULT 0 CHECK (sample_date BETWEEN 0 AND 4294967295),
  state          INTEGER NOT NULL DEFAULT 0 CHECK (state BETWEEN 0 AND 255)
);
CREATE INDEX sample_of_patient ON sample (patient_unique, sample_id);
CREATE INDEX sample_of_patient_newest
  ON sample (patient_unique, sample_date <> 0, sample_date DESC, sample_id DESC, state);

CREATE TABLE sample_proc (
  sample_unique  INTEGER NOT NULL REFERENCES sample (unique_id),
  position       INTEGER NOT NULL,
  procno         INTEGER NOT NULL CHECK (procno BETWEEN 1 AND 65535),
  status         INTEGER NOT NULL DEFAULT 0 CHECK (status BETWEEN 0 AND 65535),
  PRIMARY KEY (sample_unique, position)
) WITHOUT ROWID;

CREATE TABLE visit (
  unique_id      INTEGER PRIMARY KEY CHECK (unique_id BETWEEN 1 AND 4294967295),
  patient_unique INTEGER NOT NULL REFERENCES patient (unique_id),
  visit_id       TEXT NOT NULL CHECK (length(visit_id) BETWEEN 1 AND 20),
  visit_date     INTEGER NOT NULL DEFAULT 0 CHECK (visit_date BETWEEN 0 AND 4294967295)
);
CREATE INDEX visit_of_patient ON visit (patient_unique, visit_date, unique_id);

CREATE TABLE proc (
  procno         INTEGER PRIMARY KEY CHECK (procno BETWEEN 1 AND 65535),
  mnemonic       TEXT NOT NULL CHECK (length(mnemonic) BETWEEN 1 AND 8),
  name           TEXT NOT NULL DEFAULT '',
  type           INTEGER NOT NULL DEFAULT 1,
  flags          INTEGER NOT NULL DEFAULT 0 CHECK (flags BETWEEN 0 AND 4294967295)
);

CREATE TABLE panel_member (
  panel          INTEGER NOT NULL REFERENCES proc (procno),
  position       INTEGER NOT NULL,
  member         INTEGER NOT NULL CHECK (member BETWEEN 1 AND 65535),
  PRIMARY KEY (panel, position)
) WITHOUT ROWID;

CREATE TABLE site (
  sites_unique   INTEGER PRIMARY KEY CHECK (sites_unique BETWEEN 1 AND 4294967295),
  name           TEXT NOT NULL DEFAULT '',
  type_code      INTEGER NOT NULL CHECK (type_code BETWEEN -128 AND 127),
  flags          INTEGER NOT NULL DEFAULT 0 CHECK (flags BETWEEN 0 AND 4294967295)
);

CREATE TABLE passwds (
  tech_code      TEXT PRIMARY KEY CHECK (length(tech_code) = 4),
  name           TEXT NOT NULL DEFAULT '' CHECK (length(name) <= 30),
  flags          INTEGER NOT NULL DEFAULT 0 CHECK (flags BETWEEN 0 AND 4294967295),
  password_hash  TEXT
) WITHOUT ROWID;

CREATE TABLE id_format (
  kind           TEXT PRIMARY KEY CHECK (kind IN ('patient', 'sample')),
  width          INTEGER NOT NULL,
  justification  INTEGER NOT NULL
) WITHOUT ROWID;

CREATE TABLE setting (
  key            TEXT PRIMARY KEY,
  value          TEXT NOT NULL
) WITHOUT ROWID;
)sql";

// What version 4 added, a table (with its index) at a time, each as the
// upgrade makes it where it is missing. The owner's switches: settings only
// the store's owner writes (owner_switches.h), a switch without a row at its
// default. The login's throttle per technician code and the store's secret:
// no check holds the throttle's numbers, the login reads whatever a row
// holds soundly (records/login_throttle.h).
constexpr TableStatements kVersion4Tables[] = {
    {"owner_switch", R"sql(
CREATE TABLE owner_switch (
  name           TEXT PRIMARY KEY CHECK (length(name) BETWEEN 1 AND 64),
  value          TEXT NOT NULL CHECK (value IN ('on', 'off'))
) WITHOUT ROWID;
)sql"},
    {"login_throttle", R"sql(
CREATE TABLE login_throttle (
  tech_code      TEXT PRIMARY KEY CHECK (length(tech_code) = 4),
  failures       INTEGER NOT NULL,
  next_check     INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX login_throttle_expiry ON login_throttle (next_check);
)sql"},
    {"login_secret", R"sql(
CREATE TABLE login_secret (
  single         INTEGER PRIMARY KEY CHECK (single = 1),
  secret         BLOB NOT NULL
);
)sql"},
};

// Made on first use: another file's static may ask for the schema first.
const std::string& whole_schema() {
  // The lambda runs once, even when several threads ask at the same time; later calls get the same
  // string, which nothing changes afterwards.
  static const std::string schema = [] {
    std::string made = kSchema;
    // No separator is needed, as each piece ends its last statement with a semicolon. Taking the
    // text from the array gives a new file the same definitions that version4_tables hands out.
    for (const TableStatements& table : kVersion4Tables) made += table.sql;
    return made;
  }();
  return schema;
}

}  // namespace

// The pointer is into the static string, so the caller must not free it. The text has neither
// BEGIN and COMMIT nor the user_version that create_schema adds around it.
const char* schema_sql() {
  return whole_schema().c_str();
}

// A view of the constant array, not a copy, in the order in which whole_schema appends the tables.
std::span<const TableStatements> version4_tables() {
  return kVersion4Tables;
}

// Expects an open connection with no transaction under way, since SQLite refuses a BEGIN inside
// another, and without these tables, since a plain CREATE TABLE fails on a name already there. The
// connection stays the caller's to close, also after a throw.
void create_schema(sqlite3* db) {
  char* message = nullptr;
  const std::string script = "BEGIN;" + whole_schema() +
                             "PRAGMA user_version = " + std::to_string(kSchemaVersion) +
                             "; COMMIT;";
  // sqlite3_exec stops at the first statement that fails, so COMMIT is then not reached.
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // Copied before the message is freed, because the exception needs the text later. SQLite may
    // leave the message null, for instance when memory runs out.
    const std::string reason = message != nullptr ? message : "unknown error";
    sqlite3_free(message);
    // Ends the transaction the failed script may have left open and drops the tables made so far.
    // Its own result is ignored: the error worth reporting is already in reason, and there may be
    // no transaction left to undo.
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    throw StoreError("cannot create the schema: " + reason);
  }
}

}  // namespace host::store
