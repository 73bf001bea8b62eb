// Arguments from a list, for tests and fuzzers of the menu definition reader.
// A missing argument or one of another kind reads as 0 / null, never as UB.
#ifndef HOST_SCREEN_LIST_ARGUMENTS_H
#define HOST_SCREEN_LIST_ARGUMENTS_H

#include <cstddef>
#include <initializer_list>
#include <variant>
#include <vector>

#include "host/screen/argument_supplier.h"
#include "host/screen/export.h"

namespace host::screen {

// Strings are borrowed: they must outlive the reading.
using ListArgument =
    std::variant<long long, unsigned long long, const char*, void*, const TsFieldBehaviour*>;

class LABHOST_SCREEN_API ListArguments final : public ArgumentSupplier {
 public:
  ListArguments() = default;
  ListArguments(std::initializer_list<ListArgument> arguments) : arguments_(arguments) {}
  void add(ListArgument argument) { arguments_.push_back(argument); }

  int next_int() override;
  long next_long() override;
  long long next_long_long() override;
  unsigned next_unsigned() override;
  unsigned long next_unsigned_long() override;
  unsigned long long next_unsigned_long_long() override;
  const char* next_string() override;
  void* next_pointer() override;
  const TsFieldBehaviour* next_behaviour() override;

  // How many arguments were asked for, including ones past the end.
  std::size_t consumed() const { return next_; }

 private:
  const ListArgument* take();
  unsigned long long take_integer();

  std::vector<ListArgument> arguments_;
  std::size_t next_ = 0;
};

}  // namespace host::screen

#endif
