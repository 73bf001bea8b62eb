// The PostgreSQL side of TempDatabase: a throwaway database with the store's
// schema and the two roles of its own, dropped with them at the end.
#ifndef TESTS_HOST_STORE_PG_STORE_H
#define TESTS_HOST_STORE_PG_STORE_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pgtest {
class ThrowawayDatabase;
}

namespace store_test {

class PgStore {
 public:
  PgStore();  // throws std::runtime_error with the server's reason
  ~PgStore();
  PgStore(const PgStore&) = delete;
  PgStore& operator=(const PgStore&) = delete;

  const std::string& owner_uri() const { return owner_uri_; }
  const std::string& desk_uri() const { return desk_uri_; }
  // Runs SQL as the owner; throws std::runtime_error with the server's reason.
  void exec(const std::string& sql) const;
  // Gives patients without a key theirs (all, under a changed collation),
  // as labstore does after filling.
  void refresh_name_order() const;
  // Every row as text, NULL as nullopt; throws std::runtime_error.
  std::vector<std::vector<std::optional<std::string>>> rows(const std::string& sql) const;

 private:
  std::unique_ptr<pgtest::ThrowawayDatabase> database_;
  std::string owner_;
  std::string desk_;
  std::string owner_uri_;
  std::string desk_uri_;
};

// `uri` connecting as `role`, a name that needs no escaping in a URI.
std::string uri_as(const std::string& uri, const std::string& role);

}  // namespace store_test

#endif
