// A desk role that may do more than read the store and write its settings:
// labstore roles refuses it and grants nothing, takes PUBLIC's rights on the
// store away, and labstore check finds such grants made on a store later.
// Roles are a cluster's, and one granted pg_write_all_data reaches every
// database of it: these cases run on a cluster of their own, so that no
// other test's check meets their roles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/store/command_outcomes.h"
#include "host/store/postgresql/pg_store_builder.h"
#include "host/store/postgresql/pg_store_check.h"
#include "host/store/postgresql/pg_store_roles.h"
#include "own_cluster.h"
#include "pg_connection.h"
#include "shared_cluster.h"
#include "sql_quoting.h"

namespace {

namespace pg = host::store::postgresql;
using pgtest::Connection;
using pgtest::quoted_identifier;
using pgtest::quoted_literal;
using pgtest::Rows;

// Sets up stores on a PostgreSQL cluster, changes their roles' rights with SQL, and compares what
// the role set-up and the store check then say with what the catalogue holds. Each test walks a
// table of cases; for each one new_store() makes a database and two roles under a fresh suffix,
// and named() puts those names into the case's SQL. The cases of a test share one cluster, so the
// suffix keeps their databases and roles apart. Messages are matched in part, and grants_of()
// taken before and after a call shows whether it changed rights.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// `text` for the case whose names end in `suffix`: {desk}, {owner}, {other}
// and {store} as those roles' and the database's quoted names, and "_N" in a
// name written as it is as `suffix`.
std::string named(std::string text, const std::string& suffix) {
  for (const char* name : {"desk", "owner", "other", "store"}) {
    const std::string mark = std::string("{") + name + "}";
    // The search can start over each time because the quoted name put in holds no mark: with
    // suffix "_1", {desk} becomes "desk_1" in double quotes.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
      text.replace(at, mark.size(), quoted_identifier(name + suffix));
    }
  }
  // Serves names that appear unquoted, as in messages: with "_201", "role desk_N" becomes "role
  // desk_201". The search resumes at the inserted suffix, which is an underscore and digits here
  // and so cannot match again.
  for (std::size_t at = text.find("_N"); at != std::string::npos; at = text.find("_N", at)) {
    text.replace(at, 2, suffix);
  }
  return text;
}

// A cluster for each test, since SetUp() runs before every one; the stores made in it stay until
// the test ends.
class DeskRoleTest : public pgtest::PostgresqlTest {
 protected:
  void SetUp() override {
    pgtest::PostgresqlTest::SetUp();
    // A skip in the base SetUp() returns only from that function, so it has to be asked about here
    // before a cluster is started.
    if (IsSkipped()) return;
    cluster_ = std::make_unique<pgtest::OwnCluster>();
  }

  // A new store database on the cluster, and its roles owner_N and desk_N
  // (a login role, as a desk's is): "_N" is `suffix`.
  std::string new_store(const std::string& suffix) {
    Connection admin(cluster_->uri());
    // CREATE DATABASE cannot run inside a transaction block, so it is sent on its own. template0
    // lets the encoding be UTF8 whatever the cluster's default is.
    admin.exec("CREATE DATABASE " + quoted_identifier("store" + suffix) +
               " ENCODING 'UTF8' TEMPLATE template0");
    admin.exec(named("CREATE ROLE {owner} LOGIN; CREATE ROLE {desk} LOGIN", suffix));
    const std::string uri = pgtest::uri_with_database(cluster_->uri(), "store" + suffix);
    const host::store::CommandOutcome created = pg::create_store(uri);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value; a failed
    // creation is reported and the caller goes on with the URI.
    EXPECT_EQ(created.result, host::store::CommandResult::kDone) << created.message;
    return uri;
  }

  std::unique_ptr<pgtest::OwnCluster> cluster_;
};

