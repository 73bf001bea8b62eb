// What a store build on a PostgreSQL server (pg_store_builder.h) ended in,
// apart from the builder, so that the backend's table (pg_module.h) can
// name it without the builder's parts.
#ifndef HOST_STORE_POSTGRESQL_PG_STORE_BUILD_H
#define HOST_STORE_POSTGRESQL_PG_STORE_BUILD_H

#include <string>

namespace host::store::postgresql {

enum class BuildResult { kDone, kRefused, kFailed };

struct StoreBuild {
  BuildResult result = BuildResult::kFailed;
  std::string message;  // why not, starting with the URI without its password
};

}  // namespace host::store::postgresql

#endif
