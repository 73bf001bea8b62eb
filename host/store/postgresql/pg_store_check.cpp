// The schema is compared as lines describing each table, column, constraint
// and index of the store's tables, so a finding names what is missing or
// differs; the server's own text of each definition is compared, which both
// sides get from the same server. The rows are searched for any that break
// the schema's constraints whatever the store still has of them, as on a
// file (broken_rows.h).
#include "host/store/postgresql/pg_store_check.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "host/store/broken_rows.h"
#include "host/store/collation/name_collation.h"
#include "host/store/postgresql/login_functions.h"
#include "host/store/postgresql/pg_schema_shape.h"
#include "host/store/postgresql/pg_session.h"
#include "host/store/postgresql/roles.h"
#include "host/store/postgresql/schema.h"
#include "host/store/postgresql/uri_redaction.h"
#include "host/store/schema_shape.h"
#include "host/store/store_error.h"

namespace host::store::postgresql {
namespace {

// At most this many lines of each kind of difference are shown.
constexpr std::size_t kMostShown = 20;

// (table, line) of every table, column, constraint and index in the
// namespace $1, the index definitions without their schema.
constexpr const char* kDescribe = R"sql(
WITH t AS (SELECT oid, relname FROM pg_class WHERE relnamespace = $1::oid AND relkind IN ('r', 'p'))
SELECT t.relname, 'table ' || quote_ident(t.relname) FROM t
UNION ALL
SELECT t.relname, 'column ' || quote_ident(t.relname) || '.' || quote_ident(a.attname) || ' '
    || format_type(a.atttypid, a.atttypmod)
    || coalesce(' collate ' || (SELECT quote_ident(collname) FROM pg_collation
                               WHERE oid = a.attcollation AND a.attcollation <> 0), '')
    || CASE WHEN a.attnotnull THEN ' not null' ELSE '' END
    || coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '')
  FROM t JOIN pg_attribute AS a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped
  LEFT JOIN pg_attrdef AS d ON d.adrelid = t.oid AND d.adnum = a.attnum
UNION ALL
SELECT t.relname, 'constraint ' || quote_ident(t.relname) || '.' || quote_ident(k.conname) || ' '
    || pg_get_constraintdef(k.oid)
  FROM t JOIN pg_constraint AS k ON k.conrelid = t.oid
UNION ALL
SELECT t.relname, 'index ' || quote_ident(t.relname) || '.' || quote_ident(x.relname) || ' '
    || regexp_replace(pg_get_indexdef(i.indexrelid), ' ON \S+?\.', ' ON ')
  FROM t JOIN pg_index AS i ON i.indrelid = t.oid JOIN pg_class AS x ON x.oid = i.indexrelid
)sql";

// (name, arguments, SECURITY DEFINER, settings, body, owned by the owner of
// passwds, run by PUBLIC) of the login's functions in the namespace $1,
// named in $2 with commas between.
constexpr const char* kDescribeFunctions = R"sql(
SELECT p.proname, pg_get_function_identity_arguments(p.oid), p.prosecdef,
       coalesce(array_to_string(p.proconfig, ';'), ''), p.prosrc,
       (p.proowner = (SELECT c.relowner FROM pg_class AS c
                      WHERE c.relnamespace = $1::oid AND c.relname = 'passwds')),
       has_function_privilege('public', p.oid, 'EXECUTE')
FROM pg_proc AS p
WHERE p.pronamespace = $1::oid AND p.proname = ANY (string_to_array($2, ','))
)sql";

// Both are ordered sets, which compare() relies on to take their difference. `tables` holds bare
// names, while `lines` holds names quoted where the server finds it needed.
struct Described {
  std::set<std::string> tables;
  std::set<std::string> lines;
};

// Each row names its table again beside the line, so the set folds the repeats into one entry a
// table.
Described describe(PgSession& session, const std::string& namespace_oid) {
  Described described;
  for (const TextRow& row : session.rows(kDescribe, {namespace_oid})) {
    described.tables.insert(*row.at(0));
    described.lines.insert(*row.at(1));
  }
  return described;
}

