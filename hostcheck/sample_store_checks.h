// The sample store's checks by concern; check_sample_store runs them all.
#ifndef HOSTCHECK_SAMPLE_STORE_CHECKS_H
#define HOSTCHECK_SAMPLE_STORE_CHECKS_H

#include "hostcheck/check_run.h"
#include "hostcheck/host_functions.h"

namespace hostcheck {

void check_sample_moves(const HostFunctions& host, CheckRun& run);
void check_patient_moves(const HostFunctions& host, CheckRun& run);
void check_record_getters(const HostFunctions& host, CheckRun& run);
void check_record_lists(const HostFunctions& host, CheckRun& run);

}  // namespace hostcheck

#endif
