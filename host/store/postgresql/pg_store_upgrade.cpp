// No earlier PostgreSQL layout exists: an upgrade brings a current store's
// name order keys up to date, which a writer may have left out.
#include "host/store/postgresql/pg_store_upgrade.h"

#include "host/store/postgresql/pg_connection.h"
#include "host/store/postgresql/pg_session.h"
#include "host/store/postgresql/schema.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {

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
                ", which no upgrade knows: a store on PostgreSQL has version " + current +
                " alone"};
  } catch (const StoreError& error) {
    const std::string message = error.what();
    return {UpgradeResult::kFailed, message.starts_with(shown) ? message : shown + ": " + message};
  }
}

}  // namespace host::store::postgresql
