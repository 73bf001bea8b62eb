// The conversions between the UTF-8 the database stores and the host's
// single-byte set, one pair per connection: text out through the getters,
// keys in before they are compared or sought.
#ifndef HOST_STORE_HOST_TEXT_H
#define HOST_STORE_HOST_TEXT_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "host/text/host_charset.h"
#include "labhost/store_export.h"

namespace host::store {

// The setting that names the host's set; WINDOWS-1252 when the database has
// none.
inline constexpr char kHostCharsetSetting[] = "host.charset";

struct HostText {
  std::string charset;
  host::text::Converter to_host;  // stored UTF-8 -> host bytes
  host::text::Converter to_utf8;  // host bytes typed or handed back -> UTF-8

  explicit HostText(const std::string& name);
};

// The conversions of `charset`, the set a database names, checked: throws
// StoreError naming the setting when it is not a single-byte set iconv knows.
LABHOST_STORE_API std::shared_ptr<const HostText> checked_host_text(const std::string& charset);

// The conversions of the shared connection, or of the last one open: a getter
// hands out its record's text even while the database cannot be reached.
// Throws StoreError when no connection was ever open.
const HostText& shared_host_text();
// Called as the shared connection opens.
void remember_shared_host_text(std::shared_ptr<const HostText> text);

// Writes `utf8` into a `width`-byte host field, converted, then cut or padded:
// the host set is single-byte, so the cut falls between characters.
void write_host_padded(const HostText& text, char* destination, std::size_t width,
                       std::string_view utf8);

}  // namespace host::store

#endif
