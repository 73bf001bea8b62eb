// The settings store's promises. The checks write a few keys of their own,
// prefixed "hostcheck:", into the test store; the key never written carries
// the process id and the time, so no earlier run can have written it.
#include <unistd.h>
#include <array>
#include <chrono>
#include <string>

#include "hostcheck/checks.h"
#include "hostcheck/lacking_functions.h"
#include "hostcheck/test_store.h"
#include "hostcheck/written_bytes.h"

namespace hostcheck {
namespace {

// Compares the ID formats with the test store's, then writes settings and reads them back through
// ReadSetting and WriteSetting. The two groups need different functions and are checked apart, so
// lacking one does not stop the other. Reads go through read_back, which records what the host
// wrote, and terminated_text, which turns that into a string to compare. Each writing check has a
// key of its own, so none depends on another having run.
constexpr std::string_view kLibrary = "settings_store";
constexpr std::size_t kLongValue = 100;

// Also used for values, so that what an earlier run left under the same key is not taken for this
// run's write.
std::string unique_suffix() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::to_string(::getpid()) + ":" + std::to_string(now);
}

std::string answer_text(int32_t answer) {
  return "answered " + std::to_string(answer);
}

// What ReadSetting leaves in its buffer, probed for the bytes it writes.
WrittenBytes read_back(const HostFunctions& host, const std::string& key, std::size_t size) {
  return written_bytes(
      size, [&](void* value) { return host.ReadSetting(key.c_str(), static_cast<char*>(value)); });
}

// The terminated text a read left, or "<unterminated>".
std::string terminated_text(const WrittenBytes& read) {
  // The search ends at SETTINGS_VALUE_CAPACITY even when the probed area is larger, as in
  // check_cut: a terminator beyond it comes too late for a caller with a buffer of that size.
  for (std::size_t at = 0; at < SETTINGS_VALUE_CAPACITY && at < read.bytes.size(); ++at) {
    if (read.bytes[at] == '\0') return read.text(at);
  }
  return "<unterminated>";
}

void check_id_formats(const HostFunctions& host, CheckRun& run) {
  // A cell the host leaves alone shows in the report as -1. For the justifications, a cell holding
  // 0x0102 counts as 2, and the report shows the whole number.
  std::array<int32_t, 4> cells = {-1, -1, -1, -1};
  host.GetIdFormats(&cells[0], &cells[1], &cells[2], &cells[3]);
  // Justifications are read from the low byte only.
  const bool kept = cells[0] == test_store::kPatientIdWidth &&
                    (cells[1] & 0xFF) == test_store::kPatientIdJustification &&
                    cells[2] == test_store::kSampleIdWidth &&
                    (cells[3] & 0xFF) == test_store::kSampleIdJustification;
  run.report("id_formats", kept,
             "patient " + std::to_string(cells[0]) + ", " + std::to_string(cells[1]) + "; sample " +
                 std::to_string(cells[2]) + ", " + std::to_string(cells[3]));
}

void check_unwritten(const HostFunctions& host, CheckRun& run) {
  const WrittenBytes read =
      read_back(host, "hostcheck:never-written:" + unique_suffix(), SETTINGS_VALUE_CAPACITY);
  // A failing answer is not enough: the buffer must be untouched as well, so that whatever a
  // caller put there beforehand is still there.
  run.report("read_setting_unwritten", read.answer != 0 && read.count() == 0,
             answer_text(read.answer) + ", " + read.described());
}

void check_round_trip(const HostFunctions& host, CheckRun& run) {
  const std::string key = "hostcheck:round-trip";
  const std::string value = unique_suffix();
  const int32_t wrote = host.WriteSetting(key.c_str(), value.c_str());
  const WrittenBytes read = read_back(host, key, SETTINGS_VALUE_CAPACITY);
  const std::string text = terminated_text(read);
  run.report("setting_round_trip", wrote == 0 && read.answer == 0 && text == value,
             "wrote \"" + value + "\": " + answer_text(wrote) + "; read " +
                 answer_text(read.answer) + ", \"" + text + "\"");
}

void check_replaced(const HostFunctions& host, CheckRun& run) {
  const std::string key = "hostcheck:replaced";
  const std::string second = "second " + unique_suffix();
  // The first write makes sure there is a value to replace, even in a fresh store. The second is
  // longer and differs from run to run, so neither "first" nor an older text can pass for it.
  const int32_t wrote_first = host.WriteSetting(key.c_str(), "first");
  const int32_t wrote_second = host.WriteSetting(key.c_str(), second.c_str());
  const WrittenBytes read = read_back(host, key, SETTINGS_VALUE_CAPACITY);
  const std::string text = terminated_text(read);
  run.report("setting_replaced",
             wrote_first == 0 && wrote_second == 0 && read.answer == 0 && text == second,
             "writes " + answer_text(wrote_first) + ", " + answer_text(wrote_second) + "; read \"" +
                 text + "\"");
}

void check_cut(const HostFunctions& host, CheckRun& run) {
  const std::string key = "hostcheck:long";
  // The digits run 0 to 9 over and over, so the character at index 37 is '7', and a text cut at
  // the wrong place or shifted by one does not match.
  std::string value;
  while (value.size() < kLongValue) value += static_cast<char>('0' + value.size() % 10);
  const int32_t wrote = host.WriteSetting(key.c_str(), value.c_str());
  // The 16 bytes past the capacity show a host that writes the long value out in full.
  const WrittenBytes read = read_back(host, key, std::size_t{SETTINGS_VALUE_CAPACITY} + 16);
  const std::string text = terminated_text(read);
  // One place of the capacity goes to the terminator, so the text kept is one character shorter.
  // kLongValue must be at least SETTINGS_VALUE_CAPACITY, or nothing would be cut and the check
  // would prove nothing.
  const bool kept = wrote == 0 && read.answer == 0 &&
                    text == value.substr(0, SETTINGS_VALUE_CAPACITY - 1) &&
                    read.extent() <= SETTINGS_VALUE_CAPACITY;
  run.report("setting_cut", kept,
             "write " + answer_text(wrote) + "; read " + answer_text(read.answer) + ", " +
                 std::to_string(text.size()) + " characters, wrote up to byte " +
                 std::to_string(read.extent()));
}

// What the lookups write where a sample's entry is put back and there was
// none before: an empty value, which must then read as no number.
void check_emptied(const HostFunctions& host, CheckRun& run) {
  const std::string key = "hostcheck:emptied";
  // A number is written first, so that an empty write the host ignores is found out: the read
  // would still give "3E9".
  const int32_t wrote_first = host.WriteSetting(key.c_str(), "3E9");
  const int32_t wrote_empty = host.WriteSetting(key.c_str(), "");
  const WrittenBytes read = read_back(host, key, SETTINGS_VALUE_CAPACITY);
  // A failed read counts as empty, so a host may either keep an empty value or drop the key. A
  // read that succeeds without a terminator gives "<unterminated>", which is not empty and fails.
  const std::string text = read.answer == 0 ? terminated_text(read) : "";
  run.report("setting_emptied", wrote_first == 0 && wrote_empty == 0 && text.empty(),
             "writes " + answer_text(wrote_first) + ", " + answer_text(wrote_empty) + "; read " +
                 answer_text(read.answer) + (read.answer == 0 ? ", \"" + text + "\"" : ""));
}

}  // namespace

void check_settings_store(const HostFunctions& host, CheckRun& run) {
  if (const std::string lacking = lacking_functions({HOSTCHECK_NEED(host, GetIdFormats)});
      !lacking.empty()) {
    // Reported by its own id, before any fail_unreported below, which then leaves it out and does
    // not blame it on the settings functions.
    run.report("id_formats", false, lacking);
  } else {
    check_id_formats(host, run);
  }
  const std::string lacking =
      lacking_functions({HOSTCHECK_NEED(host, ReadSetting), HOSTCHECK_NEED(host, WriteSetting)});
  if (!lacking.empty()) {
    run.fail_unreported(kLibrary, lacking);
    return;
  }
  check_unwritten(host, run);
  check_round_trip(host, run);
  check_replaced(host, run);
  check_cut(host, run);
  check_emptied(host, run);
}

}  // namespace hostcheck
