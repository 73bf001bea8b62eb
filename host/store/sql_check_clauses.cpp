// A small SQL tokenizer, enough for the expressions of a schema's checks in
// SQLite's text and in PostgreSQL's: names, quoted names, strings, numbers
// and symbols, comments skipped.
#include "host/store/sql_check_clauses.h"

#include <algorithm>
#include <cctype>

namespace host::store {
namespace {

// Cuts SQL text into tokens and builds on them the ways to compare checks: the expressions found
// in a CREATE TABLE, a normalised text, the columns named and a signature. Each public function
// tokenizes its own input in one pass from left to right. The tokens are views into that input, so
// they are used only while it lives. Names are compared in lower case, while strings and numbers
// keep their spelling.
enum class TokenKind { kWord, kQuotedName, kString, kNumber, kSymbol };

struct Token {
  TokenKind kind;
  std::string_view text;  // as written, quotes included
  std::size_t begin;      // offsets in the statement
  std::size_t end;
};

bool is_name_char(char c) {
  // Bytes from 0x80 up count as name characters, so a UTF-8 name stays one word. The casts matter
  // because the character functions are undefined for negative values.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool is_digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The end of a quoted token starting at `at` (its closing quote doubled
// inside it), or the text's end when it is not closed.
std::size_t quoted_end(std::string_view sql, std::size_t at, char close) {
  for (std::size_t i = at + 1; i < sql.size(); ++i) {
    if (sql[i] != close) continue;
    // A doubled quote is skipped as a pair: 'it''s' is one token and does not end after "it". A
    // name in brackets has no such doubling and ends at the first ].
    if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1;
  }
  return sql.size();
}

std::size_t number_end(std::string_view sql, std::size_t at) {
  std::size_t i = at;
  if (sql.substr(i, 2) == "0x" || sql.substr(i, 2) == "0X") {
    for (i += 2; i < sql.size() && std::isxdigit(static_cast<unsigned char>(sql[i])) != 0;) ++i;
    return i;
  }
  while (i < sql.size() && (is_digit(sql[i]) || sql[i] == '.')) ++i;
  if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
    std::size_t exponent = i + 1;
    if (exponent < sql.size() && (sql[exponent] == '+' || sql[exponent] == '-')) ++exponent;
    // The exponent is taken only when a digit follows: 1e-5 is one number, while in 1em the number
    // ends after the 1.
    if (exponent < sql.size() && is_digit(sql[exponent])) {
      for (i = exponent; i < sql.size() && is_digit(sql[i]);) ++i;
    }
  }
  return i;
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Whether a '[' after `tokens` is PostgreSQL's (ARRAY[...], a subscript)
// rather than SQLite's quotes of a name.
bool opens_array(const std::vector<Token>& tokens) {
  if (tokens.empty()) return false;
  const Token& previous = tokens.back();
  // After a name in quotes, a closing bracket or the word array, '[' is a symbol, so the constants
  // in ARRAY[1, 2] become tokens of their own. After any other token it opens a quoted name.
  if (previous.kind == TokenKind::kQuotedName) return true;
  if (previous.kind == TokenKind::kSymbol) return previous.text == ")" || previous.text == "]";
  return previous.kind == TokenKind::kWord && lower(previous.text) == "array";
}

std::vector<Token> tokens_of(std::string_view sql) {
  constexpr std::string_view kTwoCharSymbols[] = {
      "<=", ">=", "<>", "!=", "==", "||", "::", "<<", ">>"};
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      ++i;
      continue;
    }
    if (sql.substr(i, 2) == "--") {
      const std::size_t line_end = sql.find('\n', i);
      i = line_end == std::string_view::npos ? sql.size() : line_end + 1;
      continue;
    }
    if (sql.substr(i, 2) == "/*") {
      const std::size_t comment_end = sql.find("*/", i + 2);
      i = comment_end == std::string_view::npos ? sql.size() : comment_end + 2;
      continue;
    }
    // A character that fits no case below becomes a symbol of one character, so the loop moves on
    // whatever the input.
    TokenKind kind = TokenKind::kSymbol;
    std::size_t end = i + 1;
    if (c == '\'') {
      kind = TokenKind::kString;
      end = quoted_end(sql, i, '\'');
    } else if (c == '"' || c == '`' || (c == '[' && !opens_array(tokens))) {
      kind = TokenKind::kQuotedName;
      // The end must be sought with the character that closes this kind of quote, which differs
      // from the opening one only for '['.
      end = quoted_end(sql, i, c == '[' ? ']' : c);
    } else if (is_digit(c) || (c == '.' && i + 1 < sql.size() && is_digit(sql[i + 1]))) {
      kind = TokenKind::kNumber;
      end = number_end(sql, i);
    } else if (is_name_char(c)) {
      kind = TokenKind::kWord;
      while (end < sql.size() && is_name_char(sql[end])) ++end;
    } else if (std::find(std::begin(kTwoCharSymbols), std::end(kTwoCharSymbols),
                         sql.substr(i, 2)) != std::end(kTwoCharSymbols)) {
      end = i + 2;
    }
    tokens.push_back({kind, sql.substr(i, end - i), i, end});
    i = end;
  }
  return tokens;
}

// A quoted token's text without its quotes, doubled quotes made single.
std::string unquoted(std::string_view text) {
  if (text.size() < 2) return std::string(text);
  const char close = text.back();
  std::string result;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    result += text[i];
    // The first quote of a pair has just been added and the second is skipped, so 'it''s' gives
    // it's. The bound keeps the closing quote from being taken for half of a pair.
    if (text[i] == close && close != ']' && i + 2 < text.size() && text[i + 1] == close) ++i;
  }
  return result;
}

