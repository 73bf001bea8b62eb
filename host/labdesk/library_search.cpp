// The order labdesk tries the places where the lookup library may lie.
#include "host/labdesk/library_search.h"

#include <system_error>

namespace labdesk {

LibraryLayout built_layout() {
  // Set by the build: see host/labdesk/CMakeLists.txt.
  return {LABDESK_BUILD_FOLDER, LABDESK_BUILT_LIBRARY, LABDESK_LIBRARY_FROM_INSTALLED_PROGRAM,
          LABLOOKUP_SONAME};
}

std::vector<std::string> library_places(const std::string& given,
                                        const std::filesystem::path& program_folder,
                                        const LibraryLayout& layout) {
  if (!given.empty()) return {given};
  std::vector<std::string> places;
  if (!program_folder.empty()) {
    // The build's library only for the program in its build folder: an
    // installed copy must not reach into a build tree, or into wherever the
    // build tree's relative path happens to lead from the install.
    std::error_code error;
    if (std::filesystem::equivalent(program_folder, layout.build_folder, error) &&
        std::filesystem::exists(layout.built_library, error)) {
      places.push_back(layout.built_library.string());
    }
    places.push_back((program_folder / layout.from_installed_program).lexically_normal().string());
  }
  // No slash: the loader's search (its cache, LD_LIBRARY_PATH), not the
  // working folder.
  places.push_back(layout.soname);
  return places;
}

std::filesystem::path running_program_folder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return {};
  return program.parent_path();
}

std::unique_ptr<LookupLibrary> find_lookup_library(const std::string& given, std::string& error) {
  const std::vector<std::string> places =
      library_places(given, running_program_folder(), built_layout());
  std::string failures;
  for (const std::string& place : places) {
    std::string failure;
    if (auto library = LookupLibrary::load(place, failure)) return library;
    if (place.find('/') == std::string::npos) failure += " (by the loader's search)";
    failures += (failures.empty() ? "" : "; ") + failure;
  }
  error = places.size() == 1 ? failures : "no lookup library loads: " + failures;
  return nullptr;
}

}  // namespace labdesk
