// The least SQLite does for one page of the sample list: on a connection of
// its own that holds one read transaction for its whole life (as the store
// holds one for a lookup), one prepared statement steps to each next
// unmarked sample by its ID, the line's patient joined, twenty lines a page.
#ifndef BENCH_PAGE_FLOOR_H
#define BENCH_PAGE_FLOOR_H

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace bench {

class PageFloor {
 public:
  static constexpr int kLinesPerPage = 20;

  explicit PageFloor(const std::string& path);
  ~PageFloor();
  PageFloor(const PageFloor&) = delete;
  PageFloor& operator=(const PageFloor&) = delete;

  // "" when ready, else why not.
  const std::string& error() const { return error_; }

  // `pages` pages of lines after the sample ID `start`; answers a sum of
  // what was read, for the caller to keep, so that no read is left out.
  uint64_t run(std::string_view start, int pages);

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* next_ = nullptr;
  std::string error_;
  char key_[64] = {};  // the last sample ID read, bound without a copy
  int key_length_ = 0;

  bool next_sample(uint64_t& sum);
};

}  // namespace bench

#endif
