// The contract tables expanded once, into one array.
#include "hostcheck/promises.h"

#include <array>
#include <stdexcept>
#include <string>

#include "hostapi/common_services.h"
#include "hostapi/date_format.h"
#include "hostapi/proc_catalog.h"
#include "hostapi/record_manager.h"
#include "hostapi/sample_store.h"
#include "hostapi/settings_store.h"
#include "hostapi/site_directory.h"
#include "hostapi/text_screen.h"

namespace hostcheck {
namespace {

// Builds one constant array from the contract tables of the hostapi headers and serves it whole or
// a row at a time. Each table macro is given the name of a row macro, which adds the library's
// name and passes the rest here. This macro turns the bare id into a string and ends the row with
// a comma, so that rows and tables can follow one another in the initializer.
#define HOSTCHECK_ROW(library, id, operation, situation, expected, if_not) \
  Promise{library, #id, operation, situation, expected, if_not},
// A row (some_id, a, b, c, d) becomes Promise{"sample_store", "some_id", a, b, c, d}, so the
// tables need not name their library.
#define HOSTCHECK_SAMPLE_STORE(...) HOSTCHECK_ROW("sample_store", __VA_ARGS__)
#define HOSTCHECK_PROC_CATALOG(...) HOSTCHECK_ROW("proc_catalog", __VA_ARGS__)
#define HOSTCHECK_SITE_DIRECTORY(...) HOSTCHECK_ROW("site_directory", __VA_ARGS__)
#define HOSTCHECK_RECORD_MANAGER(...) HOSTCHECK_ROW("record_manager", __VA_ARGS__)
#define HOSTCHECK_SETTINGS_STORE(...) HOSTCHECK_ROW("settings_store", __VA_ARGS__)
#define HOSTCHECK_DATE_FORMAT(...) HOSTCHECK_ROW("date_format", __VA_ARGS__)
#define HOSTCHECK_COMMON_SERVICES(...) HOSTCHECK_ROW("common_services", __VA_ARGS__)
#define HOSTCHECK_TEXT_SCREEN(...) HOSTCHECK_ROW("text_screen", __VA_ARGS__)

// Each table in the order of its header's place in a lookup's work.
constexpr Promise kRows[] = {
    SAMPLE_STORE_CONTRACT(HOSTCHECK_SAMPLE_STORE)        //
    PROC_CATALOG_CONTRACT(HOSTCHECK_PROC_CATALOG)        //
    SITE_DIRECTORY_CONTRACT(HOSTCHECK_SITE_DIRECTORY)    //
    RECORD_MANAGER_CONTRACT(HOSTCHECK_RECORD_MANAGER)    //
    SETTINGS_STORE_CONTRACT(HOSTCHECK_SETTINGS_STORE)    //
    DATE_FORMAT_CONTRACT(HOSTCHECK_DATE_FORMAT)          //
    COMMON_SERVICES_CONTRACT(HOSTCHECK_COMMON_SERVICES)  //
    TEXT_SCREEN_CONTRACT(HOSTCHECK_TEXT_SCREEN)          //
};

}  // namespace

// The span points at a static array and stays valid for the whole run.
std::span<const Promise> promises() {
  return kRows;
}

const Promise& promise(std::string_view id) {
  for (const Promise& row : kRows) {
    // The first match wins, so a repeated id would hide the later row.
    if (row.id == id) return row;
  }
  throw std::logic_error("no promise " + std::string(id) + " in hostapi/'s contract tables");
}

}  // namespace hostcheck
