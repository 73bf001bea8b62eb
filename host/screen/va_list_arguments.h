// Arguments of a C variadic call: the bridge from ts_menu_append's va_list to
// the menu definition reader.
#ifndef HOST_SCREEN_VA_LIST_ARGUMENTS_H
#define HOST_SCREEN_VA_LIST_ARGUMENTS_H

#include <cstdarg>

#include "host/screen/argument_supplier.h"

namespace host::screen {

// Borrows the caller's va_list, which must stay started while this is used.
class VaListArguments final : public ArgumentSupplier {
 public:
  explicit VaListArguments(std::va_list* arguments) : arguments_(arguments) {}

  int next_int() override;
  long next_long() override;
  long long next_long_long() override;
  unsigned next_unsigned() override;
  unsigned long next_unsigned_long() override;
  unsigned long long next_unsigned_long_long() override;
  const char* next_string() override;
  void* next_pointer() override;
  const TsFieldBehaviour* next_behaviour() override;

 private:
  std::va_list* arguments_;
};

}  // namespace host::screen

#endif
