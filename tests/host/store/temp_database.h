// A host database for one test, configured as the database the stand-in host
// uses: on SQLite a new file with the schema in a directory of its own; on
// PostgreSQL (test_backend.h) a fresh database of the throwaway cluster with
// the schema, an owner role that fills it and a desk role the store opens
// it as, so that every test also shows the desk's rights suffice. Filled with
// SQL the test gives; removed at the end, with the directory, which holds
// the trace log and any other file the test makes on either backend.
#ifndef TESTS_HOST_STORE_TEMP_DATABASE_H
#define TESTS_HOST_STORE_TEMP_DATABASE_H

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace store_test {

class PgStore;

// Rows of a query, every value as text; NULL as nullopt.
using Rows = std::vector<std::vector<std::optional<std::string>>>;

class TempDatabase {
 public:
  TempDatabase();  // empty tables, configured as the stand-in host's database
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  // Runs SQL on its own connection (fails the test on an error; as the
  // owner on PostgreSQL), then gives new patients their name order keys, as
  // the store's next open would on SQLite and labstore does on PostgreSQL:
  // the store may already be open.
  void exec(const std::string& sql) const;
  // Runs SQL alone, as the sqlite3 shell or psql would: new patients have
  // no key.
  void exec_raw(const std::string& sql) const;
  // The first column of the first row of `sql` as text ("" when none), read
  // on a connection of its own.
  std::string value(const std::string& sql) const;
  // Every row of `sql`, on a connection of its own (as the owner).
  Rows rows(const std::string& sql) const;
  // The names of the store's tables and any a test added.
  std::vector<std::string> tables() const;

  const std::filesystem::path& directory() const { return directory_; }
  // The database as the host is configured with it: the file's path on
  // SQLite, the desk role's URI on PostgreSQL.
  std::string path() const;
  // The owner role's URI on PostgreSQL; path() on SQLite.
  std::string owner_path() const;

 private:
  std::filesystem::path directory_;
  std::unique_ptr<PgStore> pg_;
};

}  // namespace store_test

#endif
