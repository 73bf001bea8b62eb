// The host store under damaged, foreign and unusable files, run through the
// built labdesk and labstore as people run them. Each row prints
// "| row | input | expected | seen |" for docs/bad-inputs.md; after a refusal
// the database and its side files must be exactly as they were, byte for
// byte, with no file added.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "program_run.h"
#include "temp_database.h"

namespace {

namespace fs = std::filesystem;

// Two patients, 3,000 samples over 60 days, a catalogue and two technicians:
// enough pages that damage in the second half of the file is met by a list.
constexpr const char* kData = R"sql(
INSERT INTO id_format (kind, width, justification) VALUES ('patient', 8, 0), ('sample', 10, 3);
INSERT INTO patient (unique_id, pid, last_name, first_name) VALUES
  (1, '00000001', 'Example', 'Erika'), (2, '00000002', 'Quiet', 'Quentin');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date)
  SELECT i, printf('S%09d', i), 1 + i % 2, 20260101 + i % 60 FROM n;
INSERT INTO proc (procno, mnemonic) VALUES (101, 'NA'), (102, 'K');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
INSERT INTO sample_proc (sample_unique, position, procno) SELECT i, 1, 101 FROM n;
INSERT INTO passwds (tech_code, name, flags) VALUES ('ANNA', 'Anna', 536870912), ('BEN1', 'Ben', 0);
)sql";

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using Run = test_support::ProgramOutcome;

// How a row runs its program besides its arguments: variables set for it,
// and a program it runs under (setpriv).
struct Launch {
  std::vector<std::string> settings;  // NAME=VALUE
  std::vector<std::string> under;     // the arguments before the program
};

// The database's folder, file by file: what must not change after a refusal.
using FolderSnapshot = std::map<std::string, std::string>;

class StoreFaults {
 public:
  StoreFaults() {
    database_.exec(kData);
    host::store::configure({});  // the programs, not this process, use the file
  }

  fs::path folder() const { return database_.directory() / "files"; }
  // The file a row works on, in a folder of its own.
  fs::path file() const { return folder() / "lab.db"; }

  // A copy of the test database at file(), then `sql` run on it.
  void make_file(const std::string& sql = "") const {
    fs::create_directories(folder());
    fs::copy_file(database_.path(), file(), fs::copy_options::overwrite_existing);
    if (!sql.empty()) exec_on(file(), sql);
  }

  static void exec_on(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "") << "\n"
        << sql;
    sqlite3_free(message);
    sqlite3_close(db);
  }

  FolderSnapshot snapshot() const {
    FolderSnapshot files;
    for (const auto& entry : fs::directory_iterator(folder())) {
      files[entry.path().filename().string()] = file_bytes(entry.path());
    }
    return files;
  }

  // `arguments` in the file's folder, in an environment of their own,
  // bounded so that a hang fails the row instead of the run.
  test_support::Program in_folder(std::vector<std::string> arguments) const {
    test_support::Program program;
    program.arguments = std::move(arguments);
    program.folder = folder();
    program.environment.unset = {"LABDESK_DB", "LABDESK_CONTEXT", "LABDESK_TRACE"};
    program.environment.set = {"XDG_DATA_HOME=" + (database_.directory() / "data").string()};
    program.time_limit = std::chrono::seconds(60);
    return program;
  }

  Run command(const Launch& launch, const std::string& program,
              const std::vector<std::string>& arguments) const {
    std::vector<std::string> all = launch.under;
    all.push_back(program);
    all.insert(all.end(), arguments.begin(), arguments.end());
    test_support::Program run = in_folder(std::move(all));
    run.environment.set.insert(run.environment.set.end(), launch.settings.begin(),
                               launch.settings.end());
    return test_support::run_program(run);
  }

  Run lookup(const std::vector<std::string>& arguments, const Launch& launch = {}) const {
    std::vector<std::string> all = {"lookup",    "sample", "--db",   "lab.db",
                                    "--context", "2F",     "--tech", ""};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return command(launch, LABDESK_PROGRAM, all);
  }
  Run check() const { return command({}, LABSTORE_COMMAND, {"check", "lab.db"}); }
  Run upgrade() const { return command({}, LABSTORE_COMMAND, {"upgrade", "lab.db"}); }

 private:
  store_test::TempDatabase database_;
};

