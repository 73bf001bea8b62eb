// Reading a procedure and its panel members in one statement: the proc row
// joined with its members by the panel_member key (panel, position).
#include "host/store/records/proc_query.h"

#include "host/store/connection.h"

namespace host::store {
namespace {

// One row per member (or one row with a NULL member), in position order.
constexpr const char* kFindProc =
    "SELECT p.mnemonic, p.type, p.flags, m.member FROM proc AS p"
    " LEFT JOIN panel_member AS m ON m.panel = p.procno"
    " WHERE p.procno = ?1 ORDER BY m.position";

}  // namespace

std::optional<ProcRecord> find_proc(Connection& database, uint16_t procno) {
  Query query(database.statement(kFindProc));
  query.bind(1, int64_t{procno});
  std::optional<ProcRecord> found;
  while (query.step()) {
    if (!found) {
      found.emplace();
      found->procno = procno;
      found->mnemonic = query.text(0);
      found->type = static_cast<int32_t>(query.integer(1));
      found->flags = static_cast<uint32_t>(query.integer(2));
    }
    if (!query.is_null(3)) found->members.push_back(static_cast<uint16_t>(query.integer(3)));
  }
  return found;
}

}  // namespace host::store
