/* A host program that defines the host's functions itself (stub_store.c and
 * stub_screen.c linked in) and loads the library with dlopen, as labdesk
 * does. The library can bind to the program's functions only when the
 * program exports them (-Wl,--export-dynamic); otherwise the load fails and
 * names a host function.   dlopen_host_program PATH-TO-LIBRARY
 * Exit 0: loaded and answered; 1: the load failed (the reason on stderr). */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "lablookup.h"
#include "stub_host.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: dlopen_host_program PATH-TO-LIBRARY\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  uint32_t (*lookup)(const void*, int32_t, const char*, int32_t, int32_t) = NULL;
  /* POSIX: a data pointer from dlsym converts to a function pointer. */
  *(void**)&lookup = dlsym(library, "lookup_sample");
  if (lookup == NULL) {
    fprintf(stderr, "FAILED: no lookup_sample: %s\n", dlerror());
    return 2;
  }
  unsigned char context[LABLOOKUP_CONTEXT_SIZE];
  memset(context, 0, sizeof context);
  const int holds = lookup(context, 0, "", 0, 0) == 0 && stub_host_opens()->sample_store == 1;
  printf("dlopen host program: %s\n", holds ? "ok" : "FAILED");
  dlclose(library);
  return holds ? 0 : 2;
}
