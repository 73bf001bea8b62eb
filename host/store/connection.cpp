// The serials that tell connections apart, one count for the process.
#include "host/store/connection.h"

namespace host::store {
namespace {

struct ConnectionSerials {
  uint64_t last = 0;
};
ConnectionSerials serials;

}  // namespace

Connection::Connection() : serial_(++serials.last) {}

}  // namespace host::store
