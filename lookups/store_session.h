// A sample store handle owned by one lookup call: opened at its start and
// closed on every way out, or earlier where the lookup says so.
#ifndef LOOKUPS_STORE_SESSION_H
#define LOOKUPS_STORE_SESSION_H

#include "hostapi/sample_store.h"

namespace lookups {

class StoreSession {
 public:
  StoreSession() = default;
  ~StoreSession() { close(); }
  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;

  // false: the store could not be opened; nothing to close.
  bool open() { return OpenSampleStore(&store_) == 0 || (store_ = nullptr, false); }
  void close() {
    if (store_ != nullptr) CloseSampleStore(store_);
    store_ = nullptr;
  }
  SampleStore* get() const { return store_; }

 private:
  SampleStore* store_ = nullptr;
};

}  // namespace lookups

#endif
