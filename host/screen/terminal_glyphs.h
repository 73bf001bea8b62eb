// What each host byte of the cell grid looks like on the terminal: its
// character in the host set, shown as the terminal's codeset can, and back
// from a typed character to the host byte that holds it.
#ifndef HOST_SCREEN_TERMINAL_GLYPHS_H
#define HOST_SCREEN_TERMINAL_GLYPHS_H

#include <array>
#include <map>
#include <optional>
#include <string>

namespace host::screen {

// Shown for a byte that is a control (C0, DEL, C1) or no character of the set.
inline constexpr wchar_t kPlaceholderGlyph = L'?';

class TerminalGlyphs {
 public:
  // Built once: every byte through iconv from `host_charset` to
  // `terminal_codeset` (transliterated where the codeset lacks the
  // character). Throws std::runtime_error when iconv knows either set not.
  TerminalGlyphs(const std::string& host_charset, const std::string& terminal_codeset);

  // The one wide character the terminal shows for `byte`: never a control.
  wchar_t glyph(unsigned char byte) const { return glyphs_[byte]; }
  // The host byte that holds the typed character `typed` past ASCII, when
  // the set has it and the terminal shows it as it is.
  std::optional<unsigned char> host_byte(wchar_t typed) const;

 private:
  std::array<wchar_t, 256> glyphs_{};
  std::map<wchar_t, unsigned char> typed_;
};

}  // namespace host::screen

#endif
