// Databases named by process, count and a random suffix: the processes of a
// parallel CTest run share the cluster, and a crashed run's leftovers never
// take a later name.
#include "throwaway_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <stdexcept>

#include "pg_connection.h"
#include "shared_cluster.h"

namespace pgtest {

namespace {

std::string fresh_name() {
  static std::atomic<unsigned> made{0};
  std::random_device random;
  const unsigned salt = random() & 0xffffffu;
  char hex[8];
  std::snprintf(hex, sizeof hex, "%06x", salt);
  return "test_" + std::to_string(getpid()) + "_" + std::to_string(++made) + "_" + hex;
}

}  // namespace

ThrowawayDatabase::ThrowawayDatabase(const std::string& create_options) : name_(fresh_name()) {
  Connection admin(shared_cluster_uri());
  admin.exec("CREATE DATABASE " + name_ + (create_options.empty() ? "" : " " + create_options));
  uri_ = uri_with_database(shared_cluster_uri(), name_);
}

ThrowawayDatabase::~ThrowawayDatabase() {
  try {
    Connection admin(shared_cluster_uri());
    // FORCE ends the test's own connections that are still open.
    admin.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception& left) {
    ADD_FAILURE() << "database " << name_ << " not dropped: " << left.what();
  }
}

}  // namespace pgtest
