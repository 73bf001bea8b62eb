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
#define RECORD_MANAGER_CONTRACT(PROMISE)

#ifdef __cplusplus
}
#endif

#endif
