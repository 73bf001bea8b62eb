// Whether a lookup's choice was remembered: the store's record of failed
// settings writes, read across one lookup call, and what the desk then says.
// The lookups themselves learn only that WriteSetting answered non-zero.
#ifndef HOST_LABDESK_REMEMBERING_H
#define HOST_LABDESK_REMEMBERING_H

#include <optional>
#include <string>
#include <string_view>

#include "labhost/store_notices.h"

namespace labdesk {

// Taken just before a lookup is called; asked once it has returned.
class RememberingCheck {
 public:
  RememberingCheck() : mark_(host::store::settings_write_mark()) {}

  // The last settings write since the check was taken that failed; none
  // when every one was stored.
  std::optional<host::store::SettingsWriteFailure> failure() const {
    return host::store::settings_write_failure_since(mark_);
  }

 private:
  host::store::SettingsWriteMark mark_;
};

// " Sample chosen, not remembered: REASON ", cut to the 80 columns of the
// message line. `what` names the record chosen ("Sample", "Patient").
std::string not_remembered_message(std::string_view what,
                                   const host::store::SettingsWriteFailure& failure);

}  // namespace labdesk

#endif
