// A fresh, empty database of one test's own on the shared cluster, under a
// name no other test or run takes; dropped at the end, even while the test
// still holds connections to it.
#ifndef TESTS_PGTEST_THROWAWAY_DATABASE_H
#define TESTS_PGTEST_THROWAWAY_DATABASE_H

#include <string>

namespace pgtest {

class ThrowawayDatabase {
 public:
  // Creates it; throws std::runtime_error with libpq's message on failure.
  // `create_options` follow CREATE DATABASE's name (ENCODING, TEMPLATE, ...).
  explicit ThrowawayDatabase(const std::string& create_options = "");
  ~ThrowawayDatabase();
  ThrowawayDatabase(const ThrowawayDatabase&) = delete;
  ThrowawayDatabase& operator=(const ThrowawayDatabase&) = delete;

  const std::string& name() const { return name_; }
  const std::string& uri() const { return uri_; }

 private:
  std::string name_;
  std::string uri_;
};

}  // namespace pgtest

#endif
