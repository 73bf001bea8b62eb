// A new store's rows into a database on a server by COPY: each table's rows
// gathered in COPY's text format and sent, parents first, whenever enough
// are held, so tables whose rows come interleaved (samples and their
// procedures) still go in long runs.
#ifndef HOST_STORE_POSTGRESQL_PG_COPY_WRITER_H
#define HOST_STORE_POSTGRESQL_PG_COPY_WRITER_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/store/postgresql/pg_session.h"
#include "host/store/store_rows.h"

namespace host::store::postgresql {

inline constexpr std::size_t kCopyBatchBytes = std::size_t{32} << 20;

class PgCopyWriter final : public RowWriter {
 public:
  // Within the caller's transaction; `options` as PgSession::copy_in's.
  PgCopyWriter(PgSession& session, std::string options, std::size_t batch_bytes = kCopyBatchBytes);

  void write(StoreTable table, std::span<const RowValue> row) override;
  // Sends what is held; the caller's commit needs it first.
  void flush();

 private:
  PgSession& session_;
  std::string options_;
  std::size_t batch_bytes_;
  std::size_t held_ = 0;
  std::array<std::string, kStoreTableCount> data_;
  std::array<std::string, kStoreTableCount> targets_;  // "table (columns)"
};

// One value as COPY's text format writes it (NULL is \N; a backslash, tab,
// newline and carriage return are escaped; bytes as bytea's hex form).
void append_copy_value(std::string& to, const RowValue& value);

}  // namespace host::store::postgresql

#endif
