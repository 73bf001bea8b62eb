// The functions of liblabhost_icu.so, the part of the store that calls ICU.
// ICU maps some 30 MiB of data and costs milliseconds to load; most opens
// need none of it (the name keys are current), so the store loads this
// module on first need only (icu_loader.h). Plain C types cross the
// boundary: the module and the store share no allocator or C++ object.
#ifndef HOST_STORE_COLLATION_ICU_MODULE_H
#define HOST_STORE_COLLATION_ICU_MODULE_H

#include <cstddef>
#include <cstdint>

namespace host::store {

// Bumped whenever IcuFunctions changes; a module of another layout is refused.
inline constexpr int kIcuModuleLayout = 1;
// The file name, looked for beside the store library only.
inline constexpr char kIcuModuleFile[] = "liblabhost_icu.so";
// The one symbol the module exports: it answers its table of functions.
inline constexpr char kIcuModuleEntry[] = "labhost_icu_functions";

struct IcuFunctions {
  int layout;             // kIcuModuleLayout
  const char* icu_build;  // the ICU version the module was built against ("72.1")
  // A primary-strength collator for `locale`, or null when ICU knows no such
  // collation (or only falls back to root for it). Its version text goes to
  // `version` (at least 32 bytes).
  void* (*open_collator)(const char* locale, char* version, std::size_t version_size);
  void (*close_collator)(void* collator);
  // The sort key of `length` bytes of UTF-8, with its terminating 0x00,
  // written to `key` if `capacity` is enough; answers its whole length.
  std::int32_t (*sort_key)(const void* collator, const char* utf8, std::int32_t length,
                           std::uint8_t* key, std::int32_t capacity);
  // `length` bytes of UTF-8 in capitals (root locale), written to `upper` if
  // `capacity` is enough; answers the length needed.
  std::int32_t (*to_upper)(const char* utf8, std::int32_t length, char* upper,
                           std::int32_t capacity);
};

}  // namespace host::store

extern "C" {
typedef const host::store::IcuFunctions* (*LabhostIcuEntry)();
}

#endif
