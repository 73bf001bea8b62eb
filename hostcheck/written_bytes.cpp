// The two-canary probe of written bytes.
#include "hostcheck/written_bytes.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace hostcheck {
namespace {

constexpr unsigned char kFirstCanary = 0xA5;
constexpr unsigned char kSecondCanary = 0x5A;

}  // namespace

std::size_t WrittenBytes::count() const {
  return static_cast<std::size_t>(std::count(written.begin(), written.end(), true));
}

// Searches from the end, so gaps before the last written byte are included: with bytes 0 to 2 and
// 5 written, count() is 4 and extent() is 6.
std::size_t WrittenBytes::extent() const {
  for (std::size_t at = written.size(); at > 0; --at) {
    if (written[at - 1]) return at;
  }
  return 0;
}

// A length past the area is cut to its size. NULs are kept as characters.
std::string WrittenBytes::text(std::size_t length) const {
  length = std::min(length, bytes.size());
  return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// The text runs to the extent, so an unwritten gap shows the second canary, 0x5A, as "Z".
std::string WrittenBytes::described() const {
  return "wrote " + std::to_string(count()) + " of " + std::to_string(bytes.size()) + " bytes: \"" +
         text(extent()) + "\"";
}

WrittenBytes written_bytes(std::size_t size, const std::function<std::int32_t(void* area)>& call) {
  // Held as 64-bit words so that a host writing integers finds them aligned.
  const std::size_t words = (size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
  // Rounded up to whole words: 13 bytes take 2. Size 0 still gets one word, so the call receives a
  // real address.
  const auto area = std::make_unique<std::uint64_t[]>(words > 0 ? words : 1);
  auto* bytes = reinterpret_cast<unsigned char*>(area.get());

  std::memset(bytes, kFirstCanary, size);
  (void)call(bytes);
  // Copied now because the second run refills the same area.
  const std::vector<unsigned char> first(bytes, bytes + size);
  std::memset(bytes, kSecondCanary, size);
  WrittenBytes probe;
  probe.answer = call(bytes);
  probe.bytes.assign(bytes, bytes + size);
  probe.written.resize(size);
  for (std::size_t at = 0; at < size; ++at) {
    probe.written[at] = first[at] != kFirstCanary || probe.bytes[at] != kSecondCanary;
  }
  return probe;
}

}  // namespace hostcheck
