// lookup_patient and PatientSource: a forward-first list over one of the
// store's patient orders, listing only the patients the store says to list.
#include "lookups/patient_lookup.h"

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

// A line: the PID in its first id_width columns, a blank, the name, a
// blank, the store's list text cut to kListTextShown, a blank, the birth
// date.
struct PatientLine {
  static constexpr int32_t kNameWidth = 30;
  static constexpr int32_t kListTextShown = 15;
  int32_t id_width = 0;

  constexpr int32_t name() const { return id_width + 1; }
  constexpr int32_t list_text() const { return name() + kNameWidth + 1; }
  constexpr int32_t after_list_text() const { return list_text() + kListTextShown; }
  constexpr int32_t birth_date() const { return after_list_text() + 1; }
  constexpr int32_t data_width() const { return birth_date() + DATE_WIDTH_BIRTH; }
};
constexpr PatientLine kWidestPatientLine{common::kMaxLayoutIdWidth};
static_assert(kWidestPatientLine.data_width() <= kLookupLineLength);
// The store writes its whole list text before the line cuts it.
static_assert(kWidestPatientLine.list_text() + SAMPLE_STORE_LIST_TEXT_LENGTH <= kLookupLineLength);
static_assert(SAMPLE_STORE_PID_LENGTH <= kLookupLineLength);

struct PatientLookupState {
  SampleStore* store = nullptr;       // per call
  common::IdFormat patient_format;    // per call
  int32_t order = PATIENT_ORDER_PID;  // per call
  TypedText typed;                    // per call
  bool started = false;               // the start position has been taken
  uint32_t id_variable = 0;           // the pick list's
  StorePosition at;                   // where the source left the store
  unsigned char list_check_area[SAMPLE_STORE_LIST_CHECK_AREA] = {};  // the store's, never read
  char line[kLookupLineLength] = {};
};
PatientLookupState state;

int32_t pid_width() {
  return common::layout_width(state.patient_format);
}

// The first NAV_FIRST of a call: the typed text's place, else the
// remembered patient, else the first patient of the order.
bool take_start_position() {
  state.started = true;
  if (state.typed.present()) {
    if (state.order == PATIENT_ORDER_NAME) {
      const NameKey key = name_key(state.typed);
      return SeekPatient(state.store, state.order, key.data()) == 0;
    }
    const IdKey key = id_key(state.typed, state.patient_format);
    return SeekPatient(state.store, state.order, key.data()) == 0;
  }
  if (common::find_remembered(common::Remembered::kPatient, state.store)) return true;
  return FirstPatient(state.store, state.order) == 0;
}

bool position(uint32_t op) {
  switch (op) {
    case picklist::NAV_FIRST:
      return state.started ? FirstPatient(state.store, state.order) == 0 : take_start_position();
    case picklist::NAV_NEXT:
    case picklist::NAV_PREV:
      if (!state.at.back_on(state.store, FindPatientByUnique, state.id_variable)) {
        return false;
      }
      return (op == picklist::NAV_NEXT ? NextPatient(state.store, state.order)
                                       : PrevPatient(state.store, state.order)) == 0;
    case picklist::NAV_LAST:
      return LastPatient(state.store, state.order) == 0;
    default:
      return false;
  }
}

// The store decides patient by patient: pass over, list, or end the list.
bool reach_listed_patient(bool forward) {
  for (;;) {
    const int32_t code = GetPatientListCode(state.store, state.list_check_area);
    if (code == PATIENT_LIST_SHOW) return true;
    if (code != PATIENT_LIST_SKIP) return false;
    const int32_t moved =
        forward ? NextPatient(state.store, state.order) : PrevPatient(state.store, state.order);
    if (moved != 0) return false;
  }
}

void fill_line() {
  const PatientLine layout{pid_width()};
  uint32_t unique = 0;
  GetPatientUnique(state.store, &unique);
  state.at.delivered(unique);
  // Blanked first, so that a PID the store fails to write is never the
  // previous line's.
  std::memset(state.line, ' ', kLookupLineLength);
  GetPatientPid(state.store, state.line);
  std::memset(state.line + layout.id_width, ' ',
              static_cast<std::size_t>(kLookupLineLength - layout.id_width));
  common::FormatPatientName(state.store, state.line + layout.name(), PatientLine::kNameWidth);
  GetPatientListText(state.store, state.line + layout.list_text());
  std::memset(state.line + layout.after_list_text(), ' ',
              static_cast<std::size_t>(kLookupLineLength - layout.after_list_text()));

  int32_t kind = 0;
  uint32_t date = 0;
  if (GetPatientBirthDate(state.store, &kind, &date) == 0) {
    write_birth_date(state.line + layout.birth_date(), kind, date);
  }
  state.id_variable = unique;
}

}  // namespace

int32_t PatientSource(uint32_t op) {
  if (!position(op) || !reach_listed_patient(moves_forward(op))) {
    state.at.lost();
    return 0;
  }
  fill_line();
  return 1;
}

uint32_t lookup_patient(const void* context, int32_t order, const char* typed_text,
                        int32_t typed_length, int32_t search_first) {
  state.order = order;
  state.typed = {typed_text, typed_length};
  state.started = false;
  state.at.lost();
  common::SampleStoreHandle store;
  if (!store.open()) return 0;
  state.store = store.get();
  state.patient_format = common::read_id_formats().patient;

  if (order == PATIENT_ORDER_PID && state.typed.has_characters() && search_first != 0) {
    const IdKey key = id_key(state.typed, state.patient_format);
    if (FindPatientByPid(state.store, key.data()) == 0) {
      uint32_t patient = 0;
      // A patient whose id cannot be read is no choice, and is not remembered.
      if (GetPatientUnique(state.store, &patient) != 0 || patient == 0) return 0;
      common::RememberPatient(patient);
      return patient;
    }
  }

  const int32_t data_width = PatientLine{pid_width()}.data_width();
  const picklist::PickListLayout layout =
      lookup_layout(CallerContext(context), {.column = centred_column(data_width),
                                             .title = "< Select Patient >",
                                             .gap_before = 0,
                                             .data_width = data_width,
                                             .gap_after = 0});
  const int32_t result =
      picklist::RunPickList(PatientSource, &state.id_variable, state.line, &layout, 0);
  store.close();
  if (result != picklist::kChosen) return 0;
  common::RememberPatient(state.id_variable);
  return state.id_variable;
}

uint32_t lookup_patient_name(const void* context, const char* typed_text, int32_t typed_length) {
  return lookup_patient(context, PATIENT_ORDER_NAME, typed_text, typed_length, 0);
}

uint32_t lookup_patient_PID(const void* context, const char* typed_text, int32_t typed_length,
                            int32_t search_first) {
  return lookup_patient(context, PATIENT_ORDER_PID, typed_text, typed_length, search_first);
}

}  // namespace lookups
