// Placeholder translation and one-line reasons.
#include "host/store/postgresql/pg_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace host::store::postgresql {
namespace {

// Rewrites texts by scanning them, without a server. The placeholder translation walks the SQL
// once: at each position it either copies a whole quoted part or comment untouched, or handles a
// single character. The URI function rebuilds its input piece by piece and leaves out the
// password, and the last one folds a message of several lines into one. Input that ends early,
// such as an unclosed quote, is taken to its end.
bool is_digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Where the quoted text or comment opened at `start` ends (one past it).
std::size_t end_of_quoted(std::string_view sql, std::size_t start) {
  const char quote = sql[start];
  if (quote == '-') {  // "--" up to the line's end
    const std::size_t end = sql.find('\n', start);
    return end == std::string_view::npos ? sql.size() : end + 1;
  }
  if (quote == '/') {  // "/*" up to "*/"
    const std::size_t end = sql.find("*/", start + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
  }
  // A doubled quote inside is the quote itself: the scan simply goes on
  // from the second one as a new quoted part.
  const std::size_t end = sql.find(quote, start + 1);
  // For 'it''s' the first call ends after 'it' and the next position opens 's' as a new part, so
  // the whole literal is copied unchanged.
  return end == std::string_view::npos ? sql.size() : end + 1;
}

bool opens_quoted(std::string_view sql, std::size_t at) {
  const char c = sql[at];
  if (c == '\'' || c == '"') return true;
  // At the last character there is no next one; the zero stands in for it, so a final '-' or '/'
  // opens nothing.
  const char next = at + 1 < sql.size() ? sql[at + 1] : '\0';
  return (c == '-' && next == '-') || (c == '/' && next == '*');
}

}  // namespace

std::string numbered_parameters(std::string_view sql) {
  std::string translated;
  translated.reserve(sql.size());
  std::size_t at = 0;
  while (at < sql.size()) {
    if (opens_quoted(sql, at)) {
      const std::size_t end = end_of_quoted(sql, at);
      translated.append(sql.substr(at, end - at));
      at = end;
      continue;
    }
    // Only the question mark changes and its digits follow as ordinary characters: "a = ?12 AND b
    // = '?2'" becomes "a = $12 AND b = '?2'".
    const bool placeholder = sql[at] == '?' && at + 1 < sql.size() && is_digit(sql[at + 1]);
    translated.push_back(placeholder ? '$' : sql[at]);
    ++at;
  }
  return translated;
}

std::string one_line_reason(const char* message) {
  std::string_view rest = message != nullptr ? message : "";
  std::vector<std::string_view> lines;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    // Removes the line and its newline; the min covers a last line that has no newline.
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    // The views point into `message`, which has to stay alive until they are joined. Lines are
    // compared after trimming, so two that differ only in indentation count as one.
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  std::string joined;
  for (const std::string_view line : lines) {
    if (!joined.empty()) joined += ' ';
    joined += line;
  }
  return joined.empty() ? "no reason given" : joined;
}

}  // namespace host::store::postgresql
