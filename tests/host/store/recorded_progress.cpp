/*
 * Logs each stage and its counts as they arrive, without judging them; the free functions then
 * turn that log into text, and faults are found only there, by replaying the counts.
 */
#include "recorded_progress.h"

namespace store_test {

void RecordedProgress::begin(std::string_view what, std::int64_t total) {
  stages.push_back({std::string(what), total, {}});
}

void RecordedProgress::advance(std::int64_t done) {
  // back() on an empty vector is undefined, so an early count is only tallied here; stage_faults
  // gives one line for however many there were.
  if (stages.empty()) {
    ++advances_outside_a_stage;
    return;
  }
  stages.back().done.push_back(done);
}

std::vector<std::string> stage_totals(const RecordedProgress& progress) {
  std::vector<std::string> totals;
  for (const RecordedStage& stage : progress.stages) {
    totals.push_back(stage.what + " " + std::to_string(stage.total));
  }
  return totals;
}

std::vector<std::string> stage_faults(const RecordedProgress& progress) {
  std::vector<std::string> faults;
  if (progress.advances_outside_a_stage > 0) faults.emplace_back("advance before any stage");
  for (const RecordedStage& stage : progress.stages) {
    const auto fault = [&](const std::string& why) { faults.push_back(stage.what + ": " + why); };
    // From 0, a negative first count is a fault, and a stage that never advanced passes only with
    // total 0.
    std::int64_t before = 0;
    for (const std::int64_t done : stage.done) {
      if (done < before) fault(std::to_string(done) + " after " + std::to_string(before));
      if (done > stage.total) fault(std::to_string(done) + " of " + std::to_string(stage.total));
      // Updated even after a fault: 3, 1, 3 of 3 gives just "1 after 3". Repeated counts pass.
      before = done;
    }
    if (before != stage.total) {
      fault("ends at " + std::to_string(before) + " of " + std::to_string(stage.total));
    }
  }
  return faults;
}

}  // namespace store_test
