// Reading labdesk's arguments: every value is checked here, so the rest of
// the program never sees an argument it cannot use.
#include "host/labdesk/options.h"

#include <array>
#include <charconv>
#include <set>
#include <string>

#include "host/screen/key_names.h"
#include "labhost/configured_store.h"
#include "labhost/technician_code.h"
#include "lablookup.h"

namespace labdesk {
namespace {

// The whole text must be one number: from_chars takes no leading blank or plus sign, and stop must
// reach the end, so "12a" stops at the "a" and gives none. "4294967296" read as uint32_t is out of
// range and gives none too, and so does "-1", as an unsigned type takes no minus sign.
template <typename Number>
std::optional<Number> parse_number(std::string_view text, int base = 10) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// parse_tech pads to the store's code length while the operator record has a length of its own;
// the build stops if the two ever differ.
static_assert(host::store::kTechnicianCodeLength == LABLOOKUP_OPERATOR_TECH_CODE_LENGTH);

// 0 to 4 printable characters, matched as the login window matches what is
// typed: in capitals, blank-padded to the record's 4.
std::optional<std::string> parse_tech(std::string_view text) {
  return host::store::technician_code(text);
}

// Good for one parse: at_ only moves forward and seen_ only grows. parse() settles the mode and
// the kind, then option() takes one option at a time and hands what it does not know to
// lookup_option(). Each step answers "" or a message, and the first message ends the reading.
class Parser {
 public:
  explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  ParsedOptions parse() {
    ParsedOptions parsed;
    // The command counts only as the very first argument; after any option, "lookup" is refused as
    // an unexpected argument.
    if (!arguments_.empty() && arguments_[0] == "lookup") {
      parsed.options.scripted = true;
      // Help is looked for before the KIND, so "lookup --help" works without one. This return also
      // skips check_complete.
      if (arguments_.size() >= 2 && is_help(arguments_[1])) {
        parsed.options.help = true;
        return parsed;
      }
      // An option in the KIND's place, as in "lookup --tech AB", is answered with the list of
      // kinds, not as an unknown KIND named "--tech".
      if (arguments_.size() < 2 || arguments_[1].starts_with("-")) {
        parsed.error = "lookup needs a KIND: " + lookup_kind_names();
        return parsed;
      }
      const auto kind = lookup_kind_named(arguments_[1]);
      if (!kind) {
        parsed.error =
            "unknown lookup KIND '" + std::string(arguments_[1]) + "': " + lookup_kind_names();
        return parsed;
      }
      // The kind has to be set before the options are read, since lookup_argument judges each of
      // them against it. Reading then goes on at index 2, past "lookup" and KIND.
      parsed.options.kind = *kind;
      at_ = 2;
    }
    // option() takes at least one argument per call, so the loop ends; the message of the first
    // bad argument is the one reported.
    while (parsed.error.empty() && at_ < arguments_.size()) {
      parsed.error = option(parsed.options);
    }
    // Rules that join several options wait until all are read, so --exit-after-open may stand
    // before its --open.
    if (parsed.error.empty()) parsed.error = check_complete(parsed.options);
    return parsed;
  }

 private:
  static bool is_help(std::string_view option) { return option == "--help" || option == "-h"; }

  // "" and the value after the current option, or a message.
  std::string value_of(std::string_view option, std::string_view& value) {
    // at_ is already past the option here. The next argument is taken whatever it looks like:
    // "--text --screen" sets the text to "--screen" and turns no screen printing on.
    if (at_ >= arguments_.size()) return std::string(option) + " needs a value";
    value = arguments_[at_++];
    return "";
  }

  // A lookup argument of a kind that does not take it is refused, and so is
  // one given before the kind is known.
  std::string lookup_argument(const Options& options, LookupArgument argument) {
    const std::string option(argument_option(argument));
    // On the desk, open is set only when --open has been read, so "--patient 5 --open KIND" is
    // refused and the reverse order is not. Without this check the argument would be judged
    // against the default kind in Options.
    if (!options.scripted && !options.open) {
      return option + " belongs to 'labdesk lookup KIND' or follows --open KIND";
    }
    const LookupKindRow& kind = lookup_kind(options.kind);
    // takes is a set of bits, one for each LookupArgument the kind accepts.
    if ((kind.takes & argument) == 0) {
      return option + " does not apply to the " + std::string(kind.name) + " lookup";
    }
    return "";
  }

