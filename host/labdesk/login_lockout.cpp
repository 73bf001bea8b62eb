// Counting failed logins and the lock's delays, read and written in one
// immediate transaction so that two desks on one context count every attempt.
#include "host/labdesk/login_lockout.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "host/store/connection.h"

namespace labdesk {
namespace {

constexpr std::int64_t kFirstLockSeconds = 30;
constexpr std::int64_t kLongestLockSeconds = 15 * 60;

constexpr const char* kRead = "SELECT value FROM setting WHERE key = ?1";
constexpr const char* kWrite =
    "INSERT INTO setting (key, value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";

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
  if (!read_number(text, record.locked_until) || !text.empty() || record.failures < 0) return {};
  return record;
}

LoginLockout::LoginLockout(host::store::Connection& settings, std::uint32_t context, Clock clock)
    : settings_(settings), clock_(std::move(clock)) {
  char key[32];
  std::snprintf(key, sizeof key, "labdesk.login:%08X", static_cast<unsigned>(context));
  key_ = key;
}

LockoutRecord LoginLockout::read() {
  host::store::Query query(settings_.statement(kRead));
  query.bind(1, key_);
  return query.step() ? parse_lockout(query.text(0)) : LockoutRecord{};
}

void LoginLockout::write(const LockoutRecord& record) {
  host::store::Query query(settings_.statement(kWrite));
  query.bind(1, key_).bind(2, lockout_text(record));
  query.run();
}

std::int64_t LoginLockout::remaining(const LockoutRecord& record, std::int64_t now) const {
  const std::int64_t left = record.locked_until - now;
  return std::clamp<std::int64_t>(left, 0, lock_seconds(record.failures));
}

std::int64_t LoginLockout::locked_for() {
  return remaining(read(), clock_());
}

bool LoginLockout::begin_attempt() {
  bool counted = false;
  settings_.write_transaction([&] {
    LockoutRecord record = read();
    const std::int64_t now = clock_();
    if (remaining(record, now) > 0) return;
    ++record.failures;
    if (const std::int64_t lock = lock_seconds(record.failures); lock > 0) {
      record.locked_until = now + lock;
    }
    write(record);
    counted = true;
  });
  return counted;
}

void LoginLockout::succeeded() {
  settings_.write_transaction([&] { write({}); });
}

}  // namespace labdesk
