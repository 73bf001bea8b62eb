// What the sample and patient sources share in moving the store: the
// direction of a request, and finding the reference record again before a
// step, only when it is not the record the source delivered last.
#ifndef LOOKUPS_STORE_NAVIGATION_H
#define LOOKUPS_STORE_NAVIGATION_H

#include <cstdint>

#include "hostapi/sample_store.h"
#include "picklist/pick_list.h"

namespace lookups {

// NAV_FIRST and NAV_NEXT move forward through the list, NAV_PREV and
// NAV_LAST backward: records passed over are passed in that direction.
inline bool moves_forward(uint32_t op) {
  return op == picklist::NAV_FIRST || op == picklist::NAV_NEXT;
}

using FindByUnique = int32_t (*)(SampleStore*, uint32_t);

// Before NAV_NEXT and NAV_PREV: puts the store back on the reference record
// `reference` unless it is `current`, the record delivered last, from which
// the store's own position continues. false: the reference is gone.
inline bool back_on_reference(SampleStore* store, FindByUnique find, uint32_t reference,
                              uint32_t& current) {
  if (reference == current) return true;
  if (find(store, reference) != 0) return false;
  current = reference;
  return true;
}

}  // namespace lookups

#endif
