/* The public header, the host interface headers and the export list are
 * plain C: a host written in C includes them as they stand. */
#include "lablookup.h"
#include "lookups/export_list.h"

#include "hostapi/common_services.h"
#include "hostapi/date_format.h"
#include "hostapi/proc_catalog.h"
#include "hostapi/record_manager.h"
#include "hostapi/sample_store.h"
#include "hostapi/settings_store.h"
#include "hostapi/site_directory.h"
#include "hostapi/text_screen.h"

/* The export list expands in C, to names the public header declares. */
#define EXPORT_IS_DECLARED(name) typedef char name##_is_declared[sizeof(&name) != 0 ? 1 : -1];
LABLOOKUP_EXPORT_LIST(EXPORT_IS_DECLARED)

/* A 64-bit host's LookupContext is wider only in its pointer fields. */
typedef char context_holds_last_pointer[LABLOOKUP_CONTEXT_SIZE == 52 + sizeof(void*) ? 1 : -1];

int headers_as_c_message_offset(void) {
  return LABLOOKUP_CONTEXT_MESSAGE_TEXT;
}
