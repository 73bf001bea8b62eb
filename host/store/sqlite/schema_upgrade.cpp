// Version 1 ordered names by NOCASE text columns; version 2 by stored ICU
// keys; version 3 adds an index that holds each patient's samples in the
// order the patient sample list reads them, so that list reads only what it
// keeps. The upgrade makes each step a version needs, and stands only if the
// result passes the schema check.
#include "host/store/sqlite/schema_upgrade.h"

#include <sqlite3.h>

#include <memory>

#include "host/store/sqlite/name_order_keys.h"
#include "host/store/sqlite/schema.h"
#include "host/store/sqlite/schema_check.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_error.h"

namespace host::store {
namespace {

using host::progress::WorkProgress;

constexpr const char* kNameOrderStep =
    "DROP INDEX patient_name_order;"
    "ALTER TABLE patient ADD COLUMN name_order BLOB;"
    "CREATE INDEX patient_name_order ON patient (name_order, pid);";
// The steps above that build an index, for the stage "indexing".
constexpr int64_t kNameOrderIndexes = 1;
constexpr int64_t kNewestSamplesIndexes = 1;
// Word for word as the schema has it, so the upgraded file passes the
// schema check's quick way.
constexpr const char* kNewestSamplesStep =
    "CREATE INDEX sample_of_patient_newest\n"
    "  ON sample (patient_unique, sample_date <> 0, sample_date DESC, sample_id DESC, state);";

void run(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw StoreError(sqlite3_errmsg(db));
  }
}

int64_t patient_count(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM patient", -1, &raw, nullptr) != SQLITE_OK) {
    throw StoreError(sqlite3_errmsg(db));
  }
  const int64_t count = sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : 0;
  sqlite3_finalize(raw);
  return count;
}

bool has_name_order_column(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info('patient') WHERE name = 'name_order'",
                         -1, &raw, nullptr) != SQLITE_OK) {
    throw StoreError(sqlite3_errmsg(db));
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
  std::string steps = "an index of each patient's samples, newest first";
  if (collation != nullptr) {
    steps = "names in the order of collation \"" + collation->stamp() + "\"; " + steps;
  }
  return "upgraded from version " + std::to_string(from) + " to version " +
         std::to_string(kSchemaVersion) + " (" + steps + ")";
}

}  // namespace

UpgradeOutcome upgrade_schema(const std::string& path, WorkProgress& progress) {
  sqlite3* raw = nullptr;
  // No CREATE: a missing file stays missing.
  const int status =
      sqlite3_open_v2(sqlite_file_name(path).c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  if (status != SQLITE_OK) {
    return {UpgradeResult::kNotAnEarlierVersion,
            path + ": cannot open the database: " + (raw ? sqlite3_errmsg(raw) : "")};
  }
  sqlite3_busy_timeout(raw, 1000);
  int version = 0;
  try {
    version = schema_version(raw);
  } catch (const StoreError& error) {
    return {UpgradeResult::kNotAnEarlierVersion,
            path + ": not a readable database: " + error.what()};
  }
  if (version < kOldestUpgradableVersion || version >= kSchemaVersion) {
    return {UpgradeResult::kNotAnEarlierVersion,
            path + ": " + earlier_versions() + ": schema version " + std::to_string(version)};
  }
  try {
    run(raw, "BEGIN IMMEDIATE");
  } catch (const StoreError& error) {
    return {UpgradeResult::kFailed, path + ": cannot upgrade: " + error.what()};
  }
  try {
    const int64_t indexes = kNewestSamplesIndexes + (version == 1 ? kNameOrderIndexes : 0);
    progress.begin("indexing", indexes);
    if (version == 1) {
      if (has_name_order_column(raw)) throw StoreError("patient has a name_order column already");
      run(raw, kNameOrderStep);
      progress.advance(kNameOrderIndexes);
    }
    run(raw, kNewestSamplesStep);
    progress.advance(indexes);
    run(raw, "PRAGMA user_version = " + std::to_string(kSchemaVersion));
    const std::string mismatch = schema_mismatch(raw);
    if (!mismatch.empty()) throw StoreError(mismatch);
  } catch (const StoreError& error) {
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return {UpgradeResult::kNotAnEarlierVersion, path + ": not a host database of version " +
                                                     std::to_string(version) + ": " + error.what()};
  }
  try {
    std::shared_ptr<const NameCollation> collation;
    if (version == 1) {
      collation = open_name_collation(raw);
      progress.begin("upgrading", patient_count(raw));
      rebuild_name_order(raw, *collation, progress);
    }
    run(raw, "COMMIT");
    return {UpgradeResult::kDone, path + ": " + done_steps(version, collation.get())};
  } catch (const StoreError& error) {
    if (sqlite3_get_autocommit(raw) == 0) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return {UpgradeResult::kFailed,
            path + ": cannot upgrade: " + error.what() + "; the file is as it was"};
  }
}

}  // namespace host::store
