// lookup_sample, lookup_patient_name and lookup_patient_PID over the stand-in
// host: picking by scrolling, a sample's line whose patient is gone, and
// remembering per working context.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "integration_test.h"
#include "lablookup.h"
#include "test_backend.h"

namespace {

class SampleAndPatientOverStore : public integration::IntegrationTest {
 protected:
  void SetUp() override {
    integration::IntegrationTest::SetUp();
    std::string sql =
        "INSERT INTO id_format VALUES ('patient', 8, 0), ('sample', 6, 3);"
        "INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial, birth_date,"
        " birth_date_kind, list_code, list_text) VALUES"
        " (1, '00000001', 'Zeller', 'Anna', 'B', 19700102, 1, 7, 'Ward 3'),"
        " (2, '00000002', 'adams', 'Carl', '', NULL, 1, 7, 'Ward 1'),"
        " (3, '00000003', 'Miller', 'Dora', '', 19551231, 0, 0, 'merged'),"
        " (4, '00000004', 'Brown', 'Emil', 'C', 19801111, 1, 7, 'Ward 2');";
    for (int n = 1; n <= 40; ++n) {
      char row[160];
      std::snprintf(row, sizeof row,
                    "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state)"
                    " VALUES (%d, 'S%05d', %d, %d, %d);",
                    500 + n, n, 1 + n % 4, n % 10 == 0 ? 0 : 20240100 + n, n == 25 ? 1 : 0);
      sql += row;
    }
    database_->exec(sql);
  }
  void switch_context(uint32_t context) {
    host::store::StoreConfig config = host::store::effective_config();
    config.context = context;
    host::store::configure(config);
  }
};

TEST_F(SampleAndPatientOverStore, SampleByScrollingThenRememberedInItsContextOnly) {
  // The list starts on the last sample S00040; four Ups go to S00036.
  press({TS_KEY_UP, TS_KEY_UP, TS_KEY_UP, TS_KEY_UP, TS_KEY_ENTER});
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 536u);
  const auto rows = rows_at_last_wait();
  ASSERT_GT(rows.size(), 23u);
  EXPECT_NE(rows[3].find("< Select Sample >"), std::string::npos);
  // S = 6: data width 48, the window at column 15; S00025 is marked and passed over.
  EXPECT_EQ(rows[4].substr(16, 50), "  S00020 Zeller, Anna B." + std::string(26, ' '));
  EXPECT_EQ(setting("L_samall:2F"), "218");
  EXPECT_EQ(setting("L_pat:2F"), "1") << "the sample's patient";

  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 536u) << "starts on the remembered";
  switch_context(0x30);
  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 540u) << "another context: the last";
}

// A sample that outlived its patient. On SQLite the test's own connection
// does not enforce the reference; on a server it is dropped, after the
// store's connection was opened (its check at open would refuse the store).
TEST_F(SampleAndPatientOverStore, ASampleWhosePatientIsGoneShowsNoName) {
  if (store_test::on_postgresql()) {
    press({TS_KEY_ESCAPE});
    ASSERT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 0u) << "the store opened";
    database_->exec("ALTER TABLE sample DROP CONSTRAINT sample_patient_unique_fkey;");
  }
  database_->exec("DELETE FROM patient WHERE unique_id = 3;");
  // The list is built from S00040 back: S00039 of Brown (4), S00038 of the
  // patient gone, S00037 of adams (2).
  press({TS_KEY_ESCAPE});
  EXPECT_EQ(lookup_sample(records_.get(), 0, nullptr, 0, 0), 0u);
  const auto rows = rows_at_last_wait();
  const auto name_of = [&rows](const std::string& sample) {
    for (const std::string& row : rows) {
      const std::size_t at = row.find(sample + " ");
      if (at != std::string::npos) return row.substr(at + sample.size() + 1, 30);
    }
    return "no line for " + sample;
  };
  EXPECT_EQ(name_of("S00039"), "Brown, Emil C." + std::string(16, ' '));
  EXPECT_EQ(name_of("S00038"), std::string(30, ' ')) << "never the line before's patient";
  EXPECT_EQ(name_of("S00037"), "adams, Carl" + std::string(19, ' '));
}

TEST_F(SampleAndPatientOverStore, PatientByNameScrollingOverAMergedRecord) {
  // Name order: adams, Brown, (Miller merged), Zeller.
  press({TS_KEY_DOWN, TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_name(records_.get(), nullptr, 0), 1u);
  const auto rows = rows_at_last_wait();
  ASSERT_GT(rows.size(), 7u);
  // P = 8: data width 66, the window at column 6, data from column 8.
  EXPECT_EQ(rows[4].substr(8, 66),
            "00000002 adams, Carl" + std::string(20, ' ') + "Ward 1" + std::string(20, ' '));
  EXPECT_EQ(rows[5].substr(8, 66),
            "00000004 Brown, Emil C." + std::string(17, ' ') + "Ward 2          11.11.1980");
  EXPECT_EQ(rows[6].substr(8, 66),
            "00000001 Zeller, Anna B." + std::string(16, ' ') + "Ward 3          02.01.1970");
  EXPECT_EQ(rows[7].substr(6, 12), "+ESC to exit");
  EXPECT_EQ(setting("L_pat:2F"), "1");
}

TEST_F(SampleAndPatientOverStore, PatientByPidExactMatchAndListStartAtTheKey) {
  EXPECT_EQ(lookup_patient_PID(records_.get(), "3", 1, 1), 3u) << "an unlisted patient matches";
  press({TS_KEY_UP, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_PID(records_.get(), "4", 1, 0), 2u) << "list at 00000004, one Up";
  // The name typed in the name lookup seeks; the remembered one starts a list without text.
  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_name(records_.get(), "br", 2), 4u);
  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_PID(records_.get(), nullptr, 0, 0), 4u);
  switch_context(0x31);
  press({TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_PID(records_.get(), nullptr, 0, 0), 1u) << "another context: the first";
}

}  // namespace
