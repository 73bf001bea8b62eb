// The page floor's statement: the shape of the store's own next-sample move,
// reading only the columns a line shows, texts as their stored bytes (a
// demo store is UTF-8), which SQLite hands over without copying them to end
// them with a NUL.
#include "page_floor.h"

#include <cstring>

namespace bench {
namespace {

// One statement a line, as the store's own next-sample move: the sample
// with its patient, by a left join on the patient's primary key.
constexpr const char* kNext =
    "SELECT s.unique_id, s.sample_id, s.patient_unique, s.sample_date, s.state,"
    " p.last_name, p.first_name, p.middle_initial"
    " FROM sample AS s LEFT JOIN patient AS p ON p.unique_id = s.patient_unique"
    " WHERE s.sample_id > ?1 ORDER BY s.sample_id LIMIT 1";
constexpr int kFirstNameColumn = 5;
constexpr int kMarked = 1;

}  // namespace

PageFloor::PageFloor(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, "PRAGMA cache_size = -16384; BEGIN", nullptr, nullptr, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db_, kNext, -1, SQLITE_PREPARE_PERSISTENT, &next_, nullptr) != SQLITE_OK) {
    error_ = path + ": " + sqlite3_errmsg(db_);
  }
}

PageFloor::~PageFloor() {
  sqlite3_finalize(next_);
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db_);
}

bool PageFloor::next_sample(uint64_t& sum) {
  sqlite3_bind_text(next_, 1, key_, key_length_, SQLITE_STATIC);
  const bool found = sqlite3_step(next_) == SQLITE_ROW;
  bool marked = false;
  if (found) {
    const int length = sqlite3_column_bytes(next_, 1);
    key_length_ = length < static_cast<int>(sizeof key_) ? length : 0;
    std::memcpy(key_, sqlite3_column_blob(next_, 1), static_cast<std::size_t>(key_length_));
    const int64_t date = sqlite3_column_int64(next_, 3);
    marked = sqlite3_column_int64(next_, 4) == kMarked;
    sum += static_cast<uint64_t>(sqlite3_column_int64(next_, 0) + date);
    sum += static_cast<uint64_t>(sqlite3_column_int64(next_, 2));
    for (int column = kFirstNameColumn; !marked && column < kFirstNameColumn + 3; ++column) {
      sum += static_cast<uint64_t>(sqlite3_column_bytes(next_, column));
      const auto* text = static_cast<const unsigned char*>(sqlite3_column_blob(next_, column));
      if (text != nullptr) sum += *text;
    }
  }
  sqlite3_reset(next_);
  if (marked) return next_sample(sum);  // the list passes over marked samples
  return found;
}

uint64_t PageFloor::run(std::string_view start, int pages) {
  key_length_ = start.size() < sizeof key_ ? static_cast<int>(start.size()) : 0;
  std::memcpy(key_, start.data(), static_cast<std::size_t>(key_length_));
  uint64_t sum = 0;
  for (int line = 0; line < pages * kLinesPerPage && next_sample(sum); ++line) {
  }
  return sum;
}

}  // namespace bench
