// What the administrative commands on a store end in, as every backend
// answers them (store_backend.h): a build's, a check's findings, an
// upgrade's, in the same words whichever backend holds the store.
#ifndef HOST_STORE_COMMAND_OUTCOMES_H
#define HOST_STORE_COMMAND_OUTCOMES_H

#include <string>
#include <vector>

namespace host::store {

// kRefused: nothing was changed, as the input asked nothing a store could do
// (a file there already, an unknown technician); kFailed: the work failed
// (a full disk, a lost server), the store as it was; kNotOffered: this
// backend has no such command.
enum class CommandResult { kDone, kRefused, kFailed, kNotOffered };

struct CommandOutcome {
  CommandResult result = CommandResult::kFailed;
  std::string message;  // why not, starting with the store as messages show it
};

// `message` starting with the store as messages show it (`shown`), once: a
// store's own errors name it already.
inline std::string about_store(const std::string& shown, const std::string& message) {
  return message.starts_with(shown + ": ") ? message : shown + ": " + message;
}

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
