// A titled table of text, printed plainly (padded columns) or as markdown,
// so that the program's listings and the documentation's copies of them come
// from one place.
#ifndef HOSTCHECK_TEXT_TABLE_H
#define HOSTCHECK_TEXT_TABLE_H

#include <string>
#include <vector>

namespace hostcheck {

struct TextTable {
  std::string title;
  std::vector<std::string> headers;
  std::vector<std::vector<std::string>> rows;  // as many cells as headers
};

// "TITLE\n" then the columns padded to their widest cell, two spaces apart.
std::string plain_text(const TextTable& table);
// "**TITLE**\n\n| a | b |\n|---|---|\n..." with '|' in a cell escaped.
std::string markdown(const TextTable& table);

}  // namespace hostcheck

#endif
