// The list of functions a check cannot call.
#include "hostcheck/lacking_functions.h"

namespace hostcheck {

std::string lacking_functions(std::initializer_list<NeededFunction> needed) {
  std::string names;
  for (const auto& [name, bound] : needed) {
    if (bound) continue;
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names.empty() ? names : "not checked: the host lacks " + names;
}

}  // namespace hostcheck
