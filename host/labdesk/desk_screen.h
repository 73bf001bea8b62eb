// The desk's screen: a header whose prompt line is the message line the
// lookups write to, the data-entry form, and the help line naming the keys.
// Whatever the desk puts there is shown with its control characters escaped.
#ifndef HOST_LABDESK_DESK_SCREEN_H
#define HOST_LABDESK_DESK_SCREEN_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/labdesk/text_form.h"

namespace labdesk {

// The form's fields, in the order Tab visits them.
enum DeskField : int {
  kSampleField,
  kPidField,
  kNameField,
  kPatientSampleField,
  kVisitField,
};

// The form's display lines.
enum DeskLine : int {
  kPatientLine,
  kSampleLine,
  kVisitLine,
  kMarkedLine,
  kDatabaseLine,
};

inline constexpr std::string_view kHelpLine =
    "F2 list  Enter find  F3/F4 one/new sample  F7 marked  F9 pick in lists  F10 quit";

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

  // Draws every window again, over whatever a closed window left.
  void draw();

 private:
  TextForm header_;
  TextForm form_;
  TextForm help_;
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
