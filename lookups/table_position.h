// The position of a record source over a table the lookup built in memory
// (the visit lookup's and the patient sample lookup's): a slot index that
// each request moves.
#ifndef LOOKUPS_TABLE_POSITION_H
#define LOOKUPS_TABLE_POSITION_H

#include <cstdint>

#include "picklist/pick_list.h"

namespace lookups {

// NAV_FIRST: slot 0; NAV_NEXT / NAV_PREV: one slot on or back (back from 0
// wraps out of range); NAV_LAST: the last slot of `slots` for which
// `empty(slot)` is false, or slot 0. Any other request leaves it.
template <typename Empty>
void move_table_position(uint32_t& position, uint32_t op, uint32_t slots, Empty empty) {
  switch (op) {
    case picklist::NAV_FIRST:
      position = 0;
      break;
    case picklist::NAV_NEXT:
      ++position;
      break;
    case picklist::NAV_PREV:
      --position;
      break;
    case picklist::NAV_LAST:
      position = slots - 1;
      while (position > 0 && empty(position)) --position;
      break;
    default:
      break;
  }
}

}  // namespace lookups

#endif
