// The desk's windows, their places and colours.
#include "host/labdesk/desk_screen.h"

#include <cstdio>

#include "host/labdesk/desk_text.h"
#include "host/labdesk/lookup_kinds.h"
#include "host/screen/screen_control.h"

namespace labdesk {
namespace {

constexpr int kScreenWidth = 80;
constexpr int kScreenHeight = 25;
constexpr int kMessageRow = 1;  // the header's prompt line
constexpr int kHelpRow = 24;
constexpr int kLabelColumn = 2;
constexpr int kFieldColumn = 19;
constexpr int kDisplayWidth = static_cast<int>(kDeskLineWidth);

FormLayout header_layout() {
  FormLayout layout;
  layout.width = kScreenWidth;
  layout.lines_colour = 0x30;   // black on cyan
  layout.prompt_colour = 0x0E;  // the message line: yellow on black
  layout.displays = {{0, 0, kScreenWidth}};
  return layout;
}

// A field with its label, its brackets and a hint after it.
void add_field(FormLayout& layout, int row, std::string_view label, int width, bool editable,
               std::string_view hint) {
  layout.labels.push_back({row, kLabelColumn, std::string(label)});
  layout.labels.push_back({row, kFieldColumn - 1, "["});
  layout.labels.push_back({row, kFieldColumn + width, "]"});
  layout.labels.push_back({row, kFieldColumn + width + 3, std::string(hint)});
  layout.fields.push_back({row, kFieldColumn, width, editable});
}

FormLayout form_layout() {
  FormLayout layout;
  layout.row = 2;
  layout.width = kScreenWidth - 2;
  layout.frame = true;
  layout.title = "< Lab desk >";
  layout.lines_colour = 0x17;  // grey on blue
  layout.frame_colour = 0x1F;
  layout.prompt_colour = 0x1F;
  layout.move_keys = desk_move_keys();
  // Each lookup kind's field, a row each, in DeskField order.
  for (int field = 0; field < kDeskFieldCount; ++field) {
    const KindField& desk = lookup_kind_of_field(field)->desk;
    add_field(layout, 1 + field, desk.label, desk.width, desk.editable, desk.hint);
  }
  layout.labels.push_back(
      {13, kLabelColumn, "In a list: Up Down PgUp PgDn Home End move, Left Right scroll,"});
  layout.labels.push_back({14, kLabelColumn, "Enter or F9 chooses, Esc leaves without a choice."});
  layout.labels.push_back(
      {16, kLabelColumn, "Patient sample and Visit list the patient chosen last."});
  // In DeskLine order.
  layout.displays = {{7, kLabelColumn, kDisplayWidth},
                     {8, kLabelColumn, kDisplayWidth},
                     {9, kLabelColumn, kDisplayWidth},
                     {11, kLabelColumn, kDisplayWidth},
                     {19, kLabelColumn, kDisplayWidth}};
  return layout;
}

FormLayout help_layout() {
  FormLayout layout;
  layout.row = kHelpRow;
  layout.width = kScreenWidth;
  layout.lines_colour = 0x30;
  layout.displays = {{0, 0, kScreenWidth}};
  return layout;
}

}  // namespace

DeskScreen::DeskScreen() : header_(header_layout()), form_(form_layout()), help_(help_layout()) {
  host::screen::set_layout_size(host::screen::ScreenSize{kScreenHeight, kScreenWidth});
  // The message line before the help line: a terminal of two rows shows the
  // cursor's row and the message.
  host::screen::pin_rows({kMessageRow, kHelpRow});
  if (ok()) {
    set_help(kHelpLine);
    host::screen::keep_on_top(help_.window(), true);
  }
}

DeskScreen::~DeskScreen() {
  host::screen::pin_rows({});
  host::screen::set_layout_size(std::nullopt);
}

// Stored text (names, list texts, the store's reasons) comes in host bytes
// and may hold control characters; escaped, none reaches the cells.
void DeskScreen::set_header(std::string_view text) {
  header_.set_display(0, visible_host_text(text));
}

void DeskScreen::set_message(std::string_view text) {
  header_.set_prompt(visible_host_text(text));
}

void DeskScreen::set_line(DeskLine line, std::string_view text) {
  std::string shown = visible_host_text(text);
  if (shown.size() > kDeskLineWidth) shown.resize(kDeskLineWidth);
  form_.set_display(line, shown);
}

void DeskScreen::set_help(std::string_view text) {
  help_.set_display(0, text);
}

std::string DeskScreen::help() const {
  return help_.display_text(0);
}

std::string DeskScreen::message() const {
  return host::screen::window_info(header_.window()).prompt;
}

void DeskScreen::draw() {
  header_.draw();
  form_.draw();
  help_.draw();
}

std::string_view list_help_line(bool offers_marked) {
  return offers_marked ? kMarkedListHelpLine : kListHelpLine;
}

std::string header_text(std::string_view technician, std::uint32_t context) {
  char right[24];
  // Eight hex digits at most for a 32-bit context, 18 bytes in all: nothing
  // to cut.
  (void)std::snprintf(right, sizeof right, "Context %08X ", static_cast<unsigned>(context));
  // Escaped before it is measured. The context keeps its place; a long text
  // is cut, a blank before it.
  const std::string shown = visible_host_text(technician);
  std::string text = std::string(kHeaderTitle) + shown.substr(0, kHeaderTechnicianWidth);
  text.resize(kScreenWidth - kHeaderContextWidth, ' ');
  return text + right;
}

}  // namespace labdesk
