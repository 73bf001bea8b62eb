// Conversion between the host's single-byte set and UTF-8 over glibc's iconv,
// transliterating in a fixed locale so that the same text always gives the
// same bytes, whatever locale the program runs in.
#include "host/text/host_charset.h"

#include <iconv.h>
#include <locale.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace host::text {
namespace {

// glibc's //TRANSLIT reads its rules from the calling thread's LC_CTYPE: in
// "C" it has next to none ("ř" -> "?"), in C.UTF-8 it strips accents ("ř" ->
// "r"). A fixed locale keeps the output independent of the user's settings.
constexpr const char* kTransliterationLocales[] = {"C.UTF-8", "C.utf8", "C"};

locale_t open_transliteration_locale() {
  for (const char* name : kTransliterationLocales) {
    if (locale_t loc = newlocale(LC_CTYPE_MASK, name, nullptr); loc != nullptr) return loc;
  }
  return nullptr;
}

// Bytes of the UTF-8 sequence at `text`, 1 when it is not a valid one: an
// unconvertible character is then replaced whole, a stray byte alone.
size_t utf8_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
  if (length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

bool is_utf8_name(const std::string& name) {
  return name == "UTF-8" || name == "UTF8";
}

// Switches the calling thread to `loc` for one scope.
class LocaleScope {
 public:
  explicit LocaleScope(locale_t loc) : previous_(loc != nullptr ? uselocale(loc) : nullptr) {}
  ~LocaleScope() {
    if (previous_ != nullptr) uselocale(previous_);
  }
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

 private:
  locale_t previous_;
};

bool is_printable_ascii(std::string_view text) {
  for (const char ch : text) {
    if (ch < 0x20 || ch > 0x7E) return false;
  }
  return true;
}

std::string printable_ascii() {
  std::string text;
  for (char ch = 0x20; ch <= 0x7E; ++ch) text += ch;
  return text;
}

}  // namespace

struct Converter::State {
  iconv_t descriptor = reinterpret_cast<iconv_t>(-1);
  locale_t locale = nullptr;
  char substitute = '?';
  bool from_utf8 = false;
  // Both sets spell printable ASCII as ASCII does: such texts need no iconv.
  bool keeps_printable_ascii = false;
};

Converter::Converter(const std::string& from, const std::string& to, char substitute)
    : state_(std::make_unique<State>()) {
  state_->substitute = substitute;
  state_->from_utf8 = is_utf8_name(from);
  state_->descriptor = iconv_open((to + "//TRANSLIT").c_str(), from.c_str());
  if (state_->descriptor == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("no conversion from " + from + " to " + to);
  }
  state_->locale = open_transliteration_locale();
  const std::string ascii = printable_ascii();
  state_->keeps_printable_ascii = convert(ascii) == ascii;
}

bool Converter::keeps(std::string_view text) const {
  return state_->keeps_printable_ascii && is_printable_ascii(text);
}

Converter::~Converter() {
  iconv_close(state_->descriptor);
  if (state_->locale != nullptr) freelocale(state_->locale);
}

std::string Converter::convert(std::string_view text) const {
  if (keeps(text)) return std::string(text);
  const LocaleScope scope(state_->locale);
  iconv(state_->descriptor, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
  std::string result;
  std::array<char, 256> buffer;
  while (true) {
    char* in = const_cast<char*>(text.data());  // iconv's signature; it does not write
    size_t in_left = text.size();
    char* out = buffer.data();
    size_t out_left = buffer.size();
    const size_t done = text.empty() ? iconv(state_->descriptor, nullptr, nullptr, &out, &out_left)
                                     : iconv(state_->descriptor, &in, &in_left, &out, &out_left);
    const int error = errno;
    result.append(buffer.data(), buffer.size() - out_left);
    text.remove_prefix(text.size() - in_left);
    if (done != static_cast<size_t>(-1)) {
      if (text.empty()) break;
      continue;
    }
    if (error == E2BIG) continue;
    // EILSEQ (invalid, or no rule) or EINVAL (cut short): one mark, then on.
    result += state_->substitute;
    text.remove_prefix(state_->from_utf8 && error == EILSEQ ? utf8_length(text) : 1);
    if (text.empty()) break;
  }
  return result;
}

bool is_single_byte_charset(const std::string& name) {
  if (name.empty()) return false;
  const iconv_t descriptor = iconv_open("UTF-8", name.c_str());
  if (descriptor == reinterpret_cast<iconv_t>(-1)) return false;
  bool single = true;
  for (int byte = 0; byte < 256 && single; ++byte) {
    char in_byte = static_cast<char>(byte);
    char* in = &in_byte;
    size_t in_left = 1;
    std::array<char, 16> buffer;
    char* out = buffer.data();
    size_t out_left = buffer.size();
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    const size_t done = iconv(descriptor, &in, &in_left, &out, &out_left);
    const int error = errno;
    const std::string_view produced(buffer.data(), buffer.size() - out_left);
    if (done == static_cast<size_t>(-1)) {
      // An undefined byte is allowed; a byte that waits for more is a lead byte.
      single = error == EILSEQ;
    } else if (byte >= 0x20 && byte <= 0x7E) {
      single = produced == std::string_view(&in_byte, 1);
    } else {
      single = !produced.empty() && utf8_length(produced) == produced.size();
    }
  }
  iconv_close(descriptor);
  return single;
}

}  // namespace host::text
