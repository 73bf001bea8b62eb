// The settings store: ID formats with their defaults, settings that are
// replaced, cut to fit and shared between processes.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "child_process.h"
#include "host/store/connection.h"
#include "host/store/settings_write_failures.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "hostapi/settings_store.h"
#include "other_connection.h"
#include "temp_database.h"
#include "write_lock_holder.h"

namespace {

using store_test::ChildProcess;
using store_test::OtherConnection;
using store_test::TempDatabase;
using store_test::WriteLockHolder;

using SettingBuffer = std::array<char, SETTINGS_VALUE_CAPACITY>;

// The value stored under `key`, or "<none>" (with the buffer checked
// untouched) when ReadSetting answers that there is none.
std::string read_setting(const std::string& key) {
  // Filled with a marker before the call, so that even a single terminator written by a failed
  // read shows up as a changed byte.
  SettingBuffer value;
  value.fill('#');
  if (ReadSetting(key.c_str(), value.data()) != 0) {
    for (const char c : value) EXPECT_EQ(c, '#') << "a failed read leaves the buffer untouched";
    return "<none>";
  }
  return value.data();
}

// Call it after the TempDatabase is made, since that constructor configures its own database and
// this replaces the configuration. The name it gives is never created, and the trace log stays in
// the test's directory, to be removed with it.
void configure_missing_database(const TempDatabase& db) {
  host::store::StoreConfig config;
  config.database = (db.directory() / "missing.db").string();
  config.trace_log = (db.directory() / "trace.log").string();
  host::store::configure(config);
}

TEST(GetIdFormats, ReadsEachKindWithDefaultsForMissingRows) {
  struct Case {
    std::string rows;
    std::array<int32_t, 4> expected;  // patient width, justification, sample width, justification
  };
  // A kind without a row keeps 20 and ID_JUSTIFY_NONE whatever the other kind has. With ('sample',
  // 9, 2), the patient cells stay at the defaults and the sample cells become 9 and 2.
  const Case cases[] = {
      {"", {20, ID_JUSTIFY_NONE, 20, ID_JUSTIFY_NONE}},
      {"('patient', 12, 1)", {12, ID_JUSTIFY_BLANKS, 20, ID_JUSTIFY_NONE}},
      {"('sample', 9, 2)", {20, ID_JUSTIFY_NONE, 9, 2}},
      {"('patient', 10, 2), ('sample', 14, 1)", {10, 2, 14, ID_JUSTIFY_BLANKS}},
  };
  for (const Case& c : cases) {
    TempDatabase db;
    // The first case has no rows, and an INSERT with nothing after VALUES would be a syntax error.
    if (!c.rows.empty()) db.exec("INSERT INTO id_format VALUES " + c.rows);
    // No case expects -1, so a cell the call left unwritten fails the comparison.
    std::array<int32_t, 4> cells = {-1, -1, -1, -1};
    EXPECT_EQ(GetIdFormats(&cells[0], &cells[1], &cells[2], &cells[3]), 0) << c.rows;
    EXPECT_EQ(cells, c.expected) << c.rows;
  }
}

TEST(GetIdFormats, GivesTheDefaultsWithoutADatabase) {
  TempDatabase db;
  configure_missing_database(db);
  std::array<int32_t, 4> cells = {-1, -1, -1, -1};
  // The call reports the failure and still fills all four cells, so a caller that ignores the
  // result has usable widths.
  EXPECT_NE(GetIdFormats(&cells[0], &cells[1], &cells[2], &cells[3]), 0);
  EXPECT_EQ(cells, (std::array<int32_t, 4>{20, ID_JUSTIFY_NONE, 20, ID_JUSTIFY_NONE}));
}

TEST(Settings, WritesReplacesAndReads) {
  TempDatabase db;
  EXPECT_EQ(read_setting("lookup.last"), "<none>");
  EXPECT_EQ(WriteSetting("lookup.last", "P000123"), 0);
  EXPECT_EQ(WriteSetting("lookup.order", "1"), 0);
  EXPECT_EQ(read_setting("lookup.last"), "P000123");
  EXPECT_EQ(WriteSetting("lookup.last", "P999"), 0);
  EXPECT_EQ(read_setting("lookup.last"), "P999") << "replaced, not appended";
  EXPECT_EQ(read_setting("lookup.order"), "1") << "other keys keep their values";
  EXPECT_EQ(WriteSetting("lookup.last", ""), 0);
  EXPECT_EQ(read_setting("lookup.last"), "") << "an empty value is a value";
  EXPECT_EQ(read_setting("LOOKUP.ORDER"), "<none>") << "keys are exact";
}

TEST(Settings, CutsLongValuesToTheBuffer) {
  TempDatabase db;
  // 88 characters: the cut keeps the 79 a's and drops "bcdefghij" whole. The write itself still
  // answers 0, so a caller is not told of the cut by the result.
  const std::string long_value = std::string(79, 'a') + "bcdefghij";
  ASSERT_EQ(WriteSetting("long", long_value.c_str()), 0);
  EXPECT_EQ(read_setting("long"), long_value.substr(0, 79));
  // The longest value that fits: 79 characters come back unchanged, which pins the limit from the
  // other side.
  const std::string exact(79, 'z');
  ASSERT_EQ(WriteSetting("exact", exact.c_str()), 0);
  EXPECT_EQ(read_setting("exact"), exact);
}

TEST(Settings, KeysAndValuesAreOnlyData) {
  TempDatabase db;
  // Pasted into SQL text, this key would close its literal and empty the table. The row "kept" is
  // written first so that such a loss would be seen.
  const std::string key = "k'); DELETE FROM setting; --";
  const std::string value = "v' || (SELECT 1) || '\"%s";
  ASSERT_EQ(WriteSetting("kept", "yes"), 0);
  ASSERT_EQ(WriteSetting(key.c_str(), value.c_str()), 0);
  EXPECT_EQ(read_setting(key), value);
  EXPECT_EQ(read_setting("kept"), "yes");
}

TEST(Settings, RefusesNullArgumentsAndAMissingDatabase) {
  TempDatabase db;
  SettingBuffer value{};
  // The null arguments are tried while the database still works, so a refusal here comes from the
  // argument and not from a failed open.
  EXPECT_NE(WriteSetting(nullptr, "v"), 0);
  EXPECT_NE(WriteSetting("k", nullptr), 0);
  EXPECT_NE(ReadSetting(nullptr, value.data()), 0);
  EXPECT_NE(ReadSetting("k", nullptr), 0);
  configure_missing_database(db);
  // Taken just before the write that must fail, so the failure found afterwards is that write's
  // and not one from the null arguments above.
  const host::store::SettingsWriteMark mark = host::store::settings_write_mark();
  EXPECT_NE(WriteSetting("k", "v"), 0);
  EXPECT_EQ(read_setting("k"), "<none>");
  const auto failure = host::store::settings_write_failure_since(mark);
  ASSERT_TRUE(failure.has_value()) << "a write that never reached a database failed too";
  EXPECT_EQ(failure->key, "k");
  EXPECT_NE(failure->reason.find("cannot open the database"), std::string::npos) << failure->reason;
}

TEST(SettingsAcrossProcesses, AChildsWritesReachTheParent) {
  TempDatabase db;
  // Made before the parent's first settings call, so the child does not start out with a
  // connection the parent has opened. An SQLite connection must not be carried across a fork.
  ChildProcess child([] {
    return WriteSetting("shared.a", "from the child") == 0 && WriteSetting("shared.b", "new") == 0
               ? 0
               : 1;
  });
  // The parent's connection is open before the child writes and stays open.
  ASSERT_EQ(WriteSetting("shared.b", "old"), 0);
  // Shows that the child has not written yet; it waits for go().
  EXPECT_EQ(read_setting("shared.a"), "<none>");
  child.go();
  ASSERT_EQ(child.wait(), 0);
  EXPECT_EQ(read_setting("shared.a"), "from the child");
  EXPECT_EQ(read_setting("shared.b"), "new");
}

TEST(SettingsAcrossProcesses, AParentsWritesReachTheChild) {
  TempDatabase db;
  // A different exit code for each step, so a failed wait() tells which one went wrong: 1 the
  // read, 2 the value, 3 the write back.
  ChildProcess child([] {
    char value[SETTINGS_VALUE_CAPACITY] = {};
    if (ReadSetting("shared.c", value) != 0) return 1;
    if (std::string(value) != "from the parent") return 2;
    return WriteSetting("shared.c", "seen") == 0 ? 0 : 3;
  });
  // Must come before go(), because the child reads once and does not wait for the value.
  ASSERT_EQ(WriteSetting("shared.c", "from the parent"), 0);
  child.go();
  EXPECT_EQ(child.wait(), 0);
  EXPECT_EQ(read_setting("shared.c"), "seen");
}

TEST(SettingsAcrossProcesses, AWriteWaitsForAnotherProcessesWriteToEnd) {
  TempDatabase db;
  const std::string path = db.path();
  const std::filesystem::path holding = db.directory() / "holding";
  // The directory "holding" is the signal between the two processes. The child creates it only
  // after its attempt to take the write lock has ended, so the parent's write cannot start ahead
  // of the lock.
  ChildProcess child([path, holding] {
    OtherConnection other(path);
    std::string failure = other.begin_write();
    if (failure.empty()) {
      std::filesystem::create_directory(holding);  // the parent may write now
      // Well within the settings writes' bound.
      std::this_thread::sleep_for(
          std::chrono::milliseconds(host::store::kSettingsBusyTimeoutMilliseconds / 5));
      // The insert and the commit come after the sleep, so the lock is held for the whole pause
      // and let go here.
      failure = other.exec(
          "INSERT INTO setting(key, value) VALUES ('held', 'by the child');"
          " COMMIT");
    } else {
      std::filesystem::create_directory(holding);  // the parent waits no longer
    }
    return failure.empty() ? 0 : 2;
  });
  ASSERT_EQ(WriteSetting("before", "x"), 0);  // the parent's connection is open
  child.go();
  // Ends on either path in the child, since a failed begin_write creates the directory too; the
  // exit code then reports the failure.
  while (!std::filesystem::exists(holding))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Success means the write waited: the child holds the lock for a fifth of the time a settings
  // write is willing to wait.
  EXPECT_EQ(WriteSetting("while.held", "waited"), 0);
  ASSERT_EQ(child.wait(), 0);
  EXPECT_EQ(read_setting("held"), "by the child");
  EXPECT_EQ(read_setting("while.held"), "waited");
}

// Another process keeps the write lock: the settings write gives up after its
// short bound, stores nothing, and the host can learn which write failed and
// why; once the lock is free, writes are stored again.
TEST(SettingsAcrossProcesses, AWriteWhileTheLockStaysHeldFailsWholeAndSaysWhy) {
  TempDatabase db;
  ASSERT_EQ(WriteSetting("before", "x"), 0);
  // Marks a point in the run of failures; a later question with this mark covers what failed after
  // it.
  const host::store::SettingsWriteMark before = host::store::settings_write_mark();
  WriteLockHolder holder(db.path());
  // Stops the test if the lock was not taken, as the write below would then succeed for a plain
  // reason.
  ASSERT_TRUE(holder.held());
  EXPECT_NE(WriteSetting("while.held", "lost"), 0);
  const auto failure = host::store::settings_write_failure_since(before);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->key, "while.held");
  EXPECT_NE(failure->reason.find("locked by another process"), std::string::npos)
      << failure->reason;
  EXPECT_EQ(read_setting("while.held"), "<none>") << "read while the lock is held";
  EXPECT_EQ(holder.release(), 0) << "the other process held the lock throughout";

