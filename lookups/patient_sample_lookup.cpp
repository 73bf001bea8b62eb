// lookup_patient_sample and PatientSampleSource: a forward-first list over a
// table of the patient's samples built and sorted before the list opens;
// each line is built, and checked for confidentiality, when it is asked for.
#include "lookups/patient_sample_lookup.h"

#include "common/host_handle.h"
#include "common/id_formats.h"
#include "common/remembered.h"
#include "lookups/caller_context.h"
#include "lookups/lookup_layout.h"
#include "lookups/messages.h"
#include "lookups/sample_line.h"
#include "lookups/sample_table.h"
#include "lookups/table_position.h"
#include "picklist/pick_list.h"

namespace lookups {
namespace {

constexpr char kNoSamples[] = " No samples for patient ";
constexpr int32_t kListOrder = 1;  // GetPatientSamples' second selector

struct PatientSampleLookupState {
  SampleList sample_list{};    // the store's list, in its order
  SampleTable table{};         // sorted, perhaps with the new-sample entry first
  ProcedureList procedures{};  // of the line being built
  uint32_t position = 0;       // the pick list's id variable: an entry of the table
  SampleLine line{};
  SampleLineSources sources;  // per call
};
PatientSampleLookupState state;

bool listed(uint32_t position) {
  return position < kSampleSlots && state.table[position].unique != 0;
}

}  // namespace

int32_t PatientSampleSource(uint32_t op) {
  uint32_t& position = state.position;
  move_table_position(position, op, kSampleSlots,
                      [](uint32_t slot) { return state.table[slot].unique == 0; });
  if (!listed(position)) return 0;
  const SampleEntry& entry = state.table[position];
  if (entry.unique == NewSampleUnique) {
    fill_new_sample_line(state.line);
    return 1;
  }
  return fill_sample_line(state.sources, entry.unique, entry.date, state.line, state.procedures)
             ? 1
             : 0;
}

uint32_t lookup_patient_sample(const void* context, uint32_t patient, uint32_t sample_selector,
                               int32_t mode) {
  set_current_context(context);
  const CallerContext caller(context);
  common::SampleStoreHandle store;
  if (!store.open()) return 0;
  common::ProcCatalogHandle catalog;
  if (!catalog.open()) return 0;
  if (FindPatientByUnique(store.get(), patient) != 0) return 0;

  // Cleared first, so that a store that writes nothing lists none of the
  // patient looked up before.
  state.sample_list.fill(0);
  GetPatientSamples(store.get(), sample_selector, kListOrder, state.sample_list.data(),
                    static_cast<int32_t>(kSampleSlots));
  if (state.sample_list[0] == 0 && mode != kModeWithNewSample) {
    catalog.close();
    store.close();
    ShowMessage(kNoSamples, caller.message_window(), kAlert2);
    return 0;
  }
  if (mode == kModeSingleAtOnce && state.sample_list[1] == 0) {
    const uint32_t only = state.sample_list[0];
    common::RememberSample(only);
    return only;
  }

  const std::size_t count = build_sample_table(store.get(), state.sample_list, state.table);
  sort_sample_table(state.table, count);
  if (mode == kModeWithNewSample) put_new_sample_first(state.table);

  state.sources = {.store = store.get(),
                   .catalog = catalog.get(),
                   .tech_code = caller.tech_code(),
                   .message_window = caller.message_window(),
                   .id_width = common::layout_width(common::read_id_formats().sample)};
  const picklist::PickListLayout layout =
      lookup_layout(caller, {.column = PatientSampleLine::kWindowColumn,
                             .title = nullptr,
                             .gap_before = 0,
                             .data_width = PatientSampleLine::kShown,
                             .gap_after = 0});
  const int32_t result =
      picklist::RunPickList(PatientSampleSource, &state.position, state.line.data(), &layout, 0);
  catalog.close();
  store.close();
  if (result != picklist::kChosen || !listed(state.position)) return 0;
  const uint32_t chosen = state.table[state.position].unique;
  if (chosen != NewSampleUnique) common::RememberSample(chosen);
  return chosen;
}

}  // namespace lookups
