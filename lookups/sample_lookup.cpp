// lookup_sample and SampleSource: a backward-first list over the store's
// sample-ID order that passes over marked samples unless asked to show them.
#include "lookups/sample_lookup.h"

#include <cstring>

#include "common/host_handle.h"
#include "common/id_formats.h"
#include "common/remembered.h"
#include "common/text_format.h"
#include "lookups/caller_context.h"
#include "lookups/line_dates.h"
#include "lookups/lookup_layout.h"
#include "lookups/store_navigation.h"
#include "lookups/typed_text.h"

namespace lookups {
namespace {

// A line: the sample ID in its first id_width columns, a blank, the
// patient's name, a blank, the date field.
struct SampleLookupLine {
  static constexpr int32_t kNameWidth = 30;
  int32_t id_width = 0;

  constexpr int32_t name() const { return id_width + 1; }
  constexpr int32_t date_field() const { return name() + kNameWidth + 1; }
  constexpr int32_t data_width() const { return date_field() + kSampleDateFieldWidth; }
};
static_assert(SampleLookupLine{common::kMaxLayoutIdWidth}.data_width() <= kLookupLineLength);
static_assert(SAMPLE_STORE_SAMPLE_ID_LENGTH <= kLookupLineLength);

struct SampleLookupState {
  SampleStore* store = nullptr;    // per call
  common::IdFormat sample_format;  // per call
  int32_t include_marked = 0;      // per call
  TypedText typed;                 // per call
  bool started = false;            // the start position has been taken
  uint32_t id_variable = 0;        // the pick list's
  StorePosition at;                // where the source left the store
  char line[kLookupLineLength] = {};
};
SampleLookupState state;

int32_t sample_width() {
  return common::layout_width(state.sample_format);
}

bool marked_now() {
  uint8_t sample_state = 0;
  return GetSampleState(state.store, &sample_state) == 0 && is_marked(sample_state);
}

// The first NAV_LAST of a call: the typed key's place, else the remembered
// sample, else the last sample.
bool take_start_position() {
  state.started = true;
  if (state.typed.present()) {
    const IdKey key = id_key(state.typed, state.sample_format);
    return SeekSample(state.store, key.data()) == 0;
  }
  if (common::find_remembered(common::Remembered::kSample, state.store)) return true;
  return LastSample(state.store) == 0;
}

bool position(uint32_t op) {
  switch (op) {
    case picklist::NAV_FIRST:
      return FirstSample(state.store) == 0;
    case picklist::NAV_NEXT:
    case picklist::NAV_PREV:
      if (!state.at.back_on(state.store, FindSampleByUnique, state.id_variable)) {
        return false;
      }
      return (op == picklist::NAV_NEXT ? NextSample(state.store) : PrevSample(state.store)) == 0;
    case picklist::NAV_LAST:
      return state.started ? LastSample(state.store) == 0 : take_start_position();
    default:
      return false;
  }
}

bool pass_over_marked(bool forward) {
  while (state.include_marked == 0 && marked_now()) {
    if ((forward ? NextSample(state.store) : PrevSample(state.store)) != 0) return false;
  }
  return true;
}

void fill_line() {
  const SampleLookupLine layout{sample_width()};
  uint32_t unique = 0;
  GetSampleUnique(state.store, &unique);
  state.at.delivered(unique);
  std::memset(state.line, ' ', kLookupLineLength);
  GetSampleId(state.store, state.line);
  std::memset(state.line + layout.id_width, ' ',
              static_cast<std::size_t>(kLookupLineLength - layout.id_width));

  // A patient not found (its row gone, or unreadable) leaves the store's
  // current patient an earlier line's: the name stays blank.
  uint32_t patient = 0;
  if (GetSamplePatientUnique(state.store, &patient) == 0 &&
      FindPatientByUnique(state.store, patient) == 0) {
    common::FormatPatientName(state.store, state.line + layout.name(),
                              SampleLookupLine::kNameWidth);
  }

  uint32_t date = 0;
  uint8_t sample_state = 0;
  GetSampleDate(state.store, &date);
  GetSampleState(state.store, &sample_state);
  write_sample_date(state.line + layout.date_field(), date, sample_state);
  state.id_variable = unique;
}

// The chosen sample is current in the open store: its patient is asked of
// it first. A sample whose patient cannot be read is not remembered at all,
// so that no entry names it beside an earlier choice's patient.
void remember_current_sample(uint32_t sample) {
  uint32_t patient = 0;
  if (GetSamplePatientUnique(state.store, &patient) != 0 || patient == 0) return;
  common::RememberSampleAndPatient(sample, patient);
}

}  // namespace

int32_t SampleSource(uint32_t op) {
  if (!position(op) || !pass_over_marked(moves_forward(op))) {
    state.at.lost();
    return 0;
  }
  fill_line();
  return 1;
}

uint32_t lookup_sample(const void* context, int32_t include_marked, const char* typed_text,
                       int32_t typed_length, int32_t search_first) {
  common::SampleStoreHandle store;
  if (!store.open()) return 0;
  state.store = store.get();
  state.sample_format = common::read_id_formats().sample;
  state.include_marked = include_marked;
  state.typed = {typed_text, typed_length};
  state.started = false;
  state.at.lost();

  if (state.typed.has_characters() && search_first != 0) {
    const IdKey key = id_key(state.typed, state.sample_format);
    if (FindSampleById(state.store, key.data()) == 0) {
      if (include_marked == 0 && marked_now()) return 0;
      uint32_t sample = 0;
      // A sample whose id cannot be read is no choice, and is not remembered.
      if (GetSampleUnique(state.store, &sample) != 0 || sample == 0) return 0;
      remember_current_sample(sample);
      return sample;
    }
  }

  const int32_t data_width = SampleLookupLine{sample_width()}.data_width();
  const picklist::PickListLayout layout =
      lookup_layout(CallerContext(context), {.column = centred_column(data_width),
                                             .title = "< Select Sample >",
                                             .gap_before = 1,
                                             .data_width = data_width,
                                             .gap_after = 1});
  const int32_t result =
      picklist::RunPickList(SampleSource, &state.id_variable, state.line, &layout, 1);
  if (result != picklist::kChosen) return 0;
  // A sample gone since its line was built has no patient to remember.
  if (FindSampleByUnique(state.store, state.id_variable) == 0) {
    remember_current_sample(state.id_variable);
  }
  return state.id_variable;
}

}  // namespace lookups
