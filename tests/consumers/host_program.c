/* A host's first program, in C: it calls the library over the stub host
 * and checks the answers a host with nothing in it must get. Built against
 * the installed header and linked through pkg-config on Linux, and against
 * the DLL on Windows. */
#include <stdio.h>
#include <string.h>

#include "lablookup.h"
#include "stub_host.h"

static int expect(int holds, const char* what) {
  if (!holds) fprintf(stderr, "FAILED: %s\n", what);
  return holds ? 0 : 1;
}

int main(void) {
  unsigned char context[LABLOOKUP_CONTEXT_SIZE];
  memset(context, 0, sizeof context);
  int failed = 0;

  failed += expect(lookup_sample(context, 0, "", 0, 0) == 0,
                   "lookup_sample chooses nothing when the store cannot be opened");
  failed += expect(stub_host_opens()->sample_store == 1,
                   "lookup_sample asked this program's host for the sample store once");

  failed += expect(SetConCheckInfo(1, "    ", NULL, 0, 0) == 0,
                   "SetConCheckInfo fails when the site directory cannot be opened");
  failed += expect(stub_host_opens()->site_directory == 1,
                   "SetConCheckInfo asked this program's host for the site directory once");
  const char* reason = GetConCheckError();
  failed += expect(strncmp(reason, "SetConCheckInfo(): ", 19) == 0 && strlen(reason) > 19,
                   "GetConCheckError names the failed operation and its reason");

  printf("host program: %s, \"%s\"\n", failed == 0 ? "ok" : "FAILED", reason);
  return failed == 0 ? 0 : 1;
}
