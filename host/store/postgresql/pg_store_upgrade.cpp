// The one earlier PostgreSQL layout is version 3, which lacks the owner's
// switches; an upgrade also brings a store's name order keys up to date,
// which a writer may have left out.
#include "host/store/postgresql/pg_store_upgrade.h"

#include "host/store/postgresql/pg_connection.h"
#include "host/store/postgresql/pg_schema_shape.h"
#include "host/store/postgresql/pg_session.h"
#include "host/store/postgresql/schema.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {
namespace {

constexpr const char* kVersion3 = "3";

// Version 3 to 4 in one transaction: "" when it stands, else why the store
// is not one of version 3 (nothing then changed).
std::string upgrade_version_3(PgSession& session) {
  try {
    session.exec("BEGIN");
    try {
      session.exec(owner_switch_table_sql());
    } catch (const StoreError&) {
      if (session.last_sqlstate() != kDuplicateTable) throw;
      session.roll_back_if_open();
      return "not a host database of version 3: it has a table owner_switch already";
    }
    session.exec("UPDATE schema_version SET version = " + std::to_string(kSchemaVersion));
    const std::string mismatch = shape_mismatch(
        store_schema_shape(), shape_from_catalogue(session.rows(kSchemaShapeQuery)).shape);
    if (!mismatch.empty()) {
      session.roll_back_if_open();
      return "not a host database of version 3: " + mismatch;
    }
    session.exec("COMMIT");
  } catch (...) {
    session.roll_back_if_open();
    throw;
  }
  return "";
}

}  // namespace

UpgradeOutcome upgrade_store(const std::string& uri, host::progress::WorkProgress& progress) {
  const std::string shown = uri_without_password(uri);
  const std::string current = std::to_string(kSchemaVersion);
  try {
    PgSession session(uri);
    // No upgrade changes a database's encoding.
    if (const std::string refusal = session.encoding_refusal(); !refusal.empty()) {
      return {UpgradeResult::kNotAnEarlierVersion, shown + ": " + refusal};
    }
    const auto has_table = session.rows("SELECT to_regclass('schema_version') IS NOT NULL");
    if (has_table.at(0).at(0) != "t") {
      return {UpgradeResult::kNotAnEarlierVersion,
              shown + ": not a host database: it has no table schema_version"};
    }
    const auto versions =
        session.rows("SELECT string_agg(version::text, ', ') FROM schema_version");
    const std::string version = versions.at(0).at(0).value_or("");
    if (version == kVersion3) {
      if (const std::string refusal = upgrade_version_3(session); !refusal.empty()) {
        return {UpgradeResult::kNotAnEarlierVersion, shown + ": " + refusal};
      }
      PgConnection connection(uri, progress);
      return {UpgradeResult::kDone, shown + ": upgraded from version 3 to version " + current +
                                        " (the owner's switches); name order keys current"};
    }
    if (version == current) {
      // An owner's open makes the keys that are missing or were made under
      // another collation, as a desk's open cannot.
      PgConnection connection(uri, progress);
      return {UpgradeResult::kAlreadyCurrent,
              shown + ": a host database of version " + current +
                  " already; nothing to do to its schema; name order "
                  "keys current"};
    }
    return {UpgradeResult::kNotAnEarlierVersion,
            shown + ": schema version " + (version.empty() ? "none" : version) +
                ", which no upgrade knows: a store on PostgreSQL has version 3 or " + current};
  } catch (const StoreError& error) {
    const std::string message = error.what();
    return {UpgradeResult::kFailed, message.starts_with(shown) ? message : shown + ": " + message};
  }
}

}  // namespace host::store::postgresql
