// Forked children for the multi-process store tests.
#include "child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/store/shared_connection.h"
#include "host/store/sqlite/sqlite_connection.h"

namespace store_test {

ChildProcess::ChildProcess(std::function<int()> body) {
  // A connection must never be used on both sides of a fork.
  host::store::close_shared_connection();
  int ends[2];
  if (pipe(ends) != 0) {
    ADD_FAILURE() << "cannot make a pipe";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(ends[1]);
    char signal = 0;
    const bool told = read(ends[0], &signal, 1) == 1;
    const int code = told ? body() : 0;
    // _exit skips destructors: the child's connections are closed here, so
    // that a memory checker of the child finds nothing left behind.
    host::store::close_shared_connection();
    _exit(code);
  }
  close(ends[0]);
  go_pipe_ = ends[1];
  if (pid_ < 0) ADD_FAILURE() << "cannot fork";
}

ChildProcess::~ChildProcess() {
  if (go_pipe_ >= 0) close(go_pipe_);
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

void ChildProcess::go() {
  const char signal = 'g';
  EXPECT_EQ(write(go_pipe_, &signal, 1), 1);
}

int ChildProcess::wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  const pid_t waited = waitpid(pid_, &status, 0);
  pid_ = -1;
  return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace store_test
