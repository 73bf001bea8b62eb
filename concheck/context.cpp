// SetConCheckInfo: the context set up afresh from the site and, where it
// decides, the technician; nothing of an earlier call is kept.
#include "concheck/concheck.h"

#include <cstring>
#include <optional>

#include "common/host_values.h"
#include "concheck/error_text.h"
#include "concheck/site_right.h"
#include "concheck/state.h"
#include "concheck/technician_right.h"
#include "lablookup.h"

namespace concheck {
namespace {

constexpr char kOperation[] = "SetConCheckInfo";
constexpr char kNoTechnician[] = "    ";
static_assert(sizeof kNoTechnician - 1 == LABLOOKUP_OPERATOR_TECH_CODE_LENGTH);

// Exactly four bytes. Blanks have no case, so the case-insensitive test is
// a byte comparison.
bool no_technician(const char* tech_code) {
  return std::memcmp(tech_code, kNoTechnician, LABLOOKUP_OPERATOR_TECH_CODE_LENGTH) == 0;
}

int32_t initialised_verdict() {
  flag_word() |= ConCheckInitialised;
  return sees_everything() ? kSeesEverything : kCheckEachProc;
}

}  // namespace

int32_t SetConCheckInfo(uint32_t sites_unique, const char* tech_code, SiteDirectory* site_handle,
                        int32_t tech_file_open, int32_t trace) {
  clear_error();
  uint32_t& flags = flag_word();
  flags = common::flag_set(trace) ? uint32_t{ConCheckTrace} : 0;
  if (sites_unique == 0) {
    flags |= ConCheckByTechnician;
  } else {
    const std::optional<uint32_t> site = site_context_flags(sites_unique, site_handle);
    if (!site) return kContextFailed;
    flags |= *site;
    if ((flags & ConCheckByTechnician) == 0) return initialised_verdict();
  }
  // No code at all is no technician the file could hold.
  if (tech_code == nullptr) {
    write_error(kOperation, "Invalid tech code");
    return kContextFailed;
  }
  if (no_technician(tech_code)) {
    if (sites_unique == 0) flags |= ConCheckSeeAll;
    return initialised_verdict();
  }
  const bool host_has_file_open = common::flag_set(tech_file_open);
  const std::optional<bool> right = technician_has_right(tech_code, host_has_file_open);
  if (!right) return kContextFailed;
  if (*right) flags |= ConCheckTechRight;
  return initialised_verdict();
}

}  // namespace concheck
