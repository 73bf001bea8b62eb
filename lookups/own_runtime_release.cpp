// Where the library carries its own C++ runtime (cmake/ProgramLinking.cmake),
// what that runtime keeps for the process's life is given back when a host
// unloads the library, which takes the runtime with it.
#if defined(LABLOOKUP_OWN_CXX_RUNTIME)

// libstdc++'s release of the emergency pool it allocates at load for
// exceptions thrown when the heap is full (eh_alloc.cc); it keeps the pool
// until the process ends, and memcheck calls this at exit for the shared
// runtime only. Declared here: no libstdc++ header does.
namespace __gnu_cxx {  // NOLINT(bugprone-reserved-identifier): libstdc++'s own name
void __freeres();      // NOLINT(bugprone-reserved-identifier): libstdc++'s own name
}  // namespace __gnu_cxx

namespace {

// On dlclose (and at exit): this copy of the runtime is unmapped with the
// library, and its pool, 71 KiB, would be lost with every unload.
[[gnu::destructor]] void release_own_runtime() {
  __gnu_cxx::__freeres();
}

}  // namespace

#endif
