// Counting failed logins and the lock's delays, read and written in one
// write transaction so that two desks on one context count every attempt.
#include "host/labdesk/login_lockout.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace labdesk {
namespace {

// Keeps one failure record per context as text in the settings store and works out from it how
// long logins stay locked. An attempt is counted through begin_attempt before its password is
// checked, and succeeded clears the count afterwards, so an attempt that is never reported as
// right stays a failure.
constexpr std::int64_t kFirstLockSeconds = 30;
constexpr std::int64_t kLongestLockSeconds = std::int64_t{15} * 60;

// Takes a number off the front of text, so that calls can be chained. On failure, including a
// number too large for its type, text stays as it was. Leading blanks are not skipped.
template <typename Number>
bool read_number(std::string_view& text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
  return true;
}

}  // namespace

std::int64_t system_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t lock_seconds(int failures) {
  if (failures < kFailuresBeforeLock) return 0;
  std::int64_t seconds = kFirstLockSeconds;
  // Five failures give two doublings, 30 to 60 to 120 s. Stopping at the limit keeps a huge count
  // from overflowing: eight failures reach 960, which the min below cuts to 900.
  for (int more = failures - kFailuresBeforeLock; more > 0 && seconds < kLongestLockSeconds;
       --more) {
    seconds *= 2;
  }
  return std::min(seconds, kLongestLockSeconds);
}

std::string lockout_text(const LockoutRecord& record) {
  return std::to_string(record.failures) + " " + std::to_string(record.locked_until);
}

LockoutRecord parse_lockout(std::string_view text) {
  LockoutRecord record;
  if (!read_number(text, record.failures) || text.empty() || text.front() != ' ') return {};
  text.remove_prefix(1);
  // The second number must end the text, so "3 100x" reads as no failures, as does a negative
  // count.
  if (!read_number(text, record.locked_until) || !text.empty() || record.failures < 0) return {};
  return record;
}

LoginLockout::LoginLockout(host::store::StoreSettings& settings, std::uint32_t context, Clock clock)
    : settings_(settings), clock_(std::move(clock)) {
  char key[32];
  // Eight hex digits at most for a 32-bit context, 23 bytes in all: nothing
  // to cut.
  (void)std::snprintf(key, sizeof key, "labdesk.login:%08X", static_cast<unsigned>(context));
  key_ = key;
}

LockoutRecord LoginLockout::read() {
  const std::optional<std::string> text = settings_.read(key_);
  return text ? parse_lockout(*text) : LockoutRecord{};
}

std::int64_t LoginLockout::remaining(const LockoutRecord& record, std::int64_t now) const {
  const std::int64_t left = record.locked_until - now;
  // With 3 failures and locked_until 1000 s ahead, the result is 30. Below three failures the
  // upper bound is 0, so locked_until has no effect.
  return std::clamp<std::int64_t>(left, 0, lock_seconds(record.failures));
}

std::int64_t LoginLockout::locked_for() {
  return remaining(read(), clock_());
}

bool LoginLockout::begin_attempt() {
  bool counted = false;
  settings_.update(key_, [&](const std::optional<std::string>& text) -> std::optional<std::string> {
    LockoutRecord record = text ? parse_lockout(*text) : LockoutRecord{};
    const std::int64_t now = clock_();
    // Leaves counted false, so the caller learns that the attempt may not go ahead.
    if (remaining(record, now) > 0) return std::nullopt;
    ++record.failures;
    if (const std::int64_t lock = lock_seconds(record.failures); lock > 0) {
      record.locked_until = now + lock;
    }
    counted = true;
    return lockout_text(record);
  });
  return counted;
}

void LoginLockout::succeeded() {
  // Stores "0 0" whatever the setting held before.
  settings_.update(key_, [](const std::optional<std::string>&) { return lockout_text({}); });
}

}  // namespace labdesk
