// A database file another user could have swapped, or planted a file
// beside, is refused by the store's open and by the demo store, saying why,
// and left as it was; no store is made in a folder no store may be in.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "foreign_files.h"
#include "host/store/open_connection.h"
#include "host/store/sqlite/database_builder.h"
#include "host/store/store_backend.h"
#include "host/store/store_error.h"
#include "labhost/demo_store.h"
#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using store_test::folder_files;
using store_test::ForeignFilesCase;

std::string open_refusal(const std::string& path) {
  try {
    host::store::open_connection(path);
  } catch (const host::store::StoreError& error) {
    return error.what();
  }
  return "";
}

class DatabaseFiles : public testing::TestWithParam<ForeignFilesCase> {};

TEST_P(DatabaseFiles, AreRefusedByTheOpenTheDemoStoreAndTheMakingOfAStore) {
  const ForeignFilesCase& row = GetParam();
  const store_test::ScratchDirectory scratch;
  const fs::path folder = scratch.path() / "labdesk";
  fs::create_directory(folder);
  const std::string path = (folder / "demo.db").string();
  ASSERT_EQ(host::store::create_database_file(path), "");
  if (const std::string why = store_test::set_up_foreign_files(row, folder, "demo.db");
      !why.empty()) {
    GTEST_SKIP() << why;
  }
  const auto shown = [&](const std::string& text, const std::string& database) {
    return store_test::with_stand_ins(
        text,
        {{"PATH", database}, {"DIR", folder.string()}, {"OTHER", store_test::other_user_shown()}});
  };
  const auto before = folder_files(folder);

  EXPECT_EQ(shown(open_refusal(path), path), row.refusal);
  EXPECT_EQ(shown(host::store::prepare_demo_store(path).error, path), row.refusal);
  if (!row.refusal.empty()) {
    EXPECT_EQ(folder_files(folder), before) << "nothing read or made";
  }

  const std::string made = (folder / "new.db").string();
  const host::store::CommandOutcome created = host::store::backend_for(made).create(made);
  if (row.folder_refused) {
    EXPECT_EQ(created.result, host::store::CommandResult::kRefused);
    EXPECT_EQ(shown(created.message, made), row.refusal);
    EXPECT_FALSE(fs::exists(made));
  } else {
    EXPECT_EQ(created.result, host::store::CommandResult::kDone) << created.message;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DatabaseFiles, testing::ValuesIn(store_test::foreign_files_cases()),
                         [](const auto& case_info) { return case_info.param.name; });

}  // namespace

// SQLite follows a symbolic link to the database and keeps the side files
// beside the file it names; the link's own folder decides what the name
// leads to. Both must be sound.
TEST(DatabaseFilesOfALink, AreJudgedInTheLinksFolderAndInTheLinkedFilesFolder) {
  struct Case {
    const char* what;
    mode_t link_folder;
    mode_t file_folder;
    const char* refused_folder;  // "link", "file", or "" when it opens
  };
  const Case cases[] = {
      {"both folders sound", 0700, 0755, ""},
      {"the file's folder open to all", 0700, 0777, "file"},
      {"the link's folder open to all", 0777, 0700, "link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const store_test::ScratchDirectory scratch;
    const fs::path link_folder = scratch.path() / "links";
    const fs::path file_folder = scratch.path() / "files";
    fs::create_directory(link_folder);
    fs::create_directory(file_folder);
    const fs::path file = file_folder / "lab.db";
    ASSERT_EQ(host::store::create_database_file(file.string()), "");
    const fs::path link = link_folder / "lab.db";
    fs::create_symlink(file, link);
    fs::permissions(link_folder, static_cast<fs::perms>(c.link_folder));
    fs::permissions(file_folder, static_cast<fs::perms>(c.file_folder));
    const std::string refused = open_refusal(link.string());
    if (std::string(c.refused_folder).empty()) {
      EXPECT_EQ(refused, "");
      continue;
    }
    const fs::path folder = std::string(c.refused_folder) == "link" ? link_folder : file_folder;
    EXPECT_EQ(refused, link.string() + ": the folder " + folder.string() +
                           " is writable by others (mode 0777); a database's folder must be "
                           "writable by its owner alone, for SQLite makes the database's -wal, "
                           "-shm and -journal files there");
  }
}
