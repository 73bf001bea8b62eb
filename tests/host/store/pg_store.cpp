// Roles are the cluster's, not a database's: each store names its own after
// its database, and drops them once the database is gone.
#include "pg_store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <stdexcept>

#include "host/store/open_connection.h"
#include "host/store/postgresql/pg_name_order.h"
#include "host/store/postgresql/roles.h"
#include "host/store/postgresql/schema.h"
#include "pg_connection.h"
#include "shared_cluster.h"
#include "throwaway_database.h"

namespace store_test {

// Gives each store a throwaway database and two roles named after it; the constructor sets them up
// over the database's own URI, and later calls connect afresh as the owner, so no open transaction
// carries over between them. uri_as() makes the role URIs: it replaces the first user= value up to
// the next &, so "?user=a&port=1" as b gives "?user=b&port=1", or appends one.
std::string uri_as(const std::string& uri, const std::string& role) {
  const std::size_t user = uri.find("user=");
  if (user == std::string::npos)
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "user=" + role;
  const std::size_t end = uri.find('&', user);
  return uri.substr(0, user) + "user=" + role + (end == std::string::npos ? "" : uri.substr(end));
}

// The names and URIs are built from database_, so it must stay the first member declared.
PgStore::PgStore()
    : database_(std::make_unique<pgtest::ThrowawayDatabase>()),
      owner_(database_->name() + "_owner"),
      desk_(database_->name() + "_desk"),
      owner_uri_(uri_as(database_->uri(), owner_)),
      desk_uri_(uri_as(database_->uri(), desk_)) {
  pgtest::Connection admin(database_->uri());
  admin.exec(host::store::postgresql::create_schema_script());
  // The function lives in pg_temp, which belongs to one session: the call below must use this same
  // connection.
  admin.exec(host::store::postgresql::roles_function_sql());
  // The names are the test's own: letters, digits and underscores.
  admin.exec("SELECT pg_temp.set_up_store_roles('" + owner_ + "', '" + desk_ + "')");
}

PgStore::~PgStore() {
  // The database goes first, as a role that still owns objects or holds rights in it cannot be
  // dropped.
  database_.reset();
  try {
    pgtest::Connection admin(pgtest::shared_cluster_uri());
    admin.exec("DROP ROLE IF EXISTS " + desk_ + ", " + owner_);
  } catch (const std::exception& left) {
    ADD_FAILURE() << "roles not dropped: " << left.what();
  }
}

void PgStore::exec(const std::string& sql) const {
  pgtest::Connection owner(owner_uri_);
  owner.exec(sql);
}

void PgStore::refresh_name_order() const {
  const auto owner = host::store::open_connection(owner_uri_);
  host::store::postgresql::refresh_name_order(*owner);
}

std::vector<std::vector<std::optional<std::string>>> PgStore::rows(const std::string& sql) const {
  // A failed connection still yields an object to ask for its error and to finish; the query on it
  // then fails the status check below.
  PGconn* owner = PQconnectdb(owner_uri_.c_str());
  PGresult* result = PQexec(owner, sql.c_str());
  const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
  std::vector<std::vector<std::optional<std::string>>> rows;
  for (int row = 0; ok && row < PQntuples(result); ++row) {
    auto& values = rows.emplace_back();
    for (int column = 0; column < PQnfields(result); ++column) {
      if (PQgetisnull(result, row, column) != 0) {
        values.emplace_back();
      } else {
        values.emplace_back(
            std::string(PQgetvalue(result, row, column),
                        static_cast<std::size_t>(PQgetlength(result, row, column))));
      }
    }
  }
  // The message belongs to the connection, so it is copied before PQfinish, and the throw waits
  // until both are freed.
  const std::string reason = ok ? "" : PQerrorMessage(owner);
  PQclear(result);
  PQfinish(owner);
  if (!ok) throw std::runtime_error(reason);
  return rows;
}

}  // namespace store_test
