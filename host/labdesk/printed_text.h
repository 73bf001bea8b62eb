// Host bytes made into text for standard output: converted from the host set
// to the locale's codeset (transliterated where it lacks a character), then
// with their control characters written out visibly.
#ifndef HOST_LABDESK_PRINTED_TEXT_H
#define HOST_LABDESK_PRINTED_TEXT_H

#include <string>
#include <string_view>

#include "host/text/host_charset.h"

namespace labdesk {

class PrintedText {
 public:
  // `codeset`: iconv's name of the output's set, by default the locale's
  // (nl_langinfo(CODESET)). Throws std::runtime_error for a set iconv knows not.
  explicit PrintedText(const std::string& host_charset, const std::string& codeset = "");

  // Valid UTF-8 in a UTF-8 locale; ASCII in an ASCII one.
  std::string operator()(std::string_view host_bytes) const;

 private:
  host::text::Converter converter_;
};

}  // namespace labdesk

#endif
