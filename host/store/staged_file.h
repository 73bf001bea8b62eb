// A new file built under a temporary name beside its final one and given
// that name only when complete, so that a build stopped midway never
// leaves a file under the final name, and never one over another file; one
// interrupted leaves no temporary either.
#ifndef HOST_STORE_STAGED_FILE_H
#define HOST_STORE_STAGED_FILE_H

#include <memory>
#include <string>

#include "labhost/store_export.h"

namespace host::store {

class FilesRemovedOnInterrupt;

class LABHOST_STORE_API StagedFile {
 public:
  // Clears away what builds of `target` that no longer run left behind, then
  // makes an empty temporary `.NAME.tmp-XXXXXX` in the target's folder, of
  // mode 0600 whatever the umask, and holds it locked for as long as this
  // object lives; an interrupt meanwhile (interrupt_removal.h) removes it
  // and its side files before the program ends. Throws StoreError when it
  // cannot.
  explicit StagedFile(const std::string& target);
  // Removes the temporary and SQLite's side files of it, unless published.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& path() const { return temporary_; }

  // Flushes the temporary to disk and gives it the target's name, then
  // flushes the folder. Throws StoreError, and replaces nothing, when a file
  // has that name by now ("already exists") or the name cannot be given.
  // Only the file itself is published: whoever wrote it has closed it, and
  // no side file of it is left.
  void publish();

 private:
  std::string target_;
  std::string temporary_;
  std::unique_ptr<FilesRemovedOnInterrupt> removed_on_interrupt_;
  int descriptor_ = -1;  // open for the lock and the flush
  bool published_ = false;
};

// Removes the temporaries of `target` (and their side files) whose builders
// have ended, leaving those of builds still running.
LABHOST_STORE_API void remove_abandoned_temporaries(const std::string& target);

}  // namespace host::store

#endif
