// The configured database's host set, as its shared connection read it.
#include "host/store/host_charset_setting.h"

#include "host/store/connection.h"
#include "host/store/shared_connection.h"

namespace host::store {

std::string host_charset() {
  return shared_connection().host_text().charset;
}

}  // namespace host::store
