// The base of the confidentiality tests: a small catalogue, sites and
// technicians in the in-memory host, a caller's catalogue handle, result
// records built byte by byte, and technician codes in exactly 4 bytes.
#ifndef TESTS_CONCHECK_CONCHECK_TEST_H
#define TESTS_CONCHECK_CONCHECK_TEST_H

#include <cstdint>
#include <memory>
#include <vector>

#include "fixture/host_test.h"
#include "fixture/memory_host.h"
#include "hostapi/proc_catalog.h"

namespace concheck_test {

inline constexpr uint32_t kSiteWithRight = 0x1234;     // type 1, may see confidential
inline constexpr uint32_t kSiteWithoutRight = 0x2345;  // type 2
inline constexpr uint32_t kSiteByTechnician = 0x77;    // type 7, its own right bit set too
inline constexpr uint32_t kTechRight = 0x20000000;
inline constexpr uint32_t kConfidential = 0x4;

// Catalogue: 1-3 and 6-9 and 65535 plain; 4 and 5 confidential; panels 10
// {1, 2} with its own confidential bit, 11 empty, 12 {1, 2, 4, 99}, 13 {1,
// 99, 4}, 14 {2, 3}, 15 {3, 5, 2}. 99 and 0xABCD are not in it.
// Technicians: ANNA with the right, BEN1 without; ZED9 is unknown.

// A technician code in 4 bytes of its own, no terminator: reading a fifth
// byte is caught by the address sanitizer.
class TechCode {
 public:
  explicit TechCode(const char* code);
  const char* get() const { return bytes_.get(); }

 private:
  std::unique_ptr<char[]> bytes_;
};

// One entry of a result record: its Procno and a tag from which its 13 other
// bytes are made, so that every entry's bytes differ.
struct Slot {
  uint16_t procno = 0;
  uint8_t tag = 0;
  bool freed = false;  // all 15 bytes zero, as a removal leaves the slots it frees
};
inline constexpr Slot kFreed{.freed = true};

// A ResultRecord of `slots.size()` entries holding `count`, with 8 header
// bytes and 30 bytes behind the entries that the filter must never touch.
std::vector<unsigned char> result_record(uint16_t count, const std::vector<Slot>& slots);

class ConCheckTest : public fixture::HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  fixture::MemoryHost& host() { return fixture::MemoryHost::instance(); }
  // A handle of the caller's, opened on first use and closed at the end.
  ProcCatalog* catalogue();
  // Sets up a context that checks each procedure (a site without the right).
  void check_each_proc(bool trace = false);

 private:
  ProcCatalog* catalogue_ = nullptr;
};

}  // namespace concheck_test

#endif
