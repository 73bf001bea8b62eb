// Editing one fixed-width text field: the text, the caret, insert or
// overwrite, and the editing keys. No screen here; the form shows it.
#ifndef HOST_LABDESK_FIELD_EDITOR_H
#define HOST_LABDESK_FIELD_EDITOR_H

#include <optional>
#include <string>
#include <string_view>

#include "hostapi/text_screen.h"

namespace labdesk {

// What a field takes of the characters typed into it.
enum class CharacterRule {
  kAnyPrintable,  // every character as typed
  kUpperCase,     // a to z go in as A to Z, the rest as typed
  kDigits,        // 0 to 9 only
};

// The character that goes in when `typed` is typed under `rule`; none when
// the rule refuses it.
std::optional<char> apply_rule(CharacterRule rule, char typed);

class FieldEditor {
 public:
  enum class Outcome {
    kNotEditing,  // not an editing key: someone else's
    kEdited,      // the key was taken (the text or the caret may have changed)
    kRefused,     // an editing key that cannot apply: the field is full or read-only,
                  // or its rule refuses the character
  };

  // `width` characters at most (at least 1); a read-only field takes no typing.
  // The text's buffer is made for the width at once and never moves, so a
  // password typed into it leaves no copy behind; it is wiped when it goes.
  FieldEditor(int width, bool editable);
  ~FieldEditor() { wipe(); }
  FieldEditor(FieldEditor&& other) noexcept;
  FieldEditor& operator=(FieldEditor&&) = delete;
  FieldEditor(const FieldEditor&) = delete;
  FieldEditor& operator=(const FieldEditor&) = delete;

  Outcome handle(TsKey key);
  // Applies to what is typed from now on; set_text is not checked.
  void set_rule(CharacterRule rule) { rule_ = rule; }

  // Cut to the width; the caret goes to the end.
  void set_text(std::string_view text);
  // Overwrites the text with zeros, then empties it.
  void wipe();
  const std::string& text() const { return text_; }
  // Puts the caret at `column`, or just after the text when that is less.
  void place_caret(int column);
  // The caret's column, 0 to width - 1: after the last character of a full
  // field it stays on that character.
  int caret() const;
  int width() const { return width_; }
  bool editable() const { return editable_; }
  bool overwriting() const { return overwrite_; }

 private:
  int width_;
  bool editable_;
  bool overwrite_ = false;
  CharacterRule rule_ = CharacterRule::kAnyPrintable;
  std::string text_;
  int caret_ = 0;
};

}  // namespace labdesk

#endif
