// The menu definition reader on its own: conversions, directives, errors,
// caps, and that no input text can make it misbehave.
#include "host/screen/menu_definition.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "host/screen/list_arguments.h"

namespace host::screen {
namespace {

// Feeds definition texts and ready-made argument lists to read_menu_definition and checks the
// items, the end position and the error that come back. Conversions and plain text that follow
// each other join into one StaticText, @p moves the position, and @f makes a field and takes two
// arguments. A result is either ok with items or carries an error and no items at all. This helper
// works on its own copy of the list, so tests that ask how many arguments were consumed call the
// reader directly.
DefinitionResult read(const std::string& format, ListArguments arguments = {}) {
  return read_menu_definition(format, arguments);
}

struct ConversionCase {
  const char* format;
  // Numbers are held wide here, and the format decides how much of them counts: 257 under %hhd
  // gives 1, 65537 under %hu gives 1, and -1 under %u gives 4294967295.
  ListArgument argument;
  const char* expected;
};

TEST(MenuDefinitionConversions, FormatAsPrintfWithEachLengthReadAtItsOwnWidth) {
  const ConversionCase cases[] = {
      {"%d", -42LL, "-42"},
      {"%5d|", 42LL, "   42|"},
      {"%-5d|", 42LL, "42   |"},
      {"%05d", -42LL, "-0042"},
      {"%+i", 7LL, "+7"},
      {"% d", 7LL, " 7"},
      {"%.3d", 7LL, "007"},
      {"%u", -1LL, "4294967295"},
      {"%x", 255LL, "ff"},
      {"%#X", 255LL, "0XFF"},
      {"%hhd", 257LL, "1"},
      {"%hu", 65537LL, "1"},
      {"%ld", -5LL, "-5"},
      {"%lld", LLONG_MIN, "-9223372036854775808"},
      {"%llu", ULLONG_MAX, "18446744073709551615"},
      {"%llx", 0x123456789abcdefULL, "123456789abcdef"},
      {"%c", static_cast<long long>('A'), "A"},
      {"%3c|", static_cast<long long>('A'), "  A|"},
      {"%s", "text", "text"},
      {"%.2s", "text", "te"},
      {"%-6s|", "text", "text  |"},
      {"%s", static_cast<const char*>(nullptr), "(null)"},
      {"100%%", 0LL, "100%"},
  };
  for (const ConversionCase& c : cases) {
    const DefinitionResult result = read(c.format, {c.argument});
    ASSERT_TRUE(result.ok) << c.format << ": " << result.error;
    // One item even for "%5d|", since the converted number and the bar after it join into a single
    // text. The "100%%" case leaves its argument unread, which is no error.
    ASSERT_EQ(result.items.size(), 1u) << c.format;
    EXPECT_EQ(std::get<StaticText>(result.items[0]).text, c.expected) << c.format;
  }
}

TEST(MenuDefinitionConversions, StarWidthAndPrecisionComeFromArgumentsFirst) {
  // Each star takes its number before the value is taken: 4 then 7 gives "   7", 3 then 8 gives "8
  // ", -3 then 9 gives "9  ", 2 then "abc" gives "ab", and -1 then "xyz" gives the whole text.
  const DefinitionResult result = read("[%*d][%-*d][%*d][%.*s][%.*s]",
                                       {4LL, 7LL, 3LL, 8LL, -3LL, 9LL, 2LL, "abc", -1LL, "xyz"});
  ASSERT_TRUE(result.ok) << result.error;
  // A negative width means left-justified, a negative precision none at all.
  EXPECT_EQ(std::get<StaticText>(result.items[0]).text, "[   7][8  ][9  ][ab][xyz]");
}

TEST(MenuDefinitionConversions, NulFromPercentCShowsAsBlank) {
  const DefinitionResult result = read("a%cb", {0LL});
  ASSERT_TRUE(result.ok);
  // The blank takes the NUL's place, so the text stays three characters long and "b" keeps its
  // column.
  EXPECT_EQ(std::get<StaticText>(result.items[0]).text, "a b");
}

TEST(MenuDefinitionDirectives, PlacesTextAndFieldsAndMovesTheColumnOn) {
  int variable = 0;
  const TsFieldBehaviour behaviour{0, 0, &ts_stock_display_field, 0, 0, TS_FIELD_SELECT_ONLY};
  // Enough for the first field and the number after it, but nothing is left for the second field.
  ListArguments arguments{static_cast<void*>(&variable), &behaviour, 12LL};
  const DefinitionResult result =
      read_menu_definition("@p[2, 3]ab@f[##-#]%d@@x@p[4,0]@f[#]", arguments);
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.items.size(), 4u);
  EXPECT_EQ(std::get<StaticText>(result.items[0]), (StaticText{2, 3, "ab"}));
  const auto& field = std::get<FieldDefinition>(result.items[1]);
  EXPECT_EQ(field.row, 2);
  // The text "ab" starts at column 3 and is two wide, so the field starts at 5. Its picture is
  // four wide, which puts the next text at 9.
  EXPECT_EQ(field.column, 5);
  EXPECT_EQ(field.picture, "##-#");
  // Only # counts as a data position; the dash is a fixed character of the picture.
  EXPECT_EQ(field.data_positions(), 3);
  EXPECT_EQ(field.variable, &variable);
  ASSERT_TRUE(field.behaviour.has_value());
  EXPECT_EQ(field.behaviour->item, &ts_stock_display_field);
  EXPECT_EQ(field.behaviour->flags, uint32_t{TS_FIELD_SELECT_ONLY});
  // The number after the field is read after the field's two arguments.
  EXPECT_EQ(std::get<StaticText>(result.items[2]), (StaticText{2, 9, "12@x"}));
  const auto& last = std::get<FieldDefinition>(result.items[3]);
  EXPECT_EQ(last.row, 4);
  EXPECT_EQ(last.column, 0);
  EXPECT_FALSE(last.behaviour.has_value());  // arguments ran out: null
  // The last field starts at column 0 and is one wide, so reading ends at column 1 of row 4.
  EXPECT_EQ(result.end, (DefinitionPosition{4, 1}));
}

TEST(MenuDefinitionDirectives, PositionMayBeGivenByConversions) {
  const DefinitionResult result = read("@p[%d,%d]x", {3LL, 17LL});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(std::get<StaticText>(result.items[0]), (StaticText{3, 17, "x"}));
}

TEST(MenuDefinitionDirectives, APictureIsTakenAsWritten) {
  ListArguments arguments;
  const DefinitionResult result = read_menu_definition("@f[%d@@#]", arguments);
  ASSERT_TRUE(result.ok) << result.error;
  // Outside a picture %d would take an argument and @@ would shrink to one @. Here they stay as
  // the characters they are.
  EXPECT_EQ(std::get<FieldDefinition>(result.items[0]).picture, "%d@@#");
  // The list is empty and the count is still 2, so asking past the end counts as consuming.
  EXPECT_EQ(arguments.consumed(), 2u);  // only the field's own two
}

TEST(MenuDefinitionDirectives, TextFromPercentSIsNeverReadAsDirectives) {
  // This argument looks like a position, a field and a conversion, so it would move the text or
  // take more arguments if inserted text were read again.
  ListArguments arguments{"@p[5,5]@f[##]%d@"};
  const DefinitionResult result = read_menu_definition("<%s>", arguments);
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.items.size(), 1u);
  EXPECT_EQ(std::get<StaticText>(result.items[0]), (StaticText{0, 0, "<@p[5,5]@f[##]%d@>"}));
  // Only %s took an argument; the field and the %d inside the inserted text asked for none.
  EXPECT_EQ(arguments.consumed(), 1u);
}