  // A second mark, after the failure, so that the successful write can be shown to add none of its
  // own.
  const host::store::SettingsWriteMark after = host::store::settings_write_mark();
  EXPECT_EQ(WriteSetting("while.held", "stored"), 0);
  EXPECT_EQ(read_setting("while.held"), "stored");
  EXPECT_FALSE(host::store::settings_write_failure_since(after).has_value());
  EXPECT_TRUE(host::store::settings_write_failure_since(before).has_value())
      << "an earlier mark still sees the failure";
}

TEST(SettingsAcrossProcesses, ConcurrentWritesLoseNothing) {
  TempDatabase db;
  constexpr int kWrites = 300;
  // Makes the body of one child. The letter is copied into the inner lambda, which runs after this
  // call has returned, and it keeps the two key ranges apart: a.0 to a.299 and b.0 to b.299.
  const auto writer = [](char process) {
    return [process] {
      for (int i = 0; i < kWrites; ++i) {
        const std::string key = std::string(1, process) + "." + std::to_string(i);
        if (WriteSetting(key.c_str(), key.c_str()) != 0) return 1;
        // Both replace one key too: each write must land whole.
        if (WriteSetting("both", key.c_str()) != 0) return 2;
      }
      return 0;
    };
  };
  ChildProcess first(writer('a'));
  ChildProcess second(writer('b'));
  // Both are started before either is waited for, so that their loops can overlap and compete for
  // the write lock.
  first.go();
  second.go();
  ASSERT_EQ(first.wait(), 0);
  ASSERT_EQ(second.wait(), 0);
  int found = 0;
  for (const char process : {'a', 'b'}) {
    for (int i = 0; i < kWrites; ++i) {
      const std::string key = std::string(1, process) + "." + std::to_string(i);
      // The value equals its key, so a missing row and a row with another's value both lower the
      // count; 600 are expected.
      found += read_setting(key) == key ? 1 : 0;
    }
  }
  EXPECT_EQ(found, 2 * kWrites);
  const std::string last = read_setting("both");
  // Each process writes "both" in rising order, so the final value is the last one of whichever
  // finished later, "a.299" or "b.299". A value such as "a.12" would mean that a later write was
  // lost.
  EXPECT_TRUE(last == "a." + std::to_string(kWrites - 1) ||
              last == "b." + std::to_string(kWrites - 1))
      << last;
}

}  // namespace
