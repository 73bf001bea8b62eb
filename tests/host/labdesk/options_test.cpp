// labdesk's command line: what each lookup kind takes, the values it checks,
// and the clear refusals that make the program exit with status 2.
#include "host/labdesk/options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace labdesk {
namespace {

// Turns lists of command-line words into ParsedOptions and checks the fields or the refusal that
// comes back. The tests go through this helper, which takes the vector by value so that a braced
// list can stand at the call. An empty error means the line was accepted; otherwise its text is
// matched by a fragment, so the wording around the fragment may change. One test takes its cases
// from the parser's own tables of kinds and arguments, the others spell theirs out. The tests
// share no state and may run in any order.
ParsedOptions parse(std::vector<std::string_view> arguments) {
  return parse_options(arguments);
}

TEST(Options, TheInteractiveDeskTakesTheSessionOptions) {
  const ParsedOptions parsed = parse(
      {"--db", "/tmp/lab.db", "--tech", "BK", "--context", "0x1a2b3c4d", "--library", "x.so"});
  // An ASSERT, because after a refusal the field checks below would only pile up failures that
  // hide the error text.
  ASSERT_EQ(parsed.error, "");
  EXPECT_FALSE(parsed.options.scripted);
  EXPECT_EQ(parsed.options.database, "/tmp/lab.db");
  EXPECT_EQ(parsed.options.tech, "BK  ");  // padded to the record's 4
  EXPECT_EQ(parsed.options.context, 0x1A2B3C4Du);
  EXPECT_EQ(parsed.options.library, "x.so");
  EXPECT_TRUE(parsed.options.mouse);
  // Absent and empty differ: without --tech the field is nullopt, while a given empty code becomes
  // four blanks, as the next test shows.
  EXPECT_EQ(parse({}).options.tech, std::nullopt) << "no --tech: the desk asks";
  EXPECT_FALSE(parse({"--no-mouse"}).options.mouse);
}

TEST(Options, EachKindWithItsArguments) {
  ParsedOptions parsed =
      parse({"lookup", "sample", "--text", "S26", "--search-first", "--include-marked", "--keys",
             "Down  pgdn Enter x", "--screen", "--tech", "ANNA", "--password-stdin"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.scripted);
  EXPECT_EQ(parsed.options.kind, LookupKind::kSample);
  EXPECT_EQ(parsed.options.lookup.text, "S26");
  // The flag is kept beside the text because the text alone cannot tell an empty --text from a
  // missing one.
  EXPECT_TRUE(parsed.options.lookup.text_given);
  EXPECT_TRUE(parsed.options.lookup.search_first);
  EXPECT_TRUE(parsed.options.lookup.include_marked);
  EXPECT_TRUE(parsed.options.screen);
  // Three rules in one string: the double space yields no empty key, pgdn is known in lower case
  // too, and a lone character such as x stands for itself.
  EXPECT_EQ(parsed.options.keys, (std::vector<TsKey>{TS_KEY_DOWN, TS_KEY_PGDN, TS_KEY_ENTER, 'x'}));
  EXPECT_EQ(parsed.options.tech, "ANNA");
  EXPECT_TRUE(parsed.options.password_stdin);

  parsed = parse({"lookup", "patient-sample", "--patient", "4294967295", "--selector", "1",
                  "--mode", "-1", "--tech", "", "--keys",
                  "Up Down PgUp PgDn Home End Left Right "
                  "Enter Esc Bksp Ins Del Sel2"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.kind, LookupKind::kPatientSample);
  // The largest 32-bit unsigned value, so reading the id through a signed 32-bit type would fail
  // here.
  EXPECT_EQ(parsed.options.lookup.patient, 4294967295u);
  EXPECT_EQ(parsed.options.lookup.selector, 1u);
  // The value starts with a dash and must still be taken as the value of --mode, not as an option;
  // it also shows that the mode is signed.
  EXPECT_EQ(parsed.options.lookup.mode, -1);
  EXPECT_EQ(parsed.options.tech, "    ") << "an empty code is no technician";
  EXPECT_EQ(parsed.options.keys,
            (std::vector<TsKey>{TS_KEY_UP, TS_KEY_DOWN, TS_KEY_PGUP, TS_KEY_PGDN, TS_KEY_HOME,
                                TS_KEY_END, TS_KEY_LEFT, TS_KEY_RIGHT, TS_KEY_ENTER, TS_KEY_ESCAPE,
                                TS_KEY_BACKSPACE, TS_KEY_INSERT, TS_KEY_DELETE, TS_KEY_SELECT2}));

  // std::pair deduces const char* for the names, which gives the three pairs one type and lets the
  // loop run over a braced list.
  for (const auto& [name, kind] : {std::pair{"patient-name", LookupKind::kPatientName},
                                   std::pair{"patient-pid", LookupKind::kPatientPid},
                                   std::pair{"visit", LookupKind::kVisit}}) {
    parsed = parse({"lookup", name, "--patient", "3", "--tech", ""});
    if (kind == LookupKind::kVisit) {
      EXPECT_EQ(parsed.error, "") << name;
      EXPECT_EQ(parsed.options.kind, kind);
    } else {
      EXPECT_NE(parsed.error, "") << name << " takes no --patient";
    }
  }
  // Four blanks are accepted in a scripted lookup just as "" is; the interactive desk refuses
  // both.
  parsed = parse({"lookup", "patient-name", "--text", "", "--tech", "    "});
  EXPECT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.lookup.text_given) << "an empty text is a text, not none";
}

// The parser follows the table of kinds: each kind takes the arguments its
// row names, scripted and after --open, and is refused every other one.
TEST(Options, EachKindTakesTheArgumentsOfItsRowAndNoOthers) {
  // Crosses kinds, arguments and both ways of starting a lookup, so a row added to either table is
  // tested without a change here.
  for (const LookupKindRow& kind : lookup_kinds()) {
    for (const ArgumentOption& argument : lookup_argument_options()) {
      for (const bool scripted : {true, false}) {
        std::vector<std::string_view> arguments;
        if (scripted) {
          arguments = {"lookup", kind.name, "--tech", ""};
        } else {
          // No --tech here: the desk may be started without one, and the empty code that serves
          // the scripted line would be refused.
          arguments = {"--open", kind.name};
        }
        arguments.push_back(argument.option);
        // An option with an empty value name is a flag and gets no value. The others get "1",
        // which has to be good for a text and a number alike; "0" would fail as a patient id.
        if (!argument.value.empty()) arguments.push_back("1");
        // Kinds that need a patient get one, or an argument they do take would still end in the
        // "needs --patient" refusal. When --patient is itself the argument under test it is
        // already on the line and must not come twice. For visit with --text the scripted line is:
        // lookup visit --tech "" --text 1 --patient 1.
        if ((kind.needs & kPatientArgument) != 0 && argument.argument != kPatientArgument) {
          arguments.insert(arguments.end(), {"--patient", "1"});
        }
        const ParsedOptions parsed = parse(arguments);
        SCOPED_TRACE(std::string(kind.name) + " " + std::string(argument.option) +
                     (scripted ? " scripted" : " after --open"));
        // takes is a set of bits, one argument being tested against it at a time.
        if ((kind.takes & argument.argument) != 0) {
          EXPECT_EQ(parsed.error, "");
        } else {
          // The kind's name is part of the match, so a refusal for some other reason does not pass
          // as this one.
          EXPECT_NE(parsed.error.find(" does not apply to the " + std::string(kind.name)),
                    std::string::npos)
              << parsed.error;
        }
      }
    }
  }
}

TEST(Options, TheDeskOpensOneLookupAtItsStart) {
  ParsedOptions parsed =
      parse({"--open", "sample", "--text", "S260000213", "--tech", "AMS1", "--search-first"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_FALSE(parsed.options.scripted) << "still the desk on the terminal";
  EXPECT_TRUE(parsed.options.open);
  EXPECT_FALSE(parsed.options.exit_after_open);
  EXPECT_EQ(parsed.options.kind, LookupKind::kSample);
  EXPECT_EQ(parsed.options.lookup.text, "S260000213");
  EXPECT_TRUE(parsed.options.lookup.search_first);

  // No --tech is given, and that is no error: the desk asks for the code itself.
  parsed =
      parse({"--exit-after-open", "--open", "patient-sample", "--patient", "7", "--mode", "2"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.exit_after_open) << "it may come before --open";
  EXPECT_EQ(parsed.options.kind, LookupKind::kPatientSample);
  EXPECT_EQ(parsed.options.lookup.patient, 7u);
  EXPECT_EQ(parsed.options.lookup.mode, 2);
}

TEST(Options, UnusableArgumentsAreRefusedWithTheirReason) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* reason;  // a part of the message
  };
  // Some rows are wrong in two ways and so also fix which refusal wins: "lookup visit" lacks both
  // --tech and --patient and is told of --patient. The numeric rows sit one past the limit:
  // 4294967296 is 2^32, too large for an unsigned id or selector, and 2147483648 is 2^31, too
  // large for a signed mode. 1A2B3C4D5 has nine hexadecimal digits where 32 bits hold eight.
  const Case cases[] = {
      {{"lookup"}, "needs a KIND"},
      {{"lookup", "--db", "x"}, "needs a KIND"},
      {{"lookup", "samples"}, "unknown lookup KIND 'samples'"},
      {{"frobnicate"}, "unexpected argument 'frobnicate'"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--db"}, "--db needs a value"},
      {{"--db", ""}, "--db needs a path"},
      {{"--db", "a", "--db", "b"}, "given twice"},
      {{"--context", "1A2B3C4D5"}, "not a 32-bit hexadecimal"},
      {{"--context", "xyz"}, "not a 32-bit hexadecimal"},
      {{"--context", "0x"}, "not a 32-bit hexadecimal"},
      {{"--tech", "ABCDE"}, "up to 4 printable"},
      {{"--tech", "A\tB"}, "up to 4 printable"},
      // No technician only in the scripted mode, and only when asked for.
      {{"lookup", "sample"}, "labdesk lookup needs --tech CODE"},
      {{"lookup", "visit", "--patient", "1"}, "labdesk lookup needs --tech CODE"},
      {{"--tech", ""}, "the desk always runs as a technician of the file"},
      {{"--tech", "    "}, "the desk always runs as a technician of the file"},
      {{"--password-stdin", "--tech", "ANNA"}, "belongs to 'labdesk lookup KIND'"},
      {{"lookup", "sample", "--tech", "", "--password-stdin"}, "needs the --tech CODE"},
      {{"--keys", "Enter"}, "belongs to 'labdesk lookup KIND'"},
      {{"--screen"}, "belongs to 'labdesk lookup KIND'"},
      {{"--text", "x"}, "belongs to 'labdesk lookup KIND'"},
      {{"--text", "x", "--open", "sample"}, "follows --open KIND"},
      {{"--open"}, "--open needs a value"},
      {{"--open", "samples"}, "--open: unknown KIND 'samples'"},
      {{"--open", "sample", "--open", "visit"}, "given twice"},
      {{"--open", "sample", "--keys", "Enter"}, "belongs to 'labdesk lookup KIND'"},
      {{"--open", "patient-name", "--search-first"}, "does not apply"},
      {{"--open", "visit"}, "needs --patient"},
      {{"--exit-after-open"}, "needs --open KIND"},
      {{"lookup", "sample", "--open", "sample"}, "belongs to the interactive desk"},
      {{"lookup", "sample", "--exit-after-open"}, "belongs to the interactive desk"},
      {{"lookup", "sample", "--no-mouse"}, "belongs to the interactive desk"},
      {{"lookup", "sample", "--keys", "Down Dwon"}, "unknown key 'Dwon'"},
      {{"lookup", "sample", "--keys", "Tab"}, "unknown key 'Tab'"},
      {{"lookup", "sample", "--patient", "1"}, "does not apply to the sample lookup"},
      {{"lookup", "patient-name", "--search-first"}, "does not apply"},
      {{"lookup", "patient-pid", "--include-marked"}, "does not apply"},
      {{"lookup", "visit", "--mode", "1"}, "does not apply"},
      {{"lookup", "visit", "--text", "x", "--patient", "1"}, "does not apply"},
      {{"lookup", "visit"}, "needs --patient"},
      {{"lookup", "patient-sample", "--mode", "2"}, "needs --patient"},
      {{"lookup", "visit", "--patient", "0"}, "--patient: a patient's unique id, 1 to 4294967295"},
      {{"lookup", "visit", "--patient", "4294967296"}, "a patient's unique id, 1 to 4294967295"},
      {{"lookup", "visit", "--patient", "-1"}, "a patient's unique id, 1 to 4294967295"},
      {{"lookup", "visit", "--patient", "12x"}, "a patient's unique id, 1 to 4294967295"},
      {{"--open", "visit", "--patient", "0"}, "a patient's unique id, 1 to 4294967295"},
      {{"lookup", "patient-sample", "--patient", "1", "--selector", "4294967296"},
       "not a number from 0 to 4294967295"},
      {{"lookup", "patient-sample", "--patient", "1", "--mode", "2147483648"}, "not a 32-bit"},
      {{"lookup", "patient-sample", "--patient", "1", "--selector"}, "needs a value"},
  };
  for (const Case& c : cases) {
    const ParsedOptions parsed = parse(c.arguments);
    // The arguments are joined for the failure message alone; an empty one shows as a doubled
    // space.
    std::string line;
    for (const auto argument : c.arguments) line += std::string(argument) + " ";
    // A line wrongly accepted fails here as well, since no reason can be found in an empty error.
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos)
        << line << "-> \"" << parsed.error << "\"";
  }
}

TEST(Options, HelpIsAnswerEvenBesideOtherOptions) {
  EXPECT_TRUE(parse({"--help"}).options.help);
  EXPECT_FALSE(parse({"--help"}).options.scripted) << "the whole usage";
  // Without -h this line would be refused for its missing --patient.
  const ParsedOptions parsed = parse({"lookup", "visit", "-h"});
  EXPECT_EQ(parsed.error, "") << "help needs no --patient";
  EXPECT_TRUE(parsed.options.help);
  EXPECT_TRUE(parsed.options.scripted) << "the lookup's usage";
  // Here the help option stands where the KIND belongs and must not be read as one.
  for (const std::string_view help : {"--help", "-h"}) {
    const ParsedOptions without_kind = parse({"lookup", help});
    EXPECT_EQ(without_kind.error, "") << help << " needs no KIND";
    EXPECT_TRUE(without_kind.options.help);
    EXPECT_TRUE(without_kind.options.scripted);
  }
}

TEST(Options, VersionIsAnsweredBesideOtherOptionsAndTheUsageListsIt) {
  EXPECT_TRUE(parse({"--version"}).options.version);
  // --exit-after-open without --open is refused on its own, so this shows that --version lifts
  // that check.
  const ParsedOptions parsed = parse({"--version", "--library", "x.so", "--exit-after-open"});
  EXPECT_EQ(parsed.error, "") << "--version needs no --open";
  EXPECT_TRUE(parsed.options.version);
  EXPECT_EQ(parsed.options.library, "x.so") << "the library --version reports on";
  // Repeating --version is still an error: asking for the version does not switch off all
  // checking.
  EXPECT_NE(parse({"--version", "--version"}).error, "");
  const std::string usage = usage_text();
  EXPECT_NE(usage.find("labdesk --version"), std::string::npos) << usage;
  // The leading line break ties the match to the start of a line, where the option is explained,
  // apart from the synopsis matched above.
  EXPECT_NE(usage.find("\n--version: "), std::string::npos) << usage;
}

TEST(Options, TheLookupUsageSaysWhatModeAndSelectorMean) {
  const std::string usage = lookup_usage_text();
  // Some parts contain the usage's own line breaks and indents, so wrapping that text differently
  // breaks this test even if no word changes.
  for (const char* part :
       {"usage: labdesk lookup KIND", "--selector: 1 leaves marked samples out, 0 offers them all",
        "--mode: 0 the list", "1 the same, but a patient with\n     exactly one sample",
        "2 the list with a\n     new-sample line first",
        "--patient: the patient's unique id, 1 to 4294967295"}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
  // Compares from the first 'labdesk lookup' in quotes to the end of the lookup's usage; what
  // stands before it may differ. If that marker were gone, find would return npos and substr would
  // throw, which also fails the test.
  EXPECT_NE(std::string(usage_text()).find(usage.substr(usage.find("'labdesk lookup'"))),
            std::string::npos)
      << "the whole usage holds the lookup's";
}

}  // namespace
}  // namespace labdesk
