// The store's long work tells its progress, on either backend: a demo fill
// its stages with their row counts, a check and an upgrade theirs, each
// count rising to its stage's total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/demo/demo_generator.h"
#include "host/store/sqlite/database_check.h"
#include "host/store/sqlite/schema_upgrade.h"
#include "host/store/store_backend.h"
#include "recorded_progress.h"
#include "temp_database.h"
#include "test_backend.h"
#if defined(STORE_TEST_POSTGRESQL)
#include "throwaway_database.h"
#endif

namespace {

using store_test::RecordedProgress;
using store_test::stage_faults;
using store_test::stage_totals;
using store_test::TempDatabase;

// Four rows, the 4 in the "upgrading 4" expected below. The names mix upper and lower case and
// letters outside ASCII.
constexpr const char* kPatients =
    "INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial) VALUES"
    " (1, 'P1', 'Zimmer', 'Anna', ''), (2, 'P2', 'Müller', 'Hans', ''),"
    " (3, 'P3', 'mulder', 'Eva', ''), (4, 'P4', 'Çelik', 'Ayşe', '');";

// A demo store filled on this run's backend, the build's own stages after
// the generator's on a server.
TEST(WorkProgress, ADemoFillTellsEachStageWithItsRowCount) {
  const host::store::DemoOptions options{.seed = 4, .samples = 600};
  RecordedProgress progress;
  host::store::DemoSummary summary;
  std::vector<std::string> expected;
  if (store_test::on_postgresql()) {
#if defined(STORE_TEST_POSTGRESQL)
    const pgtest::ThrowawayDatabase database;
    ASSERT_EQ(host::store::generate_demo_database(database.uri(), options, &summary, progress), "");
    ASSERT_EQ(progress.stages.size(), 4U);
    EXPECT_EQ(progress.stages[3].what, "indexing");
    EXPECT_GT(progress.stages[3].total, 0);
    expected.push_back(stage_totals(progress)[3]);
#endif
  } else {
    const TempDatabase temp;
    const std::string error = host::store::generate_demo_database(
        (temp.directory() / "demo.db").string(), options, &summary, progress);
    ASSERT_EQ(error, "");
  }
  expected.insert(expected.begin(), {"patients " + std::to_string(summary.patients), "samples 600",
                                     "visits " + std::to_string(summary.visits)});
  EXPECT_EQ(stage_totals(progress), expected);
  EXPECT_EQ(stage_faults(progress), std::vector<std::string>{});
  EXPECT_EQ(progress.finished, 0) << "whoever started the work ends its progress";
}

TEST(WorkProgress, ACheckCountsWhatItChecks) {
  const TempDatabase temp;
  temp.exec(kPatients);
  RecordedProgress progress;
  host::store::DatabaseCheck check;
  if (store_test::on_postgresql()) {
#if defined(STORE_TEST_POSTGRESQL)
    check = host::store::backend_for(temp.owner_path()).check(temp.owner_path(), progress);
#endif
  } else {
    check = host::store::check_database(temp.path(), progress);
  }
  EXPECT_TRUE(check.sound) << (check.findings.empty() ? "" : check.findings.back());
  ASSERT_EQ(progress.stages.size(), 1U);
  EXPECT_EQ(progress.stages[0].what, "checking");
  // The file's pages and each table; or each reference and the indexes.
  EXPECT_GE(progress.stages[0].total, 5);
  EXPECT_EQ(progress.stages[0].done.size(), static_cast<std::size_t>(progress.stages[0].total));
  EXPECT_EQ(stage_faults(progress), std::vector<std::string>{});
}

// Patients without keys: a version-1 file, or rows a server store got from
// psql.
TEST(WorkProgress, AnUpgradeCountsThePatientsItKeys) {
  const TempDatabase temp;
  RecordedProgress progress;
  host::store::UpgradeOutcome outcome;
  std::vector<std::string> expected;
  // A server store has this version: its keys are all it needs.
  host::store::UpgradeResult result = host::store::UpgradeResult::kDone;
  if (store_test::on_postgresql()) {
#if defined(STORE_TEST_POSTGRESQL)
    temp.exec_raw(kPatients);
    outcome = host::store::backend_for(temp.owner_path()).upgrade(temp.owner_path(), progress);
    expected = {"upgrading 4"};
    result = host::store::UpgradeResult::kAlreadyCurrent;
#endif
  } else {
    temp.exec_raw(
        "DROP TABLE owner_switch; DROP INDEX sample_of_patient_newest;"
        "DROP INDEX patient_name_order; ALTER TABLE patient DROP COLUMN name_order;"
        "CREATE INDEX patient_name_order ON patient (last_name, first_name, middle_initial, pid);"
        "PRAGMA user_version = 1;");
    temp.exec_raw(kPatients);
    outcome = host::store::upgrade_schema(temp.path(), progress);
    expected = {"indexing 2", "upgrading 4"};
  }
  EXPECT_EQ(outcome.result, result) << outcome.message;
  EXPECT_EQ(stage_totals(progress), expected);
  EXPECT_EQ(stage_faults(progress), std::vector<std::string>{});
  EXPECT_EQ(temp.value("SELECT count(*) FROM patient WHERE name_order IS NULL"), "0");
}

}  // namespace
