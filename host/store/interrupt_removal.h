// Files a program must not leave behind when an ending signal stops it
// midway (a temporary being built): while a FilesRemovedOnInterrupt lives,
// SIGINT, SIGTERM and SIGHUP first remove its files, then go on to whatever
// handled the signal before, as a rule the default action, so that the
// program still ends as the signal would have it. A handler installed
// before (a progress line's guard, which takes the line away) or after
// that goes on to the one it found runs as well, whichever came first.
#ifndef HOST_STORE_INTERRUPT_REMOVAL_H
#define HOST_STORE_INTERRUPT_REMOVAL_H

#include <string>
#include <vector>

namespace host::store {

class FilesRemovedOnInterrupt {
 public:
  // The paths are kept ready here: the handler only calls unlink(2). A
  // signal the program ignores (nohup) stays ignored.
  explicit FilesRemovedOnInterrupt(std::vector<std::string> paths);
  // The files stay; the handlers before are back once no such object lives.
  ~FilesRemovedOnInterrupt();
  FilesRemovedOnInterrupt(const FilesRemovedOnInterrupt&) = delete;
  FilesRemovedOnInterrupt& operator=(const FilesRemovedOnInterrupt&) = delete;

 private:
  std::vector<std::string> paths_;
  std::vector<const char*> names_;  // paths_' texts and a null, for the handler
  std::size_t slot_;
};

}  // namespace host::store

#endif
