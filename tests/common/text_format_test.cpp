// The text routines over the cases that decide how keys match stored IDs and
// how names look.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "common/text_format.h"
#include "fixture/host_test.h"
#include "fixture/memory_host.h"

namespace {

// Feeds the text routines fixed inputs and compares the whole output area, not just the text in
// it. Areas are filled with X or # beforehand, so a character the routine fails to write, or
// writes where it must not, shows in the comparison. The key cases run through key_for into a
// 20-character key. The name cases need a current patient, so they put one into the in-memory host
// and open a sample store on it.
std::string key_for(const std::string& typed, int32_t width, uint8_t justification,
                    std::optional<int32_t> typed_length = std::nullopt) {
  std::string key(20, 'X');
  common::FormatIdKey(typed.data(), typed_length.value_or(static_cast<int32_t>(typed.size())),
                      width, justification, key.data(), 20);
  return key;
}

struct KeyCase {
  const char* name;
  // A std::string with its own length, so that a case can carry a NUL in the middle.
  std::string typed;
  int32_t width;
  uint8_t justification;
  std::string key;  // all 20 characters
};
// By name: gtest would otherwise print the bytes, padding and all.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class FormatIdKeyCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(FormatIdKeyCases, BuildsTheKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(key_for(c.typed, c.width, c.justification), c.key);
}

// What follows an 8-character key: 8 and 12 make up the 20.
const std::string k12(12, ' ');

