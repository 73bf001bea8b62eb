// Version 1 ordered names by NOCASE text columns; version 2 by stored ICU
// keys; version 3 adds an index that holds each patient's samples in the
// order the patient sample list reads them, so that list reads only what it
// keeps; version 4 the owner's switches, the login's throttle per
// technician code and the store's secret, in place of the desk's lock rows
// per working context. The upgrade makes each step a version needs, and
// stands only if the result passes the schema check.
#include "host/store/sqlite/schema_upgrade.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "host/store/database_files.h"
#include "host/store/sqlite/name_order_keys.h"
#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_check.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/sqlite/sqlite_failure.h"
#include "host/store/sqlite/unused_side_files.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

using host::progress::WorkProgress;

constexpr const char* kNameOrderStep =
    "DROP INDEX patient_name_order;"
    "ALTER TABLE patient ADD COLUMN name_order BLOB;"
    "CREATE INDEX patient_name_order ON patient (name_order, pid);";
// The steps above and below that build an index, for the stage "indexing".
constexpr int64_t kNameOrderIndexes = 1;
constexpr int64_t kNewestSamplesIndexes = 1;
constexpr int64_t kLoginIndexes = 1;
// The rows the desk kept per working context before the throttle was per
// technician code; nothing reads them now.
constexpr const char* kFormerLockRows = "DELETE FROM setting WHERE key LIKE 'labdesk.login:%'";
// Word for word as the schema has it, so the upgraded file passes the
// schema check's quick way.
constexpr const char* kNewestSamplesStep =
    "CREATE INDEX sample_of_patient_newest\n"
    "  ON sample (patient_unique, sample_date <> 0, sample_date DESC, sample_id DESC, state);";

// A statement SQLite failed, with its code: whether the file refused it or
// the machine did is told by the code, and only after the failure.
class StepFailed : public StoreError {
 public:
  StepFailed(sqlite3* db, const std::string& what)
      : StoreError(what + ": " + sqlite_reason(db)), code_(sqlite3_errcode(db)) {}
  int code() const { return code_; }

 private:
  int code_;
};

void run(sqlite3* db, const std::string& sql, const std::string& what) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw StepFailed(db, what);
  }
}

// Whether a failure with SQLite's primary `code` means the file is not what
// an upgrade takes (not a database, damaged, or tables a step does not find
// as it expects) rather than that reading or writing it failed (a full
// disk, an I/O error, a lock, memory), which the same file may pass later.
bool refused_by_the_file(int code) {
  switch (code) {
    case SQLITE_ERROR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
      return true;
    default:
      return false;
  }
}

int64_t patient_count(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM patient", -1, &raw, nullptr) != SQLITE_OK) {
    throw StepFailed(db, "cannot count the patients");
  }
  const int64_t count = sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : 0;
  sqlite3_finalize(raw);
  return count;
}

bool has_table(sqlite3* db, const char* table) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1,
                         &raw, nullptr) != SQLITE_OK) {
    throw StepFailed(db, "cannot read the file's tables");
  }
  sqlite3_bind_text(raw, 1, table, -1, SQLITE_STATIC);
  const bool found = sqlite3_step(raw) == SQLITE_ROW;
  sqlite3_finalize(raw);
  return found;
}

bool has_name_order_column(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info('patient') WHERE name = 'name_order'",
                         -1, &raw, nullptr) != SQLITE_OK) {
    throw StepFailed(db, "cannot read the patient table's columns");
  }
  const bool found = sqlite3_step(raw) == SQLITE_ROW;
  sqlite3_finalize(raw);
  return found;
}

std::string earlier_versions() {
  std::string versions;
  for (int version = kOldestUpgradableVersion; version < kSchemaVersion; ++version) {
    if (!versions.empty()) versions += version + 1 == kSchemaVersion ? " or " : ", ";
    versions += std::to_string(version);
  }
  return "not a host database of version " + versions;
}

// What the upgrade did, for its message.
std::string done_steps(int from, const NameCollation* collation) {
  std::string steps = "the owner's switches, the login's throttle per technician code";
  if (from < 3) steps = "an index of each patient's samples, newest first; " + steps;
  if (collation != nullptr) {
    steps = "names in the order of collation \"" + collation->stamp() + "\"; " + steps;
  }
  return "upgraded from version " + std::to_string(from) + " to version " +
         std::to_string(kSchemaVersion) + " (" + steps + ")";
}

// Version 4's tables the file lacks. One of an earlier version made by hand
// from a later one's may hold some already: they stand if the schema check
// then finds them whole.
std::vector<TableStatements> missing_version4_tables(sqlite3* db) {
  std::vector<TableStatements> missing;
  for (const TableStatements& table : version4_tables()) {
    if (!has_table(db, table.table)) missing.push_back(table);
  }
  return missing;
}

// The missing tables made (no switch set, no failure counted), and the
// former lock rows gone.
void add_version4_tables(sqlite3* db, const std::vector<TableStatements>& missing) {
  for (const TableStatements& table : missing) {
    run(db, table.sql, std::string("cannot make the table ") + table.table);
  }
  run(db, kFormerLockRows, "cannot remove the former login lock rows");
}

