// A host that keeps every promise but one: loaded before the real store, it
// takes over a few sample-store functions, forwards them to the store and
// breaks the behaviour BROKEN_HOST_BREAKS names, so the kit's tests can show
// that exactly that promise fails.
//   seek_sample_past_end  SeekSample past the last ID fails, landing nowhere
//   sample_id_width       GetSampleId leaves the 20th byte unwritten
//   next_sample_at_end    NextSample at the last sample moves to the first
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "hostapi/sample_store.h"

namespace {

bool breaks(std::string_view behaviour) {
  const char* chosen = std::getenv("BROKEN_HOST_BREAKS");
  return chosen != nullptr && behaviour == chosen;
}

// The store's own function of that name: the next definition after ours.
template <typename Function>
Function* real(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) std::abort();  // listed before no store: a fault of the test
  return reinterpret_cast<Function*>(found);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t SeekSample(SampleStore* store, const char* id_key) {
  static auto* const seek = real<decltype(::SeekSample)>("SeekSample");
  static auto* const last = real<decltype(::LastSample)>("LastSample");
  static auto* const id = real<decltype(::GetSampleId)>("GetSampleId");
  if (breaks("seek_sample_past_end")) {
    // Past the last ID: answer "not found" instead of landing on the last.
    char last_id[SAMPLE_STORE_SAMPLE_ID_LENGTH + 1] = {};
    if (last(store) == 0 && id(store, last_id) == 0 &&
        std::strncmp(id_key, last_id, SAMPLE_STORE_SAMPLE_ID_LENGTH) > 0) {
      return 1;
    }
  }
  return seek(store, id_key);
}

__attribute__((visibility("default"))) int32_t GetSampleId(SampleStore* store, char* text) {
  static auto* const get = real<decltype(::GetSampleId)>("GetSampleId");
  if (!breaks("sample_id_width")) return get(store, text);
  char full[SAMPLE_STORE_SAMPLE_ID_LENGTH];
  const int32_t answer = get(store, full);
  std::memcpy(text, full, SAMPLE_STORE_SAMPLE_ID_LENGTH - 1);
  return answer;
}

__attribute__((visibility("default"))) int32_t NextSample(SampleStore* store) {
  static auto* const next = real<decltype(::NextSample)>("NextSample");
  static auto* const first = real<decltype(::FirstSample)>("FirstSample");
  const int32_t answer = next(store);
  // A failed move that is not left where it was: back to the first.
  if (answer != 0 && breaks("next_sample_at_end")) first(store);
  return answer;
}

}  // extern "C"
