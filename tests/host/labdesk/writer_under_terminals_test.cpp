// An ordinary writer beside 32 terminals: while the terminals choose samples
// back to back, another process commits samples at a fixed pace on the same
// store, on a disk. Every one of its commits is taken, nothing anywhere says
// "database is locked", a file's WAL stays within a few checkpoint bounds
// although readers never stop, and what was accepted is there afterwards.
// On either backend: a demo file, or a demo database on a server (whose WAL
// is the server's to bound).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo_store.h"
#include "desk_load.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "labdesk_connection.h"
#include "labdesk_runs.h"
#include "sqlite_side.h"
#include "test_backend.h"
#if defined(STORE_TEST_POSTGRESQL)
#include "pg_side.h"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kTerminals = 32;
constexpr int kWriterRate = 200;     // commits per second
constexpr int kWriterCommits = 600;  // three seconds' worth; the terminals choose until done
// A few checkpoint bounds: the WAL restarts once readers let it, and a
// restarted WAL is cut back to the size limit.
constexpr std::uintmax_t kWalBound = 8 * host::store::kWalCheckpointBytes;

TEST(WriterUnderTerminals, EveryCommitIsTakenAndTheWalStaysBounded) {
  // On a disk, not in memory: there every commit waits for its flush, and a
  // lock held across one is what the writer had to get past.
  const fs::path directory = desk_runs::make_directory(fs::temp_directory_path(), "labdesk-writer");
  ASSERT_FALSE(directory.empty());
  desk_load::LoadPlan plan;
  plan.labdesk = LABDESK_PROGRAM;
  plan.scratch = directory;
  plan.environment = desk_runs::child_environment(directory / "data");
  plan.terminals = kTerminals;
  plan.writer_rate = kWriterRate;
  plan.writer_commits = kWriterCommits;
  desk_test::DemoStore store(directory);
  ASSERT_EQ(store.make(LABSTORE_COMMAND, 2000, plan.environment), "");
  plan.store = store.desk();
#if defined(STORE_TEST_POSTGRESQL)
  // The writer is another program of the lab's: it writes as the owner.
  plan.side = store_test::on_postgresql() ? desk_load::pg_side(store.owner())
                                          : desk_load::sqlite_side(store.desk());
#else
  plan.side = desk_load::sqlite_side(store.desk());
#endif

  const desk_load::LoadFigures figures = desk_load::run_load(plan);

  EXPECT_EQ(figures.writer.commits, kWriterCommits) << figures.writer.first_error;
  EXPECT_EQ(figures.writer.failures, 0) << figures.writer.first_error;
  EXPECT_EQ(figures.terminals.failed, 0) << figures.terminals.first_failure;
  EXPECT_EQ(figures.terminals.locked, 0) << figures.terminals.first_failure;
  // A terminal may find the lock held past its settings bound; it says so
  // and nothing else.
  EXPECT_EQ(figures.terminals.said_anything, figures.terminals.not_remembered)
      << figures.terminals.first_failure;
  EXPECT_GT(figures.terminals.runs, kTerminals);
  if (!store_test::on_postgresql()) {
    EXPECT_LT(figures.journal_peak_bytes.value_or(kWalBound), kWalBound) << "the WAL was watched";
  }

  desk_test::Connection db(store.owner());
  const auto written = db.rows("SELECT count(*) FROM sample WHERE sample_id LIKE 'W%'");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0][0], std::to_string(figures.writer.commits)) << "every commit is there";
  for (const desk_load::LastChoice& last : figures.last_choices) {
    if (!last.quiet) continue;  // a choice that was said not remembered
    const auto patient = db.rows("SELECT patient_unique FROM sample WHERE unique_id = ?1",
                                 std::to_string(last.chosen));
    ASSERT_EQ(patient.size(), 1u) << last.context;
    EXPECT_EQ(db.setting("L_samall:" + last.context), desk_runs::hex(last.chosen)) << last.context;
    EXPECT_EQ(db.setting("L_pat:" + last.context),
              desk_runs::hex(static_cast<unsigned>(std::stoul(patient[0][0]))))
        << last.context;
  }
  if (!store_test::on_postgresql()) {
    EXPECT_EQ(db.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
  }
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

}  // namespace