// The first column of the first row. No row and NULL both come back as "", so a caller that must
// tell them apart has to ask differently in its SQL.
std::string one_value(PgSession& session, const std::string& sql,
                      const std::vector<std::string>& parameters = {}) {
  const auto rows = session.rows(sql, parameters);
  return rows.empty() || !rows[0].at(0) ? std::string() : *rows[0].at(0);
}

// An identifier for use in SQL text, with inner quotes doubled: a"b becomes "a""b". It quotes
// every name, whereas the server's quote_ident quotes only where needed, so the two may differ for
// the same name.
std::string quoted(const std::string& name) {
  std::string result = "\"";
  for (const char c : name) result += c == '"' ? std::string("\"\"") : std::string(1, c);
  return result + "\"";
}

std::string login_function_names() {
  std::string names;
  for (const LoginFunction& function : login_functions()) {
    names += (names.empty() ? "" : ",") + function.name;
  }
  return names;
}

class StoreChecker {
 public:
  StoreChecker(PgSession& session, host::progress::WorkProgress& progress)
      : session_(session), progress_(progress) {}

  DatabaseCheck run() {
    // The rest is checked all the same: the encoding is no part of the schema.
    const std::string refusal = session_.encoding_refusal();
    if (!refusal.empty()) say("encoding: " + refusal);
    DatabaseCheck check = check_store();
    check.sound = check.sound && refusal.empty();
    return check;
  }

 private:
  PgSession& session_;
  host::progress::WorkProgress& progress_;
  std::string store_namespace_;
  std::string schema_name_;
  std::vector<std::string> findings_;
  bool sound_ = false;

  DatabaseCheck check_store() {
    // What the store holds, all read at one snapshot before the
    // comparison's temporary tables could shadow any of its names.
    session_.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    store_namespace_ = one_value(session_, "SELECT current_schema()::regnamespace::oid::text");
    schema_name_ = one_value(session_, "SELECT current_schema()");
    const bool has_version =
        one_value(session_, "SELECT to_regclass('schema_version') IS NOT NULL") == "t";
    const std::string version =
        has_version
            ? one_value(session_, "SELECT string_agg(version::text, ', ') FROM schema_version")
            : "";
    const Described actual = describe(session_, store_namespace_);
    const SchemaShape found = shape_from_catalogue(session_.rows(kSchemaShapeQuery)).shape;
    const std::vector<TextRow> functions =
        session_.rows(kDescribeFunctions, {store_namespace_, login_function_names()});
    session_.exec("COMMIT");

    const Described expected = expected_schema();
    const bool has_store_table =
        std::any_of(expected.tables.begin(), expected.tables.end(),
                    [&](const std::string& table) { return actual.tables.contains(table); });
    if (!has_store_table) {
      say("schema: not a host database: it has none of the store's tables");
      return {false, std::move(findings_)};
    }
    const bool tables_match = compare(expected, actual);
    const bool schema_matches = compare_functions(functions) && tables_match;
    if (!has_version) {
      say("schema: not a host database of version " + std::to_string(kSchemaVersion) +
          ": it has no table schema_version");
    } else if (version == "3") {
      say("schema: a host database of version 3; upgrade it with: labstore upgrade " +
          session_.shown_name());
    } else if (version != std::to_string(kSchemaVersion)) {
      say("schema: not a host database of version " + std::to_string(kSchemaVersion) +
          ": schema_version says " + (version.empty() ? "nothing" : version));
    } else if (schema_matches) {
      say("schema: a host database of version " + std::to_string(kSchemaVersion));
      sound_ = true;
    }
    check_consistency(broken_row_searches(store_schema_shape(), found, quoted(schema_name_) + "."),
                      schema_matches && has_version);
    check_roles();
    return {sound_, std::move(findings_)};
  }

  void say(const std::string& finding) {
    findings_.push_back(session_.shown_name() + ": " + finding);
  }

