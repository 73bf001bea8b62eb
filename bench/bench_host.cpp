// The benchmarks' host records and screen.
#include "bench_host.h"

#include <cstdio>
#include <cstring>

#include "common/host_record.h"
#include "host/screen/screen_control.h"
#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "lablookup.h"

namespace bench {
namespace {

// The index counts from 0 and the text from 1, so index 0 gives "Message 1". A text too long for
// the capacity is cut but still ends in a null; at capacity 0 or below the buffer is left
// untouched.
int32_t message_text(int32_t index, char* buffer, int32_t capacity) {
  if (capacity > 0)
    std::snprintf(buffer, static_cast<std::size_t>(capacity), "Message %d", index + 1);
  return 0;
}

}  // namespace

BenchHost::BenchHost() {
  // The context holds raw addresses of this object's own arrays, so a host must stay in place and
  // alive while its context() is in use.
  common::write_pointer(context_.data(), LABLOOKUP_CONTEXT_ATTRIBUTES, attributes_.data());
  common::write_pointer(context_.data(), LABLOOKUP_CONTEXT_OPERATOR_RECORD,
                        operator_record_.data());
  common::write_pointer(context_.data(), LABLOOKUP_CONTEXT_MESSAGE_WINDOW,
                        static_cast<TsWindow*>(nullptr));
  common::write_pointer(context_.data(), LABLOOKUP_CONTEXT_MESSAGE_TEXT,
                        static_cast<lablookup_message_text>(message_text));
  attributes_[LABLOOKUP_ATTR_PICK_COLOUR_1] = 0x1F;
  attributes_[LABLOOKUP_ATTR_PICK_COLOUR_3] = 0x4F;
  attributes_[LABLOOKUP_ATTR_PICK_COLOUR_4] = 0x70;
  set_tech_code("    ");
  host::screen::use_headless();
}

void BenchHost::use_store(const std::string& path) {
  host::store::StoreConfig config;
  config.database = path;
  config.context = 0x1A2B3C4D;
  host::store::configure(config);
}

void BenchHost::set_tech_code(const char (&code)[5]) {
  // Four characters are copied and the terminator is left out; the char[5] parameter makes a
  // literal of another length a compile error.
  std::memcpy(operator_record_.data() + LABLOOKUP_OPERATOR_TECH_CODE, code, 4);
}

void BenchHost::press(std::initializer_list<TsKey> keys) {
  if (auto* screen = host::screen::installed_headless()) screen->push_keys(keys);
}

}  // namespace bench
