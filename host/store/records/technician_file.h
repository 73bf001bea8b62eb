// The technician file as the record manager reads it: a host database (the
// shared connection when it is the configured one, else a connection of its
// own), and the 48-byte record layout the host expects.
#ifndef HOST_STORE_RECORDS_TECHNICIAN_FILE_H
#define HOST_STORE_RECORDS_TECHNICIAN_FILE_H

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/store/connection.h"

namespace host::store {

inline constexpr std::size_t kTechnicianRecordSize = 48;
using TechnicianRecord = std::array<unsigned char, kTechnicianRecordSize>;

class TechnicianFile {
 public:
  // `path` a database text, or the configured database or technician file
  // as GetFilePath names it. Throws StoreError as Connection does when it is
  // not a usable database.
  explicit TechnicianFile(const std::string& path);

  // The record of the technician with that code, or nothing. Throws
  // StoreError on a database failure.
  std::optional<TechnicianRecord> find(std::string_view tech_code);

 private:
  std::string path_;
  std::unique_ptr<Connection> own_;  // when `path_` is not the configured database

  Connection& database();
};

// Bytes 0-3 the code, 4-33 the name blank-padded, 42-45 the flag word
// (little-endian), every other byte zero.
TechnicianRecord encode_technician(std::string_view tech_code, std::string_view name,
                                   uint32_t flags);

}  // namespace host::store

#endif
