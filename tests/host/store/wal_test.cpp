// The WAL while a sample store stays open, reading between settings writes as
// a lookup does: its snapshot must not keep the WAL from starting again, or
// the file grows by every write for as long as some store is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "host/store/sqlite/sqlite_connection.h"
#include "hostapi/sample_store.h"
#include "hostapi/settings_store.h"
#include "temp_database.h"

namespace {

namespace fs = std::filesystem;

TEST(WalUnderAnOpenStore, StaysWithinItsBoundWhileSettingsAreWritten) {
  store_test::TempDatabase db;
  db.exec(
      "INSERT INTO patient (unique_id, pid) VALUES (1, '00000001');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (1, 'S1', 1);");
  SampleStore* store = nullptr;
  ASSERT_EQ(OpenSampleStore(&store), 0);
  // About 40 MB of WAL frames in all: many times the bound.
  constexpr int kWrites = 5000;
  const fs::path wal = db.path() + "-wal";
  std::uintmax_t peak = 0;
  for (int i = 0; i < kWrites; ++i) {
    ASSERT_EQ(FirstSample(store), 0) << "the store reads between writes, write " << i;
    // A value unlike the one it replaces: an unchanged row writes no page.
    const std::string value = std::to_string(i) + std::string(3000, 'v');
    ASSERT_EQ(WriteSetting(("key." + std::to_string(i % 50)).c_str(), value.c_str()), 0) << i;
    std::error_code missing;
    peak = std::max(peak, fs::file_size(wal, missing));
  }
  EXPECT_EQ(CloseSampleStore(store), 0);
  EXPECT_LT(peak, static_cast<std::uintmax_t>(2 * host::store::kWalCheckpointBytes));
}

}  // namespace