// "exit N: what standard error said", the folder's own path shown as PATH.
std::string outcome(const Run& run, const StoreFaults& faults, bool name_as_path = true) {
  std::string err = run.err;
  const std::vector<std::string> names = {faults.file().string(), "lab.db"};
  for (const std::string& name : name_as_path ? names : std::vector<std::string>{}) {
    for (std::size_t at; (at = err.find(name)) != std::string::npos;)
      err.replace(at, name.size(), "PATH");
  }
  while (!err.empty() && err.back() == '\n') err.pop_back();
  for (std::size_t at; (at = err.find('\n')) != std::string::npos;) err.replace(at, 1, " / ");
  return run.how_it_ended() + (err.empty() ? "" : ": " + err);
}

std::string files_after(const FolderSnapshot& before, const StoreFaults& faults) {
  const FolderSnapshot after = faults.snapshot();
  if (after == before) return "files unchanged";
  std::string changed = "files changed:";
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end())
      changed += " " + name + " added";
    else if (was->second != bytes)
      changed += " " + name + " changed";
  }
  for (const auto& [name, bytes] : before) {
    if (after.count(name) == 0) changed += " " + name + " removed";
  }
  return changed;
}

struct Row {
  std::string name;
  std::string input;
  std::string expected;
  std::function<std::string(StoreFaults&)> run;
  bool needs_a_small_disk = false;  // a file system of its own, mounted for the row
};

// ---- Files of another schema: refused at open, left exactly as they were.

Row refused_row(std::string name, std::string input, std::string sql, std::string reason) {
  const std::string refusal = "exit 2: labdesk: PATH: not a host database of version 4: " + reason;
  return {name, input, refusal + "; check exit 1: PATH: schema: " + reason + "; files unchanged",
          [=](StoreFaults& faults) {
            faults.make_file(sql);
            const FolderSnapshot before = faults.snapshot();
            std::string seen = outcome(faults.lookup({"--keys", "Enter"}), faults);
            const Run check = faults.check();
            const std::vector<std::string> check_lines = check.lines();
            const std::string schema_line = check_lines.empty() ? "" : check_lines.front();
            const std::string prefix = "lab.db: schema: ";
            seen += "; check exit " + std::to_string(check.status) + ": PATH: schema: " +
                    (schema_line.rfind(prefix, 0) == 0 ? schema_line.substr(prefix.size())
                                                       : schema_line);
            return seen + "; " + files_after(before, faults);
          }};
}

// What version 4 added, which a file of an earlier version lacks.
constexpr const char* kDropVersion4Tables =
    "DROP TABLE owner_switch; DROP TABLE login_throttle; DROP TABLE login_secret;";

// A file of an earlier version: refused and left as it was until labstore
// upgrade, which it then opens after.
Row earlier_version_row(int version, std::string input, std::string sql) {
  const std::string v = std::to_string(version);
  return {"Version" + v, std::move(input),
          "exit 2: labdesk: PATH: a host database of version " + v +
              "; upgrade it with: labstore upgrade PATH; files unchanged; upgrade exit 0; exit 0, "
              "result 3000",
          [sql](StoreFaults& faults) {
            faults.make_file(sql);
            const FolderSnapshot before = faults.snapshot();
            std::string seen = outcome(faults.lookup({"--keys", "Enter"}), faults);
            seen += "; " + files_after(before, faults);
            seen += "; upgrade exit " + std::to_string(faults.upgrade().status);
            const Run run = faults.lookup({"--keys", "Enter"});
            return seen + "; " + outcome(run, faults) + ", " + run.last_line();
          }};
}

