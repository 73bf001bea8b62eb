// What the program makes of its arguments; the exit status of bad ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hostcheck/command_line.h"
#include "kit_run.h"

namespace {

using hostcheck::Action;

// The vector holds the arguments alone, without the program's own name in front, so an empty one
// stands for a run with no arguments.
hostcheck::CommandLine read(const std::vector<std::string_view>& arguments) {
  return hostcheck::read_command_line(arguments);
}

TEST(CommandLine, ReadsTheRunsOptionsInAnyOrder) {
  // Both spellings of --library, value apart and value after '=', add to the same list in the
  // order given. A repeated --press-keys is accepted; only its mix with --host-keys is refused.
  const auto line = read({"--only", "sample_store,text_screen", "--library", "a.so", "--press-keys",
                          "--library=b.so", "--press-keys"});
  ASSERT_EQ(line.action, Action::kRun) << line.error;
  EXPECT_EQ(line.options.libraries, (std::vector<std::string>{"a.so", "b.so"}));
  EXPECT_EQ(line.options.screen_keys, hostcheck::ScreenKeys::kPressed);
  EXPECT_EQ(read({"--host-keys"}).options.screen_keys, hostcheck::ScreenKeys::kHostSupplied);
  EXPECT_EQ(line.options.only, (std::vector<std::string>{"sample_store", "text_screen"}));

  const auto plain = read({});
  EXPECT_EQ(plain.action, Action::kRun);
  EXPECT_TRUE(plain.options.libraries.empty());
  EXPECT_EQ(plain.options.screen_keys, hostcheck::ScreenKeys::kNone);
  EXPECT_TRUE(plain.options.only.empty());
}

TEST(CommandLine, ListsAndTheirMarkdown) {
  EXPECT_EQ(read({"--list"}).action, Action::kList);
  EXPECT_FALSE(read({"--list"}).markdown);
  // --markdown may stand on either side of the listing it changes; on its own it is refused below.
  EXPECT_TRUE(read({"--markdown", "--list"}).markdown);
  EXPECT_EQ(read({"--list-store", "--markdown"}).action, Action::kListStore);
  EXPECT_EQ(read({"--library", "x", "--help"}).action, Action::kHelp);
  EXPECT_EQ(read({"--version"}).action, Action::kVersion);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
  // Each text is only a part of the message, looked for anywhere in it. The comma ending
  // "sample_store," leaves an empty last name, which is refused as library '' and not dropped.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--library"}, "--library needs a value"},
      {{"--library="}, "--library needs a file"},
      {{"--only", "sample_store,screen"}, "no host library 'screen'"},
      {{"--only", "sample_store,"}, "no host library ''"},
      {{"--markdown"}, "--markdown goes with --list"},
      {{"--list", "--list-store"}, "one at a time"},
      {{"--host-keys", "--press-keys"}, "--press-keys and --host-keys: one at a time"},
  };
  for (const auto& [arguments, error] : cases) {
    const auto line = read(arguments);
    // Names the row by its first argument, so a row needs at least one.
    EXPECT_EQ(line.action, Action::kBadArguments) << arguments.front();
    EXPECT_NE(line.error.find(error), std::string::npos) << line.error;
  }
}

TEST(Program, BadArgumentsAreExitTwoWithTheReasonOnStandardError) {
  // The empty database leaves LABDESK_DB unset for the kit: the refusal needs no store.
  const auto run = hostcheck_test::run_kit("", {"--only", "nothing"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "lablookup-hostcheck: --only: no host library 'nothing' (see --help)\n");
}

TEST(Program, HelpNamesEveryLibraryOnlyAccepts) {
  const auto run = hostcheck_test::run_kit("", {"--help"});
  EXPECT_EQ(run.status, 0);
  for (const std::string& name : hostcheck::checked_libraries()) {
    // The name has to end its line after four spaces, so a mention within a sentence does not
    // count. A library added to checked_libraries() without its help line fails here.
    EXPECT_NE(run.out.find("    " + name + "\n"), std::string::npos) << name;
  }
}

}  // namespace
