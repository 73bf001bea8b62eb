/* The host's settings store: the configured ID formats and key/value
 * settings that outlast a call (the remembered selections). */
#ifndef HOSTAPI_SETTINGS_STORE_H
#define HOSTAPI_SETTINGS_STORE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  SETTINGS_VALUE_CAPACITY = 80, /* ReadSetting's buffer, terminator included */
  ID_JUSTIFY_BLANKS = 1,        /* right-justified, blank-filled */
  ID_JUSTIFY_NONE = 3           /* left as typed; any other value: zero-filled */
};

/* Fills all four cells: widths as integers, justifications in the low byte.
 * The result is not examined. */
int32_t GetIdFormats(int32_t* patient_width, int32_t* patient_justification, int32_t* sample_width,
                     int32_t* sample_justification);
/* 0: a value is stored under `key`; `value` (SETTINGS_VALUE_CAPACITY bytes)
 * then holds it as a terminated text, cut to fit. */
int32_t ReadSetting(const char* key, char* value);
/* Stores `value` under `key`, replacing any earlier value; 0 when it was
 * stored. A chosen sample is remembered with its patient: after a non-zero
 * answer for the sample's entry the patient's is not written, and after one
 * for the patient's the sample's entry is written back as ReadSetting gave
 * it before, or as an empty value where there was none, which the lookups
 * read as no remembered sample. */
int32_t WriteSetting(const char* key, const char* value);

/* What the lookups rely on, one promise a row, as in sample_store.h. */
#define SETTINGS_STORE_CONTRACT(PROMISE)                                                         \
  PROMISE(id_formats, "GetIdFormats", "on the test store",                                       \
          "patient 8 wide, zero-filled (0); sample 10 wide, as typed (3)",                       \
          "typed IDs are padded wrongly and not found")                                          \
  PROMISE(read_setting_unwritten, "ReadSetting", "for a key never written",                      \
          "a non-zero answer, the buffer untouched",                                             \
          "a lookup opens on a stray remembered record")                                         \
  PROMISE(setting_round_trip, "WriteSetting, ReadSetting", "a short value",                      \
          "0 both times, the value read back, terminated", "the remembered selection is lost")   \
  PROMISE(setting_replaced, "WriteSetting", "twice under one key", "the second value read back", \
          "the lookup opens on an older selection")                                              \
  PROMISE(setting_cut, "ReadSetting", "of a value of 100 characters",                            \
          "0, its first 79 characters and a terminator, nothing past 80 bytes",                  \
          "the lookup's buffer is overrun")                                                      \
  PROMISE(setting_emptied, "WriteSetting, ReadSetting", "an empty value over an earlier one",    \
          "0 for the write; then an empty text, or a non-zero answer",                           \
          "a sample whose patient's entry was refused stays remembered beside an earlier patient")

#ifdef __cplusplus
}
#endif

#endif
