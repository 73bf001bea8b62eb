// ICU off the open: a process that opens a store whose name keys are
// current under the running ICU never loads the ICU module; one that finds
// a key missing, a stamp of another ICU build or collation, or is asked to
// seek a typed name, loads it and leaves the keys current.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "temp_database.h"

namespace {

using store_test::TempDatabase;

constexpr const char* kPatients =
    "INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial) VALUES"
    " (1, 'P1', 'Zimmer', 'Anna', ''), (2, 'P2', 'Müller', 'Hans', ''),"
    " (3, 'P3', 'mulder', 'Eva', '');";

// The first line the probe process printed ("module=1 icu=1"), or how it
// failed.
std::string probe(const std::string& path, const std::string& name = "") {
  test_support::Program run{.arguments = {ICU_PROBE, path}};
  if (!name.empty()) run.arguments.push_back(name);
  const test_support::ProgramOutcome probed = test_support::run_program(run);
  const std::vector<std::string> lines = probed.lines();
  if (lines.empty() || probed.status != 0) {
    return "probe failed, " + probed.how_it_ended() + ": " + probed.err;
  }
  return lines.front();
}

std::string text_of(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string value = "<none>";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(statement, 0);
      value = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

constexpr const char* kStamp = "SELECT value FROM setting WHERE key = 'host.collation.keys'";
constexpr const char* kMissing = "SELECT count(*) FROM patient WHERE name_order IS NULL";

TEST(IcuModule, LoadedOnlyWhenTheNameKeysNeedItOrANameIsTyped) {
  struct Case {
    const char* what;
    const char* change;       // SQL run on the file as the shell would, before the probe
    const char* typed;        // a name sought after the open, or ""
    const char* loaded;       // what the probe then has mapped
    const char* stamp_after;  // GLOB over the stamp after; "" = the stamp as made
  };
  const Case cases[] = {
      {"keys current", "", "", "module=0 icu=0", ""},
      {"a name typed", "", "mul", "module=1 icu=1", ""},
      {"a row without a key",
       "INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial)"
       " VALUES (4, 'P4', 'Abel', 'Anna', '');",
       "", "module=1 icu=1", ""},
      {"a stamp of another ICU build",
       "UPDATE setting SET value = substr(value, 1, instr(value, ' icu ')) || 'icu 0.1'"
       " WHERE key = 'host.collation.keys';",
       "", "module=1 icu=1", ""},
      {"a stamp without its ICU build, as older stores made it",
       "UPDATE setting SET value = substr(value, 1, instr(value, ' icu ') - 1)"
       " WHERE key = 'host.collation.keys';",
       "", "module=1 icu=1", ""},
      {"a changed collation",
       "INSERT INTO setting (key, value) VALUES ('host.collation', 'de@collation=phonebook');", "",
       "module=1 icu=1", "de@collation=phonebook * icu *"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDatabase temp;
    temp.exec(kPatients);
    const std::string made = text_of(temp.path(), kStamp);
    ASSERT_NE(made.find(" icu "), std::string::npos) << made;
    if (c.change[0] != '\0') temp.exec_raw(c.change);
    EXPECT_EQ(probe(temp.path(), c.typed), c.loaded);
    EXPECT_EQ(text_of(temp.path(), kMissing), "0");
    const std::string stamp = text_of(temp.path(), kStamp);
    if (c.stamp_after[0] == '\0') {
      EXPECT_EQ(stamp, made);
    } else {
      EXPECT_EQ(sqlite3_strglob(c.stamp_after, stamp.c_str()), 0) << stamp;
    }
  }
}

TEST(IcuModule, NotLoadedForAStoreWithoutPatients) {
  TempDatabase temp;
  EXPECT_EQ(text_of(temp.path(), kStamp), "<none>");
  EXPECT_EQ(probe(temp.path()), "module=0 icu=0");
}

}  // namespace
