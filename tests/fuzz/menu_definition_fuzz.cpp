// The screen core's menu-definition reader over any text, arguments and start:
// failures have a reason and no items, items keep within the caps and get
// what they were given, and a lone conversion reads as the C library's.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "byte_reader.h"
#include "host/screen/menu_definition.h"
#include "require.h"

namespace {

using fuzz::require;
using host::screen::DefinitionPosition;
using host::screen::DefinitionResult;
using host::screen::FieldDefinition;
using host::screen::StaticText;

// Arguments from the input; remembers what it handed out.
class FuzzArguments final : public host::screen::ArgumentSupplier {
 public:
  // Keeps references only, so the reader, the strings, the behaviours and the variables must
  // outlive this object. The reader is the fuzz target's own, and each answer below moves it
  // forward.
  FuzzArguments(fuzz::ByteReader& in, const std::vector<std::unique_ptr<char[]>>& strings,
                const std::vector<TsFieldBehaviour>& behaviours, std::array<int, 4>& variables)
      : in_(in), strings_(strings), behaviours_(behaviours), variables_(variables) {}

  // The six number getters share one draw and narrow it to the type asked for before take() sees
  // it, so what is remembered is the value the reader got and not the wider draw.
  int next_int() override { return take(static_cast<int>(number())); }
  long next_long() override { return take(static_cast<long>(number())); }
  long long next_long_long() override { return take(static_cast<long long>(number())); }
  unsigned next_unsigned() override { return take(static_cast<unsigned>(number())); }
  unsigned long next_unsigned_long() override { return take(static_cast<unsigned long>(number())); }
  unsigned long long next_unsigned_long_long() override { return take(number()); }
  // One choice more than there are strings, and the extra one is null. With three strings, a pick
  // of 3 or 7 gives null and a pick of 5 gives strings_[1]. The count goes up here because take()
  // handles numbers only.
  const char* next_string() override {
    ++taken_;
    const uint8_t pick = in_.byte();
    last_string_ = pick % (strings_.size() + 1) == strings_.size()
                       ? nullptr
                       : strings_[pick % (strings_.size() + 1)].get();
    return last_string_;
  }
  // With four variables, picks of 240 and up give null and the rest choose by remainder. Pointers
  // are not counted in taken_, which speaks of numbers and strings alone.
  void* next_pointer() override {
    const uint8_t pick = in_.byte();
    return pick >= variables_.size() * 60 ? nullptr : &variables_[pick % variables_.size()];
  }
  // Even picks give null. Odd ones are halved first, so 1 gives the first behaviour and 3 the
  // second; taking the remainder of an odd pick directly would reach only the second.
  const TsFieldBehaviour* next_behaviour() override {
    const uint8_t pick = in_.byte();
    return pick % 2 == 0 ? nullptr : &behaviours_[pick / 2 % behaviours_.size()];
  }

  int taken() const { return taken_; }
  std::optional<long long> last_number() const { return last_number_; }
  const char* last_string() const { return last_string_; }

  // Compares addresses, since a field must point at the very variable it was given. Null passes
  // because next_pointer() hands it out too.
  bool owns_variable(const void* pointer) const {
    for (const int& variable : variables_) {
      if (pointer == &variable) return true;
    }
    return pointer == nullptr;
  }
  // Compares contents, not addresses: the argument is the field's own copy, which lives elsewhere.
  bool owns_behaviour(const TsFieldBehaviour& copy) const {
    for (const TsFieldBehaviour& behaviour : behaviours_) {
      if (std::memcmp(&copy, &behaviour, sizeof copy) == 0) return true;
    }
    return false;
  }

 private:
  // Small numbers most of the time, the extremes now and then.
  unsigned long long number() {
    // Three quarters of the kinds take one sign-extended byte, so 0xFF becomes -1 and, read as
    // unsigned, the largest value. The next band sign-extends 32 bits, and the last sixteen kinds
    // fill all 64.
    const uint8_t kind = in_.byte();
    if (kind < 0xC0) return static_cast<unsigned long long>(static_cast<int8_t>(in_.byte()));
    if (kind < 0xF0) return static_cast<unsigned long long>(static_cast<int32_t>(in_.u32()));
    return static_cast<unsigned long long>(in_.u32()) << 32 | in_.u32();
  }
  template <typename T>
  T take(T value) {
    ++taken_;
    // The largest unsigned long long is stored here as -1. Nothing is lost, as c_formatted() casts
    // back to the type its conversion needs.
    last_number_ = static_cast<long long>(value);
    return value;
  }

