// Reading LABHOST_SCREEN_KEYS into the default headless driver's queue.
#include "host/screen/environment_keys.h"

#include <cstdio>
#include <cstdlib>

#include "host/screen/key_names.h"

namespace host::screen {

std::unique_ptr<HeadlessDriver> headless_driver_from_environment() {
  auto driver = std::make_unique<HeadlessDriver>();
  const char* names = std::getenv(kScreenKeysVariable);
  if (names == nullptr) return driver;
  std::string unknown;
  const std::optional<std::vector<TsKey>> keys = keys_from_list(names, unknown);
  if (!keys) {
    // A warning: if standard error cannot take it, there is no one else to tell.
    (void)std::fprintf(stderr, "%s: \"%s\" is not a key; no keys queued\n", kScreenKeysVariable,
                       unknown.c_str());
    return driver;
  }
  for (const TsKey key : *keys) driver->push_key(key);
  return driver;
}

}  // namespace host::screen
