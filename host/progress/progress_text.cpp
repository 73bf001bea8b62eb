// The progress line's text: items built left to right, then the right-hand
// ones dropped in a fixed order until the line fits.
#include "host/progress/progress_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace host::progress {
namespace {

constexpr std::size_t kBarCells = 20;
constexpr std::string_view kGap = "  ";

// 1234567 as "1,234,567": the same on every locale, so tests can pin it.
std::string with_separators(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0) out.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string two_digits(std::int64_t value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// M:SS under an hour, H:MM:SS from an hour on.
std::string clock_text(std::int64_t seconds) {
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = seconds / 60 % 60;
  const std::string rest = two_digits(seconds % 60);
  if (hours == 0) return std::to_string(minutes) + ":" + rest;
  return std::to_string(hours) + ":" + two_digits(minutes) + ":" + rest;
}

// The stage's name as shown: a control or non-ASCII byte would break the
// redraw in place (or be cut in half at the width), so it becomes '?'.
std::string shown_name(std::string_view what) {
  std::string name(what);
  for (char& ch : name) {
    if (ch < ' ' || ch > '~') ch = '?';
  }
  return name;
}

// Whole units a second over the stage so far; none before time has passed.
std::optional<std::int64_t> units_a_second(std::int64_t done, std::chrono::nanoseconds elapsed) {
  if (elapsed.count() <= 0) return std::nullopt;
  const double seconds = std::chrono::duration<double>(elapsed).count();
  return static_cast<std::int64_t>(static_cast<double>(done) / seconds);
}

std::string percent_and_bar(std::int64_t done, std::int64_t total, bool with_bar) {
  const std::int64_t percent = done * 100 / total;
  std::string text = std::to_string(percent);
  // Right-aligned in three, so the bar stays put as the figure grows; the
  // pad counts as part of the gap before it.
  text.insert(0, 3 - std::min<std::size_t>(text.size(), 3), ' ');
  text += '%';
  if (!with_bar) return text;
  const auto filled = static_cast<std::size_t>(done * static_cast<std::int64_t>(kBarCells) / total);
  text += " [";
  text.append(filled, '#');
  text.append(kBarCells - filled, '-');
  text += ']';
  return text;
}

std::string time_left(std::int64_t remaining, std::optional<std::int64_t> rate) {
  if (!rate || *rate <= 0) return "--:-- left";
  return clock_text(remaining / *rate) + " left";
}

// What the line may hold; each optional item is left out while it does not fit.
struct LineItems {
  std::string what;
  bool known_total = false;
  std::int64_t done = 0;
  std::int64_t total = 0;
  std::optional<std::string> count;
  std::optional<std::string> rate;
  std::optional<std::string> left;
  bool bar = true;
};

std::string join(const LineItems& items) {
  std::string line = items.what;
  if (items.known_total) {
    line += ' ';
    line += percent_and_bar(items.done, items.total, items.bar);
  }
  for (const auto* item : {&items.count, &items.rate, &items.left}) {
    if (!*item) continue;
    line += kGap;
    line += **item;
  }
  return line;
}

}  // namespace

std::string progress_text(const ProgressState& state, std::size_t width) {
  LineItems items;
  items.what = shown_name(state.what);
  items.known_total = state.total > 0;
  items.total = state.total;
  // Work that overshoots its total (or reports nonsense) still draws a sane line.
  items.done = std::max<std::int64_t>(state.done, 0);
  if (items.known_total) items.done = std::min(items.done, state.total);

  const std::optional<std::int64_t> rate = units_a_second(items.done, state.elapsed);
  if (items.known_total) {
    items.count = with_separators(items.done) + " of " + with_separators(state.total);
  } else {
    items.count = with_separators(items.done);
  }
  if (rate) items.rate = with_separators(*rate) + "/s";
  if (items.known_total) items.left = time_left(state.total - items.done, rate);

  std::string line = join(items);
  // The order in which items give way to a narrower line.
  const std::array<void (*)(LineItems&), 4> drops = {
      [](LineItems& shown) { shown.left.reset(); },
      [](LineItems& shown) { shown.rate.reset(); },
      [](LineItems& shown) { shown.bar = false; },
      [](LineItems& shown) { shown.count.reset(); },
  };
  for (const auto drop : drops) {
    if (line.size() <= width) break;
    drop(items);
    line = join(items);
  }
  if (line.size() > width) line.resize(width);
  return line;
}

}  // namespace host::progress
