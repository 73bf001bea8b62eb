// Moves through the patients in PID or name order. Each is one indexed
// statement that reads the whole record it lands on; none: nothing found.
#ifndef HOST_STORE_RECORDS_PATIENT_CURSOR_H
#define HOST_STORE_RECORDS_PATIENT_CURSOR_H

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/store/connection.h"
#include "host/store/records/name_key.h"
#include "host/store/records/sample_records.h"

namespace host::store {

enum class PatientOrder { kPid, kName };

// The order the host's number names; none for a number that names none.
std::optional<PatientOrder> patient_order(int32_t order);

// The patient columns of `row` from `first` on, in the order every patient
// statement reads them (unique_id, pid, last_name, first_name,
// middle_initial, birth_date, birth_date_kind, list_code, list_text,
// name_order), into `into`, whose strings keep their room.
void read_patient(const Query& row, int first, PatientRecord& into);

std::optional<PatientRecord> find_patient_by_unique(Connection& db, uint32_t unique);
std::optional<PatientRecord> find_patient_by_pid(Connection& db, std::string_view pid);

std::optional<PatientRecord> first_patient(Connection& db, PatientOrder order);
std::optional<PatientRecord> last_patient(Connection& db, PatientOrder order);
// The neighbours of `from` in `order`, by its key columns: `from` itself
// need not still be stored.
std::optional<PatientRecord> next_patient(Connection& db, PatientOrder order,
                                          const PatientRecord& from);
std::optional<PatientRecord> prev_patient(Connection& db, PatientOrder order,
                                          const PatientRecord& from);

// The first patient at or after the key, else the last one: none only when
// there are no patients.
std::optional<PatientRecord> seek_patient_by_pid(Connection& db, std::string_view pid);
std::optional<PatientRecord> seek_patient_by_name(Connection& db, const NameKey& key);

}  // namespace host::store

#endif
