// The form under the mouse: a click on a field's cell focuses that field with
// the caret there, or after its text when that is less; a click on a display
// line or a label does nothing, and neither does a click on the form while
// another window runs over it. The keys that move between its fields.
#include "host/labdesk/text_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/screen/function_keys.h"
#include "host/screen/headless_driver.h"
#include "host/screen/screen_control.h"
#include "screen_testing/screen_hooks.h"

namespace labdesk {
namespace {

using host::screen::MouseEvent;

class TextFormTest : public ::testing::Test {
 protected:
  void SetUp() override { screen_ = &host::screen::use_headless(25, 80); }
  void TearDown() override { host::screen::reset(); }
  host::screen::HeadlessDriver& screen() { return *screen_; }

  // Two fields in a frame at (2,4): "Code [....]" on row 1 and "Name
  // [..........]" on row 2 of the lines, and a display line on row 4. The
  // lines start at screen (3,5), so the fields' first cells are at (4,11)
  // and (5,11).
  static FormLayout layout() {
    FormLayout layout;
    layout.row = 2;
    layout.column = 4;
    layout.width = 30;
    layout.frame = true;
    layout.labels = {{1, 0, "Code [    ]"}, {2, 0, "Name [          ]"}};
    layout.fields = {{1, 6, 4}, {2, 6, 10}};
    layout.displays = {{4, 0, 20}};
    return layout;
  }

  host::screen::HeadlessDriver* screen_ = nullptr;
};

TEST_F(TextFormTest, AClickOnAFieldFocusesItWithTheCaretWhereClickedOrAfterTheText) {
  TextForm form(layout());
  ASSERT_TRUE(form.ok());
  form.set_field_text(0, "AB");
  form.set_field_text(1, "smith");
  struct Click {
    int row;
    int col;
    int field;  // focused afterwards
    host::screen::CursorPosition cursor;
  };
  const Click clicks[] = {
      {5, 13, 1, {5, 13, true}},  // on the 'i' of "smith"
      {4, 14, 0, {4, 13, true}},  // past "AB": just after it
      {7, 5, 0, {4, 13, true}},   // the display line: nothing moves
      {4, 6, 0, {4, 13, true}},   // a label: nothing moves
      {5, 20, 1, {5, 16, true}},  // the last cell of the field, past "smith"
      {4, 11, 0, {4, 11, true}},  // the first cell
  };
  for (const Click& click : clicks) {
    screen().push_mouse(MouseEvent::Action::kClick, click.row, click.col);
    form.run([&](TsKey key) {
      if (key == TS_KEY_ESCAPE) form.end(0);
    });
    EXPECT_EQ(form.current_field(), click.field) << "click at " << click.row << "," << click.col;
    EXPECT_EQ(screen().cursor(), click.cursor) << "click at " << click.row << "," << click.col;
  }
  // The caret is where typing goes.
  screen().push_mouse(MouseEvent::Action::kClick, 5, 12);
  screen().push_text("X");
  form.run([&](TsKey key) {
    if (key == TS_KEY_ESCAPE) form.end(0);
  });
  EXPECT_EQ(form.field_text(1), "sXmith");
}

TEST_F(TextFormTest, AClickOnTheFormDoesNothingWhileAWindowRunsOverIt) {
  TextForm form(layout());
  ASSERT_TRUE(form.ok());
  FormLayout over_layout;
  over_layout.row = 10;
  over_layout.column = 40;
  over_layout.width = 10;
  over_layout.fields = {{0, 0, 5}};
  TextForm over(over_layout);
  ASSERT_TRUE(over.ok());
  std::vector<TsKey> over_keys;
  screen().push_key(host::screen::kKeyF2);
  screen().push_mouse(MouseEvent::Action::kClick, 5, 13);  // on the form's second field
  screen().push_key(TS_KEY_ESCAPE);                        // leaves the window over it
  form.run([&](TsKey key) {
    if (key == host::screen::kKeyF2) {
      over.run([&](TsKey inner) {
        over_keys.push_back(inner);
        if (inner == TS_KEY_ESCAPE) over.end(0);
      });
    } else if (key == TS_KEY_ESCAPE) {
      form.end(0);
    }
  });
  EXPECT_EQ(over_keys, (std::vector<TsKey>{TS_KEY_ESCAPE}));
  EXPECT_EQ(form.current_field(), 0);
  EXPECT_EQ(over.current_field(), 0);
}

// Up/Down/Tab/Shift-Tab move between fields unless the layout names other
// keys; the keys it does not name reach the form's action.
TEST_F(TextFormTest, TheLayoutsMoveKeysAloneMoveBetweenFields) {
  struct Case {
    const char* what;
    std::vector<FormMoveKey> move_keys;  // none: the default ones
    std::vector<TsKey> keys;
    int field;                       // focused afterwards
    std::vector<TsKey> action_keys;  // what the action saw, Escape aside
  };
  const Case cases[] = {
      {"the default keys", {}, {TS_KEY_DOWN, TS_KEY_TAB, TS_KEY_BACKTAB}, 1, {}},
      {"Up from the first field wraps round", {}, {TS_KEY_UP}, 1, {}},
      {"Tab alone",
       {{TS_KEY_TAB, FormMove::kNextField}},
       {TS_KEY_DOWN, TS_KEY_TAB},
       1,
       {TS_KEY_DOWN}},
      {"F3 back",
       {{host::screen::kKeyF3, FormMove::kPreviousField}},
       {TS_KEY_TAB, host::screen::kKeyF3},
       1,
       {TS_KEY_TAB}},
  };
  for (const Case& c : cases) {
    FormLayout with_keys = layout();
    if (!c.move_keys.empty()) with_keys.move_keys = c.move_keys;
    TextForm form(with_keys);
    ASSERT_TRUE(form.ok());
    for (const TsKey key : c.keys) screen().push_key(key);
    screen().push_key(TS_KEY_ESCAPE);
    std::vector<TsKey> seen;
    form.run([&](TsKey key) {
      if (key == TS_KEY_ESCAPE) {
        form.end(0);
      } else {
        seen.push_back(key);
      }
    });
    EXPECT_EQ(form.current_field(), c.field) << c.what;
    EXPECT_EQ(seen, c.action_keys) << c.what;
  }
}

}  // namespace
}  // namespace labdesk
