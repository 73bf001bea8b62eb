// The server's encoding, as it reported it when the connection started.
#include "host/store/postgresql/pg_encoding.h"

#include <string_view>

#include "host/store/postgresql/pg_loader.h"

namespace host::store::postgresql {

std::string encoding_refusal(pg_conn* connection) {
  const char* reported = libpq().PQparameterStatus(connection, "server_encoding");
  const std::string_view encoding = reported != nullptr ? reported : "(none reported)";
  if (encoding == "UTF8") return "";
  return "the database's encoding is " + std::string(encoding) +
         "; the store needs UTF8 (make the database with createdb --encoding=UTF8 "
         "--template=template0)";
}

}  // namespace host::store::postgresql
