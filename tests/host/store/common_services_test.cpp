// Common services: the context id from the configuration or, for a host that
// gives none, LABDESK_CONTEXT, the technician file's location, and the trace
// log (private, never through a link, its lines escaped).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "host/store/shared_connection.h"
#include "host/store/store_config.h"
#include "hostapi/common_services.h"
#include "temp_database.h"

namespace {

using host::store::StoreConfig;
using store_test::TempDatabase;

// Sets an environment variable for one scope, restoring what was there.
class ScopedEnvironment {
 public:
  // Keeps the name as a pointer, so it must outlive the object; the callers pass literals. A null
  // value removes the variable for the scope.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because the setenv or unsetenv that follows may invalidate
    // what getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // An empty optional means the variable was not set before, which differs from set to an empty
    // text, so it is removed again.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A file that cannot be opened reads as an empty string.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(CurrentContextId, ComesFromTheConfiguration) {
  TempDatabase db;  // configures context 0x2F
  const ScopedEnvironment environment("LABDESK_CONTEXT", "1234");
  EXPECT_EQ(CurrentContextId(), 0x2Fu) << "the configuration wins over the environment";
}

// The store as a host that never configures it finds it: from the
// environment, read as the store first needs it.
void configure_from_environment(const TempDatabase& db) {
  // Call this while the ScopedEnvironment is in place. The database is then replaced by the test's
  // own, whatever LABDESK_DB says.
  StoreConfig config = host::store::environment_config();
  config.database = db.path();
  host::store::configure(config);
}

TEST(CurrentContextId, ComesFromTheEnvironmentInHexadecimal) {
  TempDatabase db;
  // The fallback depends on where the test runs, so it is learned here with the variable unset and
  // then expected for each unusable text.
  uint32_t terminal = 0;
  {
    const ScopedEnvironment environment("LABDESK_CONTEXT", nullptr);
    configure_from_environment(db);
    terminal = CurrentContextId();
    EXPECT_EQ(CurrentContextId(), terminal) << "the same terminal, the same context";
  }
  struct Case {
    const char* text;
    uint32_t expected;
  };
  // Letters of either case and a 0x prefix are read, and 0 is a context like another. One bad
  // character rejects the whole text: "12zz" gives the terminal's context, not 0x12. FFFFFFFF is
  // the largest that fits; 100000000 is one more.
  const Case cases[] = {
      {"1a2B", 0x1A2Bu}, {"0x10", 0x10u},    {"FFFFFFFF", 0xFFFFFFFFu}, {"0", 0u}, {"", terminal},
      {"zz", terminal},  {"12zz", terminal}, {"100000000", terminal},  // wider than 32 bits
      {"-", terminal},
  };
  for (const Case& c : cases) {
    const ScopedEnvironment environment("LABDESK_CONTEXT", c.text);
    configure_from_environment(db);
    EXPECT_EQ(CurrentContextId(), c.expected) << '"' << c.text << '"';
  }
}

// A host that configures the store hands it everything: a field it leaves
// empty is none, never the environment's.
TEST(StoreConfig, AConfiguredStoreReadsNoEnvironment) {
  TempDatabase db;
  // The variables name places inside the test's own directory, so a store that used them would
  // leave a trace there or answer their path.
  const auto log = db.directory() / "env-trace.log";
  const ScopedEnvironment context("LABDESK_CONTEXT", "1234");
  const ScopedEnvironment trace("LABDESK_TRACE", log.c_str());
  const ScopedEnvironment database("LABDESK_DB", (db.directory() / "env.db").c_str());
  StoreConfig config;
  config.database = db.path();
  host::store::configure(config);
  EXPECT_NE(CurrentContextId(), 0x1234u) << "the terminal's context, not LABDESK_CONTEXT";
  // Having no log is not an error, so the answer 0 proves nothing by itself; the missing file
  // does.
  EXPECT_EQ(TraceLine("TAG", "text"), 0);
  EXPECT_FALSE(std::filesystem::exists(log)) << "no trace log, not LABDESK_TRACE";
  host::store::configure({});
  EXPECT_EQ(host::store::effective_database(), "") << "no database, not LABDESK_DB";
}

TEST(GetFilePath, NamesTheTechnicianFileElseTheDatabase) {
  TempDatabase db;
  EXPECT_STREQ(GetFilePath(), db.path().c_str());
  // Starts from the settings in force and changes one field, so that the database stays
  // configured. Nothing creates the technician file: only its name is answered.
  StoreConfig config = host::store::effective_config();
  config.technician_file = (db.directory() / "technicians.db").string();
  host::store::configure(config);
  EXPECT_STREQ(GetFilePath(), config.technician_file.c_str());
}

TEST(TraceLine, AppendsTaggedLines) {
  TempDatabase db;  // configures trace.log in its directory
  const auto log = db.directory() / "trace.log";
  EXPECT_EQ(TraceLine("LOOKUP", "opened"), 0);
  EXPECT_EQ(TraceLine("PICK", "row 3 of 10"), 0);
  // Empty is not null: an empty tag and text still make a line, just the tab and the newline. The
  // null arguments below are refused and leave the log as it was.
  EXPECT_EQ(TraceLine("", ""), 0);
  EXPECT_EQ(file_text(log), "LOOKUP\topened\nPICK\trow 3 of 10\n\t\n");
  EXPECT_NE(TraceLine(nullptr, "x"), 0);
  EXPECT_NE(TraceLine("x", nullptr), 0);
  EXPECT_EQ(file_text(log), "LOOKUP\topened\nPICK\trow 3 of 10\n\t\n");
}

TEST(TraceLine, DoesNothingWithoutALog) {
  TempDatabase db;
  const ScopedEnvironment environment("LABDESK_TRACE", nullptr);
  // A fresh configuration, not the effective one, which would carry over the trace.log that
  // TempDatabase configured.
  StoreConfig config;
  config.database = db.path();
  host::store::configure(config);
  EXPECT_EQ(TraceLine("TAG", "text"), 0);
  EXPECT_FALSE(std::filesystem::exists(db.directory() / "trace.log"));
}

TEST(TraceLine, TakesTheLogFromTheEnvironment) {
  TempDatabase db;
  const auto log = db.directory() / "env-trace.log";
  const ScopedEnvironment environment("LABDESK_TRACE", log.c_str());
  configure_from_environment(db);
  EXPECT_EQ(TraceLine("TAG", "text"), 0);
  EXPECT_EQ(file_text(log), "TAG\ttext\n");
}

TEST(TraceLine, AnswersNonZeroWhenTheLogCannotBeWritten) {
  TempDatabase db;
  StoreConfig config = host::store::effective_config();
  // The folder does not exist, so the log cannot be created in it.
  config.trace_log = (db.directory() / "no-such-folder" / "trace.log").string();
  host::store::configure(config);
  testing::internal::CaptureStderr();
  EXPECT_NE(TraceLine("TAG", "text"), 0);
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("cannot write the trace log"), std::string::npos) << reported;
}

