// The PostgreSQL backend's module, loaded from beside the store library on
// the first URI only: a copy of the store in a folder of its own (searched
// first by the probe's loader) loads what lies beside that copy, and says
// PostgreSQL support is not installed when that is missing, no library, or
// of another layout: naming the file and why, never the URI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backend_probe.h"
#include "scratch_directory.h"
#include "temp_database.h"

namespace {

namespace fs = std::filesystem;

// A server's socket folder that does not exist: the connect fails at once.
constexpr char kUri[] = "postgresql://lab:secret@/lab?host=/nonexistent-lablookup-server";

TEST(PgModule, LoadedFromBesideTheStoreOnlyAndRefusedClearlyWhenNotInstalled) {
  struct Case {
    const char* what;
    const char* beside;      // the module beside the store: a file to copy, or "" for none...
    bool text;               // ... or, if this is set, the module file's text
    const char* uri_mapped;  // what the probe maps after the URI
    const char* refusal;     // the refusal's start; null: not installed, naming the module
    const char* reason;      // a part of it that says why
  };
  const std::string not_installed = "PostgreSQL support is not installed: ";
  const Case cases[] = {
      {"the build's module", PG_MODULE, false, "libpq=1 module=1",
       "postgresql://lab@/lab?host=/nonexistent-lablookup-server: cannot connect: ", ""},
      {"no module", "", false, "libpq=0 module=0", nullptr, "No such file or directory"},
      {"a file that is no library", "not a shared library, though named as one\n", true,
       "libpq=0 module=0", nullptr, "file too short"},
      {"a module of another layout", PG_MODULE_OTHER_LAYOUT, false, "libpq=0 module=1", nullptr,
       "is not the PostgreSQL module of this store"},
  };
  store_test::TempDatabase sqlite_store;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_test::ScratchDirectory folder;
    fs::copy_file(STORE_LIBRARY, folder.path() / fs::path(STORE_LIBRARY).filename());
    const fs::path module = folder.path() / "liblabhost_postgresql.so";
    if (c.text) {
      std::ofstream(module) << c.beside;
    } else if (c.beside[0] != '\0') {
      fs::copy_file(c.beside, module);
    }
    const std::string output = store_test::run_backend_probe(BACKEND_PROBE, sqlite_store.path(),
                                                             kUri, folder.path().string());
    const std::string first = "sqlite libpq=0 module=0\nuri " + std::string(c.uri_mapped) + "\n";
    ASSERT_TRUE(output.starts_with(first)) << output;
    const std::string refused = output.substr(first.size());
    if (c.refusal != nullptr) {
      EXPECT_TRUE(refused.starts_with(std::string("refused ") + c.refusal)) << refused;
    } else {
      // The folder's own module, not one the build or the system has.
      EXPECT_TRUE(refused.starts_with("refused " + not_installed)) << refused;
      EXPECT_NE(refused.find(module.string()), std::string::npos) << refused;
      EXPECT_EQ(refused.find("postgresql://"), std::string::npos) << refused;
    }
    EXPECT_NE(refused.find(c.reason), std::string::npos) << refused;
    EXPECT_EQ(refused.find("secret"), std::string::npos) << refused;
  }
}

}  // namespace