// The upgrade on the open file `db`.
UpgradeOutcome upgrade_open_file(sqlite3* db, const std::string& path, WorkProgress& progress) {
  const auto failed = [&](const std::string& why) {
    return UpgradeOutcome{UpgradeResult::kFailed,
                          path + ": cannot upgrade: " + why + "; the file is as it was"};
  };
  const auto not_upgradable = [&](const std::string& why) {
    return UpgradeOutcome{UpgradeResult::kNotAnEarlierVersion, path + ": " + why};
  };
  int version = 0;
  try {
    version = schema_version(db);
    if (version == kSchemaVersion) {
      const std::string mismatch = schema_mismatch(db);
      if (!mismatch.empty()) {
        return not_upgradable("not a host database of version " + std::to_string(kSchemaVersion) +
                              ": " + mismatch);
      }
      return {UpgradeResult::kAlreadyCurrent, path + ": a host database of version " +
                                                  std::to_string(kSchemaVersion) +
                                                  " already; nothing to do"};
    }
  } catch (const StoreError& error) {
    // The schema's readers name what they read; SQLite's code on the
    // connection is the failed read's.
    if (refused_by_the_file(sqlite3_errcode(db))) {
      return not_upgradable(std::string("not a readable database: ") + error.what());
    }
    return failed(error.what());
  }
  if (version < kOldestUpgradableVersion || version > kSchemaVersion) {
    return not_upgradable(earlier_versions() + ": schema version " + std::to_string(version));
  }
  const std::string not_of_its_version =
      "not a host database of version " + std::to_string(version) + ": ";
  try {
    run(db, "BEGIN IMMEDIATE", "cannot begin the upgrade");
    const std::vector<TableStatements> missing = missing_version4_tables(db);
    const bool makes_throttle =
        std::any_of(missing.begin(), missing.end(), [](const TableStatements& table) {
          return std::string_view(table.table) == "login_throttle";
        });
    const int64_t indexes = (makes_throttle ? kLoginIndexes : 0) +
                            (version <= 2 ? kNewestSamplesIndexes : 0) +
                            (version == 1 ? kNameOrderIndexes : 0);
    // A file that has every table of version 4 but its version number
    // indexes nothing.
    if (indexes > 0) progress.begin("indexing", indexes);
    int64_t made = 0;
    if (version == 1) {
      if (has_name_order_column(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return not_upgradable(not_of_its_version + "patient has a name_order column already");
      }
      run(db, kNameOrderStep, "cannot index the patients by name order key");
      progress.advance(made += kNameOrderIndexes);
    }
    if (version <= 2) {
      run(db, kNewestSamplesStep, "cannot make the index of each patient's samples, newest first");
      progress.advance(made += kNewestSamplesIndexes);
    }
    add_version4_tables(db, missing);
    if (indexes > 0) progress.advance(indexes);
    run(db, "PRAGMA user_version = " + std::to_string(kSchemaVersion),
        "cannot set the schema version");
    if (const std::string mismatch = schema_mismatch(db); !mismatch.empty()) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return not_upgradable(not_of_its_version + mismatch);
    }
    std::shared_ptr<const NameCollation> collation;
    if (version == 1) {
      collation = open_name_collation(db);
      progress.begin("upgrading", patient_count(db));
      rebuild_name_order(db, *collation, progress);
    }
    run(db, "COMMIT", "cannot commit the upgrade");
    return {UpgradeResult::kDone, path + ": " + done_steps(version, collation.get())};
  } catch (const StoreError& error) {
    // The code before the rollback, which sets its own.
    const auto* step = dynamic_cast<const StepFailed*>(&error);
    const int code = step != nullptr ? step->code() : sqlite3_errcode(db);
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (refused_by_the_file(code)) return not_upgradable(not_of_its_version + error.what());
    return failed(error.what());
  }
}

}  // namespace

UpgradeOutcome upgrade_schema(const std::string& path, WorkProgress& progress) {
  if (std::string refusal = database_files_refusal(path); !refusal.empty()) {
    return {UpgradeResult::kNotAnEarlierVersion, std::move(refusal)};
  }
  const SideFilesMade side_files(path);
  sqlite3* raw = nullptr;
  // No CREATE: a missing file stays missing.
  const int status =
      sqlite3_open_v2(sqlite_file_name(path).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  if (status != SQLITE_OK) {
    return {UpgradeResult::kNotAnEarlierVersion,
            path + ": cannot open the database: " + (raw ? sqlite3_errmsg(raw) : "")};
  }
  sqlite3_busy_timeout(raw, 1000);
  const UpgradeOutcome outcome = upgrade_open_file(raw, path, progress);
  db.reset();
  // What a failed read or write left beside the file holds nothing of it:
  // the WAL no commit, the WAL index the state of a connection now closed.
  if (outcome.result == UpgradeResult::kFailed ||
      outcome.result == UpgradeResult::kNotAnEarlierVersion) {
    side_files.remove_if_unused();
  }
  return outcome;
}

}  // namespace host::store
