// Editing a fixed-width field: typing, deleting, moving the caret, insert and
// overwrite, a full field, and a read-only one.
#include "host/labdesk/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace labdesk {
namespace {

// Runs short key sequences through a FieldEditor and compares the text, the caret and the number
// of refused keys. The table test goes through edit(), which builds a new editor for each row, so
// the insert or overwrite state of one row cannot reach the next. The read-only test uses the same
// helper. The tests of cutting, of other keys and of character rules drive an editor directly,
// because they need single outcomes or set_rule().
struct Edited {
  std::string text;
  int caret;
  int refusals;
  // EXPECT_EQ compares whole results with this, so a row fails if its text, caret or refusal count
  // differs; operator<< below makes the failure readable.
  bool operator==(const Edited&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Edited& edited) {
  return out << "\"" << edited.text << "\" caret " << edited.caret << ", " << edited.refusals
             << " refused";
}

// Plain characters are typed; the keys are the editing keys.
Edited edit(int width, bool editable, const std::string& start, const std::vector<TsKey>& keys) {
  FieldEditor editor(width, editable);
  // The caret starts after the last character: with "ac", Left and then 'b' gives "abc" with the
  // caret at 2.
  editor.set_text(start);
  int refusals = 0;
  for (const TsKey key : keys) {
    // Only kRefused counts. A key that does nothing, or is not an editing key, leaves the count
    // alone, so rows with 0 also tell "ignored" from "refused".
    if (editor.handle(key) == FieldEditor::Outcome::kRefused) ++refusals;
  }
  return {editor.text(), editor.caret(), refusals};
}

std::vector<TsKey> typing(const std::string& text) {
  // Each char becomes one key. A byte past ASCII may be negative as a plain char, so the rows with
  // host bytes list their keys as numbers instead.
  return {text.begin(), text.end()};
}

TEST(FieldEditor, EditingKeysOnAField) {
  constexpr TsKey kLeft = TS_KEY_LEFT, kRight = TS_KEY_RIGHT, kHome = TS_KEY_HOME,
                  kEnd = TS_KEY_END, kBksp = TS_KEY_BACKSPACE, kDel = TS_KEY_DELETE,
                  kIns = TS_KEY_INSERT;
  struct Case {
    const char* what;
    int width;
    const char* start;
    std::vector<TsKey> keys;
    Edited edited;
  };
  // In a full field the caret is shown on the last cell, not after it: eight characters in width 8
  // give caret 7, while "abc" in width 8 gives 3. The key 0x1E61 has 'a' as its low byte, so it
  // would be typed if only that byte were looked at; 0x100 is the first value that no longer fits
  // a byte.
  const Case cases[] = {
      {"typing", 8, "", typing("smith, j"), {"smith, j", 7, 0}},
      {"typing past the width is refused", 4, "", typing("ABCDE"), {"ABCD", 3, 1}},
      {"insert in the middle", 8, "ac", {kLeft, 'b'}, {"abc", 2, 0}},
      {"overwrite after Ins", 8, "abc", {kHome, kIns, 'X', 'Y'}, {"XYc", 2, 0}},
      {"overwrite at the end appends", 8, "ab", {kIns, 'c'}, {"abc", 3, 0}},
      {"Backspace takes the character before", 8, "abc", {kLeft, kBksp}, {"ac", 1, 0}},
      {"Backspace at the start does nothing", 8, "abc", {kHome, kBksp}, {"abc", 0, 0}},
      {"Backspace after a full field's last character", 3, "abc", {kBksp}, {"ab", 2, 0}},
      {"Delete takes the character under the caret", 8, "abc", {kHome, kDel}, {"bc", 0, 0}},
      {"Delete at the end does nothing", 8, "abc", {kDel}, {"abc", 3, 0}},
      {"the caret stays within the text", 8, "ab", {kRight, kRight, kHome, kLeft}, {"ab", 0, 0}},
      {"End goes past the last character", 8, "ab", {kHome, kEnd, 'c'}, {"abc", 3, 0}},
      {"a full field shows the caret on its last cell", 3, "abc", {kEnd}, {"abc", 2, 0}},
      {"Left from the end of a full field", 3, "abc", {kLeft, 'X'}, {"abc", 1, 1}},
      {"keys with a scan code are not typing", 8, "", {0x1E61, TS_KEY_ENTER}, {"", 0, 0}},
      // Host bytes past ASCII: WINDOWS-1252's u-umlaut, a-ring, euro, y-umlaut.
      {"host bytes are typed", 8, "M", {0xFC, 'l', 0xE5, 0x80, 0xFF}, {"M\xFCl\xE5\x80\xFF", 6, 0}},
      {"a host byte overwrites", 8, "Mul", {kHome, kRight, kIns, 0xFC}, {"M\xFCl", 2, 0}},
      {"control bytes are not typing", 8, "", {0x1B, 0x7F, 0x00, 0x100}, {"", 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit(c.width, true, c.start, c.keys), c.edited) << c.what;
  }
}

TEST(FieldEditor, AReadOnlyFieldMovesItsCaretButKeepsItsText) {
  // Home is obeyed, then 'x', Delete and Backspace are each refused, which makes 3. Backspace is
  // refused even with the caret at 0, where an editable field would count no refusal.
  EXPECT_EQ(edit(8, false, "S26", {TS_KEY_HOME, 'x', TS_KEY_DELETE, TS_KEY_BACKSPACE}),
            (Edited{"S26", 0, 3}));
}

TEST(FieldEditor, SetTextCutsToTheWidthAndOtherKeysAreNotEditing) {
  FieldEditor editor(4, true);
  editor.set_text("S260000123");
  EXPECT_EQ(editor.text(), "S260");
  // Enter, Up and a function key must come back as kNotEditing rather than kRefused, so that a
  // caller can tell them from keys the field turned down.
  EXPECT_EQ(editor.handle(TS_KEY_ENTER), FieldEditor::Outcome::kNotEditing);
  EXPECT_EQ(editor.handle(TS_KEY_UP), FieldEditor::Outcome::kNotEditing);
  EXPECT_EQ(editor.handle(0x3C00), FieldEditor::Outcome::kNotEditing);  // F2
  EXPECT_EQ(FieldEditor(0, true).width(), 1) << "a field has at least one cell";
}

TEST(FieldEditor, ACharacterRuleDecidesWhatTypingPutsIn) {
  struct Case {
    CharacterRule rule;
    std::string typed;
    std::string text;  // what the field then holds
    int refusals;
  };
  // In the digits row 'a', the blank and '-' are refused one by one and typing goes on after each,
  // so "0047a1 1-" leaves "004711" with 3 refusals. Upper case changes a letter instead of
  // refusing it, hence 0.
  const Case cases[] = {
      {CharacterRule::kAnyPrintable, "s26-x 9", "s26-x 9", 0},
      {CharacterRule::kUpperCase, "s26az", "S26AZ", 0},
      {CharacterRule::kUpperCase, "S-1 \xFC", "S-1 \xFC", 0},  // past ASCII: a host byte, as typed
      {CharacterRule::kDigits, "0047a1 1-", "004711", 3},
  };
  for (const Case& c : cases) {
    FieldEditor editor(20, true);
    editor.set_rule(c.rule);
    int refusals = 0;
    for (const char typed : c.typed) {  // a host byte past ASCII is a key of its own
      // The cast keeps a byte such as 0xFC at 252; a signed char would hand the editor a negative
      // key.
      if (editor.handle(static_cast<unsigned char>(typed)) == FieldEditor::Outcome::kRefused) {
        ++refusals;
      }
    }
    EXPECT_EQ(editor.text(), c.text) << c.typed;
    EXPECT_EQ(refusals, c.refusals) << c.typed;
  }
  // Overwriting goes through the rule too.
  FieldEditor editor(8, true);
  editor.set_rule(CharacterRule::kUpperCase);
  editor.set_text("S26");
  // Home puts the caret on 'S' and Insert switches to overwriting, so 't' replaces 'S' after the
  // rule has made it 'T'.
  for (const TsKey key : std::vector<TsKey>{TS_KEY_HOME, TS_KEY_INSERT, 't'}) editor.handle(key);
  EXPECT_EQ(editor.text(), "T26");
}

}  // namespace
}  // namespace labdesk