// Who may do what on the store, as the catalogue holds it: any grant the
// set-up made shows here.
std::string grants_of(Connection& store) {
  std::string text;
  // A null access list, meaning the built-in defaults, reads as an empty string, so a first
  // explicit grant shows as a change. Owners are included because the set-up may hand objects
  // over, and the order is fixed so that two snapshots compare as plain strings.
  for (const auto& row : store.rows(
           "SELECT 'database', datdba::regrole::text, coalesce(datacl::text, '') FROM pg_database"
           " WHERE datname = current_database()"
           " UNION ALL SELECT 'schema', nspowner::regrole::text, coalesce(nspacl::text, '')"
           " FROM pg_namespace WHERE nspname = 'public'"
           " UNION ALL SELECT relname, relowner::regrole::text, coalesce(relacl::text, '')"
           " FROM pg_class WHERE relnamespace = 'public'::regnamespace ORDER BY 1")) {
    text += row.at(0) + " " + row.at(1) + " " + row.at(2) + "\n";
  }
  return text;
}

// Rights that come through role membership or a role's attributes make the set-up refuse, unlike
// the direct grants of the next test, which it takes away. Membership counts even through a
// NOINHERIT role, as a member may still take on the owner's rights with SET ROLE.
TEST_F(DeskRoleTest, RolesRefusesADeskThatMayDoMoreAndGrantsNothing) {
  struct Case {
    const char* name;
    const char* before;  // run as the superuser before labstore roles
    // A part of the message. Several reasons are joined by "; ", with pg_execute_server_program
    // first although the grant names it second. The parts that begin with a comma leave out the
    // role's name, which changes with the suffix.
    const char* refusal;
  } const cases[] = {
      {"granted pg_write_all_data and pg_execute_server_program",
       "GRANT pg_write_all_data, pg_execute_server_program TO {desk}",
       "it is a member of pg_execute_server_program; it is a member of pg_write_all_data"},
      {"a member of the owner", "GRANT {owner} TO {desk}", "it is a member of the owner"},
      {"a member of the owner through a role that does not inherit",
       "CREATE ROLE {other} NOINHERIT; GRANT {owner} TO {other}; GRANT {other} TO {desk}",
       "it is a member of the owner"},
      {"a member of pg_read_all_data through another role",
       "CREATE ROLE {other}; GRANT pg_read_all_data TO {other}; GRANT {other} TO {desk}",
       "it is a member of pg_read_all_data"},
      {"a member of pg_signal_backend", "GRANT pg_signal_backend TO {desk}",
       "it is a member of pg_signal_backend"},
      {"a member of a role that may create roles",
       "CREATE ROLE {other} CREATEROLE; GRANT {other} TO {desk}", ", which may create roles"},
      {"one that may create databases", "ALTER ROLE {desk} CREATEDB", "it may create databases"},
      {"one that may start replication", "ALTER ROLE {desk} REPLICATION",
       "it may start replication"},
      {"a member of a role that may change technicians",
       "CREATE ROLE {other}; GRANT UPDATE ON passwds TO {other}; GRANT {other} TO {desk}",
       ", which may UPDATE on table passwds"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string suffix = "_" + std::to_string(++n);
    const std::string uri = new_store(suffix);
    Connection store(uri);
    store.exec(named(c.before, suffix));
    // Taken after the case's own SQL, which may itself grant something, as UPDATE on passwds does;
    // only what the set-up changes can then make a difference.
    const std::string before = grants_of(store);

    // The result is the refusal's text; an empty one would mean the roles were set up.
    const std::string refusal = pg::set_up_store_roles(uri, "owner" + suffix, "desk" + suffix);
    EXPECT_NE(refusal.find("role desk" + suffix + " may do more than a desk"), std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("nothing was changed"), std::string::npos) << refusal;
    EXPECT_EQ(grants_of(store), before) << "nothing granted, nothing given away";
  }
}

// Starts from excess rights that the set-up can revoke, and asks the server afterwards what PUBLIC
// and the desk may really do.
TEST_F(DeskRoleTest, RolesTakesPublicsRightsAndTheDesksOwnAwayFromASoundDesk) {
  struct Case {
    const char* name;
    const char* before;
  } const cases[] = {
      {"a plain desk", ""},
      {"PUBLIC granted UPDATE on patient", "GRANT UPDATE ON patient TO PUBLIC"},
      {"PUBLIC granted every right on every table and the schema",
       "GRANT ALL ON ALL TABLES IN SCHEMA public TO PUBLIC; GRANT ALL ON SCHEMA public TO PUBLIC"},
      {"the desk granted writes and creating in the database",
       "GRANT INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA public TO {desk};"
       " GRANT CREATE ON DATABASE {store} TO {desk}"},
      {"a function that PUBLIC may run, made by the superuser",
       "CREATE FUNCTION public.technician_count() RETURNS bigint LANGUAGE sql SECURITY DEFINER"
       " AS 'SELECT count(*) FROM passwds'"},
      {"the desk granted a function of its own and every function to PUBLIC",
       "CREATE FUNCTION public.technician_count() RETURNS bigint LANGUAGE sql SECURITY DEFINER"
       " AS 'SELECT count(*) FROM passwds';"
       " GRANT EXECUTE ON FUNCTION public.technician_count() TO {desk};"
       " GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public TO PUBLIC"},
  };
  int n = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string suffix = "_" + std::to_string(++n);
    const std::string uri = new_store(suffix);
    Connection store(uri);
    if (*c.before != '\0') store.exec(named(c.before, suffix));

    // The checks below mean nothing on a store whose roles were not set up, so a refusal ends the
    // test here.
    ASSERT_EQ(pg::set_up_store_roles(uri, "owner" + suffix, "desk" + suffix), "");
    // A literal, not an identifier: the has_..._privilege functions take the role's name as a text
    // value.
    const std::string desk = quoted_literal("desk" + suffix);
    // aclexplode() gives a row for each right and grantee, and grantee 0 stands for PUBLIC.
    EXPECT_EQ(store.rows("SELECT count(*) FROM pg_class AS c, aclexplode(c.relacl) AS a"
                         " WHERE c.relnamespace = 'public'::regnamespace AND a.grantee = 0"),
              (Rows{{"0"}}))
        << "PUBLIC keeps no right on a table";
    // These functions count rights held through PUBLIC or a membership too, so they give the
    // effective answer. The five that must be gone come first, then the two a desk needs: reading
    // patient and updating setting.
    EXPECT_EQ(store.rows("SELECT has_table_privilege('public', 'patient', 'UPDATE'),"
                         " has_schema_privilege('public', 'public', 'CREATE'),"
                         " has_table_privilege(" +
                         desk + ", 'patient', 'UPDATE'), has_table_privilege(" + desk +
                         ", 'sample', 'TRUNCATE'), has_database_privilege(" + desk +
                         ", current_database(), 'CREATE'), has_table_privilege(" + desk +
                         ", 'patient', 'SELECT'), has_table_privilege(" + desk +
                         ", 'setting', 'UPDATE')"),
              (Rows{{"f", "f", "f", "f", "f", "t", "t"}}));
    // PUBLIC may run a new function by default, with no entry in its access list, so the effective
    // right is asked for. Ownership matters as well: a SECURITY DEFINER function runs with its
    // owner's rights, and one left to the superuser would run with theirs.
    EXPECT_EQ(store.rows("SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace"
                         " AND (has_function_privilege('public', oid, 'EXECUTE')"
                         " OR proowner <> " +
                         quoted_literal("owner" + suffix) + "::regrole)"),
              (Rows{{"0"}}))
        << "the store's functions are the owner's, and PUBLIC runs none";
    // The desk runs the login's functions and no other: its grants come
    // after every earlier right on the schema's functions was taken away.
    EXPECT_EQ(store.rows("SELECT p.proname, has_function_privilege(" + desk +
                         ", p.oid, 'EXECUTE') FROM pg_proc AS p"
                         " WHERE p.pronamespace = 'public'::regnamespace ORDER BY 1"),
              (std::string(c.before).find("technician_count") == std::string::npos
                   ? Rows{{"any_password_set", "t"}, {"login_begin", "t"}, {"login_check", "t"}}
                   : Rows{{"any_password_set", "t"},
                          {"login_begin", "t"},
                          {"login_check", "t"},
                          {"technician_count", "f"}}));
    // The check has to agree with the set-up: a store just set up is sound, with a findings line
    // that ends in "roles: ok".
    const host::store::DatabaseCheck check = pg::check_store(uri);
    EXPECT_TRUE(check.sound) << joined(check.findings);
    EXPECT_NE(joined(check.findings).find(": roles: ok\n"), std::string::npos)
        << joined(check.findings);
  }
}

