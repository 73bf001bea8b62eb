// One host handle held for a span of code: a sample store, a procedure
// catalogue or a site directory, opened here and closed on every way out, or
// the caller's, used as it is and left to the caller. Header-only, so that
// the host's programs, the benchmarks and the tests hold handles the same way.
#ifndef COMMON_HOST_HANDLE_H
#define COMMON_HOST_HANDLE_H

#include "hostapi/proc_catalog.h"
#include "hostapi/sample_store.h"
#include "hostapi/site_directory.h"

namespace common {

// The handle type a host library's Close function takes.
template <typename Close>
struct closed_handle;
template <typename Handle, typename Result>
struct closed_handle<Result (*)(Handle*)> {
  using type = Handle;
};

// Open(&handle) answers 0 when it wrote a usable handle; Close(handle) ends it.
template <auto Open, auto Close>
class HostHandle {
 public:
  using Handle = typename closed_handle<decltype(Close)>::type;

  HostHandle() = default;
  // The caller's handle, never closed here; null: none, open() opens one.
  explicit HostHandle(Handle* borrowed) : handle_(borrowed) {}
  ~HostHandle() { close(); }
  HostHandle(const HostHandle&) = delete;
  HostHandle& operator=(const HostHandle&) = delete;

  // True when a handle is held: the one already held, else one opened now.
  // False: none could be opened, and there is nothing to close.
  bool open() {
    if (handle_ != nullptr) return true;
    Handle* opened = nullptr;
    if (Open(&opened) != 0) return false;
    handle_ = opened;
    owned_ = true;
    return true;
  }
  // Closes a handle opened here now, where the code says so; a borrowed one
  // is let go. Either way none is held after.
  void close() {
    if (owned_ && handle_ != nullptr) Close(handle_);
    handle_ = nullptr;
    owned_ = false;
  }
  Handle* get() const { return handle_; }

 private:
  Handle* handle_ = nullptr;
  bool owned_ = false;
};

using SampleStoreHandle = HostHandle<OpenSampleStore, CloseSampleStore>;
using ProcCatalogHandle = HostHandle<OpenProcCatalog, CloseProcCatalog>;
using SiteDirectoryHandle = HostHandle<OpenSiteDirectory, CloseSiteDirectory>;

}  // namespace common

#endif
