// What the administrative commands on a store end in, as every backend
// answers them (store_backend.h): a check's findings and an upgrade's
// outcome, the same words whichever backend holds the store.
#ifndef HOST_STORE_COMMAND_OUTCOMES_H
#define HOST_STORE_COMMAND_OUTCOMES_H

#include <string>
#include <vector>

namespace host::store {

struct DatabaseCheck {
  bool sound = false;
  std::vector<std::string> findings;  // one line each, "PATH: ..."
};

// kAlreadyCurrent: the store has this version, and its schema needed
// nothing (on a server its name order keys may have been made).
enum class UpgradeResult { kDone, kAlreadyCurrent, kFailed, kNotAnEarlierVersion };

struct UpgradeOutcome {
  UpgradeResult result;
  std::string message;  // what was done, or why not
};

}  // namespace host::store

#endif
