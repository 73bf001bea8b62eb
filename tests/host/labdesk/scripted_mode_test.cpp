// `labdesk lookup KIND`, the built program run on a small database of the
// test's own: every kind with its keys, what the screen showed, the last
// line "result N", exit status 2 for what it cannot use and 1 for output it
// cannot write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hostapi/settings_store.h"
#include "labdesk_run.h"
#include "temp_database.h"
#include "test_backend.h"
#include "write_lock_holder.h"

namespace {

namespace fs = std::filesystem;

// Patient 1 has three samples (the middle one marked, one with the
// confidential HIV) and two visits; patient 2 has nothing.
constexpr const char* kData = R"sql(
INSERT INTO id_format (kind, width, justification) VALUES ('patient', 8, 0), ('sample', 10, 3);
INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial, birth_date,
                     birth_date_kind) VALUES
  (1, '00004711', 'Example', 'Erika', 'M', 19640812, 1),
  (2, '00004712', 'Quiet', 'Quentin', '', NULL, 1);
INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state) VALUES
  (1, 'S260000001', 1, 20261201, 0),
  (2, 'S260000002', 1, 20261215, 1),
  (3, 'S260000003', 1, 20261110, 0);
INSERT INTO proc (procno, mnemonic, name, type, flags) VALUES
  (101, 'NA', 'Sodium', 1, 0), (102, 'K', 'Potassium', 1, 0), (401, 'HIV', 'HIV-1/2', 1, 4);
INSERT INTO sample_proc (sample_unique, position, procno, status) VALUES
  (1, 1, 101, 0), (1, 2, 401, 0), (2, 1, 102, 0), (3, 1, 102, 0);
INSERT INTO visit (unique_id, patient_unique, visit_id, visit_date) VALUES
  (1, 1, 'V00000001', 20261201), (2, 1, 'V00000002', 20261215);
INSERT INTO site (sites_unique, name, type_code, flags) VALUES (1, 'Central Laboratory', 1, 134217728);
INSERT INTO passwds (tech_code, name, flags) VALUES
  ('ANNA', 'Anna Schulz', 536870912), ('BEN1', 'Ben Lee', 0),
  ('LONG', 'Maximiliane T. von Wittenberge', 0);
)sql";

using labdesk_test::read_file;
using test_support::ProgramOutcome;

class ScriptedMode : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = std::make_unique<store_test::TempDatabase>();
    database_->exec(kData);
    data_home_ = database_->directory() / "data";
  }

  // labdesk with `arguments`, in an environment of its own: no database or
  // context from the caller's, the data directory inside the test's folder.
  ProgramOutcome labdesk(const std::vector<std::string>& arguments) const {
    return labdesk_test::run_labdesk(data_home_, arguments);
  }

  // A lookup on the test's database, in a working context of its own; as no
  // technician unless the arguments name one.
  ProgramOutcome lookup(const std::string& kind, std::vector<std::string> arguments) const {
    if (std::find(arguments.begin(), arguments.end(), "--tech") == arguments.end()) {
      arguments.insert(arguments.end(), {"--tech", ""});
    }
    arguments.insert(arguments.begin(),
                     {"lookup", kind, "--db", database_->path(), "--context", "2F"});
    return labdesk(arguments);
  }

  std::unique_ptr<store_test::TempDatabase> database_;
  fs::path data_home_;
};

