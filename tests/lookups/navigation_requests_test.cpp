// How the record sources answer each navigation request: the in-memory
// tables' position moves, and a request the pick list never makes delivers
// nothing and touches no store.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "fixture/host_test.h"
#include "lookups/patient_lookup.h"
#include "lookups/sample_lookup.h"
#include "lookups/table_position.h"

namespace {

// Pairs a navigation request with a starting slot and the slot it must lead to, in a table of 10
// slots of which some may be empty. The first test runs such rows through the position move alone,
// without a host. The second sends unknown requests to the sample and patient sources and expects
// 0 and an untouched host.
struct Move {
  const char* name;
  uint32_t op;
  uint32_t from;
  std::set<uint32_t> empty_slots;  // of 10
  uint32_t to;
};

TEST(TablePosition, EachRequestMovesThePositionItsOwnWay) {
  const Move moves[] = {
      {"first", picklist::NAV_FIRST, 5, {}, 0},
      {"next", picklist::NAV_NEXT, 5, {}, 6},
      {"previous", picklist::NAV_PREV, 5, {}, 4},
      {"previous from the first wraps out of range", picklist::NAV_PREV, 0, {}, UINT32_MAX},
      {"last skips the empty tail", picklist::NAV_LAST, 2, {6, 7, 8, 9}, 5},
      {"last of an empty table is slot 0",
       picklist::NAV_LAST,
       4,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       0},
      {"an unknown request leaves it", 4, 7, {}, 7},
      {"a high unknown request leaves it", UINT32_MAX, 7, {}, 7},
  };
  for (const Move& m : moves) {
    uint32_t position = m.from;
    // The position is changed in place. With slots 6 to 9 empty, NAV_LAST passes over them and
    // stops at 5, wherever it started.
    lookups::move_table_position(position, m.op, 10,
                                 [&](uint32_t slot) { return m.empty_slots.count(slot) != 0; });
    EXPECT_EQ(position, m.to) << m.name;
  }
}

class UnknownRequest : public fixture::HostTest {};

TEST_F(UnknownRequest, StoreSourcesDeliverNothingAndCallNoHost) {
  for (const uint32_t op : {4u, 0x100u, UINT32_MAX}) {
    EXPECT_EQ(lookups::SampleSource(op), 0) << op;
    EXPECT_EQ(lookups::PatientSource(op), 0) << op;
  }
  // One log covers both sources and all three requests, so a single host call from any of them
  // fails here.
  EXPECT_TRUE(calls().log().empty());
}

}  // namespace
