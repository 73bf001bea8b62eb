// The process's connection to the configured host database: opened on first
// use, reopened when the configuration names another database, and kept
// with its prepared statements for the life of the process. One connection
// serves every host library of the process: each further one would read and
// parse the schema again at start.
#ifndef HOST_STORE_SHARED_CONNECTION_H
#define HOST_STORE_SHARED_CONNECTION_H

#include <memory>

#include "host/store/connection.h"
#include "host/store/store_config.h"
#include "labhost/store_export.h"

namespace host::store {

// The host's one set-up call. Fields left empty fall back to the
// environment (store_config.h). A new database closes the connection to
// the old one.
LABHOST_STORE_API void configure(const StoreConfig& config);

// The connection to the configured database, opened (or reopened) as
// needed. Throws StoreError as open_connection, and when the database was
// found damaged in this run.
LABHOST_STORE_API Connection& shared_connection();
// The connection the settings are read and written on: the shared one.
// A settings write (write_at_once) first ends the read snapshot that open
// sample stores hold, so that it is never held back by it nor lost to it.
LABHOST_STORE_API Connection& settings_connection();
// Makes `opened` the shared connection when it is to the configured
// database and none is open to it yet (else `opened` is closed): a host
// that checked the database by opening it keeps that connection instead of
// opening a second one.
LABHOST_STORE_API void adopt_shared_connection(std::unique_ptr<Connection> opened);
// The shared connection if it is open, else null; never opens one.
LABHOST_STORE_API Connection* shared_connection_if_open();
// Closes the shared connection, if open; the next use opens anew.
LABHOST_STORE_API void close_shared_connection();

}  // namespace host::store

#endif
