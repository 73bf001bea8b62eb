// What a site contributes to the context: whether it decides alone, and
// with which right, or hands the decision to the technician.
#ifndef CONCHECK_SITE_RIGHT_H
#define CONCHECK_SITE_RIGHT_H

#include <cstdint>
#include <optional>

#include "hostapi/site_directory.h"

namespace concheck {

// The flags the site sets: ConCheckByTechnician for type 7, else
// ConCheckSeeAll when its flag word carries the right, else none. Reads
// through `caller_handle`, or a handle opened and closed here. nullopt: the
// failure is written to the error text.
std::optional<uint32_t> site_context_flags(uint32_t sites_unique, SiteDirectory* caller_handle);

}  // namespace concheck

#endif
