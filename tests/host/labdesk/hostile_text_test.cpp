// Hostile text through every output path of the host. A database whose file
// name, patient's name and list text, technician's name, trigger's reason
// and (in a crafted copy) index name carry one string of the table is run
// through the built labstore and labdesk; the desk's message line, its login
// list and TraceLine are driven in this process. No output may hold a control
// byte, and a harmless name must come through unchanged. Each row prints
// "| row | input | expected | seen |" for docs/bad-inputs.md.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/labdesk/desk_screen.h"
#include "host/labdesk/desk_text.h"
#include "host/labdesk/login.h"
#include "host/labdesk/session.h"
#include "host/labdesk/store_report_line.h"
#include "host/screen/headless_driver.h"
#include "host/screen/screen_control.h"
#include "host/store/shared_connection.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_config.h"
#include "host/text/host_charset.h"
#include "host/text/visible_text.h"
#include "hostapi/common_services.h"
#include "hostapi/settings_store.h"
#include "hostile_strings.h"
#include "program_run.h"
#include "scratch_directory.h"
#include "screen_testing/screen_hooks.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProgramOutcome;
using text_test::HostileString;

// `arguments` (the program first) run in `folder`, with no shell between so
// that they may hold any byte, in the caller's environment less the host's
// own variables, with the data directory in `folder`.
ProgramOutcome run_program(const fs::path& folder, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& settings = {}) {
  test_support::Program program;
  program.arguments = arguments;
  program.folder = folder;
  program.environment.unset = {"LABDESK_*"};
  program.environment.set = {"XDG_DATA_HOME=" + (folder / "data").string()};
  program.environment.set.insert(program.environment.set.end(), settings.begin(), settings.end());
  return test_support::run_program(program);
}

