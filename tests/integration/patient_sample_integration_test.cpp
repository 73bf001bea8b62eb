// lookup_patient_sample over the SQLite stand-in host, with the technician
// file held open by the host as a logged-in host does.
#include <gtest/gtest.h>

#include "hostapi/common_services.h"
#include "hostapi/record_manager.h"
#include "integration_test.h"
#include "lablookup.h"

namespace {

// Runs the sample lookup for patient 7 as three technicians and compares the drawn lines, the
// returned unique id and the remembered setting. Each test sets a technician code, queues its keys
// and then calls the lookup, which takes them from the queue. The technician's flags decide which
// procedures appear, so the same three samples give different text.
class PatientSampleOverStore : public integration::IntegrationTest {
 protected:
  void SetUp() override {
    integration::IntegrationTest::SetUp();
    // HIV carries flag 4 and is also a member of the panel LYTES, so hiding it must hide the panel
    // too. Sample 73 has date 0 to cover the undated case, and sample 72 has state 1, which shows
    // as brackets round its date. ADMN differs from LAB1 by one flag bit, 0x20000000.
    database_->exec(R"sql(
      INSERT INTO id_format VALUES ('sample', 10, 3);
      INSERT INTO patient (unique_id, pid, last_name) VALUES (7, '00000007', 'Smith');
      INSERT INTO proc (procno, mnemonic, type, flags) VALUES
        (1, 'NA', 1, 0), (2, 'K', 1, 0), (3, 'CREA', 1, 0), (4, 'HIV', 1, 4), (9, 'LYTES', 6, 0);
      INSERT INTO panel_member VALUES (9, 1, 1), (9, 2, 2), (9, 3, 4);
      INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state) VALUES
        (71, 'S240000071', 7, 20240301, 0), (72, 'S240000072', 7, 20240415, 1),
        (73, 'S240000073', 7, 0, 0);
      INSERT INTO sample_proc VALUES
        (71, 1, 1, 0), (71, 2, 4, 0), (71, 3, 3, 0),
        (72, 1, 9, 0), (72, 2, 2, 0),
        (73, 1, 3, 0);
      INSERT INTO passwds (tech_code, name, flags) VALUES
        ('LAB1', 'Restricted', 0), ('ADMN', 'Allowed', 536870912);
    )sql");
    // The base SetUp has to come first, because the file is opened over the database it creates.
    ASSERT_EQ(RecordCall(RECORD_OPEN, GetFilePath(), 0), 0);
  }
  // Closes the technician file while the database behind it still exists; the base TearDown
  // destroys that database.
  void TearDown() override {
    char scratch[TECHNICIAN_RECORD_SIZE] = {};
    RecordCall(RECORD_CLOSE, scratch, 0);
    integration::IntegrationTest::TearDown();
  }
  // The window at column 1: 74 data characters from column 2, lines from row 4.
  std::vector<std::string> lines() const {
    std::vector<std::string> shown;
    const auto rows = rows_at_last_wait();
    // Stops at the first row without a border in column 1, such as the bottom edge. The size check
    // comes before the index and keeps substr from throwing on a short row.
    for (std::size_t r = 4; r < rows.size() && r < 24 && rows[r].size() > 2 && rows[r][1] == '|';
         ++r) {
      shown.push_back(rows[r].substr(2, 74));
    }
    return shown;
  }
};

TEST_F(PatientSampleOverStore, RestrictedTechnicianSeesSamplesWithoutConfidentialProcedures) {
  records_.set_tech_code("LAB1");
  // The cursor starts on the undated sample 73, so one Down reaches 72.
  press({TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_sample(records_.get(), 7, 0, 0), 72u);
  const auto shown = lines();
  ASSERT_EQ(shown.size(), 3u);
  // Undated first, then newest first; the panel with a confidential member
  // and the confidential procedure are left off.
  EXPECT_EQ(shown[0].substr(0, 30), "S240000073            CREA    ");
  EXPECT_EQ(shown[1].substr(0, 30), "S240000072 (15.04.24) K       ");
  EXPECT_EQ(shown[2].substr(0, 30), "S240000071  01.03.24  NA, CREA");
  // The setting holds the unique id in hexadecimal: 72 is 4 * 16 + 8, hence "48".
  EXPECT_EQ(setting("L_samall:2F"), "48");
}

TEST_F(PatientSampleOverStore, TechnicianWithTheRightSeesEverything) {
  records_.set_tech_code("ADMN");
  // End goes to the oldest sample, 71, whatever the number of lines.
  press({TS_KEY_END, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_sample(records_.get(), 7, 0, 0), 71u);
  const auto shown = lines();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1].substr(0, 32), "S240000072 (15.04.24) LYTES, K  ");
  EXPECT_EQ(shown[2].substr(0, 36), "S240000071  01.03.24  NA, HIV, CREA ");
}

TEST_F(PatientSampleOverStore, UnknownTechnicianGetsTheHostsMessage) {
  records_.set_tech_code("NOPE");
  press({TS_KEY_ENTER});
  // With 2 as the last argument the list offers a new-sample line. None of the patient's samples
  // is listed for an unknown technician, so Enter alone picks that line.
  EXPECT_EQ(lookup_patient_sample(records_.get(), 7, 0, 2), LABLOOKUP_NEW_SAMPLE_UNIQUE);
  EXPECT_EQ(lines().size(), 1u) << "the new-sample line alone";
  EXPECT_EQ(prompt(), "Host message 8");
  EXPECT_EQ(setting("L_samall:2F"), "") << "nothing remembered for a new sample";
}

}  // namespace
