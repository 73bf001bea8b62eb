// The site directory's promises, on the test store's sites.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "hostcheck/checks.h"
#include "hostcheck/lacking_functions.h"
#include "hostcheck/test_store.h"
#include "hostcheck/written_bytes.h"

namespace hostcheck {
namespace {

// Opens the host's site directory and checks what it says of three sites picked from the test
// store: one typed by technician, one with the confidential right and one without. FindSite makes
// a site current, and GetSiteType and GetSiteFlags answer for that one, so each check searches
// before it asks. Without a handle there is nothing to ask, and the remaining promises are
// reported as failed.
constexpr std::string_view kLibrary = "site_directory";

using test_store::kSites;
using test_store::Site;

constexpr bool in_store(std::uint32_t sites_unique) {
  return std::any_of(kSites.begin(), kSites.end(), [sites_unique](const Site& site) {
    return site.sites_unique == sites_unique;
  });
}
// The static_assert stops the build if the store gains a site with this number, which would make
// finding it correct.
constexpr std::uint32_t kUnknownSite = 99;
static_assert(!in_store(kUnknownSite));

// The store must have a site that passes the test: the result of the search is dereferenced as it
// is.
template <typename Test>
const Site& first_site(Test test) {
  return *std::find_if(kSites.begin(), kSites.end(), test);
}
const Site& kByTechnician =
    first_site([](const Site& site) { return site.type_code == SITE_TYPE_BY_TECHNICIAN; });
// Leaving out the by-technician type gives check_type_codes two sites whose type codes differ, so
// that a host answering one code for all sites fails.
const Site& kWithRight = first_site([](const Site& site) {
  return site.type_code != SITE_TYPE_BY_TECHNICIAN && site.confidential_right;
});
const Site& kWithoutRight = first_site([](const Site& site) {
  return site.type_code != SITE_TYPE_BY_TECHNICIAN && !site.confidential_right;
});

std::string site_text(const Site& site) {
  return "site " + std::to_string(site.sites_unique);
}

void check_type_codes(const HostFunctions& host, CheckRun& run, SiteDirectory* sites) {
  std::string did;
  bool kept = true;
  for (const Site* site : {&kByTechnician, &kWithRight}) {
    const int32_t found = host.FindSite(sites, site->sites_unique);
    // Made afresh for each site, so a code left from the first cannot pass as the answer for the
    // second.
    std::array<unsigned char, SITE_TYPE_AREA> type_code{};
    // Room past the area: a host overrunning it is site_detail_bounds' to report.
    std::array<unsigned char, SITE_TYPE_DETAIL_AREA + 32> detail{};
    const int32_t answer =
        found == 0 ? host.GetSiteType(sites, type_code.data(), detail.data()) : -1;
    // NOLINTNEXTLINE(bugprone-signed-char-misuse): a signed byte, as site_directory.h says
    const int code = static_cast<int8_t>(type_code[0]);
    if (!did.empty()) did += "; ";
    did += site_text(*site) + ": FindSite answered " + std::to_string(found);
    if (found == 0)
      did += ", answered " + std::to_string(answer) + ", type " + std::to_string(code);
    // The code compared is the first byte read as signed, so 0xFE counts as -2, not 254. The other
    // bytes of the type area are not looked at.
    kept = kept && found == 0 && answer == 0 && code == site->type_code;
  }
  run.report("site_type_first_byte", kept, did);
}

// Looks only at how far the host writes into the detail area. The caller gives no size for it, so
// a host that writes more would run over whatever lies behind a caller's buffer.
void check_detail_bounds(const HostFunctions& host, CheckRun& run, SiteDirectory* sites) {
  const int32_t found = host.FindSite(sites, kWithRight.sites_unique);
  if (found != 0) {
    run.report("site_detail_bounds", false,
               site_text(kWithRight) + ": FindSite answered " + std::to_string(found));
    return;
  }
  // The 32 bytes past the area take in an overrun, which the report can then measure.
  constexpr std::size_t kProbed = std::size_t{SITE_TYPE_DETAIL_AREA} + 32;
  const WrittenBytes probe = written_bytes(kProbed, [&](void* detail) {
    std::array<unsigned char, SITE_TYPE_AREA> type_code{};
    return host.GetSiteType(sites, type_code.data(), detail);
  });
  // The answer is shown but not judged: whether the call succeeds is for check_type_codes to say,
  // on this same site.
  run.report("site_detail_bounds", probe.extent() <= SITE_TYPE_DETAIL_AREA,
             "answered " + std::to_string(probe.answer) + ", wrote up to byte " +
                 std::to_string(probe.extent()) + " of " + std::to_string(kProbed));
}

void check_flags(const HostFunctions& host, CheckRun& run, SiteDirectory* sites) {
  std::string did;
  bool kept = true;
  // One site with the right and one without, since a host that sets the bit for all sites, or for
  // none, is wrong on one of them.
  for (const Site* site : {&kWithRight, &kWithoutRight}) {
    const int32_t found = host.FindSite(sites, site->sites_unique);
    uint32_t flags = 0;
    const int32_t answer = found == 0 ? host.GetSiteFlags(sites, &flags) : -1;
    char shown[16];
    // A 32-bit word in hex takes 11 bytes at most: nothing to cut.
    (void)std::snprintf(shown, sizeof shown, "0x%X", static_cast<unsigned>(flags));
    if (!did.empty()) did += "; ";
    did += site_text(*site) + ": FindSite answered " + std::to_string(found);
    if (found == 0) did += ", answered " + std::to_string(answer) + ", flags " + shown;
    // Other bits in the word are ignored here and appear only in the report.
    kept = kept && found == 0 && answer == 0 &&
           ((flags & SITE_CONFIDENTIAL_RIGHT) != 0) == site->confidential_right;
  }
  run.report("site_flags_right", kept, did);
}

}  // namespace

void check_site_directory(const HostFunctions& host, CheckRun& run) {
  const std::string lacking =
      lacking_functions({HOSTCHECK_NEED(host, OpenSiteDirectory),
                         HOSTCHECK_NEED(host, CloseSiteDirectory), HOSTCHECK_NEED(host, FindSite),
                         HOSTCHECK_NEED(host, GetSiteType), HOSTCHECK_NEED(host, GetSiteFlags)});
  if (!lacking.empty()) {
    run.fail_unreported(kLibrary, lacking);
    return;
  }
  SiteDirectory* sites = nullptr;
  const int32_t opened = host.OpenSiteDirectory(&sites);
  run.report(
      "site_directory_open", opened == 0 && sites != nullptr,
      "answered " + std::to_string(opened) + (sites != nullptr ? ", a handle" : ", no handle"));
  if (opened != 0 || sites == nullptr) {
    run.fail_unreported(kLibrary, "not checked: no site directory handle");
    return;
  }
  // Comes before the checks that need a current site; they search again, so it does not matter
  // what a failed search leaves current.
  const int32_t unknown = host.FindSite(sites, kUnknownSite);
  run.report("find_site_unknown", unknown != 0,
             "site " + std::to_string(kUnknownSite) + ": answered " + std::to_string(unknown));
  check_type_codes(host, run, sites);
  check_detail_bounds(host, run, sites);
  check_flags(host, run, sites);
  // Comes last, as every check above uses the handle.
  host.CloseSiteDirectory(sites);
}

}  // namespace hostcheck