void exec_on(const fs::path& path, const std::string& sql, const std::string& text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const char* rest = sql.c_str();
  while (*rest != '\0') {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, rest, -1, &statement, &rest), SQLITE_OK)
        << sqlite3_errmsg(db) << "\n"
        << rest;
    if (statement == nullptr) continue;  // blanks after the last statement
    if (sqlite3_bind_parameter_count(statement) > 0) {
      sqlite3_bind_text(statement, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}

std::string with_slashes_as(std::string text, char instead) {
  std::replace(text.begin(), text.end(), '/', instead);
  return text;
}

// One patient and one technician named with the string, and a trigger that
// refuses every setting with it as SQLite's reason. A trigger's reason is
// SQL text: the string stands in it as a literal (it holds no quote).
void fill(const fs::path& path, const std::string& text) {
  exec_on(path,
          "INSERT INTO id_format (kind, width, justification) VALUES ('patient', 8, 0);"
          "INSERT INTO patient (unique_id, pid, last_name, first_name, list_text)"
          "  VALUES (1, '00000001', ?1, 'Ann', substr(?1, 1, 20));"
          "INSERT INTO passwds (tech_code, name, flags) VALUES ('EVIL', ?1, 0);",
          text);
  for (const char* event : {"INSERT", "UPDATE"}) {
    exec_on(path,
            std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event +
                " ON setting BEGIN SELECT RAISE(ABORT, 'refused: " + text + "'); END;",
            "");
  }
}

// An index named with the string whose statement no longer parses: SQLite's
// reason for refusing the file quotes the name.
void craft_schema(const fs::path& path, const std::string& text) {
  exec_on(path, "CREATE INDEX \"" + text + "\" ON patient (list_text);", "");
  exec_on(path,
          "PRAGMA writable_schema = ON;"
          "UPDATE sqlite_master SET sql = 'CREATE INDEX broken ON' WHERE name = ?1;",
          text);
}

// One output and the text it must carry as the row shows it.
struct Output {
  std::string name;
  std::string bytes;
  std::string carries;
  std::string allowed = "\n";  // the control bytes of the output's own layout
};

// "" when `output` carries its text and holds no control byte (and, for a
// hostile string, no byte past ASCII), else why not.
std::string fault_in(const Output& output, const HostileString& row) {
  for (const char ch : output.bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    const bool control = (byte < 0x20 && output.allowed.find(ch) == std::string::npos) ||
                         byte == 0x7F || (!row.harmless() && byte >= 0x80);
    if (control) return output.name + " holds a raw byte";
  }
  if (output.bytes.find(output.carries) == std::string::npos) {
    return output.name + " lacks its text";
  }
  return "";
}

// `utf8` in the host set, as the store hands texts out.
std::string in_host_set(const std::string& utf8) {
  return host::text::Converter("UTF-8", host::text::kDefaultHostCharset).convert(utf8);
}

// The rest of the line from `marker` on; "" when there is none.
std::string after(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return "";
  const std::size_t start = at + marker.size();
  return text.substr(start, text.find('\n', start) - start);
}

class HostileText : public ::testing::TestWithParam<HostileString> {
 protected:
  void SetUp() override { unsetenv("LABDESK_TRACE"); }
  void TearDown() override {
    host::store::configure({});
    host::store::close_shared_connection();
    host::screen::reset();
  }

  // The desk's message line, its login list and TraceLine, in this process.
  std::vector<Output> in_this_process(const fs::path& database, const std::string& shown) {
    std::vector<Output> outputs;
    host::screen::HeadlessDriver& driver = host::screen::use_headless();
    std::string error;
    {
      const auto session = labdesk::Session::open(database.string(), 0x2F, error);
      if (session == nullptr) {
        ADD_FAILURE() << error;
        return outputs;
      }
      driver.push_key(TS_KEY_ESCAPE);
      labdesk::ask_login(*session, std::nullopt);
      // The list cuts each line at 44 columns; its cells hold the host set's bytes.
      outputs.push_back(
          {"login list", driver.last_wait_text(),
           labdesk::visible_host_text(in_host_set("EVIL  " + GetParam().bytes)).substr(0, 44)});
      labdesk::DeskScreen screen;
      const labdesk::StoreReportLine reports(screen);
      WriteSetting("hostile", "1");
      outputs.push_back({"message line", screen.message(), "refused: " + in_host_set(shown)});
    }
    host::store::StoreConfig config = host::store::effective_config();
    config.trace_log = (dir_.path() / "lines.log").string();
    host::store::configure(config);
    TraceLine(GetParam().bytes.c_str(), GetParam().bytes.c_str());
    outputs.push_back(
        {"TraceLine", store_test::file_bytes(config.trace_log), shown + "\t" + shown, "\t\n"});
    return outputs;
  }

  store_test::ScratchDirectory dir_;
};

TEST_P(HostileText, ReachesNoOutputAsAControl) {
  const HostileString& row = GetParam();
  const std::string file_name = "lab-" + with_slashes_as(row.bytes, '_') + ".db";
  const std::string file_shown = with_slashes_as(row.shown, '_');
  const fs::path database = dir_.path() / file_name;
  const fs::path crafted = dir_.path() / ("crafted-" + file_name);
  std::vector<Output> outputs;

  const ProgramOutcome created = run_program(dir_.path(), {LABSTORE_COMMAND, "create", file_name});
  ASSERT_EQ(created.status, 0) << created.err;
  outputs.push_back({"labstore create", created.out, file_shown});
  fill(database, row.bytes);
  fs::copy_file(database, crafted);
  craft_schema(crafted, row.bytes);
  outputs.push_back({"labstore create again",
                     run_program(dir_.path(), {LABSTORE_COMMAND, "create", file_name}).err,
                     file_shown + ".db: already exists"});

  const std::vector<std::string> lookup = {
      LABDESK_PROGRAM, "lookup",    "patient-name", "--db",   file_name, "--tech",
      "EVIL",          "--context", "2F",           "--keys", "Enter",   "--screen"};
  const ProgramOutcome desk = run_program(dir_.path(), lookup);
  EXPECT_EQ(desk.status, 0) << desk.err;
  // The header cuts the technician's words, escaped, so that the verdict
  // and the context beside them stay whole.
  const std::string verdict = ": confidential hidden";
  // The store hands the technician's name out in the host set (WINDOWS-1252
  // here); the header holds those bytes, controls escaped, cut to its width;
  // --screen prints them back in UTF-8.
  const std::string header_cells = labdesk::visible_host_text(in_host_set("EVIL " + row.bytes))
                                       .substr(0, labdesk::kHeaderTechnicianWidth - verdict.size());
  outputs.push_back(
      {"--screen", desk.out,
       host::text::visible_text(
           host::text::Converter(host::text::kDefaultHostCharset, "UTF-8").convert(header_cells))});
  outputs.push_back({"labdesk stderr", desk.err, "refused: " + row.shown});
  // With a trace log the store's report goes there instead; standard error
  // keeps only labdesk's own word that the choice was not remembered.
  const ProgramOutcome traced = run_program(dir_.path(), lookup, {"LABDESK_TRACE=trace.log"});
  EXPECT_EQ(traced.err.rfind("labdesk: patient-name chosen but not remembered: L_pat:2F: ", 0), 0u)
      << traced.err;
  EXPECT_EQ(std::count(traced.err.begin(), traced.err.end(), '\n'), 1) << traced.err;
  outputs.push_back({"labdesk stderr beside a trace", traced.err, "refused: " + row.shown});
  outputs.push_back({"trace", store_test::file_bytes((dir_.path() / "trace.log").string()),
                     "refused: " + row.shown});

  outputs.push_back(
      {"labstore check",
       run_program(dir_.path(), {LABSTORE_COMMAND, "check", crafted.filename().string()}).out,
       "(" + row.shown + ")"});
  outputs.push_back({"labdesk refusal",
                     run_program(dir_.path(), {LABDESK_PROGRAM, "lookup", "sample", "--db",
                                               crafted.filename().string(), "--tech", ""})
                         .err,
                     "(" + row.shown + ")"});

  for (Output& output : in_this_process(database, row.shown)) outputs.push_back(std::move(output));

  std::string faults;
  for (const Output& output : outputs) {
    if (const std::string fault = fault_in(output, row); !fault.empty()) faults += "; " + fault;
  }
  const std::string kind = row.harmless() ? "unchanged" : "escaped";
  const std::string expected = kind + " everywhere: `" + row.shown + "`";
  // As the report on standard error showed it.
  const std::string seen_as = after(desk.err, "refused: ");
  const std::string seen = faults.empty() ? (seen_as == row.bytes ? "unchanged" : "escaped") +
                                                std::string(" everywhere: `") + seen_as + "`"
                                          : faults.substr(2);
  std::printf("| %s | %s | %s | %s |\n", row.name.c_str(), row.input.c_str(), expected.c_str(),
              seen.c_str());
  EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileText, ::testing::ValuesIn(text_test::hostile_strings()),
                         [](const auto& case_info) { return case_info.param.name; });

}  // namespace
