// The owner and desk roles on a store database: what each may do, and that
// the administrator's names reach SQL only quoted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <stdexcept>
#include <string>

#include "host/store/postgresql/roles.h"
#include "host/store/postgresql/schema.h"
#include "pg_connection.h"
#include "shared_cluster.h"
#include "sql_quoting.h"
#include "throwaway_database.h"

namespace {

using pgtest::Connection;
using pgtest::quoted_identifier;
using pgtest::quoted_literal;
using pgtest::Rows;
using pgtest::ThrowawayDatabase;

class StoreRolesTest : public pgtest::PostgresqlTest {};

// `uri` connecting as `role` (a name that needs no escaping in a URI).
std::string uri_as(const std::string& uri, const std::string& role) {
  // Three cases: without a user the parameter is appended; a user in the middle is replaced up to
  // the next "&"; one at the end is replaced with nothing after it. For the role desk,
  // "?user=admin&port=5" becomes "?user=desk&port=5".
  const std::size_t user = uri.find("user=");
  if (user == std::string::npos)
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "user=" + role;
  const std::size_t end = uri.find('&', user);
  return uri.substr(0, user) + "user=" + role + (end == std::string::npos ? "" : uri.substr(end));
}

// Roles are the cluster's, not a database's: each test names its own and
// drops them at the end, after its database is gone.
struct RoleNames {
  std::string owner;
  std::string desk;
  RoleNames(const std::string& owner_name, const std::string& desk_name)
      : owner(owner_name), desk(desk_name) {}
  // Tests declare their RoleNames before the store, so this runs after the store is destroyed.
  // PostgreSQL will not drop a role that still owns a database or holds privileges in one, hence
  // the order, and hence a connection by the cluster's URI instead of the store's.
  ~RoleNames() {
    // An exception leaving a destructor would end the whole test program, so a failed drop is
    // reported as a test failure instead.
    try {
      Connection admin(pgtest::shared_cluster_uri());
      // IF EXISTS, because a test whose set-up calls are all refused leaves no roles to drop.
      admin.exec("DROP ROLE IF EXISTS " + quoted_identifier(desk) + ", " +
                 quoted_identifier(owner));
    } catch (const std::exception& left) {
      ADD_FAILURE() << "roles not dropped: " << left.what();
    }
  }
};

// A name no other test or run takes, as ThrowawayDatabase names databases.
std::string fresh_name(const std::string& prefix) {
  std::random_device random;
  // The suffix is the process id and a number of at most eight digits (0xffffff is 16777215). Keep
  // prefixes short: PostgreSQL cuts identifiers to 63 bytes by default, and a cut role name would
  // no longer equal the literal the tests look for in pg_roles.
  return prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(random() & 0xffffffu);
}

// A throwaway database with the role set-up function loaded, ready for set_up. The members' order
// matters: admin connects to database, so it is made after it and closed before it.
struct StoreWithRoles {
  ThrowawayDatabase database;
  Connection admin{database.uri()};
  explicit StoreWithRoles(bool with_schema = true) {
    if (with_schema) admin.exec(host::store::postgresql::create_schema_script());
    // The function is called through pg_temp, a schema private to one session, so it must be
    // loaded and called on this same admin connection.
    admin.exec(host::store::postgresql::roles_function_sql());
  }
  void set_up(const RoleNames& roles) {
    // The names are text arguments here, so they are quoted as literals; elsewhere, as in DROP
    // ROLE, they are quoted as identifiers.
    admin.exec("SELECT pg_temp.set_up_store_roles(" + quoted_literal(roles.owner) + ", " +
               quoted_literal(roles.desk) + ")");
  }
};

// Runs `sql` and gives the server's error, or "" when it was accepted. An accepted statement has
// taken effect, so the tests also look at the tables afterwards.
std::string refusal(Connection& connection, const std::string& sql) {
  try {
    connection.exec(sql);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "";
}

TEST_F(StoreRolesTest, DeskReadsTheStoresTablesAndWritesOnlySetting) {
  const RoleNames roles(fresh_name("owner"), fresh_name("desk"));
  StoreWithRoles store;
  store.set_up(roles);
  store.admin.exec(
      "INSERT INTO patient (unique_id, pid) VALUES (1, 'P1');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (1, 'S1', 1);"
      "INSERT INTO owner_switch (name, value) VALUES ('allow-no-technician', 'off')");

  Connection desk(uri_as(store.database.uri(), roles.desk));
  // Shows that the URI really connects as the desk; under the administrator's role the checks
  // below would say nothing about the desk.
  EXPECT_EQ(desk.rows("SELECT current_user"), (Rows{{roles.desk}}));
  const Rows tables = store.admin.rows(
      "SELECT tablename FROM pg_tables WHERE schemaname = 'public' ORDER BY tablename");
  // The names come from the catalog, so a new table fails this count until someone decides whether
  // the desk may read it.
  ASSERT_EQ(tables.size(), 14u);
  for (const auto& table : tables) {
    // The login's own tables only through its functions.
    const bool the_logins = table.at(0) == "login_throttle" || table.at(0) == "login_secret";
    // Compares two truths: "sample" must give no error (false and false), "login_secret" must give
    // one (true and true).
    EXPECT_EQ(refusal(desk, "SELECT count(*) FROM " + table.at(0)) != "", the_logins)
        << table.at(0);
  }
  desk.exec("INSERT INTO setting (key, value) VALUES ('L_pat:1A2B3C4D', '3')");
  desk.exec("UPDATE setting SET value = '4' WHERE key = 'L_pat:1A2B3C4D'");
  EXPECT_EQ(desk.rows("SELECT value FROM setting"), (Rows{{"4"}}));
  desk.exec("DELETE FROM setting");
  EXPECT_EQ(store.admin.rows("SELECT count(*) FROM setting"), (Rows{{"0"}}));

  // Any error counts as a refusal here. CREATE TEMP TABLE is listed because PostgreSQL lets every
  // role make temporary tables in a database unless that right is revoked.
  for (const char* refused : {
           "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (2, 'S2', 1)",
           "UPDATE patient SET last_name = 'X'",
           "DELETE FROM sample",
           "UPDATE schema_version SET version = 4",
           "INSERT INTO passwds (tech_code, name, flags) VALUES ('EVE1', 'Eve', 536870912)",
           "UPDATE passwds SET flags = 536870912",
           "DELETE FROM passwds",
           "TRUNCATE setting",
           "CREATE TABLE extra (x integer)",
           "CREATE TEMP TABLE extra (x integer)",
           "CREATE SCHEMA extra",
           "CREATE INDEX setting_value ON setting (value)",
           "ALTER TABLE setting ADD COLUMN extra integer",
           "DROP TABLE setting",
           "CREATE VIEW extra AS SELECT 1",
       }) {
    EXPECT_NE(refusal(desk, refused), "") << refused;
  }
  // Still the one sample: neither the INSERT nor the DELETE above left a trace.
  EXPECT_EQ(store.admin.rows("SELECT count(*) FROM sample"), (Rows{{"1"}}));

  // The owner's switches: the desk reads them at its start and may set none.
  EXPECT_EQ(desk.rows("SELECT name, value FROM owner_switch"),
            (Rows{{"allow-no-technician", "off"}}));
  for (const char* refused : {
           "INSERT INTO owner_switch (name, value) VALUES ('kiosk-no-suspend', 'on')",
           "UPDATE owner_switch SET value = 'on'",
           "INSERT INTO owner_switch (name, value) VALUES ('allow-no-technician', 'on')"
           " ON CONFLICT (name) DO UPDATE SET value = excluded.value",
           "DELETE FROM owner_switch",
           "TRUNCATE owner_switch",
       }) {
    // The message is matched, since other errors would prove nothing: inserting a switch that
    // exists, for instance, could fail as a duplicate key even for a role allowed to write.
    EXPECT_NE(refusal(desk, refused).find("permission denied for table owner_switch"),
              std::string::npos)
        << refused << ": " << refusal(desk, refused);
  }
  EXPECT_EQ(store.admin.rows("SELECT name, value FROM owner_switch"),
            (Rows{{"allow-no-technician", "off"}}));
}

TEST_F(StoreRolesTest, DeskCannotReadAHashNorReadOrChangeAThrottleRow) {
  const RoleNames roles(fresh_name("owner"), fresh_name("desk"));
  StoreWithRoles store;
  store.set_up(roles);
  store.admin.exec(
      "INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES ('ANNA', 'Anna', 0, "
      "'$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGg'"
      ")");
  Connection desk(uri_as(store.database.uri(), roles.desk));
  // PostgreSQL asks for the SELECT right on each column a query mentions, in its WHERE clause too,
  // so the last query, which returns only a count, must fail as well. Otherwise a hash could be
  // worked out by repeated LIKE patterns.
  for (const char* refused : {
           "SELECT tech_code, password_hash FROM passwds",
           "SELECT * FROM passwds",
           "SELECT count(*) FROM passwds WHERE password_hash LIKE '$argon2id$%'",
       }) {
    EXPECT_NE(refusal(desk, refused), "") << refused;
  }
  // The same table read by the columns granted to the desk; "SELECT *" fails above because it
  // takes in password_hash.
  EXPECT_EQ(desk.rows("SELECT tech_code, name, flags FROM passwds"), (Rows{{"ANNA", "Anna", "0"}}))
      << "what the technician file reads";

  store.admin.exec(
      "INSERT INTO login_throttle (tech_code, failures, next_check) VALUES ('ANNA', 9, 0)");
  for (const char* refused : {
           "SELECT * FROM login_throttle",
           "INSERT INTO login_throttle (tech_code, failures, next_check) VALUES ('BEN1', 0, 0)",
           "UPDATE login_throttle SET failures = 0",
           "DELETE FROM login_throttle",
           "TRUNCATE login_throttle",
           "SELECT * FROM login_secret",
           "UPDATE login_secret SET secret = ''",
       }) {
    EXPECT_NE(refusal(desk, refused), "") << refused;
  }
  // Still 9, so the desk could neither reset the count nor remove the row.
  EXPECT_EQ(store.admin.rows("SELECT failures FROM login_throttle"), (Rows{{"9"}}));
  // Only through the functions, which answer and count without showing a hash.
  EXPECT_EQ(desk.rows("SELECT needs_password, setting FROM login_begin('ANNA')"),
            (Rows{{"t", "$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHRzYWx0c2FsdA"}}));
  // Whether any password is set, which decides "no technician", and no more.
  EXPECT_EQ(desk.rows("SELECT any_password_set()"), (Rows{{"t"}}));
  // With the only hash gone, any_password_set must turn from t to f, which shows that it looks at
  // the hashes and not at whether technicians exist.
  store.admin.exec("UPDATE passwds SET password_hash = NULL");
  EXPECT_EQ(desk.rows("SELECT any_password_set()"), (Rows{{"f"}}));
  // PostgreSQL grants EXECUTE on a new function to PUBLIC by default, so three times f shows that
  // this was revoked and that the desk's calls above rest on a grant of its own.
  EXPECT_EQ(store.admin.rows("SELECT has_function_privilege('public', 'login_begin(text)', "
                             "'EXECUTE'), has_function_privilege('public', "
                             "'login_check(text, text)', 'EXECUTE'), has_function_privilege("
                             "'public', 'any_password_set()', 'EXECUTE')"),
            (Rows{{"f", "f", "f"}}));
}

TEST_F(StoreRolesTest, OwnerFillsAndExtendsTheStoreAndTheDeskReadsWhatItAdds) {
  const RoleNames roles(fresh_name("owner"), fresh_name("desk"));
  StoreWithRoles store;
  store.set_up(roles);
  Connection owner(uri_as(store.database.uri(), roles.owner));
  // Setting the version to itself changes no value but still needs the UPDATE right. later_table
  // is made after the set-up ran, so no grant made table by table during that run can cover it.
  owner.exec(
      "INSERT INTO patient (unique_id, pid) VALUES (1, 'P1');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (1, 'S1', 1);"
      "UPDATE schema_version SET version = version;"
      "CREATE TABLE later_table (x integer); INSERT INTO later_table VALUES (5)");
  Connection desk(uri_as(store.database.uri(), roles.desk));
  EXPECT_EQ(desk.rows("SELECT x FROM later_table"), (Rows{{"5"}}));
  // What reaches the desk for a later table is reading alone.
  EXPECT_NE(refusal(desk, "INSERT INTO later_table VALUES (6)"), "");
}

TEST_F(StoreRolesTest, NamesAreQuotedAndASecondRunChangesNothing) {
  // Upper case, spaces and both kinds of quote. Pasted between double quotes without escaping, the
  // second name would close the identifier early and leave DROP TABLE to run as a statement.
  const RoleNames roles(fresh_name("Lab Owner \"x\""),
                        fresh_name("desk\"; DROP TABLE setting; --'"));
  StoreWithRoles store;
  store.set_up(roles);
  // The roles exist by now, and a plain CREATE ROLE would fail, so the function has to accept
  // roles it finds.
  store.set_up(roles);
  EXPECT_EQ(store.admin.rows("SELECT count(*) FROM pg_roles WHERE rolname IN (" +
                             quoted_literal(roles.owner) + ", " + quoted_literal(roles.desk) + ")"),
            (Rows{{"2"}}));
  // to_regclass gives NULL for a table that does not exist, so t means the desk's name did not
  // drop setting.
  EXPECT_EQ(store.admin.rows("SELECT to_regclass('setting') IS NOT NULL"), (Rows{{"t"}}));
  const std::string desk = quoted_literal(roles.desk);
  // In order: the desk may insert into setting and read sample, may not insert into sample or
  // create in the schema public, and the owner role owns the database.
  EXPECT_EQ(store.admin.rows("SELECT has_table_privilege(" + desk +
                             ", 'setting', 'INSERT'),"
                             " has_table_privilege(" +
                             desk +
                             ", 'sample', 'SELECT'),"
                             " has_table_privilege(" +
                             desk +
                             ", 'sample', 'INSERT'),"
                             " has_schema_privilege(" +
                             desk +
                             ", 'public', 'CREATE'),"
                             " pg_get_userbyid(d.datdba) = " +
                             quoted_literal(roles.owner) +
                             " FROM pg_database AS d WHERE d.datname = current_database()"),
            (Rows{{"t", "t", "f", "f", "t"}}));
}

TEST_F(StoreRolesTest, RefusesAStoreWithoutTablesOrRolesThatCannotBeADesk) {
  const RoleNames roles(fresh_name("owner"), fresh_name("desk"));
  {
    // Without tables the set-up must fail. The block drops this database before the next store is
    // made.
    StoreWithRoles empty(false);
    EXPECT_NE(
        refusal(empty.admin, "SELECT pg_temp.set_up_store_roles(" + quoted_literal(roles.owner) +
                                 ", " + quoted_literal(roles.desk) + ")"),
        "");
  }
  StoreWithRoles store;
  // One role as both owner and desk, an empty desk name, a NULL owner, and the existing role
  // postgres as the desk.
  for (const std::string& call : {
           "SELECT pg_temp.set_up_store_roles(" + quoted_literal(roles.owner) + ", " +
               quoted_literal(roles.owner) + ")",
           "SELECT pg_temp.set_up_store_roles(" + quoted_literal(roles.owner) + ", '')",
           "SELECT pg_temp.set_up_store_roles(NULL, " + quoted_literal(roles.desk) + ")",
           "SELECT pg_temp.set_up_store_roles(" + quoted_literal(roles.owner) + ", 'postgres')",
       }) {
    EXPECT_NE(refusal(store.admin, call), "") << call;
  }
  // Roles belong to the cluster, so this count also covers the refused call in the empty database.
  // CREATE ROLE is transactional: a call that fails halfway takes back a role it had already made.
  EXPECT_EQ(store.admin.rows("SELECT count(*) FROM pg_roles WHERE rolname IN (" +
                             quoted_literal(roles.owner) + ", " + quoted_literal(roles.desk) + ")"),
            (Rows{{"0"}}))
      << "a refused call makes no role";
}

}  // namespace
