// Keys for the default headless screen from the environment, so that a
// program run without a terminal over this library (the conformance kit, a
// script) gets keys of its caller's choosing:
//   LABHOST_SCREEN_KEYS="Down Enter Esc Enter"
// Names as labdesk's --keys takes them (Up Down PgUp PgDn Home End Left
// Right Enter Esc Bksp Ins Del Sel2, any case), or one printable character
// as itself. Once they are used up, a run ends as with Escape.
#ifndef HOST_SCREEN_ENVIRONMENT_KEYS_H
#define HOST_SCREEN_ENVIRONMENT_KEYS_H

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/screen/export.h"
#include "host/screen/headless_driver.h"

namespace host::screen {

inline constexpr char kScreenKeysVariable[] = "LABHOST_SCREEN_KEYS";

// The keys of a blank-separated list of names; none, with the first name
// that is not a key in `unknown`, when one is not.
LABHOST_SCREEN_API std::optional<std::vector<TsKey>> keys_from_names(std::string_view names,
                                                                     std::string& unknown);

// A headless driver holding the keys LABHOST_SCREEN_KEYS names (none when it
// is unset; none, with a line on standard error, when it names a non-key).
LABHOST_SCREEN_API std::unique_ptr<HeadlessDriver> headless_driver_from_environment();

}  // namespace host::screen

#endif
