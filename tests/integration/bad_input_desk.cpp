// The bad-input desk: its seed records, the outcome of one call in words,
// and the dump of what is stored.
#include "bad_input_desk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "common/host_record.h"
#include "fixture/documented_layout.h"
#include "host/screen/screen_control.h"
#include "host/store/shared_connection.h"
#include "hostapi/common_services.h"
#include "hostapi/record_manager.h"
#include "integration_test.h"
#include "lablookup.h"
#include "screen_testing/screen_hooks.h"
#include "test_backend.h"

namespace bad_input {
namespace {

// Shows up in hex at the end of the setting keys: the lookups remember under L_samall:2F and
// L_pat:2F, while the seeded entries ending in :30 belong to a neighbour and must stay as they
// are.
constexpr uint32_t kContext = 0x2F;
constexpr int kListRow = 3;  // every lookup's window opens on this row
// What the host window's prompt shows before a call: no message of ours.
constexpr char kNoPrompt[] = "(no message)";

// Samples, in sample-ID order: "7" padded on the left with blanks (2xx) and
// with zeros (1xx) to every length from 2 to 20, "7" itself, a 20-character
// ID and S1 to S3 (S2 marked). Patients in PID and name order alike: 1 to 4.
// Each context remembers its own choices; a key no lookup uses stands beside.
std::string seed_sql() {
  // The remembered sample is stored in hex: 12D is 301, the sample S1. The remembered patient 2 is
  // Baker.
  std::string sql = R"sql(
    INSERT INTO id_format VALUES ('patient', 8, 0), ('sample', 10, 3);
    INSERT INTO patient (unique_id, pid, last_name, first_name, birth_date, list_code) VALUES
      (1, '00000001', 'Adams', 'Ann', 19700102, 7), (2, '00000002', 'Baker', 'Bob', NULL, 7),
      (3, '00000003', 'Clark', 'Cy', 19551231, 7),
      (4, '12345678901234567890', 'Long', 'Lee', 19801111, 7);
    INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state) VALUES
      (1, '7', 1, 20240101, 0), (320, 'ABCDEFGHIJKLMNOPQRST', 3, 20240102, 0),
      (301, 'S1', 1, 20240103, 0), (302, 'S2', 1, 20240104, 1), (303, 'S3', 3, 0, 0);
    INSERT INTO visit (unique_id, patient_unique, visit_id, visit_date) VALUES
      (90, 1, 'V-1', 20240105);
    INSERT INTO passwds (tech_code, name, flags) VALUES
      ('LAB1', 'Restricted', 0), ('ADMN', 'Allowed', 536870912);
    INSERT INTO setting VALUES ('L_samall:2F', '12D'), ('L_pat:2F', '2'),
      ('L_samall:30', '1'), ('L_pat:30', '3'), ('desk:printer', 'LPT1');
    CREATE TABLE setting_writes (key TEXT, value TEXT);
  )sql";
  // Every setting the desk writes, logged. On PostgreSQL the log is written
  // with its owner's rights: the desk may write only setting.
  sql += store_test::on_postgresql() ? R"sql(
    CREATE FUNCTION log_setting_write() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS
      $log$ BEGIN INSERT INTO setting_writes VALUES (new.key, new.value); RETURN NULL; END $log$;
    CREATE TRIGGER setting_written AFTER INSERT OR UPDATE ON setting
      FOR EACH ROW EXECUTE FUNCTION log_setting_write();
  )sql"
                                     : R"sql(
    CREATE TRIGGER setting_inserted AFTER INSERT ON setting
      BEGIN INSERT INTO setting_writes VALUES (new.key, new.value); END;
    CREATE TRIGGER setting_updated AFTER UPDATE ON setting
      BEGIN INSERT INTO setting_writes VALUES (new.key, new.value); END;
  )sql";
  // Length 2 adds samples 102 ("07") and 202 (" 7"), length 20 adds 120 and 220. The hundreds of a
  // result therefore tell which padding was used and the rest tells the width. All of them belong
  // to patient 2, while the plain "7" belongs to patient 1.
  for (int length = 2; length <= 20; ++length) {
    const std::string tail = "7";
    sql += "INSERT INTO sample (unique_id, sample_id, patient_unique) VALUES (" +
           std::to_string(100 + length) + ", '" +
           std::string(static_cast<std::size_t>(length - 1), '0') + tail + "', 2), (" +
           std::to_string(200 + length) + ", '" +
           std::string(static_cast<std::size_t>(length - 1), ' ') + tail + "', 2);";
  }
  return sql;
}

