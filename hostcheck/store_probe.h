// What the sample store's checks share: a handle opened for one check and
// closed after it, the keys the lookups pass, and the canary probe that
// tells which bytes a host function wrote.
#ifndef HOSTCHECK_STORE_PROBE_H
#define HOSTCHECK_STORE_PROBE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "hostcheck/check_run.h"
#include "hostcheck/host_functions.h"

namespace hostcheck {

// Whether the host has the function `name` (a hostapi/ function's name).
bool has_function(const HostFunctions& host, std::string_view name);

// A fresh handle for one check, so that no check starts where another left
// the store. When the host lacks one of `needed` (or OpenSampleStore,
// CloseSampleStore), or the open fails, the promise `id` is reported failed
// saying why, and the session is not usable.
class StoreSession {
 public:
  StoreSession(const HostFunctions& host, CheckRun& run, std::string_view id,
               std::initializer_list<std::string_view> needed);
  ~StoreSession();
  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;

  explicit operator bool() const { return store_ != nullptr; }
  SampleStore* get() const { return store_; }

 private:
  const HostFunctions& host_;
  SampleStore* store_ = nullptr;
};

// Keys as the lookups build them: an ID key blank-padded to 20 characters,
// a name key ("LAST, FIRST") NUL-filled to 40; each with a NUL after it.
std::string id_key(std::string_view id);
std::string name_key(std::string_view name);

// `text` without its trailing blanks.
std::string trimmed(std::string_view text);

// The current sample's ID and patient's PID, trimmed, or "<none>" when the
// getter does not answer 0.
std::string current_sample(const HostFunctions& host, SampleStore* store);
std::string current_pid(const HostFunctions& host, SampleStore* store);

// The bytes a call wrote into a buffer of `size` bytes: the call runs twice,
// over a buffer filled with one canary and then another; a byte equal to its
// canary both times was not written.
struct WrittenBytes {
  std::int32_t answer = 0;           // the first call's
  std::vector<unsigned char> bytes;  // the first call's buffer
  std::vector<bool> written;

  std::size_t count_written(std::size_t from, std::size_t to) const;
  // "wrote 19 of 20 bytes" for [0, width), and what was written past it.
  std::string described(std::size_t width) const;
  std::string text(std::size_t from, std::size_t to) const;
  std::uint32_t u32(std::size_t offset) const;  // little-endian
  bool all_written(std::size_t from, std::size_t to) const {
    return count_written(from, to) == to - from;
  }
};
WrittenBytes probe_writes(std::size_t size, const std::function<std::int32_t(void*)>& call);

// "answered N" for the record of what a host did.
std::string answered(std::int32_t answer);

// Adds one case's part to the record of what a host did, "; " between parts.
void add_part(std::string& did, const std::string& part);

}  // namespace hostcheck

#endif
