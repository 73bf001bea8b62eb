// labstore passwd and demo --passwords through the built program: only an
// Argon2id hash is stored, the clear text is in neither the file nor its WAL
// nor anything printed, and refusals change nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/credentials/password_hash.h"
#include "program_run.h"
#include "scratch_directory.h"

namespace {

constexpr const char* kPassword = "Tr0ub4dor&3 horse";
constexpr const char* kTestCost = "LABSTORE_TEST_ONLY_MINIMUM_COST=1";

using Finished = test_support::ProgramOutcome;

// labstore in `folder` with `arguments` (words split at blanks), `input` on
// its standard input, `settings` (NAME=VALUE) in its environment.
Finished labstore(const store_test::ScratchDirectory& folder, const std::string& arguments,
                  const std::string& input,
                  const std::vector<std::string>& settings = {kTestCost}) {
  test_support::Program run{.arguments = {LABSTORE_COMMAND},
                            .environment = {.set = settings},
                            .input = input,
                            .folder = folder.path()};
  const std::vector<std::string> words = test_support::words(arguments);
  run.arguments.insert(run.arguments.end(), words.begin(), words.end());
  return test_support::run_program(run);
}

// A connection of the test's own. Held open while labstore writes, it keeps
// the WAL file from being folded into the database and removed at its close.
class Reader {
 public:
  explicit Reader(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
  ~Reader() { sqlite3_close(db_); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The technician's hash; none for NULL; "<no such row>" when missing.
  std::optional<std::string> hash(const std::string& code) const {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, "SELECT password_hash FROM passwds WHERE tech_code = ?1", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> found = "<no such row>";
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      found = text == nullptr ? std::nullopt
                              : std::optional<std::string>(reinterpret_cast<const char*>(text));
    }
    sqlite3_finalize(statement);
    return found;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Whether the file holds `text` anywhere, as grep finds it. Read by another
// process: closing a file this process opened would drop the SQLite locks it
// holds on it, and the next writer would take the WAL away from the Reader.
bool holds(const std::string& path, const std::string& text) {
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  return test_support::run_program({.arguments = {"grep", "-qaF", "--", text, path}}).status == 0;
}

class LabstorePasswd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(labstore(folder_, "demo lab.db --samples 500", "").status, 0); }
  store_test::ScratchDirectory folder_;
};

TEST_F(LabstorePasswd, StoresOnlyAnArgon2idHashAndNoClearTextLandsInTheFileOrItsWal) {
  const Reader reader(folder_.file("lab.db"));
  ASSERT_EQ(reader.hash("AMS1"), std::nullopt) << "the demo's technicians have no password";

  const Finished set = labstore(folder_, "passwd lab.db AMS1", std::string(kPassword) + "\n");
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "lab.db: password of AMS1 set\n");
  const std::optional<std::string> hash = reader.hash("AMS1");
  ASSERT_TRUE(hash);
  EXPECT_EQ(hash->rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << *hash << " (the test knob)";
  EXPECT_TRUE(host::store::password_matches(*hash, kPassword));
  EXPECT_FALSE(host::store::password_matches(*hash, "tr0ub4dor&3 horse"));
  EXPECT_EQ(reader.hash("BKL2"), std::nullopt) << "the others keep theirs";

  EXPECT_TRUE(holds(folder_.file("lab.db-wal"), *hash)) << "the write went to the WAL, read here";
  EXPECT_FALSE(holds(folder_.file("lab.db-wal"), "r0ub4dor"));
  EXPECT_FALSE(holds(folder_.file("lab.db"), "r0ub4dor"));
  EXPECT_EQ(set.out.find("r0ub4dor"), std::string::npos);
  EXPECT_EQ(set.err.find("r0ub4dor"), std::string::npos);

  // Without the knob, the interactive cost; with an empty line, none at all.
  const Finished interactive = labstore(folder_, "passwd lab.db BKL2", "other one\n", {});
  ASSERT_EQ(interactive.status, 0) << interactive.err;
  EXPECT_EQ(reader.hash("BKL2")->rfind("$argon2id$v=19$m=65536,t=2,p=1$", 0), 0u);
  const Finished cleared = labstore(folder_, "passwd lab.db AMS1", "\n");
  ASSERT_EQ(cleared.status, 0) << cleared.err;
  EXPECT_EQ(cleared.out, "lab.db: password of AMS1 cleared (none)\n");
  EXPECT_EQ(reader.hash("AMS1"), std::nullopt);
}

TEST_F(LabstorePasswd, RefusalsChangeNothing) {
  ASSERT_EQ(labstore(folder_, "passwd lab.db AMS1", std::string(kPassword) + "\n").status, 0);
  const Reader reader(folder_.file("lab.db"));
  const std::optional<std::string> before = reader.hash("AMS1");
  struct Case {
    const char* arguments;
    std::string input;
    const char* reason;  // a part of standard error
  };
  const Case cases[] = {
      {"passwd lab.db ZZZZ", "Zebra candle\n", "no technician has the code \"ZZZZ\""},
      {"passwd lab.db AMS1", "", "standard input holds no line"},
      {"passwd lab.db AMS1", "tab\there\n", "a character the desk cannot type"},
      {"passwd lab.db AMS1", std::string(33, 'x') + "\n", "longer than 32 characters"},
      {"passwd lab.db AMS1", std::string(300, 'x') + "\n", "too long for a password"},
      {"passwd no-such.db AMS1", "Zebra candle\n", "no-such.db"},
      {"passwd lab.db", "Zebra candle\n", "passwd takes a PATH or URI and a technician CODE"},
      {"passwd lab.db ABCDE", "Zebra candle\n", "1 to 4 characters"},
  };
  for (const Case& c : cases) {
    const Finished run = labstore(folder_, c.arguments, c.input);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_EQ(run.err.find("Zebra"), std::string::npos) << "no password in a message";
    EXPECT_EQ(reader.hash("AMS1"), before) << c.arguments;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.file("no-such.db")));
}

TEST_F(LabstorePasswd, ACodeIsMatchedAsTheDesksLoginMatchesIt) {
  const Reader reader(folder_.file("lab.db"));
  const Finished set = labstore(folder_, "passwd lab.db ams1", std::string(kPassword) + "\n");
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "lab.db: password of AMS1 set\n");
  const std::optional<std::string> hash = reader.hash("AMS1");
  ASSERT_TRUE(hash);
  EXPECT_TRUE(host::store::password_matches(*hash, kPassword));
}

TEST_F(LabstorePasswd, DemoPasswordsAreTheCodesInLowerCase) {
  const Finished made = labstore(folder_, "demo with.db --samples 500 --passwords", "");
  ASSERT_EQ(made.status, 0) << made.err;
  const Reader reader(folder_.file("with.db"));
  for (const char* code : {"ADMN", "AMS1", "BKL2", "CJO3", "DRW4", "NGT1"}) {
    const std::optional<std::string> hash = reader.hash(code);
    ASSERT_TRUE(hash) << code;
    std::string lower(code);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(host::store::password_matches(*hash, lower)) << code;
    EXPECT_FALSE(host::store::password_matches(*hash, code)) << code << ": lower case only";
  }
}

}  // namespace
