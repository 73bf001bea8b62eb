// What a store on a server holds (schema_shape.h), read from the server's
// catalogue in one query: the open's schema check and labstore check share
// it, so the open costs one round trip for it.
#ifndef HOST_STORE_POSTGRESQL_PG_SCHEMA_SHAPE_H
#define HOST_STORE_POSTGRESQL_PG_SCHEMA_SHAPE_H

#include <optional>
#include <string>
#include <vector>

#include "host/store/schema_shape.h"

namespace host::store::postgresql {

// The query over the tables of the current schema: rows of (kind, table,
// three values), text, NULL as none.
extern const char* const kSchemaShapeQuery;

using CatalogueRow = std::vector<std::optional<std::string>>;

struct CatalogueShape {
  bool has_version_table = false;
  SchemaShape shape;  // checks by their signature: the server rewrites their words
};

// What the rows of kSchemaShapeQuery describe. Only validated references
// and checks count (one added NOT VALID may be broken by rows already
// there), and only valid unique indexes that hold for every row.
CatalogueShape shape_from_catalogue(const std::vector<CatalogueRow>& rows);

}  // namespace host::store::postgresql

#endif
