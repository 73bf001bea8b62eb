// A procedure-catalogue handle for one call: the caller's, used as it is, or
// one opened here and closed on every way out.
#ifndef CONCHECK_CATALOG_SESSION_H
#define CONCHECK_CATALOG_SESSION_H

#include "hostapi/proc_catalog.h"

namespace concheck {

class CatalogSession {
 public:
  explicit CatalogSession(ProcCatalog* caller) : handle_(caller) {}
  ~CatalogSession() {
    if (owned_) CloseProcCatalog(handle_);
  }
  CatalogSession(const CatalogSession&) = delete;
  CatalogSession& operator=(const CatalogSession&) = delete;

  // false: no caller's handle and none could be opened.
  bool open() {
    if (handle_ != nullptr) return true;
    ProcCatalog* opened = nullptr;
    if (OpenProcCatalog(&opened) != 0) return false;
    handle_ = opened;
    owned_ = true;
    return true;
  }
  ProcCatalog* get() const { return handle_; }

 private:
  ProcCatalog* handle_;
  bool owned_ = false;
};

}  // namespace concheck

#endif
