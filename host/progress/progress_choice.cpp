// Whether a program draws its progress: the options, and the guess from the
// descriptor when neither is given.
#include <unistd.h>

#include "host/progress/progress_line.h"

namespace host::progress {

bool read_progress_option(std::string_view argument, ProgressChoice& choice) {
  if (argument == "--progress") {
    choice = ProgressChoice::kShow;
    return true;
  }
  if (argument == "--no-progress") {
    choice = ProgressChoice::kHide;
    return true;
  }
  return false;
}

bool shows_progress(ProgressChoice choice, int fd) {
  switch (choice) {
    case ProgressChoice::kShow:
      return true;
    case ProgressChoice::kHide:
      return false;
    case ProgressChoice::kGuess:
      break;
  }
  return isatty(fd) == 1;
}

}  // namespace host::progress
