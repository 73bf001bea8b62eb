// The desk role owns nothing and may create nothing, so it cannot change the
// schema; PUBLIC's rights are taken away because servers before version 15
// let every role create tables in the schema public, and every role may run
// a new function unless told otherwise. What a role may do beyond a desk is
// one query, which the set-up refuses a desk by and the check reports by.
// The desk reaches the password hashes and the login's throttle only
// through the login's functions (login_functions.h), granted after every
// earlier right is taken away.
#include "host/store/postgresql/roles.h"

#include "host/store/postgresql/login_functions.h"

namespace host::store::postgresql {
namespace {

// $1 the store's schema (an oid), $2 the desk's name, $3 the owner's ("":
// the owners of the store's tables). Its rows: (role, says), role NULL for
// PUBLIC. A desk is judged by every role it may act as (pg_auth_members
// followed whatever INHERIT says, since SET ROLE reaches them all), a role
// by what it was granted on the store's objects (every relation, function,
// the schema and the database, by their kind, not their names), its
// attributes, and the predefined roles it is a member of: a desk needs none
// of these, each of which reads or writes every table, runs programs or
// files on the server, signals other sessions, reads every session's
// statements or the server's settings, or locks and maintains every table.
// Without $2 it judges every role that may log in and reaches the store,
// but the superusers (the server's administrators) and the owners, and
// PUBLIC's rights beyond connecting and using the schema's names.
constexpr const char* kRoleFindings = R"sql(
WITH RECURSIVE
asked AS (SELECT $1::oid AS schema, nullif($2::text, '') AS desk, nullif($3::text, '') AS owner),
store_relation AS (
  SELECT c.oid, c.relname, c.relkind, c.relowner, c.relacl FROM pg_class AS c, asked
  WHERE c.relnamespace = asked.schema AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
),
store_owner AS (
  SELECT r.oid FROM pg_roles AS r, asked WHERE r.rolname = asked.owner
  UNION
  SELECT s.relowner FROM store_relation AS s, asked
  WHERE asked.owner IS NULL AND s.relkind IN ('r', 'p')
),
store_grant AS (
  SELECT a.grantee, a.privilege_type AS privilege,
         CASE WHEN s.relkind = 'S' THEN 'sequence ' ELSE 'table ' END || quote_ident(s.relname) AS object,
         a.privilege_type <> 'SELECT' AND NOT (s.relname = 'setting' AND s.relkind IN ('r', 'p')
           AND a.privilege_type IN ('INSERT', 'UPDATE', 'DELETE')) AS beyond_desk,
         TRUE AS beyond_public
  FROM store_relation AS s, aclexplode(coalesce(s.relacl,
         acldefault(CASE WHEN s.relkind = 'S' THEN 's' ELSE 'r' END::"char", s.relowner))) AS a
  UNION ALL
  SELECT a.grantee, a.privilege_type, 'function ' || p.oid::regprocedure::text, FALSE, TRUE
  FROM pg_proc AS p, asked, aclexplode(coalesce(p.proacl, acldefault('f', p.proowner))) AS a
  WHERE p.pronamespace = asked.schema
  UNION ALL
  SELECT a.grantee, a.privilege_type, 'schema ' || quote_ident(n.nspname),
         a.privilege_type = 'CREATE', a.privilege_type = 'CREATE'
  FROM pg_namespace AS n, asked, aclexplode(coalesce(n.nspacl, acldefault('n', n.nspowner))) AS a
  WHERE n.oid = asked.schema
  UNION ALL
  SELECT a.grantee, a.privilege_type, 'database ' || quote_ident(d.datname),
         a.privilege_type = 'CREATE', a.privilege_type = 'CREATE'
  FROM pg_database AS d, aclexplode(coalesce(d.datacl, acldefault('d', d.datdba))) AS a
  WHERE d.datname = current_database()
),
judged AS (
  SELECT r.oid FROM pg_roles AS r, asked
  WHERE CASE WHEN asked.desk IS NOT NULL THEN r.rolname = asked.desk
             ELSE r.rolcanlogin AND NOT r.rolsuper AND r.oid >= 16384
                  AND r.oid NOT IN (SELECT oid FROM store_owner) END
),
reach (judged, oid) AS (
  SELECT oid, oid FROM judged
  UNION
  SELECT reach.judged, m.roleid FROM reach JOIN pg_auth_members AS m ON m.member = reach.oid
),
reaching AS (
  SELECT DISTINCT reach.judged FROM reach, asked
  WHERE asked.desk IS NOT NULL OR reach.oid IN (SELECT grantee FROM store_grant)
     OR reach.oid IN (SELECT oid FROM store_owner)
     OR reach.oid IN (SELECT oid FROM pg_roles WHERE rolname IN ('pg_read_all_data', 'pg_write_all_data'))
),
through AS (
  SELECT reach.judged, reach.oid, x.rolname, x.rolsuper, x.rolcreaterole, x.rolcreatedb,
         x.rolbypassrls, x.rolreplication,
         CASE WHEN reach.oid = reach.judged THEN ''
              ELSE 'is a member of ' || quote_ident(x.rolname) || ', which ' END AS member_of
  FROM reach JOIN pg_roles AS x ON x.oid = reach.oid
  WHERE reach.judged IN (SELECT judged FROM reaching)
)
SELECT DISTINCT quote_ident(j.rolname) AS role, found.says FROM (
  SELECT t.judged, 'is a member of the owner ' || quote_ident(t.rolname) AS says
  FROM through AS t WHERE t.oid <> t.judged AND t.oid IN (SELECT oid FROM store_owner)
  UNION ALL
  SELECT t.judged, 'is a member of ' || quote_ident(t.rolname)
  FROM through AS t WHERE t.oid <> t.judged AND t.oid < 16384
  UNION ALL
  SELECT t.judged, t.member_of || attribute.says
  FROM through AS t CROSS JOIN LATERAL (VALUES
    (t.rolsuper, 'is a superuser'), (t.rolcreaterole, 'may create roles'),
    (t.rolcreatedb, 'may create databases'), (t.rolbypassrls, 'bypasses row security'),
    (t.rolreplication, 'may start replication')) AS attribute (held, says)
  WHERE attribute.held
  UNION ALL
  SELECT t.judged, t.member_of || 'may ' || string_agg(g.privilege, ', ' ORDER BY g.privilege)
         || ' on ' || g.object
  FROM through AS t JOIN store_grant AS g ON g.grantee = t.oid, asked
  WHERE g.beyond_desk AND (asked.desk IS NULL OR t.oid <> t.judged)
    AND t.oid NOT IN (SELECT oid FROM store_owner)
  GROUP BY t.judged, t.member_of, g.object
) AS found JOIN pg_roles AS j ON j.oid = found.judged
UNION ALL
SELECT NULL, 'may ' || string_agg(g.privilege, ', ' ORDER BY g.privilege) || ' on ' || g.object
FROM store_grant AS g, asked
WHERE g.grantee = 0 AND g.beyond_public AND asked.desk IS NULL
GROUP BY g.object
)sql";

constexpr const char* kFunctionHead = R"sql(
CREATE FUNCTION pg_temp.set_up_store_roles(owner_role text, desk_role text) RETURNS void
LANGUAGE plpgsql AS $roles$
DECLARE
  store_object record;
  beyond_desk text;
BEGIN
  IF coalesce(owner_role, '') = '' OR coalesce(desk_role, '') = '' OR owner_role = desk_role THEN
    RAISE EXCEPTION 'the owner and the desk need two different role names';
  END IF;
  IF to_regclass('public.setting') IS NULL THEN
    RAISE EXCEPTION 'database % holds no store: create its tables first', current_database();
  END IF;
  IF to_regclass('public.login_throttle') IS NULL THEN
    RAISE EXCEPTION 'the store in database % is of an earlier version: upgrade it first',
      current_database();
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = owner_role) THEN
    EXECUTE format('CREATE ROLE %I LOGIN', owner_role);
  END IF;
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = desk_role) THEN
    EXECUTE format('CREATE ROLE %I LOGIN', desk_role);
  END IF;
  -- What the desk was granted on the store itself is taken away below.
  EXECUTE 'SELECT string_agg(says, ''; it '' ORDER BY says) FROM ('
          || $findings$)sql";

