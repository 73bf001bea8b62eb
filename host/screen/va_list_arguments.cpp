// Reads each argument with va_arg of exactly the type the definition names.
#include "host/screen/va_list_arguments.h"

namespace host::screen {

// Hands out the arguments of a variadic call one by one, each read moving the borrowed va_list
// forward. Reads must follow the order and types the caller passed, because va_arg checks neither
// and a mismatch is undefined behaviour.
int VaListArguments::next_int() {
  return va_arg(*arguments_, int);
}
long VaListArguments::next_long() {
  return va_arg(*arguments_, long);
}
long long VaListArguments::next_long_long() {
  return va_arg(*arguments_, long long);
}
unsigned VaListArguments::next_unsigned() {
  return va_arg(*arguments_, unsigned);
}
unsigned long VaListArguments::next_unsigned_long() {
  return va_arg(*arguments_, unsigned long);
}
unsigned long long VaListArguments::next_unsigned_long_long() {
  return va_arg(*arguments_, unsigned long long);
}
// The pointer is passed on as it came, null included; the characters are not copied.
const char* VaListArguments::next_string() {
  return va_arg(*arguments_, const char*);
}
void* VaListArguments::next_pointer() {
  return va_arg(*arguments_, void*);
}
const TsFieldBehaviour* VaListArguments::next_behaviour() {
  return va_arg(*arguments_, const TsFieldBehaviour*);
}

}  // namespace host::screen
