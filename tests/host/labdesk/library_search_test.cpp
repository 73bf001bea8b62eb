// Where labdesk looks for the lookup library: the build's own only from the
// build folder, the installed one beside bin/, the loader's search last, and
// never a path relative to the working folder.
#include "host/labdesk/library_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_directory.h"

namespace labdesk {
namespace {

namespace fs = std::filesystem;

TEST(LibrarySearch, PlacesInOrderForEachWayLabdeskRuns) {
  const store_test::ScratchDirectory scratch;
  const fs::path root = scratch.path();
  const fs::path build_folder = root / "build/host/labdesk";
  const fs::path installed_bin = root / "prefix/bin";
  fs::create_directories(build_folder);
  fs::create_directories(installed_bin);
  fs::create_directory_symlink(build_folder, root / "link-to-build");
  const fs::path built = root / "build/liblablookup.so.0.2.0";
  std::ofstream(built) << "a library";

  const LibraryLayout layout{build_folder, built, "../lib/liblablookup.so.0", "liblablookup.so.0"};
  LibraryLayout unbuilt = layout;
  unbuilt.built_library = root / "build/gone.so";
  LibraryLayout absolute = layout;
  absolute.from_installed_program = "/opt/lab/lib/liblablookup.so.0";
  const std::string beside_build = (root / "build/host/lib/liblablookup.so.0").string();

  struct Case {
    const char* what;
    std::string given;
    fs::path program_folder;
    LibraryLayout layout;
    std::vector<std::string> places;
  };
  const Case cases[] = {
      {"--library alone", "x.so", installed_bin, layout, {"x.so"}},
      {"in the build folder",
       "",
       build_folder,
       layout,
       {built.string(), beside_build, "liblablookup.so.0"}},
      {"the build folder by a symbolic link",
       "",
       root / "link-to-build",
       layout,
       {built.string(), (root / "lib/liblablookup.so.0").string(), "liblablookup.so.0"}},
      {"in the build folder, the library not built",
       "",
       build_folder,
       unbuilt,
       {beside_build, "liblablookup.so.0"}},
      {"installed, the build tree beside it",
       "",
       installed_bin,
       layout,
       {(root / "prefix/lib/liblablookup.so.0").string(), "liblablookup.so.0"}},
      {"installed with an absolute library folder",
       "",
       installed_bin,
       absolute,
       {"/opt/lab/lib/liblablookup.so.0", "liblablookup.so.0"}},
      {"the program's folder unknown", "", "", layout, {"liblablookup.so.0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(library_places(c.given, c.program_folder, c.layout), c.places) << c.what;
  }
}

// A --library that does not load is the answer: no other library stands in
// for the one the user named, though this build's own is there.
TEST(LibrarySearch, AGivenLibraryIsTheOnlyPlaceTried) {
  const store_test::ScratchDirectory scratch;
  std::string error;
  const std::string missing = scratch.file("missing.so");
  EXPECT_EQ(find_lookup_library(missing, error), nullptr);
  EXPECT_EQ(error.rfind("cannot load the lookup library " + missing + ": ", 0), 0u) << error;
  EXPECT_EQ(error.find(";"), std::string::npos) << "one place only: " << error;
}

}  // namespace
}  // namespace labdesk
