// lookup_patient_visit over the SQLite stand-in host.
#include <gtest/gtest.h>

#include "integration_test.h"
#include "lablookup.h"

namespace {

using VisitLookupOverStore = integration::IntegrationTest;

// Runs the visit lookup against rows inserted by each test, once with visits to pick from and once
// with none. Keys are queued before the call, and the frame left at the last wait is compared
// column by column, borders included. The second test reads the host window's prompt and the tone
// count instead.
TEST_F(VisitLookupOverStore, PicksAVisitByScrolling) {
  database_->exec(R"sql(
    INSERT INTO patient (unique_id, pid, last_name, first_name) VALUES
      (7, '00000007', 'Smith', 'John'), (8, '00000008', 'Jones', 'Ann');
    INSERT INTO visit (unique_id, patient_unique, visit_id, visit_date) VALUES
      (70, 7, 'V-2024-0001', 20240105), (71, 7, 'V-2024-0002', 20240312),
      (72, 7, 'V-2025-0001', 0), (80, 8, 'V-OTHER', 20240101);
  )sql");
  // The cursor starts on visit 71, the newest, so one Down gives 70. Visit 80 belongs to patient 8
  // and must not be listed.
  press({TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_visit(records_.get(), 7), 70u);
  const auto rows = rows_at_last_wait();
  ASSERT_GT(rows.size(), 8u);
  // The store gives the newest first; the undated one sorts as oldest.
  EXPECT_EQ(rows[4].substr(23, 33), "| V-2024-0002          12.03.24 |");
  EXPECT_EQ(rows[5].substr(23, 33), "| V-2024-0001          05.01.24 |");
  EXPECT_EQ(rows[6].substr(23, 33), "| V-2025-0001                   |");
  EXPECT_EQ(rows[7].substr(23, 33), "+ESC to exit--------------------+");
}

TEST_F(VisitLookupOverStore, PatientWithoutVisitsAndUnknownPatient) {
  database_->exec("INSERT INTO patient (unique_id, pid) VALUES (7, '00000007');");
  EXPECT_EQ(lookup_patient_visit(records_.get(), 7), 0u);
  EXPECT_EQ(prompt(), " No visit IDees for patient ");
  // The count runs on through the test, so still finding 1 below means the second lookup sounded
  // nothing.
  EXPECT_EQ(screen().tone_count(), 1);
  EXPECT_EQ(lookup_patient_visit(records_.get(), 99), 0u);
  EXPECT_EQ(screen().tone_count(), 1) << "an unknown patient shows nothing";
}

}  // namespace
