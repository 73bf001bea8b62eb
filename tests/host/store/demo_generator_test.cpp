// The demo generator: the same seed gives the same database, the promised
// special patients and content are there, and no existing file is touched.
// Also the labstore command's answers.
#include "host/demo/demo_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/store/connection.h"
#include "host/store/shared_connection.h"
#include "host/store/sqlite/sqlite_connection.h"
#include "host/store/store_config.h"
#include "hostapi/sample_store.h"
#include "program_run.h"
#include "temp_database.h"

namespace {

using host::store::DemoOptions;
using host::store::Query;
using host::store::SqliteConnection;
namespace demo_pid = host::store::demo_pid;

// The patients with fixed counts below take 452 of these samples (1 + 25 + 420 + 3 + 2 + 1), so a
// smaller number must still leave room for them.
constexpr int64_t kSmall = 600;

// A scratch directory for files the generator makes, removed at the end.
class DemoFiles : public ::testing::Test {
 protected:
  store_test::TempDatabase temp_;  // also configures a database nobody here uses
  std::string file(const std::string& name) const { return (temp_.directory() / name).string(); }

  // Each name may be used once in a test, since the generator refuses a file that exists. A
  // failure is recorded but does not end the test, because ASSERT macros need a function returning
  // void; the path comes back either way, and opening it as a database then throws if nothing was
  // made.
  std::string generate(const std::string& name, DemoOptions options) const {
    const std::string error = host::store::generate_demo_database(file(name), options);
    EXPECT_EQ(error, "");
    return file(name);
  }
};

// Every row of every table, as text.
std::string dump(const std::string& path) {
  // The connection refuses anything but a database of the host's schema, so dumping a file also
  // checks that it opens as one.
  SqliteConnection db(path);
  // The names are copied out first and the inner block ends the listing query, so it is not still
  // running while the tables are read. Ordering by name keeps the dump independent of the order in
  // which the tables were created.
  std::vector<std::string> tables;
  {
    Query list(db.statement("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    while (list.step()) tables.push_back(list.text(0));
  }
  std::ostringstream out;
  for (const std::string& table : tables) {
    // There is no ORDER BY: rows come as SQLite scans the table, so two dumps agree only if the
    // rows also lie in the same order. The table's name goes in unquoted and must be a plain
    // identifier. A new string may land at the address of the previous one; statement() copes with
    // a buffer whose text has changed, as database_test.cpp checks.
    const std::string sql = std::string("SELECT * FROM ").append(table);
    host::store::SqliteStatement& statement = db.statement(sql.c_str());
    // Counted on the prepared statement, so a column added to the schema is dumped without a
    // change here.
    const int columns = sqlite3_column_count(statement.get());
    Query rows(statement);
    out << table << "\n";
    while (rows.step()) {
      for (int column = 0; column < columns; ++column) {
        // NULL is spelled out to keep it apart from an empty text: the row (5, NULL, '') becomes
        // "5|NULL||".
        out << (rows.is_null(column) ? "NULL" : rows.text(column)) << "|";
      }
      out << "\n";
    }
  }
  return out.str();
}

// "" or the first line where two dumps differ, with its number.
std::string first_difference(const std::string& a, const std::string& b) {
  std::istringstream in_a(a);
  std::istringstream in_b(b);
  std::string line_a;
  std::string line_b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(in_a, line_a));
    const bool more_b = static_cast<bool>(std::getline(in_b, line_b));
    if (!more_a && !more_b) return "";
    // Comparing the two flags as well catches an extra empty line at the end of one text, where
    // both strings are empty and only the flags differ.
    if (more_a != more_b || line_a != line_b) {
      return "line " + std::to_string(line) + ": '" + line_a + "' / '" + line_b + "'";
    }
  }
}

// A file that cannot be opened gives "", the same as an empty one, so a caller comparing two files
// must know by other means that both exist.
std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One number from one query with optional text parameters.
int64_t number(SqliteConnection& db, const char* sql, const std::string& parameter = "") {
  Query query(db.statement(sql));
  // An empty parameter means the query has none. A query with a `?` must therefore get a text that
  // is not empty, or SQLite takes the unbound `?` as NULL and the comparison matches no row.
  if (!parameter.empty()) query.bind(1, parameter);
  // A query without a row fails here. count(*) has a row even when nothing matches, but a plain
  // SELECT of one patient's column has none if the patient is missing.
  EXPECT_TRUE(query.step()) << sql;
  return query.integer(0);
}

TEST_F(DemoFiles, SameSeedSameContentOtherSeedOther) {
  const std::string first = generate("a.db", {.seed = 7, .samples = kSmall});
  const std::string again = generate("b.db", {.seed = 7, .samples = kSmall});
  const std::string other = generate("c.db", {.seed = 8, .samples = kSmall});
  const std::string a = dump(first);
  // Two empty dumps would also be equal; the size shows that there is content to compare.
  EXPECT_GT(a.size(), 10000u);
  EXPECT_EQ(first_difference(a, dump(again)), "");
  EXPECT_NE(first_difference(a, dump(other)), "");
  // Compared inside EXPECT_TRUE so that a failure does not print two binary files. Both were
  // opened by dump() before, so neither side is "" for want of a file.
  EXPECT_TRUE(bytes(first) == bytes(again)) << "the files themselves are the same";
  for (const char* table : {"patient\n", "sample\n", "sample_proc\n", "visit\n", "proc\n",
                            "panel_member\n", "site\n", "passwds\n", "id_format\n", "setting\n"}) {
    EXPECT_NE(a.find(table), std::string::npos) << "dumped " << table;
  }
}

TEST_F(DemoFiles, SpecialPatientsAreThereWhateverTheSeed) {
  // Samples and visits are counted apart because they need not match: kBeyondHostSet has one
  // sample and no visit.
  struct Special {
    std::string_view pid;
    int64_t samples;
    int64_t visits;
    int64_t list_code;
  };
  const Special specials[] = {
      {demo_pid::kNoSamples, 0, 0, 7},    {demo_pid::kOneSample, 1, 1, 7},
      {demo_pid::kManyVisits, 25, 24, 7}, {demo_pid::kLongHistory, 420, 60, 7},
      {demo_pid::kMerged, 0, 0, 0},       {demo_pid::kMergedInto, 3, 2, 7},
      {demo_pid::kAccented, 2, 1, 7},     {demo_pid::kBeyondHostSet, 1, 0, 7},
  };
  // Each seed gets a file of its own, "1.db" and "99.db", since the second run would be refused if
  // it named the first one's file.
  for (const uint64_t seed : {1u, 99u}) {
    SqliteConnection db(
        generate(std::to_string(seed).append(".db"), {.seed = seed, .samples = kSmall}));
    for (const Special& s : specials) {
      const std::string pid(s.pid);
      SCOPED_TRACE(pid);
      EXPECT_EQ(number(db,
                       "SELECT count(*) FROM sample JOIN patient p ON p.unique_id = patient_unique"
                       " WHERE p.pid = ?",
                       pid),
                s.samples);
      EXPECT_EQ(number(db,
                       "SELECT count(*) FROM visit JOIN patient p ON p.unique_id = patient_unique"
                       " WHERE p.pid = ?",
                       pid),
                s.visits);
      // This also proves that the patient exists. The two counts above are 0 for a missing patient
      // too, which for kNoSamples and kMerged is the expected number; here a missing patient gives
      // no row and number() fails.
      EXPECT_EQ(number(db, "SELECT list_code FROM patient WHERE pid = ?", pid), s.list_code);
    }
    // Five of this patient's 25 samples have state 1, so a list of them holds both kinds.
    EXPECT_EQ(number(db,
                     "SELECT count(*) FROM sample s JOIN patient p ON p.unique_id = patient_unique"
                     " WHERE p.pid = ? AND s.state = 1",
                     std::string(demo_pid::kManyVisits)),
              5);
    // The patient has a single sample, so the joined rows are the procedures of that one sample.
    // 20 is also the most that the content test below finds on any sample.
    EXPECT_EQ(number(db,
                     "SELECT count(*) FROM sample_proc JOIN sample s ON s.unique_id = sample_unique"
                     " JOIN patient p ON p.unique_id = s.patient_unique WHERE p.pid = ?",
                     std::string(demo_pid::kOneSample)),
              20);
    // IS NULL answers 1 or 0, so a NULL date can be told from a date of 0.
    EXPECT_EQ(number(db, "SELECT birth_date IS NULL FROM patient WHERE pid = ?",
                     std::string(demo_pid::kNoBirthDate)),
              1);
    EXPECT_EQ(number(db, "SELECT birth_date_kind FROM patient WHERE pid = ?",
                     std::string(demo_pid::kApproximateBirth)),
              0);
    // The merged record names the one it went into, which has its name.
    EXPECT_EQ(number(db,
                     "SELECT count(*) FROM patient a JOIN patient b ON a.last_name = b.last_name"
                     " AND a.first_name = b.first_name AND a.list_text = 'merged into ' || b.pid"
                     " WHERE a.pid = ?",
                     std::string(demo_pid::kMerged)),
              1);
    // The family: one last name in several spellings of case, a first name twice.
    EXPECT_EQ(number(db,
                     "SELECT count(DISTINCT last_name COLLATE BINARY) FROM patient"
                     " WHERE pid BETWEEN '00000009' AND ? AND last_name = 'WHITFIELD'",
                     std::string(demo_pid::kFamilyLast)),
              3);
    // No range of PIDs limits this count: four patients in the whole database have the name,
    // however its case is written. With three spellings among the family, a query that compared
    // case would find fewer.
    EXPECT_EQ(number(db, "SELECT count(*) FROM patient WHERE last_name = 'whitfield'"), 4);
    EXPECT_EQ(number(db,
                     "SELECT count(*) FROM patient WHERE last_name = 'Whitfield'"
                     " AND first_name = 'thomas'"),
              3);
    // Names beyond ASCII are kept in UTF-8, each alone under its name.
    EXPECT_EQ(number(db,
                     "SELECT count(*) FROM patient WHERE last_name = 'Mülheim' COLLATE BINARY"
                     " AND first_name = 'Jürgen' COLLATE BINARY"),
              1);
    EXPECT_EQ(number(db, "SELECT count(*) FROM patient WHERE last_name = 'Łęcka' COLLATE BINARY"),
              1);
  }
}

// Each check boils a property of the whole database down to one number. Seed and size are fixed,
// so the numbers repeat from run to run; the ranges allow for changes in the generator, but a
// different size here needs new ranges.
TEST_F(DemoFiles, ContentIsRealisticThroughout) {
  SqliteConnection db(generate("content.db", {.seed = 3, .samples = 5000}));
  // Both bounds are included. A check with 0 and 0 counts the rows that break a rule, so one such
  // row is enough to fail it.
  struct Check {
    const char* what;
    // Must answer one row with an integer in its first column and take no parameter, since
    // number() is called without one.
    const char* sql;
    int64_t at_least;
    int64_t at_most;
  };
  // An ID S260000123 fits the date 20261222: characters 2-3 of the one and 3-4 of the other are
  // both "26". Dividing a date by 10000 leaves its year, so undated samples (0) must stay out of
  // the span. date() gives NULL for a month 13, which IS NOT counts as different and <> would pass
  // over. In SQLite & binds tighter than =, so `flags & 4 = 0` tests the bit. count(DISTINCT flags
  // & bit) is 2 only when rows with and without that bit both occur.
  const Check checks[] = {
      {"patients scale with samples", "SELECT count(*) FROM patient", 900, 1100},
      {"PIDs are 8 digits",
       "SELECT count(*) FROM patient WHERE pid NOT GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'",
       0, 0},
      {"sample IDs are S, year, 7 digits",
       "SELECT count(*) FROM sample WHERE sample_id NOT GLOB "
       "'S[12][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'",
       0, 0},
      {"sample ID year matches a dated sample",
       "SELECT count(*) FROM sample WHERE sample_date <> 0"
       " AND substr(sample_id, 2, 2) <> substr(sample_date, 3, 2)",
       0, 0},
      {"dates are calendar dates",
       "SELECT count(*) FROM"
       " (SELECT sample_date AS d FROM sample UNION ALL SELECT visit_date FROM visit)"
       " WHERE d <> 0 AND date(substr(d, 1, 4) || '-' || substr(d, 5, 2) || '-' || substr(d, 7, 2))"
       " IS NOT printf('%s-%s-%s', substr(d, 1, 4), substr(d, 5, 2), substr(d, 7, 2))",
       0, 0},
      {"dates span years",
       "SELECT max(sample_date) / 10000 - min(sample_date) / 10000 FROM sample"
       " WHERE sample_date <> 0",
       6, 8},
      {"some samples undated", "SELECT count(*) FROM sample WHERE sample_date = 0", 20, 300},
      {"some samples marked", "SELECT count(*) FROM sample WHERE state = 1", 30, 400},
      {"some ordinary patients merged",
       "SELECT count(*) FROM patient WHERE list_code = 0 AND pid > '00000014'", 1, 30},
      {"merged patients have no samples",
       "SELECT count(*) FROM sample JOIN patient p ON p.unique_id = patient_unique"
       " WHERE p.list_code = 0",
       0, 0},
      {"a few names in capitals",
       "SELECT count(*) FROM patient WHERE last_name = upper(last_name) COLLATE BINARY", 10, 150},
      {"last names shared",
       "SELECT count(*) FROM"
       " (SELECT last_name FROM patient GROUP BY last_name HAVING count(*) > 1)",
       50, 1000},
      {"about a fifth of the names beyond ASCII",
       "SELECT count(*) FROM patient WHERE last_name || first_name GLOB '*[^ -~]*'", 100, 350},
      {"some with letters beyond the host's set",
       "SELECT count(*) FROM patient WHERE last_name || first_name GLOB '*[Łłřşễ]*'", 10, 150},
      {"names in capitals keep no small letter, accented or not",
       "SELECT count(*) FROM patient WHERE last_name GLOB '[A-Z][A-Z]*'"
       " AND last_name || first_name GLOB '*[a-zß-ÿłęřśşễ]*'",
       0, 0},
      {"some middle initials", "SELECT count(*) FROM patient WHERE middle_initial <> ''", 400, 800},
      {"some birth dates approximate", "SELECT count(*) FROM patient WHERE birth_date_kind = 0", 5,
       100},
      {"some birth dates unreadable", "SELECT count(*) FROM patient WHERE birth_date IS NULL", 2,
       60},
      {"fewest procedures of a sample",
       "SELECT min(n) FROM (SELECT count(*) AS n FROM sample_proc GROUP BY sample_unique)", 1, 1},
      {"most procedures of a sample",
       "SELECT max(n) FROM (SELECT count(*) AS n FROM sample_proc GROUP BY sample_unique)", 20, 20},
      {"every sample has procedures",
       "SELECT count(*) FROM sample WHERE unique_id NOT IN (SELECT sample_unique FROM sample_proc)",
       0, 0},
      {"no procedure twice on a sample",
       "SELECT count(*) FROM"
       " (SELECT 1 FROM sample_proc GROUP BY sample_unique, procno HAVING count(*) > 1)",
       0, 0},
      {"procedures are catalogued",
       "SELECT count(*) FROM sample_proc WHERE procno NOT IN (SELECT procno FROM proc)", 0, 0},
      {"a catalogue of about forty", "SELECT count(*) FROM proc", 35, 50},
      {"a few confidential", "SELECT count(*) FROM proc WHERE flags & 4", 3, 6},
      {"panels with members",
       "SELECT count(DISTINCT panel) FROM panel_member"
       " JOIN proc ON proc.procno = panel AND type = 6",
       5, 10},
      {"a panel that is not confidential holds one that is",
       "SELECT count(*) FROM panel_member m JOIN proc p ON p.procno = m.panel"
       " JOIN proc c ON c.procno = m.member WHERE p.flags & 4 = 0 AND c.flags & 4",
       1, 10},
      {"some ordinary patients without samples",
       "SELECT count(*) FROM patient WHERE list_code = 7"
       " AND unique_id NOT IN (SELECT patient_unique FROM sample)",
       1, 200},
      {"some visits undated", "SELECT count(*) FROM visit WHERE visit_date = 0", 1, 200},
      {"visit IDs unique", "SELECT count(*) - count(DISTINCT visit_id) FROM visit", 0, 0},
      {"sites of type 7 with and without the right",
       "SELECT count(DISTINCT flags & 134217728) FROM site WHERE type_code = 7", 2, 2},
      {"other sites with and without the right",
       "SELECT count(DISTINCT flags & 134217728) FROM site WHERE type_code <> 7", 2, 2},
      {"technicians with and without the right",
       "SELECT count(DISTINCT flags & 536870912) FROM passwds", 2, 2},
      {"technician codes of 4", "SELECT count(*) FROM passwds WHERE length(tech_code) <> 4", 0, 0},
      {"no passwords", "SELECT count(*) FROM passwds WHERE password_hash IS NOT NULL", 0, 0},
      {"remembered selections",
       "SELECT count(*) FROM setting WHERE key GLOB 'L_pat:*' OR key GLOB 'L_samall:*'", 2, 2},
      {"no trailing blanks",
       "SELECT count(*) FROM patient"
       " WHERE last_name GLOB '* ' OR first_name GLOB '* ' OR list_text GLOB '* '",
       0, 0},
  };
  for (const Check& check : checks) {
    const int64_t found = number(db, check.sql);
    EXPECT_GE(found, check.at_least) << check.what;
    EXPECT_LE(found, check.at_most) << check.what;
  }
}

// The long history holds more samples than the 400 a list keeps: those kept
// are the newest, with every undated one.
TEST_F(DemoFiles, TheLongHistoryListsItsNewestSamples) {
  const std::string path = generate("history.db", {.seed = 2, .samples = kSmall});
  // Maps a sample's unique ID to its date. It starts with all of the patient's samples; the listed
  // ones are erased below, which leaves those the list left out.
  std::map<uint32_t, uint32_t> date_of;  // the patient's samples
  {
    SqliteConnection db(path);
    Query all(
        db.statement("SELECT s.unique_id, s.sample_date FROM sample s"
                     " JOIN patient p ON p.unique_id = s.patient_unique WHERE p.pid = ?"));
    all.bind(1, demo_pid::kLongHistory);
    while (all.step())
      date_of[static_cast<uint32_t>(all.integer(0))] = static_cast<uint32_t>(all.integer(1));
  }
  // With 400 samples or fewer nothing would be left out, and the checks on the rest would pass
  // without testing anything.
  ASSERT_GT(date_of.size(), 400u);
  // Replaces the database the fixture configured, and must come before OpenSampleStore, which is
  // given no path of its own.
  host::store::configure({.database = path});
  SampleStore* store = nullptr;
  ASSERT_EQ(OpenSampleStore(&store), 0);
  // The 8 digits are padded with 12 blanks to 20 characters.
  const std::string pid = std::string(demo_pid::kLongHistory).append(12, ' ');
  // Must come before GetPatientSamples, which is passed the store but no patient.
  ASSERT_EQ(FindPatientByPid(store, pid.c_str()), 0);
  std::vector<uint32_t> slots(400, 0);
  EXPECT_EQ(GetPatientSamples(store, 0, 1, slots.data(), 400), 0);
  EXPECT_EQ(CloseSampleStore(store), 0);

  // Starts at the highest value so that the first dated sample lowers it. Undated samples are
  // skipped below: their 0 would become the minimum, and every dated sample left out would then
  // look newer than the list.
  uint32_t oldest_listed = UINT32_MAX;
  for (const uint32_t unique : slots) {
    // Fails for an ID of another patient and, because listed samples are erased, for one listed
    // twice. It has to stop the test here, since date_of[unique] below would add a missing ID to
    // the map.
    ASSERT_EQ(date_of.count(unique), 1u) << unique;
    if (date_of[unique] != 0) oldest_listed = std::min(oldest_listed, date_of[unique]);
    date_of.erase(unique);
  }
  // 420 samples less the 400 listed.
  EXPECT_EQ(date_of.size(), 20u) << "left out";
  for (const auto& [unique, date] : date_of) {
    // Needs its own check, because a date of 0 would pass the comparison with the oldest one
    // listed.
    EXPECT_NE(date, 0u) << unique << ": an undated sample left out";
    // Equal dates are allowed: samples of one day may fall on both sides of the cut.
    EXPECT_LE(date, oldest_listed) << unique << ": newer than one listed";
  }
}

TEST_F(DemoFiles, IdFormatsAreThoseOfTheDemoIds) {
  // Default options, so the last check of this test can also compare the number of samples with
  // kDefaultDemoSamples.
  SqliteConnection db(generate("formats.db", {}));
  const char* width = "SELECT width FROM id_format WHERE kind = ?";
  const char* justification = "SELECT justification FROM id_format WHERE kind = ?";
  // The widths fit the IDs the content test describes: 8 digits for a patient, and S, two digits
  // of the year and 7 more, 10 in all, for a sample.
  EXPECT_EQ(number(db, width, "patient"), 8);
  EXPECT_EQ(number(db, justification, "patient"), 0);  // zero-filled
  EXPECT_EQ(number(db, width, "sample"), 10);
  EXPECT_EQ(number(db, justification, "sample"), 3);  // as typed
  EXPECT_EQ(number(db, "SELECT count(*) FROM sample"), host::store::kDefaultDemoSamples);
}

TEST_F(DemoFiles, OpensAsAHostDatabaseInWalMode) {
  const std::string path = generate("open.db", {});
  SqliteConnection db(path);
  Query journal(db.statement("PRAGMA journal_mode"));
  ASSERT_TRUE(journal.step());
  EXPECT_EQ(journal.text(0), "wal");
  EXPECT_EQ(number(db, "SELECT count(*) FROM pragma_foreign_key_check"), 0)
      << "no dangling reference";
}

TEST_F(DemoFiles, RefusesAnExistingFileAndBadSizes) {
  const std::string existing = file("precious.db");
  std::ofstream(existing) << "a user's file";
  const std::string error = host::store::generate_demo_database(existing, {});
  EXPECT_NE(error.find("already exists"), std::string::npos) << error;
  EXPECT_EQ(bytes(existing), "a user's file");

  // Includes the values just outside both ends of the permitted range, so a limit moved by one is
  // noticed. The braces around 0 and -5 give the list a single type, which the loop needs to
  // deduce it.
  for (const int64_t samples : {int64_t{0}, host::store::kMinimumDemoSamples - 1, int64_t{-5},
                                host::store::kMaximumDemoSamples + 1}) {
    const std::string path = file("bad.db");
    EXPECT_NE(host::store::generate_demo_database(path, {.seed = 1, .samples = samples}), "");
    // The next round uses the same name. A file left behind would make it fail as already
    // existing, whatever its size, and hide a size that was wrongly accepted.
    EXPECT_FALSE(std::filesystem::exists(path)) << samples;
  }
  // A missing parent folder is reported as an error too.
  EXPECT_NE(host::store::generate_demo_database(file("no/such/dir.db"), {}), "");
}

// The labstore command with `arguments` (words split at blanks) run in
// `directory`: its exit status.
int labstore(const std::filesystem::path& directory, const std::string& arguments) {
  // Runs in `directory`, so the relative names in the arguments land in the test's own folder. An
  // argument cannot itself contain a blank, and an empty text runs the command with no arguments
  // at all.
  test_support::Program run{.arguments = {LABSTORE_COMMAND}, .folder = directory};
  const std::vector<std::string> words = test_support::words(arguments);
  run.arguments.insert(run.arguments.end(), words.begin(), words.end());
  return test_support::run_program(run).status;
}

TEST_F(DemoFiles, LabstoreCommand) {
  const auto& dir = temp_.directory();
  // These two runs also set the stage for the table below, whose "exists" rows rely on empty.db
  // and demo.db being there.
  EXPECT_EQ(labstore(dir, "create empty.db"), 0);
  EXPECT_EQ(labstore(dir, "demo demo.db --seed 5 --samples 700"), 0);
  {
    SqliteConnection empty(file("empty.db"));
    EXPECT_EQ(number(empty, "SELECT count(*) FROM patient"), 0);
    SqliteConnection filled(file("demo.db"));
    EXPECT_EQ(number(filled, "SELECT count(*) FROM sample"), 700);
  }
  // The command and a direct call with the same seed and size give the same content, which shows
  // that both options reach the generator.
  EXPECT_EQ(first_difference(dump(file("demo.db")),
                             dump(generate("same.db", {.seed = 5, .samples = 700}))),
            "");

  struct Case {
    const char* arguments;
    int status;
  };
  // Status 2 answers a command line that is refused, be it for its words, its values or a file
  // that exists already; 1 answers a well-formed command whose folder is missing; 0 is success.
  const Case cases[] = {
      {"", 2},
      {"frobnicate x.db", 2},
      {"create", 2},
      {"create x.db extra", 2},
      {"create empty.db", 2},  // exists
      {"demo demo.db", 2},     // exists
      {"demo", 2},
      {"demo x.db --seed", 2},
      {"demo x.db --seed -1", 2},
      {"demo x.db --seed 12abc", 2},
      {"demo x.db --samples 10", 2},
      {"demo x.db --samples many", 2},
      {"demo x.db --colour red", 2},
      {"demo x.db y.db", 2},
      {"create no/such/dir.db", 1},
      {"--version", 0},
      {"--version x.db", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(labstore(dir, c.arguments), c.status) << c.arguments;
  }
  // Many of the refused commands name x.db before the word that is wrong, so this shows that
  // nothing is made until the whole line has been accepted.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.db"));
  EXPECT_FALSE(std::filesystem::exists(dir / "y.db"));
}

}  // namespace
