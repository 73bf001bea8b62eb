// "No technician" (four blanks in the operator record, who sees every
// confidential procedure where no site decides): whether the configured
// store lets a run go on as nobody.
#ifndef HOST_LABDESK_NO_TECHNICIAN_H
#define HOST_LABDESK_NO_TECHNICIAN_H

#include <string>

namespace labdesk {

// "" when the store lets a run go on as no technician (no technician has a
// password, or its owner has switched that on), else the refusal, which
// names the switch. A store that cannot be asked refuses.
std::string no_technician_refusal();

}  // namespace labdesk

#endif