// A name as the database knows it: unquoted, in lower case.
std::string name_of(const Token& token) {
  return lower(token.kind == TokenKind::kQuotedName ? unquoted(token.text) : token.text);
}

// A minus after these is a sign, not a subtraction.
bool sign_may_follow(const Token* previous) {
  if (previous == nullptr) return true;
  // After ")" a value has ended, so the minus subtracts; after symbols such as "(" or ">=" a value
  // is still to come. Among words, only the operator words below leave one open: in a - 1 the word
  // before is a column.
  if (previous->kind == TokenKind::kSymbol) return previous->text != ")";
  if (previous->kind != TokenKind::kWord) return false;
  static const std::set<std::string> kOperatorWords = {
      "and", "between", "case", "else", "in", "is", "like", "not", "or", "then", "when", "array"};
  return kOperatorWords.contains(lower(previous->text));
}

}  // namespace

std::vector<std::string> check_expressions(std::string_view create_table) {
  const std::vector<Token> tokens = tokens_of(create_table);
  std::vector<std::string> expressions;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    // Only an unquoted word counts, so a column named "check" in quotes or a string with that text
    // starts no clause.
    if (tokens[i].kind != TokenKind::kWord || lower(tokens[i].text) != "check" ||
        tokens[i + 1].text != "(") {
      continue;
    }
    // Depth finds the parenthesis that matches the first one. For CHECK (state IN (0, 1)) it goes
    // 1, 2, 1, 0, and the result is state IN (0, 1).
    int depth = 0;
    std::size_t close = i + 1;
    for (; close < tokens.size(); ++close) {
      if (tokens[close].kind != TokenKind::kSymbol) continue;
      if (tokens[close].text == "(") ++depth;
      if (tokens[close].text == ")" && --depth == 0) break;
    }
    if (close == tokens.size() || close == i + 2) continue;  // not closed, or empty
    const std::size_t begin = tokens[i + 2].begin;
    // The text is cut from the statement itself, so its spacing and case are kept; the outer
    // parentheses are not.
    expressions.emplace_back(create_table.substr(begin, tokens[close - 1].end - begin));
    i = close;
  }
  return expressions;
}

std::string normalised_expression(std::string_view expression) {
  std::string result;
  for (const Token& token : tokens_of(expression)) {
    // One space between tokens makes layout and comments irrelevant: "State">=1 and state >= 1
    // both give state >= 1.
    if (!result.empty()) result += ' ';
    const bool name = token.kind == TokenKind::kWord || token.kind == TokenKind::kQuotedName;
    result += name ? name_of(token) : std::string(token.text);
  }
  return result;
}

std::set<std::string> columns_named(std::string_view sql, const std::set<std::string>& columns) {
  std::set<std::string> named;
  for (const Token& token : tokens_of(sql)) {
    if (token.kind != TokenKind::kWord && token.kind != TokenKind::kQuotedName) continue;
    // Token names are in lower case here, so `columns` must hold lower-case names to match.
    if (std::string name = name_of(token); columns.contains(name)) named.insert(std::move(name));
  }
  return named;
}

// Joins the given columns with the constants found in the text; operators and other words are left
// out. For column a and a >= -1 AND a <= 5 the result is "columns a; constants -1, 5".
std::string check_signature(const std::set<std::string>& columns, std::string_view sql) {
  const std::vector<Token> tokens = tokens_of(sql);
  std::vector<std::string> constants;
  const Token* previous = nullptr;
  bool negative = false;
  for (const Token& token : tokens) {
    // The sign is held back for the next token, since the tokenizer gives the minus and the number
    // separately.
    if (token.kind == TokenKind::kSymbol && token.text == "-" && sign_may_follow(previous)) {
      negative = true;
      previous = &token;
      continue;
    }
    if (token.kind == TokenKind::kString) {
      // PostgreSQL can show a negative constant as '-1'::integer; without its quotes it equals a
      // plain -1.
      constants.push_back((negative ? "-" : "") + unquoted(token.text));
    } else if (token.kind == TokenKind::kNumber) {
      constants.push_back((negative ? "-" : "") + std::string(token.text));
    }
    negative = false;
    previous = &token;
  }
  // Sorting is by text, so 10 comes before 5. It makes the order in which a check names its
  // constants irrelevant, while repeated ones are kept.
  std::sort(constants.begin(), constants.end());
  const auto listed = [](const auto& items) {
    std::string list;
    for (const std::string& item : items) list += (list.empty() ? " " : ", ") + item;
    return list;
  };
  return "columns" + listed(columns) + "; constants" + listed(constants);
}

}  // namespace host::store
