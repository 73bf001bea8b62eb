// Reading host.charset when a connection opens, and the conversions the
// getters and seeks go through.
#include "host/store/host_text.h"

#include "host/store/fixed_text.h"
#include "host/store/store_error.h"

namespace host::store {

HostText::HostText(const std::string& name)
    : charset(name), to_host("UTF-8", name), to_utf8(name, "UTF-8") {}

std::shared_ptr<const HostText> checked_host_text(const std::string& name) {
  // The library counts one byte to a column: a set with wider characters
  // would cut letters in half.
  if (!host::text::is_single_byte_charset(name)) {
    throw StoreError(std::string(kHostCharsetSetting) + " \"" + name +
                     "\" is not a single-byte character set this system knows");
  }
  return std::make_shared<const HostText>(name);
}

namespace {

// The conversions the getters last used, kept past the connection's close.
struct SharedHostText {
  std::shared_ptr<const HostText> last;
};
SharedHostText shared_text;

}  // namespace

void remember_shared_host_text(std::shared_ptr<const HostText> text) {
  shared_text.last = std::move(text);
}

const HostText& shared_host_text() {
  if (!shared_text.last) throw StoreError("no database has been opened");
  return *shared_text.last;
}

void write_host_padded(const HostText& text, char* destination, std::size_t width,
                       std::string_view utf8) {
  if (text.to_host.keeps(utf8)) {
    write_padded(destination, width, utf8);  // most texts: no copy, no conversion
  } else {
    write_padded(destination, width, text.to_host.convert(utf8));
  }
}

}  // namespace host::store
