// The functions run as their owner (SECURITY DEFINER) with search_path
// pinned to the store's schema and then pg_temp, every table named with its
// schema, so that nothing the calling role puts on its path is taken for
// one of ours. The throttle's numbers are login_throttle.h's, written into
// the bodies, so the server and a file's login count alike.
#include "host/store/postgresql/login_functions.h"

#include "host/store/records/login_throttle.h"

namespace host::store::postgresql {
namespace {

constexpr const char* kSearchPath = "search_path=public, pg_temp";

// delay(f) of login_throttle.h, for the bigint `f`: no shift past 32. In
// brackets, so that PL/pgSQL's IF does not take its THEN for its own.
std::string delay_of(const std::string& f) {
  return "(CASE WHEN " + f + " <= " + std::to_string(kFreeLoginFailures) + " THEN 0::bigint" +
         " WHEN " + f + " - " + std::to_string(kFreeLoginFailures + 1) + " >= 32 THEN " +
         std::to_string(kLongestLoginDelaySeconds) + "::bigint ELSE least(" +
         std::to_string(kLongestLoginDelaySeconds) + "::bigint, " +
         std::to_string(kFirstLoginDelaySeconds) + "::bigint << (" + f + " - " +
         std::to_string(kFreeLoginFailures + 1) + ")::integer) END)";
}

// A code no technician has is answered as one with a password would be:
// the store's most usual cost and a salt that is the same for that code at
// every call, taken from the store's secret, so the answer shows nothing a
// real one would not. Both are read for every code, known or not, so the
// time taken does not tell either.
constexpr const char* kBeginBody = R"sql(
DECLARE
  known boolean;
  stored text;
  usual text;
  store_secret bytea;
BEGIN
  IF code IS NULL OR length(code) <> 4 THEN
    RAISE EXCEPTION 'a technician code has 4 characters';
  END IF;
  SELECT p.password_hash INTO stored FROM public.passwds AS p WHERE p.tech_code = code;
  known := FOUND;
  SELECT s.secret INTO store_secret FROM public.login_secret AS s WHERE s.single = 1;
  IF NOT FOUND THEN
    INSERT INTO public.login_secret (single, secret)
      VALUES (1, sha256(convert_to(gen_random_uuid()::text || gen_random_uuid()::text, 'UTF8')))
      ON CONFLICT (single) DO NOTHING;
    SELECT s.secret INTO STRICT store_secret FROM public.login_secret AS s WHERE s.single = 1;
  END IF;
  SELECT c.cost INTO usual
    FROM (SELECT substring(p.password_hash FROM '^(\$argon2id\$v=19\$m=[0-9]+,t=[0-9]+,p=1)\$')
            AS cost FROM public.passwds AS p) AS c
    WHERE c.cost IS NOT NULL GROUP BY c.cost ORDER BY count(*) DESC, c.cost LIMIT 1;
  IF known AND stored IS NULL THEN
    RETURN QUERY SELECT false, NULL::text;
  ELSIF known THEN
    -- The stored text up to its digest: the parameters and the salt.
    RETURN QUERY SELECT true, regexp_replace(stored, '\$[^$]*$', '');
  ELSE
    RETURN QUERY SELECT true, coalesce(usual, '$argon2id$v=19$m=65536,t=2,p=1') || '$'
        || rtrim(encode(substring(sha256(store_secret || convert_to(code, 'UTF8')) FROM 1 FOR 16),
                        'base64'), '=');
  END IF;
END
)sql";

std::string check_body() {
  const std::string memory = std::to_string(kLoginMemorySeconds);
  return R"sql(
DECLARE
  now_seconds bigint := floor(extract(epoch FROM clock_timestamp()))::bigint;
  row_failures bigint;
  row_next bigint;
  stored text;
  delay bigint;
  -- This call's own: digests under it compare in a time that tells nothing
  -- of the stored text.
  call_key bytea := convert_to(gen_random_uuid()::text, 'UTF8');
  matched boolean;
BEGIN
  IF code IS NULL OR length(code) <> 4 THEN
    RAISE EXCEPTION 'a technician code has 4 characters';
  END IF;
  -- Rows of other codes long forgotten go, but none another check holds.
  DELETE FROM public.login_throttle AS t
    WHERE t.tech_code IN (SELECT o.tech_code FROM public.login_throttle AS o
                          WHERE o.next_check < now_seconds - )sql" +
         memory + R"sql( AND o.tech_code <> code
                          FOR UPDATE SKIP LOCKED);
  -- The code's row, locked until this check ends: checks at once take turns.
  INSERT INTO public.login_throttle AS t (tech_code, failures, next_check) VALUES (code, 0, 0)
    ON CONFLICT (tech_code) DO NOTHING;
  SELECT t.failures, t.next_check INTO row_failures, row_next
    FROM public.login_throttle AS t WHERE t.tech_code = code FOR UPDATE;
  -- A row gone meanwhile was a success's: no failures.
  IF NOT FOUND OR row_failures < 0 OR row_next < now_seconds - )sql" +
         memory + R"sql( THEN
    row_failures := 0;
    row_next := 0;
  END IF;
  -- An end further away than its count allows is expired.
  IF row_next > now_seconds AND row_next - now_seconds <= )sql" +
         delay_of("row_failures") + R"sql( THEN
    RETURN QUERY SELECT 'throttled'::text, row_next - now_seconds;
    RETURN;
  END IF;
  SELECT p.password_hash INTO stored FROM public.passwds AS p WHERE p.tech_code = code;
  -- Computed for every code, known or not: the same work either way.
  matched := sha256(call_key || convert_to(coalesce(candidate, ''), 'UTF8'))
               = sha256(call_key || convert_to(coalesce(stored, ''), 'UTF8'));
  IF matched AND stored LIKE '$argon2id$%' THEN
    DELETE FROM public.login_throttle AS t WHERE t.tech_code = code;
    RETURN QUERY SELECT 'logged-in'::text, 0::bigint;
    RETURN;
  END IF;
  row_failures := CASE WHEN row_failures = 9223372036854775807 THEN row_failures
                       ELSE row_failures + 1 END;
  delay := )sql" +
         delay_of("row_failures") + R"sql(;
  INSERT INTO public.login_throttle AS t (tech_code, failures, next_check)
    VALUES (code, row_failures,
            CASE WHEN now_seconds > 9223372036854775807 - delay THEN 9223372036854775807
                 ELSE now_seconds + delay END)
    ON CONFLICT (tech_code) DO UPDATE SET failures = excluded.failures,
                                          next_check = excluded.next_check;
  RETURN QUERY SELECT 'refused'::text, delay;