TEST_F(ScriptedMode, SampleListAndExactMatch) {
  // The list starts on the last sample; Up passes over the marked one.
  ProgramOutcome run = lookup("sample", {"--keys", "Up Enter", "--screen"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.last_line(), "result 1");
  EXPECT_TRUE(run.shows("< Select Sample >")) << run.out;
  EXPECT_TRUE(run.shows("S260000003")) << run.out;
  EXPECT_FALSE(run.shows("S260000002")) << "marked samples stay out unless asked for";
  ASSERT_GE(run.lines().size(), 26u) << "the 80x25 screen, then the result";
  EXPECT_NE(run.lines()[0].find("labdesk"), std::string::npos) << "the desk behind the list";

  // The list now starts on the remembered S260000001; Down reaches the
  // marked sample once marked samples are offered.
  run = lookup("sample", {"--include-marked", "--keys", "Down Enter"});
  EXPECT_EQ(run.last_line(), "result 2");
  EXPECT_EQ(run.lines().size(), 1u) << "without --screen only the result";

  run = lookup("sample", {"--text", "S260000003", "--search-first", "--screen"});
  EXPECT_EQ(run.last_line(), "result 3");
  EXPECT_FALSE(run.shows("< Select Sample >")) << "an exact match opens no list";

  run = lookup("sample", {"--keys", "Esc"});
  EXPECT_EQ(run.last_line(), "result 0");
  run = lookup("sample", {});
  EXPECT_EQ(run.last_line(), "result 0") << "keys running out leave the list";
}

// The libraries the loader brought into labdesk's process, by name, from
// LD_DEBUG=files on standard error: each line starts with the process id,
// and labdesk's process is the one where labdesk needs or loads a file (the
// shell of the run loads its own).
std::vector<std::string> libraries_loaded_for_labdesk(const std::string& err) {
  std::vector<std::pair<std::string, std::string>> loads;  // process id, file
  std::string labdesk_process;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t file = line.find("file=");
    if (file == std::string::npos || line.find(" by ") == std::string::npos) continue;
    std::istringstream words(line);
    std::string process;
    words >> process;
    const std::string name = line.substr(file + 5, line.find(' ', file) - file - 5);
    if (line.find("labdesk", line.find(" by ")) != std::string::npos) {
      labdesk_process = process;
    }
    loads.emplace_back(process, name);
  }
  std::vector<std::string> libraries;
  for (const auto& [process, name] : loads) {
    if (process == labdesk_process) libraries.push_back(name);
  }
  return libraries;
}

bool any_named(const std::vector<std::string>& libraries, const std::string& part) {
  return std::any_of(libraries.begin(), libraries.end(), [&part](const std::string& library) {
    return library.find(part) != std::string::npos;
  });
}

