// Arguments from a list: integers convert between widths as C would, anything
// else reads as 0 or null.
#include "host/screen/list_arguments.h"

namespace host::screen {

const ListArgument* ListArguments::take() {
  const std::size_t index = next_++;
  return index < arguments_.size() ? &arguments_[index] : nullptr;
}

unsigned long long ListArguments::take_integer() {
  const ListArgument* argument = take();
  if (argument == nullptr) return 0;
  if (const auto* value = std::get_if<long long>(argument)) {
    return static_cast<unsigned long long>(*value);
  }
  if (const auto* value = std::get_if<unsigned long long>(argument)) return *value;
  return 0;
}

// Narrowing keeps the low bits (well defined for unsigned, and for signed
// targets since C++20), just as a mismatched va_arg would in practice.
int ListArguments::next_int() {
  return static_cast<int>(take_integer());
}
long ListArguments::next_long() {
  return static_cast<long>(take_integer());
}
long long ListArguments::next_long_long() {
  return static_cast<long long>(take_integer());
}
unsigned ListArguments::next_unsigned() {
  return static_cast<unsigned>(take_integer());
}
unsigned long ListArguments::next_unsigned_long() {
  return static_cast<unsigned long>(take_integer());
}
unsigned long long ListArguments::next_unsigned_long_long() {
  return take_integer();
}

const char* ListArguments::next_string() {
  const ListArgument* argument = take();
  if (argument == nullptr) return nullptr;
  const auto* value = std::get_if<const char*>(argument);
  return value != nullptr ? *value : nullptr;
}

void* ListArguments::next_pointer() {
  const ListArgument* argument = take();
  if (argument == nullptr) return nullptr;
  const auto* value = std::get_if<void*>(argument);
  return value != nullptr ? *value : nullptr;
}

const TsFieldBehaviour* ListArguments::next_behaviour() {
  const ListArgument* argument = take();
  if (argument == nullptr) return nullptr;
  const auto* value = std::get_if<const TsFieldBehaviour*>(argument);
  return value != nullptr ? *value : nullptr;
}

}  // namespace host::screen
