// The sample store's C interface: each function checks its handle and
// arguments, runs one cursor move or list read, or reads the cached record.
#include "hostapi/sample_store.h"

#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "host/store/api/handle_registry.h"
#include "host/store/api/sample_store_handle.h"
#include "host/store/connection.h"
#include "host/store/fixed_text.h"
#include "host/store/host_text.h"
#include "host/store/records/name_key.h"
#include "host/store/records/patient_cursor.h"
#include "host/store/records/record_lists.h"
#include "host/store/records/sample_cursor.h"
#include "host/store/shared_connection.h"
#include "host/store/store_reports.h"
#include "labhost/store_export.h"

namespace {

using host::store::Connection;
using host::store::PatientOrder;
using host::store::PatientRecord;
using host::store::SampleRecord;
using host::store::settings_connection;
using host::store::shared_connection;
using host::store::shared_connection_if_open;

struct SampleStoreState {
  host::store::HandleRegistry<SampleStore> handles;
};
SampleStoreState stores;

constexpr int32_t kFailed = 1;
// GetPatientListCode's answer without a patient: a code that ends the list.
constexpr int32_t kListEnds = 9;

// Runs `body` on the live store `handle` names; `failure` for any other.
template <typename Body>
int32_t with_store(SampleStore* handle, Body body, int32_t failure = kFailed) {
  return host::store::guarded(failure, [&]() -> int32_t {
    SampleStore* store = stores.handles.find(handle);
    return store != nullptr ? body(*store) : failure;
  });
}

// What a move found becomes current; nothing found leaves the current one.
template <typename Record>
int32_t land(std::optional<Record>& current, std::optional<Record> found) {
  if (!found) return kFailed;
  current = std::move(found);
  return 0;
}

// A sample move `move(database, into)` that found a record makes it current,
// read into the spare record; nothing found leaves the current one.
template <typename Move>
int32_t land_sample(SampleStore& live, Move move) {
  Connection& database = shared_connection();
  if (!move(database, *live.spare_sample)) return kFailed;
  if (!live.sample) live.sample = std::make_unique<SampleRecord>();
  live.sample.swap(live.spare_sample);
  live.sample_read_in = database.snapshot();
  return 0;
}

// The current sample's patient read with it answers a find of that patient
// while the snapshot it was read in holds: the store has not changed since.
bool read_with_sample(const SampleStore& live, const Connection& database, uint32_t patient) {
  return live.sample && live.sample->has_patient && live.sample->patient.unique == patient &&
         live.sample_read_in.same_as(database.snapshot());
}

// A patient move in the order the host names: `move(order, live)` gives what
// it found.
template <typename Move>
int32_t move_patient(SampleStore* handle, int32_t order, Move move) {
  return with_store(handle, [&](SampleStore& live) {
    const auto patient_order = host::store::patient_order(order);
    if (!patient_order) return kFailed;
    return land(live.patient, move(*patient_order, live));
  });
}

// A move from the current patient to its neighbour: none without one.
template <typename Step>
int32_t step_patient(SampleStore* handle, int32_t order, Step step) {
  return move_patient(
      handle, order,
      [&](PatientOrder patient_order, const SampleStore& live) -> std::optional<PatientRecord> {
        if (!live.patient) return std::nullopt;
        return step(shared_connection(), patient_order, *live.patient);
      });
}

int32_t patient_text(SampleStore* handle, char* text, std::size_t width,
                     std::string PatientRecord::*field) {
  return with_store(handle, [&](SampleStore& store) {
    if (text == nullptr) return kFailed;
    const std::string_view value = store.patient ? std::string_view((*store.patient).*field) : "";
    host::store::write_host_padded(host::store::shared_host_text(), text, width, value);
    return store.patient ? 0 : kFailed;
  });
}

// A number from the current sample, or 0 without one.
template <typename Value, typename Read>
int32_t sample_number(SampleStore* handle, Value* value, Read read) {
  return with_store(handle, [&](SampleStore& store) {
    if (value == nullptr) return kFailed;
    *value = store.sample ? read(*store.sample) : Value{0};
    return store.sample ? 0 : kFailed;
  });
}

}  // namespace

