// The host's character set as labdesk hands it to the terminal driver and
// the scripted output: the store's, which the screen never reads itself.
#ifndef HOST_LABDESK_DESK_CHARSET_H
#define HOST_LABDESK_DESK_CHARSET_H

#include <string>

#include "host/text/host_charset.h"

namespace labdesk {

inline std::string desk_host_charset() {
  return host::text::kDefaultHostCharset;
}

}  // namespace labdesk

#endif
