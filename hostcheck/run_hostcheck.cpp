// One run of the kit: bind the host's functions, check the chosen
// libraries, count.
#include <algorithm>
#include <functional>
#include <string_view>

#include "hostcheck/check_run.h"
#include "hostcheck/checks.h"
#include "hostcheck/host_functions.h"
#include "hostcheck/hostcheck.h"

namespace hostcheck {
namespace {

struct LibraryCheck {
  std::string_view library;
  std::function<void(const HostFunctions&, CheckRun&, const HostcheckOptions&)> check;
};

// In the order of the contract tables (promises.cpp).
const std::vector<LibraryCheck>& library_checks() {
  static const std::vector<LibraryCheck> checks = {
      {"sample_store", [](auto& host, auto& run, auto&) { check_sample_store(host, run); }},
      {"proc_catalog", [](auto& host, auto& run, auto&) { check_proc_catalog(host, run); }},
      {"site_directory", [](auto& host, auto& run, auto&) { check_site_directory(host, run); }},
      {"record_manager", [](auto& host, auto& run, auto&) { check_record_manager(host, run); }},
      {"settings_store", [](auto& host, auto& run, auto&) { check_settings_store(host, run); }},
      {"date_format", [](auto& host, auto& run, auto&) { check_date_format(host, run); }},
      {"common_services", [](auto& host, auto& run, auto&) { check_common_services(host, run); }},
      {"text_screen", [](auto& host, auto& run,
                         auto& options) { check_text_screen(host, run, options.screen_keys); }},
  };
  return checks;
}

bool chosen(const HostcheckOptions& options, std::string_view library) {
  return options.only.empty() ||
         std::find(options.only.begin(), options.only.end(), library) != options.only.end();
}

}  // namespace

const std::vector<std::string>& checked_libraries() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const LibraryCheck& entry : library_checks()) all.emplace_back(entry.library);
    return all;
  }();
  return names;
}

int run_hostcheck(const HostcheckOptions& options, std::FILE* out) {
  CheckRun run(out);
  const Binding binding = bind_host_functions(options.libraries);
  if (!binding.error.empty()) {
    // Nothing can be called: every chosen promise fails with the reason.
    // The stream's write errors are the caller's to find (hostcheck.h).
    (void)std::fprintf(out, "cannot load: %s\n", binding.error.c_str());
    for (const LibraryCheck& entry : library_checks()) {
      if (chosen(options, entry.library)) {
        run.fail_unreported(entry.library, "not checked: a host library would not load");
      }
    }
    run.summary();
    return 1;
  }
  for (const std::string& name : binding.missing) {
    // Its write errors are the caller's to find, as the report's.
    (void)std::fprintf(out, "missing  %s: not found in the host's libraries\n", name.c_str());
  }
  for (const LibraryCheck& entry : library_checks()) {
    if (!chosen(options, entry.library)) continue;
    entry.check(binding.functions, run, options);
    // A check that returned early leaves no promise of its table unsaid.
    run.fail_unreported(entry.library, "not checked: the check stopped before it");
  }
  run.summary();
  // A missing function fails the run even where no chosen check needs it,
  // unless the run was narrowed to some libraries on purpose.
  const bool missing_counts = options.only.empty() && !binding.missing.empty();
  return run.failed() == 0 && !missing_counts ? 0 : 1;
}

}  // namespace hostcheck
