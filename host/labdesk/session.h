// labdesk's hold on the host's libraries for as long as it runs: the store on
// one checked database, and the technician file open in the record manager as
// the real host keeps it (the patient sample lookup tells concheck it is open).
#ifndef HOST_LABDESK_SESSION_H
#define HOST_LABDESK_SESSION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/record_manager.h"

namespace labdesk {

struct Technician {
  std::string code;  // 4 characters
  std::string name;  // without trailing blanks
  bool confidential_right = false;
};

class Session {
 public:
  // Checks that `database` is a usable host database (nothing is created in
  // its place), configures the store on it and opens the technician file.
  // Null, with the reason in `error`, when any of that fails.
  static std::unique_ptr<Session> open(const std::string& database,
                                       std::optional<std::uint32_t> context, std::string& error);
  // Closes the technician file.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The database as labdesk shows it: a URI without its password.
  const std::string& shown_database() const { return shown_database_; }

  // The technician with that code (4 characters), read through the record
  // manager; none when the file holds no such code.
  std::optional<Technician> find_technician(std::string_view code);
  // Up to `limit` technicians of the file, in code order, for the login; the
  // names in host bytes, as find_technician's.
  std::vector<Technician> technicians(std::size_t limit);

 private:
  explicit Session(std::string shown_database) : shown_database_(std::move(shown_database)) {}

  std::string shown_database_;
  // The host's record area; the confidentiality module borrows the record
  // manager's and sets it back to this.
  std::array<unsigned char, TECHNICIAN_RECORD_SIZE> record_{};
};

}  // namespace labdesk

#endif