// A file may carry more than the schema: it is used as it is.
Row extended_row() {
  return {"ExtraTableAndColumn", "a table of the site's own, and a column added to proc",
          "exit 0, result 3000", [](StoreFaults& faults) {
            faults.make_file(
                "CREATE TABLE site_notes (note TEXT); ALTER TABLE proc ADD COLUMN note TEXT;");
            const Run run = faults.lookup({"--keys", "Enter"});
            return outcome(run, faults) + ", " + run.last_line();
          }};
}

std::vector<Row> schema_rows() {
  return {
      extended_row(),
      refused_row("TableMissing", "the proc table dropped", "DROP TABLE proc;",
                  "table \"proc\" is missing"),
      refused_row("TableRenamed", "the proc table renamed to procedure",
                  "ALTER TABLE proc RENAME TO procedure;", "table \"proc\" is missing"),
      refused_row("ColumnMissing", "the proc table without its name column",
                  "ALTER TABLE proc DROP COLUMN name;", "table \"proc\" has no column \"name\""),
      refused_row("IndexMissing", "the index of a patient's samples dropped",
                  "DROP INDEX sample_of_patient;",
                  "index \"sample_of_patient\" on sample (patient_unique, sample_id) is missing"),
      refused_row("UniqueSampleIdMadePlain",
                  "the sample table rebuilt with a plain index in place of its unique sample ID",
                  "BEGIN; CREATE TABLE rebuilt ("
                  " unique_id INTEGER PRIMARY KEY CHECK (unique_id BETWEEN 1 AND 4294967294),"
                  " sample_id TEXT NOT NULL CHECK (length(sample_id) BETWEEN 1 AND 20),"
                  " patient_unique INTEGER NOT NULL REFERENCES patient (unique_id),"
                  " sample_date INTEGER NOT NULL DEFAULT 0"
                  " CHECK (sample_date BETWEEN 0 AND 4294967295),"
                  " state INTEGER NOT NULL DEFAULT 0 CHECK (state BETWEEN 0 AND 255));"
                  " INSERT INTO rebuilt SELECT * FROM sample; DROP TABLE sample;"
                  " ALTER TABLE rebuilt RENAME TO sample;"
                  " CREATE INDEX sample_of_patient ON sample (patient_unique, sample_id);"
                  " CREATE INDEX sample_of_patient_newest ON sample"
                  " (patient_unique, sample_date <> 0, sample_date DESC, sample_id DESC, state);"
                  " CREATE INDEX sample_by_id ON sample (sample_id); COMMIT;",
                  "table \"sample\" has no UNIQUE (sample_id)"),
      refused_row("RollbackJournalTableMissing",
                  "a file in rollback-journal mode without its proc table",
                  "PRAGMA journal_mode = DELETE; DROP TABLE proc;", "table \"proc\" is missing"),
      refused_row("OtherVersion", "user_version 5", "PRAGMA user_version = 5;", "schema version 5"),
      earlier_version_row(1, "a file of version 1 (the name index over the texts, no key column)",
                          std::string(kDropVersion4Tables) +
                              " DROP INDEX sample_of_patient_newest; DROP INDEX patient_name_order;"
                              " ALTER TABLE patient DROP COLUMN name_order;"
                              " CREATE INDEX patient_name_order ON patient (last_name, first_name,"
                              " middle_initial, pid); PRAGMA user_version = 1;"),
      earlier_version_row(2, "a file of version 2 (no index of a patient's samples newest first)",
                          std::string(kDropVersion4Tables) +
                              " DROP INDEX sample_of_patient_newest; PRAGMA user_version = 2;"),
      earlier_version_row(3,
                          "a file of version 3 (no owner's switches, no login throttle per "
                          "technician code)",
                          std::string(kDropVersion4Tables) + " PRAGMA user_version = 3;"),
  };
}

