// lookup_patient_visit and its record source over the visit table that one
// GetPatientVisits call fills; the store is not asked again while the list runs.
#include "lookups/visit_lookup.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/host_handle.h"
#include "common/host_record.h"
#include "lookups/caller_context.h"
#include "lookups/line_dates.h"
#include "lookups/lookup_layout.h"
#include "lookups/messages.h"
#include "lookups/table_position.h"
#include "picklist/pick_list.h"

namespace lookups {
namespace {

constexpr uint32_t kVisitSlots = 20;

// A line: the visit ID, a blank, the date; in a window at a fixed column.
struct VisitLine {
  static constexpr int32_t kWindowColumn = 23;
  static constexpr int32_t kIdWidth = VISIT_ENTRY_ID_LENGTH;
  static constexpr int32_t kDate = kIdWidth + 1;
  static constexpr int32_t kDataWidth = kDate + DATE_WIDTH_SHORT;
};
static_assert(VisitLine::kDataWidth <= kLookupLineLength);
static_assert(VisitLine::kWindowColumn + VisitLine::kDataWidth <= picklist::kWindowSpan);
constexpr char kNoVisits[] = " No visit IDees for patient ";

struct VisitLookupState {
  std::array<unsigned char, std::size_t{kVisitSlots} * VISIT_ENTRY_SIZE> visits{};
  uint32_t position = 0;  // the pick list's id variable: a slot of the table
  char line[kLookupLineLength] = {};
};
VisitLookupState state;

const unsigned char* entry_at(uint32_t slot) {
  return state.visits.data() + std::size_t{slot} * VISIT_ENTRY_SIZE;
}

uint32_t unique_at(uint32_t slot) {
  return common::read_u32le(entry_at(slot), VISIT_ENTRY_UNIQUE);
}

bool filled(uint32_t slot) {
  return slot < kVisitSlots && unique_at(slot) != 0;
}

void fill_line(uint32_t slot) {
  const unsigned char* visit = entry_at(slot);
  std::memcpy(state.line, visit + VISIT_ENTRY_ID, VisitLine::kIdWidth);
  state.line[VisitLine::kIdWidth] = ' ';
  write_short_date(state.line + VisitLine::kDate, common::read_u32le(visit, VISIT_ENTRY_DATE));
}

}  // namespace

int32_t VisitSource(uint32_t op) {
  uint32_t& position = state.position;
  move_table_position(position, op, kVisitSlots,
                      [](uint32_t slot) { return unique_at(slot) == 0; });
  if (!filled(position)) return 0;
  fill_line(position);
  return 1;
}

uint32_t lookup_patient_visit(const void* context, uint32_t patient) {
  set_current_context(context);
  const CallerContext caller(context);
  common::SampleStoreHandle store;
  if (!store.open()) return 0;
  if (FindPatientByUnique(store.get(), patient) != 0) return 0;
  // Cleared first, so that a store that writes nothing shows no visit of
  // the patient looked up before.
  state.visits.fill(0);
  GetPatientVisits(store.get(), state.visits.data(), kVisitSlots);
  if (unique_at(0) == 0) {
    store.close();
    ShowMessage(kNoVisits, caller.message_window(), kAlert2);
    return 0;
  }
  const picklist::PickListLayout layout =
      lookup_layout(caller, {.column = VisitLine::kWindowColumn,
                             .title = nullptr,
                             .gap_before = 0,
                             .data_width = VisitLine::kDataWidth,
                             .gap_after = 0});
  const int32_t result =
      picklist::RunPickList(VisitSource, &state.position, state.line, &layout, 0);
  store.close();
  if (result != picklist::kChosen || !filled(state.position)) return 0;
  return unique_at(state.position);
}

}  // namespace lookups
