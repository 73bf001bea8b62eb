// labdesk's whole program, run by the shipped main() with the real
// parameters and by a test build (never installed) with its own.
#ifndef HOST_LABDESK_DESK_MAIN_H
#define HOST_LABDESK_DESK_MAIN_H

#include <cstdint>
#include <optional>

namespace labdesk {

// What the program takes from whoever runs it rather than from its
// arguments or the environment.
struct DeskParameters {
  // The samples a demo database made now holds; none: the demo generator's
  // default.
  std::optional<std::int64_t> demo_samples;
};

// The program for its arguments: its exit status.
int desk_main(int argc, char** argv, const DeskParameters& parameters);

}  // namespace labdesk

#endif
