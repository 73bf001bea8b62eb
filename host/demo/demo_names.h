// Name pools of the demo patients: common family and given names, a few in
// the mixed case real registers hold.
#ifndef HOST_DEMO_DEMO_NAMES_H
#define HOST_DEMO_DEMO_NAMES_H

#include <span>
#include <string_view>

namespace host::store {

std::span<const std::string_view> demo_last_names();
std::span<const std::string_view> demo_first_names();
// Texts shown beside a patient in lists (ward, clinic); "" is the usual.
std::span<const std::string_view> demo_list_texts();

}  // namespace host::store

#endif
