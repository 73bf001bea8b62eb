// The serials that tell connections apart, one count for the process, and
// keys converted to what a connection stores.
#include "host/store/connection.h"

namespace host::store {
namespace {

struct ConnectionSerials {
  uint64_t last = 0;
};
ConnectionSerials serials;

}  // namespace

Connection::Connection() : serial_(++serials.last) {}

std::string key_to_utf8(const Connection& database, std::string_view host_bytes) {
  return database.host_text().to_utf8.convert(host_bytes);
}

}  // namespace host::store
