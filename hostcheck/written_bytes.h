// Which bytes of an area a host call writes: the area is filled with one
// canary and the call made, then with another canary and the call made
// again; a byte equal to its canary both times was not written.
#ifndef HOSTCHECK_WRITTEN_BYTES_H
#define HOSTCHECK_WRITTEN_BYTES_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hostcheck {

struct WrittenBytes {
  std::int32_t answer = 0;           // the second call's
  std::vector<unsigned char> bytes;  // the area after the second call
  std::vector<bool> written;

  std::size_t count() const;
  // One past the last byte written; 0 when none was.
  std::size_t extent() const;
  // The area's first `length` bytes as text.
  std::string text(std::size_t length) const;
  // "wrote 8 of 16 bytes: \"GLU     \"": what a report's `did` says.
  std::string described() const;
};

// `call` writes into the area it is given (`size` bytes, suitably aligned
// for any integer) and answers the host's result.
WrittenBytes written_bytes(std::size_t size, const std::function<std::int32_t(void* area)>& call);

}  // namespace hostcheck

#endif
