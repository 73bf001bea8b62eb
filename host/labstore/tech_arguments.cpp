// Reading labstore tech's arguments into a change of the store.
#include "host/labstore/tech_arguments.h"

#include <charconv>
#include <optional>
#include <set>
#include <string_view>

#include "host/text/visible_text.h"
#include "labhost/technician_code.h"

namespace labstore {
namespace {

using host::store::TechnicianChange;

// 0 to 4294967295, in decimal or as 0x and hexadecimal digits.
std::optional<std::uint32_t> parse_flags(std::string_view text) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The name as the store keeps it (without trailing blanks), or why not.
std::string check_name(std::string& name) {
  name.erase(name.find_last_not_of(' ') + 1);
  // visible_text changes exactly what holds a control character or is not UTF-8.
  if (host::text::visible_text(name) != name) {
    return "--name: control characters, or text that is not UTF-8: " +
           host::text::visible_text(name);
  }
  std::size_t characters = 0;
  for (const char byte : name) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
  }
  if (characters > kLongestTechnicianName) {
    return "--name: longer than " + std::to_string(kLongestTechnicianName) + " characters";
  }
  return "";
}

class TechParser {
 public:
  explicit TechParser(const Arguments& arguments) : arguments_(arguments) {}

  ParsedTech parse() {
    ParsedTech parsed;
    parsed.error = read(parsed.arguments);
    return parsed;
  }

 private:
  std::string read(TechArguments& tech) {
    if (arguments_.empty()) return "tech needs add, set, remove or list";
    const std::string_view action = arguments_[0];
    TechnicianChange& change = tech.change;
    if (action == "list") {
      tech.list = true;
    } else if (action == "add") {
      change.kind = TechnicianChange::Kind::kAdd;
    } else if (action == "set") {
      change.kind = TechnicianChange::Kind::kSet;
    } else if (action == "remove") {
      change.kind = TechnicianChange::Kind::kRemove;
    } else {
      return "tech: unknown action " + std::string(action) + " (add, set, remove or list)";
    }
    const std::string command = "tech " + std::string(action);
    if (arguments_.size() < 2 || arguments_[1].starts_with("-")) {
      return command + " needs a PATH or URI";
    }
    tech.database = std::string(arguments_[1]);
    at_ = 2;
    if (tech.list) {
      return at_ < arguments_.size() ? command + " takes a PATH or URI alone" : "";
    }
    if (at_ == arguments_.size() || arguments_[at_].starts_with("-")) {
      return command + " needs a technician CODE";
    }
    const std::string_view typed = arguments_[at_++];
    // Four blanks are no technician, never a technician of the file.
    const auto code = host::store::technician_code(typed);
    if (!code || code->find_first_not_of(' ') == std::string::npos) {
      return command +
             ": a technician CODE is 1 to 4 printable ASCII characters, not all blanks: " +
             host::text::visible_text(typed);
    }
    change.code = *code;
    while (at_ < arguments_.size()) {
      if (std::string error = option(command, change); !error.empty()) return error;
    }
    if (change.kind == TechnicianChange::Kind::kSet && !change.name && !change.flags &&
        !change.confidential) {
      return command + " needs something to change: --name, --flags, --confidential or " +
             "--no-confidential";
    }
    return "";
  }

  std::string option(const std::string& command, TechnicianChange& change) {
    const std::string_view option = arguments_[at_++];
    const std::string named(option);
    const bool takes_options = change.kind != TechnicianChange::Kind::kRemove;
    if (!option.starts_with("-")) return command + ": unexpected argument " + named;
    const bool known = option == "--name" || option == "--flags" || option == "--confidential" ||
                       option == "--no-confidential";
    if (!known) return command + ": unknown option " + named;
    if (!takes_options) return command + " takes a PATH or URI and a CODE alone, not " + named;
    if (!seen_.insert(option).second) return command + ": " + named + " is given twice";
    if (option == "--confidential" || option == "--no-confidential") {
      if (change.confidential) return command + ": --confidential or --no-confidential, not both";
      change.confidential = option == "--confidential";
      return "";
    }
    if (at_ == arguments_.size()) return command + ": " + named + " needs a value";
    const std::string_view value = arguments_[at_++];
    if (option == "--flags") {
      change.flags = parse_flags(value);
      if (!change.flags) {
        return "--flags: not a number from 0 to 4294967295 (or 0x and hexadecimal digits): " +
               host::text::visible_text(value);
      }
      return "";
    }
    std::string name(value);
    if (std::string error = check_name(name); !error.empty()) return error;
    change.name = std::move(name);
    return "";
  }

  const Arguments& arguments_;
  std::size_t at_ = 0;
  std::set<std::string_view> seen_;
};

}  // namespace

ParsedTech parse_tech_arguments(const Arguments& arguments) {
  return TechParser(arguments).parse();
}

}  // namespace labstore
