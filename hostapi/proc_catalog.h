/* The host's procedure catalogue: laboratory tests and panels of tests. Every
 * operation but OpenProcCatalog takes the handle first; all answer 0 for
 * success. */
#ifndef HOSTAPI_PROC_CATALOG_H
#define HOSTAPI_PROC_CATALOG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ProcCatalog ProcCatalog;

enum {
  PROC_TYPE_PANEL = 6,          /* GetProcType: a panel of member procedures */
  PROC_FLAG_CONFIDENTIAL = 0x4, /* GetProcFlags: the procedure is confidential */
  PROC_MNEMONIC_LENGTH = 8,     /* GetProcMnemonic writes 8 characters */
  PROC_PANEL_CAPACITY = 1000    /* member slots callers hand to GetPanelProcs */
};

/* 0: a usable handle was written. */
int32_t OpenProcCatalog(ProcCatalog** handle);
int32_t CloseProcCatalog(ProcCatalog* catalog);
/* 0: the procedure exists and is now current. */
int32_t FindProc(ProcCatalog* catalog, uint16_t procno);
int32_t GetProcType(ProcCatalog* catalog, int32_t* type);
int32_t GetProcFlags(ProcCatalog* catalog, uint32_t* flags);
/* The current panel's members from slot 0, at most `capacity`; slots it does
 * not fill keep what they held (callers clear them and read up to the first 0).
 * A panel with more members than `capacity` answers non-zero, or fills every
 * slot: a 0 answer with a slot left unfilled says the panel has no more
 * members. (The library takes a full list as possibly cut: see CheckConProc.) */
int32_t GetPanelProcs(ProcCatalog* catalog, uint16_t* members, int32_t capacity, int32_t one);
/* The current procedure's short code, blank-padded to 8 characters. */
int32_t GetProcMnemonic(ProcCatalog* catalog, char* mnemonic);

/* What the lookups rely on, one promise a row, as in sample_store.h. */
#define PROC_CATALOG_CONTRACT(PROMISE)                                                            \
  PROMISE(proc_catalog_open, "OpenProcCatalog", "with a handle to fill",                          \
          "0 and a non-null handle", "every procedure check fails, as for an unknown procedure")  \
  PROMISE(find_proc_unknown, "FindProc", "for a Procno the catalogue lacks", "a non-zero answer", \
          "an unknown procedure passes the confidentiality check as a real one")                  \
  PROMISE(proc_type_panel, "GetProcType", "on the panel and on a single test",                    \
          "0; type 6 (panel) for the panel only",                                                 \
          "a panel's members go unchecked, or a test is read as a panel")                         \
  PROMISE(proc_flags_confidential, "GetProcFlags", "on a confidential and a plain test",          \
          "0; flag 0x4 on the confidential test only",                                            \
          "confidential results are shown, or plain ones hidden")                                 \
  PROMISE(panel_members_from_slot_0, "GetPanelProcs", "on the panel of 2 members, 5 slots",       \
          "0, the members in slots 0 and 1, slots 2-4 untouched",                                 \
          "a member is missed, or a stray number is checked as one")                              \
  PROMISE(panel_members_past_capacity, "GetPanelProcs", "on the panel of 2 members, 1 slot",      \
          "a non-zero answer, or 0 with the first member in slot 0; nothing past slot 0 written", \
          "a confidential member left out is never checked and its panel is shown")               \
  PROMISE(proc_mnemonic_width, "GetProcMnemonic", "on a test",                                    \
          "0, exactly 8 bytes written, blank-padded",                                             \
          "sample lines show stray bytes after a mnemonic, or the stack is overrun")

#ifdef __cplusplus
}
#endif

#endif
