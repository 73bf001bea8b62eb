// A WorkProgress that keeps what the work told it, for tests of long work:
// the stages in order, each with its total and every count of it.
#ifndef TESTS_HOST_STORE_RECORDED_PROGRESS_H
#define TESTS_HOST_STORE_RECORDED_PROGRESS_H

#include <cstdint>
#include <string>
#include <vector>

#include "host/progress/work_progress.h"

namespace store_test {

struct RecordedStage {
  std::string what;
  std::int64_t total = 0;
  std::vector<std::int64_t> done;  // each advance, in order
};

class RecordedProgress final : public host::progress::WorkProgress {
 public:
  void begin(std::string_view what, std::int64_t total) override;
  void advance(std::int64_t done) override;
  void finish() override { ++finished; }

  std::vector<RecordedStage> stages;
  int advances_outside_a_stage = 0;
  int finished = 0;
};

// The stages' names and totals, "what total" each, in order.
std::vector<std::string> stage_totals(const RecordedProgress& progress);

// Each stage whose counts go down, pass its total or end short of it, as
// "what: why"; none when all are well.
std::vector<std::string> stage_faults(const RecordedProgress& progress);

}  // namespace store_test

#endif