  fuzz::ByteReader& in_;
  const std::vector<std::unique_ptr<char[]>>& strings_;
  const std::vector<TsFieldBehaviour>& behaviours_;
  std::array<int, 4>& variables_;
  int taken_ = 0;
  // Empty until a number has been handed out, so that c_formatted() can tell "no number" from a
  // zero.
  std::optional<long long> last_number_;
  const char* last_string_ = nullptr;
};

// The terminator is the block's last byte, so reading beyond it leaves the allocation. Fuzzed text
// may hold an earlier NUL, and the C string then ends there.
std::unique_ptr<char[]> c_string(const std::string& text) {
  auto block = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(block.get(), text.c_str(), text.size() + 1);
  return block;
}

// The text a lone printf conversion gives, when the C library can be asked
// without undefined behaviour; none otherwise.
std::optional<std::string> c_formatted(const std::string& spec, const FuzzArguments& arguments) {
  // Needs at least two characters, which single_conversion() has checked. What lies between the
  // '%' and the last character is searched for length letters: "%-5ld" leaves "-5l", which reads
  // as long.
  const char conversion = spec.back();
  const std::string lengths = spec.substr(1, spec.size() - 2);
  const bool is_long_long = lengths.find("ll") != std::string::npos;
  const bool is_long = !is_long_long && lengths.find('l') != std::string::npos;
  std::vector<char> text(4200);
  int written = -1;
  if (conversion == 's') {
    // With a length letter, %ls would want wide characters, and a null for %s is undefined, so the
    // C library is not asked in either case.
    if (is_long || is_long_long || arguments.last_string() == nullptr) return std::nullopt;
    written = std::snprintf(text.data(), text.size(), spec.c_str(), arguments.last_string());
  } else {
    // %lc takes a wide character type rather than the number remembered here, so it is left out as
    // well.
    if (!arguments.last_number() || (conversion == 'c' && (is_long || is_long_long))) {
      return std::nullopt;
    }
    const long long value = *arguments.last_number();
    // 'c' belongs with the signed ones because printf takes its argument as an int.
    const bool is_signed = conversion == 'd' || conversion == 'i' || conversion == 'c';
    if (is_long_long) {
      written = is_signed ? std::snprintf(text.data(), text.size(), spec.c_str(), value)
                          : std::snprintf(text.data(), text.size(), spec.c_str(),
                                          static_cast<unsigned long long>(value));
    } else if (is_long) {
      written = is_signed ? std::snprintf(text.data(), text.size(), spec.c_str(),
                                          static_cast<long>(value))
                          : std::snprintf(text.data(), text.size(), spec.c_str(),
                                          static_cast<unsigned long>(value));
    } else {
      written =
          is_signed
              ? std::snprintf(text.data(), text.size(), spec.c_str(), static_cast<int>(value))
              : std::snprintf(text.data(), text.size(), spec.c_str(), static_cast<unsigned>(value));
    }
  }
  // snprintf returns the length it wanted, so "%5000d" gives 5000 although the buffer holds less.
  // Such a cut text is no fair model, and neither is a negative error result.
  if (written < 0 || static_cast<std::size_t>(written) >= text.size()) return std::nullopt;
  std::string result(text.data(), static_cast<std::size_t>(written));
  // "%c" with a zero writes a real NUL. The model shows it as a blank, in line with check_items(),
  // which allows no NUL in shown text.
  for (char& ch : result) {
    if (ch == '\0') ch = ' ';
  }
  return result;
}

// A text of one conversion and nothing else: no '@', one '%', no '*'.
bool single_conversion(const std::string& format) {
  // The size test comes first because format[0] and back() need characters to look at. A '*' would
  // take an argument of its own, and a NUL would end the format early for snprintf.
  return format.size() >= 2 && format[0] == '%' && format.find('@') == std::string::npos &&
         format.find('%', 1) == std::string::npos && format.find('*') == std::string::npos &&
         format.find('\0') == std::string::npos &&
         std::string("diuxXcs").find(format.back()) != std::string::npos;
}

void check_items(const DefinitionResult& result, const FuzzArguments& arguments) {
  for (const auto& item : result.items) {
    if (const auto* text = std::get_if<StaticText>(&item)) {
      require(text->row >= 0 && text->row <= host::screen::kMaxPosition, "text row out of range");
      // The sum is made in signed long long, so adding a size cannot turn a negative column into a
      // huge unsigned one. A text may end exactly on kMaxLineEnd.
      require(text->column >= 0 && text->column + static_cast<long long>(text->text.size()) <=
                                       host::screen::kMaxLineEnd,
              "text past the line end");
      require(text->text.find('\0') == std::string::npos, "a NUL in shown text");
    } else {
      const auto& field = std::get<FieldDefinition>(item);
      require(field.row >= 0 && field.row <= host::screen::kMaxPosition, "field row out of range");
      require(!field.picture.empty() &&
                  field.picture.size() <= static_cast<std::size_t>(host::screen::kMaxPictureLength),
              "picture length out of range");
      require(field.picture.find(']') == std::string::npos, "a picture holds its ']'");
      require(field.column >= 0 && field.column + static_cast<long long>(field.picture.size()) <=
                                       host::screen::kMaxLineEnd,
              "field past the line end");
      require(arguments.owns_variable(field.variable), "a field's variable was never given");
      // A field may have no behaviour at all; only one that is present must match.
      require(!field.behaviour || arguments.owns_behaviour(*field.behaviour),
              "a field's behaviour is not a copy of one given");
    }
  }
  // The end is checked even when there are no items, since a text can move the position without
  // showing anything.
  require(result.end.row >= 0 && result.end.row <= host::screen::kMaxPosition &&
              result.end.column >= 0 && result.end.column <= host::screen::kMaxLineEnd,
          "end position out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  DefinitionPosition start;
  // Raw 32-bit values, so negative and huge starts reach the reader too. Only the comparison with
  // the C library further down asks for a start in range.
  start.row = static_cast<int>(in.u32());
  start.column = static_cast<int>(in.u32());
  std::vector<std::unique_ptr<char[]>> strings;
  for (int s = 0; s < 3; ++s) strings.push_back(c_string(in.bytes(in.byte() % 24)));
  std::vector<TsFieldBehaviour> behaviours(2);
  for (TsFieldBehaviour& behaviour : behaviours) {
    behaviour.reserved0 = in.u32();
    behaviour.flags = in.u32();
  }
  std::array<int, 4> variables{};
  // The text comes first in what is left, so that it can be read as a whole.
  const std::string format = in.bytes(in.u16() % 2048);

  // Draws from the bytes left after the format while the reader runs, so the number of bytes used
  // depends on what the format asks for.
  FuzzArguments arguments(in, strings, behaviours, variables);
  const DefinitionResult result = host::screen::read_menu_definition(format, arguments, start);
  if (!result.ok) {
    require(!result.error.empty(), "a failure without a reason");
    require(result.items.empty(), "a failure with items");
    return 0;
  }
  require(result.error.empty(), "a success with a reason");
  check_items(result, arguments);

  const bool start_in_range = start.row >= 0 && start.row <= host::screen::kMaxPosition &&
                              start.column >= 0 && start.column <= host::screen::kMaxLineEnd;
  // Exactly one argument taken means that the last number or string remembered is the one this
  // conversion used.
  if (single_conversion(format) && start_in_range && arguments.taken() == 1) {
    const std::optional<std::string> want = c_formatted(format, arguments);
    // An empty result, such as "%s" with an empty string, says nothing about how many items there
    // should be, so it is not compared.
    if (want && !want->empty()) {
      require(result.items.size() == 1, "one conversion, not one text");
      const auto* text = std::get_if<StaticText>(&result.items[0]);
      require(text != nullptr && text->text == *want, "conversion differs from the C library's");
      require(text->row == start.row && text->column == start.column, "text not at the start");
    }
  }
  return 0;
}
