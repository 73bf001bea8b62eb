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
 * stored. After a non-zero answer for a sample's entry, the sample lookup
 * does not write its patient's, so the two name one choice. */
int32_t WriteSetting(const char* key, const char* value);

/* What the lookups rely on, one promise a row, as in sample_store.h. */
#define SETTINGS_STORE_CONTRACT(PROMISE)

#ifdef __cplusplus
}
#endif

#endif
