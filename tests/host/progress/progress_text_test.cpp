// The progress line's exact text: its shape at a terminal's width, what gives
// way first as the width shrinks, and the states at the edges of the work.
#include "host/progress/progress_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace host::progress {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// One layout: progress_text() given this state and width must return the expected text exactly,
// spaces included. The expected lines are plain ASCII, so a column is a byte.
struct TextCase {
  const char* name;
  ProgressState state;
  std::size_t width;
  std::string expected;
};

// 420,000 of 1,000,000 in 8 s: 52,500 a second, 11 s left.
constexpr ProgressState kSamples{
    .what = "samples", .done = 420'000, .total = 1'000'000, .elapsed = seconds(8)};

// The narrowing kSamples widths sit one below what each form needs. The whole line is 78 long;
// without the time left it is 67, so 66 drops the rate; without the rate 57, so 56 drops the bar;
// without the bar 34, so 33 drops the count; the last 12 are cut at 11. Figures round down: 999 of
// 1,000 is 99% and 19 of 20 marks, and 2 in 5 s is 0/s, which leaves the time unknown. In the
// harmless name each bad byte becomes one question mark, so the two-byte letter gives two.
const TextCase kTextCases[] = {
    {"eighty columns", kSamples, 80,
     "samples  42% [########------------]  420,000 of 1,000,000  52,500/s  0:11 left"},
    {"exactly wide enough", kSamples, 78,
     "samples  42% [########------------]  420,000 of 1,000,000  52,500/s  0:11 left"},
    {"time left goes first", kSamples, 77,
     "samples  42% [########------------]  420,000 of 1,000,000  52,500/s"},
    {"then the rate", kSamples, 66, "samples  42% [########------------]  420,000 of 1,000,000"},
    {"then the bar, keeping the percentage", kSamples, 56, "samples  42%  420,000 of 1,000,000"},
    {"then the count", kSamples, 33, "samples  42%"},
    {"then the rest is cut", kSamples, 11, "samples  42"},
    {"no width at all", kSamples, 0, ""},
    {"unknown total",
     {.what = "checking", .done = 1'234, .total = 0, .elapsed = seconds(2)},
     80,
     "checking  1,234  617/s"},
    {"unknown total narrowed drops the rate, then the count",
     {.what = "checking", .done = 1'234, .total = 0, .elapsed = seconds(2)},
     20,
     "checking  1,234"},
    {"unknown total at its name only",
     {.what = "checking", .done = 1'234, .total = 0, .elapsed = seconds(2)},
     14,
     "checking"},
    {"no time passed yet: no rate, time left unknown",
     {.what = "samples", .done = 0, .total = 1'000, .elapsed = {}},
     80,
     "samples   0% [--------------------]  0 of 1,000  --:-- left"},
    {"a rate of 0",
     {.what = "visits", .done = 2, .total = 1'000, .elapsed = seconds(5)},
     80,
     "visits   0% [--------------------]  2 of 1,000  0/s  --:-- left"},
    {"just under an hour left",
     {.what = "samples", .done = 1, .total = 3'600, .elapsed = seconds(1)},
     80,
     "samples   0% [--------------------]  1 of 3,600  1/s  59:59 left"},
    {"an hour left",
     {.what = "samples", .done = 1, .total = 3'601, .elapsed = seconds(1)},
     80,
     "samples   0% [--------------------]  1 of 3,601  1/s  1:00:00 left"},
    {"many hours left",
     {.what = "samples", .done = 10, .total = 10'000'000, .elapsed = seconds(10)},
     80,
     "samples   0% [--------------------]  10 of 10,000,000  1/s  2777:46:30 left"},
    {"done",
     {.what = "patients", .done = 1'000, .total = 1'000, .elapsed = seconds(2)},
     80,
     "patients 100% [####################]  1,000 of 1,000  500/s  0:00 left"},
    {"percentage and bar round down",
     {.what = "procedures", .done = 999, .total = 1'000, .elapsed = milliseconds(500)},
     80,
     "procedures  99% [###################-]  999 of 1,000  1,998/s  0:00 left"},
    {"overshooting work stays at its total",
     {.what = "samples", .done = 1'200, .total = 1'000, .elapsed = seconds(1)},
     80,
     "samples 100% [####################]  1,000 of 1,000  1,000/s  0:00 left"},
    {"a name that would break the line is made harmless",
     {.what = "bad\r\nname\xc3\xa9", .done = 5, .total = 0, .elapsed = seconds(1)},
     80,
     "bad??name??  5  5/s"},
};

// Work past its total is held to the total before the rate is taken: 1,200 of 1,000 in one second
// must read 1,000/s, not 1,200/s.
TEST(ProgressText, LaysOutEachStateAtEachWidth) {
  for (const TextCase& test : kTextCases) {
    EXPECT_EQ(progress_text(test.state, test.width), test.expected) << test.name;
    // A failed equality does not stop the test, and this line checks the table too: an expected
    // text typed longer than its width could match the result above but would still fail here.
    EXPECT_LE(progress_text(test.state, test.width).size(), test.width) << test.name;
  }
}

}  // namespace
}  // namespace host::progress
