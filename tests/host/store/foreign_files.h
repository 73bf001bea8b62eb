// The places a database may be left in where another user could swap it or
// plant a file SQLite reads beside it, and two sound ones: the cases every
// program that opens a file store is run on.
#ifndef TESTS_HOST_STORE_FOREIGN_FILES_H
#define TESTS_HOST_STORE_FOREIGN_FILES_H

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace store_test {

struct ForeignFilesCase {
  std::string name;    // the case's test name
  std::string input;   // what it sets up, in words
  mode_t folder_mode;  // of the database's folder
  // What another user owns: "folder", "database", or the side file's
  // suffix ("-wal"); "" for nothing.
  std::string theirs;
  // The refusal, with DIR for the folder's absolute path and PATH for the
  // database as the program was given it; "" when the database opens.
  std::string refusal;
  bool folder_refused = false;  // no store may be made in the folder either
};

std::vector<ForeignFilesCase> foreign_files_cases();

void PrintTo(const ForeignFilesCase& row, std::ostream* out);

// Gives `folder`, which holds the database `name`, what `row` sets up: its
// mode, and another user's file in place. "" when done, else why the case
// cannot be set up here (another user needs root to chown to).
std::string set_up_foreign_files(const ForeignFilesCase& row, const std::filesystem::path& folder,
                                 const std::string& name);

// The other user as refusals name them: "nobody (uid 65534)".
std::string other_user_shown();

// `text` with each name of `names` (the longest first) as its stand-in:
// {"DIR", "/tmp/x"}.
std::string with_stand_ins(std::string text,
                           std::vector<std::pair<std::string, std::string>> names);

// Each file of `folder` by name, with a hash of its bytes: short enough to
// show, and what a refusal must leave as it was.
std::map<std::string, std::size_t> folder_files(const std::filesystem::path& folder);

}  // namespace store_test

#endif
