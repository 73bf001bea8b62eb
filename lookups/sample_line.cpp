// A patient sample line. The confidentiality context is set up afresh for
// every line, so a technician's changed rights show on the next line built.
#include "lookups/sample_line.h"

#include <cstring>
#include <string_view>

#include "common/host_values.h"
#include "common/text_format.h"
#include "concheck/concheck.h"
#include "lookups/caller_context.h"
#include "lookups/messages.h"

namespace lookups {
namespace {

constexpr std::string_view kNewSample = "** NEW SAMPLE **";
constexpr std::string_view kNotFound = "(not found)";
constexpr int32_t kRefusedCheckMessage = 8;
constexpr int32_t kScreenTextCapacity = 200;

static_assert(PatientSampleLine::kNewSampleText + kNewSample.size() <= kLookupLineLength);
static_assert(PatientSampleLine{common::kMaxLayoutIdWidth}.procedures() + kNotFound.size() <=
              kLookupLineLength);

// Whether the line's procedures may be shown, with those that may not
// removed from the list. A caller without an operator record is refused:
// without a technician nothing confidential may show.
bool screen_procedures(const SampleLineSources& sources, ProcedureList& procedures) {
  if (sources.tech_code == nullptr) return false;
  // No site, the caller's technician, no site handle, the host has the
  // technician file open, no trace.
  const int32_t context = concheck::SetConCheckInfo(0, sources.tech_code, nullptr, 1, 0);
  if (context == concheck::kContextFailed) return false;
  if (context != concheck::kCheckEachProc) return true;
  char text[kScreenTextCapacity] = "";
  // Not a final report; panel mode 1: a confidential panel's own entry goes.
  return concheck::ScreenProcList(procedures.data(), static_cast<int32_t>(procedures.size()),
                                  sources.catalog, text, 0, 1) == concheck::kScreened;
}

// ", "-separated mnemonics from the procedures' column, as many as end
// within the shown columns; nothing marks the cut.
void place_mnemonics(const SampleLineSources& sources, const ProcedureList& procedures,
                     SampleLine& line) {
  int32_t next = PatientSampleLine{sources.id_width}.procedures();
  bool placed = false;
  for (std::size_t i = 0; i < procedures.size(); ++i) {
    const uint16_t procno = common::procno_of(procedures[i]);
    if (procno == 0) break;
    if (FindProc(sources.catalog, procno) != 0) continue;
    char mnemonic[PROC_MNEMONIC_LENGTH];
    std::memset(mnemonic, ' ', sizeof mnemonic);
    GetProcMnemonic(sources.catalog, mnemonic);
    const int32_t length = common::TrimmedLength(mnemonic, PROC_MNEMONIC_LENGTH);
    if (next + length + 2 > PatientSampleLine::kShown) break;
    if (placed) {
      line[static_cast<std::size_t>(next)] = ',';
      line[static_cast<std::size_t>(next) + 1] = ' ';
      next += 2;
    }
    std::memcpy(line.data() + next, mnemonic, static_cast<std::size_t>(length));
    next += length;
    placed = true;
  }
}

}  // namespace

void fill_new_sample_line(SampleLine& line) {
  line.fill(' ');
  std::memcpy(line.data() + PatientSampleLine::kNewSampleText, kNewSample.data(),
              kNewSample.size());
}

bool fill_sample_line(const SampleLineSources& sources, uint32_t sample, uint32_t date,
                      SampleLine& line, ProcedureList& procedures) {
  const PatientSampleLine layout{sources.id_width};
  line.fill(' ');
  // A sample deleted since the list was made (by another terminal) gets a
  // line of its own, never the data of whatever sample the store holds.
  if (FindSampleByUnique(sources.store, sample) != 0) {
    std::memcpy(line.data() + layout.procedures(), kNotFound.data(), kNotFound.size());
    return true;
  }
  GetSampleId(sources.store, line.data());
  std::memset(line.data() + layout.id_width, ' ',
              static_cast<std::size_t>(kLookupLineLength - layout.id_width));
  uint8_t state = 0;
  GetSampleState(sources.store, &state);
  write_sample_date(line.data() + layout.date_field(), date, state);
  // Cleared first, so that a store that writes no list shows none of the
  // sample built before.
  procedures.fill(0);
  GetSampleProcs(sources.store, procedures.data(), static_cast<int32_t>(procedures.size()), 0, 0,
                 SAMPLE_PROCS_LOOKUP_SELECT3, 0, 0, SAMPLE_PROCS_LOOKUP_SELECT6);
  if (!screen_procedures(sources, procedures)) {
    ShowMessageNumber(kRefusedCheckMessage, sources.message_window, kAlert2);
    return false;
  }
  place_mnemonics(sources, procedures, line);
  return true;
}

}  // namespace lookups
