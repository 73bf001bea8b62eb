// Demo databases: a new host database filled from a seed with patients,
// samples, visits, a procedure catalogue, sites, technicians and settings.
#ifndef HOST_DEMO_DEMO_GENERATOR_H
#define HOST_DEMO_DEMO_GENERATOR_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/credentials/password_hash.h"
#include "host/progress/work_progress.h"
#include "host/store/store_rows.h"

namespace host::store {

inline constexpr int64_t kDefaultDemoSamples = 2000;
// The special patients alone hold a few hundred samples.
inline constexpr int64_t kMinimumDemoSamples = 500;
// Sample IDs carry a 7-digit number per year.
inline constexpr int64_t kMaximumDemoSamples = 10'000'000;

struct DemoOptions {
  uint64_t seed = 1;
  int64_t samples = kDefaultDemoSamples;
  // None: no technician has a password. Else each has its code in lower case
  // ("ams1"), hashed at this cost; the hashes' random salts are the one part
  // of the content that the seed does not fix.
  std::optional<HashCost> passwords;
};

// What a demo database holds, row counts by table.
struct DemoSummary {
  int64_t patients = 0;
  int64_t samples = 0;
  int64_t sample_procs = 0;
  int64_t visits = 0;
};

// "" or why the options cannot make a demo database.
std::string check_demo_options(const DemoOptions& options);

// The demo content for `options` (checked first), row by row into `rows`,
// as every backend's demo store holds it, telling `progress` of the stages
// "patients", "samples" (with their procedures) and "visits", each with its
// row count. Whoever started the work calls finish(). Throws StoreError.
DemoSummary write_demo_rows(const DemoOptions& options, RowWriter& rows,
                            host::progress::WorkProgress& progress = host::progress::no_progress());

// Makes the store `database` (a SQLite file's path, a URI) filled with demo
// content, by its backend (host/store/store_backend.h): it appears only when
// complete, never over another file or store. The same options give the
// same content. Returns "" or the reason it failed; `summary`, when given,
// gets the counts; `progress` is told as write_demo_rows tells it, then of
// the backend's own stages.
std::string generate_demo_database(
    const std::string& database, const DemoOptions& options, DemoSummary* summary = nullptr,
    host::progress::WorkProgress& progress = host::progress::no_progress());

// The special patients every demo database has, whatever its seed and size.
namespace demo_pid {
inline constexpr std::string_view kNoSamples = "00000001";    // 0 samples, 0 visits
inline constexpr std::string_view kOneSample = "00000002";    // 1 sample (20 procedures), 1 visit
inline constexpr std::string_view kManyVisits = "00000003";   // 25 samples, 5 marked; 24 visits
inline constexpr std::string_view kLongHistory = "00000004";  // 420 samples, 60 visits
inline constexpr std::string_view kMerged = "00000005";       // list code 0, merged into ...
inline constexpr std::string_view kMergedInto = "00000006";   // ... this one, the same name
inline constexpr std::string_view kNoBirthDate = "00000007";  // birth date NULL
inline constexpr std::string_view kApproximateBirth = "00000008";  // birth date kind 0
// 00000009 to 00000012: one family name in mixed case, the same first name twice.
inline constexpr std::string_view kFamilyFirst = "00000009";
inline constexpr std::string_view kFamilyLast = "00000012";
inline constexpr std::string_view kAccented = "00000013";       // Mülheim, Jürgen K
inline constexpr std::string_view kBeyondHostSet = "00000014";  // Łęcka: not in the host's set
}  // namespace demo_pid

}  // namespace host::store

#endif
