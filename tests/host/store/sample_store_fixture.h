// A sample store open over a fresh test database, and readers that turn the
// store's fixed-width answers into plain values for the checks.
#ifndef TESTS_HOST_STORE_SAMPLE_STORE_FIXTURE_H
#define TESTS_HOST_STORE_SAMPLE_STORE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "hostapi/sample_store.h"
#include "temp_database.h"

namespace store_test {

class SampleStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(OpenSampleStore(&store), 0); }
  void TearDown() override {
    if (store != nullptr) {
      EXPECT_EQ(CloseSampleStore(store), 0);
    }
  }

  TempDatabase db;
  SampleStore* store = nullptr;
};

// `text` blank-padded to `width`, as the store writes it and as the host
// passes its keys.
inline std::string padded(std::string_view text, std::size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

// The text without its trailing blanks.
inline std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The current patient's PID, or "<none>" when the getter fails.
inline std::string current_pid(SampleStore* store) {
  char text[SAMPLE_STORE_PID_LENGTH];
  if (GetPatientPid(store, text) != 0) return "<none>";
  return trimmed(std::string(text, sizeof text));
}

// The current sample's ID, or "<none>" when the getter fails.
inline std::string current_sample_id(SampleStore* store) {
  char text[SAMPLE_STORE_SAMPLE_ID_LENGTH];
  if (GetSampleId(store, text) != 0) return "<none>";
  return trimmed(std::string(text, sizeof text));
}

}  // namespace store_test

#endif
