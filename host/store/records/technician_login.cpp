// The login's two steps: on a server its functions, on a file the same
// answers worked out here, in one write transaction a check, so that
// processes checking one code at once take turns as the server's row lock
// makes them.
#include "host/store/records/technician_login.h"

#include <chrono>
#include <map>
#include <optional>

#include "host/store/records/login_throttle.h"
#include "host/store/records/technician_passwords.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

constexpr const char* kServerBegin = "SELECT needs_password, setting FROM login_begin(?1)";
constexpr const char* kServerCheck = "SELECT verdict, wait_seconds FROM login_check(?1, ?2)";

constexpr const char* kStoredHashes =
    "SELECT password_hash FROM passwds WHERE password_hash IS NOT NULL";
constexpr const char* kSecret = "SELECT secret FROM login_secret WHERE single = 1";
// SQLite's randomness comes from the system's (its VFS's xRandomness).
constexpr const char* kMakeSecret =
    "INSERT OR IGNORE INTO login_secret (single, secret) VALUES (1, randomblob(32))";
// typeof: a file holds whatever a row was given; a value that is no
// integer is read as none.
constexpr const char* kReadThrottle =
    "SELECT failures, next_check, typeof(failures) = 'integer', typeof(next_check) = 'integer'"
    " FROM login_throttle WHERE tech_code = ?1";
constexpr const char* kPruneThrottle =
    "DELETE FROM login_throttle WHERE tech_code <> ?1 AND (next_check < ?2"
    " OR typeof(next_check) <> 'integer' OR typeof(failures) <> 'integer')";
constexpr const char* kWriteThrottle =
    "INSERT OR REPLACE INTO login_throttle (tech_code, failures, next_check) VALUES (?1, ?2, ?3)";
constexpr const char* kForgetThrottle = "DELETE FROM login_throttle WHERE tech_code = ?1";

constexpr std::string_view kHashStart = "$argon2id$";
// libsodium's interactive cost: what a store without any hash answers with.
constexpr std::string_view kDefaultCost = "$argon2id$v=19$m=65536,t=2,p=1";

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// "$argon2id$v=19$m=M,t=T,p=1" of a stored hash, as the server's
// login_begin reads it; "" for another text.
std::string hash_cost(std::string_view hash) {
  constexpr std::string_view kStart = "$argon2id$v=19$m=";
  if (!hash.starts_with(kStart)) return "";
  std::size_t at = kStart.size();
  const auto digits = [&] {
    const std::size_t from = at;
    while (at < hash.size() && hash[at] >= '0' && hash[at] <= '9') ++at;
    return at > from;
  };
  const auto word = [&](std::string_view expected) {
    if (hash.substr(at, expected.size()) != expected) return false;
    at += expected.size();
    return true;
  };
  if (!digits() || !word(",t=") || !digits() || !word(",p=1")) return "";
  if (at >= hash.size() || hash[at] != '$') return "";
  return std::string(hash.substr(0, at));
}

// The cost most hashes of the file have; on a tie the one first in byte
// order, as the server orders them.
std::string usual_cost(Connection& database) {
  std::map<std::string, std::int64_t> counts;
  Query hashes(database.statement(kStoredHashes));
  while (hashes.step()) {
    if (std::string cost = hash_cost(hashes.text(0)); !cost.empty()) ++counts[cost];
  }
  std::string usual(kDefaultCost);
  std::int64_t most = 0;
  for (const auto& [cost, count] : counts) {
    if (count > most) {
      usual = cost;
      most = count;
    }
  }
  return usual;
}

std::optional<std::string> read_secret(Connection& database) {
  Query secret(database.statement(kSecret));
  if (!secret.step()) return std::nullopt;
  return secret.blob(0);
}

// The store's secret, made random on its first need, as the server's
// login_begin makes it: a new store stays the same byte for byte for the
// same content until a code no technician has is first tried.
std::string file_secret(Connection& database) {
  if (std::optional<std::string> secret = read_secret(database)) return *secret;
  database.write_transaction([&] { Query(database.statement(kMakeSecret)).run(); });
  if (std::optional<std::string> secret = read_secret(database)) return *secret;
  throw StoreError(database.name() + ": the store's secret cannot be made");
}

