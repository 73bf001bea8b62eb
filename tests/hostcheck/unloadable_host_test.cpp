// A host the kit cannot use fails every promise it was asked to check, with
// the reason, and the run is exit 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hostcheck/promises.h"
#include "kit_run.h"
#include "scratch_directory.h"

namespace {

// An empty reason is found at position 0 of any text, so failed_lines(lines, "") counts every line
// that starts with "FAIL  ".
std::size_t failed_lines(const std::vector<std::string>& lines, const std::string& reason) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
    return line.starts_with("FAIL  ") && line.find(reason) != std::string::npos;
  }));
}

// The library is compared whole, so it has to be spelled as in the promise rows, the same word
// that --only takes below.
std::size_t promises_of(std::string_view library) {
  const auto rows = hostcheck::promises();
  return static_cast<std::size_t>(std::count_if(
      rows.begin(), rows.end(), [&](const auto& row) { return row.library == library; }));
}

TEST(UnloadableHost, ALibraryThatWillNotLoadFailsEveryPromise) {
  const store_test::ScratchDirectory scratch;
  // The path lies in a scratch directory made for this test, so no library can be there by chance.
  const std::string missing = scratch.file("no-such-library.so");
  const auto run = hostcheck_test::run_kit("", {"--library", missing});
  EXPECT_EQ(run.status, 1) << run.how_it_ended();
  const std::vector<std::string> lines = run.lines();
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.front().starts_with("cannot load: " + missing)) << lines.front();
  // Taken from the promise table, so a promise added later is expected to fail here too.
  const std::size_t all = hostcheck::promises().size();
  EXPECT_EQ(failed_lines(lines, "a host library would not load"), all) << run.out;
  EXPECT_EQ(run.last_line(), "0 passed, " + std::to_string(all) + " failed");
}

TEST(UnloadableHost, MissingFunctionsAreNamedAndTheirPromisesFail) {
  // The screen library alone has none of the sample store's functions.
  const auto run = hostcheck_test::run_kit(
      "", {"--library", HOSTCHECK_SCREEN_LIBRARY, "--only", "sample_store"});
  EXPECT_EQ(run.status, 1) << run.how_it_ended();
  const std::vector<std::string> lines = run.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "missing  OpenSampleStore: not found in the host's libraries"),
            lines.end())
      << run.out;
  // The run is limited to sample_store, so both the FAIL lines and the summary count only that
  // library's promises.
  const std::size_t store_promises = promises_of("sample_store");
  EXPECT_EQ(failed_lines(lines, ""), store_promises) << run.out;
  EXPECT_EQ(run.last_line(), "0 passed, " + std::to_string(store_promises) + " failed");
}

}  // namespace
