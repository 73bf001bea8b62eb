// A URI's password through every output path of the programs: labstore's
// commands failing, labdesk's scripted screen and its failed settings write
// (standard error and the trace log), a connect that fails, --version, the
// kit's lines, and the desk on a terminal (its form, header and message
// line, every byte drawn). The password is written each way a URI takes
// one, plain and percent-encoded; no byte of any output may hold it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/demo/demo_generator.h"
#include "kit_run.h"
#include "pg_connection.h"
#include "program_run.h"
#include "scratch_directory.h"
#include "shared_cluster.h"
#include "throwaway_database.h"

namespace {

namespace fs = std::filesystem;
using test_support::Program;
using test_support::ProgramOutcome;

constexpr const char* kPassword = "Zq7PASSWORDxK";
constexpr const char* kEncoded = "Zq7%50ASSWORDxK";  // the same, as a URI may spell it

// The cluster's connection settings (host=...&port=...&user=...).
std::string cluster_settings() {
  const std::string& uri = pgtest::shared_cluster_uri();
  return uri.substr(uri.find('?') + 1);
}

// The ways a URI carries a password, each naming `database` on the cluster.
struct Spelling {
  const char* name;
  std::string (*uri)(const std::string& database);
};
const Spelling kSpellings[] = {
    {"user part",
     [](const std::string& db) {
       return "postgresql://:" + std::string(kPassword) + "@/" + db + "?" + cluster_settings();
     }},
    {"user part, percent-encoded",
     [](const std::string& db) {
       return "postgresql://:" + std::string(kEncoded) + "@/" + db + "?" + cluster_settings();
     }},
    {"query",
     [](const std::string& db) {
       return "postgresql:///" + db + "?" + cluster_settings() + "&password=" + kPassword;
     }},
    {"query, keyword and value percent-encoded",
     [](const std::string& db) {
       return "postgres:///" + db + "?%70assword=" + kEncoded + "&" + cluster_settings();
     }},
};

// URIs no connect gets past, each holding the password where libpq or a
// reader would quote it: a token libpq cannot decode, a host left open
// (libpq quotes the whole URI), several hosts none of which is there, a "?"
// or a second "@" in the user part (libpq would take a part of the password
// for the user or a host).
std::vector<std::string> failing_uris(const std::string& db) {
  const std::string settings = "?" + cluster_settings();
  const std::string password = kPassword;
  return {
      "postgresql://:" + password + "%zz@/" + db + settings,
      "postgresql:///" + db + settings + "&password=" + password + "%zz",
      "postgresql://u:" + password + "@[::1/" + db,
      "postgresql://u:" + password + "@%2Fnowhere%2Fa:1,%2Fnowhere%2Fb:2/" + db,
      "postgresql://u:" + password + "?x@/" + db + settings,
      "postgresql://u:ab@" + password + "@/" + db + settings,
  };
}

struct OutputPath {
  std::string name;
  Program program;
  std::string says;  // a text of its output that shows the path was taken
};

// `arguments` (the program first) in `folder`, with the host's variables
// only as `settings` give them and the data directory in `folder`.
Program program_in(const fs::path& folder, std::vector<std::string> arguments,
                   std::vector<std::string> settings = {}, std::string input = "") {
  Program program;
  program.arguments = std::move(arguments);
  program.folder = folder;
  program.environment.unset = {"LABDESK_*"};
  program.environment.set = {"XDG_DATA_HOME=" + (folder / "data").string()};
  program.environment.set.insert(program.environment.set.end(), settings.begin(), settings.end());
  program.input = std::move(input);
  return program;
}

// Where the bytes a run wrote hold the password; "" when nowhere.
std::string password_in(const std::string& output, const std::string& bytes) {
  for (const char* spelling : {kPassword, kEncoded}) {
    if (bytes.find(spelling) != std::string::npos) return output + " shows " + spelling;
  }
  return "";
}

class PasswordOutputTest : public pgtest::PostgresqlTest {
 protected:
  // A demo store whose remembered choices the server refuses, in words
  // that quote the password as a server's reason could quote any text; and
  // a database without a store.
  void SetUp() override {
    pgtest::PostgresqlTest::SetUp();
    if (IsSkipped()) return;
    const std::string error =
        host::store::generate_demo_database(store_.uri(), {.seed = 3, .samples = 500});
    ASSERT_EQ(error, "");
    pgtest::Connection(store_.uri())
        .exec(std::string(R"sql(
        CREATE FUNCTION refuse_remembering() RETURNS trigger LANGUAGE plpgsql AS $refuse$
        BEGIN
          IF NEW.key LIKE 'L\_%' THEN RAISE EXCEPTION 'refused for )sql") +
              kPassword + R"sql('; END IF;
          RETURN NEW;
        END $refuse$;
        CREATE TRIGGER refuse_remembering BEFORE INSERT OR UPDATE ON setting
          FOR EACH ROW EXECUTE FUNCTION refuse_remembering();
        )sql");
  }

  pgtest::ThrowawayDatabase store_;
  pgtest::ThrowawayDatabase empty_;
  store_test::ScratchDirectory folder_;
};

TEST_F(PasswordOutputTest, NoProgramShowsIt) {
  const fs::path folder = folder_.path();
  const std::string trace = (folder / "trace.log").string();
  std::vector<OutputPath> runs;
  for (const Spelling& spelling : kSpellings) {
    const std::string store = spelling.uri(store_.name());
    const std::string empty = spelling.uri(empty_.name());
    const std::string how = std::string(" (") + spelling.name + ")";
    const std::vector<std::string> lookup = {LABDESK_PROGRAM, "lookup",  "sample", "--db",
                                             store,           "--tech",  "",       "--keys",
                                             "Enter",         "--screen"};
    for (const OutputPath& run : std::vector<OutputPath>{
             {"labstore create on a store", program_in(folder, {LABSTORE_COMMAND, "create", store}),
              "holds the store's tables"},
             {"labstore demo on a store",
              program_in(folder, {LABSTORE_COMMAND, "demo", store, "--samples", "500"}),
              "holds the store's tables"},
             {"labstore check of no store", program_in(folder, {LABSTORE_COMMAND, "check", empty}),
              "none of the store's tables"},
             {"labstore upgrade of no store",
              program_in(folder, {LABSTORE_COMMAND, "upgrade", empty}), "no table schema_version"},
             {"labstore passwd of no technician",
              program_in(folder, {LABSTORE_COMMAND, "passwd", store, "NOPE"}, {}, "x\n"),
              "no technician has the code"},
             {"labstore roles of a superuser desk",
              program_in(folder, {LABSTORE_COMMAND, "roles", store, "lab_owner", "postgres"}),
              "may do more than a desk"},
             {"labstore given the URI for a command", program_in(folder, {LABSTORE_COMMAND, store}),
              "unknown command"},
             {"labstore --version", program_in(folder, {LABSTORE_COMMAND, "--version"}),
              "labstore "},
             {"labdesk's scripted screen and its settings write", program_in(folder, lookup),
              "not remembered"},
             {"labdesk's settings write in the trace log",
              program_in(folder,
                         {LABDESK_PROGRAM, "lookup", "sample", "--tech", "", "--keys", "Enter"},
                         {"LABDESK_DB=" + store, "LABDESK_TRACE=" + trace}),
              "cannot write the setting"},
             {"labdesk given the URI without --db",
              program_in(folder, {LABDESK_PROGRAM, "lookup", "sample", store}),
              "unexpected argument"},
             {"labdesk --version",
              program_in(folder, {LABDESK_PROGRAM, "--version"}, {"LABDESK_DB=" + store}),
              "labdesk "},
             {"the kit on the store",
              hostcheck_test::kit_program(store, hostcheck_test::stand_in_libraries()),
              "GetFilePath"},
         }) {
      runs.push_back({run.name + how, run.program, run.says});
    }
  }
  for (const std::string& uri : failing_uris(store_.name())) {
    runs.push_back({"labstore check of " + uri,
                    program_in(folder, {LABSTORE_COMMAND, "check", uri}), "cannot connect"});
    runs.push_back({"labdesk lookup on " + uri,
                    program_in(folder, {LABDESK_PROGRAM, "lookup", "sample", "--db", uri, "--tech",
                                        "", "--keys", "Enter"}),
                    "cannot connect"});
    runs.push_back({"the kit on " + uri,
                    hostcheck_test::kit_program(uri, hostcheck_test::stand_in_libraries()),
                    "cannot connect"});
  }

  for (const OutputPath& run : runs) {
    SCOPED_TRACE(run.name);
    std::error_code ignored;
    fs::remove(trace, ignored);
    const ProgramOutcome outcome = test_support::run_program(run.program);
    ASSERT_EQ(outcome.failure, "");
    const std::string traced = fs::exists(trace) ? store_test::file_bytes(trace) : "";
    EXPECT_NE((outcome.out + outcome.err + traced).find(run.says), std::string::npos)
        << outcome.out << outcome.err << traced;
    for (const std::string& fault :
         {password_in("standard output", outcome.out), password_in("standard error", outcome.err),
          password_in("the trace log", traced)}) {
      EXPECT_EQ(fault, "") << outcome.out << outcome.err << traced;
    }
  }
}

// A tmux server of the test's own, its panes 80x25.
class Tmux {
 public:
  Tmux() : socket_("password-output-" + std::to_string(getpid())) {}
  ~Tmux() { run({"kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  ProgramOutcome run(const std::vector<std::string>& arguments) const {
    Program tmux;
    tmux.arguments = {"tmux", "-L", socket_, "-f", "/dev/null"};
    tmux.arguments.insert(tmux.arguments.end(), arguments.begin(), arguments.end());
    tmux.time_limit = std::chrono::seconds(20);
    return test_support::run_program(tmux);
  }
  std::string pane(const std::string& session) const {
    return run({"capture-pane", "-p", "-t", session}).out;
  }
  // Whether the pane shows `text` within a generous time: never a measure
  // of speed.
  bool shows(const std::string& session, const std::string& text) const {
    for (int tries = 0; tries < 400; ++tries) {
      if (pane(session).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool has_session(const std::string& session) const {
    return run({"has-session", "-t", session}).status == 0;
  }

 private:
  std::string socket_;
};

// The desk on a terminal: its login window and form with the Database line,
// the header once logged in, and the message line when the choice it
// remembers is refused, every byte it draws copied from the start.
TEST_F(PasswordOutputTest, TheDeskOnATerminalDrawsItNowhere) {
  const Tmux tmux;
  if (!tmux.run({"-V"}).failure.empty()) GTEST_SKIP() << "tmux is not installed";
  const char* path = std::getenv("PATH");
  int n = 0;
  for (const Spelling& spelling : kSpellings) {
    SCOPED_TRACE(spelling.name);
    const std::string session = "desk" + std::to_string(++n);
    const std::string drawn = (folder_.path() / (session + ".bytes")).string();
    // A shell waits for the first key, so that the copy of the pane's
    // bytes is in place before the desk draws anything.
    ASSERT_EQ(tmux.run({"new-session",
                        "-d",
                        "-s",
                        session,
                        "-x",
                        "80",
                        "-y",
                        "25",
                        "env",
                        "-i",
                        std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin"),
                        "TERM=screen",
                        "XDG_DATA_HOME=" + (folder_.path() / "data").string(),
                        "sh",
                        "-c",
                        "read go && exec \"$@\"",
                        "sh",
                        LABDESK_PROGRAM,
                        "--db",
                        spelling.uri(store_.name()),
                        "--context",
                        "2F"})
                  .status,
              0);
    ASSERT_EQ(tmux.run({"pipe-pane", "-t", session, "cat >> '" + drawn + "'"}).status, 0);
    tmux.run({"send-keys", "-t", session, "Enter"});
    EXPECT_TRUE(tmux.shows(session, "Technician login")) << tmux.pane(session);
    const std::string login = tmux.pane(session);
    tmux.run({"send-keys", "-t", session, "-l", "ams1"});
    tmux.run({"send-keys", "-t", session, "Enter"});
    EXPECT_TRUE(tmux.shows(session, "AMS1 Anna M. Schulz")) << tmux.pane(session);
    tmux.run({"send-keys", "-t", session, "F2"});
    EXPECT_TRUE(tmux.shows(session, "Select Sample")) << tmux.pane(session);
    tmux.run({"send-keys", "-t", session, "Enter"});
    EXPECT_TRUE(tmux.shows(session, "not remembered")) << tmux.pane(session);
    const std::string form = tmux.pane(session);
    tmux.run({"send-keys", "-t", session, "F10"});
    for (int tries = 0; tries < 400 && tmux.has_session(session); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(tmux.has_session(session)) << "the desk did not end: " << tmux.pane(session);

    EXPECT_NE(login.find("Database  postgres"), std::string::npos) << login;
    for (const std::string& fault :
         {password_in("the login's screen", login), password_in("the form's screen", form),
          password_in("the bytes drawn", store_test::file_bytes(drawn))}) {
      EXPECT_EQ(fault, "") << login << form;
    }
  }
}

}  // namespace
