// Host handles owned by one lookup call: a sample store and a procedure
// catalogue, each opened at its start and closed on every way out, or
// earlier where the lookup says so.
#ifndef LOOKUPS_STORE_SESSION_H
#define LOOKUPS_STORE_SESSION_H

#include "hostapi/proc_catalog.h"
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

class CatalogSession {
 public:
  CatalogSession() = default;
  ~CatalogSession() { close(); }
  CatalogSession(const CatalogSession&) = delete;
  CatalogSession& operator=(const CatalogSession&) = delete;

  // false: the catalogue could not be opened; nothing to close.
  bool open() { return OpenProcCatalog(&catalog_) == 0 || (catalog_ = nullptr, false); }
  void close() {
    if (catalog_ != nullptr) CloseProcCatalog(catalog_);
    catalog_ = nullptr;
  }
  ProcCatalog* get() const { return catalog_; }

 private:
  ProcCatalog* catalog_ = nullptr;
};

}  // namespace lookups

#endif
