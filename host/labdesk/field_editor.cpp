// The editing keys over a field's text.
#include "host/labdesk/field_editor.h"

#include <string.h>

#include <algorithm>

namespace labdesk {
namespace {

bool is_typing(TsKey key) {
  // Printable characters arrive without a scan code; a key with one is not
  // typing. Past ASCII a key is a host byte: the terminal driver sends only
  // the bytes whose character the host set has and that are no control, so
  // 0x80-0x9F arrive only where the set prints them (WINDOWS-1252's euro).
  return (key >= 0x20 && key <= 0x7E) || (key >= 0x80 && key <= 0xFF);
}

}  // namespace

std::optional<char> apply_rule(CharacterRule rule, char typed) {
  // ASCII only: a host byte past it is a letter of the host's set, which
  // the locale's toupper would not know.
  switch (rule) {
    case CharacterRule::kAnyPrintable:
      return typed;
    case CharacterRule::kUpperCase:
      return typed >= 'a' && typed <= 'z' ? static_cast<char>(typed - 'a' + 'A') : typed;
    case CharacterRule::kDigits:
      if (typed >= '0' && typed <= '9') return typed;
      return std::nullopt;
  }
  return std::nullopt;
}

FieldEditor::FieldEditor(int width, bool editable)
    : width_(std::max(width, 1)), editable_(editable) {
  text_.reserve(static_cast<std::size_t>(width_));
}

// Only while a form is built, before anything is typed; the moved-from
// text is wiped all the same.
FieldEditor::FieldEditor(FieldEditor&& other) noexcept
    : width_(other.width_),
      editable_(other.editable_),
      overwrite_(other.overwrite_),
      rule_(other.rule_),
      caret_(other.caret_) {
  text_.reserve(static_cast<std::size_t>(width_));
  text_.assign(other.text_);
  other.wipe();
}

void FieldEditor::wipe() {
  // The text never outgrew the buffer reserved for it: stretched over the
  // whole of it, the wipe reaches every character the field ever held.
  text_.resize(text_.capacity());
  explicit_bzero(text_.data(), text_.size());
  text_.clear();
  caret_ = 0;
}

int FieldEditor::caret() const {
  return std::min(caret_, width_ - 1);
}

void FieldEditor::place_caret(int column) {
  caret_ = std::clamp(column, 0, static_cast<int>(text_.size()));
}

void FieldEditor::set_text(std::string_view text) {
  wipe();
  text_.assign(text.substr(0, static_cast<std::size_t>(width_)));  // in the buffer it has
  caret_ = static_cast<int>(text_.size());
}

FieldEditor::Outcome FieldEditor::handle(TsKey key) {
  // caret_ runs from 0 to the text's length; after the last character of a
  // full field it is shown on that character.
  const int length = static_cast<int>(text_.size());
  switch (key) {
    case TS_KEY_LEFT:
      caret_ = std::max(caret() - 1, 0);
      return Outcome::kEdited;
    case TS_KEY_RIGHT:
      caret_ = std::min(caret_ + 1, length);
      return Outcome::kEdited;
    case TS_KEY_HOME:
      caret_ = 0;
      return Outcome::kEdited;
    case TS_KEY_END:
      caret_ = length;
      return Outcome::kEdited;
    case TS_KEY_INSERT:
      overwrite_ = !overwrite_;
      return Outcome::kEdited;
    case TS_KEY_BACKSPACE:
      if (!editable_) return Outcome::kRefused;
      if (caret_ > 0) text_.erase(static_cast<std::size_t>(--caret_), 1);
      return Outcome::kEdited;
    case TS_KEY_DELETE:
      if (!editable_) return Outcome::kRefused;
      if (caret_ < length) text_.erase(static_cast<std::size_t>(caret_), 1);
      return Outcome::kEdited;
    default:
      break;
  }
  if (!is_typing(key)) return Outcome::kNotEditing;
  if (!editable_) return Outcome::kRefused;
  const std::optional<char> taken = apply_rule(rule_, static_cast<char>(key));
  if (!taken) return Outcome::kRefused;
  const char ch = *taken;
  if (overwrite_ && caret_ < length) {
    text_[static_cast<std::size_t>(caret_)] = ch;
  } else if (length < width_) {
    text_.insert(static_cast<std::size_t>(caret_), 1, ch);
  } else {
    return Outcome::kRefused;
  }
  ++caret_;
  return Outcome::kEdited;
}

}  // namespace labdesk
