/* The host's common services: the working-context id, the technician file's
 * location and the trace log. */
#ifndef HOSTAPI_COMMON_SERVICES_H
#define HOSTAPI_COMMON_SERVICES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Identifies the current working context; the same context, the same number. */
uint32_t CurrentContextId(void);
/* A text naming the technician file, for the record manager's open. */
const char* GetFilePath(void);
/* Writes one line to the host's trace log; the result is not examined. */
int32_t TraceLine(const char* tag, const char* text);

/* What the lookups rely on, one promise a row, as in sample_store.h. */
#define COMMON_SERVICES_CONTRACT(PROMISE)                                                    \
  PROMISE(context_id_stable, "CurrentContextId", "asked twice", "the same number",           \
          "a remembered selection is written under one key and read under another")          \
  PROMISE(file_path_text, "GetFilePath", "for the record manager's open", "a non-null text", \
          "the technician file cannot be opened")

#ifdef __cplusplus
}
#endif

#endif
