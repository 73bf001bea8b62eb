// A host's first program, in C++: the library found with find_package and
// called over the stub host, checking the answers a host with nothing in
// it must get.
#include <array>
#include <cstdio>
#include <string_view>

#include "lablookup.h"
#include "stub_host.h"

namespace {

int expect(bool holds, const char* what) {
  if (!holds) std::fprintf(stderr, "FAILED: %s\n", what);
  return holds ? 0 : 1;
}

}  // namespace

int main() {
  const std::array<unsigned char, LABLOOKUP_CONTEXT_SIZE> context{};
  int failed = 0;

  failed += expect(lookup_patient_name(context.data(), "SMITH", 5) == 0,
                   "lookup_patient_name chooses nothing when the store cannot be opened");
  failed += expect(stub_host_opens()->sample_store == 1,
                   "lookup_patient_name asked this program's host for the sample store once");

  failed += expect(SetConCheckInfo(1, "    ", nullptr, 0, 0) == 0,
                   "SetConCheckInfo fails when the site directory cannot be opened");
  const std::string_view reason = GetConCheckError();
  failed += expect(reason.starts_with("SetConCheckInfo(): ") && reason.size() > 19,
                   "GetConCheckError names the failed operation and its reason");

  std::printf("CMake host: %s, \"%.*s\"\n", failed == 0 ? "ok" : "FAILED",
              static_cast<int>(reason.size()), reason.data());
  return failed == 0 ? 0 : 1;
}
