// Reading a lookup's pick list off the headless screen: its data lines as the
// operator saw them when the window last waited for a key.
#ifndef TESTS_LOOKUPS_LOOKUP_SCREEN_H
#define TESTS_LOOKUPS_LOOKUP_SCREEN_H

#include <algorithm>
#include <string>
#include <vector>

namespace lookup_test {

// The data characters of each line of a window whose frame stands at
// `frame_column` from screen row 3, lines from row 4: `width` characters
// from `data_column`.
inline std::vector<std::string> window_lines(const std::vector<std::string>& rows, int frame_column,
                                             int data_column, int width) {
  const auto frame = static_cast<std::size_t>(frame_column);
  const auto data = static_cast<std::size_t>(data_column);
  const auto data_width = static_cast<std::size_t>(width);
  std::vector<std::string> lines;
  for (std::size_t r = 4; r < rows.size() && r < 24; ++r) {
    const std::string& row = rows[r];
    if (row.size() <= frame || row[frame] != '|') break;
    std::string line = row.size() > data ? row.substr(data, data_width) : "";
    line.resize(data_width, ' ');
    lines.push_back(line);
  }
  return lines;
}

// The calls of the log after the first `marker` (e.g. what the keys asked
// once the window ran).
inline std::vector<std::string> calls_after(const std::vector<std::string>& log,
                                            const std::string& marker) {
  const auto at = std::find(log.begin(), log.end(), marker);
  return at == log.end() ? std::vector<std::string>() : std::vector<std::string>(at + 1, log.end());
}

// The calls of the log between the first `from` and the next `to`.
inline std::vector<std::string> calls_between(const std::vector<std::string>& log,
                                              const std::string& from, const std::string& to) {
  const auto after = calls_after(log, from);
  return std::vector<std::string>(after.begin(), std::find(after.begin(), after.end(), to));
}

inline int count_of(const std::vector<std::string>& calls, const std::string& name) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace lookup_test

#endif
