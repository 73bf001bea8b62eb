// Printing host bytes: the Converter, then the visible-text helper.
#include "host/labdesk/printed_text.h"

#include <langinfo.h>

#include "host/text/visible_text.h"

namespace labdesk {

PrintedText::PrintedText(const std::string& host_charset, const std::string& codeset)
    : converter_(host_charset, codeset.empty() ? std::string(nl_langinfo(CODESET)) : codeset) {}

std::string PrintedText::operator()(std::string_view host_bytes) const {
  return host::text::visible_text(converter_.convert(host_bytes));
}

}  // namespace labdesk
