// The technician's side of SetConCheckInfo: the right in the technician's
// record, read through the host's record manager.
#ifndef CONCHECK_TECHNICIAN_RIGHT_H
#define CONCHECK_TECHNICIAN_RIGHT_H

#include <optional>

namespace concheck {

// Whether the record of `tech_code` (4 characters) carries the right. With
// `host_has_file_open` the host's open technician file is read and its
// record area set back before the return; else the file is opened and
// closed here. nullopt: the failure is written to the error text.
std::optional<bool> technician_has_right(const char* tech_code, bool host_has_file_open);

}  // namespace concheck

#endif
