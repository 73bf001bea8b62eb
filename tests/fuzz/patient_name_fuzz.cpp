// TrimmedLength and FormatPatientName over fuzzed texts and name pieces: the
// measure checked against what it promises, the name against a model of the
// documented layout; buffers are exactly-sized heap blocks.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "byte_reader.h"
#include "common/text_format.h"
#include "patient_pieces.h"
#include "require.h"

namespace {

using fuzz::require;
constexpr char kBlank = ' ';

// The conditions together leave one right answer. For "AB  " followed by a NUL and "C", the text
// ends at 4: a length of 3 would end on a blank, 1 would leave the B behind, and only 2 passes.
void check_trimmed_length(const std::string& text) {
  const auto max_length = static_cast<int32_t>(text.size());
  auto block = std::make_unique<char[]>(text.size());
  std::memcpy(block.get(), text.data(), text.size());
  const int32_t length = common::TrimmedLength(block.get(), max_length);
  require(length >= 0 && length <= max_length, "length outside 0..max_length");
  // Without a NUL, find() gives npos, the largest size, and the minimum turns it into the text's
  // size.
  const std::size_t end = std::min(text.find('\0'), text.size());
  const auto measured = static_cast<std::size_t>(length);
  require(measured <= end, "length counts a NUL or what follows it");
  require(measured == 0 || text[measured - 1] != kBlank, "length ends on a blank");
  // Passes when nothing but blanks follow, as npos is not below end, and when the first non-blank
  // found is the NUL itself.
  require(text.find_first_not_of(kBlank, measured) >= end, "a non-blank after the length");
}

// Gives 0 for an all-blank piece. Only blanks are dropped; a fuzzed NUL counts as a character of
// the name.
int32_t without_trailing_blanks(const std::array<char, SAMPLE_STORE_NAME_LENGTH>& piece) {
  int32_t length = SAMPLE_STORE_NAME_LENGTH;
  while (length > 0 && piece[static_cast<std::size_t>(length - 1)] == kBlank) --length;
  return length;
}

// With "DOE", "ANN" and 'B', the comma lands at 3, the first name at 5 to 7, the initial at 9 and
// the period at 10. A field of 10 therefore holds "DOE, ANN B", and one of 11 adds the period.
std::string expected_name(const fuzz::PatientPieces& pieces, int32_t field_length) {
  if (field_length <= 0) return {};
  std::string field(static_cast<std::size_t>(field_length), kBlank);
  if (pieces.fail_reads) return field;  // nothing read: the safe blank field
  const int32_t l = without_trailing_blanks(pieces.last);
  const int32_t f = without_trailing_blanks(pieces.first);
  // Without either name the field stays blank, even if there is an initial.
  if (l + f == 0) return field;
  field.replace(0, static_cast<std::size_t>(std::min(l, field_length)), pieces.last.data(),
                static_cast<std::size_t>(std::min(l, field_length)));
  // The comma goes in only with room for it, a blank and one more character: "DOE" in a field of 5
  // stays without a comma.
  if (l + 3 > field_length) return field;
  field[static_cast<std::size_t>(l)] = ',';
  const int32_t first_room = std::min(f, field_length - l - 2);
  field.replace(static_cast<std::size_t>(l + 2), static_cast<std::size_t>(first_room),
                pieces.first.data(), static_cast<std::size_t>(first_room));
  // The first name may be cut to fit, but the initial is placed after its full length or not at
  // all.
  if (l + f + 4 > field_length) return field;
  field[static_cast<std::size_t>(l + f + 3)] = pieces.initial;
  if (l + f + 5 > field_length || pieces.initial == kBlank) return field;
  field[static_cast<std::size_t>(l + f + 4)] = '.';
  return field;
}

// A piece of up to 30 fuzzed characters, blank-padded; the input says how
// many, so that short names are common.
void read_piece(fuzz::ByteReader& in, std::array<char, SAMPLE_STORE_NAME_LENGTH>& piece) {
  // Filled first, because the copy covers only as many characters as were read.
  piece.fill(kBlank);
  const std::string text = in.bytes(in.below_or(SAMPLE_STORE_NAME_LENGTH));
  std::copy(text.begin(), text.end(), piece.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  fuzz::PatientPieces& pieces = fuzz::patient_pieces();
  // The pieces are one static object shared with the getters, so what the last run left must go.
  pieces = {};
  // Runs from -4 to 67, so zero and negative lengths occur; for those the buffer has no bytes at
  // all.
  const int32_t field_length = static_cast<int32_t>(in.byte() % 72) - 4;
  pieces.fail_reads = in.byte() == 0xFF;
  pieces.initial = static_cast<char>(in.byte());
  read_piece(in, pieces.last);
  read_piece(in, pieces.first);

  const std::size_t field_size = field_length > 0 ? static_cast<std::size_t>(field_length) : 0;
  auto field = std::make_unique<char[]>(field_size);
  // The store can be null here because the getters linked in by this target ignore it and answer
  // from the pieces.
  common::FormatPatientName(nullptr, field.get(), field_length);
  require(std::string(field.get(), field_size) == expected_name(pieces, field_length),
          "name differs from the documented layout");

  check_trimmed_length(in.rest());
  return 0;
}
