// The confidentiality targets' common ground: a procedure catalogue and a
// context described by the fuzz input, every module state reset first, and
// the verdict CheckConProc must give, worked out from the catalogue itself.
#ifndef TESTS_FUZZ_CATALOGUE_INPUT_H
#define TESTS_FUZZ_CATALOGUE_INPUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "hostapi/proc_catalog.h"

namespace fuzz {

enum class ContextKind { kNotSetUp, kSeesEverything, kChecksEachProc };

struct ConCheckCase {
  ContextKind context = ContextKind::kNotSetUp;
  ProcCatalog* catalog = nullptr;  // the caller's handle, or null: the library opens one
  bool faults = false;             // host calls are planned to fail: no exact outcome
  int catalogues_before = 0;
};

// Resets the module state, the in-memory host and its call log; reads a
// catalogue of panels and procedures (members that do not exist, panels in
// panels, member lists past 1000), sets the context up and plans faults.
ConCheckCase begin_case(ByteReader& in);
// Closes the caller's handle; no handle the library opened may be left open.
void end_case(const ConCheckCase& run);

// A Procno from a small range, so that lists and members meet the
// catalogue's entries and miss them alike; 0 now and then.
uint16_t procno_from(ByteReader& in);

struct Verdict {
  int32_t verdict = 0;
  std::string error;  // the text GetConCheckError must hold when the verdict is 0
};
// What CheckConProc must answer for `procno`, from the catalogue's tables.
Verdict expected_verdict(const ConCheckCase& run, uint16_t procno, const char* operation);

// Whether the catalogue holds `procno` as a panel.
bool is_panel(uint16_t procno);
// A panel's members as the library reads them: the first 1000, up to a 0.
std::vector<uint16_t> panel_members(uint16_t panel);
// Whether those members fill all 1000 slots: a list that may have been cut,
// which makes the panel confidential once every member has been read.
bool fills_every_slot(const std::vector<uint16_t>& members);

}  // namespace fuzz

#endif
