// The patient and sample records a sample-store handle keeps as current:
// every column of the row, as the move that landed on it read it.
#ifndef HOST_STORE_RECORDS_SAMPLE_RECORDS_H
#define HOST_STORE_RECORDS_SAMPLE_RECORDS_H

#include <cstdint>
#include <optional>
#include <string>

namespace host::store {

struct PatientRecord {
  uint32_t unique = 0;
  std::string pid;
  std::string last_name;
  std::string first_name;
  std::string middle_initial;
  std::optional<uint32_t> birth_date;  // none: the birth date cannot be read
  int32_t birth_date_kind = 0;         // 1 exact, 0 approximate
  int32_t list_code = 0;
  std::string list_text;
  std::string name_order;  // its place in name order: the stored key
};

struct SampleRecord {
  uint32_t unique = 0;
  std::string sample_id;
  uint32_t patient_unique = 0;
  uint32_t sample_date = 0;
  uint8_t state = 0;
  // Its patient's row, when the move that read the sample joined it (and a
  // patient row was there).
  bool has_patient = false;
  PatientRecord patient;
};

}  // namespace host::store

#endif