// Leading blanks go first, then the rest is filled on the left up to the width: "  42" becomes
// "42" and gets six fill characters at width 8. Code 1 fills with blanks, 3 leaves the text at the
// left, and the other codes tried fill with zeros. Width 30 is cut to the key's 20, giving 18
// zeros and "42"; 256 + 4 counts as 4, giving "0042". The NUL case splits its literal because
// "\034" in one piece would be a single octal character.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatIdKeyCases,
    ::testing::Values(
        KeyCase{"BlankJustified", "  42", 8, 1, "      42" + k12},
        KeyCase{"ZeroFilled", "  42", 8, 0, "00000042" + k12},
        KeyCase{"ZeroFilledAnyOtherCode", "  42", 8, 2, "00000042" + k12},
        KeyCase{"ZeroFilledHighCode", "  42", 8, 0xFF, "00000042" + k12},
        KeyCase{"NotJustified", "  42", 8, 3, "42      " + k12},
        KeyCase{"InnerBlankKept", std::string("4 2"), 8, 2, "000004 2" + k12},
        KeyCase{"LongerThanWidthKeepsTail", "1234567890", 8, 1,
                "1234567890" + std::string(10, ' ')},
        KeyCase{"FillsWidthExactly", "12345678", 8, 0, "12345678" + k12},
        KeyCase{"BlanksOnly", "     ", 8, 0, std::string(20, ' ')},
        KeyCase{"BlanksOnlyNotJustified", "     ", 8, 3, std::string(20, ' ')},
        KeyCase{"NulCutsBeforeJustifying",
                std::string("12\0"
                            "34",
                            5),
                8, 0, "00000012" + k12},
        KeyCase{"WidthCutToKeyLength", "42", 30, 0, std::string(18, '0') + "42"},
        // Widths are signed 8-bit: 200 reads as -56, so nothing is justified.
        KeyCase{"WidthAsSigned8Bit", "42", 200, 0, "42" + std::string(18, ' ')},
        KeyCase{"WidthLowByteCounts", "42", 256 + 4, 0, "0042" + std::string(16, ' ')},
        KeyCase{"WidthZero", "42", 0, 0, "42" + std::string(18, ' ')},
        KeyCase{"TypedLongerThanKey", std::string(25, '7'), 8, 0, std::string(20, '7')}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(FormatIdKey, NoTypedTextGivesBlanks) {
  const std::string typed = "42";
  EXPECT_EQ(key_for(typed, 8, 0, 0), std::string(20, ' '));
  EXPECT_EQ(key_for(typed, 8, 0, -5), std::string(20, ' ')) << "a negative length is no text";
  std::string key(20, 'X');
  // The length promises four characters, but a null pointer must count as no text.
  common::FormatIdKey(nullptr, 4, 8, 0, key.data(), 20);
  EXPECT_EQ(key, std::string(20, ' '));
}

TEST(FormatIdKey, LeavesTheTypedTextAlone) {
  std::string typed = "  42";
  key_for(typed, 8, 0);
  // Leading blanks are dropped for the key, and that must not happen in the caller's own buffer.
  EXPECT_EQ(typed, "  42");
}

// A length past the text's NUL is not a promise that the bytes behind it
// exist: the key is cut at the NUL, and nothing behind it is read.
TEST(FormatIdKey, StopsReadingAtTheNul) {
  for (const int32_t length : {4, 100, INT32_MAX}) {
    // On the heap and without a spare byte, so that a memory checker can catch a read behind the
    // NUL. Length 4 takes in the NUL itself; the larger ones reach past the block.
    const auto typed = std::make_unique<char[]>(4);  // exactly "S12" and its NUL
    std::memcpy(typed.get(), "S12", 4);
    std::string key(20, 'X');
    common::FormatIdKey(typed.get(), length, 5, 0, key.data(), 20);
    EXPECT_EQ(key, "00S12" + std::string(15, ' ')) << length;
  }
}

TEST(FormatIdKey, NoRoomForAKeyWritesNothing) {
  // A negative length must be refused like zero and not turn into a huge unsigned size.
  for (const int32_t key_length : {0, -1}) {
    std::string key(4, 'X');
    common::FormatIdKey("42", 2, 8, 0, key.data(), key_length);
    EXPECT_EQ(key, "XXXX") << key_length;
  }
}

TEST(SqueezeLeadingBlanks, MovesTextToTheFrontAndEndsAtNul) {
  struct Case {
    std::string in;
    std::string out;
  };
  // The length stays the same and the places set free become blanks: "  ab c" turns into "ab c  ".
  // A NUL ends the text, and it and everything behind it become blanks too, so a leading NUL
  // blanks the whole area.
  const Case cases[] = {{"  ab c", "ab c  "},
                        {"abc", "abc"},
                        {"    ", "    "},
                        {std::string(" a\0bc", 5), "a    "},
                        {std::string("\0ab", 3), "   "}};
  for (const Case& c : cases) {
    std::string text = c.in;
    common::SqueezeLeadingBlanks(text.data(), static_cast<int32_t>(text.size()));
    EXPECT_EQ(text, c.out);
  }
}

TEST(TrimmedLength, CountsToTheLastNonBlankBeforeANul) {
  EXPECT_EQ(common::TrimmedLength("        ", 8), 0);
  EXPECT_EQ(common::TrimmedLength("AB\0CD", 5), 2);
  EXPECT_EQ(common::TrimmedLength("CREA    ", 8), 4);
  // Only trailing blanks are dropped; the leading one counts, so the K at the second place gives
  // 2.
  EXPECT_EQ(common::TrimmedLength(" K      ", 8), 2);
  EXPECT_EQ(common::TrimmedLength("HBA1CXYZ", 8), 8);
  EXPECT_EQ(common::TrimmedLength("ABCDEFGHIJ", 4), 4) << "never past max_length";
}

class PatientName : public fixture::HostTest {
 protected:
  std::string name(const std::string& last, const std::string& first, char initial,
                   int32_t field_length = 30) {
    fixture::MemoryHost::instance().patients = {{.unique = 5,
                                                 .pid = "1",
                                                 .last_name = last,
                                                 .first_name = first,
                                                 .middle_initial = initial}};
    SampleStore* store = nullptr;
    EXPECT_EQ(OpenSampleStore(&store), 0);
    FindPatientByUnique(store, 5);
    // Two characters more than the routine is told of; they must still be # afterwards. This holds
    // for a field length of 0 as well, where they are the whole buffer.
    std::string field(static_cast<std::size_t>(field_length) + 2, '#');
    common::FormatPatientName(store, field.data(), field_length);
    CloseSampleStore(store);
    EXPECT_EQ(field.substr(field.size() - 2), "##") << "written past the field";
    return field.substr(0, static_cast<std::size_t>(field_length));
  }
};

TEST_F(PatientName, LaysOutLastCommaFirstInitial) {
  struct Case {
    std::string last;
    std::string first;
    char initial;
    std::string shown;  // without the trailing blanks of the 30-character field
  };
  // The cases around 30 characters fix what is dropped first. 28 L's leave two places, and the
  // comma and blank that would fill them are left out as no first name could follow; 27 L's leave
  // room for ", J". "Smith, " and 21 F's make 28, so " Q" fits without its period; with 20 F's the
  // period is the 30th character.
  const Case cases[] = {
      {"Smith", "John", 'Q', "Smith, John Q."},
      {"Smith", "", 'Q', "Smith,  Q."},       // no first name
      {"", "John", 'Q', ", John Q."},         // no last name
      {"Smith", "John", ' ', "Smith, John"},  // blank initial: no period
      {"", "", 'Q', ""},                      // no names: blank, even with an initial
      {std::string(28, 'L'), "John", 'Q', std::string(28, 'L')},
      {std::string(27, 'L'), "John", 'Q', std::string(27, 'L') + ", J"},
      {std::string(10, 'L'), std::string(25, 'F'), 'Q',
       std::string(10, 'L') + ", " + std::string(18, 'F')},
      {"Smith", std::string(21, 'F'), 'Q',
       "Smith, " + std::string(21, 'F') + " Q"},  // no room for "."
      {"Smith", std::string(20, 'F'), 'Q', "Smith, " + std::string(20, 'F') + " Q."},
  };
  for (const Case& c : cases) {
    std::string expected = c.shown;
    expected.resize(30, ' ');
    EXPECT_EQ(name(c.last, c.first, c.initial), expected) << c.last << "|" << c.first;
  }
}

TEST_F(PatientName, ShortFieldsAreNeverOverrun) {
  // The same text cut at different places: 8 ends after the first letter of "John", and 13 holds
  // everything but the period.
  EXPECT_EQ(name("Smith", "John", 'Q', 3), "Smi");
  EXPECT_EQ(name("Smith", "John", 'Q', 8), "Smith, J");
  EXPECT_EQ(name("Smith", "John", 'Q', 13), "Smith, John Q");
  EXPECT_EQ(name("Smith", "John", 'Q', 0), "");
}

TEST_F(PatientName, NoCurrentPatientGivesBlanks) {
  SampleStore* store = nullptr;
  // Opened but never positioned on a patient; the # filling must still be replaced by blanks over
  // the full length.
  ASSERT_EQ(OpenSampleStore(&store), 0);
  std::string field(30, '#');
  common::FormatPatientName(store, field.data(), 30);
  CloseSampleStore(store);
  EXPECT_EQ(field, std::string(30, ' '));
}

}  // namespace
