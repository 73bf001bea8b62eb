// A forked child process that runs a body once told to go, for tests of
// several processes sharing one host database. The child opens connections
// of its own: none is open when it forks.
#ifndef TESTS_HOST_STORE_CHILD_PROCESS_H
#define TESTS_HOST_STORE_CHILD_PROCESS_H

#include <functional>

#include <sys/types.h>

namespace store_test {

class ChildProcess {
 public:
  // Closes the shared connection, forks, and has the child wait for go();
  // it then exits with what `body` answers (0 = all well).
  explicit ChildProcess(std::function<int()> body);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void go();
  // The child's exit code; -1 when it did not exit normally.
  int wait();

 private:
  pid_t pid_ = -1;
  int go_pipe_ = -1;  // the write end; closing it without a byte ends the child
};

}  // namespace store_test

#endif
