// The lock-holding child: the write lock taken, a byte to say so, then a blocking
// read until the parent closes its end.
#include "write_lock_holder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "other_connection.h"

namespace store_test {

// Returns without waiting for the lock; held() does the waiting. If a pipe cannot be made, child_
// stays null and both descriptors stay -1, so held() answers false and release() -1.
WriteLockHolder::WriteLockHolder(const std::string& path) {
  int ready[2];
  int release[2];
  if (pipe(ready) != 0 || pipe(release) != 0) {
    ADD_FAILURE() << "cannot make the pipes";
    return;
  }
  child_ = std::make_unique<ChildProcess>([path, ready, release] {
    close(ready[0]);
    // The child must drop its own copy of the write end, or its read below would never see end of
    // file.
    close(release[1]);
    OtherConnection holder(path);
    const bool taken = holder.begin_write().empty();
    const char answer = taken ? 'y' : 'n';
    const bool told = write(ready[1], &answer, 1) == 1;
    char ignored = 0;
    while (read(release[0], &ignored, 1) > 0) {
    }
    holder.exec("ROLLBACK");
    return taken && told ? 0 : 1;
  });
  // With the parent's copy closed, a child that dies early ends held()'s read instead of leaving
  // it blocked.
  close(ready[1]);
  close(release[0]);
  ready_ = ready[0];
  release_ = release[1];
  child_->go();
}

WriteLockHolder::~WriteLockHolder() {
  release();
}

bool WriteLockHolder::held() {
  char answer = 0;
  return ready_ >= 0 && read(ready_, &answer, 1) == 1 && answer == 'y';
}

int WriteLockHolder::release() {
  // An explicit release() followed by the destructor closes and waits just once; the second call
  // gets -1.
  if (release_ < 0) return -1;
  close(release_);
  close(ready_);
  release_ = ready_ = -1;
  return child_->wait();
}

}  // namespace store_test
