// The page floor's statements: the shapes of the store's own next-sample and
// patient-by-unique reads, reading only the columns a line shows.
#include "page_floor.h"

#include <cstring>

namespace bench {
namespace {

constexpr const char* kNext =
    "SELECT unique_id, sample_id, patient_unique, sample_date, state FROM sample"
    " WHERE sample_id > ?1 ORDER BY sample_id LIMIT 1";
constexpr const char* kPatient =
    "SELECT last_name, first_name, middle_initial FROM patient WHERE unique_id = ?1";
constexpr int kMarked = 1;

}  // namespace

PageFloor::PageFloor(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, "PRAGMA cache_size = -16384; BEGIN", nullptr, nullptr, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db_, kNext, -1, SQLITE_PREPARE_PERSISTENT, &next_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, kPatient, -1, SQLITE_PREPARE_PERSISTENT, &patient_, nullptr) !=
          SQLITE_OK) {
    error_ = path + ": " + sqlite3_errmsg(db_);
  }
}

PageFloor::~PageFloor() {
  sqlite3_finalize(next_);
  sqlite3_finalize(patient_);
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db_);
}

bool PageFloor::next_sample(uint64_t& sum) {
  sqlite3_bind_text(next_, 1, key_, key_length_, SQLITE_STATIC);
  const bool found = sqlite3_step(next_) == SQLITE_ROW;
  if (found) {
    const int length = sqlite3_column_bytes(next_, 1);
    key_length_ = length < static_cast<int>(sizeof key_) ? length : 0;
    std::memcpy(key_, sqlite3_column_text(next_, 1), static_cast<std::size_t>(key_length_));
    const int64_t patient = sqlite3_column_int64(next_, 2);
    const int64_t date = sqlite3_column_int64(next_, 3);
    const bool marked = sqlite3_column_int64(next_, 4) == kMarked;
    sum += static_cast<uint64_t>(sqlite3_column_int64(next_, 0) + date);
    sqlite3_reset(next_);
    if (marked) return next_sample(sum);  // the list passes over marked samples
    sqlite3_bind_int64(patient_, 1, patient);
    if (sqlite3_step(patient_) == SQLITE_ROW) {
      for (int column = 0; column < 3; ++column) {
        sum += static_cast<uint64_t>(sqlite3_column_bytes(patient_, column));
        sum += *sqlite3_column_text(patient_, column);
      }
    }
    sqlite3_reset(patient_);
    return true;
  }
  sqlite3_reset(next_);
  return false;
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
