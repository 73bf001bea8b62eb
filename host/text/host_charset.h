// The host's single-byte character set, and conversion between it and the
// UTF-8 the store keeps and terminals speak, through iconv. The library and
// the screen work in host bytes, one byte to a column; only the store and the
// terminal driver convert.
#ifndef HOST_TEXT_HOST_CHARSET_H
#define HOST_TEXT_HOST_CHARSET_H

#include <memory>
#include <string>
#include <string_view>

namespace host::text {

// The set a database names when it names none.
inline constexpr char kDefaultHostCharset[] = "WINDOWS-1252";

// One direction of conversion, opened once and reused (iconv descriptors
// are costly to open). Not shared between threads.
class Converter {
 public:
  // From `from` to `to`, iconv's names. `transliterate`: a character the
  // target lacks becomes iconv's transliteration where one exists, else
  // `substitute`. Throws std::runtime_error when iconv knows either set not.
  Converter(const std::string& from, const std::string& to, char substitute = '?');
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // `text` converted whole. Invalid input bytes become `substitute` each.
  std::string convert(std::string_view text) const;
  // Whether convert(text) is `text` itself, known without converting: true
  // for printable ASCII when both sets spell it as ASCII does.
  bool keeps(std::string_view text) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Whether `name` is a single-byte set iconv knows (every byte 0x20..0x7E is
// itself, and each byte converts to at most one character).
bool is_single_byte_charset(const std::string& name);

}  // namespace host::text

#endif
