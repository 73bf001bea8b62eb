// The kit against our stand-in host on the test store, on the run's backend:
// every promise kept; and against the broken stand-in, exactly the promise it
// breaks fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hostcheck/promises.h"
#include "kit_run.h"
#include "temp_database.h"

namespace {

using hostcheck_test::run_kit;

// Must match the kit's last line to the letter: summary(3, 1) gives "3 passed, 1 failed".
std::string summary(std::size_t passed, std::size_t failed) {
  return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
}

// Matches from the first character of a line, so the blanks in a start such as "pass  " count too.
std::size_t count_starting(const std::vector<std::string>& lines, const std::string& start) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(),
                    [&](const std::string& line) { return line.starts_with(start); }));
}

class StandInHost : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each run of the kit gets a database of its
  // own, filled here before the test body starts.
  void SetUp() override { database_.exec(hostcheck_test::test_store_sql()); }
  store_test::TempDatabase database_;
};

TEST_F(StandInHost, KeepsEveryPromiseOnTheTestStore) {
  const auto run = run_kit(database_.path(), hostcheck_test::stand_in_libraries());
  EXPECT_EQ(run.status, 0) << run.how_it_ended() << run.out << run.err;
  EXPECT_EQ(count_starting(run.lines(), "FAIL"), 0u) << run.out;
  EXPECT_EQ(count_starting(run.lines(), "pass  "), hostcheck::promises().size()) << run.out;
  EXPECT_EQ(run.last_line(), summary(hostcheck::promises().size(), 0));
}

struct Breakage {
  const char* promise;  // the behaviour the broken stand-in breaks, by its promise's id
  const char* did;      // what the FAIL line says the host did
};

// GoogleTest finds this by its name and argument types; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Breakage& breakage, std::ostream* out) {
  *out << breakage.promise;
}

class BrokenHost : public StandInHost, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenHost, FailsExactlyThePromiseItBreaks) {
  std::vector<std::string> arguments = {"--library", HOSTCHECK_BROKEN_LIBRARY};
  for (const std::string& argument : hostcheck_test::stand_in_libraries()) {
    arguments.push_back(argument);
  }
  const Breakage& breakage = GetParam();
  const auto run =
      run_kit(database_.path(), arguments, {std::string("BROKEN_HOST_BREAKS=") + breakage.promise});
  EXPECT_EQ(run.status, 1) << run.how_it_ended() << run.out << run.err;
  const std::vector<std::string> lines = run.lines();

  // The expected line is built from the promise's own row, so rewording a promise needs no change
  // here.
  const hostcheck::Promise& broken = hostcheck::promise(breakage.promise);
  const std::string fail_start =
      "FAIL  " + std::string(broken.operation) + " " + std::string(broken.situation) + ":";
  const auto fail = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.starts_with("FAIL"); });
  // Has to be fatal, because the iterator is dereferenced from here on.
  ASSERT_NE(fail, lines.end()) << run.out;
  EXPECT_TRUE(fail->starts_with(fail_start)) << *fail;
  // The search for what the host did starts here, so the same words earlier in the line can't
  // satisfy it.
  const std::size_t did_at = fail->find("; did: ");
  ASSERT_NE(did_at, std::string::npos) << *fail;
  EXPECT_NE(fail->find(breakage.did, did_at), std::string::npos) << *fail;
  EXPECT_NE(fail->find("; so: " + std::string(broken.if_not)), std::string::npos) << *fail;

  // One FAIL and a pass for each other promise: a breakage that also upsets a neighbouring promise
  // fails this test.
  EXPECT_EQ(count_starting(lines, "FAIL"), 1u) << run.out;
  EXPECT_EQ(count_starting(lines, "pass  "), hostcheck::promises().size() - 1) << run.out;
  EXPECT_EQ(run.last_line(), summary(hostcheck::promises().size() - 1, 1));
}

// The promise id becomes the test's name, so it has to be unique here and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(OneBehaviourEach, BrokenHost,
                         ::testing::Values(Breakage{"seek_sample_past_end",
                                                    "SeekSample answered 1"},
                                           Breakage{"sample_id_width", "wrote 19 of 20 bytes"},
                                           Breakage{"next_sample_at_end", "current 2600000001"},
                                           Breakage{"panel_members_past_capacity",
                                                    "answered 0, slots untouched untouched"}),
                         [](const auto& test) { return std::string(test.param.promise); });

}  // namespace
