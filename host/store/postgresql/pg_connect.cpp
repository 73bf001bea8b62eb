// The connect: libpq's keywords before dbname are defaults the URI may
// override; those after it are what the store's code needs.
#include "host/store/postgresql/pg_connect.h"

#include <array>

#include "host/store/postgresql/pg_loader.h"
#include "host/store/postgresql/pg_text.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {

pg_conn* pg_connect(const std::string& uri, const std::string& shown_name) {
  // libpq would take a part of the password for a user or a host, and quote it.
  if (const std::string unclear = unclear_uri(uri); !unclear.empty()) {
    throw StoreError(shown_name + ": cannot connect: " + unclear);
  }
  const std::string connect_timeout = std::to_string(kConnectTimeoutSeconds);
  const std::string idle = std::to_string(kKeepaliveIdleSeconds);
  const std::string interval = std::to_string(kKeepaliveIntervalSeconds);
  const std::string count = std::to_string(kKeepaliveCount);
  const std::array<const char*, 8> keywords{
      "connect_timeout",           "keepalives_idle", "keepalives_interval", "keepalives_count",
      "fallback_application_name", "dbname",          "client_encoding",     nullptr};
  const std::array<const char*, 8> values{connect_timeout.c_str(),
                                          idle.c_str(),
                                          interval.c_str(),
                                          count.c_str(),
                                          "labstore",
                                          uri.c_str(),
                                          "UTF8",
                                          nullptr};
  PGconn* connection = libpq().PQconnectdbParams(keywords.data(), values.data(), 1);
  if (connection == nullptr || libpq().PQstatus(connection) != CONNECTION_OK) {
    // libpq's reason may quote the URI or its password.
    const std::string reason =
        without_password(one_line_reason(libpq().PQerrorMessage(connection)), uri);
    libpq().PQfinish(connection);
    throw StoreError(shown_name + ": cannot connect: " + reason);
  }
  // What matters of a notice (the server shutting down) comes as the error
  // of the statement it ends, reported as the store reports.
  libpq().PQsetNoticeProcessor(
      connection, [](void*, const char*) {}, nullptr);
  return connection;
}

}  // namespace host::store::postgresql