constexpr const char* kFunctionTail = R"sql($findings$ || ') AS found'
    INTO beyond_desk USING 'public'::regnamespace::oid, desk_role, owner_role;
  IF beyond_desk IS NOT NULL THEN
    RAISE EXCEPTION 'role % may do more than a desk (it %): give the desk a plain role',
                    desk_role, beyond_desk;
  END IF;

  EXECUTE format('ALTER DATABASE %I OWNER TO %I', current_database(), owner_role);
  EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC, %I', current_database(), desk_role);
  EXECUTE format('ALTER SCHEMA public OWNER TO %I', owner_role);
  EXECUTE format('REVOKE ALL ON SCHEMA public FROM PUBLIC, %I', desk_role);
  -- Every relation and function of the schema, whatever its name: the
  -- owner's, and PUBLIC's rights on none. A sequence a column owns follows
  -- its table; what an extension made is the extension's.
  FOR store_object IN
    SELECT c.relname FROM pg_class AS c
    WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S')
      AND NOT EXISTS (SELECT FROM pg_depend AS d WHERE d.classid = 'pg_class'::regclass
                      AND d.objid = c.oid
                      AND (d.deptype = 'e' OR (c.relkind = 'S' AND d.deptype IN ('a', 'i'))))
  LOOP
    EXECUTE format('ALTER TABLE public.%I OWNER TO %I', store_object.relname, owner_role);
  END LOOP;
  FOR store_object IN
    SELECT p.oid::regprocedure AS routine FROM pg_proc AS p
    WHERE p.pronamespace = 'public'::regnamespace
      AND NOT EXISTS (SELECT FROM pg_depend AS d WHERE d.classid = 'pg_proc'::regclass
                      AND d.objid = p.oid AND d.deptype = 'e')
  LOOP
    EXECUTE format('ALTER ROUTINE %s OWNER TO %I', store_object.routine, owner_role);
  END LOOP;
  REVOKE ALL ON ALL TABLES IN SCHEMA public FROM PUBLIC;
  REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM PUBLIC;
  REVOKE ALL ON ALL ROUTINES IN SCHEMA public FROM PUBLIC;
  -- Nor on the functions the owner makes later (a newer version's).
  EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I REVOKE EXECUTE ON ROUTINES FROM PUBLIC',
                 owner_role);

  EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), desk_role);
  EXECUTE format('GRANT USAGE ON SCHEMA public TO %I', desk_role);
  EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', desk_role);
  EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', desk_role);
  EXECUTE format('REVOKE ALL ON ALL ROUTINES IN SCHEMA public FROM %I', desk_role);
  EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA public TO %I', desk_role);
  EXECUTE format('GRANT INSERT, UPDATE, DELETE ON public.setting TO %I', desk_role);
  -- The owner's switches are the owner's to write; the desk reads them.
  EXECUTE format('GRANT SELECT ON public.owner_switch TO %I', desk_role);
  -- The hashes and the throttle only through the login's functions: the
  -- technician file's columns, never password_hash.
  EXECUTE format('REVOKE ALL ON public.passwds, public.login_throttle, public.login_secret FROM %I',
                 desk_role);
  EXECUTE format('GRANT SELECT (tech_code, name, flags) ON public.passwds TO %I', desk_role);
  EXECUTE format('GRANT EXECUTE ON FUNCTION )sql";

constexpr const char* kFunctionEnd = R"sql( TO %I', desk_role);
  -- Tables the owner adds later (a newer version's) are readable at once.
  EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA public GRANT SELECT ON TABLES TO %I',
                 owner_role, desk_role);
END
$roles$;
)sql";

}  // namespace

const char* role_findings_sql() {
  return kRoleFindings;
}

std::string roles_function_sql() {
  return std::string(kFunctionHead) + kRoleFindings + kFunctionTail + kLoginFunctionSignatures +
         kFunctionEnd;
}

std::string roles_psql_script() {
  return roles_function_sql() + "SELECT pg_temp.set_up_store_roles(:'owner', :'desk');\n";
}

}  // namespace host::store::postgresql
