/* The lookup library's public C interface: the five lookups a host calls from
 * its data-entry screens, the confidentiality operations, and the byte layout
 * of the host records the library reads. */
#ifndef LABLOOKUP_H
#define LABLOOKUP_H

#include <stdint.h>

/* Windows: exported by the DLL, imported by its users; LABLOOKUP_STATIC
 * for code linked with the library's objects themselves (its unit tests). */
#if defined(_WIN32)
#if defined(LABLOOKUP_BUILDING)
#define LABLOOKUP_API __declspec(dllexport)
#elif defined(LABLOOKUP_STATIC)
#define LABLOOKUP_API
#else
#define LABLOOKUP_API __declspec(dllimport)
#endif
#else
#define LABLOOKUP_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------
 * Host records. They belong to the host, are packed and little-endian, and
 * are read at these byte offsets only; the library reads no other byte.
 *
 * A pointer field holds a pointer of the host process: 4 bytes in a 32-bit
 * process, 8 bytes in a 64-bit one. The offsets are the same in both, and the
 * 8-byte fields at 8, 24, 40 and 52 do not overlap, so a 64-bit host lays the
 * record out as a 32-bit one would and only makes the pointer fields wider.
 * ------------------------------------------------------------------------- */

/* LookupContext: the first argument of every lookup. */
#define LABLOOKUP_CONTEXT_ATTRIBUTES 8       /* pointer to the DisplayAttributes */
#define LABLOOKUP_CONTEXT_OPERATOR_RECORD 24 /* pointer to the OperatorRecord */
#define LABLOOKUP_CONTEXT_MESSAGE_WINDOW 40  /* text-screen window whose prompt shows messages */
#define LABLOOKUP_CONTEXT_MESSAGE_TEXT 52    /* pointer to a lablookup_message_text function */
/* Bytes a LookupContext must hold for the library to read it. */
#define LABLOOKUP_CONTEXT_SIZE (LABLOOKUP_CONTEXT_MESSAGE_TEXT + sizeof(void*))

/* DisplayAttributes: no alignment; the 16-bit tones stand at offsets 5 and 8. */
#define LABLOOKUP_ATTR_ALERT1_ON 4      /* byte: non-zero, alert kind 1 sounds a tone */
#define LABLOOKUP_ATTR_ALERT1_TONE 5    /* signed 16-bit tone of alert kind 1 */
#define LABLOOKUP_ATTR_ALERT2_ON 7      /* byte: non-zero, alert kind 2 sounds a tone */
#define LABLOOKUP_ATTR_ALERT2_TONE 8    /* signed 16-bit tone of alert kind 2 */
#define LABLOOKUP_ATTR_PICK_COLOUR_1 28 /* pick list lines and frame */
#define LABLOOKUP_ATTR_PICK_COLOUR_4 29 /* pick list current line */
#define LABLOOKUP_ATTR_PICK_COLOUR_3 31 /* pick list prompt line; byte 30 is not used */
#define LABLOOKUP_ATTR_SIZE 32

/* OperatorRecord. The technician code names whose rights the confidentiality
 * rules apply. 4 blanks mean no technician: where no site decides either,
 * such a context sees every confidential procedure, so a host must pass
 * blanks only for a context that may see everything. */
#define LABLOOKUP_OPERATOR_TECH_CODE 44 /* 4 characters, no terminator; 4 blanks = none */
#define LABLOOKUP_OPERATOR_TECH_CODE_LENGTH 4
#define LABLOOKUP_OPERATOR_SIZE 48

/* ResultRecord: the record ModifyResultRecord filters in place. 8 bytes of
 * the host's, a 16-bit entry count, then that many 15-byte entries, each
 * opening with its 16-bit Procno; an entry's other 13 bytes are the host's
 * and move with it. The count is trusted: the record must hold
 * LABLOOKUP_RESULT_ENTRIES + LABLOOKUP_RESULT_ENTRY_SIZE * count bytes. A
 * Procno 0 ends the walk. A removal moves the entries behind it forward and
 * zeroes each slot it frees, from the new count to the old; bytes behind the
 * old count are never touched. */
#define LABLOOKUP_RESULT_COUNT 8        /* uint16: the number of entries */
#define LABLOOKUP_RESULT_ENTRIES 10     /* the first entry */
#define LABLOOKUP_RESULT_ENTRY_SIZE 15  /* bytes of an entry */
#define LABLOOKUP_RESULT_ENTRY_PROCNO 0 /* uint16 in an entry: its Procno */

/* The host function at LABLOOKUP_CONTEXT_MESSAGE_TEXT: copies the text of the
 * host message `index` (counted from 0) into `buffer` as a NUL-terminated
 * text that fits `capacity` characters. Its result is not used. */
typedef int32_t (*lablookup_message_text)(int32_t index, char* buffer, int32_t capacity);

/* ---------------------------------------------------------------------------
 * Lookups. Each returns the chosen record's unique id, or 0 when nothing was
 * chosen or found. `context` points to the caller's LookupContext.
 * ------------------------------------------------------------------------- */

