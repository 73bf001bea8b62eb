/* The host's sample store: patients, samples and visits. A handle has one
 * current patient and one current sample, each moved only by operations of its
 * own kind. Every operation but OpenSampleStore takes the handle first; all
 * answer 0 for success. Texts are blank-padded and unterminated. */
#ifndef HOSTAPI_SAMPLE_STORE_H
#define HOSTAPI_SAMPLE_STORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SampleStore SampleStore;

/* Widths of the texts the store writes; it never writes more. */
enum {
  SAMPLE_STORE_PID_LENGTH = 20,       /* GetPatientPid, and the PID key */
  SAMPLE_STORE_NAME_KEY_LENGTH = 40,  /* a name key for SeekPatient */
  SAMPLE_STORE_LIST_TEXT_LENGTH = 20, /* GetPatientListText */
  SAMPLE_STORE_NAME_LENGTH = 30,      /* GetPatientLastName, GetPatientFirstName */
  SAMPLE_STORE_SAMPLE_ID_LENGTH = 20, /* GetSampleId, and the sample-ID key */
  SAMPLE_STORE_LIST_CHECK_AREA = 20   /* bytes of GetPatientListCode's area */
};

/* Patient orders. */
enum { PATIENT_ORDER_PID = 0, PATIENT_ORDER_NAME = 1 };

/* GetPatientListCode answers. */
enum { PATIENT_LIST_SKIP = 0, PATIENT_LIST_SHOW = 7 };

/* VisitEntry, as GetPatientVisits writes it: 28 packed little-endian bytes. */
enum {
  VISIT_ENTRY_UNIQUE = 0, /* uint32, 0 marks an empty slot */
  VISIT_ENTRY_ID = 4,     /* 20 characters */
  VISIT_ENTRY_ID_LENGTH = 20,
  VISIT_ENTRY_DATE = 24, /* uint32 stored date, 0 = none */
  VISIT_ENTRY_SIZE = 28
};

/* 0: a usable handle was written. */
int32_t OpenSampleStore(SampleStore** handle);
int32_t CloseSampleStore(SampleStore* store);

/* Patients. A move that finds nothing leaves the current patient as it was. */
int32_t FindPatientByUnique(SampleStore* store, uint32_t patient);
int32_t FindPatientByPid(SampleStore* store, const char* pid_key);
int32_t FirstPatient(SampleStore* store, int32_t order);
int32_t NextPatient(SampleStore* store, int32_t order);
int32_t PrevPatient(SampleStore* store, int32_t order);
int32_t LastPatient(SampleStore* store, int32_t order);
/* Positions at the key's place in the order: a PID key (order 0) or a name key
 * (order 1). 0: positioned on a patient, who becomes current. */
int32_t SeekPatient(SampleStore* store, int32_t order, const char* key);
/* Whether the current patient is listed: PATIENT_LIST_SKIP, PATIENT_LIST_SHOW,
 * any other value ends the list. `check_area` is the caller's scratch area. */
int32_t GetPatientListCode(SampleStore* store, void* check_area);
int32_t GetPatientUnique(SampleStore* store, uint32_t* patient);
int32_t GetPatientPid(SampleStore* store, char* text);
int32_t GetPatientListText(SampleStore* store, char* text);
int32_t GetPatientLastName(SampleStore* store, char* text);
int32_t GetPatientFirstName(SampleStore* store, char* text);
int32_t GetPatientMiddleInitial(SampleStore* store, char* initial);
/* 0: the birth date was read; `kind` says which date style suits it. */
int32_t GetPatientBirthDate(SampleStore* store, int32_t* kind, uint32_t* date);
/* The current patient's samples from slot 0, a 0 after the last when fewer
 * than `capacity`. `selector` and `one` are the store's own selectors. */
int32_t GetPatientSamples(SampleStore* store, uint32_t selector, int32_t one, uint32_t* samples,
                          int32_t capacity);
/* Writes all `capacity` VisitEntry slots; unique 0 in the empty ones. */
int32_t GetPatientVisits(SampleStore* store, void* visits, int32_t capacity);

/* Samples, in sample-ID order. A move that finds nothing leaves the current
 * sample as it was. */
int32_t FindSampleByUnique(SampleStore* store, uint32_t sample);
int32_t FindSampleById(SampleStore* store, const char* id_key);
int32_t SeekSample(SampleStore* store, const char* id_key);
int32_t FirstSample(SampleStore* store);
int32_t NextSample(SampleStore* store);
int32_t PrevSample(SampleStore* store);
int32_t LastSample(SampleStore* store);
int32_t GetSampleUnique(SampleStore* store, uint32_t* sample);
int32_t GetSamplePatientUnique(SampleStore* store, uint32_t* patient);
int32_t GetSampleDate(SampleStore* store, uint32_t* date);
int32_t GetSampleId(SampleStore* store, char* text);
/* The state byte of a marked sample; every other value is an ordinary one. */
enum { SAMPLE_STATE_MARKED = 1 };

/* 0: the state byte was written; SAMPLE_STATE_MARKED marks a marked sample. */
int32_t GetSampleState(SampleStore* store, uint8_t* state);
/* The current sample's procedures, Procno in the low 16 bits, a 0 after the
 * last when fewer than `capacity`. The six selectors are the store's own;
 * a lookup's sample line asks with these two, every other selector 0. */
enum { SAMPLE_PROCS_LOOKUP_SELECT3 = -33, SAMPLE_PROCS_LOOKUP_SELECT6 = 1 };
int32_t GetSampleProcs(SampleStore* store, uint32_t* procs, int32_t capacity, int32_t select1,
                       int32_t select2, int32_t select3, int32_t select4, int32_t select5,
                       int32_t select6);

/* What the lookups rely on, one promise a row: the single source that
 * lablookup-hostcheck checks a host against and the documentation lists.
 *   PROMISE(id, operation, situation, expected, if_not)
 * `if_not` is the lookup behaviour that goes wrong when the host breaks it.
 * The test store these speak of is the one the documentation describes. */
#define SAMPLE_STORE_CONTRACT(PROMISE)                                                             \
  PROMISE(next_sample_at_end, "NextSample", "at the last sample",                                  \
          "a non-zero answer, the current sample kept", "the sample list may show a record twice") \
  PROMISE(seek_sample_past_end, "SeekSample", "with a key after the last sample ID",               \
          "0, the last sample current", "a sample ID typed past the end opens no list")            \
  PROMISE(sample_id_width, "GetSampleId", "on any sample",                                         \
          "0, all 20 bytes written, blank-padded", "sample lines show stray bytes after the ID")

#ifdef __cplusplus
}
#endif

#endif
