// The desk role owns nothing and may create nothing, so it cannot change the
// schema; PUBLIC's rights are taken away because servers before version 15
// let every role create tables in the schema public.
#include "host/store/postgresql/roles.h"

namespace host::store::postgresql {
namespace {

constexpr const char* kRolesFunction = R"sql(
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
  -- The owner's switches are the owner's to write; the desk reads them.
  EXECUTE format('GRANT SELECT ON public.owner_switch TO %I', desk_role);
  -- Tables the owner adds later (a newer version's) are readable at once.
  EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA public GRANT SELECT ON TABLES TO %I',
                 owner_role, desk_role);
END
$roles$;
)sql";

}  // namespace

const char* roles_function_sql() {
  return kRolesFunction;
}

std::string roles_psql_script() {
  return std::string(kRolesFunction) + "SELECT pg_temp.set_up_store_roles(:'owner', :'desk');\n";
}

}  // namespace host::store::postgresql
