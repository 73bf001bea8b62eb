// Version 3 is the one earlier layout on a server: the upgrade makes the
// owner's switches, the login's throttle, the table of the store's secret
// and the login's functions, moves what the desk reached of the hashes
// behind them, and removes the desk's former lock rows, in one transaction
// that stands only if the store then has the schema whole. A store's name
// order keys are brought up to date too, which a writer may have left out.
#include "host/store/postgresql/pg_store_upgrade.h"

#include "host/store/postgresql/login_functions.h"
#include "host/store/postgresql/pg_connection.h"
#include "host/store/postgresql/pg_schema_shape.h"
#include "host/store/postgresql/pg_session.h"
#include "host/store/postgresql/schema.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/schema_shape.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {
namespace {

constexpr const char* kEarlierVersion = "3";

// The new objects are the store's owner's, as the rest is; a role that read
// the technicians (the desk) keeps their columns, gains the login and may
// read the owner's switches, but loses the hashes; no one but the owner
// reaches the new tables otherwise, which the owner's default privileges
// would have let the desk read (or more).
std::string version4_reach() {
  std::string owned;
  for (const LoginFunction& function : login_functions()) {
    owned += "  EXECUTE format('ALTER FUNCTION public." + function.name + "(" + function.arguments +
             ") OWNER TO %s', store_owner);\n";
  }
  return R"sql(
DO $version4_reach$
DECLARE
  store_owner text := (SELECT c.relowner::regrole::text FROM pg_class AS c
                       WHERE c.oid = 'public.passwds'::regclass);
  grantee text;
BEGIN
  EXECUTE format('ALTER TABLE public.owner_switch OWNER TO %s', store_owner);
  EXECUTE format('ALTER TABLE public.login_throttle OWNER TO %s', store_owner);
  EXECUTE format('ALTER TABLE public.login_secret OWNER TO %s', store_owner);
)sql" + owned +
         R"sql(  FOR grantee IN
    SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE a.grantee::regrole::text END
    FROM pg_class AS c, aclexplode(c.relacl) AS a
    WHERE c.oid IN ('public.owner_switch'::regclass, 'public.login_throttle'::regclass,
                    'public.login_secret'::regclass)
      AND a.grantee <> c.relowner
  LOOP
    EXECUTE format('REVOKE ALL ON public.owner_switch, public.login_throttle, '
                   'public.login_secret FROM %s', grantee);
  END LOOP;
  -- Who reads the technicians: by a grant on the table (version 3's desk)
  -- or on its columns (a desk this version's roles set up).
  FOR grantee IN
    SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE a.grantee::regrole::text END
    FROM pg_class AS c, aclexplode(c.relacl) AS a
    WHERE c.oid = 'public.passwds'::regclass AND a.privilege_type = 'SELECT'
      AND a.grantee <> c.relowner
    UNION
    SELECT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE a.grantee::regrole::text END
    FROM pg_class AS c JOIN pg_attribute AS t ON t.attrelid = c.oid, aclexplode(t.attacl) AS a
    WHERE c.oid = 'public.passwds'::regclass AND t.attname = 'tech_code'
      AND a.privilege_type = 'SELECT' AND a.grantee <> c.relowner
  LOOP
    EXECUTE format('REVOKE SELECT ON public.passwds FROM %s', grantee);
    EXECUTE format('GRANT SELECT (tech_code, name, flags) ON public.passwds TO %s', grantee);
    EXECUTE format('GRANT SELECT ON public.owner_switch TO %s', grantee);
    EXECUTE format('GRANT EXECUTE ON FUNCTION )sql" +
         kLoginFunctionSignatures + R"sql( TO %s', grantee);
  END LOOP;
END
$version4_reach$;
)sql";
}

// The rows the desk kept per working context before the throttle was per
// technician code; nothing reads them now.
constexpr const char* kFormerLockRows = "DELETE FROM setting WHERE key LIKE 'labdesk.login:%'";

// Version 3 to this one on `session`; "" when done, else why the store is
// not one of version 3 (the transaction then rolled back). Throws
// StoreError when the server fails or refuses a write.
std::string upgrade_from_version_3(PgSession& session) {
  session.exec("BEGIN");
  try {
    // One upgrade at a time: a second waits here, then finds version 4.
    const auto version = session.rows("SELECT version FROM schema_version FOR UPDATE");
    if (version.size() != 1 || version.at(0).at(0) != kEarlierVersion) {
      session.roll_back_if_open();
      return "schema_version changed meanwhile";
    }
    session.exec(version4_tables_sql());
    session.exec(login_functions_sql());
    session.exec(version4_reach());
    session.exec(kFormerLockRows);
    session.exec("UPDATE schema_version SET version = " + std::to_string(kSchemaVersion));
    const std::string mismatch = shape_mismatch(
        store_schema_shape(), shape_from_catalogue(session.rows(kSchemaShapeQuery)).shape);
    if (!mismatch.empty()) {
      session.roll_back_if_open();
      return mismatch;
    }
    session.exec("COMMIT");
  } catch (const StoreError&) {
    session.roll_back_if_open();
    if (session.last_sqlstate() == kDuplicateTable) return "it has a table of a later version";
    throw;
  }
  return "";
}

}  // namespace

UpgradeOutcome upgrade_store(const std::string& uri, host::progress::WorkProgress& progress) {
  const std::string shown = uri_without_password(uri);
  const std::string current = std::to_string(kSchemaVersion);
  try {
    PgSession session(uri);
    // No upgrade changes a database's encoding.
    if (const std::string refusal = session.encoding_refusal(); !refusal.empty()) {
      return {UpgradeResult::kNotAnEarlierVersion, shown + ": " + refusal};
    }
    const auto has_table = session.rows("SELECT to_regclass('schema_version') IS NOT NULL");
    if (has_table.at(0).at(0) != "t") {
      return {UpgradeResult::kNotAnEarlierVersion,
              shown + ": not a host database: it has no table schema_version"};
    }
    const auto versions =
        session.rows("SELECT string_agg(version::text, ', ') FROM schema_version");
    const std::string version = versions.at(0).at(0).value_or("");
    if (version == current) {
      // An owner's open makes the keys that are missing or were made under
      // another collation, as a desk's open cannot.
      PgConnection connection(uri, progress);
      return {UpgradeResult::kAlreadyCurrent,
              shown + ": a host database of version " + current +
                  " already; nothing to do to its schema; name order "
                  "keys current"};
    }
    if (version == kEarlierVersion) {
      if (const std::string refusal = upgrade_from_version_3(session); !refusal.empty()) {
        return {UpgradeResult::kNotAnEarlierVersion,
                shown + ": not a host database of version " + kEarlierVersion + ": " + refusal};
      }
      PgConnection connection(uri, progress);
      return {UpgradeResult::kDone, shown + ": upgraded from version " + kEarlierVersion +
                                        " to version " + current +
                                        " (the owner's switches, the login's throttle per "
                                        "technician code, the password hashes out of the "
                                        "desk's reach); name order keys current"};
    }
    return {UpgradeResult::kNotAnEarlierVersion,
            shown + ": schema version " + (version.empty() ? "none" : version) +
                ", which no upgrade knows: a store on PostgreSQL has version " + kEarlierVersion +
                " or " + current};
  } catch (const StoreError& error) {
    const std::string message = error.what();
    return {UpgradeResult::kFailed, message.starts_with(shown) ? message : shown + ": " + message};
  }
}

}  // namespace host::store::postgresql