  // Takes the argument at at_, and its value if it has one, and stores the result in options. The
  // mode checks on scripted hold in any order of options, because parse() sets that flag before
  // the first call.
  std::string option(Options& options) {
    const std::string_view option = arguments_[at_++];
    std::string_view value;
    // A URI given without --db is shown as any would be: without its password.
    if (!option.starts_with("-"))
      return "unexpected argument '" + host::store::shown_database_text(option) + "'";
    // Only option names go into the set, never their values, and they are compared as written:
    // "--db a --db b" is refused, while "-h --help" passes as two different names.
    if (!seen_.insert(option).second) return std::string(option) + " is given twice";

    // Help does not end the reading: the arguments after it are still checked, so "--help --bogus"
    // is an error.
    if (is_help(option)) {
      options.help = true;
      return "";
    }
    if (option == "--version") {
      options.version = true;
      return "";
    }
    if (option == "--db" || option == "--library") {
      if (auto error = value_of(option, value); !error.empty()) return error;
      // An empty path is refused because "" in Options already means that none was given, which
      // selects the demo database or the library search.
      if (value.empty()) return std::string(option) + " needs a path";
      (option == "--db" ? options.database : options.library) = std::string(value);
      return "";
    }
    if (option == "--context") {
      if (auto error = value_of(option, value); !error.empty()) return error;
      options.context = host::store::read_context_id(value);
      if (!options.context)
        return "--context: not a 32-bit hexadecimal number: " + std::string(value);
      return "";
    }
    if (option == "--tech") {
      if (auto error = value_of(option, value); !error.empty()) return error;
      // An empty value becomes four blanks, which is a code that was given; a tech without a value
      // means --tech was absent. check_technician relies on that difference.
      options.tech = parse_tech(value);
      if (!options.tech)
        return "--tech: a code of up to 4 printable characters: " + std::string(value);
      return "";
    }
    if (option == "--password-stdin") {
      if (!options.scripted) return "--password-stdin belongs to 'labdesk lookup KIND'";
      options.password_stdin = true;
      return "";
    }
    if (option == "--no-mouse") {
      if (options.scripted) return "--no-mouse belongs to the interactive desk";
      options.mouse = false;
      return "";
    }
    if (option == "--open" || option == "--exit-after-open") {
      if (options.scripted) return std::string(option) + " belongs to the interactive desk";
      // Whether --open was given as well is left to check_complete, since it may still follow.
      if (option == "--exit-after-open") {
        options.exit_after_open = true;
        return "";
      }
      if (auto error = value_of(option, value); !error.empty()) return error;
      const auto kind = lookup_kind_named(value);
      if (!kind) return "--open: unknown KIND '" + std::string(value) + "': " + lookup_kind_names();
      // Kind and open change together, and only once the name is known; from here on
      // lookup_argument accepts the arguments of this kind.
      options.kind = *kind;
      options.open = true;
      return "";
    }
    if (option == "--keys" || option == "--screen") {
      if (!options.scripted) return std::string(option) + " belongs to 'labdesk lookup KIND'";
      if (option == "--screen") {
        options.screen = true;
        return "";
      }
      if (auto error = value_of(option, value); !error.empty()) return error;
      // keys_from_list puts the entry it could not read here, for the message; the keys are stored
      // only when the whole list was read.
      std::string unknown;
      auto keys = host::screen::keys_from_list(value, unknown);
      if (!keys)
        return "--keys: unknown key '" + unknown + "'; keys are " + host::screen::key_name_list() +
               " or one printable character";
      options.keys = std::move(*keys);
      return "";
    }
    return lookup_option(options, option);
  }

