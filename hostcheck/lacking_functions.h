// Which of the host functions a check needs the host lacks, so that its
// promises are reported failed naming them rather than called through null.
#ifndef HOSTCHECK_LACKING_FUNCTIONS_H
#define HOSTCHECK_LACKING_FUNCTIONS_H

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace hostcheck {

using NeededFunction = std::pair<std::string_view, bool>;  // name, bound

// "" when every one is bound, else "not checked: the host lacks A, B".
std::string lacking_functions(std::initializer_list<NeededFunction> needed);

}  // namespace hostcheck

// {"Name", bound?} for one member of a HostFunctions.
#define HOSTCHECK_NEED(host, name) ::hostcheck::NeededFunction(#name, (host).name != nullptr)

#endif
