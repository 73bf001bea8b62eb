// A sample store reduced to one current patient's name pieces, which a fuzz
// target sets before each run: just what the name layout reads.
#ifndef TESTS_FUZZ_PATIENT_PIECES_H
#define TESTS_FUZZ_PATIENT_PIECES_H

#include <array>

#include "hostapi/sample_store.h"

namespace fuzz {

struct PatientPieces {
  std::array<char, SAMPLE_STORE_NAME_LENGTH> last{};
  std::array<char, SAMPLE_STORE_NAME_LENGTH> first{};
  char initial = ' ';
  bool fail_reads = false;  // the getters answer failure and write nothing
};

// The pieces the store's getters answer with.
PatientPieces& patient_pieces();

}  // namespace fuzz

#endif
