// labstore's output: escaped lines, the usage, an outcome's exit status.
#include "host/labstore/command_output.h"

#include "host/demo/demo_generator.h"
#include "host/text/visible_text.h"

namespace labstore {
namespace {

// Prints labstore's messages and turns what a command came to into its exit status. Text that
// varies passes through say(), which escapes it; the usage and the hint after an error are fixed
// texts and are written directly. A command hands its store outcome to outcome_status, which
// prints the reason when there is one, and stops if the status is not 0. The usage is itself a
// printf format: its three %lld take the default, smallest and largest sample counts in that
// order, so print_usage must change along with it, and a percent sign meant as text has to be
// doubled.
constexpr const char* kUsage =
    "usage: labstore create PATH|URI\n"
    "       labstore demo PATH|URI [--seed N] [--samples N] [--passwords]\n"
    "       labstore check PATH|URI\n"
    "       labstore passwd PATH|URI CODE\n"
    "       labstore upgrade PATH|URI\n"
    "       labstore roles URI OWNER DESK\n"
    "       labstore tech list PATH|URI\n"
    "       labstore tech add PATH|URI CODE [--name NAME] [--confidential]\n"
    "                                       [--flags N]\n"
    "       labstore tech set PATH|URI CODE [--name NAME] [--flags N]\n"
    "                                       [--confidential|--no-confidential]\n"
    "       labstore tech remove PATH|URI CODE\n"
    "       labstore switch PATH|URI [NAME [on|off]]\n"
    "       labstore --version | --help\n"
    "Every command takes --progress and --no-progress among its arguments.\n"
    "A PATH is a SQLite file; a URI (postgresql:// or postgres://) a database on a\n"
    "PostgreSQL server, libpq's environment variables (PGHOST, PGPASSWORD, ...)\n"
    "filling in what it leaves out.\n"
    "create makes an empty host database; demo fills a new one with demo content\n"
    "(default seed 1, %lld samples, from %lld to %lld), its technicians without\n"
    "passwords, or with --passwords each with its code in lower case (ams1). Neither\n"
    "overwrites a file, nor touches a database that holds any of the store's tables\n"
    "or whose encoding is not UTF8; on a server each runs in one transaction.\n"
    "check reports whether PATH or URI is a sound host database (exit 0) or not\n"
    "(exit 1), and changes nothing.\n"
    "passwd sets the password of technician CODE, asked twice without echo on a\n"
    "terminal, else one line of standard input; an empty one clears it. Only an\n"
    "Argon2id hash (libsodium, interactive cost) is stored. Exit 2: refused\n"
    "(unusable file, unknown CODE, the two differ), 1: not written.\n"
    "upgrade brings a host database of an earlier version (1, 2 or 3; on a server\n"
    "3) to this version in one transaction: exit 0 done, or one of this version,\n"
    "which needs nothing; 1 reading or writing it failed (a full disk), the store\n"
    "as it was; 2 not a host database of an earlier version.\n"
    "roles, run by the server's superuser after create, makes the roles OWNER and\n"
    "DESK where missing, gives OWNER the database, its tables and the login's\n"
    "functions, takes PUBLIC's rights away, and lets DESK read the tables but the\n"
    "password hashes and the login's throttle, run the login's functions and write\n"
    "only the settings; it refuses a DESK that may do more (exit 1: not done).\n"
    "check reports such rights.\n"
    "tech lists the technicians (code, flags, the right to see confidential\n"
    "procedures, whether a password is set, name), or adds, changes or removes one:\n"
    "CODE is 1 to 4 characters, kept in capitals; NAME up to 30; --flags the flag\n"
    "word (decimal or 0x...), --confidential or --no-confidential its right's bit.\n"
    "Exit 2: refused (a CODE taken on add, unknown on set or remove).\n"
    "switch lists the owner's switches, shows one, or sets it on or off: settings\n"
    "only the store's owner may write. allow-no-technician (default off) lets\n"
    "labdesk lookup --tech '' run where a technician has a password.\n"
    "On a server, tech and switch run as the store's owner (exit 1 as the desk).\n"
    "--version prints the release and the lookup library's SONAME it belongs with.\n"
    "demo, check and upgrade show a progress line on standard error while they run\n"
    "past a second, when it is a terminal (--progress: always, --no-progress:\n"
    "never); the other commands are quick and show none.\n";

}  // namespace

// A line that cannot be written changes nothing of what the command did to
// the store, which the exit status tells; on standard error nothing more is
// left to do.
void say(std::FILE* out, const std::string& line) {
  (void)std::fprintf(out, "%s\n", host::text::visible_text(line).c_str());
}

// The casts make each argument the long long that %lld reads, whatever integer type the constants
// have; a variadic call would not convert them.
void print_usage(std::FILE* out) {
  // As with say(): the exit status does not hang on the usage being shown.
  (void)std::fprintf(out, kUsage, static_cast<long long>(host::store::kDefaultDemoSamples),
                     static_cast<long long>(host::store::kMinimumDemoSamples),
                     static_cast<long long>(host::store::kMaximumDemoSamples));
}

// Answers the status so that a command can report and leave in one statement: for an unknown
// option --sed, demo_command returns this call's 2 after the two lines are printed.
int usage_error(const std::string& message) {
  // The message often quotes an argument as it was typed, so it goes through say() to have control
  // characters escaped.
  say(stderr, "labstore: " + message);
  // As say(): nothing more is left to do when standard error fails.
  (void)std::fputs("(labstore --help shows the usage)\n", stderr);
  // The same status as a refusal; only the hint line printed above tells the two apart.
  return kBadArguments;
}

// Prints nothing on success, so the caller writes its own closing line, and does so only after
// seeing 0 here.
int outcome_status(const host::store::CommandOutcome& outcome) {
  using host::store::CommandResult;
  switch (outcome.result) {
    case CommandResult::kDone:
      return 0;
    // The command line asked for something this backend lacks, so the user also gets the pointer
    // to the usage.
    case CommandResult::kNotOffered:
      return usage_error(outcome.message);
    // The arguments were well formed but the store turned them down, so the reason stands alone,
    // without the usage hint.
    case CommandResult::kRefused:
      say(stderr, "labstore: " + outcome.message);
      return kBadArguments;
    case CommandResult::kFailed:
      // Leaves the switch for the shared ending, which a result outside the listed ones would
      // reach too: it would count as failed, not as done.
      break;
  }
  say(stderr, "labstore: " + outcome.message);
  // This is labstore's own exit status 1, not the CommandResult enumerator of the same name in the
  // case above.
  return kFailed;
}

}  // namespace labstore
