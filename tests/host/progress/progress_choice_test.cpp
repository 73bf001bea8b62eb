// Whether a program draws its progress: the options, and the guess.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include "host/progress/progress_line.h"

namespace host::progress {
namespace {

TEST(ProgressChoice, ReadsOnlyItsOwnOptions) {
  struct OptionCase {
    const char* argument;
    bool read;
    ProgressChoice after;
  };
  const OptionCase cases[] = {
      {"--progress", true, ProgressChoice::kShow},
      {"--no-progress", true, ProgressChoice::kHide},
      {"--progress=yes", false, ProgressChoice::kGuess},
      {"-p", false, ProgressChoice::kGuess},
      {"progress", false, ProgressChoice::kGuess},
      {"", false, ProgressChoice::kGuess},
  };
  for (const OptionCase& test : cases) {
    // Each case starts again from kGuess, so no option carries over from the one before, and a
    // refused argument such as --progress=yes must leave the choice as it found it.
    ProgressChoice choice = ProgressChoice::kGuess;
    EXPECT_EQ(read_progress_option(test.argument, choice), test.read) << test.argument;
    EXPECT_EQ(choice, test.after) << test.argument;
  }
}

TEST(ProgressChoice, APipeIsNoTerminalButTheOptionsOverrideTheGuess) {
  std::array<int, 2> pipe_ends{};
  // Without a pipe both ends would still be 0, and the closes at the end would shut descriptor 0;
  // ASSERT returns before that. The guess is asked about the write end, where a program's output
  // would go.
  ASSERT_EQ(pipe(pipe_ends.data()), 0);
  EXPECT_FALSE(shows_progress(ProgressChoice::kGuess, pipe_ends[1]));
  EXPECT_TRUE(shows_progress(ProgressChoice::kShow, pipe_ends[1]));
  EXPECT_FALSE(shows_progress(ProgressChoice::kHide, pipe_ends[1]));
  close(pipe_ends[0]);
  close(pipe_ends[1]);
}

}  // namespace
}  // namespace host::progress
