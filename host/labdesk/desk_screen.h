// The desk's screen: a header whose prompt line is the message line the
// lookups write to, the data-entry form, and the help line naming the keys.
// Whatever the desk puts there is shown with its control characters escaped.
#ifndef HOST_LABDESK_DESK_SCREEN_H
#define HOST_LABDESK_DESK_SCREEN_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/labdesk/desk_fields.h"
#include "host/labdesk/desk_keys.h"
#include "host/labdesk/text_form.h"

namespace labdesk {

// The columns of each of the form's display lines: the frame's inside less
// the label column.
inline constexpr std::size_t kDeskLineWidth = 76;

// The form's display lines.
enum DeskLine : int {
  kPatientLine,
  kSampleLine,
  kVisitLine,
  kMarkedLine,
  kDatabaseLine,
};

// The help line's texts, one for each moment: the form (kHelpLine, from the
// desk's key table), a pick list (a sample list that offers marked samples
// says how they show: their date in brackets), the login window.
inline constexpr std::size_t kHelpWidth = 80;
inline constexpr std::string_view kListHelpLine =
    "Up Down PgUp PgDn Home End move  Left Right scroll  Enter/F9 choose  Esc leave";
inline constexpr std::string_view kMarkedListHelpLine =
    "Up Down PgUp PgDn Home End Left Right  Enter/F9 choose  Esc leave  (date)=marked";
inline constexpr std::string_view kLoginHelpLine =
    "Enter logs in  Up/Down: code or password  F10 or Esc leaves labdesk";
static_assert(kHelpLine.size() <= kHelpWidth && kListHelpLine.size() <= kHelpWidth &&
              kMarkedListHelpLine.size() <= kHelpWidth && kLoginHelpLine.size() <= kHelpWidth);

// Laid out for 80x25 on any terminal: the screen shows it centred on a larger
// one and round the cursor on a smaller one, the message line and (room
// allowing) the help line always in view. The help line stays over windows
// opened later, a pick list's bottom frame among them.
class DeskScreen {
 public:
  DeskScreen();
  // The screen goes back to its terminal's size.
  ~DeskScreen();
  DeskScreen(const DeskScreen&) = delete;
  DeskScreen& operator=(const DeskScreen&) = delete;
  bool ok() const { return header_.ok() && form_.ok() && help_.ok(); }

  // The window whose prompt line shows messages: the LookupContext's.
  TsWindow* message_window() const { return header_.window(); }
  void set_header(std::string_view text);
  void set_message(std::string_view text);
  // What the message line shows now, a lookup's message included.
  std::string message() const;

  TextForm& form() { return form_; }
  void set_line(DeskLine line, std::string_view text);

  // The help line (row 24): kHelpLine until another text is set.
  TsWindow* help_window() const { return help_.window(); }
  void set_help(std::string_view text);
  std::string help() const;

  // Draws every window again, over whatever a closed window left.
  void draw();

 private:
  TextForm header_;
  TextForm form_;
  TextForm help_;
};

// The help line while a pick list is open: a sample list that offers marked
// samples shows how they look.
std::string_view list_help_line(bool offers_marked);

// Another window's help on the help line for the span of the object (a
// lookup's pick list, the login); the form's comes back however that ends.
class HelpScope {
 public:
  HelpScope(DeskScreen& screen, std::string_view text) : screen_(screen) { screen_.set_help(text); }
  ~HelpScope() { screen_.set_help(kHelpLine); }
  HelpScope(const HelpScope&) = delete;
  HelpScope& operator=(const HelpScope&) = delete;

 private:
  DeskScreen& screen_;
};

// " labdesk   BKL2 Benjamin K. Lee: ...   Context 1A2B3C4D", padded to the
// screen's 80 columns, the technician's text escaped first; a technician
// text longer than kHeaderTechnicianWidth is cut.
std::string header_text(std::string_view technician, std::uint32_t context);

inline constexpr std::string_view kHeaderTitle = " labdesk   ";
inline constexpr std::size_t kHeaderContextWidth = 17;  // "Context 1A2B3C4D "
// What the header shows of its technician text, a blank before the context.
inline constexpr std::size_t kHeaderTechnicianWidth =
    80 - kHeaderContextWidth - 1 - kHeaderTitle.size();

}  // namespace labdesk

#endif
