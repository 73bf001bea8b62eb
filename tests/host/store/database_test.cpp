// Opening the host database: what is refused, and how it says so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "host/store/shared_connection.h"
#include "host/store/sqlite/database_builder.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_error.h"
#include "temp_database.h"

namespace {

using host::store::settings_connection;
using host::store::shared_connection;
using host::store::SqliteConnection;
using host::store::StoreError;

std::string open_error(const std::string& path) {
  try {
    SqliteConnection database(path);
  } catch (const StoreError& error) {
    return error.what();
  }
  return "";
}

TEST(Database, OpensADatabaseOfItsSchema) {
  store_test::TempDatabase temp;
  EXPECT_EQ(open_error(temp.path()), "");
  SqliteConnection database(temp.path());
  sqlite3_stmt* journal = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(database.handle(), "PRAGMA journal_mode", -1, &journal, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(journal), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(journal, 0)), "wal");
  sqlite3_finalize(journal);
}

// Statements are found again by the address of their text: a buffer that
// held one statement's text and now holds another's gets the other.
TEST(Database, StatementOfAReusedTextBufferIsTheNewText) {
  store_test::TempDatabase temp;
  SqliteConnection database(temp.path());
  const auto answer = [&](const char* sql) {
    host::store::Query query(database.statement(sql));
    return query.step() ? query.integer(0) : -1;
  };
  char buffer[32];
  const int64_t expected[] = {11, 22, 11};
  for (const int64_t value : expected) {
    std::snprintf(buffer, sizeof buffer, "SELECT %lld", static_cast<long long>(value));
    EXPECT_EQ(answer(buffer), value) << buffer;
  }
  EXPECT_EQ(answer("SELECT 22"), 22);  // the same text at another address
}

TEST(Database, RefusesBadFilesNamingFileAndReason) {
  store_test::TempDatabase temp;
  const auto dir = temp.directory();
  std::ofstream(dir / "junk.db") << "this is not a database, just some text of a user's";
  std::filesystem::create_directory(dir / "folder.db");
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE t (x); PRAGMA user_version = 7;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {(dir / "missing.db").string(), "cannot open the database"},
      {(dir / "junk.db").string(), "not a readable database"},
      {(dir / "other.db").string(), "not a host database of version 4: schema version 7"},
      {(dir / "folder.db").string(), "cannot open the database"},  // a directory
      {"", "no database configured"},
  };
  for (const Case& c : cases) {
    const std::string error = open_error(c.path);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
    EXPECT_EQ(error.rfind(c.path, 0), 0u) << "the message starts with the file: " << error;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.db")) << "nothing is created in its place";
}

// Root may read and write any file, so these cases run as an ordinary user
// in a child process when the tests run as root. 0: refused for `reason`.
int open_as_ordinary_user(const std::string& path, const std::string& reason) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    _exit(open_error(path).find(reason) != std::string::npos ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

TEST(Database, RefusesReadOnlyAndUnreadableFiles) {
  namespace fs = std::filesystem;
  store_test::TempDatabase temp;
  // Others may enter the folder, not write it: a folder they could write is
  // refused before the file is looked at.
  fs::permissions(temp.directory(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
  fs::permissions(temp.path(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(open_as_ordinary_user(temp.path(), "read-only"), 0);
  fs::permissions(temp.path(), fs::perms::none);
  EXPECT_EQ(open_as_ordinary_user(temp.path(), "cannot open the database"), 0);
}

// The integer a PRAGMA answers on `database`'s connection.
int64_t pragma(SqliteConnection& database, const std::string& name) {
  sqlite3_stmt* query = nullptr;
  const std::string sql = "PRAGMA " + name;
  EXPECT_EQ(sqlite3_prepare_v2(database.handle(), sql.c_str(), -1, &query, nullptr), SQLITE_OK);
  const int64_t value = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
  sqlite3_finalize(query);
  return value;
}

// The integer a PRAGMA answers on the shared connection, outside any write
// or inside a settings write.
int64_t pragma_during(SqliteConnection& database, const std::string& name, bool settings_write) {
  if (!settings_write) return pragma(database, name);
  int64_t value = -1;
  database.write_at_once([&] { value = pragma(database, name); });
  return value;
}

// How the process's one connection waits for another process's write lock,
// as SQLite itself reports it: ordinary writes by its own long busy timeout;
// a settings write by a handler of ours (SQLite reports 0), which tries again
// at short steps within its short bound, and whose commit does not wait for
// the disk (synchronous 1, NORMAL); both back as they were once the settings
// write is done; and the size a restarted WAL is cut back to.
TEST(Database, TheConnectionWaitsForTheLockAsEachWriteAsks) {
  store_test::TempDatabase temp;
  EXPECT_EQ(&settings_connection(), &shared_connection()) << "one connection per process";
  struct Case {
    const char* when;
    bool settings_write;
    const char* pragma;
    int64_t expected;
  };
  const Case cases[] = {
      {"ordinary", false, "busy_timeout", host::store::kBusyTimeoutMilliseconds},
      {"settings write", true, "busy_timeout", 0},
      {"ordinary", false, "synchronous", 2},
      {"settings write", true, "synchronous", 1},
      {"after a settings write", false, "busy_timeout", host::store::kBusyTimeoutMilliseconds},
      {"after a settings write", false, "synchronous", 2},
      {"ordinary", false, "journal_size_limit", host::store::kWalSizeLimitBytes},
      {"settings write", true, "journal_size_limit", host::store::kWalSizeLimitBytes},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        pragma_during(host::store::as_sqlite(shared_connection()), c.pragma, c.settings_write),
        c.expected)
        << c.when << ": " << c.pragma;
  }
}

TEST(Schema, CreatingRefusesAnExistingFile) {
  store_test::TempDatabase temp;
  EXPECT_NE(host::store::create_database_file(temp.path()).find("already exists"),
            std::string::npos);
  EXPECT_EQ(open_error(temp.path()), "") << "the existing database is untouched";
}

}  // namespace
