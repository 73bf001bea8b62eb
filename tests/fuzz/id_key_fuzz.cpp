// FormatIdKey and SqueezeLeadingBlanks over any typed bytes, lengths, widths
// and justifications, each result compared with a model of the documented
// steps; every buffer is an exactly-sized heap block so ASan sees overruns.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "byte_reader.h"
#include "common/text_format.h"
#include "require.h"

namespace {

using fuzz::require;

constexpr char kBlank = ' ';

// The squeeze as described: leading blanks out, a NUL ends the text, blanks
// fill up to the length.
std::string squeezed(const std::string& text) {
  const std::size_t start = std::min(text.find_first_not_of(kBlank), text.size());
  std::string kept = text.substr(start);
  kept = kept.substr(0, kept.find('\0'));
  kept.resize(text.size(), kBlank);
  return kept;
}

std::string expected_key(const char* typed, int32_t typed_length, int32_t width,
                         uint8_t justification, int32_t key_length) {
  if (key_length <= 0) return {};
  std::string key(static_cast<std::size_t>(key_length), kBlank);
  if (typed == nullptr || typed_length <= 0) return key;
  const std::string copy = squeezed(std::string(typed, static_cast<std::size_t>(typed_length)));
  key.replace(0, std::min(copy.size(), key.size()), copy, 0, std::min(copy.size(), key.size()));
  if (justification == common::kJustifyNone) return key;
  const int effective = std::min<int>(static_cast<int8_t>(static_cast<uint8_t>(width)),
                                      static_cast<int8_t>(static_cast<uint8_t>(key_length)));
  if (effective <= 0) return key;
  const std::size_t last = key.find_last_not_of(kBlank, static_cast<std::size_t>(effective - 1));
  if (last == std::string::npos) return key;
  const std::size_t pad = static_cast<std::size_t>(effective) - 1 - last;
  const char fill = justification == common::kJustifyBlanks ? kBlank : '0';
  return std::string(pad, fill) + key.substr(0, last + 1) +
         key.substr(static_cast<std::size_t>(effective));
}

std::unique_ptr<char[]> heap_copy(const std::string& text) {
  auto block = std::make_unique<char[]>(text.size());
  std::memcpy(block.get(), text.data(), text.size());
  return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  const uint8_t shape = in.byte();
  // Lengths reach past 127 so that the signed 8-bit reading of both sizes counts.
  const int32_t key_length = static_cast<int32_t>(in.u16() % 300) - 8;
  const int32_t width = static_cast<int32_t>(in.u32());
  const uint8_t justification = in.byte();
  const bool null_text = (shape & 1) != 0;
  const std::string typed = in.rest();
  // A length the caller claims, never more than it hands over.
  const int32_t typed_length =
      (shape & 2) != 0 ? -static_cast<int32_t>(shape >> 2) : static_cast<int32_t>(typed.size());

  const auto text = heap_copy(typed);
  const std::size_t key_size = key_length > 0 ? static_cast<std::size_t>(key_length) : 0;
  auto key = std::make_unique<char[]>(key_size);
  common::FormatIdKey(null_text ? nullptr : text.get(), typed_length, width, justification,
                      key.get(), key_length);
  require(std::memcmp(text.get(), typed.data(), typed.size()) == 0, "typed text changed");
  const std::string want = expected_key(null_text ? nullptr : typed.data(), typed_length, width,
                                        justification, key_length);
  require(std::string(key.get(), key_size) == want, "key differs from the documented steps");

  auto squeeze = heap_copy(typed);
  common::SqueezeLeadingBlanks(squeeze.get(), static_cast<int32_t>(typed.size()));
  require(std::string(squeeze.get(), typed.size()) == squeezed(typed),
          "squeeze differs from the documented steps");
  return 0;
}
