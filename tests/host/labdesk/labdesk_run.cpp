// labdesk run through the shell with its streams in files.
#include "labdesk_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace labdesk_test {

// Runs the program as a shell command and collects its exit status and both output streams from
// files. run_labdesk() writes the input file, builds a command in which each variable part goes
// through quoted(), and reads the outputs back once the shell has ended. The file names in the
// scratch folder are fixed, so runs that share a folder must follow one another.
const std::string& Outcome::last_line() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return lines.empty() ? none : lines.back();
}

std::string quoted(const std::string& text) {
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so the string is closed, an escaped quote added and
  // the string reopened: it's becomes 'it'\''s'.
  for (const char ch : text) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Outcome run_labdesk(const std::filesystem::path& scratch, const std::filesystem::path& data_home,
                    const std::vector<std::string>& arguments, const std::string& input,
                    const std::string& locale) {
  const std::filesystem::path in = scratch / "in.txt";
  const std::filesystem::path out = scratch / "out.txt";
  const std::filesystem::path err = scratch / "err.txt";
  // The temporary stream is closed at the end of this statement, so the input is on disk before
  // the shell opens it.
  std::ofstream(in, std::ios::binary | std::ios::trunc) << input;
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
  // chained string concatenation.
  std::string command = "env -u LABDESK_DB -u LABDESK_CONTEXT -u LABDESK_TRACE LC_ALL=";
  command.append(quoted(locale))
      .append(" XDG_DATA_HOME=")
      .append(quoted(data_home.string()))
      .append(" ")
      .append(quoted(LABDESK_PROGRAM));
  for (const std::string& argument : arguments) command.append(" ").append(quoted(argument));
  command.append(" <").append(quoted(in.string()));
  command.append(" >").append(quoted(out.string())).append(" 2>").append(quoted(err.string()));
  const int status = std::system(command.c_str());
  Outcome run;
  // -1 stands for a shell that did not exit normally.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(out);
  run.err = read_file(err);
  std::istringstream lines(run.out);
  // A final newline adds no empty line: "a\nb\n" gives two lines.
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  return run;
}

}  // namespace labdesk_test