TEST(MenuDefinitionDirectives, ReadingCarriesOnFromTheStartGiven) {
  ListArguments arguments;
  const DefinitionResult result = read_menu_definition("ab", arguments, {3, 10});
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(std::get<StaticText>(result.items[0]), (StaticText{3, 10, "ab"}));
  // Column 10 plus two characters. This end has the same form as the start, so it can be handed to
  // the next read.
  EXPECT_EQ(result.end, (DefinitionPosition{3, 12}));
}

TEST(MenuDefinitionErrors, UnreadableTextsGiveAnErrorAndNoItems) {
  const std::string too_long_picture = "@f[" + std::string(kMaxPictureLength + 1, '#') + "]";
  // The text starts at column 999 and is kMaxLineEnd - 998 long, so it ends exactly one column
  // past the limit.
  const std::string text_past_line_end = "@p[0,999]" + std::string(kMaxLineEnd - 998, 'x');
  // The filler ends at kMaxLineEnd - 1, which leaves room for one more column, and the picture
  // needs two.
  const std::string field_past_line_end =
      "@p[0,999]" + std::string(kMaxLineEnd - 1000, 'x') + "@f[##]";
  // Each text has a single fault, so one that is accepted points at one rule. Several sit just
  // past a limit, such as %1001d, while the twenty-digit width would overflow an int if it were
  // summed up before being checked.
  const std::string cases[] = {
      "ok %q",
      "ok %",
      "%5%",
      "%#d",
      "%0s",
      "%.3c",
      "%lc",
      "%hs",
      "%lls",
      "%jd",
      "%zu",
      "%Lf",
      "%f",
      "%n",
      "%p",
      "%1001d",
      "%.1001d",
      "%99999999999999999999d",
      "@p[1]",
      "@p[1,2",
      "@p[-1,0]",
      "@p[1000,0]",
      "@p[0,1000]",
      "@p[a,b]",
      "@p[1,2,3]",
      "@p[,]",
      "@p1,2]",
      "@f[]",
      "@f[###",
      "@f",
      "@x",
      "@P[1,1]",
      "ends in @",
      "@p[%q,1]",
      too_long_picture,
      text_past_line_end,
      field_past_line_end,
  };
  for (const std::string& format : cases) {
    const DefinitionResult result = read(format, {1LL, 2LL});
    EXPECT_FALSE(result.ok) << format;
    EXPECT_FALSE(result.error.empty()) << format;
    // Cases such as "ok %q" and "ends in @" have readable text before the fault, and even that
    // must not come back as an item.
    EXPECT_TRUE(result.items.empty()) << format;
  }
}