  Described expected_schema() {
    session_.exec("BEGIN");
    try {
      // Unqualified names in the schema's script are made in pg_temp.
      session_.exec("SET LOCAL search_path = pg_temp");
      session_.exec(schema_sql());
      const std::string temp = one_value(session_, "SELECT pg_my_temp_schema()::text");
      Described expected = describe(session_, temp);
      session_.exec("ROLLBACK");
      return expected;
    } catch (...) {
      session_.roll_back_if_open();
      throw;
    }
  }

  // Whether the store's tables are described as the schema's are; says
  // what differs.
  bool compare(const Described& expected, const Described& actual) {
    std::vector<std::string> missing;
    std::vector<std::string> different;
    std::set_difference(expected.lines.begin(), expected.lines.end(), actual.lines.begin(),
                        actual.lines.end(), std::back_inserter(missing));
    for (const std::string& line : actual.lines) {
      // Tables of its own a laboratory may keep beside the store.
      const std::string table = line.substr(line.find(' ') + 1);
      const bool of_store =
          std::any_of(expected.tables.begin(), expected.tables.end(), [&](const std::string& name) {
            // The dot ends the table's name, so a table patient_notes is not taken for patient.
            // Both the bare and the quoted form are tried, as the server may have written either.
            return table.starts_with(name + ".") || table == name ||
                   table.starts_with(quoted(name) + ".");
          });
      if (of_store && !expected.lines.contains(line)) different.push_back(line);
    }
    for (std::size_t i = 0; i < missing.size() && i < kMostShown; ++i) {
      say("schema: missing " + missing[i]);
    }
    for (std::size_t i = 0; i < different.size() && i < kMostShown; ++i) {
      say("schema: not the store's " + different[i]);
    }
    // Judged by the full lists, so lines beyond the number shown still count.
    return missing.empty() && different.empty();
  }

  // Whether the login's functions are the store's own: each there, of our
  // body, run as the store's owner with its search_path pinned, and not
  // for every role; says what is not.
  bool compare_functions(const std::vector<TextRow>& found) {
    bool whole = true;
    for (const LoginFunction& expected : login_functions()) {
      const std::string named = "function " + expected.name + "(" + expected.arguments + ")";
      const auto row = std::find_if(found.begin(), found.end(), [&](const TextRow& function) {
        return function.at(0) == expected.name && function.at(1) == expected.arguments;
      });
      std::string differs;
      if (row == found.end()) {
        say("schema: missing " + named);
        whole = false;
        continue;
      }
      if (row->at(4) != expected.body) {
        differs = "its body is not the store's";
      } else if (row->at(2) != "t") {
        differs = "it is not SECURITY DEFINER";
      } else if (row->at(3) != expected.config) {
        differs = "its search_path is not pinned to " + expected.config;
      } else if (row->at(5) != "t") {
        differs = "it is not owned by the owner of the store's tables";
      } else if (row->at(6) == "t") {
        differs = "every role (PUBLIC) may run it";
      }
      if (!differs.empty()) {
        say("schema: not the store's " + named + ": " + differs);
        whole = false;
      }
    }
    return whole;
  }

