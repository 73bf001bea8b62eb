// labdesk, the demo host: loads the lookup library at run time and offers
// its lookups from a data-entry desk in the terminal, or runs one lookup in
// the scripted mode. As it ships: desk_main.cpp with the real parameters.
#include "host/labdesk/desk_main.h"

int main(int argc, char** argv) {
  return labdesk::desk_main(argc, argv, {});
}
