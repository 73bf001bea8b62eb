// COPY text format: columns split by tabs, rows by newlines, so those two,
// the carriage return and the backslash itself are escaped inside a value.
#include "host/store/postgresql/pg_copy_writer.h"

#include <charconv>

namespace host::store::postgresql {

// Turns rows into COPY text and sends them in batches. write() appends each row to its table's own
// buffer and counts the bytes over all tables; once the count reaches the limit, flush() sends the
// filled buffers in StoreTable order. Rows below the limit stay in memory until the caller
// flushes.
void append_copy_value(std::string& to, const RowValue& value) {
  switch (value.kind) {
    case RowValue::Kind::kNull:
      to.append("\\N");
      return;
    case RowValue::Kind::kInteger: {
      char digits[24];
      const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value.integer);
      (void)error;  // 24 places hold any int64
      to.append(digits, end);
      return;
    }
    case RowValue::Kind::kText:
      for (const char c : value.bytes) {
        switch (c) {
          case '\\':
            // Doubling keeps a text that reads \N apart from NULL: it is sent as \\N.
            to.append("\\\\");
            break;
          case '\t':
            to.append("\\t");
            break;
          case '\n':
            to.append("\\n");
            break;
          case '\r':
            to.append("\\r");
            break;
          default:
            to.push_back(c);
        }
      }
      return;
    case RowValue::Kind::kBytes: {
      // bytea's text form \x..., its backslash escaped for COPY.
      constexpr char kHex[] = "0123456789abcdef";
      // Two backslashes go out, and COPY reads them as one: the bytes 1f a7 are sent as \\x1fa7.
      to.append("\\\\x");
      for (const char c : value.bytes) {
        // A plain char may be negative, and its shift would then index before kHex.
        const auto byte = static_cast<unsigned char>(c);
        to.push_back(kHex[byte >> 4]);
        to.push_back(kHex[byte & 0xf]);
      }
      return;
    }
  }
}

PgCopyWriter::PgCopyWriter(PgSession& session, std::string options, std::size_t batch_bytes)
    : session_(session), options_(std::move(options)), batch_bytes_(batch_bytes) {
  // Relies on the StoreTable values running from 0 without gaps. Each target reads like "t (a,
  // b)", so a row's values must come in the layout's column order.
  for (std::size_t t = 0; t < kStoreTableCount; ++t) {
    const TableColumns& layout = store_table_columns(static_cast<StoreTable>(t));
    std::string& target = targets_[t];
    target.append(layout.table).append(" (");
    for (std::size_t c = 0; c < layout.columns.size(); ++c) {
      target.append(c == 0 ? "" : ", ").append(layout.columns[c]);
    }
    target.push_back(')');
  }
}

void PgCopyWriter::write(StoreTable table, std::span<const RowValue> row) {
  std::string& data = data_[static_cast<std::size_t>(table)];
  const std::size_t before = data.size();
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (c != 0) data.push_back('\t');
    append_copy_value(data, row[c]);
  }
  data.push_back('\n');
  // Counts separators and escapes too: the row 7, NULL adds 5 bytes, for 7, a tab, \N and a
  // newline.
  held_ += data.size() - before;
  if (held_ >= batch_bytes_) flush();
}

void PgCopyWriter::flush() {
  for (std::size_t t = 0; t < kStoreTableCount; ++t) {
    if (data_[t].empty()) continue;
    session_.copy_in(targets_[t], options_, data_[t]);
    data_[t].clear();
  }
  held_ = 0;
}

}  // namespace host::store::postgresql
