// The foreign-files cases and their setting up: another user is nobody,
// whom only root can give a file.
#include "foreign_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>

#include "scratch_directory.h"

namespace store_test {
namespace {

// The ending shared by the refusals of a folder that others or its group may write. It starts with
// a semicolon because it is joined straight onto the closing bracket of the mode.
const std::string kFolderMode =
    "; a database's folder must be writable by its owner alone, for SQLite makes the database's "
    "-wal, -shm and -journal files there";

// `suffix` needs a dash and at least one character after it: the dash is dropped and the next
// letter raised, so "-wal" gives "PlantedWal". The suffix is also kept whole as `theirs`, from
// which set_up_foreign_files makes the file's name.
ForeignFilesCase planted(const std::string& suffix) {
  std::string name = suffix.substr(1);
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return {"Planted" + name,
          "another user's empty " + suffix + " (mode 0666) beside the database, in a 0700 folder",
          0700, suffix,
          "PATH: PATH" + suffix +
              " belongs to OTHER, and SQLite would read it as part of the database; a database's "
              "-wal, -shm and -journal must belong to root, who runs this program"};
}

}  // namespace

std::vector<ForeignFilesCase> foreign_files_cases() {
  return {
      planted("-wal"),
      planted("-shm"),
      planted("-journal"),
      {"DatabaseOfAnother", "the database owned by another user, in a 0700 folder", 0700,
       "database",
       "PATH: the database belongs to OTHER; it must belong to root, who runs this program"},
      {"FolderOfAnother", "the folder owned by another user (mode 0755)", 0755, "folder",
       "PATH: the folder DIR belongs to OTHER; a database's folder must belong to root, who runs "
       "this program",
       true},
      {"StickyFolder", "the folder writable by everyone, sticky (mode 1777)", 01777, "",
       "PATH: the folder DIR is writable by others (mode 1777)" + kFolderMode, true},
      {"FolderOpenToAll", "the folder writable by everyone (mode 0777)", 0777, "",
       "PATH: the folder DIR is writable by others (mode 0777)" + kFolderMode, true},
      {"GroupWritableFolder", "the folder writable by its group (mode 0775)", 0775, "",
       "PATH: the folder DIR is writable by its group (mode 0775)" + kFolderMode, true},
      {"PrivateFolder", "the user's own folder (mode 0700)", 0700, "", ""},
      {"FolderOthersMayRead", "the user's own folder others may read (mode 0755)", 0755, "", ""},
  };
}

void PrintTo(const ForeignFilesCase& row, std::ostream* out) {
  *out << row.name;
}

std::string set_up_foreign_files(const ForeignFilesCase& row, const std::filesystem::path& folder,
                                 const std::string& name) {
  // Comes before the return for cases that give nothing away, since those need their mode too.
  // chmod also sets the mode exactly, whatever the umask.
  if (chmod(folder.c_str(), row.folder_mode) != 0) return std::strerror(errno);
  if (row.theirs.empty()) return "";
  const passwd* other = getpwnam("nobody");
  if (geteuid() != 0 || other == nullptr) {
    return "a file of another user's: chown to nobody needs root";
  }
  std::filesystem::path theirs = folder / name;
  if (row.theirs == "folder") {
    theirs = folder;
  } else if (row.theirs != "database") {
    // += joins without a slash, so "a.db" and "-wal" give "a.db-wal", where /= would name a file
    // inside "a.db".
    theirs += row.theirs;
    // O_EXCL fails on a side file that is already there, so one left by the database is not taken
    // for the planted one.
    const int made = open(theirs.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (made < 0) return std::strerror(errno);
    close(made);
    // The umask cuts the mode given to open (022 would leave 0644), so 0666 is set again here.
    chmod(theirs.c_str(), 0666);
  }
  if (chown(theirs.c_str(), other->pw_uid, other->pw_gid) != 0) return std::strerror(errno);
  return "";
}

std::string other_user_shown() {
  const passwd* other = getpwnam("nobody");
  return other == nullptr ? "nobody" : "nobody (uid " + std::to_string(other->pw_uid) + ")";
}

std::string with_stand_ins(std::string text,
                           std::vector<std::pair<std::string, std::string>> names) {
  // Longest first, because one name may begin another: with "/tmp/x" replaced before
  // "/tmp/x/a.db", the text would read "DIR/a.db" and PATH would never be found.
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
  for (const auto& [stand_in, name] : names) {
    if (name.empty()) continue;
    for (std::size_t at = 0; (at = text.find(name, at)) != std::string::npos;
         at += stand_in.size()) {
      text.replace(at, name.size(), stand_in);
    }
  }
  return text;
}

// Compare two results within one run only: std::hash need not give the same value in another
// process.
std::map<std::string, std::size_t> folder_files(const std::filesystem::path& folder) {
  std::map<std::string, std::size_t> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] =
        std::hash<std::string>{}(file_bytes(entry.path().string()));
  }
  return files;
}

}  // namespace store_test