TEST_F(ScriptedMode, ALookupLoadsICUOnlyForATypedNameAndNeverTheTerminalOrSodium) {
  struct Case {
    const char* kind;
    std::vector<std::string> arguments;
    bool icu;
  };
  const Case cases[] = {
      {"sample", {"--keys", "PgDn Esc"}, false},
      {"patient-pid", {"--text", "00004711", "--keys", "Enter"}, false},
      {"patient-name", {"--text", "quiet", "--keys", "Enter"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    setenv("LD_DEBUG", "files", 1);
    const ProgramOutcome run = lookup(c.kind, c.arguments);
    unsetenv("LD_DEBUG");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> loaded = libraries_loaded_for_labdesk(run.err);
    ASSERT_TRUE(any_named(loaded, "liblablookup")) << "LD_DEBUG said nothing:\n" << run.err;
    EXPECT_EQ(any_named(loaded, "liblabhost_icu"), c.icu);
    EXPECT_EQ(any_named(loaded, "libicu"), c.icu);
#if defined(LABDESK_STATIC_PROGRAM)
    // The program and the lookup library carry their own C++ runtime: the
    // shared one comes only with ICU, which needs it.
    EXPECT_EQ(any_named(loaded, "libstdc++"), c.icu);
#endif
    for (const char* never : {"libsodium", "libncurses", "libtinfo", "liblabhost_terminal"}) {
      EXPECT_FALSE(any_named(loaded, never)) << never;
    }
    // On a SQLite file the PostgreSQL backend's module, and libpq, stay out.
    EXPECT_EQ(any_named(loaded, "libpq"), store_test::on_postgresql());
    EXPECT_EQ(any_named(loaded, "liblabhost_postgresql"), store_test::on_postgresql());
  }
}

TEST_F(ScriptedMode, PatientByNameAndByPid) {
  ProgramOutcome run = lookup("patient-name", {"--text", "quiet", "--keys", "Enter", "--screen"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.last_line(), "result 2");
  EXPECT_TRUE(run.shows("00004712 Quiet, Quentin")) << run.out;

  run = lookup("patient-pid", {"--text", "00004711", "--search-first"});
  EXPECT_EQ(run.last_line(), "result 1");
  run = lookup("patient-pid", {"--text", "4712", "--keys", "Up Enter"});
  EXPECT_EQ(run.last_line(), "result 1") << "the list starts at the typed PID";
}

TEST_F(ScriptedMode, PatientSamplesUnderEachTechnician) {
  // Newest first: S260000002 (marked, date in parentheses), 01, 03.
  ProgramOutcome run = lookup(
      "patient-sample", {"--patient", "1", "--tech", "ANNA", "--keys", "Down Enter", "--screen"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.last_line(), "result 1");
  EXPECT_TRUE(run.shows("S260000002 (15.12.26)")) << run.out;
  EXPECT_TRUE(run.shows("S260000001  01.12.26  NA, HIV")) << run.out;
  EXPECT_TRUE(run.shows(" labdesk   ANNA Anna Schulz: sees all procedures ")) << run.out;

  run = lookup("patient-sample",
               {"--patient", "1", "--tech", "BEN1", "--keys", "Down Enter", "--screen"});
  EXPECT_EQ(run.last_line(), "result 1");
  EXPECT_TRUE(run.shows("S260000001  01.12.26  NA")) << run.out;
  EXPECT_FALSE(run.shows("HIV")) << "a technician without the right does not see it";
  EXPECT_TRUE(run.shows(" labdesk   BEN1 Ben Lee: confidential hidden ")) << run.out;

  // A name too long for the header is cut; the right always shows whole.
  run = lookup("patient-sample", {"--patient", "1", "--tech", "LONG", "--screen"});
  ASSERT_FALSE(run.lines().empty());
  EXPECT_NE(run.lines()[0].find(" labdesk   LONG Maximiliane T. von Witten: confidential hidden "),
            std::string::npos)
      << run.lines()[0];

  // No technician, asked for: with no site the confidentiality module shows
  // everything, and the header says so.
  run = lookup("patient-sample",
               {"--patient", "1", "--tech", "", "--keys", "Down Enter", "--screen"});
  EXPECT_EQ(run.last_line(), "result 1");
  EXPECT_TRUE(run.shows("S260000001  01.12.26  NA, HIV")) << run.out;
  ASSERT_FALSE(run.lines().empty());
  EXPECT_NE(run.lines()[0].find("No technician: sees all procedures"), std::string::npos)
      << run.lines()[0];

  run =
      lookup("patient-sample", {"--patient", "1", "--tech", "ANNA", "--selector", "1", "--screen"});
  EXPECT_FALSE(run.shows("S260000002")) << "selector 1 leaves marked samples out";
  run = lookup("patient-sample",
               {"--patient", "1", "--tech", "ANNA", "--mode", "2", "--keys", "Enter", "--screen"});
  EXPECT_TRUE(run.shows("** NEW SAMPLE **")) << run.out;
  EXPECT_EQ(run.last_line(), "result 4294967295");

  run = lookup("patient-sample", {"--patient", "2", "--tech", "ANNA", "--screen"});
  EXPECT_EQ(run.last_line(), "result 0");
  EXPECT_TRUE(run.shows("message:  No samples for patient ")) << run.out;
  ASSERT_GE(run.lines().size(), 2u);
  EXPECT_NE(run.lines()[1].find("No samples for patient"), std::string::npos)
      << "the message line of the desk's screen";
}

TEST_F(ScriptedMode, VisitsNewestFirst) {
  ProgramOutcome run = lookup("visit", {"--patient", "1", "--keys", "Down Enter", "--screen"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.last_line(), "result 1");
  EXPECT_LT(run.out.find("V00000002"), run.out.find("V00000001")) << run.out;
  run = lookup("visit", {"--patient", "2"});
  EXPECT_EQ(run.last_line(), "result 0");
  EXPECT_TRUE(run.shows("message: ")) << run.out;
}

// The value stored under `key` in the test's database, as the store reads it.
std::string setting(const char* key) {
  char value[SETTINGS_VALUE_CAPACITY] = {};
  return ReadSetting(key, value) == 0 ? value : "(none)";
}

// Another process keeps the write lock: the choice stands, standard error
// says it was not remembered and why, and neither entry changed.
TEST_F(ScriptedMode, AChoiceWhileAnotherProcessHoldsTheWriteLockIsSaidNotRemembered) {
  database_->exec(
      "INSERT INTO setting (key, value) VALUES ('L_samall:2F', '1'), ('L_pat:2F', '2')");
  store_test::WriteLockHolder holder(database_->path());
  ASSERT_TRUE(holder.held());
  // From the remembered S260000001, Down passes over the marked 02.
  ProgramOutcome run = lookup("sample", {"--keys", "Down Enter"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.last_line(), "result 3") << "the choice stands";
  EXPECT_NE(run.err.find("labdesk: sample chosen but not remembered: L_samall:2F: database locked "
                         "by another process for 250 ms\n"),
            std::string::npos)
      << run.err;
  ASSERT_EQ(holder.release(), 0) << "the lock was held throughout";
  EXPECT_EQ(setting("L_samall:2F"), "1");
  EXPECT_EQ(setting("L_pat:2F"), "2") << "no patient without its sample";

  run = lookup("sample", {"--keys", "Down Enter"});
  EXPECT_EQ(run.err, "") << "the lock is free again";
  EXPECT_EQ(run.last_line(), "result 3");
  EXPECT_EQ(setting("L_samall:2F"), "3");
  EXPECT_EQ(setting("L_pat:2F"), "1");
}

// The remembered pair's rows `rows` ("" for none), then a trigger that
// refuses every patient entry with the reason "patient entries refused".
std::string pair_then_refusing_trigger(const std::string& rows) {
  const bool server = store_test::on_postgresql();
  std::string sql = server ? "SET client_min_messages = warning;"
                             "DROP TRIGGER IF EXISTS refuse_patient_entry ON setting;"
                           : "DROP TRIGGER IF EXISTS refuse_patient_INSERT;"
                             "DROP TRIGGER IF EXISTS refuse_patient_UPDATE;";
  sql += "DELETE FROM setting WHERE key LIKE 'L%';";
  if (!rows.empty()) sql += "INSERT INTO setting (key, value) VALUES " + rows + ";";
  if (server) {
    return sql + R"sql(
      CREATE OR REPLACE FUNCTION refuse_patient_entry() RETURNS trigger LANGUAGE plpgsql AS $f$
        BEGIN
          IF substr(new.key, 1, 6) = 'L_pat:' THEN RAISE EXCEPTION 'patient entries refused'; END IF;
          RETURN new;
        END $f$;
      CREATE TRIGGER refuse_patient_entry BEFORE INSERT OR UPDATE ON setting
        FOR EACH ROW EXECUTE FUNCTION refuse_patient_entry();
    )sql";
  }
  for (const char* event : {"INSERT", "UPDATE"}) {
    sql += std::string("CREATE TRIGGER refuse_patient_") + event + " BEFORE " + event +
           " ON setting WHEN substr(new.key, 1, 6) = 'L_pat:'"
           " BEGIN SELECT RAISE(ABORT, 'patient entries refused'); END;";
  }
  return sql;
}

// With the store refusing the patient's entry, a chosen sample is said not
// remembered, and truly is not: its entry is put back, so that the pair
// still names the earlier choice and the next list starts there. Where
// there was no entry, the one left is empty: the next list starts on the
// last sample.
TEST_F(ScriptedMode, AChoiceWhosePatientTheStoreRefusesLeavesThePairAsItWas) {
  database_->exec(
      "INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state)"
      " VALUES (4, 'S260000004', 2, 20261220, 0);");
  struct Case {
    const char* name;
    const char* before;  // the pair's rows, or ""
    std::string kind;
    std::vector<std::string> arguments;
    const char* result;
    const char* sample_after;
    const char* patient_after;
    const char* next_start;  // what Enter chooses in the next sample list
  };
  // From the remembered S260000001, Down passes over the marked 02 to 03,
  // then 04 of patient 2; a third Down finds no more.
  const Case cases[] = {
      {"a sample from the list, after an earlier pair",
       "('L_samall:2F', '1'), ('L_pat:2F', '1')",
       "sample",
       {"--keys", "Down Down Down Enter"},
       "result 4",
       "1",
       "1",
       "result 1"},
      {"a sample from the list, with none before",
       "",
       "sample",
       {"--keys", "Up Enter"},
       "result 3",
       "",
       "(none)",
       "result 4"},
  };
  for (const Case& c : cases) {
    database_->exec(pair_then_refusing_trigger(c.before));
    ProgramOutcome run = lookup(c.kind, c.arguments);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.last_line(), c.result) << c.name << ": the choice stands";
    // After the store's own report of the refusal.
    const std::size_t said =
        run.err.find("\nlabdesk: " + c.kind + " chosen but not remembered: L_pat:2F: ");
    EXPECT_NE(said, std::string::npos) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find("patient entries refused", said), std::string::npos)
        << c.name << ": " << run.err;
    EXPECT_EQ(setting("L_samall:2F"), c.sample_after) << c.name;
    EXPECT_EQ(setting("L_pat:2F"), c.patient_after) << c.name;
    run = lookup("sample", {"--keys", "Enter"});
    EXPECT_EQ(run.last_line(), c.next_start) << c.name;
  }
}

TEST_F(ScriptedMode, AnUnusableDatabaseIsExitTwoAndNothingIsMadeInItsPlace) {
  const fs::path missing = database_->directory() / "no-such.db";
  const fs::path not_a_database = database_->directory() / "notes.txt";
  std::ofstream(not_a_database) << "not a database\n";
  for (const fs::path& path : {missing, not_a_database, database_->directory()}) {
    const ProgramOutcome run = labdesk({"lookup", "sample", "--db", path.string(), "--tech", ""});
    EXPECT_EQ(run.status, 2) << path;
    EXPECT_EQ(run.out, "") << path;
    EXPECT_NE(run.err.find(path.string()), std::string::npos) << "names the file: " << run.err;
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(read_file(not_a_database), "not a database\n");
}

TEST_F(ScriptedMode, UnusableArgumentsLibraryOrTerminalAreExitTwo) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"lookup", "nonsense"},
                                             {"lookup", "visit"},
                                             {"lookup", "sample", "--keys", "Down Sideways"},
                                             {"lookup", "sample", "--context", "G"}}) {
    const ProgramOutcome run = labdesk(arguments);
    EXPECT_EQ(run.status, 2) << arguments[1];
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
  const ProgramOutcome run =
      lookup("sample", {"--library", (database_->directory() / "none.so").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot load the lookup library"), std::string::npos) << run.err;
}

// The result line, or the usage, lost on a full disk would otherwise leave
// exit 0 behind it.
TEST_F(ScriptedMode, OutputThatCannotBeWrittenIsExitOneSayingSo) {
  const std::vector<std::vector<std::string>> runs = {
      {"lookup", "sample", "--db", database_->path(), "--context", "2F", "--tech", "", "--keys",
       "Enter"},
      {"lookup", "--help"},
      {"--help"},
      {"--version"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    const std::string shown = ::testing::PrintToString(arguments);
    const ProgramOutcome written = labdesk(arguments);
    EXPECT_EQ(written.status, 0) << shown << ": " << written.how_it_ended() << written.err;
    test_support::Program program = labdesk_test::labdesk_program(data_home_, arguments);
    program.out_file = "/dev/full";
    const ProgramOutcome lost = test_support::run_program(program);
    EXPECT_EQ(lost.status, 1) << shown << ": " << lost.how_it_ended();
    EXPECT_NE(lost.err.find("labdesk: standard output could not be written"), std::string::npos)
        << shown << ": " << lost.err;
  }
}

TEST_F(ScriptedMode, TheTechnicianIsAskedForAndAnUnknownCodeIsToldNothing) {
  ProgramOutcome run = labdesk({"lookup", "sample", "--db", database_->path(), "--keys", "Enter"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("labdesk lookup needs --tech CODE"), std::string::npos) << run.err;

  // A code no technician has is answered as one with a password is.
  run = lookup("patient-sample", {"--patient", "1", "--tech", "ZZZZ", "--screen"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "labdesk: --tech: the login needs a password; give it on standard input with "
            "--password-stdin\n");

  // The desk takes it to its password window as any code, once it has a terminal.
  run = labdesk({"--db", database_->path(), "--tech", "zzzz"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("standard input and output are not a terminal"), std::string::npos)
      << run.err;
}

TEST_F(ScriptedMode, WithoutADatabaseTheDemoOneIsMadeOnce) {
  const fs::path demo = data_home_ / "labdesk" / "demo.db";
  ProgramOutcome run =
      labdesk({"lookup", "patient-pid", "--text", "00000003", "--search-first", "--tech", ""});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find(demo.string()), std::string::npos) << "says where: " << run.err;
  EXPECT_TRUE(fs::exists(demo));
  EXPECT_EQ(run.last_line(), "result 3") << "Lindqvist, a patient of every demo database";

  run = labdesk({"lookup", "patient-pid", "--text", "00000003", "--search-first", "--tech", ""});
  EXPECT_EQ(run.err, "") << "made once";
  EXPECT_EQ(run.last_line(), "result 3");
}

}  // namespace
