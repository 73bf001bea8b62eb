// The interactive run, with the terminal given back however it ends.
#include "host/labdesk/interactive_mode.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/labdesk/demo_database.h"
#include "host/labdesk/desk.h"
#include "host/labdesk/desk_demo_database.h"
#include "host/labdesk/desk_screen.h"
#include "host/labdesk/desk_store.h"
#include "host/labdesk/desk_text.h"
#include "host/labdesk/login.h"
#include "host/labdesk/login_check.h"
#include "host/labdesk/store_report_line.h"
#include "host/screen/ncurses_driver.h"
#include "host/screen/screen_control.h"
#include "host/text/host_charset.h"
#include "host/text/visible_text.h"
#include "hostapi/common_services.h"
#include "hostapi/text_screen.h"

namespace labdesk {
namespace {

void say(const std::string& message) {
  // Nothing more is left to do when standard error fails.
  (void)std::fprintf(stderr, "labdesk: %s\n", host::text::visible_text(message).c_str());
}

int say_unusable(const std::string& message) {
  say(message);
  return 2;
}

// The terminal is the screen's for the span of the object; afterwards a
// headless screen takes over and the terminal is as it was.
class TerminalScope {
 public:
  explicit TerminalScope(std::unique_ptr<host::screen::Driver> driver) {
    host::screen::install_driver(std::move(driver));
  }
  ~TerminalScope() { host::screen::install_driver(nullptr); }
  TerminalScope(const TerminalScope&) = delete;
  TerminalScope& operator=(const TerminalScope&) = delete;
};

// The message window must not outlive the screen that made it.
class MessageWindowScope {
 public:
  MessageWindowScope(HostRecords& records, TsWindow* window) : records_(records) {
    records_.set_message_window(window);
  }
  ~MessageWindowScope() { records_.set_message_window(nullptr); }
  MessageWindowScope(const MessageWindowScope&) = delete;
  MessageWindowScope& operator=(const MessageWindowScope&) = delete;

 private:
  HostRecords& records_;
};

// With --tech, a technician without a password comes in at once; any other
// code, known or not, gets the password window. Without --tech, the login
// window.
std::optional<LoggedIn> log_in(const Options& options, Session& session) {
  if (!options.tech) return ask_login(session, std::nullopt);
  try {
    if (password_need(*options.tech) == PasswordNeed::kNoPassword) {
      if (const auto technician = session.find_technician(*options.tech)) {
        return LoggedIn{*technician, true};
      }
    }
  } catch (const std::exception&) {
    // The password window says what the store answers.
  }
  return ask_login(session, options.tech);
}

// The terminal driver, which loads ncurses on first need.
std::unique_ptr<host::screen::Driver> open_terminal(const std::string& host_charset,
                                                    std::string& error, bool mouse) {
  return host::screen::NcursesDriver::open(
      host_charset, error,
      mouse ? host::screen::MouseReporting::kOn : host::screen::MouseReporting::kOff);
}

// The demo database made with the desk's screen up, as far as it goes
// without a store (what stands before the login window), then opened. The
// screen's bytes are of `host_charset` until then: the demo's own set.
std::unique_ptr<DeskStore> open_demo_on_desk(const Options& options, DeskScreen& screen,
                                             const std::string& host_charset, std::string& notice,
                                             std::string& error) {
  const std::string path = demo_database_path();
  DemoDatabase demo;
  {
    const StoreReportLine store_reports(screen, host_charset);
    // The store is not configured yet: the context it will take.
    screen.set_header(header_text("Please log in", options.context.value_or(CurrentContextId())));
    screen.set_line(kDatabaseLine, host_text_of_utf8("Database  " + path, host_charset));
    screen.set_help(kLoginHelpLine);
    screen.draw();
    ts_screen_update();
    demo = prepare_demo_on_desk(
        screen, path, host_charset,
        [&](host::progress::WorkProgress& progress) {
          return ensure_demo_database(progress, options.demo_samples);
        },
        [] { return std::chrono::steady_clock::now(); });
  }
  if (!demo.error.empty()) {
    error = demo.error;
    return nullptr;
  }
  notice = demo_notice(demo);
  return open_desk_store(options, demo.path, error);
}

// The desk on the terminal; a failure's reason waits in `error` until the
// terminal is given back, where it can be read. Without `store` the demo
// database is made and opened first, and the terminal opened again should
// its file name another host set than `terminal_charset`.
int run_desk(const Options& options, const LookupFunctions& functions, HostRecords& records,
             std::unique_ptr<DeskStore> store, const std::string& terminal_charset,
             std::string& notice, std::string& error) {
  DeskScreen screen;
  if (!screen.ok()) {
    error = "the screen could not make the desk's windows";
    return 1;
  }
  const MessageWindowScope message_window(records, screen.message_window());
  if (!store) {
    store = open_demo_on_desk(options, screen, terminal_charset, notice, error);
    if (!store) return 2;
    if (store->host_charset != terminal_charset) {
      host::screen::install_driver(nullptr);  // ncurses lets go before it takes over again
      std::unique_ptr<host::screen::Driver> driver =
          open_terminal(store->host_charset, error, options.mouse);
      if (!driver) return 2;
      host::screen::install_driver(std::move(driver));
    }
  }
  Session& session = *store->session;
  const std::string& host_charset = store->host_charset;
  const StoreReportLine store_reports(screen, host_charset);
  screen.set_header(header_text("Please log in", CurrentContextId()));
  // The path and the notice are labdesk's own UTF-8; the cells hold host bytes.
  screen.set_line(kDatabaseLine,
                  host_text_of_utf8("Database  " + session.shown_database(), host_charset));
  screen.set_message(host_text_of_utf8(notice, host_charset));
  std::optional<LoggedIn> in;
  {
    const HelpScope help(screen, kLoginHelpLine);
    screen.draw();
    in = log_in(options, session);
  }
  if (!in) return 0;
  const std::string& tech = in->technician.code;
  records.set_tech_code(tech);
  screen.set_header(header_text(technician_summary(session, functions, tech), CurrentContextId()));
  if (in->without_password) screen.set_message(no_password_notice(in->technician));
  screen.draw();

  Desk desk(screen, functions, records);
  if (options.open) {
    desk.open(options);
    if (options.exit_after_open) return 0;
  }
  desk.run();
  return 0;
}

}  // namespace

int run_interactive(const Options& options, const LookupFunctions& functions, HostRecords& records,
                    const std::string& database) {
  std::string error;
  std::unique_ptr<DeskStore> store;
  // A database given is checked before the terminal is taken; the demo
  // database is made on the desk's screen, in the set it is made with.
  std::string host_charset = host::text::kDefaultHostCharset;
  if (!database.empty()) {
    store = open_desk_store(options, database, error);
    if (!store) return say_unusable(error);
    host_charset = store->host_charset;
  }
  std::unique_ptr<host::screen::Driver> driver = open_terminal(host_charset, error, options.mouse);
  if (!driver) {
    // The reason may quote TERM, which may hold anything.
    return say_unusable(error + "; for a run without a terminal use 'labdesk lookup KIND'");
  }
  int status = 0;
  std::string notice;
  {
    const TerminalScope terminal(std::move(driver));
    status = run_desk(options, functions, records, std::move(store), host_charset, notice, error);
  }
  if (!error.empty()) say(error);
  // Said on the message line, and kept where it outlives the screen.
  if (!notice.empty()) say(notice.substr(1));
  return status;
}

}  // namespace labdesk
