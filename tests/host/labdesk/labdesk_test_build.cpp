// labdesk as the end-to-end tests run it, never installed: the shipped
// program with the demo database's size a test sets by the environment,
// LABDESK_TEST_ONLY_DEMO_SAMPLES (anything but a number leaves the default),
// big enough to watch its making and to stop it midway.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/labdesk/desk_main.h"

int main(int argc, char** argv) {
  labdesk::DeskParameters parameters;
  if (const char* text = std::getenv("LABDESK_TEST_ONLY_DEMO_SAMPLES")) {
    const std::string_view digits(text);
    std::int64_t count = 0;
    const auto [end, failure] =
        std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (failure == std::errc() && end == digits.data() + digits.size()) {
      parameters.demo_samples = count;
    }
  }
  return labdesk::desk_main(argc, argv, parameters);
}
