// Damaged files, one record for the process.
#include "host/store/store_health.h"

#include <atomic>
#include <map>
#include <mutex>

namespace host::store {
namespace {

struct StoreHealth {
  std::mutex lock;
  std::map<std::string, std::string> damaged;  // a file -> what was said of it first
  std::atomic<bool> any_damaged{false};        // spares the lookup on every step while all is well
};
// Never destroyed: connections closed by other files' static destructors
// at exit may still ask.
StoreHealth& health_record() {
  static auto* record = new StoreHealth;
  return *record;
}

}  // namespace

void mark_damaged(const std::string& database, const std::string& reason) {
  const std::lock_guard guard(health_record().lock);
  health_record().damaged.emplace(database, reason);
  health_record().any_damaged = true;
}

bool any_damaged() {
  return health_record().any_damaged;
}

bool is_damaged(const std::string& database) {
  if (!health_record().any_damaged) return false;  // no lock while all is well
  const std::lock_guard guard(health_record().lock);
  return health_record().damaged.count(database) != 0;
}

StoreError damaged_error(const std::string& database) {
  std::string reason;
  {
    const std::lock_guard guard(health_record().lock);
    const auto found = health_record().damaged.find(database);
    if (found != health_record().damaged.end()) reason = found->second;
  }
  // The same words every time, so that the report is made once.
  return StoreError(database + ": the database is damaged (" + reason +
                    "); nothing more is written to it in this run; check it with: labstore check " +
                    database);
}

}  // namespace host::store