TEST(MenuDefinitionErrors, StarWidthBeyondTheCapIsAnError) {
  EXPECT_FALSE(read("%*d", {kMaxConversionWidth + 1LL, 5LL}).ok);
  // A negative width asks for left-justifying at its magnitude, so the cap has to hold for the
  // magnitude too.
  EXPECT_FALSE(read("%*d", {-(kMaxConversionWidth + 1LL), 5LL}).ok);
  // INT_MIN has no positive counterpart in an int, so simply negating it to get the width would
  // overflow.
  EXPECT_FALSE(read("%*d", {static_cast<long long>(INT_MIN), 5LL}).ok);
  EXPECT_FALSE(read("%.*d", {kMaxConversionWidth + 1LL, 5LL}).ok);
}

TEST(MenuDefinitionErrors, EverythingUpToTheCapsIsAccepted) {
  const std::string longest_picture = "@f[" + std::string(kMaxPictureLength, '#') + "]";
  // Starts at column 999 and ends exactly at kMaxLineEnd, one character shorter than the text
  // refused in the error cases.
  const std::string up_to_line_end = "@p[0,999]" + std::string(kMaxLineEnd - 999, 'x');
  for (const std::string& format : {std::string("@p[999,999]x"), std::string("%1000d"),
                                    std::string("%.1000d"), longest_picture, up_to_line_end}) {
    const DefinitionResult result = read(format, {1LL});
    // Some of these texts are very long, so the message shows only their first 20 characters.
    EXPECT_TRUE(result.ok) << format.substr(0, 20) << ": " << result.error;
  }
}

// Any bytes at all, leaning on the language's own characters: the reader
// either refuses or gives items within every cap.
TEST(MenuDefinitionRobustness, AnyTextGivesAnErrorOrItemsWithinTheCaps) {
  // The fixed seed makes a failure repeatable. The engine's sequence is set by the C++ standard,
  // and taking remainders avoids the distribution classes, whose results differ between libraries.
  std::mt19937 random(20240611);
  // Characters that open or close a directive are listed twice, so they are drawn twice as often
  // as a digit.
  const std::string alphabet = "%@pf[],#0123456789-+ .*hlldiuxXcsq%@[]";
  for (int round = 0; round < 20000; ++round) {
    std::string format;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) {
      // About one character in four is an arbitrary byte, NUL included; the rest come from the
      // alphabet, so that many texts get past the first character.
      format += random() % 4 == 0 ? static_cast<char>(random() % 256)
                                  : alphabet[random() % alphabet.size()];
    }
    // The number runs from -1000 to 999, so a star can meet a width of either sign. The text looks
    // like a directive, and with three arguments in all, some formats run out.
    ListArguments arguments{static_cast<long long>(random() % 2000) - 1000, "@p[1,1]", -1LL};
    const DefinitionResult result = read_menu_definition(format, arguments);
    if (!result.ok) {
      EXPECT_TRUE(result.items.empty());
      EXPECT_FALSE(result.error.empty());
      continue;
    }
    for (const MenuItem& item : result.items) {
      if (const auto* text = std::get_if<StaticText>(&item)) {
        EXPECT_LE(text->row, kMaxPosition);
        // The limit is on where an item ends, not where it starts, so the length is added to the
        // column here and for pictures below.
        EXPECT_LE(text->column + static_cast<int>(text->text.size()), kMaxLineEnd);
      } else {
        const auto& field = std::get<FieldDefinition>(item);
        EXPECT_LE(field.row, kMaxPosition);
        // An empty picture is an error, so a field that comes back has at least one character.
        EXPECT_GE(field.picture.size(), 1u);
        EXPECT_LE(field.picture.size(), static_cast<std::size_t>(kMaxPictureLength));
        EXPECT_LE(field.column + static_cast<int>(field.picture.size()), kMaxLineEnd);
      }
    }
  }
}

}  // namespace
}  // namespace host::screen
