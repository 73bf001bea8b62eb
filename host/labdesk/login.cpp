// The login window and the technician summary.
#include "host/labdesk/login.h"

#include <exception>

#include "host/labdesk/desk_screen.h"
#include "host/labdesk/desk_text.h"
#include "host/labdesk/host_messages.h"
#include "host/labdesk/login_check.h"
#include "host/labdesk/text_form.h"
#include "host/screen/function_keys.h"
#include "labhost/configured_store.h"
#include "labhost/technician_code.h"
#include "lablookup.h"

namespace labdesk {
namespace {

constexpr int kListed = 8;
constexpr std::int32_t kLoggedIn = 1;
constexpr int kCodeField = 0;
constexpr int kPasswordField = 1;
constexpr int kPasswordWidth = static_cast<int>(host::store::kLongestPassword);

FormLayout login_layout(const std::vector<Technician>& technicians,
                        const std::optional<std::string>& fixed_code) {
  FormLayout layout;
  layout.row = 6;
  layout.column = 11;
  layout.width = 56;
  layout.frame = true;
  layout.title = fixed_code ? "< Password for " + *fixed_code + " >" : "< Technician login >";
  layout.lines_colour = 0x70;
  layout.frame_colour = 0x70;
  layout.prompt_colour = 0x74;
  layout.labels = {{1, 2, "Technician code  ["},
                   {1, 24, "]"},
                   {2, 2, "Password         ["},
                   {2, 20 + kPasswordWidth, "]"}};
  layout.fields = {{1, 20, 4, !fixed_code}, {2, 20, kPasswordWidth, true, true}};
  int last_row = 4;
  if (!technicians.empty()) {
    layout.labels.push_back({4, 2, "In this file:"});
    for (int row = 0; row < static_cast<int>(technicians.size()); ++row) {
      layout.displays.push_back({5 + row, 4, 50});
    }
    last_row = 6 + static_cast<int>(technicians.size());
  }
  layout.labels.push_back({last_row, 2, "Enter logs in; F10 or Esc leaves labdesk."});
  layout.displays.push_back({last_row, 52, 1});  // keeps the last label's row inside
  return layout;
}

// As every way in matches codes (technician_code()); the field takes only
// what it can hold, so none is a code that cannot be typed.
std::optional<std::string> typed_code(const TextForm& login) {
  return host::store::technician_code(login.field_text(kCodeField));
}

// One Enter in the login window: let in, refuse, or ask for the password.
class LoginWindow {
 public:
  LoginWindow(Session& session, TextForm& form) : session_(session), form_(form) {}

  std::optional<LoggedIn> run() {
    form_.run([this](TsKey key) { on_key(key); });
    return logged_in_;
  }

 private:
  void on_key(TsKey key) {
    if (key == host::screen::kKeyF10 || key == TS_KEY_ESCAPE) {
      form_.wipe_field(kPasswordField);
      form_.end(0);
      return;
    }
    if (key == TS_KEY_ENTER) enter();
  }

  void enter() {
    const std::optional<std::string> typed = typed_code(form_);
    if (!typed) {
      form_.wipe_field(kPasswordField);
      refuse(LoginAnswer(LoginVerdict::kRefused));
      return;
    }
    const std::string& code = *typed;
    // No code is no attempt: nothing to check, nothing counted.
    if (code.find_first_not_of(' ') == std::string::npos) {
      form_.wipe_field(kPasswordField);
      form_.set_prompt(host_message(HostMessage::kTypeTechnicianCode));
      form_.focus(kCodeField);
      return;
    }
    PasswordNeed need = PasswordNeed::kPassword;
    try {
      need = password_need(code);
    } catch (const std::exception& failure) {
      refuse(LoginAnswer(LoginVerdict::kFailed, 0, failure.what()));
      return;
    }
    if (need == PasswordNeed::kNoPassword) {
      form_.wipe_field(kPasswordField);
      finish(code, LoginAnswer(LoginVerdict::kLoggedIn), true);
      return;
    }
    // An unknown code asks for a password as a known one does: which of the
    // two was wrong is never told.
    if (form_.current_field() == kCodeField && form_.typed_text(kPasswordField).empty()) {
      form_.set_prompt("");
      form_.focus(kPasswordField);
      return;
    }
    const LoginAnswer answer = check_password_login(code, form_.typed_text(kPasswordField));
    form_.wipe_field(kPasswordField);
    finish(code, answer, false);
  }

  void finish(const std::string& code, const LoginAnswer& answer, bool without_password) {
    if (answer.verdict != LoginVerdict::kLoggedIn) {
      refuse(answer);
      return;
    }
    const std::optional<Technician> technician = session_.find_technician(code);
    if (!technician) {  // gone from the file since its password was read
      refuse(LoginAnswer(LoginVerdict::kRefused));
      return;
    }
    logged_in_ = LoggedIn{*technician, without_password};
    form_.end(kLoggedIn);
  }

  void refuse(const LoginAnswer& answer) {
    form_.set_prompt(login_refusal_text(answer));
    form_.focus(kPasswordField);
  }

  Session& session_;
  TextForm& form_;
  std::optional<LoggedIn> logged_in_;
};

}  // namespace

std::optional<LoggedIn> ask_login(Session& session, const std::optional<std::string>& fixed_code) {
  const std::vector<Technician> technicians =
      fixed_code ? std::vector<Technician>{} : session.technicians(kListed);
  TextForm form(login_layout(technicians, fixed_code));
  if (!form.ok()) return std::nullopt;
  for (std::size_t i = 0; i < technicians.size(); ++i) {
    const Technician& technician = technicians[i];
    // Codes and names are the file's: shown with their control characters escaped.
    form.set_display(static_cast<int>(i),
                     visible_host_text(technician.code + "  " + technician.name) +
                         (technician.confidential_right ? "  (confidential)" : ""));
  }
  if (fixed_code) {
    form.set_field_text(kCodeField, *fixed_code);
    form.focus(kPasswordField);
  }
  return LoginWindow(session, form).run();
}

std::string no_password_notice(const Technician& technician) {
  return " No password is set for " + technician.code + ": labstore passwd sets one ";
}

std::string technician_summary(Session& session, const LookupFunctions& functions,
                               std::string_view code) {
  const std::string padded(code);
  std::string who = "No technician";
  if (code.find_first_not_of(' ') != std::string_view::npos) {
    const auto technician = session.find_technician(padded);
    // Escaped before it is measured, so that the cut never splits an escape
    // and the verdict always shows whole.
    who = visible_host_text(padded + " " + (technician ? technician->name : "(not in the file)"));
  }
  // As the patient sample lookup asks: no site, the technician file open.
  const std::int32_t right = functions.SetConCheckInfo(0, padded.c_str(), nullptr, 1, 0);
  const std::string verdict = right == LABLOOKUP_CONTEXT_FAILED    ? ": confidential check refused"
                              : right == LABLOOKUP_SEES_EVERYTHING ? ": sees all procedures"
                                                                   : ": confidential hidden";
  if (who.size() + verdict.size() > kHeaderTechnicianWidth) {
    who.resize(kHeaderTechnicianWidth - verdict.size());
  }
  return who + verdict;
}

}  // namespace labdesk
