// Stored text made harmless where a person reads it: a terminal, standard
// error, the trace log. Any stored text may hold control characters and
// escape sequences that a terminal would obey instead of showing.
#ifndef HOST_TEXT_VISIBLE_TEXT_H
#define HOST_TEXT_VISIBLE_TEXT_H

#include <string>
#include <string_view>

namespace host::text {

// `text` with every control character written out visibly: a C0 control or
// DEL as its byte (`\x1b`), a C1 control or a bidirectional override or
// isolate (U+202A-U+202E, U+2066-U+2069) as its code point (`\u009b`,
// `\u202e`), and every byte that is not part of valid UTF-8 as `\xNN`. The
// rest of UTF-8 ("Müller", "Dvořák") and printable ASCII pass unchanged, the
// backslash included: the result is for reading, not for reading back.
// Writing the result out visibly again changes nothing.
std::string visible_text(std::string_view text);

}  // namespace host::text

#endif
