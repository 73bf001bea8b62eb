// The lists a sample store reads for its current records: a patient's samples
// and visits, a sample's procedures, each within the caller's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostapi/sample_store.h"
#include "sample_store_fixture.h"

namespace {

using store_test::padded;
using store_test::SampleStoreTest;

constexpr uint32_t kUntouched = 0xEEEEEEEE;

// Patient 1's samples, newest first as the lookup shows them: undated S6 (16)
// and S2 (12); S5 (15) with the largest date a row may hold; S3 (13, marked);
// S4 (14, state 2) and S1 (11) of one day. S0 is patient 3's, newer than all.
constexpr const char* kSamples =
    "INSERT INTO patient (unique_id, pid) VALUES (1, 'P1'), (2, 'P2'), (3, 'P3');"
    "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state) VALUES"
    " (13, 'S3', 1, 20260301, 1), (11, 'S1', 1, 20250101, 0), (14, 'S4', 1, 20250101, 2),"
    " (12, 'S2', 1, 0, 0), (15, 'S5', 1, 4294967295, 0), (16, 'S6', 1, 0, 0),"
    " (9, 'S0', 3, 20990101, 0);";

TEST_F(SampleStoreTest, PatientSamplesComeNewestFirstWithinTheSlots) {
  db.exec(kSamples);
  struct Case {
    uint32_t patient;
    uint32_t selector;
    int32_t capacity;
    std::vector<uint32_t> written;  // then untouched up to 8 slots
  };
  const Case cases[] = {
      {1, 0, 8, {16, 12, 15, 13, 14, 11, 0}},
      {1, 1, 8, {16, 12, 15, 14, 11, 0}},  // 1: only the unmarked
      {1, 7, 8, {16, 12, 15, 13, 14, 11, 0}},
      {1, 0, 6, {16, 12, 15, 13, 14, 11}},  // full: no 0 after the last
      {1, 1, 3, {16, 12, 15}},
      {1, 0, 0, {}},
      {1, 0, -3, {}},
      {2, 0, 8, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.patient << "/" << c.selector << "/" << c.capacity);
    ASSERT_EQ(FindPatientByUnique(store, c.patient), 0);
    std::vector<uint32_t> slots(8, kUntouched);
    EXPECT_EQ(GetPatientSamples(store, c.selector, 1, slots.data(), c.capacity), 0);
    std::vector<uint32_t> expected = c.written;
    expected.resize(8, kUntouched);
    EXPECT_EQ(slots, expected);
  }
}

// The lookup keeps 400 slots: a longer history must fill them with its most
// recent samples, not with its first sample IDs.
TEST_F(SampleStoreTest, ALongHistoryListsItsFourHundredNewest) {
  // Samples i = 1 to 450 of patient 2 on day i of 2019, numbered as they
  // arrive (S0001 to S0450), uniques falling as i rises; i = 3 and 10 are
  // undated, i = 450 has the date of i = 449.
  std::string samples =
      "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date) VALUES";
  for (int i = 1; i <= 450; ++i) {
    char id[8];
    std::snprintf(id, sizeof id, "S%04d", i);
    const std::chrono::year_month_day day{
        std::chrono::sys_days{std::chrono::year{2019} / std::chrono::January / 1} +
        std::chrono::days{std::min(i, 449)}};
    const int date = i == 3 || i == 10
                         ? 0
                         : int{day.year()} * 10000 + static_cast<int>(unsigned{day.month()}) * 100 +
                               static_cast<int>(unsigned{day.day()});
    samples += std::string(i > 1 ? "," : "") + " (" + std::to_string(10000 - i) + ", '" + id +
               "', 2, " + std::to_string(date) + ")";
  }
  db.exec("INSERT INTO patient (unique_id, pid) VALUES (2, 'P2'), (3, 'P3');" + samples +
          ";"
          "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date)"
          " VALUES (1, 'S9999', 3, 20990101);");
  ASSERT_EQ(FindPatientByUnique(store, 2), 0);
  std::vector<uint32_t> slots(401, kUntouched);
  EXPECT_EQ(GetPatientSamples(store, 0, 1, slots.data(), 400), 0);
  // The undated by sample ID, descending; then from the newest day down,
  // the day shared by S0449 and S0450 in sample-ID order, descending.
  std::vector<uint32_t> expected = {10000 - 10, 10000 - 3};
  for (uint32_t i = 450; expected.size() < 400; --i) expected.push_back(10000 - i);
  expected.push_back(kUntouched);
  EXPECT_EQ(slots, expected);
}

TEST_F(SampleStoreTest, PatientSamplesWithoutACurrentPatientAreAnEmptyList) {
  db.exec(kSamples);
  uint32_t slots[2] = {kUntouched, kUntouched};
  EXPECT_NE(GetPatientSamples(store, 0, 1, slots, 2), 0);
  EXPECT_EQ(slots[0], 0u);
  EXPECT_EQ(slots[1], kUntouched);
}

struct Visit {
  uint32_t unique;
  std::string id;
  uint32_t date;
  bool operator==(const Visit&) const = default;
};

uint32_t u32_le(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The visit entries of `slots` 28-byte slots; a slot of all zero bytes is
// reported as {0, "", 0}, any other slot with unique 0 as {0, "?", 0}.
std::vector<Visit> read_visits(const std::vector<unsigned char>& area, std::size_t slots) {
  std::vector<Visit> visits;
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const unsigned char* entry = area.data() + slot * VISIT_ENTRY_SIZE;
    bool all_zero = true;
    for (int i = 0; i < VISIT_ENTRY_SIZE; ++i) all_zero = all_zero && entry[i] == 0;
    if (all_zero) {
      visits.push_back({0, "", 0});
      continue;
    }
    const uint32_t unique = u32_le(entry + VISIT_ENTRY_UNIQUE);
    visits.push_back({unique,
                      unique == 0
                          ? "?"
                          : std::string(reinterpret_cast<const char*>(entry + VISIT_ENTRY_ID),
                                        VISIT_ENTRY_ID_LENGTH),
                      u32_le(entry + VISIT_ENTRY_DATE)});
  }
  return visits;
}

TEST_F(SampleStoreTest, PatientVisitsAreTheNewestTwentyNewestFirst) {
  // Visits 1 and 2 share the newest date; 3 is the oldest of 21.
  std::string visits = "INSERT INTO visit (unique_id, patient_unique, visit_id, visit_date) VALUES";
  for (int i = 1; i <= 21; ++i) {
    char id[4];
    std::snprintf(id, sizeof id, "V%02d", i);
    visits += std::string(i > 1 ? "," : "") + " (" + std::to_string(i) + ", 1, '" + id + "', " +
              std::to_string(i <= 2 ? 20260301 : 20260100 + i) + ")";
  }
  db.exec("INSERT INTO patient (unique_id, pid) VALUES (1, 'P1');" + visits);
  ASSERT_EQ(FindPatientByUnique(store, 1), 0);
  std::vector<unsigned char> area(21 * VISIT_ENTRY_SIZE, 0xAB);
  EXPECT_EQ(GetPatientVisits(store, area.data(), 20), 0);
  std::vector<Visit> expected = {{2, padded("V02", 20), 20260301},
                                 {1, padded("V01", 20), 20260301}};
  for (uint32_t i = 21; i >= 4; --i) {
    expected.push_back({i, padded((i < 10 ? "V0" : "V") + std::to_string(i), 20), 20260100 + i});
  }
  EXPECT_EQ(read_visits(area, 20), expected);
  EXPECT_EQ(area[20 * VISIT_ENTRY_SIZE], 0xAB) << "nothing past the 20 slots";
  EXPECT_EQ(area.back(), 0xAB);
}

TEST_F(SampleStoreTest, PatientVisitsZeroEverySlotTheyDoNotFill) {
  db.exec(
      "INSERT INTO patient (unique_id, pid) VALUES (1, 'P1'), (2, 'P2');"
      "INSERT INTO visit (unique_id, patient_unique, visit_id, visit_date) VALUES"
      " (4294967295, 1, 'LAST', 0), (7, 1, 'V7', 20250101), (8, 2, 'OTHER', 20990101);");
  std::vector<unsigned char> area(21 * VISIT_ENTRY_SIZE, 0xAB);
  EXPECT_NE(GetPatientVisits(store, area.data(), 20), 0) << "no current patient";
  EXPECT_EQ(read_visits(area, 20), std::vector<Visit>(20, Visit{0, "", 0}));

  ASSERT_EQ(FindPatientByUnique(store, 1), 0);
  std::fill(area.begin(), area.end(), 0xAB);
  EXPECT_EQ(GetPatientVisits(store, area.data(), 20), 0);
  std::vector<Visit> expected(20, Visit{0, "", 0});
  expected[0] = {7, padded("V7", 20), 20250101};
  expected[1] = {4294967295u, padded("LAST", 20), 0};
  EXPECT_EQ(read_visits(area, 20), expected);
  EXPECT_EQ(area[20 * VISIT_ENTRY_SIZE], 0xAB);

  std::fill(area.begin(), area.end(), 0xAB);
  EXPECT_EQ(GetPatientVisits(store, area.data(), 0), 0);
  EXPECT_EQ(area[0], 0xAB) << "capacity 0 writes nothing";
}

TEST_F(SampleStoreTest, SampleProcsComeByPositionWithTheStatusAbove) {
  db.exec(
      "INSERT INTO patient (unique_id, pid) VALUES (1, 'P1');"
      "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (5, 'S5', 1), (6, 'S6', 1);"
      "INSERT INTO sample_proc (sample_unique, position, procno, status) VALUES"
      " (5, 3, 65535, 65535), (5, 1, 120, 0), (5, 2, 7, 5), (6, 1, 99, 1);");
  struct Case {
    uint32_t sample;
    int32_t capacity;
    std::vector<uint32_t> written;  // then untouched up to 6 slots
  };
  const Case cases[] = {
      {5, 6, {120, 7 | 5u << 16, 0xFFFFFFFF, 0}},
      {5, 3, {120, 7 | 5u << 16, 0xFFFFFFFF}},
      {5, 1, {120}},
      {5, 0, {}},
      {6, 6, {99 | 1u << 16, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sample << "/" << c.capacity);
    ASSERT_EQ(FindSampleByUnique(store, c.sample), 0);
    std::vector<uint32_t> slots(6, kUntouched);
    EXPECT_EQ(GetSampleProcs(store, slots.data(), c.capacity, 1, 2, 3, 4, 5, 6), 0);
    std::vector<uint32_t> expected = c.written;
    expected.resize(6, kUntouched);
    EXPECT_EQ(slots, expected);
  }
}

TEST_F(SampleStoreTest, SampleProcsWithoutACurrentSampleAreAnEmptyList) {
  uint32_t slots[2] = {kUntouched, kUntouched};
  EXPECT_NE(GetSampleProcs(store, slots, 2, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(slots[0], 0u);
  EXPECT_EQ(slots[1], kUntouched);
}

}  // namespace
