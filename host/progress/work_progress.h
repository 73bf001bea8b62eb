// How long work tells how far it is: the work (a demo fill, a check, an
// upgrade) calls a WorkProgress as it goes, and whoever started it decides
// what is shown (a line on standard error, a desk's message line) or nothing.
#ifndef HOST_PROGRESS_WORK_PROGRESS_H
#define HOST_PROGRESS_WORK_PROGRESS_H

#include <cstdint>
#include <string_view>

namespace host::progress {

class WorkProgress {
 public:
  virtual ~WorkProgress() = default;

  // A stage of the work begins: what it does, as shown ("patients",
  // "samples", "visits", "checking", "upgrading"), and how many units it
  // has in all (0: not known). A stage ends when the next one begins.
  virtual void begin(std::string_view what, std::int64_t total) = 0;
  // `done` units of the stage are done by now (never fewer than before).
  // The work may call this for every unit: it must stay cheap.
  virtual void advance(std::int64_t done) = 0;
  // The work is over, done or failed: whatever was shown goes, so that the
  // work's own last line (or error) stands alone.
  virtual void finish() = 0;
};

// Shows nothing: the progress of work nobody watches.
class NoProgress final : public WorkProgress {
 public:
  void begin(std::string_view, std::int64_t) override {}
  void advance(std::int64_t) override {}
  void finish() override {}
};

// One NoProgress for defaults (`WorkProgress& progress = no_progress()`).
inline WorkProgress& no_progress() {
  static NoProgress none;
  return none;
}

}  // namespace host::progress

#endif
