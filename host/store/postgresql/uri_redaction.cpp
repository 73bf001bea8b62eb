// A URI taken apart as libpq takes it (conninfo_uri_parse_options): the user
// part ends at the first "@" before the first "/", the password at that "@",
// and the query starts at the first "?" after the user part; its keywords
// and values are percent-decoded before libpq reads them.
#include "host/store/postgresql/uri_redaction.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace host::store::postgresql {
namespace {

// What stands where a secret was.
constexpr std::string_view kLeftOut = "***";
// A secret shorter than this is taken out only where it stands quoted.
constexpr std::size_t kShortestSoughtUnquoted = 6;

struct UriParts {
  std::string_view scheme;     // "postgresql://"
  std::string_view user;       // libpq's user part, before the first "@"; none: no "@"
  std::string_view wide_user;  // up to the last "@" before the host list ends
  bool has_user = false;
  std::string_view rest;  // after wide_user's "@": hosts, path, query
};

std::optional<UriParts> uri_parts(std::string_view uri) {
  for (const std::string_view scheme : {"postgresql://", "postgres://"}) {
    if (!uri.starts_with(scheme)) continue;
    UriParts parts;
    parts.scheme = scheme;
    const std::string_view after = uri.substr(scheme.size());
    const std::size_t first_at = after.substr(0, after.find('/')).find('@');
    if (first_at == std::string_view::npos) {
      parts.rest = after;
      return parts;
    }
    const std::size_t hosts_end = std::min(after.find_first_of("/?", first_at + 1), after.size());
    const std::size_t last_at = after.substr(0, hosts_end).rfind('@');
    parts.has_user = true;
    parts.user = after.substr(0, first_at);
    parts.wide_user = after.substr(0, last_at);
    parts.rest = after.substr(last_at + 1);
    return parts;
  }
  return std::nullopt;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `text` as libpq reads it; a "%" that starts no escape is kept (libpq
// refuses the text, quoting it as written).
std::string percent_decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const int high = at + 2 < text.size() && text[at] == '%' ? hex_digit(text[at + 1]) : -1;
    const int low = high >= 0 ? hex_digit(text[at + 2]) : -1;
    if (low < 0) {
      decoded += text[at];
      continue;
    }
    decoded += static_cast<char>(high * 16 + low);
    at += 2;
  }
  return decoded;
}

struct QueryItem {
  std::string_view text;  // KEY=VALUE as written
  bool has_value = false;
  std::string_view value;
  bool secret_key = false;  // password, sslpassword
};

std::vector<QueryItem> query_items(std::string_view query) {
  std::vector<QueryItem> items;
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    QueryItem item;
    item.text = query.substr(0, end);
    const std::size_t equals = item.text.find('=');
    item.has_value = equals != std::string_view::npos;
    if (item.has_value) {
      item.value = item.text.substr(equals + 1);
      const std::string key = percent_decoded(item.text.substr(0, equals));
      item.secret_key = key == "password" || key == "sslpassword";
    }
    if (!item.text.empty()) items.push_back(item);
    query.remove_prefix(std::min(end + 1, query.size()));
  }
  return items;
}

// The query after the first "?" of `text`; "" when none.
std::string_view query_of(std::string_view text) {
  const std::size_t start = text.find('?');
  return start == std::string_view::npos ? std::string_view() : text.substr(start + 1);
}

void add_secret(std::vector<std::string>& secrets, std::string_view written) {
  if (written.empty()) return;
  secrets.emplace_back(written);
  secrets.push_back(percent_decoded(written));
}

void add_query_secrets(std::vector<std::string>& secrets, std::string_view query) {
  for (const QueryItem& item : query_items(query)) {
    if (!item.has_value) add_secret(secrets, item.text);
    if (item.secret_key) add_secret(secrets, item.value);
  }
}

// Each secret of the URI, as written and decoded, the longest first.
std::vector<std::string> uri_secrets(const UriParts& parts) {
  std::vector<std::string> secrets;
  if (parts.has_user) {
    const std::size_t colon = parts.wide_user.find(':');
    if (colon != std::string_view::npos) {
      add_secret(secrets, parts.wide_user.substr(colon + 1));
      if (colon < parts.user.size()) add_secret(secrets, parts.user.substr(colon + 1));
    }
    if (parts.user.find('?') != std::string_view::npos) {
      add_query_secrets(secrets, query_of(parts.wide_user));
    }
  }
  add_query_secrets(secrets, query_of(parts.rest));
  std::sort(secrets.begin(), secrets.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  secrets.erase(std::unique(secrets.begin(), secrets.end()), secrets.end());
  secrets.erase(std::remove(secrets.begin(), secrets.end(), std::string()), secrets.end());
  return secrets;
}

void replace_all(std::string& text, std::string_view found, std::string_view by) {
  if (found.empty()) return;
  for (std::size_t at = text.find(found); at != std::string::npos;
       at = text.find(found, at + by.size())) {
    text.replace(at, found.size(), by);
  }
}

}  // namespace

std::string uri_without_password(std::string_view uri) {
  const std::optional<UriParts> parts = uri_parts(uri);
  if (!parts) return std::string(uri);
  std::string shown(parts->scheme);
  if (parts->has_user && unclear_uri(uri).empty()) {
    shown.append(parts->user.substr(0, parts->user.find(':'))).push_back('@');
  }
  const std::size_t query = std::min(parts->rest.find('?'), parts->rest.size());
  shown.append(parts->rest.substr(0, query));
  char separator = '?';
  for (const QueryItem& item : query_items(query_of(parts->rest))) {
    if (!item.has_value || item.secret_key) continue;
    shown.push_back(separator);
    shown.append(item.text);
    separator = '&';
  }
  return shown;
}

std::string without_password(std::string_view text, std::string_view uri) {
  std::string cleaned(text);
  const std::optional<UriParts> parts = uri_parts(uri);
  if (!parts) return cleaned;
  replace_all(cleaned, uri, uri_without_password(uri));
  const std::string quoted_left_out = "\"" + std::string(kLeftOut) + "\"";
  for (const std::string& secret : uri_secrets(*parts)) {
    replace_all(cleaned, "\"" + secret + "\"", quoted_left_out);
    if (secret.size() >= kShortestSoughtUnquoted) replace_all(cleaned, secret, kLeftOut);
  }
  return cleaned;
}

std::string unclear_uri(std::string_view uri) {
  const std::optional<UriParts> parts = uri_parts(uri);
  if (!parts || !parts->has_user) return "";
  if (parts->user.find('?') != std::string_view::npos) {
    return "the URI's user part holds a \"?\": write one of a user name or password as %3F";
  }
  if (parts->wide_user.size() != parts->user.size()) {
    return "the URI's user part holds an \"@\": write one of a user name or password as %40";
  }
  return "";
}

}  // namespace host::store::postgresql
