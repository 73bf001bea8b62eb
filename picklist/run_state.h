// The running pick list's state: one record for the library, shared by the
// window set-up, the fill, the run and the key handler.
#ifndef PICKLIST_RUN_STATE_H
#define PICKLIST_RUN_STATE_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "picklist/pick_list_types.h"

namespace picklist {

struct PickListRun {
  RecordSource source = nullptr;
  uint32_t* id_variable = nullptr;      // the caller's; the source writes it
  char* line_buffer = nullptr;          // the caller's; the source writes it
  std::unique_ptr<uint32_t[]> row_ids;  // one id per window line, for one run only
  int32_t rows = 0;                     // lines of the window
  int32_t loaded = 0;                   // lines 0 .. loaded-1 hold records
  int32_t data_width = 0;               // data characters of a line

  // Window lines count in int32_t, as the screen library does; a line is
  // never negative here.
  uint32_t& row_id(int32_t line) { return row_ids[static_cast<std::size_t>(line)]; }
};

// Valid while a run lasts; keeps the last run's values afterwards.
PickListRun& run_state();

}  // namespace picklist

#endif
