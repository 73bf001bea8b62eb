// Text for the desk's cells, which hold host bytes: stored names as the
// store hands them, and labdesk's own UTF-8 (paths, notices) converted.
#ifndef HOST_LABDESK_DESK_TEXT_H
#define HOST_LABDESK_DESK_TEXT_H

#include <string>
#include <string_view>

namespace labdesk {

// `host_bytes` with each C0 control and DEL written out (`\x1b`); bytes past
// ASCII stay, for the terminal driver shows them through the host set (a C1
// control of the set as a placeholder).
std::string visible_host_text(std::string_view host_bytes);

// `utf8` escaped as every output escapes it, then in `host_charset`
// (transliterated, '?' where the set has nothing near).
std::string host_text_of_utf8(std::string_view utf8, const std::string& host_charset);

}  // namespace labdesk

#endif
