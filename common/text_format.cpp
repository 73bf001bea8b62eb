// The text routines' algorithms, run exactly as the host's other screens run
// them so that keys match stored IDs and names look the same everywhere.
#include "common/text_format.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace common {
namespace {

constexpr char kBlank = ' ';
constexpr int32_t kNamePieceLength = SAMPLE_STORE_NAME_LENGTH;

// Length without trailing blanks, counted down from `length`; a NUL is an
// ordinary character here.
int32_t length_without_trailing_blanks(const char* text, int32_t length) {
  while (length > 0 && text[length - 1] == kBlank) --length;
  return length;
}

}  // namespace

int32_t length_before_nul(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return 0;
  // memchr stops at the first match, so no byte past the NUL is read.
  const void* nul = std::memchr(text, '\0', static_cast<std::size_t>(length));
  return nul == nullptr ? length : static_cast<int32_t>(static_cast<const char*>(nul) - text);
}

void SqueezeLeadingBlanks(char* text, int32_t length) {
  int32_t source = 0;
  while (source < length && text[source] == kBlank) ++source;
  int32_t target = 0;
  while (source < length && text[source] != '\0') text[target++] = text[source++];
  std::fill(text + target, text + std::max(length, target), kBlank);
}

void FormatIdKey(const char* typed_text, int32_t typed_length, int32_t width, uint8_t justification,
                 char* key, int32_t key_length) {
  if (key_length <= 0) return;
  std::fill(key, key + key_length, kBlank);
  // Squeezing in place would blank everything from the NUL on: the key is
  // the text between the leading blanks and the NUL.
  const int32_t length = length_before_nul(typed_text, typed_length);
  int32_t first = 0;
  while (first < length && typed_text[first] == kBlank) ++first;
  const int32_t copied = std::min(length - first, key_length);
  if (copied <= 0) return;
  std::memcpy(key, typed_text + first, static_cast<std::size_t>(copied));
  if (justification == kJustifyNone) return;

  const int32_t effective =
      std::min<int32_t>(static_cast<int8_t>(width), static_cast<int8_t>(key_length));
  int32_t last = effective - 1;
  while (last >= 0 && key[last] == kBlank) --last;
  if (last < 0) return;

  // Moves key[0..last] right so that key[last] lands on effective - 1.
  const int32_t shift = effective - 1 - last;
  std::memmove(key + shift, key, static_cast<std::size_t>(last) + 1);
  std::fill(key, key + shift, justification == kJustifyBlanks ? kBlank : '0');
}

int32_t TrimmedLength(const char* text, int32_t max_length) {
  int32_t length = 0;
  for (int32_t i = 0; i < max_length && text[i] != '\0'; ++i) {
    if (text[i] != kBlank) length = i + 1;
  }
  return length;
}

void FormatPatientName(SampleStore* store, char* field, int32_t field_length) {
  if (field_length <= 0) return;
  std::fill(field, field + field_length, kBlank);

  char last[kNamePieceLength];
  char first[kNamePieceLength];
  char initial = kBlank;
  std::fill(std::begin(last), std::end(last), kBlank);
  std::fill(std::begin(first), std::end(first), kBlank);
  GetPatientLastName(store, last);
  GetPatientFirstName(store, first);
  GetPatientMiddleInitial(store, &initial);

  const int32_t l = length_without_trailing_blanks(last, kNamePieceLength);
  const int32_t f = length_without_trailing_blanks(first, kNamePieceLength);
  if (l + f == 0) return;
  std::memcpy(field, last, static_cast<std::size_t>(std::min(l, field_length)));
  if (l + 3 > field_length) return;
  field[l] = ',';
  std::memcpy(field + l + 2, first, static_cast<std::size_t>(std::min(f, field_length - l - 2)));
  if (l + f + 4 > field_length) return;
  field[l + f + 3] = initial;
  if (l + f + 5 > field_length || initial == kBlank) return;
  field[l + f + 4] = '.';
}

}  // namespace common
