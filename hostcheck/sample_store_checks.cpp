// check_sample_store: every promise of the sample store's contract table.
#include "hostcheck/sample_store_checks.h"

#include "hostcheck/checks.h"

namespace hostcheck {

void check_sample_store(const HostFunctions& host, CheckRun& run) {
  check_sample_moves(host, run);
  check_patient_moves(host, run);
  check_record_getters(host, run);
  check_record_lists(host, run);
  // A row added to the table without its check still shows in the report.
  run.fail_unreported("sample_store", "no check of the kit looked at it");
}

}  // namespace hostcheck
