// owner_switch's rows by name.
#include "host/store/records/owner_switch_rows.h"

#include <exception>

namespace host::store {
namespace {

constexpr const char* kReadSwitch = "SELECT value FROM owner_switch WHERE name = ?1";
constexpr const char* kStoredSwitches = "SELECT name, value FROM owner_switch ORDER BY name";
// One statement serves a switch that has no row yet and one that has: the conflict on name turns
// the insert into an update, so name must be unique in the table.
constexpr const char* kWriteSwitch =
    "INSERT INTO owner_switch (name, value) VALUES (?1, ?2)"
    " ON CONFLICT (name) DO UPDATE SET value = excluded.value";

}  // namespace

bool owner_switch_on(Connection& database, const OwnerSwitch& which) {
  Query query(database.statement(kReadSwitch));
  query.bind(1, which.name);
  // No row means the switch was never stored, so its default holds.
  if (!query.step()) return which.default_on;
  const std::string value = query.text(0);
  // The table's check allows nothing else; a store that lost it reads as
  // the default rather than as a word it does not hold.
  if (value == "on") return true;
  if (value == "off") return false;
  return which.default_on;
}

std::vector<StoredSwitch> stored_switches(Connection& database) {
  std::vector<StoredSwitch> stored;
  Query query(database.statement(kStoredSwitches));
  while (query.step()) stored.push_back({query.text(0), query.text(1)});
  return stored;
}

CommandOutcome read_switches(Connection& database, const std::string& shown,
                             std::vector<StoredSwitch>& stored) {
  try {
    // Assigned only after the whole read has succeeded: a failure part way leaves the caller's
    // list as it was.
    stored = stored_switches(database);
  } catch (const std::exception& failure) {
    return {CommandResult::kFailed, about_store(shown, failure.what())};
  }
  return {CommandResult::kDone, ""};
}

CommandOutcome write_switch(Connection& database, const std::string& shown,
                            const OwnerSwitch& which, bool on) {
  try {
    database.write_transaction([&] {
      // The query lives inside the lambda, so it is gone before write_transaction carries on to
      // end the transaction.
      Query query(database.statement(kWriteSwitch));
      // These are the two words owner_switch_on compares with; any other would read back as the
      // default.
      query.bind(1, which.name).bind(2, std::string_view(on ? "on" : "off"));
      query.run();
    });
  } catch (const std::exception& failure) {
    return {CommandResult::kFailed, about_store(shown, failure.what()) + "; nothing was changed"};
  }
  return {CommandResult::kDone, ""};
}

}  // namespace host::store