/* The library's version: the major number changes with the exports or the
 * record layouts, the minor with added behaviour, the patch with mends. */
#define LABLOOKUP_VERSION_MAJOR 0
#define LABLOOKUP_VERSION_MINOR 2
#define LABLOOKUP_VERSION_PATCH 0

/* One lookup runs at a time: a lookup called while another runs (from the
 * message function, or from a host library the lookup calls) returns 0 at
 * once and touches no store, screen or setting. */

/* The id lookup_patient_sample returns for its "new sample" line. */
#define LABLOOKUP_NEW_SAMPLE_UNIQUE 0xFFFFFFFFu

/* The modes of lookup_patient_sample; any other value lists as mode 0. */
#define LABLOOKUP_MODE_LIST 0            /* the patient's samples, as a list */
#define LABLOOKUP_MODE_SINGLE_AT_ONCE 1  /* exactly one sample: returned without a list */
#define LABLOOKUP_MODE_WITH_NEW_SAMPLE 2 /* the new-sample line first, even with no samples */

LABLOOKUP_API uint32_t lookup_sample(const void* context, int32_t include_marked,
                                     const char* typed_text, int32_t typed_length,
                                     int32_t search_first);
LABLOOKUP_API uint32_t lookup_patient_name(const void* context, const char* typed_text,
                                           int32_t typed_length);
LABLOOKUP_API uint32_t lookup_patient_PID(const void* context, const char* typed_text,
                                          int32_t typed_length, int32_t search_first);
LABLOOKUP_API uint32_t lookup_patient_sample(const void* context, uint32_t patient,
                                             uint32_t sample_selector, int32_t mode);
LABLOOKUP_API uint32_t lookup_patient_visit(const void* context, uint32_t patient);

/* ---------------------------------------------------------------------------
 * Confidentiality. Operations answer 0 on failure and leave the reason in the
 * text GetConCheckError returns.
 * ------------------------------------------------------------------------- */

struct SiteDirectory;
struct ProcCatalog;

/* Results of the confidentiality operations. */
#define LABLOOKUP_CONTEXT_FAILED 0    /* SetConCheckInfo: the reason is in GetConCheckError */
#define LABLOOKUP_SEES_EVERYTHING 1   /* SetConCheckInfo: no procedure needs checking */
#define LABLOOKUP_CHECK_EACH_PROC 2   /* SetConCheckInfo: classify each procedure */
#define LABLOOKUP_CHECK_FAILED 0      /* CheckConProc: the reason is in GetConCheckError */
#define LABLOOKUP_PROC_CONFIDENTIAL 1 /* CheckConProc: may not be shown */
#define LABLOOKUP_PROC_MAY_BE_SHOWN 2 /* CheckConProc */
#define LABLOOKUP_LIST_SCREENED 0     /* ScreenProcList: what may not be shown is gone */
#define LABLOOKUP_LIST_REFUSED 1      /* ScreenProcList: the list must not be shown */
#define LABLOOKUP_FILTER_FAILED 0     /* ModifyResultRecord: the reason is in GetConCheckError */
#define LABLOOKUP_FILTERED 3          /* ModifyResultRecord: nothing left that may not be seen */

/* Establishes the site's and the technician's right to see confidential
 * procedures: LABLOOKUP_CONTEXT_FAILED, LABLOOKUP_SEES_EVERYTHING or
 * LABLOOKUP_CHECK_EACH_PROC. Only the low byte of the two flags counts. */
LABLOOKUP_API int32_t SetConCheckInfo(uint32_t sites_unique, const char* tech_code,
                                      struct SiteDirectory* site_handle, int32_t tech_file_open,
                                      int32_t trace);
/* The last failure's text; never null, owned by the library. */
LABLOOKUP_API const char* GetConCheckError(void);
/* LABLOOKUP_CHECK_FAILED, LABLOOKUP_PROC_CONFIDENTIAL or
 * LABLOOKUP_PROC_MAY_BE_SHOWN. A panel is confidential when a member is, or
 * when its members fill all 1000 slots handed to GetPanelProcs (the list may
 * have been cut). `catalog` may be null. */
LABLOOKUP_API int32_t CheckConProc(int32_t procno, struct ProcCatalog* catalog);
/* Removes from a list of 32-bit entries (Procno in the low 16 bits) what may
 * not be shown: LABLOOKUP_LIST_SCREENED or LABLOOKUP_LIST_REFUSED. `message`
 * holds at least 45 bytes. */
LABLOOKUP_API int32_t ScreenProcList(uint32_t* list, int32_t capacity, struct ProcCatalog* catalog,
                                     char* message, int32_t final_report, int32_t panel_mode);
/* Removes from a ResultRecord, in place, what may not be seen:
 * LABLOOKUP_FILTER_FAILED or LABLOOKUP_FILTERED. */
LABLOOKUP_API int32_t ModifyResultRecord(void* result_record, struct ProcCatalog* catalog);

#ifdef __cplusplus
}
#endif

#endif
