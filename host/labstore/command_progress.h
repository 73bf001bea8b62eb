// The progress of labstore's long work (demo, check, upgrade): one line on
// standard error while it runs, when that is a terminal or --progress asks
// for it, and nothing with --no-progress or elsewhere.
#ifndef HOST_LABSTORE_COMMAND_PROGRESS_H
#define HOST_LABSTORE_COMMAND_PROGRESS_H

#include <optional>
#include <string_view>
#include <vector>

#include "host/progress/progress_line.h"
#include "host/progress/work_progress.h"

namespace labstore {

// Takes every --progress and --no-progress out of a command's `arguments`,
// wherever they stand; the last one given decides.
host::progress::ProgressChoice take_progress_options(std::vector<std::string_view>& arguments);

class CommandProgress {
 public:
  // Shown as `choice` says, its time read from `clock`.
  CommandProgress(host::progress::ProgressChoice choice, host::progress::ProgressClock clock);
  // Takes the line away too, should the work end by an exception.
  ~CommandProgress() { finish(); }
  CommandProgress(const CommandProgress&) = delete;
  CommandProgress& operator=(const CommandProgress&) = delete;

  // What the work tells its progress to.
  host::progress::WorkProgress& work();
  // Takes the line away, before the command's last line or error.
  void finish();

 private:
  std::optional<host::progress::StandardErrorDisplay> display_;
  std::optional<host::progress::ProgressLine> line_;
};

}  // namespace labstore

#endif
