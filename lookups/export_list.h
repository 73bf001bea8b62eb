/* The library's exports by name, as one X-macro: what include/lablookup.h
 * declares with LABLOOKUP_API, lookups/exports.map lets out and
 * debian/liblablookup0.symbols records; tests/library checks the four agree. */
#ifndef LOOKUPS_EXPORT_LIST_H
#define LOOKUPS_EXPORT_LIST_H

/* X(name) once per export, in the header's order. Header-only and plain C,
 * so that a host program that loads the library by name may take its list
 * from here (labdesk's loader does). */
#define LABLOOKUP_EXPORT_LIST(X) \
  X(lookup_sample)               \
  X(lookup_patient_name)         \
  X(lookup_patient_PID)          \
  X(lookup_patient_sample)       \
  X(lookup_patient_visit)        \
  X(SetConCheckInfo)             \
  X(GetConCheckError)            \
  X(CheckConProc)                \
  X(ScreenProcList)              \
  X(ModifyResultRecord)

#endif
