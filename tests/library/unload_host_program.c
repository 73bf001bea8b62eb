/* A host that loads the library, runs a lookup and unloads it, again and
 * again: every unload gives back what the library took, its own C++ runtime
 * included, so the heap does not grow with the cycles.
 *   unload_host_program PATH-TO-LIBRARY
 * Exit 0: it did not grow; 1: it grew (by how much on stdout); 2: no load. */
#include <dlfcn.h>
#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "lablookup.h"

enum { kWarmCycles = 2, kCycles = 32, kBytesACycle = 1024 };

/* Loaded, one lookup run (over the stub host, which opens nothing), unloaded. */
static int cycle(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 0;
  }
  uint32_t (*lookup)(const void*, int32_t, const char*, int32_t, int32_t) = NULL;
  /* POSIX: a data pointer from dlsym converts to a function pointer. */
  *(void**)&lookup = dlsym(library, "lookup_sample");
  if (lookup == NULL) {
    fprintf(stderr, "no lookup_sample: %s\n", dlerror());
    dlclose(library);
    return 0;
  }
  unsigned char context[LABLOOKUP_CONTEXT_SIZE];
  memset(context, 0, sizeof context);
  (void)lookup(context, 0, "", 0, 0); /* the stub host answers nothing to choose */
  return dlclose(library) == 0;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: unload_host_program PATH-TO-LIBRARY\n");
    return 2;
  }
  /* What the loader and stdio keep after the first loads is theirs, not a leak. */
  for (int i = 0; i < kWarmCycles; ++i) {
    if (!cycle(argv[1])) return 2;
  }
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < kCycles; ++i) {
    if (!cycle(argv[1])) return 2;
  }
  const size_t after = mallinfo2().uordblks;
  const size_t grown = after > before ? after - before : 0;
  printf("heap in use grew by %zu bytes over %d loads and unloads\n", grown, kCycles);
  return grown < (size_t)kBytesACycle * kCycles ? 0 : 1;
}
