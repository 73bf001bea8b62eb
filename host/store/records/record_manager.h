// The record manager's state and operations behind RecordCall: the open
// technician files, opens counted, and the caller's record area.
#ifndef HOST_STORE_RECORDS_RECORD_MANAGER_H
#define HOST_STORE_RECORDS_RECORD_MANAGER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/store/records/technician_file.h"

namespace host::store {

// RecordCall's status codes.
enum RecordStatus : int32_t {
  kRecordOk = 0,
  kRecordBadOperation = 1,  // unknown operation, or a key number it does not take
  kRecordReadFailed = 2,    // the open file could not be read
  kRecordNotOpen = 3,
  kRecordKeyNotFound = 4,
  kRecordCannotOpen = 12,
  kRecordNoArea = 22,
};

class RecordManager {
 public:
  int32_t call(int32_t operation, const void* key, int32_t key_number);

  void set_area(void* area) { area_ = area; }
  void* area() const { return area_; }

 private:
  // A module may open the file for one read of its own while the host holds
  // it open: each close undoes the last open only, so the host's file stays
  // open until the host's close. Reads go to the file opened last.
  struct OpenFile {
    std::string path;
    std::unique_ptr<TechnicianFile> file;
    int opens = 1;  // opens of the same path in a row share one connection
  };
  std::vector<OpenFile> open_files_;
  void* area_ = nullptr;

  int32_t open(const void* key);
  int32_t close();
  int32_t get_equal(const void* key);
};

}  // namespace host::store

#endif
