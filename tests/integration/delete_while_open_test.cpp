// Another process deletes a patient's samples and visits while a list of
// them is open in this one: the open list keeps answering from the read
// snapshot its store holds, the delete neither waits nor is lost, and the
// next lookup no longer shows the rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "action_driver.h"
#include "child_process.h"
#include "host/screen/screen_control.h"
#include "hostapi/common_services.h"
#include "hostapi/record_manager.h"
#include "integration_test.h"
#include "lablookup.h"
#include "other_connection.h"
#include "test_backend.h"

namespace {

using integration::ActionDriver;

// Runs `sql` as one write transaction on a connection of the child's own,
// with no wait for a lock: a writer held back by the open list fails at
// once. Exit 0 done, 1 busy or locked, 2 any other error.
int delete_in_child(const std::string& database, const std::string& sql) {
  store_test::OtherConnection other(database);
  if (store_test::on_postgresql()) {
    const std::string failure = other.exec("SET lock_timeout = 1; BEGIN; " + sql + " COMMIT;");
    if (failure.empty()) return 0;
    return failure.find("lock timeout") != std::string::npos ? 1 : 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
  const std::string transaction = "PRAGMA foreign_keys = ON; BEGIN IMMEDIATE; " + sql + " COMMIT;";
  const int status = sqlite3_exec(db, transaction.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  if (status == SQLITE_OK) return 0;
  return (status & 0xFF) == SQLITE_BUSY || (status & 0xFF) == SQLITE_LOCKED ? 1 : 2;
}

// Patient 7 has samples 101..130 dated 1..30 January 2024 (listed newest
// first, so 130..111 fill the first window and 110..101 are not yet drawn),
// odd ones with NA, even ones with K, and visits 1..5. Patient 8's samples
// stand beside them in every order.
class DeleteWhileOpen : public integration::IntegrationTest {
 protected:
  void SetUp() override {
    integration::IntegrationTest::SetUp();
    std::ostringstream data;
    data << "INSERT INTO id_format VALUES ('sample', 10, 3);"
            "INSERT INTO patient (unique_id, pid, last_name) VALUES"
            "  (7, '00000007', 'Smith'), (8, '00000008', 'Jones');"
            "INSERT INTO proc (procno, mnemonic, type, flags) VALUES"
            "  (1, 'NA', 1, 0), (2, 'K', 1, 0);"
            "INSERT INTO passwds (tech_code, name, flags) VALUES ('ADMN', 'Allowed', 536870912);";
    for (int day = 1; day <= 30; ++day) {
      data << "INSERT INTO sample VALUES (" << 100 + day << ", 'S240000" << 100 + day << "', 7, "
           << 20240100 + day << ", 0);"
           << "INSERT INTO sample_proc VALUES (" << 100 + day << ", 1, " << 2 - day % 2 << ", 0);";
    }
    for (int day = 1; day <= 5; ++day) {
      data << "INSERT INTO sample VALUES (" << 200 + day << ", 'S240000" << 200 + day << "', 8, "
           << 20240100 + day << ", 0);"
           << "INSERT INTO visit VALUES (" << day << ", 7, 'V0000000" << day << "', "
           << 20240100 + day << ");";
    }
    database_->exec(data.str());
    records_.set_tech_code("ADMN");
  }
  void TearDown() override {
    char scratch[TECHNICIAN_RECORD_SIZE] = {};
    RecordCall(RECORD_CLOSE, scratch, 0);
    integration::IntegrationTest::TearDown();
  }

  // A child process ready to run `sql` (made while this process has no
  // connection open), and a screen that has it run, and waits for it, just
  // before key `at`. The host then opens its technician file.
  void delete_before_key(std::size_t at, const std::string& sql) {
    child_ = std::make_unique<store_test::ChildProcess>(
        [owner = database_->owner_path(), sql] { return delete_in_child(owner, sql); });
    auto driver = std::make_unique<ActionDriver>(at, [this] {
      child_->go();
      child_status_ = child_->wait();
    });
    driver_ = driver.get();
    host::screen::install_driver(std::move(driver));
    ASSERT_EQ(RecordCall(RECORD_OPEN, GetFilePath(), 0), 0);
  }

  // The patient sample lines of a screen: the first 30 columns of each
  // line of the window at column 1 (rows 4 to 23), without trailing blanks.
  static std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream text(screen);
    for (std::string row; std::getline(text, row);) rows.push_back(row);
    std::vector<std::string> shown;
    for (std::size_t r = 4; r < rows.size() && r < 24 && rows[r].size() > 2 && rows[r][1] == '|';
         ++r) {
      std::string line = rows[r].substr(2, 30);
      line.erase(line.find_last_not_of(' ') + 1);
      shown.push_back(line);
    }
    return shown;
  }

  // The sample IDs on every screen the last lookup waited on.
  std::set<std::string> ids_shown() const {
    std::set<std::string> ids;
    for (const std::string& screen : driver_->waits()) {
      for (const std::string& line : lines_of(screen)) ids.insert(line.substr(0, 10));
    }
    return ids;
  }

  // The first column of a query's first row ("" for none), on a connection
  // of the test's own.
  std::string first_value(const std::string& sql) const { return database_->value(sql); }

  static std::string line_of(int unique) {
    const int day = unique - 100;
    std::ostringstream line;
    line << "S240000" << unique << "  " << (day < 10 ? "0" : "") << day << ".01.24  "
         << (day % 2 == 1 ? "NA" : "K");
    return line.str();
  }

  static std::set<std::string> ids_of(int first, int last, const std::set<int>& leaving_out) {
    std::set<std::string> ids;
    for (int unique = first; unique <= last; ++unique) {
      if (leaving_out.count(unique) == 0) ids.insert("S240000" + std::to_string(unique));
    }
    return ids;
  }

  std::unique_ptr<store_test::ChildProcess> child_;
  int child_status_ = -1;
  ActionDriver* driver_ = nullptr;
};

struct DeleteCase {
  const char* name;
  std::set<int> deleted;  // patient 7's samples the other process deletes
  bool visits_too;        // and all of patient 7's visits
  // The keys are End, Home, Enter, so every line is built again after the
  // delete; this is the wait whose window shows the deleted ones.
  std::size_t screen_with_deleted;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
  *out << c.name;
}

class DeleteWhileSampleListOpen : public DeleteWhileOpen,
                                  public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteWhileSampleListOpen, ListKeepsItsSnapshotAndTheNextLookupHasNotTheRows) {
  const DeleteCase& c = GetParam();
  std::string in;
  for (const int unique : c.deleted) in += (in.empty() ? "" : ", ") + std::to_string(unique);
  std::string sql = "DELETE FROM sample_proc WHERE sample_unique IN (" + in +
                    "); DELETE FROM sample WHERE unique_id IN (" + in + ");";
  if (c.visits_too) sql += " DELETE FROM visit WHERE patient_unique = 7;";
  delete_before_key(0, sql);
  driver_->press({TS_KEY_END, TS_KEY_HOME, TS_KEY_ENTER});

  EXPECT_EQ(lookup_patient_sample(records_.get(), 7, 0, 0), 130u);
  EXPECT_EQ(child_status_, 0) << "the delete waited on the open list (1) or failed (2)";
  ASSERT_EQ(driver_->waits().size(), 3u);
  const std::vector<std::string> shown = lines_of(driver_->waits()[c.screen_with_deleted]);
  for (const int unique : c.deleted) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), line_of(unique)), shown.end())
        << unique << " as the snapshot has it, not \"(not found)\":\n"
        << driver_->waits()[c.screen_with_deleted];
  }
  EXPECT_EQ(ids_shown(), ids_of(101, 130, {})) << "patient 7's samples and nothing else";

  // Gone for everyone else, and for the next lookup here.
  EXPECT_EQ(first_value("SELECT count(*) FROM sample WHERE unique_id IN (" + in + ")"), "0");
  EXPECT_EQ(first_value("SELECT count(*) FROM sample_proc WHERE sample_unique IN (" + in + ")"),
            "0");
  EXPECT_EQ(first_value("SELECT count(*) FROM visit WHERE patient_unique = 7"),
            c.visits_too ? "0" : "5");
  if (!store_test::on_postgresql()) {
    EXPECT_EQ(first_value("PRAGMA integrity_check"), "ok");
  }
  driver_->forget_waits();
  driver_->press({TS_KEY_END, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_sample(records_.get(), 7, 0, 0), 101u);
  EXPECT_EQ(ids_shown(), ids_of(101, 130, c.deleted));
  if (c.visits_too) {
    EXPECT_EQ(lookup_patient_visit(records_.get(), 7), 0u);
    EXPECT_EQ(prompt(), " No visit IDees for patient ");
  }
}

