/* The host's record manager, through which the technician file is read. A
 * read places the record in the area last set with SetRecordBuffer. */
#ifndef HOSTAPI_RECORD_MANAGER_H
#define HOSTAPI_RECORD_MANAGER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  RECORD_OPEN = 0,      /* key: the file location text, key number 0 */
  RECORD_CLOSE = 1,     /* key: a scratch area, key number 0 */
  RECORD_GET_EQUAL = 5, /* key: the technician code (4 characters), key number 1 */
  RECORD_TECH_CODE_KEY = 1
};

/* The technician file's records: 48 bytes, of which the flag word at 42 is read. */
enum {
  TECHNICIAN_RECORD_SIZE = 48,
  TECHNICIAN_RECORD_FLAGS = 42,              /* uint32, little-endian */
  TECHNICIAN_CONFIDENTIAL_RIGHT = 0x20000000 /* may see confidential procedures */
};

/* 0: success. */
int32_t RecordCall(int32_t operation, const void* key, int32_t key_number);
/* Later reads place their record in `area` (TECHNICIAN_RECORD_SIZE bytes). */
int32_t SetRecordBuffer(void* area);
/* Writes the area currently set, so that a borrower can set it back. */
int32_t GetRecordBuffer(void** area);

/* What the lookups rely on, one promise a row, as in sample_store.h. */
#define RECORD_MANAGER_CONTRACT(PROMISE)                                                    \
  PROMISE(record_open, "RecordCall", "open (0) with GetFilePath's text", "0",               \
          "the technician's right cannot be read: every check fails")                       \
  PROMISE(record_get_equal, "RecordCall", "get-equal (5) for a technician of the store",    \
          "0, the record in the area set, its flag word at 42, nothing past 48 bytes",      \
          "the right is read from the wrong bytes, or past the area")                       \
  PROMISE(record_get_unknown, "RecordCall", "get-equal (5) for a code the file lacks",      \
          "a non-zero answer", "an unknown technician is given the last record's right")    \
  PROMISE(record_buffer_answer, "GetRecordBuffer", "after SetRecordBuffer", "the area set", \
          "the host's own record area is not set back after a borrowed read")

#ifdef __cplusplus
}
#endif

#endif
