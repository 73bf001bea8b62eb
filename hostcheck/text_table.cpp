/*
 * Turns a TextTable into a string, either as padded plain text or as a markdown table. Both
 * printers put out the title, then the headers, then the rows, passing headers and rows through
 * the same row helper. The plain form first measures all cells to find the column widths; markdown
 * needs no widths but escapes its cells.
 */
#include "hostcheck/text_table.h"

#include <algorithm>

namespace hostcheck {
namespace {

std::string padded_row(const std::vector<std::string>& cells,
                       const std::vector<std::size_t>& widths) {
  std::string line;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    line += cells[column];
    // The last column is not padded: no trailing blanks.
    if (column + 1 < cells.size()) line.append(widths[column] - cells[column].size() + 2, ' ');
  }
  return line + '\n';
}

std::string markdown_cell(const std::string& text) {
  std::string cell;
  for (const char ch : text) {
    if (ch == '|') cell += '\\';
    cell += ch;
  }
  return cell;
}

std::string markdown_row(const std::vector<std::string>& cells) {
  std::string line = "|";
  for (const std::string& cell : cells) line += " " + markdown_cell(cell) + " |";
  return line + '\n';
}

}  // namespace

std::string plain_text(const TextTable& table) {
  std::vector<std::size_t> widths;
  // Starting from the headers keeps a column at least as wide as its title, even with no rows.
  for (const std::string& header : table.headers) widths.push_back(header.size());
  for (const auto& row : table.rows) {
    for (std::size_t column = 0; column < row.size() && column < widths.size(); ++column) {
      widths[column] = std::max(widths[column], row[column].size());
    }
  }
  std::string text = table.title + '\n' + padded_row(table.headers, widths);
  for (const auto& row : table.rows) text += padded_row(row, widths);
  return text;
}

std::string markdown(const TextTable& table) {
  // The last "|" opens the separator line, which the loop completes: two headers give "|---|---|".
  std::string text = "**" + table.title + "**\n\n" + markdown_row(table.headers) + "|";
  for (std::size_t column = 0; column < table.headers.size(); ++column) text += "---|";
  text += '\n';
  for (const auto& row : table.rows) text += markdown_row(row);
  return text;
}

}  // namespace hostcheck
