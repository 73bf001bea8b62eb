// Another process holding a host database's write lock (OtherConnection's
// begin_write) for as long as a test says: what a busy writer elsewhere does to our writes,
// with no timing in the test.
#ifndef TESTS_HOST_STORE_WRITE_LOCK_HOLDER_H
#define TESTS_HOST_STORE_WRITE_LOCK_HOLDER_H

#include <memory>
#include <string>

#include "child_process.h"

namespace store_test {

class WriteLockHolder {
 public:
  // Forks a child that opens `path` (a file or a URI) and takes its write
  // lock at once.
  explicit WriteLockHolder(const std::string& path);
  ~WriteLockHolder();
  WriteLockHolder(const WriteLockHolder&) = delete;
  WriteLockHolder& operator=(const WriteLockHolder&) = delete;

  // Waits until the child holds the lock; false when it could not take it.
  bool held();
  // Lets the child roll back and end. Its exit code: 0 when it held the lock
  // until now.
  int release();

 private:
  int ready_ = -1;    // read end: one byte once the lock is taken
  int release_ = -1;  // write end: closing it releases the lock
  std::unique_ptr<ChildProcess> child_;
};

}  // namespace store_test

#endif
