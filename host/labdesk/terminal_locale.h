// The process locale labdesk runs in: the user's, as far as the lookup
// library's rules allow, and the codeset the terminal speaks.
#ifndef HOST_LABDESK_TERMINAL_LOCALE_H
#define HOST_LABDESK_TERMINAL_LOCALE_H

#include <string>

namespace labdesk {

// setlocale(LC_ALL, "") with two exceptions the library needs: LC_NUMERIC
// stays "C" (numbers in files and messages keep their '.'), and when the
// user's LC_CTYPE would make any byte 0x80-0xFF printable to isprint (a
// single-byte locale such as Latin-1), LC_CTYPE becomes "C": the library
// reads host bytes, which are not the terminal's. A locale the system lacks
// gives "C". Answers the terminal's codeset, nl_langinfo(CODESET).
std::string adopt_terminal_locale();

}  // namespace labdesk

#endif
