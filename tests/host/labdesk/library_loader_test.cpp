// The loader binds every name of the library's export list, and refuses a
// library that lacks some, naming each one it lacks.
#include "host/labdesk/library_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace labdesk {
namespace {

// Loads one library with the full export list and one that lacks part of it, and goes through
// LABLOOKUP_EXPORT_LIST for both, so a name added to the list is checked without a change here.
TEST(LibraryLoader, BindsEveryExportOfTheList) {
  std::string error;
  const auto library = LookupLibrary::load(LABLOOKUP_LIBRARY, error);
  ASSERT_NE(library, nullptr) << error;
#define EXPECT_BOUND(name) EXPECT_NE(library->functions().name, nullptr) << #name;
  LABLOOKUP_EXPORT_LIST(EXPECT_BOUND)
#undef EXPECT_BOUND
}

TEST(LibraryLoader, RefusesALibraryNamingEveryExportItLacks) {
  std::string error;
  EXPECT_EQ(LookupLibrary::load(PARTIAL_LOOKUP_LIBRARY, error), nullptr);
  const std::string marker = " does not export ";
  const std::size_t at = error.find(marker);
  ASSERT_NE(at, std::string::npos) << error;
  EXPECT_NE(error.find(PARTIAL_LOOKUP_LIBRARY), std::string::npos) << error;
  // A separator on both sides of each name makes the search match whole names: "a, b" becomes ",
  // a, b,", where ", b," is found but a mere beginning of a name is not.
  const std::string missing = ", " + error.substr(at + marker.size()) + ",";
  const auto named = [&](std::string_view name) {
    return missing.find(", " + std::string(name) + ",") != std::string::npos;
  };
  EXPECT_FALSE(named("lookup_sample")) << "the export it has: " << error;
// lookup_sample is left out because the partial library does export it.
#define EXPECT_NAMED(name)                          \
  if (std::string_view(#name) != "lookup_sample") { \
    EXPECT_TRUE(named(#name)) << error;             \
  }
  LABLOOKUP_EXPORT_LIST(EXPECT_NAMED)
#undef EXPECT_NAMED
}

}  // namespace
}  // namespace labdesk