// lstat looks at the path itself rather than through a link, and the mask drops the file type. A
// missing file answers 0, which matches no mode expected below.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat file;
  return lstat(path.c_str(), &file) == 0 ? file.st_mode & 07777 : 0;
}

TEST(TraceLine, MakesTheLogTheOwnersAloneWhateverTheUmask) {
  TempDatabase db;
  StoreConfig config = host::store::effective_config();
  // 000 would give everyone what the mode asks for; 0277 would leave the
  // owner unable to append.
  for (const mode_t mask : {mode_t{0000}, mode_t{0277}}) {
    // Each mask gets a log of its own (trace-0.log, trace-191.log, the masks in decimal), since
    // the mode is settled when the file is made. Under 0277 a mode of 0600 would shrink to 0400,
    // and the second line could not be added.
    config.trace_log = (db.directory() / ("trace-" + std::to_string(mask) + ".log")).string();
    host::store::configure(config);
    // The umask belongs to the whole process, so it is put back before anything else makes files;
    // the EXPECTs between do not leave the test early.
    const mode_t saved = umask(mask);
    EXPECT_EQ(TraceLine("TAG", "made"), 0);
    EXPECT_EQ(TraceLine("TAG", "appended"), 0);
    umask(saved);
    EXPECT_EQ(mode_of(config.trace_log), 0600u) << "umask " << std::oct << mask;
    EXPECT_EQ(file_text(config.trace_log), "TAG\tmade\nTAG\tappended\n");
  }
  // A log that is there keeps the mode its owner gave it.
  config.trace_log = (db.directory() / "shared.log").string();
  host::store::configure(config);
  std::ofstream(config.trace_log) << "";
  // Set by chmod, because the umask would have a say in the mode the stream creates the file with.
  chmod(config.trace_log.c_str(), 0640);
  EXPECT_EQ(TraceLine("TAG", "text"), 0);
  EXPECT_EQ(mode_of(config.trace_log), 0640u);
}

TEST(TraceLine, RefusesASymbolicLinkInTheLogsPlace) {
  TempDatabase db;
  const auto elsewhere = db.directory() / "elsewhere.log";
  std::ofstream(elsewhere) << "before\n";
  // One link leads to a file that could be appended to, the other to nothing, where following it
  // could create the target. The checks after the loop cover both.
  const auto to_a_file = db.directory() / "linked.log";
  const auto dangling = db.directory() / "dangling.log";
  ASSERT_EQ(symlink(elsewhere.c_str(), to_a_file.c_str()), 0);
  ASSERT_EQ(symlink((db.directory() / "made-through-the-link.log").c_str(), dangling.c_str()), 0);
  StoreConfig config = host::store::effective_config();
  for (const auto& link : {to_a_file, dangling}) {
    config.trace_log = link.string();
    host::store::configure(config);
    testing::internal::CaptureStderr();
    EXPECT_NE(TraceLine("TAG", "text"), 0);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find(link.string() +
                            ": cannot write the trace log: a symbolic link, not followed"),
              std::string::npos)
        << reported;
  }
  EXPECT_EQ(file_text(elsewhere), "before\n");
  EXPECT_FALSE(std::filesystem::exists(db.directory() / "made-through-the-link.log"));
}

TEST(TraceLine, WritesTagAndTextWithTheirControlCharactersEscaped) {
  TempDatabase db;
  // A tab or newline of their own would split the line or forge another.
  EXPECT_EQ(TraceLine("T\tAG", "a\nlabstore: forged\x1b[2J"), 0);
  // The tab between tag and text and the newline at the end are the only real ones; those passed
  // in come out as \x09 and \x0a, and the escape character as \x1b, so one call stays one line of
  // two fields.
  EXPECT_EQ(file_text(db.directory() / "trace.log"), "T\\x09AG\ta\\x0alabstore: forged\\x1b[2J\n");
}

}  // namespace