std::string result_text(uint32_t result) {
  return result == LABLOOKUP_NEW_SAMPLE_UNIQUE ? "new sample" : std::to_string(result);
}

// The column of the window's top frame on the screen a window last waited on.
std::string list_text(const std::string& screen) {
  // Steps over one line break per row, so after three of them start is at the first character of
  // row 3, counted from 0.
  std::size_t start = 0;
  for (int row = 0; row < kListRow && start != std::string::npos; ++row) {
    start = screen.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  // A screen with too few rows, or a blank row below, still yields the word "list", so the outcome
  // says that a window waited even when its column can't be told.
  if (start == std::string::npos) return "list";
  const std::string line = screen.substr(start, screen.find('\n', start) - start);
  const std::size_t column = line.find_first_not_of(' ');
  return column == std::string::npos ? "list" : "list at column " + std::to_string(column);
}

}  // namespace

// Empty text still gives a pointer that is not null, since new char[0] returns one. A null text
// has to be passed by the caller instead of this buffer.
TypedBuffer::TypedBuffer(std::string_view text)
    : bytes_(new char[text.size()]), size_(static_cast<int32_t>(text.size())) {
  std::memcpy(bytes_.get(), text.data(), text.size());
}

// The order matters: the tables are made and filled before the store is pointed at them, and the
// technician file is opened last, when database, window and records are all in place.
Desk::Desk() {
  EXPECT_TRUE(host::screen::reset());
  database_ = std::make_unique<store_test::TempDatabase>();
  database_->exec(seed_sql());
  use_own_database();
  host_window_ = integration::open_host_window(records_);
  records_.set_tech_code("LAB1");
  // The technician file is held open as a logged-in host holds it.
  EXPECT_EQ(RecordCall(RECORD_OPEN, GetFilePath(), 0), 0);
}

// The technician file is closed while its database still exists. The window count is read after
// the host window is closed, so anything left over was opened by a lookup and never closed.
Desk::~Desk() {
  char scratch[TECHNICIAN_RECORD_SIZE] = {};
  RecordCall(RECORD_CLOSE, scratch, 0);
  ts_window_close(host_window_);
  EXPECT_EQ(host::screen::open_window_count(), 0u) << "a window was left open";
  database_.reset();
  host::screen::reset();
}

std::string Desk::outcome(const std::function<uint32_t()>& call,
                          std::initializer_list<TsKey> keys) {
  host::screen::HeadlessDriver& screen = host::screen::use_headless();
  screen.push_keys(keys);
  // A marker, not an empty prompt, so that a call which sets an empty message can be told from one
  // that sets none: the first reads message "", the second adds nothing.
  ts_window_set_prompt(host_window_, kNoPrompt);
  // Clears what the seed, set_setting or an earlier call logged, so only this call's writes are
  // reported.
  database_->exec("DELETE FROM setting_writes;");
  // The trace log keeps growing while the desk lives, so this call's reasons are the difference
  // between two counts.
  const int reported_before = reported_reasons();

  const uint32_t result = call();

  std::string seen = result_text(result);
  // No text from a last wait means that the call returned without ever asking for a key.
  seen += ", " + (screen.last_wait_text().empty() ? std::string("no list")
                                                  : list_text(screen.last_wait_text()));
  const std::string prompt = host::screen::window_info(host_window_).prompt;
  if (prompt != kNoPrompt) seen += ", message \"" + prompt + "\"";
  if (screen.tone_count() > 0) seen += ", tone";
  const std::vector<std::string> writes = rows("SELECT key, value FROM setting_writes");
  if (writes.empty()) seen += ", nothing remembered";
  // The first write brings the word and later ones only a blank, as in ", remembered
  // L_samall:2F=12D L_pat:2F=1".
  for (std::size_t i = 0; i < writes.size(); ++i) {
    seen += (i == 0 ? ", remembered " : " ") + writes[i];
    // Keys pile up over all calls of this desk, because a test compares the stored settings once,
    // after its last call.
    written_keys_.insert(writes[i].substr(0, writes[i].find('=')));
  }
  if (const int reported = reported_reasons() - reported_before; reported > 0) {
    seen += ", " + std::to_string(reported) + " reason" + (reported == 1 ? "" : "s") + " reported";
  }
  return seen;
}

