// Where the menu definition reader takes the arguments of its conversions and
// fields from. Keeping va_list behind this lets the reader run (and be fuzzed)
// over any argument source.
#ifndef HOST_SCREEN_ARGUMENT_SUPPLIER_H
#define HOST_SCREEN_ARGUMENT_SUPPLIER_H

#include "host/screen/export.h"
#include "hostapi/text_screen.h"

namespace host::screen {

// One call per argument, with the type the definition text asks for.
class LABHOST_SCREEN_API ArgumentSupplier {
 public:
  virtual ~ArgumentSupplier() = default;
  virtual int next_int() = 0;
  virtual long next_long() = 0;
  virtual long long next_long_long() = 0;
  virtual unsigned next_unsigned() = 0;
  virtual unsigned long next_unsigned_long() = 0;
  virtual unsigned long long next_unsigned_long_long() = 0;
  virtual const char* next_string() = 0;  // may be null
  virtual void* next_pointer() = 0;
  virtual const TsFieldBehaviour* next_behaviour() = 0;
};

}  // namespace host::screen

#endif