  // Each branch asks whether the kind takes the argument before reading its value. A --patient at
  // the end of the line, for a kind without patients, is thus told that it does not apply, not
  // that its value is missing.
  std::string lookup_option(Options& options, std::string_view option) {
    LookupArguments& lookup = options.lookup;
    std::string_view value;
    if (option == "--text") {
      if (auto error = lookup_argument(options, kTextArgument); !error.empty()) return error;
      if (auto error = value_of(option, value); !error.empty()) return error;
      lookup.text = std::string(value);
      // Keeps --text '' apart from no --text at all, which the empty string alone could not do.
      lookup.text_given = true;
      return "";
    }
    if (option == "--search-first" || option == "--include-marked") {
      const bool search = option == "--search-first";
      if (auto error =
              lookup_argument(options, search ? kSearchFirstArgument : kIncludeMarkedArgument);
          !error.empty()) {
        return error;
      }
      (search ? lookup.search_first : lookup.include_marked) = true;
      return "";
    }
    if (option == "--patient" || option == "--selector") {
      const bool patient = option == "--patient";
      if (auto error = lookup_argument(options, patient ? kPatientArgument : kSelectorArgument);
          !error.empty()) {
        return error;
      }
      if (auto error = value_of(option, value); !error.empty()) return error;
      // Both options take the full unsigned 32-bit range; 0 is a usable selector but not a usable
      // patient.
      const auto number = parse_number<uint32_t>(value);
      // A patient's unique id is never 0, which names none.
      if (patient && (!number || *number == 0)) {
        return "--patient: a patient's unique id, 1 to 4294967295, not " + std::string(value);
      }
      // Only --selector can get here without a number, as the check above has already returned for
      // --patient.
      if (!number) {
        return std::string(option) + ": not a number from 0 to 4294967295: " + std::string(value);
      }
      (patient ? lookup.patient : lookup.selector) = *number;
      return "";
    }
    if (option == "--mode") {
      if (auto error = lookup_argument(options, kModeArgument); !error.empty()) return error;
      if (auto error = value_of(option, value); !error.empty()) return error;
      // Signed, so unlike the two options above it reads a minus sign.
      const auto number = parse_number<int32_t>(value);
      if (!number) return "--mode: not a 32-bit number: " + std::string(value);
      lookup.mode = *number;
      return "";
    }
    return "unknown option " + std::string(option);
  }

  // Runs once every argument has been read without error. Help and version waive all of it, so
  // "--version" needs neither a technician nor a patient.
  static std::string check_complete(const Options& options) {
    if (options.help || options.version) return "";
    if (options.exit_after_open && !options.open) return "--exit-after-open needs --open KIND";
    if (options.scripted || options.open) {
      const LookupKindRow& kind = lookup_kind(options.kind);
      // A patient of 0 can stand for "not given" here because lookup_option refuses a typed 0.
      if ((kind.needs & kPatientArgument) != 0 && options.lookup.patient == 0) {
        return "the " + std::string(kind.name) + " lookup needs --patient UNIQUE";
      }
    }
    return check_technician(options);
  }

  // No technician exists only in the scripted mode, and only when asked for.
  static std::string check_technician(const Options& options) {
    // True only for a code that was given and is all blanks: "AB  " has a character at 0 and is a
    // technician, and an absent --tech is not "no technician" either.
    const bool no_technician =
        options.tech && options.tech->find_first_not_of(' ') == std::string::npos;
    // Absence is an error in the scripted mode only; the desk asks in its login window instead.
    if (options.scripted && !options.tech) {
      return "labdesk lookup needs --tech CODE, the technician it runs as (--tech '' for none)";
    }
    if (!options.scripted && no_technician) {
      return "--tech '': the desk always runs as a technician of the file; no technician "
             "belongs to 'labdesk lookup KIND'";
    }
    // --password-stdin is accepted in the scripted mode alone, so a missing tech has already been
    // answered above and only the blank code is left to refuse.
    if (options.password_stdin && no_technician) {
      return "--password-stdin needs the --tech CODE whose password it is";
    }
    return "";
  }

