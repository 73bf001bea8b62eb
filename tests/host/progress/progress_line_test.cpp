// ProgressLine over a fake clock and a display that records what it is
// asked: when a line is drawn, when it is cleared, and how seldom advance()
// looks at the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "host/progress/progress_line.h"

namespace host::progress {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

struct FakeClock {
  TimePoint now{};
  int reads = 0;
  ProgressClock clock() {
    return [this] {
      ++reads;
      return now;
    };
  }
};

class RecordingDisplay final : public ProgressDisplay {
 public:
  explicit RecordingDisplay(const FakeClock& clock) : clock_(clock) {}
  std::size_t width() override { return 80; }
  void show(std::string_view line) override {
    events.push_back("show " + std::string(line));
    shown_at.push_back(clock_.now);
  }
  void clear() override { events.push_back("clear"); }

  std::vector<std::string> events;
  std::vector<TimePoint> shown_at;

 private:
  const FakeClock& clock_;
};

struct Begin {
  const char* what;
  std::int64_t total;
};
struct Advance {
  std::int64_t done;
};
struct Finish {};
using Call = std::variant<Begin, Advance, Finish>;

// One call at a time after the work's start, and what the display saw from it.
struct Step {
  int at_ms;
  Call call;
  std::vector<std::string> seen;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

// The steps are at least 20 ms apart: each advance() then reads the clock.
const Scenario kScenarios[] = {
    {"work ending within its first second shows nothing",
     {{0, Begin{"samples", 1'000}, {}},
      {500, Advance{100}, {}},
      {980, Advance{200}, {}},
      {990, Finish{}, {}}}},
    {"after the first second, a redraw each 200 ms at most; finish clears once",
     {{0, Begin{"samples", 1'000}, {}},
      {980, Advance{100}, {}},
      {1'000,
       Advance{200},
       {"show samples  20% [####----------------]  200 of 1,000  200/s  0:04 left"}},
      {1'180, Advance{300}, {}},
      {1'200,
       Advance{400},
       {"show samples  40% [########------------]  400 of 1,000  333/s  0:01 left"}},
      {1'300, Advance{500}, {}},
      {1'400, Finish{}, {"clear"}},
      {1'500, Finish{}, {}}}},
    {"a new stage is drawn at once, its rate counted from its own start",
     {{0, Begin{"patients", 100}, {}},
      {1'100,
       Advance{50},
       {"show patients  50% [##########----------]  50 of 100  45/s  0:01 left"}},
      {1'150,
       Begin{"samples", 1'000},
       {"show samples   0% [--------------------]  0 of 1,000  --:-- left"}},
      {1'250, Advance{10}, {}},
      {1'350,
       Advance{20},
       {"show samples   2% [--------------------]  20 of 1,000  100/s  0:09 left"}},
      {1'400, Finish{}, {"clear"}}}},
    {"the quiet second counts from the first stage, not the latest",
     {{0, Begin{"patients", 10}, {}},
      {500, Begin{"samples", 100}, {}},
      {1'000,
       Advance{50},
       {"show samples  50% [##########----------]  50 of 100  100/s  0:00 left"}}}},
    {"work begun again after finish is quiet for its first second again",
     {{0, Advance{5}, {}},
      {0, Begin{"checking", 0}, {}},
      {1'000, Advance{10}, {"show checking  10  10/s"}},
      {1'100, Finish{}, {"clear"}},
      {1'200, Advance{20}, {}},
      {1'300, Begin{"upgrading", 0}, {}},
      {2'200, Advance{90}, {}},
      {2'300, Advance{100}, {"show upgrading  100  100/s"}}}},
};

void run(ProgressLine& line, const Call& call) {
  if (const auto* begin = std::get_if<Begin>(&call)) line.begin(begin->what, begin->total);
  if (const auto* advance = std::get_if<Advance>(&call)) line.advance(advance->done);
  if (std::holds_alternative<Finish>(call)) line.finish();
}

TEST(ProgressLine, DrawsAndClearsAsEachScenarioSteps) {
  for (const Scenario& scenario : kScenarios) {
    FakeClock clock;
    RecordingDisplay display(clock);
    ProgressLine line(display, clock.clock());
    const TimePoint start = clock.now;
    for (const Step& step : scenario.steps) {
      clock.now = start + milliseconds(step.at_ms);
      display.events.clear();
      run(line, step.call);
      EXPECT_EQ(display.events, step.seen) << scenario.name << ", at " << step.at_ms << " ms";
    }
  }
}

// A row a microsecond for three seconds, as a large fill calls it.
TEST(ProgressLine, CalledForEveryRowItReadsTheClockSeldomYetRedrawsOnTime) {
  FakeClock clock;
  RecordingDisplay display(clock);
  ProgressLine line(display, clock.clock());
  const TimePoint start = clock.now;
  constexpr std::int64_t kRows = 3'000'000;
  line.begin("samples", kRows);
  for (std::int64_t row = 1; row <= kRows; ++row) {
    clock.now = start + microseconds(row);
    line.advance(row);
  }
  line.finish();

  // Hundreds of rows to a clock read: on most rows advance() only counts.
  EXPECT_LT(clock.reads, kRows / 500);
  ASSERT_GE(display.shown_at.size(), 9U);
  EXPECT_LE(display.shown_at.front() - start, milliseconds(1'025));
  for (std::size_t i = 1; i < display.shown_at.size(); ++i) {
    const auto between = display.shown_at[i] - display.shown_at[i - 1];
    EXPECT_GE(between, milliseconds(200)) << "redraw " << i;
    EXPECT_LE(between, milliseconds(225)) << "redraw " << i;
  }
  EXPECT_EQ(display.events.back(), "clear");
}

// Quick rows, then rows a thousand times slower: the reads follow the pace
// down again, so the slow stretch is still redrawn on time.
TEST(ProgressLine, ReadsTheClockAgainSoonWhenTheWorkSlowsDown) {
  FakeClock clock;
  RecordingDisplay display(clock);
  ProgressLine line(display, clock.clock());
  line.begin("checking", 0);
  std::int64_t row = 0;
  for (; row < 100'000; ++row) {
    clock.now += microseconds(1);
    line.advance(row);
  }
  for (const std::int64_t slow_end = row + 2'000; row < slow_end; ++row) {
    clock.now += milliseconds(1);
    line.advance(row);
  }
  ASSERT_GE(display.shown_at.size(), 4U);
  EXPECT_LE(display.shown_at.front() - TimePoint{}, milliseconds(1'200));
  for (std::size_t i = 1; i < display.shown_at.size(); ++i) {
    EXPECT_LE(display.shown_at[i] - display.shown_at[i - 1], milliseconds(225)) << "redraw " << i;
  }
}

}  // namespace
}  // namespace host::progress