extern "C" {

LABHOST_STORE_API int32_t OpenSampleStore(SampleStore** handle) {
  return host::store::guarded(kFailed, [&]() -> int32_t {
    if (handle == nullptr) return kFailed;
    Connection& database = shared_connection();  // refuses an unusable database, reporting why
    SampleStore* opened = stores.handles.open();
    database.hold_read();
    opened->reading_on = database.serial();
    *handle = opened;
    return 0;
  });
}

LABHOST_STORE_API int32_t CloseSampleStore(SampleStore* store) {
  return host::store::guarded(kFailed, [&]() -> int32_t {
    SampleStore* live = stores.handles.find(store);
    if (live == nullptr) return kFailed;
    // The read ends with the last handle of the connection it was taken on.
    Connection* database = shared_connection_if_open();
    if (database != nullptr && database->serial() == live->reading_on) database->release_read();
    stores.handles.close(live);
    return 0;
  });
}

// --- Patients.

LABHOST_STORE_API int32_t FindPatientByUnique(SampleStore* store, uint32_t patient) {
  return with_store(store, [&](SampleStore& live) {
    Connection& database = shared_connection();
    if (read_with_sample(live, database, patient)) {
      live.patient = live.sample->patient;  // into the current patient's strings
      return 0;
    }
    return land(live.patient, host::store::find_patient_by_unique(database, patient));
  });
}

LABHOST_STORE_API int32_t FindPatientByPid(SampleStore* store, const char* pid_key) {
  return with_store(store, [&](SampleStore& live) {
    if (pid_key == nullptr) return kFailed;
    Connection& database = shared_connection();
    const std::string pid =
        host::store::key_to_utf8(database, host::store::key_text(pid_key, SAMPLE_STORE_PID_LENGTH));
    return land(live.patient, host::store::find_patient_by_pid(database, pid));
  });
}

LABHOST_STORE_API int32_t FirstPatient(SampleStore* store, int32_t order) {
  return move_patient(store, order, [](PatientOrder patient_order, const SampleStore&) {
    return host::store::first_patient(shared_connection(), patient_order);
  });
}

LABHOST_STORE_API int32_t NextPatient(SampleStore* store, int32_t order) {
  return step_patient(store, order, host::store::next_patient);
}

LABHOST_STORE_API int32_t PrevPatient(SampleStore* store, int32_t order) {
  return step_patient(store, order, host::store::prev_patient);
}

LABHOST_STORE_API int32_t LastPatient(SampleStore* store, int32_t order) {
  return move_patient(store, order, [](PatientOrder patient_order, const SampleStore&) {
    return host::store::last_patient(shared_connection(), patient_order);
  });
}

LABHOST_STORE_API int32_t SeekPatient(SampleStore* store, int32_t order, const char* key) {
  return move_patient(store, order, [key](PatientOrder patient_order, const SampleStore&) {
    if (key == nullptr) return std::optional<PatientRecord>();
    if (patient_order == PatientOrder::kPid) {
      Connection& database = shared_connection();
      const std::string pid =
          host::store::key_to_utf8(database, host::store::key_text(key, SAMPLE_STORE_PID_LENGTH));
      return host::store::seek_patient_by_pid(database, pid);
    }
    Connection& database = shared_connection();
    host::store::NameKey name = host::store::parse_name_key(key);
    name.last = host::store::key_to_utf8(database, name.last);
    name.first = host::store::key_to_utf8(database, name.first);
    name.initial = host::store::key_to_utf8(database, name.initial);
    return host::store::seek_patient_by_name(database, name);
  });
}

LABHOST_STORE_API int32_t GetPatientListCode(SampleStore* store, void* check_area) {
  (void)check_area;  // the caller's scratch area; this store needs none
  return with_store(
      store, [](SampleStore& live) { return live.patient ? live.patient->list_code : kListEnds; },
      kListEnds);
}

LABHOST_STORE_API int32_t GetPatientUnique(SampleStore* store, uint32_t* patient) {
  return with_store(store, [&](SampleStore& live) {
    if (patient == nullptr) return kFailed;
    *patient = live.patient ? live.patient->unique : 0;
    return live.patient ? 0 : kFailed;
  });
}

LABHOST_STORE_API int32_t GetPatientPid(SampleStore* store, char* text) {
  return patient_text(store, text, SAMPLE_STORE_PID_LENGTH, &PatientRecord::pid);
}

LABHOST_STORE_API int32_t GetPatientListText(SampleStore* store, char* text) {
  return patient_text(store, text, SAMPLE_STORE_LIST_TEXT_LENGTH, &PatientRecord::list_text);
}

LABHOST_STORE_API int32_t GetPatientLastName(SampleStore* store, char* text) {
  return patient_text(store, text, SAMPLE_STORE_NAME_LENGTH, &PatientRecord::last_name);
}

LABHOST_STORE_API int32_t GetPatientFirstName(SampleStore* store, char* text) {
  return patient_text(store, text, SAMPLE_STORE_NAME_LENGTH, &PatientRecord::first_name);
}

LABHOST_STORE_API int32_t GetPatientMiddleInitial(SampleStore* store, char* initial) {
  return patient_text(store, initial, 1, &PatientRecord::middle_initial);
}

LABHOST_STORE_API int32_t GetPatientBirthDate(SampleStore* store, int32_t* kind, uint32_t* date) {
  return with_store(store, [&](SampleStore& live) {
    if (kind == nullptr || date == nullptr) return kFailed;
    if (!live.patient) {
      *kind = 0;
      *date = 0;
      return kFailed;
    }
    // A date that cannot be read leaves the caller's cells as they were.
    if (!live.patient->birth_date) return kFailed;
    *kind = live.patient->birth_date_kind;
    *date = *live.patient->birth_date;
    return 0;
  });
}

LABHOST_STORE_API int32_t GetPatientSamples(SampleStore* store, uint32_t selector, int32_t one,
                                            uint32_t* samples, int32_t capacity) {
  (void)one;  // always 1 from the host; selects nothing here
  return with_store(store, [&](SampleStore& live) {
    if (capacity <= 0) return live.patient ? 0 : kFailed;
    if (samples == nullptr) return kFailed;
    if (!live.patient) {
      samples[0] = 0;
      return kFailed;
    }
    const std::span slots(samples, static_cast<std::size_t>(capacity));
    const std::size_t count = host::store::read_patient_samples(
        shared_connection(), live.patient->unique, selector == 1, slots);
    if (count < slots.size()) slots[count] = 0;
    return 0;
  });
}

LABHOST_STORE_API int32_t GetPatientVisits(SampleStore* store, void* visits, int32_t capacity) {
  return with_store(store, [&](SampleStore& live) {
    if (capacity <= 0) return live.patient ? 0 : kFailed;
    if (visits == nullptr) return kFailed;
    auto* entries = static_cast<unsigned char*>(visits);
    const auto slots = static_cast<std::size_t>(capacity);
    if (!live.patient) {
      std::memset(entries, 0, slots * VISIT_ENTRY_SIZE);
      return kFailed;
    }
    host::store::write_patient_visits(shared_connection(), live.patient->unique, entries, slots);
    return 0;
  });
}

// --- Samples.

LABHOST_STORE_API int32_t FindSampleByUnique(SampleStore* store, uint32_t sample) {
  return with_store(store, [&](SampleStore& live) {
    return land_sample(live, [sample](Connection& database, SampleRecord& into) {
      return host::store::find_sample_by_unique(database, sample, into);
    });
  });
}

LABHOST_STORE_API int32_t FindSampleById(SampleStore* store, const char* id_key) {
  return with_store(store, [&](SampleStore& live) {
    if (id_key == nullptr) return kFailed;
    Connection& database = shared_connection();
    const std::string id = host::store::key_to_utf8(
        database, host::store::key_text(id_key, SAMPLE_STORE_SAMPLE_ID_LENGTH));
    return land_sample(live, [&id](Connection& found_in, SampleRecord& into) {
      return host::store::find_sample_by_id(found_in, id, into);
    });
  });
}

LABHOST_STORE_API int32_t SeekSample(SampleStore* store, const char* id_key) {
  return with_store(store, [&](SampleStore& live) {
    if (id_key == nullptr) return kFailed;
    Connection& database = shared_connection();
    const std::string id = host::store::key_to_utf8(
        database, host::store::key_text(id_key, SAMPLE_STORE_SAMPLE_ID_LENGTH));
    return land_sample(live, [&id](Connection& found_in, SampleRecord& into) {
      return host::store::seek_sample(found_in, id, into);
    });
  });
}

LABHOST_STORE_API int32_t FirstSample(SampleStore* store) {
  return with_store(store,
                    [](SampleStore& live) { return land_sample(live, host::store::first_sample); });
}

LABHOST_STORE_API int32_t NextSample(SampleStore* store) {
  return with_store(store, [](SampleStore& live) {
    if (!live.sample) return kFailed;
    return land_sample(live, [&live](Connection& database, SampleRecord& into) {
      return host::store::next_sample(database, *live.sample, into);
    });
  });
}

LABHOST_STORE_API int32_t PrevSample(SampleStore* store) {
  return with_store(store, [](SampleStore& live) {
    if (!live.sample) return kFailed;
    return land_sample(live, [&live](Connection& database, SampleRecord& into) {
      return host::store::prev_sample(database, *live.sample, into);
    });
  });
}

LABHOST_STORE_API int32_t LastSample(SampleStore* store) {
  return with_store(store,
                    [](SampleStore& live) { return land_sample(live, host::store::last_sample); });
}

LABHOST_STORE_API int32_t GetSampleUnique(SampleStore* store, uint32_t* sample) {
  return sample_number(store, sample, [](const SampleRecord& record) { return record.unique; });
}

LABHOST_STORE_API int32_t GetSamplePatientUnique(SampleStore* store, uint32_t* patient) {
  return sample_number(store, patient,
                       [](const SampleRecord& record) { return record.patient_unique; });
}

LABHOST_STORE_API int32_t GetSampleDate(SampleStore* store, uint32_t* date) {
  return sample_number(store, date, [](const SampleRecord& record) { return record.sample_date; });
}

LABHOST_STORE_API int32_t GetSampleId(SampleStore* store, char* text) {
  return with_store(store, [&](SampleStore& live) {
    if (text == nullptr) return kFailed;
    host::store::write_host_padded(host::store::shared_host_text(), text,
                                   SAMPLE_STORE_SAMPLE_ID_LENGTH,
                                   live.sample ? live.sample->sample_id : "");
    return live.sample ? 0 : kFailed;
  });
}

LABHOST_STORE_API int32_t GetSampleState(SampleStore* store, uint8_t* state) {
  return sample_number(store, state, [](const SampleRecord& record) { return record.state; });
}

LABHOST_STORE_API int32_t GetSampleProcs(SampleStore* store, uint32_t* procs, int32_t capacity,
                                         int32_t select1, int32_t select2, int32_t select3,
                                         int32_t select4, int32_t select5, int32_t select6) {
  // The host's selectors choose among record kinds this store does not keep.
  (void)select1, (void)select2, (void)select3, (void)select4, (void)select5, (void)select6;
  return with_store(store, [&](SampleStore& live) {
    if (capacity <= 0) return live.sample ? 0 : kFailed;
    if (procs == nullptr) return kFailed;
    if (!live.sample) {
      procs[0] = 0;
      return kFailed;
    }
    const std::span slots(procs, static_cast<std::size_t>(capacity));
    const std::size_t count =
        host::store::read_sample_procs(shared_connection(), live.sample->unique, slots);
    if (count < slots.size()) slots[count] = 0;
    return 0;
  });
}

}  // extern "C"