// Every step for every code that needs a password, known or not, as the
// server's login_begin takes them: the time taken does not tell which. (A
// technician without one is told apart by the answer itself, and loads no
// libsodium.)
LoginStart file_begin(Connection& database, std::string_view code, const LoginCrypto& crypto) {
  const TechnicianPassword found = technician_password(database, code);
  if (found.found && !found.hash) return {false, ""};
  const std::string fake =
      usual_cost(database) + "$" + crypto.fake_salt(file_secret(database), code);
  if (!found.found) return {true, fake};
  const std::size_t digest = found.hash->rfind('$');
  return {true, digest == std::string::npos ? *found.hash : found.hash->substr(0, digest)};
}

std::optional<ThrottleRow> read_throttle(Connection& database, std::string_view code) {
  Query row(database.statement(kReadThrottle));
  row.bind(1, code);
  if (!row.step()) return std::nullopt;
  ThrottleRow read;
  if (row.integer(2) != 0) read.failures = row.integer(0);
  if (row.integer(3) != 0) read.next_check = row.integer(1);
  return read;
}

LoginAnswer file_check(Connection& database, std::string_view code, std::string_view candidate,
                       const LoginCrypto& crypto) {
  LoginAnswer answer;
  database.write_transaction([&] {
    const std::int64_t now = now_seconds();
    Query prune(database.statement(kPruneThrottle));
    prune.bind(1, code).bind(2, now - kLoginMemorySeconds).run();
    const ThrottleState state = throttle_state(read_throttle(database, code), now);
    if (state.wait_seconds > 0) {
      answer = {LoginVerdict::kThrottled, state.wait_seconds};
      return;
    }
    const std::optional<std::string> stored = technician_password(database, code).hash;
    // Compared for every code, known or not: the same work either way.
    const bool matched = crypto.same_text(candidate, stored.value_or(""));
    if (matched && stored && stored->starts_with(kHashStart)) {
      Query forget(database.statement(kForgetThrottle));
      forget.bind(1, code).run();
      answer = {LoginVerdict::kLoggedIn, 0};
      return;
    }
    const FailedRow failed = after_failure(state, now);
    Query write(database.statement(kWriteThrottle));
    write.bind(1, code).bind(2, failed.failures).bind(3, failed.next_check).run();
    answer = {LoginVerdict::kRefused, login_delay(failed.failures)};
  });
  return answer;
}

LoginVerdict server_verdict(std::string_view verdict) {
  if (verdict == "logged-in") return LoginVerdict::kLoggedIn;
  if (verdict == "throttled") return LoginVerdict::kThrottled;
  return LoginVerdict::kRefused;
}

}  // namespace

LoginStart begin_login(Connection& database, std::string_view code, const LoginCrypto& crypto) {
  if (!database.checks_logins_on_server()) return file_begin(database, code, crypto);
  // One round trip, a transaction of its own, in which the function may
  // make the store's secret: a login runs while no lookup holds a read.
  Query begin(database.statement(kServerBegin));
  begin.bind(1, code);
  if (!begin.step()) throw StoreError(database.name() + ": login_begin answered nothing");
  return {begin.integer(0) != 0, begin.is_null(1) ? "" : begin.text(1)};
}

LoginAnswer check_login(Connection& database, std::string_view code, std::string_view candidate,
                        const LoginCrypto& crypto) {
  if (!database.checks_logins_on_server()) return file_check(database, code, candidate, crypto);
  LoginAnswer answer;
  database.write_transaction([&] {
    Query check(database.statement(kServerCheck));
    check.bind(1, code).bind(2, candidate);
    if (!check.step()) throw StoreError(database.name() + ": login_check answered nothing");
    answer = {server_verdict(check.text(0)), check.integer(1)};
  });
  return answer;
}

}  // namespace host::store
