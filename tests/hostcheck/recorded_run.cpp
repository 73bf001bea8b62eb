// The report through a temporary file, as the kit writes it to a stream.
#include "recorded_run.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace hostcheck_test {

RecordedRun record_run(const std::function<void(hostcheck::CheckRun&)>& checks) {
  std::FILE* out = std::tmpfile();
  EXPECT_NE(out, nullptr);
  hostcheck::CheckRun run(out);
  checks(run);
  RecordedRun result{run.failed_ids(), run.passed(), ""};
  std::rewind(out);
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) {
    result.report.append(chunk, got);
  }
  std::fclose(out);
  return result;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace hostcheck_test
