// The PostgreSQL backend's module, loaded from beside the store library on
// the first URI only: a copy of the store in a folder of its own (searched
// first by the probe's loader) loads what lies beside that copy, and says
// PostgreSQL support is not installed when that is missing, no library, or
// of another layout: naming the file and why, never the URI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "backend_probe.h"
#include "program_run.h"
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

// The files the loader's log (LD_DEBUG=files, to LD_DEBUG_OUTPUT=`log`.PID)
// says it looked for since the last call, one a line; the logs removed.
std::string files_looked_for(const fs::path& log) {
  std::string files;
  for (const fs::directory_entry& entry : fs::directory_iterator(log.parent_path())) {
    if (!entry.path().filename().string().starts_with(log.filename().string() + ".")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      // "PID:\tfile=NAME [N];  needed by ..." (not the "trying file=PATH" lines).
      constexpr std::string_view kLooked = ":\tfile=";
      if (const std::size_t at = line.find(kLooked); at != std::string::npos) {
        const std::size_t name = at + kLooked.size();
        files += line.substr(name, line.find(' ', name) - name) + "\n";
      }
    }
    in.close();
    fs::remove(entry.path());
  }
  return files;
}

// Whether `files` (files_looked_for()) names `path`, however the loader
// spelled it (a store found by RUNPATH names its folder as bin/../lib).
bool names_file(const std::string& files, const fs::path& path) {
  std::istringstream lines(files);
  for (std::string line; std::getline(lines, line);) {
    if (fs::path(line).lexically_normal() == path) return true;
  }
  return false;
}

// labstore copied into an install of its own (bin/ and the folder its
// modules and stand-in libraries lie in, LABHOST_LIBDIR_FROM_BINDIR: the
// store library, the ICU module the demo's name keys need) and run by its
// bare name from PATH in a working folder that holds a file of the
// backend's name that is no library: a SQLite file never brings libpq in,
// whether the backend lies in the install or not; each command on a URI
// loads the backend from the install, never the working folder, or says
// PostgreSQL support is not installed, naming the install's file but not
// the URI, and fails as its other failures do.
TEST(PgModule, LabstoreMapsLibpqOnlyForAUriAndSaysWhenTheBackendIsNotInstalled) {
  const std::string commands[] = {"create", "demo", "check", "upgrade", "roles"};
  for (const bool installed : {true, false}) {
    SCOPED_TRACE(installed ? "backend in the install" : "no backend");
    store_test::ScratchDirectory folder;
    const fs::path bin = folder.path() / "bin";
    const fs::path libraries = (bin / LABHOST_LIBDIR_FROM_BINDIR).lexically_normal();
    fs::create_directories(bin);
    fs::create_directories(libraries);
    fs::copy_file(LABSTORE_COMMAND, bin / "labstore");
    for (const fs::path& library : {fs::path(STORE_LIBRARY), fs::path(ICU_MODULE)}) {
      fs::copy_file(library, libraries / library.filename());
    }
    const fs::path module = libraries / "liblabhost_postgresql.so";
    if (installed) fs::copy_file(PG_MODULE, module);
    const fs::path working = folder.path() / "working";
    fs::create_directories(working);
    std::ofstream(working / "liblabhost_postgresql.so") << "not a shared library\n";
    const fs::path log = folder.path() / "loader";
    const char* path = std::getenv("PATH");
    const std::string search = bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    const auto labstore = [&](std::vector<std::string> arguments) {
      arguments.insert(arguments.begin(), "labstore");
      return test_support::run_program({.arguments = arguments,
                                        .environment = {.set = {"PATH=" + search, "LD_DEBUG=files",
                                                                "LD_DEBUG_OUTPUT=" + log.string()}},
                                        .folder = working});
    };

    const test_support::ProgramOutcome sqlite =
        labstore({"demo", folder.file("lab.db"), "--samples", "500"});
    EXPECT_EQ(sqlite.status, 0) << sqlite.how_it_ended() << ": " << sqlite.out << sqlite.err;
    const std::string sqlite_files = files_looked_for(log);
    EXPECT_TRUE(names_file(sqlite_files, libraries / "liblabhost_icu.so")) << sqlite_files;
    EXPECT_EQ(sqlite_files.find("libpq.so"), std::string::npos) << sqlite_files;

    for (const std::string& command : commands) {
      SCOPED_TRACE(command);
      std::vector<std::string> arguments = {command, kUri};
      if (command == "roles") arguments.insert(arguments.end(), {"owner", "desk"});
      const test_support::ProgramOutcome run = labstore(arguments);
      const std::string output = run.out + run.err;
      EXPECT_EQ(run.status, 1) << run.how_it_ended() << ": " << output;
      const std::string files = files_looked_for(log);
      EXPECT_EQ(files.find("libpq.so") != std::string::npos, installed) << files;
      if (installed) {
        EXPECT_TRUE(names_file(files, module)) << files;
        EXPECT_NE(output.find("postgresql://lab@/lab?host=/nonexistent-lablookup-server: "
                              "cannot connect: "),
                  std::string::npos)
            << output;
      } else {
        EXPECT_TRUE(run.err.starts_with("labstore: PostgreSQL support is not installed: "))
            << output;
        // The install's file, as the program or the store library it
        // found by its RUNPATH (bin/../lib) spells its folder.
        const fs::path as_found = bin / LABHOST_LIBDIR_FROM_BINDIR / module.filename();
        EXPECT_TRUE(run.err.find(module.string()) != std::string::npos ||
                    run.err.find(as_found.string()) != std::string::npos)
            << output;
        EXPECT_EQ(output.find("postgresql://"), std::string::npos) << output;
      }
      EXPECT_EQ(output.find("secret"), std::string::npos) << output;
    }
  }
}

}  // namespace
