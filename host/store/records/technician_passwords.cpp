// The password_hash column of passwds, by technician code.
#include "host/store/records/technician_passwords.h"

#include <exception>

#include "host/store/connection.h"

namespace host::store {
namespace {

// Reads, sets and clears the hash in one technician's passwds row; parameter 1 is the code in all
// three statements. A change runs in a fixed order: look the technician up, ask the caller's
// source for a hash, then write. The source is thus not asked for a code that has no row.
constexpr const char* kReadHash = "SELECT password_hash FROM passwds WHERE tech_code = ?1";
constexpr const char* kSetHash = "UPDATE passwds SET password_hash = ?2 WHERE tech_code = ?1";
constexpr const char* kClearHash = "UPDATE passwds SET password_hash = NULL WHERE tech_code = ?1";

}  // namespace

TechnicianPassword technician_password(Connection& database, std::string_view code) {
  Query query(database.statement(kReadHash));
  query.bind(1, code);
  TechnicianPassword found;
  if (!query.step()) return found;
  found.found = true;
  // A NULL column leaves the hash none while found stays true, which tells a technician without a
  // password from a missing one.
  if (!query.is_null(0)) found.hash = query.text(0);
  return found;
}

bool store_password_hash(Connection& database, std::string_view code,
                         const std::optional<std::string>& hash) {
  // The clearing statement has no ?2, so the choice here and the second bind must test the same
  // condition.
  Query query(database.statement(hash ? kSetHash : kClearHash));
  query.bind(1, code);
  if (hash) query.bind(2, *hash);
  query.run();
  return query.changed_rows() > 0;
}

CommandOutcome change_password_hash(Connection& database, const std::string& shown,
                                    std::string_view code, const PasswordHashSource& hash) {
  try {
    if (!technician_password(database, code).found) {
      return {CommandResult::kRefused, shown + ": no technician has the code \"" +
                                           std::string(code) + "\"; nothing was changed"};
    }
  } catch (const std::exception& failure) {
    return {CommandResult::kRefused, failure.what()};
  }
  std::optional<std::string> new_hash;
  // An outcome other than kDone goes back as it is, before any write. With kDone, a new_hash left
  // none clears the password.
  if (CommandOutcome asked = hash(new_hash); asked.result != CommandResult::kDone) return asked;
  try {
    store_password_hash(database, code, new_hash);
  } catch (const std::exception& failure) {
    return {CommandResult::kFailed, failure.what()};
  }
  return {CommandResult::kDone, ""};
}

}  // namespace host::store
