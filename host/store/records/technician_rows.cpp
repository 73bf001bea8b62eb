// passwds by technician code, its password column left to
// technician_passwords.cpp but for whether one is set.
#include "host/store/records/technician_rows.h"

#include <exception>

#include "hostapi/record_manager.h"

namespace host::store {
namespace {

// Lists, adds, changes and removes passwds rows, and tells whether a password is set without
// returning a hash. A change runs inside one write transaction, where a refusal travels as text
// and a database failure as an exception. The caller then turns the first into kRefused and the
// second into kFailed, so the two must stay apart.
constexpr const char* kAnyPassword =
    "SELECT 1 FROM passwds WHERE password_hash IS NOT NULL LIMIT 1";
// A server's desk role may not read the hashes: the store's function answers
// this one question (postgresql/login_functions.h).
constexpr const char* kAnyPasswordOnServer = "SELECT any_password_set()";
constexpr const char* kList =
    "SELECT tech_code, name, flags, CASE WHEN password_hash IS NULL THEN 0 ELSE 1 END"
    " FROM passwds ORDER BY tech_code";
constexpr const char* kRead = "SELECT name, flags FROM passwds WHERE tech_code = ?1";
// A duplicate code inserts nothing and raises no error, so the add can tell it by zero changed
// rows and refuse.
constexpr const char* kAdd =
    "INSERT INTO passwds (tech_code, name, flags) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (tech_code) DO NOTHING";
constexpr const char* kSet = "UPDATE passwds SET name = ?2, flags = ?3 WHERE tech_code = ?1";
constexpr const char* kRemove = "DELETE FROM passwds WHERE tech_code = ?1";

// An unset choice leaves the flags alone; otherwise only the confidential right is set or cleared.
// Flags of 0 with the choice true give just that right.
std::uint32_t with_right(std::uint32_t flags, const std::optional<bool>& confidential) {
  if (!confidential) return flags;
  return *confidential ? flags | TECHNICIAN_CONFIDENTIAL_RIGHT
                       : flags & ~static_cast<std::uint32_t>(TECHNICIAN_CONFIDENTIAL_RIGHT);
}

// Within the write transaction: "" when done, else why the change is refused.
std::string apply(Connection& database, const TechnicianChange& change) {
  const std::string code = "\"" + change.code + "\"";
  switch (change.kind) {
    case TechnicianChange::Kind::kAdd: {
      Query add(database.statement(kAdd));
      // A name or flags not given are stored as an empty name and 0, the right being applied on
      // top.
      add.bind(1, change.code)
          .bind(2, change.name.value_or(""))
          .bind(3, static_cast<std::int64_t>(
                       with_right(change.flags.value_or(0), change.confidential)));
      add.run();
      return add.changed_rows() > 0 ? "" : "a technician has the code " + code + " already";
    }
    // The update writes both columns, so the stored row is read first to fill in what the change
    // leaves out. With only a name given, the old flags are written back unchanged.
    case TechnicianChange::Kind::kSet: {
      std::string name;
      std::uint32_t flags = 0;
      {
        // The block ends the read query before the update is made; name and flags are declared
        // outside it to outlive it.
        Query read(database.statement(kRead));
        read.bind(1, change.code);
        if (!read.step()) return "no technician has the code " + code;
        name = read.text(0);
        flags = static_cast<std::uint32_t>(read.integer(1));
      }
      Query set(database.statement(kSet));
      set.bind(1, change.code)
          .bind(2, change.name.value_or(name))
          .bind(3, static_cast<std::int64_t>(
                       with_right(change.flags.value_or(flags), change.confidential)));
      set.run();
      return "";
    }
    case TechnicianChange::Kind::kRemove: {
      Query remove(database.statement(kRemove));
      remove.bind(1, change.code);
      remove.run();
      return remove.changed_rows() > 0 ? "" : "no technician has the code " + code;
    }
  }
  return "";
}

}  // namespace

bool technicians_have_passwords(Connection& database) {
  if (database.checks_logins_on_server()) {
    Query query(database.statement(kAnyPasswordOnServer));
    // The server's function answers with one row holding a value, so the value is tested. The
    // local statement below returns a row only when a hash exists, so there the row itself is the
    // answer.
    return query.step() && query.integer(0) != 0;
  }
  Query query(database.statement(kAnyPassword));
  return query.step();
}

CommandOutcome read_technicians(Connection& database, const std::string& shown,
                                std::vector<TechnicianEntry>& technicians) {
  try {
    Query query(database.statement(kList));
    while (query.step()) {
      const auto flags = static_cast<std::uint32_t>(query.integer(2));
      // Entries are added behind what the vector already holds, and those read before a failure
      // stay in it.
      technicians.push_back({query.text(0), query.text(1), flags,
                             (flags & TECHNICIAN_CONFIDENTIAL_RIGHT) != 0, query.integer(3) != 0});
    }
  } catch (const std::exception& failure) {
    return {CommandResult::kFailed, about_store(shown, failure.what())};
  }
  return {CommandResult::kDone, ""};
}

CommandOutcome change_technician(Connection& database, const std::string& shown,
                                 const TechnicianChange& change) {
  std::string refusal;
  try {
    database.write_transaction([&] {
      // The refusal is assigned rather than thrown, so it does not reach the handler that reports
      // kFailed.
      refusal = apply(database, change);
      // A refusal wrote nothing; the transaction ends as it began.
    });
  } catch (const std::exception& failure) {
    return {CommandResult::kFailed, about_store(shown, failure.what()) + "; nothing was changed"};
  }
  if (!refusal.empty()) {
    return {CommandResult::kRefused, shown + ": " + refusal + "; nothing was changed"};
  }
  return {CommandResult::kDone, ""};
}

}  // namespace host::store
