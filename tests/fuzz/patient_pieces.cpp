// The name getters of the sample store over fuzz::patient_pieces(). Each
// writes exactly the bytes the store promises, so that ASan sees the
// library's buffers being too small, never the getters' writes.
#include "patient_pieces.h"

#include <cstring>

namespace fuzz {

PatientPieces& patient_pieces() {
  static PatientPieces pieces;
  return pieces;
}

}  // namespace fuzz

namespace {

constexpr int32_t kFailure = 1;

int32_t write_piece(const std::array<char, SAMPLE_STORE_NAME_LENGTH>& piece, char* text) {
  if (fuzz::patient_pieces().fail_reads) return kFailure;
  std::memcpy(text, piece.data(), piece.size());
  return 0;
}

}  // namespace

extern "C" {

int32_t GetPatientLastName(SampleStore* /*store*/, char* text) {
  return write_piece(fuzz::patient_pieces().last, text);
}

int32_t GetPatientFirstName(SampleStore* /*store*/, char* text) {
  return write_piece(fuzz::patient_pieces().first, text);
}

int32_t GetPatientMiddleInitial(SampleStore* /*store*/, char* initial) {
  if (fuzz::patient_pieces().fail_reads) return kFailure;
  *initial = fuzz::patient_pieces().initial;
  return 0;
}

}  // extern "C"