TEST_F(DeleteWhileOpen, TheOpenVisitListKeepsTheVisitsItWasGiven) {
  // Newest first: 5, 4, 3, 2, 1; the list took them all when it opened.
  delete_before_key(0, "DELETE FROM visit WHERE unique_id IN (2, 4);");
  driver_->press({TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_visit(records_.get(), 7), 4u);
  EXPECT_EQ(child_status_, 0);
  ASSERT_EQ(driver_->waits().size(), 2u);
  const std::string& after = driver_->waits()[1];
  for (const char* visit : {"V00000005", "V00000004", "V00000003", "V00000002", "V00000001"}) {
    EXPECT_NE(after.find(visit), std::string::npos) << visit << "\n" << after;
  }

  std::string left;
  for (const auto& row : database_->rows("SELECT unique_id FROM visit ORDER BY 1")) {
    left += (left.empty() ? "" : ",") + row.at(0).value_or("NULL");
  }
  EXPECT_EQ(left, "1,3,5");
  driver_->forget_waits();
  driver_->press({TS_KEY_DOWN, TS_KEY_ENTER});
  EXPECT_EQ(lookup_patient_visit(records_.get(), 7), 3u);
  ASSERT_EQ(driver_->waits().size(), 2u);
  EXPECT_EQ(driver_->waits()[1].find("V00000004"), std::string::npos);
  EXPECT_EQ(driver_->waits()[1].find("V00000002"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Deletes, DeleteWhileSampleListOpen,
    ::testing::Values(DeleteCase{"DrawnSamples", {125, 120}, false, 2},
                      DeleteCase{"SamplesNotYetDrawnAndTheVisits", {105, 103}, true, 1}),
    [](const ::testing::TestParamInfo<DeleteCase>& case_info) {
      return std::string(case_info.param.name);
    });

}  // namespace
