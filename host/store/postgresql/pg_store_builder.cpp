// The build runs in one transaction from the first check to the commit: a
// concurrent build that makes the tables meanwhile makes this one fail on
// them (duplicate table), which is refused as finding them there.
#include "host/store/postgresql/pg_store_builder.h"

#include <memory>
#include <vector>

#include "host/store/postgresql/login_functions.h"
#include "host/store/postgresql/pg_session.h"
#include "host/store/postgresql/schema.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {
namespace {

// Every table the schema makes.
std::vector<std::string> store_tables() {
  std::vector<std::string> tables{"schema_version", "login_throttle", "login_secret"};
  for (std::size_t t = 0; t < kStoreTableCount; ++t) {
    tables.emplace_back(store_table_columns(static_cast<StoreTable>(t)).table);
  }
  return tables;
}

// The store's tables the database has already, as the schema would name them.
std::string tables_there(PgSession& session) {
  std::string there;
  for (const std::string& table : store_tables()) {
    const auto found = session.rows("SELECT to_regclass($1) IS NOT NULL", {table});
    if (found.at(0).at(0) == "t") there.append(there.empty() ? "" : ", ").append(table);
  }
  return there;
}

// What is cheaper made once over all the rows than kept up to date row by
// row: the keys (a sorted build of their index each) and the references
// (one join each, not a lookup per row), as statements that drop them, in
// the order they can be dropped, and that make them again, in the order
// they can be made.
struct Deferred {
  std::vector<std::string> drops;
  std::vector<std::string> makes;
};

Deferred deferred_keys_and_indexes(PgSession& session) {
  Deferred deferred;
  const auto constraints = session.rows(
      "SELECT conrelid::regclass::text, quote_ident(conname), pg_get_constraintdef(oid)"
      " FROM pg_constraint"
      " WHERE connamespace = current_schema()::regnamespace AND contype IN ('p', 'u', 'f')"
      " ORDER BY contype = 'f' DESC, 1, 2");
  for (const auto& constraint : constraints) {
    const std::string table = *constraint.at(0);
    deferred.drops.push_back("ALTER TABLE " + table + " DROP CONSTRAINT " + *constraint.at(1));
    deferred.makes.insert(deferred.makes.begin(), "ALTER TABLE " + table + " ADD CONSTRAINT " +
                                                      *constraint.at(1) + " " + *constraint.at(2));
  }
  // The indexes no constraint owns.
  const auto indexes = session.rows(
      "SELECT i.indexrelid::regclass::text, pg_get_indexdef(i.indexrelid)"
      " FROM pg_index AS i JOIN pg_class AS t ON t.oid = i.indrelid"
      " WHERE t.relnamespace = current_schema()::regnamespace"
      " AND NOT EXISTS (SELECT FROM pg_constraint AS c WHERE c.conindid = i.indexrelid)"
      " ORDER BY 1");
  for (const auto& index : indexes) {
    deferred.drops.push_back("DROP INDEX " + *index.at(0));
    deferred.makes.push_back(*index.at(1));
  }
  return deferred;
}

}  // namespace

CommandOutcome build_store(const std::string& uri, const std::function<void(RowWriter&)>& fill,
                           std::size_t batch_bytes, host::progress::WorkProgress& progress) {
  std::unique_ptr<PgSession> session;
  try {
    session = std::make_unique<PgSession>(uri);
  } catch (const StoreError& error) {
    return {CommandResult::kFailed, error.what()};
  }
  if (const std::string refusal = session->encoding_refusal(); !refusal.empty()) {
    return {CommandResult::kRefused,
            session->shown_name() + ": " + refusal + "; nothing was changed"};
  }
  try {
    session->exec("BEGIN");
    if (const std::string there = tables_there(*session); !there.empty()) {
      session->roll_back_if_open();
      return {CommandResult::kRefused, session->shown_name() + ": holds the store's tables " +
                                           there + " already; nothing was changed"};
    }
    session->exec(schema_sql());
    session->exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(kSchemaVersion) +
                  ")");
    session->exec(login_functions_sql());
    const Deferred deferred = deferred_keys_and_indexes(*session);
    for (const std::string& drop : deferred.drops) session->exec(drop);
    // The tables are this transaction's own: their rows need no later
    // vacuum to be seen as committed.
    PgCopyWriter rows(*session, "FREEZE", batch_bytes);
    fill(rows);
    rows.flush();
    // A sorted build over all the rows each: on a large store the longest
    // statements of the build after the rows' own.
    if (!deferred.makes.empty()) {
      progress.begin("indexing", static_cast<int64_t>(deferred.makes.size()));
      int64_t made = 0;
      for (const std::string& make : deferred.makes) {
        session->exec(make);
        progress.advance(++made);
      }
    }
    // The planner knows the new tables' sizes from the first query on.
    session->exec("ANALYZE");
    session->exec("COMMIT");
  } catch (const std::exception& error) {
    session->roll_back_if_open();
    if (session->last_sqlstate() == kDuplicateTable) {
      return {
          CommandResult::kRefused,
          session->shown_name() + ": another made the store's tables meanwhile: " + error.what()};
    }
    const std::string message = error.what();
    return {CommandResult::kFailed,
            (message.starts_with(session->shown_name()) ? message
                                                        : session->shown_name() + ": " + message) +
                "; nothing was changed"};
  }
  return {CommandResult::kDone, ""};
}

CommandOutcome create_store(const std::string& uri) {
  return build_store(uri, [](RowWriter&) {});
}

}  // namespace host::store::postgresql
