// A host desk for the bad-input table: a seeded database whose setting writes
// are logged, a fresh screen per call, typed text in exactly-sized heap
// buffers, each call's outcome in words, and a record of everything stored.
#ifndef TESTS_INTEGRATION_BAD_INPUT_DESK_H
#define TESTS_INTEGRATION_BAD_INPUT_DESK_H

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fixture/host_records.h"
#include "host/store/store_config.h"
#include "hostapi/text_screen.h"
#include "temp_database.h"

namespace bad_input {

// Text handed to a lookup in a heap buffer of exactly its size, with no
// terminator after it: any read past the end is an ASan finding.
class TypedBuffer {
 public:
  explicit TypedBuffer(std::string_view text);
  const char* get() const { return bytes_.get(); }
  int32_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> bytes_;
  int32_t size_;
};

// Everything stored, as text: every table's rows but the settings, and the
// settings by key.
struct StoredRecords {
  std::map<std::string, std::vector<std::string>> tables;
  std::map<std::string, std::string> settings;
};

class Desk {
 public:
  Desk();
  ~Desk();
  Desk(const Desk&) = delete;
  Desk& operator=(const Desk&) = delete;

  // Runs one host call on a fresh screen with `keys` queued and says what it
  // saw: "<result>, <list at column C | no list>[, message "..."][, tone],
  // <remembered K=V ... | nothing remembered>[, N reasons reported]".
  std::string outcome(const std::function<uint32_t()>& call,
                      std::initializer_list<TsKey> keys = {TS_KEY_ENTER});

  const void* context() const { return records_.get(); }
  fixture::HostRecords& records() { return records_; }
  TsWindow* host_window() const { return host_window_; }
  const store_test::TempDatabase& database() const { return *database_; }

  void set_id_format(const char* kind, int32_t width, int32_t justification) const;
  void set_setting(const std::string& key, const std::string& value) const;
  // Points the context's operator record at a 48-byte heap record holding `code`.
  void use_operator_record_with(std::string_view code);
  // The stand-in's database: another file, or the one of this desk.
  void use_database(const std::string& path) const;
  // The database as a host that never configures the store gives it: the
  // environment's (LABDESK_DB), the desk's context and trace log kept.
  void use_database_from_environment() const;
  void use_own_database() const { use_database(database_->path()); }

  StoredRecords stored() const;
  // Setting keys any call of this desk wrote.
  const std::set<std::string>& written_keys() const { return written_keys_; }

 private:
  std::vector<std::string> rows(const std::string& sql) const;
  int reported_reasons() const;

  std::unique_ptr<store_test::TempDatabase> database_;
  fixture::HostRecords records_;
  TsWindow* host_window_ = nullptr;
  std::unique_ptr<unsigned char[]> operator_record_;
  std::set<std::string> written_keys_;
};

}  // namespace bad_input

#endif
