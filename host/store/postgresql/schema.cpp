// Types map as docs/host-database.md's PostgreSQL section tells: integers
// whose checks pass 2^31 are BIGINT, every text is COLLATE "C" so that it
// compares and orders bytewise as SQLite's BINARY does (the PID and sample
// ID moves depend on it), and the name order is the stored key, BYTEA.
#include "host/store/postgresql/schema.h"

#include <string>

#include "host/store/postgresql/login_functions.h"

namespace host::store::postgresql {
namespace {

// The tables stand in the order their references need: patient before sample and visit, sample
// before sample_proc, proc before panel_member. Columns that hold unsigned 32-bit values are
// BIGINT, as 4294967295 is beyond INTEGER's 2147483647. schema_version can hold one row at most,
// since its key must be true. A CHECK passes on NULL, so birth_date may be missing, and name_order
// may be NULL until its key is made. panel_member.member has no reference to proc, so a panel can
// list a number that has no row there.
constexpr const char* kSchema = R"sql(
CREATE TABLE schema_version (
  single         BOOLEAN PRIMARY KEY DEFAULT TRUE CHECK (single),
  version        INTEGER NOT NULL
);

CREATE TABLE patient (
  unique_id      BIGINT PRIMARY KEY CHECK (unique_id BETWEEN 1 AND 4294967294),
  pid            TEXT COLLATE "C" NOT NULL UNIQUE CHECK (length(pid) BETWEEN 1 AND 20),
  last_name      TEXT COLLATE "C" NOT NULL DEFAULT '' CHECK (length(last_name) <= 30),
  first_name     TEXT COLLATE "C" NOT NULL DEFAULT '' CHECK (length(first_name) <= 30),
  middle_initial TEXT COLLATE "C" NOT NULL DEFAULT '' CHECK (length(middle_initial) <= 1),
  birth_date     BIGINT CHECK (birth_date BETWEEN 0 AND 4294967295),
  birth_date_kind BIGINT NOT NULL DEFAULT 1,
  list_code      BIGINT NOT NULL DEFAULT 7,
  list_text      TEXT COLLATE "C" NOT NULL DEFAULT '' CHECK (length(list_text) <= 20),
  name_order     BYTEA
);
CREATE INDEX patient_name_order ON patient (name_order, pid);

CREATE TABLE sample (
  unique_id      BIGINT PRIMARY KEY CHECK (unique_id BETWEEN 1 AND 4294967294),
  sample_id      TEXT COLLATE "C" NOT NULL UNIQUE CHECK (length(sample_id) BETWEEN 1 AND 20),
  patient_unique BIGINT NOT NULL REFERENCES patient (unique_id),
  sample_date    BIGINT NOT NULL DEFAULT 0 CHECK (sample_date BETWEEN 0 AND 4294967295),
  state          INTEGER NOT NULL DEFAULT 0 CHECK (state BETWEEN 0 AND 255)
);
CREATE INDEX sample_of_patient ON sample (patient_unique, sample_id);
CREATE INDEX sample_of_patient_newest
  ON sample (patient_unique, (sample_date <> 0), sample_date DESC, sample_id DESC, state);

CREATE TABLE sample_proc (
  sample_unique  BIGINT NOT NULL REFERENCES sample (unique_id),
  position       BIGINT NOT NULL,
  procno         INTEGER NOT NULL CHECK (procno BETWEEN 1 AND 65535),
  status         INTEGER NOT NULL DEFAULT 0 CHECK (status BETWEEN 0 AND 65535),
  PRIMARY KEY (sample_unique, position)
);

CREATE TABLE visit (
  unique_id      BIGINT PRIMARY KEY CHECK (unique_id BETWEEN 1 AND 4294967295),
  patient_unique BIGINT NOT NULL REFERENCES patient (unique_id),
  visit_id       TEXT COLLATE "C" NOT NULL CHECK (length(visit_id) BETWEEN 1 AND 20),
  visit_date     BIGINT NOT NULL DEFAULT 0 CHECK (visit_date BETWEEN 0 AND 4294967295)
);
CREATE INDEX visit_of_patient ON visit (patient_unique, visit_date, unique_id);

CREATE TABLE proc (
  procno         INTEGER PRIMARY KEY CHECK (procno BETWEEN 1 AND 65535),
  mnemonic       TEXT COLLATE "C" NOT NULL CHECK (length(mnemonic) BETWEEN 1 AND 8),
  name           TEXT COLLATE "C" NOT NULL DEFAULT '',
  type           BIGINT NOT NULL DEFAULT 1,
  flags          BIGINT NOT NULL DEFAULT 0 CHECK (flags BETWEEN 0 AND 4294967295)
);

CREATE TABLE panel_member (
  panel          INTEGER NOT NULL REFERENCES proc (procno),
  position       BIGINT NOT NULL,
  member         INTEGER NOT NULL CHECK (member BETWEEN 1 AND 65535),
  PRIMARY KEY (panel, position)
);

CREATE TABLE site (
  sites_unique   BIGINT PRIMARY KEY CHECK (sites_unique BETWEEN 1 AND 4294967295),
  name           TEXT COLLATE "C" NOT NULL DEFAULT '',
  type_code      INTEGER NOT NULL CHECK (type_code BETWEEN -128 AND 127),
  flags          BIGINT NOT NULL DEFAULT 0 CHECK (flags BETWEEN 0 AND 4294967295)
);

CREATE TABLE passwds (
  tech_code      TEXT COLLATE "C" PRIMARY KEY CHECK (length(tech_code) = 4),
  name           TEXT COLLATE "C" NOT NULL DEFAULT '' CHECK (length(name) <= 30),
  flags          BIGINT NOT NULL DEFAULT 0 CHECK (flags BETWEEN 0 AND 4294967295),
  password_hash  TEXT COLLATE "C"
);

CREATE TABLE id_format (
  kind           TEXT COLLATE "C" PRIMARY KEY CHECK (kind IN ('patient', 'sample')),
  width          BIGINT NOT NULL,
  justification  BIGINT NOT NULL
);

CREATE TABLE setting (
  key            TEXT COLLATE "C" PRIMARY KEY,
  value          TEXT COLLATE "C" NOT NULL
);
)sql";

// What version 4 added, out of the desk role's reach but for what roles.cpp
// grants: the owner's switches, which the desk may read and never write;
// the login's throttle per technician code and the store's secret, which
// it reaches only through the login's functions.
constexpr const char* kVersion4Tables = R"sql(
CREATE TABLE owner_switch (
  name           TEXT COLLATE "C" PRIMARY KEY CHECK (length(name) BETWEEN 1 AND 64),
  value          TEXT COLLATE "C" NOT NULL CHECK (value IN ('on', 'off'))
);

CREATE TABLE login_throttle (
  tech_code      TEXT COLLATE "C" PRIMARY KEY CHECK (length(tech_code) = 4),
  failures       BIGINT NOT NULL,
  next_check     BIGINT NOT NULL
);
CREATE INDEX login_throttle_expiry ON login_throttle (next_check);

CREATE TABLE login_secret (
  single         INTEGER PRIMARY KEY CHECK (single = 1),
  secret         BYTEA NOT NULL
);
)sql";

// Made on first use: another file's static may ask for the schema first.
const std::string& whole_schema() {
  static const std::string schema = std::string(kSchema) + kVersion4Tables;
  return schema;
}

}  // namespace

const char* schema_sql() {
  return whole_schema().c_str();
}

const char* version4_tables_sql() {
  return kVersion4Tables;
}

std::string create_schema_script() {
  return "BEGIN;" + whole_schema() + "INSERT INTO schema_version (version) VALUES (" +
         std::to_string(kSchemaVersion) + ");" + login_functions_sql() + "COMMIT;";
}

}  // namespace host::store::postgresql
