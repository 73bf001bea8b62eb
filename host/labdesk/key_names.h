// The key names of the scripted mode (--keys "Down Down Enter"): each a key of
// the text screen's key table, or a single printable character as itself.
#ifndef HOST_LABDESK_KEY_NAMES_H
#define HOST_LABDESK_KEY_NAMES_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/text_screen.h"

namespace labdesk {

// The key a name stands for; names of more than one character are taken
// without regard to case.
std::optional<TsKey> key_from_name(std::string_view name);

// The keys of a blank-separated list; none, with the first unknown name in
// `unknown`, when a name is not a key.
std::optional<std::vector<TsKey>> keys_from_list(std::string_view list, std::string& unknown);

// "Up Down PgUp ...": the names, for messages and help.
std::string key_name_list();

}  // namespace labdesk

#endif
