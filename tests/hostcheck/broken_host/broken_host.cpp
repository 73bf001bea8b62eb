// A host that keeps every promise but one: loaded before the real store, it
// takes over a few sample-store and catalogue functions, forwards them to the
// store and breaks the behaviour BROKEN_HOST_BREAKS names, so the kit's tests
// can show that exactly that promise fails.
//   seek_sample_past_end         SeekSample past the last ID fails, landing nowhere
//   sample_id_width              GetSampleId leaves the 20th byte unwritten
//   next_sample_at_end           NextSample at the last sample shows the first
//   panel_members_past_capacity  GetPanelProcs keeps a slot back and answers 0
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "hostapi/proc_catalog.h"
#include "hostapi/sample_store.h"

namespace {

bool breaks(std::string_view behaviour) {
  const char* chosen = std::getenv("BROKEN_HOST_BREAKS");
  return chosen != nullptr && behaviour == chosen;
}

// The store's own function of that name, from the store library the build
// made (the one listed after us; RTLD_NEXT would not see a library loaded
// after this one).
template <typename Function>
Function* real(const char* name) {
  static void* const store = dlopen(BROKEN_HOST_REAL_STORE, RTLD_NOW | RTLD_GLOBAL);
  void* found = store != nullptr ? dlsym(store, name) : nullptr;
  if (found == nullptr) std::abort();  // no store to forward to: a fault of the test
  return reinterpret_cast<Function*>(found);
}

// next_sample_at_end: a failed NextSample shows the first sample as current
// while the store's own position stays at the last, as a host whose failed
// read loads the wrong record does; a step from there still starts at the
// last, so only the record the failed move leaves current is wrong.
bool showing_first = false;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t SeekSample(SampleStore* store, const char* id_key) {
  static auto* const seek = real<decltype(::SeekSample)>("SeekSample");
  static auto* const last = real<decltype(::LastSample)>("LastSample");
  static auto* const id = real<decltype(::GetSampleId)>("GetSampleId");
  showing_first = false;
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

// Every other move of the sample cursor ends the wrong showing.
#define BROKEN_HOST_MOVE(name, parameters, arguments)              \
  __attribute__((visibility("default"))) int32_t name parameters { \
    static auto* const forward = real<decltype(::name)>(#name);    \
    showing_first = false;                                         \
    return forward arguments;                                      \
  }
BROKEN_HOST_MOVE(FirstSample, (SampleStore * store), (store))
BROKEN_HOST_MOVE(LastSample, (SampleStore * store), (store))
BROKEN_HOST_MOVE(FindSampleByUnique, (SampleStore * store, uint32_t sample), (store, sample))
BROKEN_HOST_MOVE(FindSampleById, (SampleStore * store, const char* id_key), (store, id_key))
BROKEN_HOST_MOVE(CloseSampleStore, (SampleStore * store), (store))
#undef BROKEN_HOST_MOVE

// A step from a wrong showing starts where the store really is: the last.
void step_from_real_position(SampleStore* store) {
  static auto* const last = real<decltype(::LastSample)>("LastSample");
  if (showing_first) last(store);
  showing_first = false;
}

__attribute__((visibility("default"))) int32_t NextSample(SampleStore* store) {
  static auto* const next = real<decltype(::NextSample)>("NextSample");
  static auto* const first = real<decltype(::FirstSample)>("FirstSample");
  step_from_real_position(store);
  const int32_t answer = next(store);
  if (answer != 0 && breaks("next_sample_at_end")) {
    first(store);
    showing_first = true;
  }
  return answer;
}

__attribute__((visibility("default"))) int32_t GetPanelProcs(ProcCatalog* catalog,
                                                             uint16_t* members, int32_t capacity,
                                                             int32_t one) {
  static auto* const get = real<decltype(::GetPanelProcs)>("GetPanelProcs");
  if (!breaks("panel_members_past_capacity")) return get(catalog, members, capacity, one);
  get(catalog, members, capacity - 1, one);
  return 0;
}

__attribute__((visibility("default"))) int32_t PrevSample(SampleStore* store) {
  static auto* const prev = real<decltype(::PrevSample)>("PrevSample");
  step_from_real_position(store);
  return prev(store);
}

}  // extern "C"
