// The sample store checks' handle, keys and write probe.
#include "hostcheck/store_probe.h"

#include <cstring>

namespace hostcheck {
namespace {

// The two canaries must differ: a host may write a byte equal to one of them, but the same byte
// cannot equal both.
constexpr unsigned char kFirstCanary = 0xA5;
constexpr unsigned char kSecondCanary = 0x5A;
// Room past a getter's width, so that a host writing too far harms no check.
constexpr std::size_t kSlack = 64;

// One pass of the probe: a fresh buffer filled with the canary, so nothing from an earlier pass
// can show. The host's result goes out through `answer`, the buffer through the return value.
std::vector<unsigned char> run_over(std::size_t size, unsigned char canary,
                                    const std::function<std::int32_t(void*)>& call,
                                    std::int32_t& answer) {
  std::vector<unsigned char> buffer(size, canary);
  answer = call(buffer.data());
  return buffer;
}

}  // namespace

// The macro makes one comparison for each listed host function. A name that is not in the list
// gives false, just as a null pointer does.
bool has_function(const HostFunctions& host, std::string_view name) {
#define HOSTCHECK_HAS(function) \
  if (name == #function) return host.function != nullptr;
  HOSTCHECK_HOST_FUNCTIONS(HOSTCHECK_HAS)
#undef HOSTCHECK_HAS
  return false;
}

// Reports to `run` on failure only; after a successful open, the check itself must report `id`.
// The session keeps a reference to `host`, which must outlive it.
StoreSession::StoreSession(const HostFunctions& host, CheckRun& run, std::string_view id,
                           std::initializer_list<std::string_view> needed)
    : host_(host) {
  std::string missing;
  const auto need = [&](std::string_view name) {
    if (has_function(host, name)) return;
    missing += missing.empty() ? "the host has no " : ", ";
    missing += name;
  };
  // Open and close are needed by every session, so callers list only the others. All the gaps are
  // gathered into one report, such as "the host has no CloseSampleStore, GetSampleId".
  need("OpenSampleStore");
  need("CloseSampleStore");
  for (const std::string_view name : needed) need(name);
  if (!missing.empty()) {
    run.report(id, false, missing);
    return;
  }
  SampleStore* opened = nullptr;
  const std::int32_t answer = host.OpenSampleStore(&opened);
  if (answer != 0 || opened == nullptr) {
    run.report(id, false, "OpenSampleStore " + answered(answer) + (opened ? "" : ", no handle"));
    if (answer == 0 && opened != nullptr) host.CloseSampleStore(opened);
    return;
  }
  // Set last, so the session tests true only after a good open, and the destructor closes only
  // such a handle.
  store_ = opened;
}

StoreSession::~StoreSession() {
  if (store_ != nullptr) host_.CloseSampleStore(store_);
}

// A longer ID is cut to the key length, so the key always has the same size.
std::string id_key(std::string_view id) {
  std::string key(id.substr(0, SAMPLE_STORE_SAMPLE_ID_LENGTH));
  key.resize(SAMPLE_STORE_SAMPLE_ID_LENGTH, ' ');
  return key;  // std::string keeps a NUL after its characters
}

std::string name_key(std::string_view name) {
  std::string key(name.substr(0, SAMPLE_STORE_NAME_KEY_LENGTH));
  key.resize(SAMPLE_STORE_NAME_KEY_LENGTH, '\0');
  return key;
}

// Only blanks are dropped; a trailing NUL counts as text and stays. Text of blanks alone becomes
// empty.
std::string trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string current_sample(const HostFunctions& host, SampleStore* store) {
  char text[SAMPLE_STORE_SAMPLE_ID_LENGTH + kSlack];
  // Blanks beforehand mean that bytes the host leaves unwritten are trimmed away instead of
  // showing as garbage.
  std::memset(text, ' ', sizeof text);
  if (host.GetSampleId(store, text) != 0) return "<none>";
  // The view is bounded by the field's width, since the text need not end in a NUL; whatever the
  // host wrote into the slack is ignored.
  return trimmed(std::string_view(text, SAMPLE_STORE_SAMPLE_ID_LENGTH));
}

std::string current_pid(const HostFunctions& host, SampleStore* store) {
  char text[SAMPLE_STORE_PID_LENGTH + kSlack];
  std::memset(text, ' ', sizeof text);
  if (host.GetPatientPid(store, text) != 0) return "<none>";
  return trimmed(std::string_view(text, SAMPLE_STORE_PID_LENGTH));
}

// Counts in [from, to), clipped to the buffer. all_written therefore answers false for a range
// that runs past the buffer's end.
std::size_t WrittenBytes::count_written(std::size_t from, std::size_t to) const {
  std::size_t count = 0;
  for (std::size_t i = from; i < to && i < written.size(); ++i) {
    if (written[i]) ++count;
  }
  return count;
}

// The quoted text comes from the first call's buffer, so an unwritten byte within the width
// appears there as the first canary.
std::string WrittenBytes::described(std::size_t width) const {
  std::string did = answered(answer) + ", wrote " + std::to_string(count_written(0, width)) +
                    " of " + std::to_string(width) + " bytes \"" + text(0, width) + "\"";
  const std::size_t beyond = count_written(width, written.size());
  did += beyond == 0 ? ", nothing beyond" : ", " + std::to_string(beyond) + " bytes beyond";
  return did;
}

std::string WrittenBytes::text(std::size_t from, std::size_t to) const {
  std::string shown;
  for (std::size_t i = from; i < to && i < bytes.size(); ++i) {
    shown += static_cast<char>(bytes[i]);
  }
  return shown;
}

// Built byte by byte, so the result does not depend on this machine's byte order: 15 00 00 00
// (hex) gives 21. Bytes past the buffer's end count as zero.
std::uint32_t WrittenBytes::u32(std::size_t offset) const {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
    value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  }
  return value;
}

// `call` must bear being run twice: if it moves the store on, the second run may write other
// bytes, and `written` joins both runs. The second answer is dropped.
WrittenBytes probe_writes(std::size_t size, const std::function<std::int32_t(void*)>& call) {
  WrittenBytes probe;
  std::int32_t second_answer = 0;
  probe.bytes = run_over(size, kFirstCanary, call, probe.answer);
  const std::vector<unsigned char> second = run_over(size, kSecondCanary, call, second_answer);
  probe.written.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    // One difference is enough: a host that writes 0xA5 matches the first canary but not the
    // second.
    probe.written[i] = probe.bytes[i] != kFirstCanary || second[i] != kSecondCanary;
  }
  return probe;
}

std::string answered(std::int32_t answer) {
  return "answered " + std::to_string(answer);
}

void add_part(std::string& did, const std::string& part) {
  if (!did.empty()) did += "; ";
  did += part;
}

}  // namespace hostcheck
