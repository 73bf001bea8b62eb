// A URI's password out of what the PostgreSQL backend shows: the URI
// itself, however the password is written, and libpq's reasons that quote
// it or a part of it; and the URIs libpq would read otherwise than a reader.
#include <gtest/gtest.h>

#include <string>

#include "host/store/postgresql/uri_redaction.h"

namespace {

using host::store::postgresql::unclear_uri;
using host::store::postgresql::uri_without_password;
using host::store::postgresql::without_password;

TEST(UriRedaction, UrisLoseTheirPasswordsAndKeepTheRest) {
  const struct {
    const char* uri;
    const char* shown;
  } cases[] = {
      {"postgresql://lab:secret@db.example:5433/lab", "postgresql://lab@db.example:5433/lab"},
      {"postgres://lab:s%40c%3Aret@db.example/lab", "postgres://lab@db.example/lab"},
      {"postgresql://lab@db.example/lab", "postgresql://lab@db.example/lab"},
      {"postgresql:///lab?password=secret", "postgresql:///lab"},
      {"postgresql:///lab?host=/tmp&password=secret&port=5", "postgresql:///lab?host=/tmp&port=5"},
      {"postgresql://:secret@/lab?password=x", "postgresql://@/lab"},
      {"postgresql://db.example", "postgresql://db.example"},
      {"postgresql://u:p@h?sslmode=require", "postgresql://u@h?sslmode=require"},
      {"postgresql://u:Zq7PASSWORDxK@h1:5432,h2:5433/db", "postgresql://u@h1:5432,h2:5433/db"},
      {"postgresql:///db?%70assword=Zq7PASSWORDxK", "postgresql:///db"},
      {"postgresql:///db?sslpassword=Zq7PASSWORDxK&sslmode=require",
       "postgresql:///db?sslmode=require"},
      {"postgresql:///db?password=Zq7&PASSWORDxK&port=5", "postgresql:///db?port=5"},
      {"postgresql://u:Zq7?PASSWORDxK@h/db", "postgresql://h/db"},
      {"postgresql://u:Zq7@PASSWORDxK@h/db", "postgresql://h/db"},
      {"postgresql://u@h/db?application_name=a@b", "postgresql://u@h/db?application_name=a@b"},
      {"postgresql://h?sslmode=require", "postgresql://h?sslmode=require"},
      {"/var/lib/lab/password=x.db", "/var/lib/lab/password=x.db"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uri_without_password(c.uri), c.shown) << c.uri;
  }
}

// libpq's reasons as its parser and the server word them (libpq 15): the
// token it cannot decode, the whole URI, a piece of a query it refuses.
TEST(UriRedaction, ReasonsLoseEveryFormOfThePassword) {
  const struct {
    const char* uri;
    const char* reason;
    const char* cleaned;
  } cases[] = {
      {"postgresql://desk:Zq7%50ASSWORDxK%zz@h/lab",
       "invalid percent-encoded token: \"Zq7%50ASSWORDxK%zz\"",
       "invalid percent-encoded token: \"***\""},
      {"postgresql:///lab?password=Zq7PASSWORDxK%zz",
       "invalid percent-encoded token: \"Zq7PASSWORDxK%zz\"",
       "invalid percent-encoded token: \"***\""},
      {"postgresql://u:Zq7PASSWORDxK@[::1/lab",
       "end of string reached when looking for matching \"]\" in IPv6 host address in URI: "
       "\"postgresql://u:Zq7PASSWORDxK@[::1/lab\"",
       "end of string reached when looking for matching \"]\" in IPv6 host address in URI: "
       "\"postgresql://u@[::1/lab\""},
      {"postgresql:///lab?password=a&b",
       "missing key/value separator \"=\" in URI query parameter: \"b\"",
       "missing key/value separator \"=\" in URI query parameter: \"***\""},
      {"postgresql://u:Zq7%50ASSWORDxK@h/lab", "no pg_hba.conf entry ... Zq7PASSWORDxK",
       "no pg_hba.conf entry ... ***"},
      // A short password is taken out where libpq quotes it, not out of
      // the words around it ("o" would make the reason say where it is).
      {"postgresql://u:o@h/lab", "could not connect to \"o\": Connection refused",
       "could not connect to \"***\": Connection refused"},
      {"postgresql://u@h/lab", "role \"u\" does not exist", "role \"u\" does not exist"},
      {"/var/lib/lab.db", "unable to open \"/var/lib/lab.db\"",
       "unable to open \"/var/lib/lab.db\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(without_password(c.reason, c.uri), c.cleaned) << c.uri;
  }
}

TEST(UriRedaction, AUserPartLibpqReadsOtherwiseIsUnclear) {
  const struct {
    const char* uri;
    const char* unclear;  // "" when clear
  } cases[] = {
      {"postgresql://u:Zq7?PASSWORDxK@h/db", "holds a \"?\""},
      {"postgresql://h?password=Zq7PASSWORDxK@other/db", "holds a \"?\""},
      {"postgresql://u:Zq7@PASSWORDxK@h/db", "holds an \"@\""},
      {"postgresql://u:Zq7%40PASSWORDxK%3F@h/db", ""},
      {"postgresql://u@h/db?application_name=a@b", ""},
      {"postgresql://h?application_name=a", ""},
      {"postgresql:///db", ""},
      {"/var/lib/a@b?.db", ""},
  };
  for (const auto& c : cases) {
    const std::string unclear = unclear_uri(c.uri);
    if (*c.unclear == '\0') {
      EXPECT_EQ(unclear, "") << c.uri;
    } else {
      EXPECT_NE(unclear.find(c.unclear), std::string::npos) << c.uri << ": " << unclear;
    }
  }
}

}  // namespace
