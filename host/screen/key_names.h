// Key names, as people write keys for a screen without a terminal (labdesk's
// --keys "Down Down Enter", LABHOST_SCREEN_KEYS): each a key of the text
// screen's key table, or a single printable character as itself.
#ifndef HOST_SCREEN_KEY_NAMES_H
#define HOST_SCREEN_KEY_NAMES_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/screen/export.h"
#include "hostapi/text_screen.h"

namespace host::screen {

// The key a name stands for; names of more than one character are taken
// without regard to case.
LABHOST_SCREEN_API std::optional<TsKey> key_from_name(std::string_view name);

// The keys of a blank-separated list; none, with the first unknown name in
// `unknown`, when a name is not a key.
LABHOST_SCREEN_API std::optional<std::vector<TsKey>> keys_from_list(std::string_view list,
                                                                    std::string& unknown);

// "Up Down PgUp ...": the names, for messages and help.
LABHOST_SCREEN_API std::string key_name_list();

}  // namespace host::screen

#endif
