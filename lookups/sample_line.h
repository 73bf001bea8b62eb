// The patient sample lookup's lines: the new-sample line, and a sample's line
// with its ID, date and the procedures the technician may see.
#ifndef LOOKUPS_SAMPLE_LINE_H
#define LOOKUPS_SAMPLE_LINE_H

#include <array>
#include <cstdint>

#include "common/id_formats.h"
#include "hostapi/proc_catalog.h"
#include "hostapi/sample_store.h"
#include "hostapi/text_screen.h"
#include "lookups/line_dates.h"
#include "lookups/lookup_layout.h"

namespace lookups {

// A sample's line: the sample ID in its first id_width columns, a blank,
// the date field, a blank, then the procedures' mnemonics; kShown columns
// of it are shown, from window column kWindowColumn.
struct PatientSampleLine {
  static constexpr int32_t kWindowColumn = 1;
  static constexpr int32_t kShown = 74;
  static constexpr int32_t kNewSampleText = 10;  // where the new-sample line's text stands
  int32_t id_width = 0;

  constexpr int32_t date_field() const { return id_width + 1; }
  constexpr int32_t procedures() const { return date_field() + kSampleDateFieldWidth + 1; }
};
static_assert(PatientSampleLine::kShown <= kLookupLineLength);
static_assert(PatientSampleLine::kWindowColumn + PatientSampleLine::kShown <=
              picklist::kWindowSpan);
// The widest ID leaves room for a procedure after it.
static_assert(PatientSampleLine{common::kMaxLayoutIdWidth}.procedures() <
              PatientSampleLine::kShown);

inline constexpr std::size_t kProcedureSlots = 400;

using SampleLine = std::array<char, kLookupLineLength>;
using ProcedureList = std::array<uint32_t, kProcedureSlots>;

// What one line is built with, besides the line and the procedure list.
struct SampleLineSources {
  SampleStore* store = nullptr;
  ProcCatalog* catalog = nullptr;
  const char* tech_code = nullptr;  // the caller's 4 characters; null: none known
  TsWindow* message_window = nullptr;
  int32_t id_width = 0;  // W, within what the line can hold
};

void fill_new_sample_line(SampleLine& line);

// Builds the line of `sample`, dated `date` (0: undated). false: the
// confidentiality check refused the line (host message 8 is shown), and the
// pick list is told there is no entry here.
bool fill_sample_line(const SampleLineSources& sources, uint32_t sample, uint32_t date,
                      SampleLine& line, ProcedureList& procedures);

}  // namespace lookups

#endif
