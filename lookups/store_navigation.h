// What the sample and patient sources share in moving the store: the
// direction of a request, and where the source left the store, so that the
// reference record is found again before a step only when needed.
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

// The record the store is on: the one the source delivered or found last,
// or unknown after a request that delivered nothing. A failed move may leave
// the store on a record it passed over, or anywhere, so stepping on from
// there could deliver a record the list already shows.
class StorePosition {
 public:
  void delivered(uint32_t unique) {
    unique_ = unique;
    known_ = true;
  }
  void lost() { known_ = false; }

  // Before NAV_NEXT and NAV_PREV: puts the store back on `reference` unless
  // it is known to be there. false: the reference is gone.
  bool back_on(SampleStore* store, FindByUnique find, uint32_t reference) {
    if (known_ && reference == unique_) return true;
    if (find(store, reference) != 0) return false;
    delivered(reference);
    return true;
  }

 private:
  uint32_t unique_ = 0;
  bool known_ = false;
};

}  // namespace lookups

#endif
