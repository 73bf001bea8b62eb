// One printf conversion of the menu definition language: reads its spec,
// takes its argument(s) and formats it with snprintf of that conversion alone.
#ifndef HOST_SCREEN_PRINTF_CONVERSION_H
#define HOST_SCREEN_PRINTF_CONVERSION_H

#include <cstddef>
#include <string>
#include <string_view>

#include "host/screen/argument_supplier.h"

namespace host::screen {

// Width and precision at most: a definition asking more is unreadable.
inline constexpr int kMaxConversionWidth = 1000;

struct ConversionResult {
  bool ok = false;
  std::size_t length = 0;  // characters of the conversion, '%' included
  std::string text;        // the formatted output
  std::string error;
};

// `spec` starts at a '%' and may run on past the conversion. Any spec that
// C leaves undefined (e.g. '#' with %d, precision with %c) is an error.
ConversionResult read_conversion(std::string_view spec, ArgumentSupplier& arguments);

}  // namespace host::screen

#endif
