// Failures inside the stand-in host store. They never cross the C interface:
// every host operation catches them, reports them once (store_reports.h)
// and answers non-zero.
#ifndef HOST_STORE_STORE_ERROR_H
#define HOST_STORE_STORE_ERROR_H

#include <stdexcept>

#include "labhost/store_export.h"

namespace host::store {

// Exported: the PostgreSQL module throws it to the store and its callers,
// which must catch one type.
class LABHOST_STORE_API StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host::store

#endif
