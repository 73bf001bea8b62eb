// Building a form's window, showing its fields, and its run with the key
// handler that routes keys to the running form.
#include "host/labdesk/text_form.h"

#include <string>

#include "host/labdesk/host_records.h"
#include "host/screen/screen_control.h"

namespace labdesk {
namespace {

// Turns a layout into one window whose lines are first the single cells of the fields, then the
// displays, so a line number alone tells the field and the caret, or the display. The text lives
// in the field editors; show_field copies it to the window and place_cursor makes the caret's cell
// the current line. run() enters the form in run_state and hands control to the screen, which
// comes back through form_key_handler and the click handler. A key is tried as a move key, then by
// the current field's editor, and goes last to the action given to run().
constexpr std::int32_t kRefusalToneDuration = 5;

// The screen's key handler is a plain function; the form it serves is the
// one running, innermost first.
struct FormRunState {
  // Null while no form runs; a run started inside another form's run replaces it and puts the
  // outer form back afterwards.
  TextForm* running = nullptr;
};
FormRunState run_state;

// A key for a window other than the running form's is left to the screen by answering 0.
std::int32_t form_key_handler(TsWindow* window, TsKey key) {
  TextForm* form = run_state.running;
  if (form == nullptr || form->window() != window) return 0;
  form->handle_key(key);
  return 1;  // every key is the form's: the screen's own meanings do not apply
}

}  // namespace

TextForm::TextForm(const FormLayout& layout) : move_keys_(layout.move_keys) {
  TsMenu* menu = ts_menu_new();
  // window_ stays null, which ok() reports and the destructor checks for.
  if (menu == nullptr) return;
  for (const FormLabel& label : layout.labels) {
    ts_menu_append(menu, "@p[%d,%d]%s", label.row, label.column, label.text.c_str());
  }
  int line = 0;
  for (const FormField& field : layout.fields) {
    first_line_.push_back(line);
    editors_.emplace_back(field.width, field.editable);
    masked_.push_back(field.masked);
    for (int cell = 0; cell < field.width; ++cell, ++line) {
      ts_menu_append(menu, "@p[%d,%d]", field.row, field.column + cell);
      ts_menu_append(menu, "@f[#]", static_cast<void*>(nullptr),
                     static_cast<const TsFieldBehaviour*>(nullptr));
    }
  }
  first_display_line_ = line;
  for (const FormDisplay& display : layout.displays) {
    ts_menu_append(menu, "@p[%d,%d]", display.row, display.column);
    // Unlike a field, a display is one line with a picture of its full width: width 3 gives
    // "@f[###]".
    const std::string picture =
        "@f[" + std::string(static_cast<std::size_t>(display.width), '#') + "]";
    ts_menu_append(menu, picture.c_str(), static_cast<void*>(nullptr),
                   static_cast<const TsFieldBehaviour*>(nullptr));
  }
  ts_menu_finish(menu);
  window_ = ts_window_new(menu);  // owns the menu, also when it fails
  if (window_ == nullptr) return;
  if (layout.frame) ts_window_attach(window_, &ts_stock_frame);
  ts_window_set_wrap(window_, 0);
  ts_window_place(window_, layout.row, layout.column);
  ts_window_set_width(window_, layout.width);
  ts_window_set_colours(window_, layout.lines_colour, layout.frame_colour, layout.prompt_colour);
  if (!layout.title.empty()) ts_window_set_title(window_, layout.title.c_str());
  ts_window_set_key_handler(window_, form_key_handler);
  // A click is the form's to place, not the screen's Up and Down.
  host::screen::set_click_handler(window_, [this](int clicked) {
    // The handler keeps this form's address, which holds because a TextForm can be neither copied
    // nor moved.
    handle_click(clicked);
    return true;
  });
}

TextForm::~TextForm() {
  if (window_ != nullptr) ts_window_close(window_);
}

void TextForm::focus(int field) {
  if (field < 0 || field >= static_cast<int>(editors_.size())) return;
  current_field_ = field;
  place_cursor();
}

std::string TextForm::field_text(int field) const {
  if (field < 0 || field >= static_cast<int>(editors_.size())) return "";
  std::string text = editors_[static_cast<std::size_t>(field)].text();
  // With nothing but blanks the search gives npos, and npos + 1 is 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The view looks into the editor's own text: use it before the field is next changed or wiped.
std::string_view TextForm::typed_text(int field) const {
  if (field < 0 || field >= static_cast<int>(editors_.size())) return {};
  return editors_[static_cast<std::size_t>(field)].text();
}

void TextForm::wipe_field(int field) {
  if (field < 0 || field >= static_cast<int>(editors_.size())) return;
  // The editor goes first because show_field reads from it; the cells then turn blank on the
  // screen too.
  editors_[static_cast<std::size_t>(field)].wipe();
  show_field(field);
  ts_window_repaint(window_);
  if (field == current_field_) place_cursor();
}

void TextForm::set_field_text(int field, std::string_view text) {
  if (field < 0 || field >= static_cast<int>(editors_.size())) return;
  editors_[static_cast<std::size_t>(field)].set_text(text);
  show_field(field);
  ts_window_repaint(window_);
  // The cursor follows the caret of the current field only; a change to another field leaves it
  // alone.
  if (field == current_field_) place_cursor();
}

void TextForm::set_field_rule(int field, CharacterRule rule) {
  if (field < 0 || field >= static_cast<int>(editors_.size())) return;
  editors_[static_cast<std::size_t>(field)].set_rule(rule);
}

// `display` counts from 0 in the layout's order and is not checked here. The copy supplies the
// closing zero that a string_view need not have.
void TextForm::set_display(int display, std::string_view text) {
  const std::string line(text);
  ts_window_set_line(window_, line.c_str(), first_display_line_ + display);
  ts_window_repaint(window_);
}

std::string TextForm::display_text(int display) const {
  const char* line = ts_window_line(window_, first_display_line_ + display);
  std::string text = line != nullptr ? line : "";
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void TextForm::set_prompt(std::string_view text) {
  const std::string prompt(text);
  ts_window_set_prompt(window_, prompt.c_str());
}

void TextForm::show_field(int field) {
  const FieldEditor& editor = editors_[static_cast<std::size_t>(field)];
  const std::string& text = editor.text();
  const bool masked = masked_[static_cast<std::size_t>(field)];
  for (int cell = 0; cell < editor.width(); ++cell) {
    const bool typed = cell < static_cast<int>(text.size());
    // Cells past the text are written as blanks, so a shorter text leaves nothing of a longer one:
    // a masked "AB" in width 4 shows two stars and two blanks.
    const char shown[2] = {typed ? (masked ? '*' : text[static_cast<std::size_t>(cell)]) : ' ',
                           '\0'};
    ts_window_set_line(window_, shown, first_line_[static_cast<std::size_t>(field)] + cell);
  }
}

void TextForm::place_cursor() {
  if (editors_.empty()) return;
  const FieldEditor& editor = editors_[static_cast<std::size_t>(current_field_)];
  ts_window_set_current(window_,
                        first_line_[static_cast<std::size_t>(current_field_)] + editor.caret());
}

void TextForm::draw() {
  place_cursor();
  ts_window_draw(window_);
}

std::int32_t TextForm::run(const KeyAction& action) {
  TextForm* outer = run_state.running;
  const KeyAction* outer_action = action_;
  run_state.running = this;
  action_ = &action;
  draw();
  const std::int32_t answer = ts_window_run(window_);
  // Form and action go back as a pair, so after an inner run the outer form's keys reach its own
  // action again.
  run_state.running = outer;
  action_ = outer_action;
  return answer;
}

void TextForm::end(std::int32_t answer) {
  // Set before the run is ended, as run() passes on what ts_window_run answers.
  ts_window_set_answer(window_, answer);
  ts_window_end_run(window_);
}

void TextForm::handle_click(int line) {
  for (int field = static_cast<int>(editors_.size()) - 1; field >= 0; --field) {
    const int first = first_line_[static_cast<std::size_t>(field)];
    if (line < first) continue;
    FieldEditor& editor = editors_[static_cast<std::size_t>(field)];
    if (line >= first + editor.width()) return;  // a display line
    // The caret moves before focus(), which puts the cursor where the caret is.
    editor.place_caret(line - first);
    focus(field);
    return;
  }
}

void TextForm::handle_key(TsKey key) {
  const int count = static_cast<int>(editors_.size());
  for (const FormMoveKey& move : move_keys_) {
    if (move.key != key) continue;
    if (count > 0) {
      const int step = move.move == FormMove::kPreviousField ? -1 : 1;
      // Adding count keeps the remainder from going negative: of 3 fields, back from 0 gives (0 -
      // 1 + 3) % 3 = 2, and on from 2 gives 0.
      focus((current_field_ + step + count) % count);
    }
    // A move key stops here even in a form without fields, so the action does not see it.
    return;
  }
  if (count > 0) {
    FieldEditor& editor = editors_[static_cast<std::size_t>(current_field_)];
    switch (editor.handle(key)) {
      case FieldEditor::Outcome::kEdited:
        show_field(current_field_);
        ts_window_repaint(window_);
        place_cursor();
        return;
      case FieldEditor::Outcome::kRefused:
        ts_tone(kMessageTone, kRefusalToneDuration);
        return;
      case FieldEditor::Outcome::kNotEditing:
        break;
    }
  }
  // Null outside run(), when a key that no field takes is dropped.
  if (action_ != nullptr) (*action_)(key);
}

}  // namespace labdesk
