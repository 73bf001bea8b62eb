// A window of labels, editable text fields and display lines. The screen puts
// its cursor on the current line's first position, so each cell of a field is
// a line of its own and the current line is the caret: the cursor follows typing.
#ifndef HOST_LABDESK_TEXT_FORM_H
#define HOST_LABDESK_TEXT_FORM_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/labdesk/field_editor.h"
#include "hostapi/text_screen.h"

namespace labdesk {

struct FormLabel {
  int row = 0;
  int column = 0;
  std::string text;
};

struct FormField {
  int row = 0;
  int column = 0;
  int width = 1;
  bool editable = true;  // a read-only field is visited but not typed into
  bool masked = false;   // a password: shown as '*', its text never on the screen
};

struct FormDisplay {  // a line the program writes and nobody edits
  int row = 0;
  int column = 0;
  int width = 1;
};

// The keys that move from field to field, which the form takes before its
// fields and its action see them.
enum class FormMove { kPreviousField, kNextField };
struct FormMoveKey {
  TsKey key;
  FormMove move;
};

struct FormLayout {
  int row = 0;
  int column = 0;
  int width = 80;  // inner width
  bool frame = false;
  std::string title;
  std::uint8_t lines_colour = 0x07;
  std::uint8_t frame_colour = 0x07;
  std::uint8_t prompt_colour = 0x07;
  std::vector<FormLabel> labels;
  std::vector<FormField> fields;
  std::vector<FormDisplay> displays;
  std::vector<FormMoveKey> move_keys = {{TS_KEY_UP, FormMove::kPreviousField},
                                        {TS_KEY_BACKTAB, FormMove::kPreviousField},
                                        {TS_KEY_DOWN, FormMove::kNextField},
                                        {TS_KEY_TAB, FormMove::kNextField}};
};

class TextForm {
 public:
  // Sees every key the fields do not take (Enter, Escape, function keys...).
  using KeyAction = std::function<void(TsKey key)>;

  explicit TextForm(const FormLayout& layout);
  ~TextForm();  // closes the window
  TextForm(const TextForm&) = delete;
  TextForm& operator=(const TextForm&) = delete;

  // False when the screen could not make the window; nothing else works then.
  bool ok() const { return window_ != nullptr; }
  TsWindow* window() const { return window_; }

  // Changes show at the next update of the screen.
  int current_field() const { return current_field_; }
  void focus(int field);
  std::string field_text(int field) const;
  // The text as typed, trailing blanks included, without a copy: for a
  // password, which must not be left in a copy nobody wipes.
  std::string_view typed_text(int field) const;
  void set_field_text(int field, std::string_view text);
  // What the field takes of typing from now on.
  void set_field_rule(int field, CharacterRule rule);
  // Wipes the field's text (zeros, then empty).
  void wipe_field(int field);
  void set_display(int display, std::string_view text);
  // What the display line holds, trailing blanks left off.
  std::string display_text(int display) const;
  void set_prompt(std::string_view text);

  // Draws the window (again), with the cursor on the current field's caret.
  void draw();

  // Runs the window until end(): the layout's move keys go from field to
  // field (Up/Down/Tab/Shift-Tab unless it says otherwise), editing keys edit
  // the current field, the rest goes to `action`.
  // Answers end()'s answer, or 0 when the input ended.
  std::int32_t run(const KeyAction& action);
  void end(std::int32_t answer);

  // The key handler's way in.
  void handle_key(TsKey key);
  // The click handler's: a click on a field's cell focuses that field with
  // the caret there (or after the text, if that is less); on a display line
  // it does nothing.
  void handle_click(int line);

 private:
  void show_field(int field);
  void place_cursor();

  TsWindow* window_ = nullptr;
  std::vector<FieldEditor> editors_;
  std::vector<bool> masked_;
  std::vector<int> first_line_;  // the line of each field's first cell
  std::vector<FormMoveKey> move_keys_;
  int first_display_line_ = 0;
  int current_field_ = 0;
  const KeyAction* action_ = nullptr;
};

}  // namespace labdesk

#endif
