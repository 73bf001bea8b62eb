// What the desk shows of a record a lookup chose: read back through the
// store's own C functions from the unique id the lookup returned.
#ifndef HOST_LABDESK_RECORD_DETAILS_H
#define HOST_LABDESK_RECORD_DETAILS_H

#include <cstdint>
#include <optional>
#include <string>

namespace labdesk {

struct PatientDetails {
  std::uint32_t unique = 0;
  std::string pid;
  std::string name;        // "Last, First M."
  std::string birth_date;  // as the date formatter shows it; "" when unknown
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

}  // namespace labdesk

#endif
