// The columns each table's rows carry, in the order a filler gives them.
#include "host/store/store_rows.h"

#include <array>

namespace host::store {
namespace {

// Ties each StoreTable value to a table name and its column names, so that whoever fills a row and
// whoever writes it agree on what each position holds. The name lists feed kTables, which
// store_table_columns() indexes by the enumerator's value.
constexpr std::string_view kIdFormat[] = {"kind", "width", "justification"};
constexpr std::string_view kProc[] = {"procno", "mnemonic", "name", "type", "flags"};
constexpr std::string_view kPanelMember[] = {"panel", "position", "member"};
constexpr std::string_view kSite[] = {"sites_unique", "name", "type_code", "flags"};
constexpr std::string_view kPasswds[] = {"tech_code", "name", "flags", "password_hash"};
constexpr std::string_view kSetting[] = {"key", "value"};
// A RowValue carries no column name: swapping last_name and first_name here alone would file each
// under the other.
constexpr std::string_view kPatient[] = {
    "unique_id",       "pid",       "last_name", "first_name", "middle_initial", "birth_date",
    "birth_date_kind", "list_code", "list_text", "name_order"};
constexpr std::string_view kSample[] = {"unique_id", "sample_id", "patient_unique", "sample_date",
                                        "state"};
constexpr std::string_view kSampleProc[] = {"sample_unique", "position", "procno", "status"};
constexpr std::string_view kVisit[] = {"unique_id", "patient_unique", "visit_id", "visit_date"};

// Entries stand in StoreTable's order: kSite is 3, so the fourth entry must be "site". A missing
// last entry would still compile, leaving an empty name and no columns.
const std::array<TableColumns, kStoreTableCount> kTables{{
    {"id_format", kIdFormat},
    {"proc", kProc},
    {"panel_member", kPanelMember},
    {"site", kSite},
    {"passwds", kPasswds},
    {"setting", kSetting},
    {"patient", kPatient},
    {"sample", kSample},
    {"sample_proc", kSampleProc},
    {"visit", kVisit},
}};

}  // namespace

const TableColumns& store_table_columns(StoreTable table) {
  // The index is not checked, so `table` must be a declared enumerator; the reference stays valid
  // because kTables has static storage.
  return kTables[static_cast<std::size_t>(table)];
}

}  // namespace host::store