  // Views of the caller's arguments, as are the names in seen_; the texts must outlive the Parser.
  std::span<const std::string_view> arguments_;
  // The index of the next argument not yet taken.
  std::size_t at_ = 0;
  std::set<std::string_view> seen_;
};

}  // namespace

// A new Parser for each call, since one parse uses up its position and its set of names.
ParsedOptions parse_options(std::span<const std::string_view> arguments) {
  return Parser(arguments).parse();
}

namespace {

// After "usage: labdesk " or as many blanks.
std::string lookup_synopsis() {
  // The first line has no indent because the caller has already written 15 characters, "usage:
  // labdesk " or blanks. With the 12 of "lookup KIND " that makes 27, the column where the
  // continuation lines start, and the 27 passed on for the kinds' arguments.
  return "lookup KIND --tech CODE [--password-stdin] [--db PATH]\n"
         "                           [--context HEX] [--library PATH]\n" +
         lookup_argument_synopsis(27, 80) +
         "                           [--keys \"KEY KEY ...\"] [--screen]\n";
}

// Shared by both usage texts. The rows of the kinds come from lookup_kind_help_rows(), while the
// notes on each option below them are written out here and must be kept in step with the parser.
std::string lookup_help() {
  return "'labdesk lookup' runs one lookup on a virtual 80x25 screen, pressing the\n"
         "--keys, and prints 'result N' (the chosen unique id, 0 for none) last.\n"
         "\n"
         "KIND and its own options:\n" +
         lookup_kind_help_rows() +
         "--text: what was typed (without it, nothing was: the list starts at the\n"
         "     remembered choice). --search-first: the record with that ID at once,\n"
         "     else the list. --include-marked: marked samples in the list.\n"
         "--patient: the patient's unique id, 1 to 4294967295.\n"
         "--selector: 1 leaves marked samples out, 0 offers them all.\n"
         "--mode: 0 the list of the patient's samples; 1 the same, but a patient with\n"
         "     exactly one sample gives it at once, without a list; 2 the list with a\n"
         "     new-sample line first (result 4294967295), also with no samples.\n"
         "KEY: Up Down PgUp PgDn Home End Left Right Enter Esc Bksp Ins Del Sel2,\n"
         "     or one printable character. --screen prints the screen as it stood\n"
         "     when the lookup last waited for a key.\n"
         "--tech: the technician the lookup runs as, a code of the file (in either\n"
         "     case); --tech '' runs it as no technician, on a store where no\n"
         "     technician has a password or whose owner switched\n"
         "     allow-no-technician on. A code that needs a password (any code but\n"
         "     that of a technician without one) takes --password-stdin, which\n"
         "     reads it as one line of standard input, checked by the store and\n"
         "     counted against the code's throttle.\n"
         "Exit status 0, also when nothing was chosen; 2: unusable arguments,\n"
         "database or library, a login refused or held back.\n";
}

}  // namespace

const char* usage_text() {
  // Static, so the text is built once, on the first call, and the pointer returned stays valid
  // after the function ends; the caller must not free it.
  static const std::string text =
      std::string(
          "usage: labdesk [--db PATH] [--tech CODE] [--context HEX] [--library PATH]\n"
          "               [--no-mouse] [--open KIND [KIND's options] [--exit-after-open]]\n"
          "       labdesk ") +
      lookup_synopsis() +
      "       labdesk --version | --help\n"
      "\n"
      "Without a command, labdesk is the data-entry desk in this terminal.\n"
      "--open KIND opens that lookup on the desk at its start (its options follow\n"
      "it); the desk goes on once it closes, or ends with --exit-after-open.\n"
      "The desk takes the mouse where the terminal reports it (the wheel scrolls,\n"
      "a click moves there, a click on the current line chooses it); --no-mouse\n"
      "leaves the mouse to the terminal, for its own selection.\n"
      "\n"
      "--db: the host database (else LABDESK_DB, else the demo database in\n"
      "$XDG_DATA_HOME/labdesk/demo.db, made on first use). --context: the working\n"
      "context in hexadecimal (else LABDESK_CONTEXT).\n"
      "--library: the lookup library to load. Without it, labdesk loads the build's\n"
      "library when it runs in its build tree, else the one installed in the library\n"
      "folder beside its bin/, else liblablookup.so.0 by the dynamic loader's search.\n"
      "--version: the release and the lookup library labdesk would load.\n"
      "--tech: the technician, a code of the file (in either case). The desk asks\n"
      "for one in its login window when it is not given, and for the password of\n"
      "any code but that of a technician without one (after three failures in a\n"
      "row a code waits 2 s before its next check, then 4 s, 8 s ... up to 60 s,\n"
      "on every terminal).\n"
      "\n" +
      lookup_help();
  return text.c_str();
}

const char* lookup_usage_text() {
  // Kept static for the same reason as in usage_text().
  static const std::string text = "usage: labdesk " + lookup_synopsis() + "\n" + lookup_help();
  return text.c_str();
}

}  // namespace labdesk