// Only updates: the seed holds the rows 'patient' and 'sample', and any other kind would match no
// row and change nothing.
void Desk::set_id_format(const char* kind, int32_t width, int32_t justification) const {
  database_->exec("UPDATE id_format SET width = " + std::to_string(width) + ", justification = " +
                  std::to_string(justification) + " WHERE kind = '" + kind + "';");
}

// Replaces the value when the key is already there, as the seeded entries are. Single quotes are
// doubled, so it's becomes 'it''s'. The trigger logs this write too, but outcome empties the log
// before its call.
void Desk::set_setting(const std::string& key, const std::string& value) const {
  const auto literal = [](const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
  };
  database_->exec_raw("INSERT INTO setting (key, value) VALUES (" + literal(key) + ", " +
                      literal(value) + ") ON CONFLICT (key) DO UPDATE SET value = excluded.value");
}

// Filler bytes surround the code, so a code shorter than the field is followed by filler and not
// by zeros, and a longer one is cut to the field. The context holds a bare pointer to the record,
// which the desk owns; calling this again frees the old record and points the context at the new
// one.
void Desk::use_operator_record_with(std::string_view code) {
  namespace documented = fixture::documented;
  operator_record_.reset(new unsigned char[documented::kOperatorSize]);
  std::fill_n(operator_record_.get(), documented::kOperatorSize, fixture::HostRecords::kFiller);
  std::memcpy(operator_record_.get() + documented::kTechCode, code.data(),
              std::min<std::size_t>(code.size(), documented::kTechCodeLength));
  common::write_pointer(records_.context.data(), documented::kContextOperatorRecord,
                        static_cast<const unsigned char*>(operator_record_.get()));
}

// Whichever database is chosen, the trace log stays in the desk's own directory, where
// reported_reasons looks for it.
void Desk::use_database(const std::string& path) const {
  host::store::StoreConfig config;
  config.database = path;
  config.context = kContext;
  config.trace_log = (database_->directory() / "trace.log").string();
  host::store::configure(config);
}

void Desk::use_database_from_environment() const {
  use_database(host::store::environment_config().database);
}

// The write log is left out because calls are expected to change it, and the settings are kept
// apart because a lookup may change some of them. Rows are sorted, since a SELECT without ORDER BY
// promises no order and two dumps are compared.
StoredRecords Desk::stored() const {
  StoredRecords records;
  for (const std::string& table : database_->tables()) {
    if (table == "setting" || table == "setting_writes") continue;
    std::vector<std::string> content = rows("SELECT * FROM " + table);
    std::sort(content.begin(), content.end());
    records.tables[table] = content;
  }
  for (const std::string& setting : rows("SELECT key, value FROM setting")) {
    // Splits at the first "=", so a value that contains one stays whole.
    const std::size_t at = setting.find('=');
    records.settings[setting.substr(0, at)] = setting.substr(at + 1);
  }
  return records;
}

// Each row's columns joined: the first two by "=", the rest by "|".
std::vector<std::string> Desk::rows(const std::string& sql) const {
  // A row of 1, 00000001, Adams becomes "1=00000001|Adams". A NULL column is written as the word
  // NULL.
  std::vector<std::string> found;
  for (const auto& values : database_->rows(sql)) {
    std::string row;
    for (std::size_t column = 0; column < values.size(); ++column) {
      if (column > 0) row += column == 1 ? "=" : "|";
      row += values[column].value_or("NULL");
    }
    found.push_back(row);
  }
  return found;
}

// Only lines that begin with "labstore:" count. A log that does not exist yet reads as no lines,
// which gives 0.
int Desk::reported_reasons() const {
  std::ifstream log(database_->directory() / "trace.log");
  int count = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.rfind("labstore:", 0) == 0) ++count;
  }
  return count;
}

}  // namespace bad_input