// ---- Damage met after the open: reported once, and nothing more written.

// Overwrites every page from `from` (a fraction of the file) on with random
// bytes, or cuts the file there.
void damage(const fs::path& path, double from, bool cut) {
  const auto size = fs::file_size(path);
  const auto start = static_cast<std::uintmax_t>(static_cast<double>(size) * from) / 4096 * 4096;
  if (cut) {
    fs::resize_file(path, start);
    return;
  }
  std::string bytes = file_bytes(path);
  std::mt19937 random(7);
  for (auto i = start; i < size; ++i) bytes[i] = static_cast<char>(random());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Row damaged_row(std::string name, std::string input, bool cut, std::string expected) {
  return {name, input + "; a list scrolled to both ends, Enter", expected,
          [=](StoreFaults& faults) {
            faults.make_file();
            damage(faults.file(), 0.4, cut);
            const FolderSnapshot before = faults.snapshot();
            const Run run = faults.lookup({"--keys", "End Home PgDn PgDn End Enter"});
            std::string seen = outcome(run, faults);
            if (!run.last_line().empty()) {
              seen.insert(std::min(seen.find(':'), seen.size()), ", " + run.last_line());
            }
            seen += "; check exit " + std::to_string(faults.check().status);
            return seen + "; " + files_after(before, faults);
          }};
}

std::vector<Row> damage_rows() {
  const std::string report =
      "labstore: PATH: the database is damaged (database disk image is malformed); nothing more "
      "is written to it in this run; check it with: labstore check PATH";
  return {
      damaged_row("PagesOfRandomBytes", "every page from 40 % of the file on random bytes", false,
                  "exit 0, result 0: " + report + "; check exit 1; files unchanged"),
      // Cut inside the schema's own pages, the file is refused at once.
      damaged_row("CutShort", "the file cut short at 40 %", true,
                  "exit 2: labdesk: PATH: not a readable database: cannot read the schema: "
                  "database disk image is malformed (the database is damaged; check it with: "
                  "labstore check PATH); check exit 1; files unchanged"),
  };
}

// ---- Where reports go, and what people are told.

// `after`, when given, says what became of the files around the log, as
// `after_expected` expects.
Row trace_row(std::string name, std::string input, std::function<std::string(StoreFaults&)> make,
              std::string reason, std::function<std::string(StoreFaults&)> after = nullptr,
              std::string after_expected = "") {
  const std::string report =
      "labstore: PATH: the database is damaged (database disk image is malformed); nothing more "
      "is written to it in this run; check it with: labstore check PATH";
  return {name, input + "; a damaged file met",
          "exit 0: " + report + " / labstore: TRACE: cannot write the trace log: " + reason +
              (after ? "; " + after_expected : ""),
          [=](StoreFaults& faults) {
            faults.make_file();
            damage(faults.file(), 0.4, false);
            const std::string trace = make(faults);
            Run run = faults.lookup({"--keys", "End Home Enter"},
                                    {.settings = {"LABDESK_TRACE=" + trace}});
            for (std::size_t at; (at = run.err.find(trace)) != std::string::npos;) {
              run.err.replace(at, trace.size(), "TRACE");
            }
            return outcome(run, faults) + (after ? "; " + after(faults) : "");
          }};
}

fs::path linked_log(const StoreFaults& faults) {
  return (faults.folder() / ".." / "elsewhere.log").lexically_normal();
}

std::vector<Row> report_rows() {
  return {
      trace_row(
          "TraceIsAFifo", "LABDESK_TRACE names a FIFO nobody reads",
          [](StoreFaults& faults) {
            const std::string fifo = (faults.folder() / ".." / "trace.fifo").string();
            mkfifo(fifo.c_str(), 0600);
            return fifo;
          },
          "No such device or address"),
      trace_row(
          "TraceIsAFolder", "LABDESK_TRACE names a folder",
          [](StoreFaults& faults) { return (faults.folder() / "..").lexically_normal().string(); },
          "Is a directory"),
      trace_row(
          "TraceIsADevice", "LABDESK_TRACE names /dev/null",
          [](StoreFaults&) { return std::string("/dev/null"); }, "not a regular file"),
      // Never followed: a link put in the log's place sends no line elsewhere.
      trace_row(
          "TraceIsASymbolicLink", "LABDESK_TRACE names a symbolic link to a file",
          [](StoreFaults& faults) {
            std::ofstream(linked_log(faults)) << "before\n";
            const std::string link = (faults.folder() / ".." / "trace.log").lexically_normal();
            symlink(linked_log(faults).c_str(), link.c_str());
            return link;
          },
          "a symbolic link, not followed",
          [](StoreFaults& faults) {
            return file_bytes(linked_log(faults)) == "before\n" ? "the linked file unchanged"
                                                                : "the linked file written";
          },
          "the linked file unchanged"),
  };
}

// The folder made read-only: refused, saying why. Root may write anyway, so
// as root the program runs as nobody.
Row read_only_folder_row() {
  return {"FolderNotWritable", "the database's folder made read-only (mode 0555)",
          "exit 2: labdesk: PATH: the folder . is not writable; it must be, for the database's "
          "journal and WAL files; files unchanged",
          [](StoreFaults& faults) {
            faults.make_file();
            chmod(faults.file().c_str(), 0666);
            const FolderSnapshot before = faults.snapshot();
            chmod(faults.folder().c_str(), 0555);
            chmod(faults.folder().parent_path().c_str(), 0755);
            // A coverage build's program writes its counts beside the build,
            // where nobody may not: they go to a folder of this run's own
            // instead (a shared one keeps counts of other builds, which the
            // program then reports on its error output).
            const std::filesystem::path counts = faults.folder().parent_path() / "counts";
            std::filesystem::create_directory(counts);
            chmod(counts.c_str(), 0777);
            Launch as;
            if (geteuid() == 0) {
              as.settings = {"GCOV_PREFIX=" + counts.string()};
              as.under = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
            }
            std::string seen = outcome(faults.lookup({"--keys", "Enter"}, as), faults);
            chmod(faults.folder().c_str(), 0755);
            return seen + "; " + files_after(before, faults);
          }};
}

// A working context LABDESK_CONTEXT gives must read as --context reads it.
Row context_row(std::string name, std::string value) {
  return {name, "LABDESK_CONTEXT=\"" + value + "\"",
          "exit 2: labdesk: LABDESK_CONTEXT: not a 32-bit hexadecimal number: \"" + value + "\"",
          [=](StoreFaults& faults) {
            faults.make_file();
            std::vector<std::string> arguments = {"lookup", "sample", "--db",   "lab.db",
                                                  "--tech", "",       "--keys", "Enter"};
            return outcome(faults.command({.settings = {"LABDESK_CONTEXT=" + value}},
                                          LABDESK_PROGRAM, arguments),
                           faults);
          }};
}

// A name SQLite would read as a URI is a plain path: here, one of a file
// that is not there, so nothing is opened and nothing made.
Row uri_row() {
  return {"FileUriIsAPath", "--db 'file:lab.db?mode=memory' beside lab.db",
          "exit 2: labdesk: file:lab.db?mode=memory: cannot open the database: unable to open "
          "database file; files unchanged",
          [](StoreFaults& faults) {
            faults.make_file();
            const FolderSnapshot before = faults.snapshot();
            std::string seen =
                outcome(faults.command({}, LABDESK_PROGRAM,
                                       {"lookup", "sample", "--db", "file:lab.db?mode=memory",
                                        "--context", "2F", "--tech", "", "--keys", "Enter"}),
                        faults, false);
            return seen + "; " + files_after(before, faults);
          }};
}

// A disk with no room left: a file system of 600 KiB, mounted in a mount
// namespace of the run's own (its root 0700: a tmpfs is made 1777, where no
// store may be) and filled up before labdesk starts. The open fails saying
// so, and leaves no empty side file behind.
Row disk_full_row() {
  return {"DiskFull", "the database on a full disk",
          "exit 2: labdesk: PATH: not a readable database: cannot read the schema: the disk is "
          "full (disk I/O error); left beside it: fill lab.db; lab.db unchanged",
          [](StoreFaults& faults) {
            faults.make_file();
            // A shell for a real reason: the small disk is mounted only in the
            // namespace unshare makes, so mounting it, filling it, running
            // labdesk on it and listing what is left happen in one shell
            // there. labdesk is the shell's $1, never quoted into the script.
            const std::string script =
                "mkdir -p full && mount -t tmpfs -o size=600k,mode=0700 tmpfs full && cp lab.db "
                "full/ &&"
                " (dd if=/dev/zero of=full/fill bs=4k 2>/dev/null; true) &&"
                " \"$1\" lookup sample --db full/lab.db --context 2F --tech '' --keys Enter;"
                " status=$?; ls -A full | tr '\\n' ' ' >listing.txt;"
                " cmp -s lab.db full/lab.db && echo unchanged >>listing.txt; exit $status";
            Run run = test_support::run_program(
                faults.in_folder({"unshare", "-m", "sh", "-c", script, "sh", LABDESK_PROGRAM}));
            for (std::size_t at; (at = run.err.find("full/lab.db")) != std::string::npos;) {
              run.err.replace(at, 11, "PATH");
            }
            const std::string left = file_bytes(faults.folder() / "listing.txt");
            const bool unchanged = left.find("unchanged") != std::string::npos;
            std::string names = left.substr(0, left.find("unchanged"));
            while (!names.empty() && names.back() == ' ') names.pop_back();
            return outcome(run, faults) + "; left beside it: " + names + "; lab.db " +
                   (unchanged ? "unchanged" : "changed");
          },
          true};
}

std::vector<Row> message_rows() {
  return {read_only_folder_row(),
          disk_full_row(),
          context_row("ContextWithABlank", " 1A"),
          context_row("ContextWithAPlus", "+1a"),
          context_row("ContextWithAMinus", "-0"),
          uri_row()};
}

std::vector<Row> all_rows() {
  std::vector<Row> rows;
  for (auto part : {schema_rows(), damage_rows(), report_rows(), message_rows()}) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

// Whether this process may mount a tmpfs in a mount namespace of its own.
bool can_mount_a_small_disk() {
  if (geteuid() != 0) return false;
  const fs::path probe = fs::temp_directory_path() / "labdesk-mount-probe";
  fs::create_directories(probe);
  const bool mounted =
      test_support::run_program({.arguments = {"unshare", "-m", "mount", "-t", "tmpfs", "-o",
                                               "size=64k", "tmpfs", probe.string()}})
          .status == 0;
  fs::remove(probe);
  return mounted;
}

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

class StoreFaultRows : public ::testing::TestWithParam<Row> {};

TEST_P(StoreFaultRows, AreRefusedOrReportedAndLoseNothing) {
  const Row& row = GetParam();
  if (row.needs_a_small_disk && !can_mount_a_small_disk()) {
    GTEST_SKIP() << "this run may not mount a file system (root in a mount namespace)";
  }
  StoreFaults faults;
  const std::string seen = row.run(faults);
  std::printf("| %s | %s | %s | %s |\n", row.name.c_str(), row.input.c_str(), row.expected.c_str(),
              seen.c_str());
  EXPECT_EQ(seen, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, StoreFaultRows, ::testing::ValuesIn(all_rows()),
                         [](const auto& case_info) { return case_info.param.name; });

}  // namespace
