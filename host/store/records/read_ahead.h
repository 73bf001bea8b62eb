// Rows a move through a list read beyond the one it needed, in the order it
// moved: the next moves on from the row last handed out take them while the
// snapshot they were read in holds, so they are what a statement would find.
// On a connection to a server this makes a page of lines one round trip
// instead of one a line (Connection::rows_read_ahead); where statements cost
// no round trip each move stays one statement of one row.
#ifndef HOST_STORE_RECORDS_READ_AHEAD_H
#define HOST_STORE_RECORDS_READ_AHEAD_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/store/connection.h"

namespace host::store {

template <typename Record>
class ReadAhead {
 public:
  // The neighbour of the record `from` names in `way` (an order and a
  // direction, as the cursor numbers them), into `into`: from the rows kept
  // when they follow it in the same way and snapshot; else by
  // `read(limit, rows)`, one statement appending up to `limit` rows after
  // `from`, which keeps the rest. Where the connection does not read ahead,
  // or no read is held, `single(into)` reads the one row instead. `is_from`
  // tells whether a kept record is `from`. False: there is none.
  template <typename IsFrom, typename Read, typename Single>
  bool step(Connection& db, int way, IsFrom is_from, Read read, Single single, Record& into) {
    const int ahead = db.rows_read_ahead();
    const Snapshot now = db.snapshot();
    if (ahead <= 1 || now.transaction == 0) return single(into);
    const bool follows =
        way_ == way && read_in_.same_as(now) && taken_ > 0 && is_from(rows_[taken_ - 1]);
    if (!follows || taken_ == rows_.size()) {
      // Fewer rows than asked came only from the end of the list.
      if (follows && rows_.size() < static_cast<std::size_t>(ahead)) return false;
      rows_.clear();
      taken_ = 0;
      way_ = way;
      read(int64_t{ahead}, rows_);
      read_in_ = db.snapshot();
      if (rows_.empty()) return false;
    }
    into = rows_[taken_++];
    return true;
  }

 private:
  Snapshot read_in_;
  int way_ = -1;
  std::vector<Record> rows_;
  std::size_t taken_ = 0;  // rows_[taken_ - 1] was handed out last
};

}  // namespace host::store

#endif
