// The promises of the hostapi/ headers' contract tables, as the kit reads
// them: one list in header order, each row as the header wrote it.
#ifndef HOSTCHECK_PROMISES_H
#define HOSTCHECK_PROMISES_H

#include <span>
#include <string_view>

namespace hostcheck {

struct Promise {
  std::string_view library;    // the hostapi header's name ("sample_store")
  std::string_view id;         // unique among all rows
  std::string_view operation;  // the host function ("NextSample")
  std::string_view situation;  // when it holds ("at the last sample")
  std::string_view expected;   // what the host must do
  std::string_view if_not;     // the lookup behaviour that goes wrong otherwise
};

// Every row of every contract table.
std::span<const Promise> promises();

// The row `id`; a check naming an id no table has is a fault of the kit:
// it throws std::logic_error.
const Promise& promise(std::string_view id);

}  // namespace hostcheck

#endif
