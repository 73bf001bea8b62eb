// labstore demo PATH|URI [--seed N] [--samples N] [--passwords]: a new store
// filled with the demo generator's content, the same from the same seed on
// every backend, with its counts and how long it took.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/demo/demo_generator.h"
#include "host/labstore/command_output.h"
#include "host/labstore/command_progress.h"
#include "host/labstore/commands.h"
#include "host/store/store_backend.h"

namespace labstore {
namespace {

// The whole text as a decimal number, or none.
template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no plus sign, and for an unsigned type no minus either,
  // so a seed of "-1" is an error, not a huge number.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Stopping short of the end refuses "12x"; a value too large for the type, such as
  // 18446744073709551616 for a seed, comes back as an error.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

int demo_command(const Arguments& arguments, const ProgressSettings& progress_settings,
                 host::store::HashCost hash_cost) {
  std::optional<std::string> path;
  host::store::DemoOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--passwords") {
      // Being set is what asks for passwords; the value is the cost their hashes are made at.
      options.passwords = hash_cost;
    } else if (argument == "--seed" || argument == "--samples") {
      if (i + 1 == arguments.size()) return usage_error(std::string(argument) + " needs a number");
      // Stepping i takes the value out of the loop's sight, so it is not read as the path, and
      // "-5" here is a number rather than an unknown option.
      const std::string_view value = arguments[++i];
      if (argument == "--seed") {
        const auto seed = parse_number<uint64_t>(value);
        if (!seed)
          return usage_error("--seed: not a number from 0 to 2^64-1: " + std::string(value));
        options.seed = *seed;
      } else {
        const auto samples = parse_number<int64_t>(value);
        if (!samples) return usage_error("--samples: not a number: " + std::string(value));
        // Any int64 gets this far, negative ones too; check_demo_options judges the options after
        // the loop. A repeated option overwrites the earlier value.
        options.samples = *samples;
      }
    } else if (argument.starts_with("-")) {
      // A path that begins with a dash lands here as well; it can be given as "./-name".
      return usage_error("unknown option " + std::string(argument));
    } else if (path) {
      return usage_error("demo takes one PATH or URI");
    } else {
      path = std::string(argument);
    }
  }
  if (!path) return usage_error("demo needs a PATH or URI");
  // Checked before a backend is chosen, so bad options end the command with no store touched.
  if (const std::string error = host::store::check_demo_options(options); !error.empty()) {
    return usage_error(error);
  }
  const host::store::StoreBackend& backend = host::store::backend_for(*path);
  // The time reported is real time, read apart from the progress line's clock, which the caller
  // may replace.
  const auto start = std::chrono::steady_clock::now();
  host::store::DemoSummary summary;
  CommandProgress progress(progress_settings.choice, progress_settings.clock);
  const host::store::CommandOutcome made = backend.demo(
      *path,
      [&](host::store::RowWriter& rows) {
        // Runs inside backend.demo, which supplies the row writer; the counts come out through the
        // captured summary, printed only once the outcome is done.
        summary = host::store::write_demo_rows(options, rows, progress.work());
      },
      progress.work());
  // The progress line has to be gone before outcome_status or say() prints.
  progress.finish();
  if (const int status = outcome_status(made); status != 0) return status;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  char counts[160];
  // At most 10 million samples and a 64-bit seed: about 130 bytes, nothing to
  // cut.
  (void)std::snprintf(
      counts, sizeof counts,
      ": %lld patients, %lld samples, %lld sample procedures, %lld visits (seed %llu, %.2f s)",
      static_cast<long long>(summary.patients), static_cast<long long>(summary.samples),
      static_cast<long long>(summary.sample_procs), static_cast<long long>(summary.visits),
      static_cast<unsigned long long>(options.seed), took.count());
  const std::string shown = backend.shown(*path);
  say(stdout, shown + counts);
  if (options.passwords)
    say(stdout, shown + ": each technician's password is its code in lower case");
  return 0;
}

}  // namespace labstore
