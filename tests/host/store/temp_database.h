// A host database for one test: a new file with the schema in a directory of
// its own, filled with SQL the test gives, and configured as the database the
// stand-in host uses. Removed with the directory at the end.
#ifndef TESTS_HOST_STORE_TEMP_DATABASE_H
#define TESTS_HOST_STORE_TEMP_DATABASE_H

#include <filesystem>
#include <string>

namespace store_test {

class TempDatabase {
 public:
  TempDatabase();  // empty tables, configured as the stand-in host's database
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  // Runs SQL on its own connection (fails the test on an error), then gives
  // new patients their name order keys, as the store's next open would: the
  // store may already be open.
  void exec(const std::string& sql) const;
  // Runs SQL alone, as the sqlite3 shell would: new patients have no key.
  void exec_raw(const std::string& sql) const;

  const std::filesystem::path& directory() const { return directory_; }
  std::string path() const { return (directory_ / "lab.db").string(); }

 private:
  std::filesystem::path directory_;
};

}  // namespace store_test

#endif
