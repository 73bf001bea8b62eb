// Stores of schema version 3 as the tools of that version made them, for
// the upgrade's tests: the schema's statements and the roles function word
// for word as they were, kept here since the store's own have moved on.
#include "version3_schema.h"

namespace store_test {
namespace {

constexpr const char* kSqliteSchema = R"sql(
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

constexpr const char* kPostgresqlSchema = R"sql(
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

constexpr const char* kPostgresqlRoles = R"sql(
CREATE FUNCTION pg_temp.set_up_store_roles(owner_role text, desk_role text) RETURNS void
LANGUAGE plpgsql AS $roles$
DECLARE
  store_table record;
BEGIN
  IF coalesce(owner_role, '') = '' OR coalesce(desk_role, '') = '' OR owner_role = desk_role THEN
    RAISE EXCEPTION 'the owner and the desk need two different role names';
  END IF;
  IF to_regclass('public.setting') IS NULL THEN
    RAISE EXCEPTION 'database % holds no store: create its tables first', current_database();
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = owner_role) THEN
    EXECUTE format('CREATE ROLE %I LOGIN', owner_role);
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = desk_role) THEN
    EXECUTE format('CREATE ROLE %I LOGIN', desk_role);
  END IF;
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = desk_role
             AND (rolsuper OR rolcreaterole OR rolcreatedb OR rolbypassrls)) THEN
    RAISE EXCEPTION 'role % may do more than a desk: give the desk a plain role', desk_role;
  END IF;

  EXECUTE format('ALTER DATABASE %I OWNER TO %I', current_database(), owner_role);
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
  EXECUTE format('ALTER SCHEMA public OWNER TO %I', owner_role);
  REVOKE ALL ON SCHEMA public FROM PUBLIC;
  FOR store_table IN
    SELECT c.relname FROM pg_class AS c JOIN pg_namespace AS n ON n.oid = c.relnamespace
    WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p')
  LOOP
    EXECUTE format('ALTER TABLE public.%I OWNER TO %I', store_table.relname, owner_role);
  END LOOP;

  EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), desk_role);
  EXECUTE format('GRANT USAGE ON SCHEMA public TO %I', desk_role);
  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', desk_role);
  EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA public TO %I', desk_role);
  EXECUTE format('GRANT INSERT, UPDATE, DELETE ON public.setting TO %I', desk_role);
  -- Tables the owner adds later (a newer version's) are readable at once.
  EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA public GRANT SELECT ON TABLES TO %I',
                 owner_role, desk_role);
END
$roles$;
)sql";

}  // namespace

std::string version3_sqlite_script() {
  return std::string("BEGIN;") + kSqliteSchema + "PRAGMA user_version = 3; COMMIT;";
}

std::string version3_postgresql_script() {
  return std::string("BEGIN;") + kPostgresqlSchema +
         "INSERT INTO schema_version (version) VALUES (3); COMMIT;";
}

const char* version3_roles_function_sql() {
  return kPostgresqlRoles;
}

}  // namespace store_test
