// The login window and the technician summary.
#include "host/labdesk/login.h"

#include <cctype>

#include "host/labdesk/host_messages.h"
#include "host/labdesk/text_form.h"
#include "host/screen/function_keys.h"
#include "host/text/visible_text.h"
#include "lablookup.h"

namespace labdesk {
namespace {

constexpr int kListed = 8;
constexpr std::int32_t kLoggedIn = 1;

FormLayout login_layout(const std::vector<Technician>& technicians) {
  FormLayout layout;
  layout.row = 6;
  layout.column = 14;
  layout.width = 50;
  layout.frame = true;
  layout.title = "< Technician login >";
  layout.lines_colour = 0x70;
  layout.frame_colour = 0x70;
  layout.prompt_colour = 0x74;
  layout.labels = {{1, 2, "Technician code  ["}, {1, 24, "]"}, {3, 2, "In this file:"}};
  layout.fields = {{1, 20, 4, true}};
  for (int row = 0; row < static_cast<int>(technicians.size()); ++row) {
    layout.displays.push_back({4 + row, 4, 44});
  }
  const int last_row = 5 + static_cast<int>(technicians.size());
  layout.labels.push_back({last_row, 2, "Enter logs in; F10 or Esc leaves labdesk."});
  layout.displays.push_back({last_row, 46, 1});  // keeps the last label's row inside
  return layout;
}

}  // namespace

std::optional<std::string> ask_technician(Session& session) {
  const std::vector<Technician> technicians = session.technicians(kListed);
  TextForm login(login_layout(technicians));
  if (!login.ok()) return std::nullopt;
  for (std::size_t i = 0; i < technicians.size(); ++i) {
    const Technician& technician = technicians[i];
    // Codes and names are the file's: shown with their control characters escaped.
    login.set_display(static_cast<int>(i),
                      host::text::visible_text(technician.code + "  " + technician.name) +
                          (technician.confidential_right ? "  (confidential)" : ""));
  }
  std::string code;
  const std::int32_t answer = login.run([&](TsKey key) {
    if (key == host::screen::kKeyF10 || key == TS_KEY_ESCAPE) {
      login.end(0);
      return;
    }
    if (key != TS_KEY_ENTER) return;
    // Codes stand in the file in capitals; a person may type them in either case.
    code = login.field_text(0);
    for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    code.resize(4, ' ');
    if (session.find_technician(code)) {
      login.end(kLoggedIn);
    } else {
      login.set_prompt(host_message(HostMessage::kUnknownTechnician));
    }
  });
  if (answer != kLoggedIn) return std::nullopt;
  return code;
}

std::string technician_summary(Session& session, const LookupFunctions& functions,
                               std::string_view code) {
  if (code.find_first_not_of(' ') == std::string_view::npos) return "No technician";
  const std::string padded(code);
  const auto technician = session.find_technician(padded);
  std::string summary = padded + " " + (technician ? technician->name : "(not in the file)");
  // As the patient sample lookup asks: no site, the technician file open.
  const std::int32_t right = functions.SetConCheckInfo(0, padded.c_str(), nullptr, 1, 0);
  if (right == LABLOOKUP_CONTEXT_FAILED) return summary + ": confidential check refused";
  return summary +
         (right == LABLOOKUP_SEES_EVERYTHING ? ": sees all procedures" : ": confidential hidden");
}

}  // namespace labdesk
