// What the desk shows of a record a lookup chose: read back through the
// store's own C functions from the unique id the lookup returned.
#ifndef HOST_LABDESK_RECORD_DETAILS_H
#define HOST_LABDESK_RECORD_DETAILS_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace labdesk {

struct PatientDetails {
  std::uint32_t unique = 0;
  std::string pid;
  std::string name;            // "Last, First M."
  std::string birth_date;      // as the date formatter shows it; "" when unknown
  std::int32_t list_code = 7;  // whether lists show the patient (sample_store.h)
  std::string list_text;       // a ward, "merged into 00000006"; "" for none
};

struct SampleDetails {
  std::uint32_t unique = 0;
  std::string id;
  std::string date;  // "" for an undated sample
  bool marked = false;
  std::uint32_t patient = 0;
};

struct VisitDetails {
  std::uint32_t unique = 0;
  std::string id;
  std::string date;
};

// None when the store cannot be opened or does not hold the record.
std::optional<PatientDetails> read_patient(std::uint32_t patient);
std::optional<SampleDetails> read_sample(std::uint32_t sample);
std::optional<VisitDetails> read_visit(std::uint32_t patient, std::uint32_t visit);

// The record an ID names exactly, the ID as a lookup's key (see id_key).
template <typename Details>
struct FoundRecord {
  bool store_open = false;        // false: the store could not be asked
  std::optional<Details> record;  // none when the store holds no such record
};
FoundRecord<PatientDetails> find_patient(std::string_view pid);
FoundRecord<SampleDetails> find_sample(std::string_view sample_id);

}  // namespace labdesk

#endif
