/* Loads the installed library into a process that has no host functions:
 * the load must fail at once and name a host function it lacks, showing the
 * library binds the host's functions at load time and brings no host
 * library of its own.   load_without_host PATH-TO-LIBRARY */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: load_without_host PATH-TO-LIBRARY\n");
    return 2;
  }
  /* Lazy, as a host may ask: the library binds all it needs at load all the same. */
  void* library = dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL);
  if (library != NULL) {
    fprintf(stderr, "FAILED: the library loaded without a host\n");
    dlclose(library);
    return 1;
  }
  const char* reason = dlerror();
  if (reason == NULL || strstr(reason, "undefined symbol") == NULL) {
    fprintf(stderr, "FAILED: the load failed for another reason: %s\n", reason ? reason : "none");
    return 1;
  }
  printf("without a host: %s\n", reason);
  return 0;
}