  // One unit of "checking" for each search for rows that break a
  // constraint (the long part on a large store), one for the indexes and
  // keys after them; those only in a store of the schema (`whole`), whose
  // setting table and name order column they read.
  void check_consistency(const std::vector<RowSearch>& searches, bool whole) {
    session_.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    progress_.begin("checking", static_cast<int64_t>(searches.size()) + (whole ? 1 : 0));
    bool consistent = search_rows(searches);
    if (!whole) {
      session_.exec("COMMIT");
      say("consistency: the indexes and name order keys are not checked, the schema is not the "
          "store's");
      sound_ = false;
      return;
    }
    for (const TextRow& index : session_.rows(
             "SELECT x.relname FROM pg_index AS i JOIN pg_class AS x ON x.oid = i.indexrelid"
             " WHERE x.relnamespace = $1::oid AND NOT (i.indisvalid AND i.indisready)"
             " ORDER BY 1",
             {store_namespace_})) {
      say("consistency: index " + *index.at(0) +
          " is not usable (a build that failed): REINDEX it");
      consistent = false;
    }
    const std::string locale =
        one_value(session_, "SELECT value FROM setting WHERE key = $1", {kCollationSetting});
    const std::string stamp =
        one_value(session_, "SELECT value FROM setting WHERE key = $1", {kCollationKeysSetting});
    const bool any_patient = one_value(session_, "SELECT count(*) > 0 FROM patient") == "t";
    const std::string missing_keys =
        one_value(session_, "SELECT count(*) FROM patient WHERE name_order IS NULL");
    session_.exec("COMMIT");
    progress_.advance(static_cast<int64_t>(searches.size()) + 1);
    if (any_patient && !name_order_stamp_current(stamp, locale)) {
      say("name order: the keys were made under \"" + stamp + "\", not collation \"" + locale +
          "\" of this ICU build: they need making anew");
      consistent = false;
    } else if (missing_keys != "0") {
      say("name order: " + missing_keys + " patients have no key");
      consistent = false;
    }
    if (consistent) say("consistency: ok");
    sound_ = sound_ && consistent;
  }

  // Who may do more on the store than its owner and its desk are meant to
  // (roles.h): granted on its objects, or through the roles they may act as.
  void check_roles() {
    const std::vector<TextRow> found = session_.rows(
        std::string("SELECT * FROM (") + role_findings_sql() + ") AS found ORDER BY 1, 2",
        {store_namespace_, "", ""});
    for (std::size_t i = 0; i < found.size() && i < kMostShown; ++i) {
      const TextRow& row = found[i];
      say("roles: " + (row.at(0) ? "role " + *row.at(0) : std::string("PUBLIC")) + " " +
          row.at(1).value_or(""));
    }
    if (found.size() > kMostShown) {
      say("roles: " + std::to_string(found.size() - kMostShown) + " more findings not shown");
    }
    if (found.empty()) say("roles: ok");
    sound_ = sound_ && found.empty();
  }

  // Says what each search finds; whether none found anything. A search
  // the server cannot run (a column of another type) is said and passed
  // over, its savepoint keeping the transaction usable.
  bool search_rows(const std::vector<RowSearch>& searches) {
    const ReadRows read = [this](const std::string& sql) { return session_.rows(sql); };
    bool none = true;
    int64_t done = 0;
    for (const RowSearch& search : searches) {
      session_.exec("SAVEPOINT search");
      try {
        for (const std::string& line : search.run(read)) {
          say("consistency: " + line);
          none = false;
        }
        session_.exec("RELEASE SAVEPOINT search");
      } catch (const StoreError& error) {
        session_.exec("ROLLBACK TO SAVEPOINT search");
        std::string reason = error.what();
        if (reason.starts_with(session_.shown_name() + ": ")) {
          reason.erase(0, session_.shown_name().size() + 2);
        }
        say("consistency: cannot search the rows of " + search.table + ": " + reason);
        none = false;
      }
      progress_.advance(++done);
    }
    return none;
  }
};

}  // namespace

// Turns a StoreError, from connecting or from any statement of the check, into a failed check
// whose only finding is the error; findings gathered before it are lost. Other exceptions pass
// through.
DatabaseCheck check_store(const std::string& uri, host::progress::WorkProgress& progress) {
  std::unique_ptr<PgSession> session;
  try {
    session = std::make_unique<PgSession>(uri);
    return StoreChecker(*session, progress).run();
  } catch (const StoreError& error) {
    const std::string message = error.what();
    const std::string shown = uri_without_password(uri);
    // PgSession's messages start with the URI already, without its password; others get it here,
    // so the finding names the store once.
    return {false, {message.starts_with(shown) ? message : shown + ": " + message}};
  }
}

}  // namespace host::store::postgresql