END
)sql";
}

// Whether some technician has a password, and nothing else of them: what
// the desk needs to know to refuse "no technician" (owner_switches.h).
constexpr const char* kAnyPasswordBody = R"sql(
BEGIN
  RETURN EXISTS (SELECT FROM public.passwds AS p WHERE p.password_hash IS NOT NULL);
END
)sql";

std::string create_function(const std::string& name, const std::string& arguments,
                            const std::string& returns, const std::string& body) {
  const std::string tag = "$" + name + "$";
  return "CREATE OR REPLACE FUNCTION public." + name + "(" + arguments + ")\n  RETURNS " + returns +
         "\n  LANGUAGE plpgsql VOLATILE SECURITY DEFINER\n  SET search_path = public, " +
         "pg_temp\nAS " + tag + body + tag + ";\n";
}

}  // namespace

const std::vector<LoginFunction>& login_functions() {
  static const std::vector<LoginFunction> functions{
      {"login_begin", "code text", "TABLE (needs_password boolean, setting text)", kBeginBody,
       kSearchPath},
      {"login_check", "code text, candidate text", "TABLE (verdict text, wait_seconds bigint)",
       check_body(), kSearchPath},
      {"any_password_set", "", "boolean", kAnyPasswordBody, kSearchPath},
  };
  return functions;
}

const char* login_functions_sql() {
  static const std::string sql = [] {
    std::string made;
    for (const LoginFunction& function : login_functions()) {
      made += create_function(function.name, function.arguments, function.returns, function.body);
    }
    return made + "REVOKE ALL ON FUNCTION " + kLoginFunctionSignatures + " FROM PUBLIC;\n";
  }();
  return sql.c_str();
}

}  // namespace host::store::postgresql
