// The host handle's ownership: a handle opened is closed exactly once, on the
// way out or earlier when asked; a borrowed one and a failed open never are.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "common/host_handle.h"

namespace {

// Runs the HostHandle template over a fake open and close that record what they were asked. Both
// are plain functions passed as template arguments and carry no state of their own, so they share
// one global record, which SetUp resets before each test. The tests keep the handle object in an
// inner block, so that its destructor has run by the time the record is checked.
struct FakeHandle {
  int id;
};

// What the fake host library was asked, and how its next open answers.
struct FakeLibrary {
  FakeHandle handles[4] = {{0}, {1}, {2}, {3}};
  // Opens hand out handle 1, then 2, while the borrowing test lends handle 3, so the two kinds
  // cannot be mistaken for each other.
  int next_open = 1;
  int open_result = 0;
  int opens = 0;
  std::vector<int> closed;
};
FakeLibrary library;

int open_fake(FakeHandle** handle) {
  ++library.opens;
  // A refused open is counted but leaves the caller's pointer unwritten and uses up no handle.
  if (library.open_result != 0) return library.open_result;
  *handle = &library.handles[library.next_open++];
  return 0;
}

int close_fake(FakeHandle* handle) {
  library.closed.push_back(handle->id);
  return 0;
}

using FakeHostHandle = common::HostHandle<open_fake, close_fake>;
static_assert(std::is_same_v<FakeHostHandle::Handle, FakeHandle>);

class HostHandle : public testing::Test {
 protected:
  void SetUp() override { library = FakeLibrary{}; }
};

TEST_F(HostHandle, AnOpenedHandleIsClosedOnceOnTheWayOut) {
  {
    FakeHostHandle held;
    EXPECT_EQ(held.get(), nullptr);
    ASSERT_TRUE(held.open());
    EXPECT_EQ(held.get(), &library.handles[1]);
    EXPECT_TRUE(held.open()) << "a second open keeps the handle held";
    EXPECT_TRUE(library.closed.empty());
  }
  EXPECT_EQ(library.opens, 1);
  EXPECT_EQ(library.closed, std::vector<int>{1});
}

TEST_F(HostHandle, ClosedEarlyItIsNotClosedAgainAndMayBeOpenedAnew) {
  {
    FakeHostHandle held;
    ASSERT_TRUE(held.open());
    held.close();
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(library.closed, std::vector<int>{1});
    // Closing with nothing held must not reach the library: the final list is 1, 2 and not 1, 1,
    // 2.
    held.close();
    ASSERT_TRUE(held.open());
    EXPECT_EQ(held.get(), &library.handles[2]);
  }
  EXPECT_EQ(library.closed, (std::vector<int>{1, 2}));
}

TEST_F(HostHandle, AFailedOpenHoldsNothingAndClosesNothing) {
  library.open_result = 5;
  {
    FakeHostHandle held;
    EXPECT_FALSE(held.open());
    EXPECT_EQ(held.get(), nullptr);
  }
  EXPECT_EQ(library.opens, 1);
  EXPECT_TRUE(library.closed.empty());
}

TEST_F(HostHandle, ABorrowedHandleIsUsedAsItIsAndLeftToItsOwner) {
  {
    FakeHostHandle held(&library.handles[3]);
    EXPECT_TRUE(held.open());
    EXPECT_EQ(held.get(), &library.handles[3]);
    held.close();
    EXPECT_EQ(held.get(), nullptr);
  }
  EXPECT_EQ(library.opens, 0);
  EXPECT_TRUE(library.closed.empty());
  {
    // A null pointer counts as nothing borrowed, so open() asks the library and the object owns
    // what it gets.
    FakeHostHandle none_borrowed(nullptr);
    ASSERT_TRUE(none_borrowed.open());
    EXPECT_EQ(none_borrowed.get(), &library.handles[1]);
  }
  EXPECT_EQ(library.closed, std::vector<int>{1}) << "opened for want of one: closed here";
}

}  // namespace
