/* A lookup library that exports only lookup_sample: what the loader must
 * refuse, naming every other export of the list. */
#include "lablookup.h"

LABLOOKUP_API uint32_t lookup_sample(const void* context, int32_t include_marked,
                                     const char* typed_text, int32_t typed_length,
                                     int32_t search_first) {
  (void)context;
  (void)include_marked;
  (void)typed_text;
  (void)typed_length;
  (void)search_first;
  return 0;
}