// The set-up succeeds first and the rights are added behind its back, so that only the check can
// notice them.
TEST_F(DeskRoleTest, CheckFindsRightsGivenToPublicAndRolesBesidesTheOwnerAndTheDesk) {
  struct Case {
    const char* name;
    const char* after;  // run as the superuser once the roles are set up
    // Written with the unquoted names a finding uses, so just the "_N" in it is replaced.
    const char* finding;
  } const cases[] = {
      {"the desk granted pg_write_all_data", "GRANT pg_write_all_data TO {desk}",
       "roles: role desk_N is a member of pg_write_all_data"},
      {"the desk a member of the owner", "GRANT {owner} TO {desk}",
       "roles: role desk_N is a member of the owner owner_N"},
      {"the desk a member of the owner through a role that does not inherit",
       "CREATE ROLE {other} NOINHERIT; GRANT {owner} TO {other}; GRANT {other} TO {desk}",
       "roles: role desk_N is a member of the owner owner_N"},
      {"PUBLIC granted UPDATE on patient", "GRANT UPDATE ON patient TO PUBLIC",
       "roles: PUBLIC may UPDATE on table patient"},
      {"PUBLIC granted creating in the schema", "GRANT CREATE ON SCHEMA public TO PUBLIC",
       "roles: PUBLIC may CREATE on schema public"},
      {"a function PUBLIC may run, made later by the superuser",
       "CREATE FUNCTION public.technician_count() RETURNS bigint LANGUAGE sql SECURITY DEFINER"
       " AS 'SELECT count(*) FROM passwds'",
       "roles: PUBLIC may EXECUTE on function technician_count()"},
      {"another role that may add technicians",
       "CREATE ROLE {other} LOGIN; GRANT INSERT, UPDATE ON passwds TO {other}",
       "roles: role other_N may INSERT, UPDATE on table passwds"},
      {"another role that may write through a group",
       "CREATE ROLE writers_N; GRANT DELETE ON sample TO writers_N;"
       " CREATE ROLE {other} LOGIN IN ROLE writers_N",
       "roles: role other_N is a member of writers_N, which may DELETE on table sample"},
      {"the desk a member of a role that may create databases",
       "CREATE ROLE {other} CREATEDB; GRANT {other} TO {desk}",
       "roles: role desk_N is a member of other_N, which may create databases"},
  };
  int n = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string suffix = "_" + std::to_string(++n);
    const std::string uri = new_store(suffix);
    // Must come before the case's SQL: the set-up would refuse some of these roles and revoke
    // other grants, leaving nothing to find.
    ASSERT_EQ(pg::set_up_store_roles(uri, "owner" + suffix, "desk" + suffix), "");
    Connection store(uri);
    store.exec(named(c.after, suffix));
    // The baseline includes the excess right, so equality at the end shows that the check reports
    // it and leaves it in place.
    const std::string before = grants_of(store);

    const host::store::DatabaseCheck check = pg::check_store(uri);
    const std::string finding = named(c.finding, suffix);
    EXPECT_FALSE(check.sound) << joined(check.findings);
    EXPECT_NE(joined(check.findings).find(finding), std::string::npos) << joined(check.findings);
    // A finding about roles and the all-clear line must not appear together.
    EXPECT_EQ(joined(check.findings).find("roles: ok"), std::string::npos);
    EXPECT_EQ(grants_of(store), before) << "the check changes nothing";
  }
}

}  // namespace
