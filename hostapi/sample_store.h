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
  PROMISE(first_last_sample, "FirstSample, LastSample", "on the test store",                       \
          "0, sample 2600000001 current, then 0, 2600000005 current",                              \
          "the sample list starts or ends on a wrong record")                                      \
  PROMISE(sample_step, "NextSample, PrevSample", "from sample 2600000003",                         \
          "NextSample 0, 2600000004 current; PrevSample 0, 2600000002 current",                    \
          "the sample list skips or repeats records when scrolled")                                \
  PROMISE(next_sample_at_end, "NextSample", "at the last sample",                                  \
          "a non-zero answer, the current sample kept", "the sample list may show a record twice") \
  PROMISE(prev_sample_at_start, "PrevSample", "at the first sample",                               \
          "a non-zero answer, the current sample kept", "the sample list may show a record twice") \
  PROMISE(sample_step_after_failed_move, "PrevSample, NextSample",                                 \
          "after a failed NextSample at the last, a failed PrevSample at the first",               \
          "PrevSample: 0, 2600000004 current; NextSample: 0, 2600000002 current",                  \
          "scrolling back from an end of the sample list skips or repeats a record")               \
  PROMISE(seek_sample_at_or_after, "SeekSample", "with a key at, between or before sample IDs",    \
          "0, the first sample at or after the key current",                                       \
          "a typed sample ID opens the list on a wrong record")                                    \
  PROMISE(seek_sample_past_end, "SeekSample", "with a key after the last sample ID",               \
          "0, the last sample current", "a sample ID typed past the end opens no list")            \
  PROMISE(find_sample, "FindSampleByUnique, FindSampleById",                                       \
          "with a stored unique, an exact stored ID", "0, that sample current",                    \
          "a chosen or typed sample is not found, or the wrong one is")                            \
  PROMISE(find_sample_unknown, "FindSampleByUnique, FindSampleById",                               \
          "with an unknown unique or ID", "a non-zero answer, the current sample kept",            \
          "an unknown sample ID is taken for the nearest one")                                     \
  PROMISE(first_last_patient, "FirstPatient, LastPatient", "in PID and in name order",             \
          "0, PIDs 00000001 and 00000005; by name BAKER BETTY and ZIMMER ZOE",                     \
          "the patient list starts or ends on a wrong record")                                     \
  PROMISE(patient_step, "NextPatient, PrevPatient",                                                \
          "from the third of each order: 00000003 by PID, MILLER MAX by name",                     \
          "0, one step in that order: 00000004, 00000002; WHITE WALTER, MILLER MARY",              \
          "the patient list skips or repeats records when scrolled")                               \
  PROMISE(patient_move_at_ends, "NextPatient, PrevPatient",                                        \
          "at the last and at the first patient, each order",                                      \
          "a non-zero answer, the current patient kept",                                           \
          "the patient list may show a record twice")                                              \
  PROMISE(patient_step_after_failed_move, "PrevPatient, NextPatient",                              \
          "after a failed move at either end, each order",                                         \
          "0, the one before the last, the one after the first",                                   \
          "scrolling back from an end of the patient list skips or repeats a record")              \
  PROMISE(seek_patient_by_pid, "SeekPatient",                                                      \
          "in PID order, a key at, between, before, past the PIDs",                                \
          "0, the first patient at or after the key; past the end, the last",                      \
          "a typed PID opens the patient list on a wrong record or none")                          \
  PROMISE(seek_patient_by_name, "SeekPatient",                                                     \
          "in name order, with the keys MILLER; MILLER, MAX; ZZZ",                                 \
          "0, MILLER MARY, MILLER MAX, and the last by name (ZIMMER ZOE)",                         \
          "a typed name opens the patient list on a wrong record or none")                         \
  PROMISE(find_patient, "FindPatientByUnique, FindPatientByPid",                                   \
          "with a stored unique, an exact stored PID",                                             \
          "0, that patient current, GetPatientUnique its unique",                                  \
          "a chosen or typed patient is not found, or the wrong one is")                           \
  PROMISE(find_patient_unknown, "FindPatientByUnique, FindPatientByPid",                           \
          "with an unknown unique or PID", "a non-zero answer, the current patient kept",          \
          "an unknown PID is taken for the nearest patient")                                       \
  PROMISE(patient_list_code, "GetPatientListCode",                                                 \
          "on a listed patient and on the merged 00000003",                                        \
          "PATIENT_LIST_SHOW (7), then PATIENT_LIST_SKIP (0)",                                     \
          "merged records are listed, or listed ones passed over or the list ended")               \
  PROMISE(patient_pid_width, "GetPatientPid", "on patient 00000001",                               \
          "0, all 20 bytes written, blank-padded, no more",                                        \
          "patient lines show stray bytes, or the line after the PID is overwritten")              \
  PROMISE(list_text_width, "GetPatientListText", "on 00000003 and on 00000001",                    \
          "0, all 20 bytes written, blank-padded, no more",                                        \
          "patient lines show stray bytes or overwrite the birth date")                            \
  PROMISE(name_width, "GetPatientLastName, GetPatientFirstName", "on patient 00000004",            \
          "0, all 30 bytes written, blank-padded, no more",                                        \
          "names show stray bytes or overwrite the line after them")                               \
  PROMISE(middle_initial_width, "GetPatientMiddleInitial", "on 00000004 and on 00000002 (none)",   \
          "0, one byte written: M, then a blank",                                                  \
          "a name shows a stray initial, or the byte after it is overwritten")                     \
  PROMISE(sample_id_width, "GetSampleId", "on any sample",                                         \
          "0, all 20 bytes written, blank-padded", "sample lines show stray bytes after the ID")   \
  PROMISE(birth_date_read, "GetPatientBirthDate", "on patient 00000004",                           \
          "0, the kind and a non-zero date written",                                               \
          "a patient line shows no birth date, or a stale one")                                    \
  PROMISE(birth_date_none, "GetPatientBirthDate", "on patient 00000002, who has none",             \
          "a non-zero answer", "a patient without a birth date shows a made-up one")               \
  PROMISE(patient_samples_list, "GetPatientSamples",                                               \
          "with room to spare, for 00000001 and 00000002 (none)",                                  \
          "0, each of the patient's samples once, then a 0",                                       \
          "a patient's sample list misses or repeats samples, or shows another patient's")         \
  PROMISE(patient_samples_capacity, "GetPatientSamples",                                           \
          "for 00000004 (3 samples) with capacity 2",                                              \
          "0, 2 of the patient's samples, nothing beyond the capacity",                            \
          "the lookup's memory after its sample list is overwritten")                              \
  PROMISE(patient_visits_slots, "GetPatientVisits", "for 00000001 (1 visit) with capacity 3",      \
          "0, visit 21 (ID, date) in slot 0, unique 0 in the others",                              \
          "a visit list shows empty or stale entries")                                             \
  PROMISE(patient_visits_capacity, "GetPatientVisits", "for 00000004 (5 visits) with capacity 3",  \
          "0, 3 of the patient's visits, nothing beyond the capacity",                             \
          "the lookup's memory after its visit list is overwritten")                               \
  PROMISE(sample_procs_list, "GetSampleProcs",                                                     \
          "with room to spare, for 2600000001 and 2600000004 (none)",                              \
          "0, Procnos 101, 102 in order then a 0; a 0 first",                                      \
          "sample lines show wrong or stale procedures")                                           \
  PROMISE(sample_procs_capacity, "GetSampleProcs",                                                 \
          "for 2600000005 (3 procedures) with capacity 2",                                         \
          "0, Procnos 101, 103, nothing beyond the capacity",                                      \
          "the lookup's memory after a sample's procedures is overwritten")                        \
  PROMISE(sample_state_marked, "GetSampleState", "on each sample",                                 \
          "0; SAMPLE_STATE_MARKED (1) for 2600000002 only",                                        \
          "marked samples are listed as ordinary, or ordinary ones passed over")                   \
  PROMISE(sample_patient_unique, "GetSamplePatientUnique", "on each sample",                       \
          "0, its patient: 4 for 2600000002",                                                      \
          "sample lines name another patient, or the wrong patient is remembered")                 \
  PROMISE(sample_date_order, "GetSampleDate", "on each sample, in ID order",                       \
          "0, non-zero dates, each later than the one before",                                     \
          "a patient's samples are listed out of date order")                                      \
  PROMISE(moves_kept_apart, "FindPatientByUnique, NextPatient", "with sample 2600000003 current",  \
          "the current sample kept", "the sample list jumps after showing a patient's name")

#ifdef __cplusplus
}
#endif

#endif
