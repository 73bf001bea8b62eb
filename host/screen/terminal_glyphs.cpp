// The glyph table, made with the host set's Converter: each byte to the
// terminal's codeset and back to one Unicode character (wchar_t is UCS-4).
#include "host/screen/terminal_glyphs.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/text/host_charset.h"

namespace host::screen {
namespace {

static_assert(sizeof(wchar_t) == 4, "curses' wide characters are taken as UCS-4");

constexpr char kUnicode[] = "UTF-32LE";

bool is_control(std::uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// The one code point of UTF-32LE `text`, or nothing when it holds none or
// more (a transliteration such as "EUR" does not fit one column).
std::optional<std::uint32_t> single_code_point(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  std::uint32_t code = 0;
  for (auto byte = text.rbegin(); byte != text.rend(); ++byte) {
    code = code << 8 | static_cast<unsigned char>(*byte);
  }
  return code;
}

}  // namespace

TerminalGlyphs::TerminalGlyphs(const std::string& host_charset,
                               const std::string& terminal_codeset) {
  const text::Converter to_unicode(host_charset, kUnicode);
  // The Converter transliterates where the codeset lacks a character.
  const text::Converter to_terminal(host_charset, terminal_codeset);
  const text::Converter from_terminal(terminal_codeset, kUnicode);
  for (std::size_t value = 0; value < glyphs_.size(); ++value) {
    const std::string byte(1, static_cast<char>(value));
    glyphs_[value] = kPlaceholderGlyph;
    const auto character = single_code_point(to_unicode.convert(byte));
    // A byte the set leaves undefined comes back as the one-byte substitute.
    if (!character || is_control(*character)) continue;
    const auto shown = single_code_point(from_terminal.convert(to_terminal.convert(byte)));
    if (!shown || is_control(*shown)) continue;
    // The substitute '?' stands for "none" as well, which is the placeholder.
    glyphs_[value] = static_cast<wchar_t>(*shown);
    if (value >= 0x80 && *shown == *character) {
      typed_.emplace(static_cast<wchar_t>(*character), static_cast<unsigned char>(value));
    }
  }
}

std::optional<unsigned char> TerminalGlyphs::host_byte(wchar_t typed) const {
  const auto found = typed_.find(typed);
  if (found == typed_.end()) return std::nullopt;
  return found->second;
}

}  // namespace host::screen
