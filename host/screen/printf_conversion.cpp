// The conversion reader. It validates the conversion itself and rebuilds it from
// the pieces it accepted, so snprintf only ever sees a well-defined conversion.
#include "host/screen/printf_conversion.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace host::screen {
namespace {

// Turns one printf conversion into text by parsing it into a Spec, checking the combination,
// rebuilding a format string from the accepted pieces and giving that to snprintf with a single
// value. read_conversion drives the steps, reading flags, width, precision, length and conversion
// character at one position that only moves forward. Arguments leave the supplier in C's order: a
// '*' width, then a '*' precision, then the value. An error returns at once, and arguments already
// taken for a '*' stay taken.
enum class Length { kNone, kChar, kShort, kLong, kLongLong };

// An unset width or precision differs from zero: "%.0d" carries precision 0, "%d" carries none,
// and rebuild writes only what is set.
struct Spec {
  bool minus = false, plus = false, space = false, zero = false, alternate = false;
  std::optional<long long> width;
  std::optional<long long> precision;
  Length length = Length::kNone;
  char conversion = 0;
};

// Leaves ok false and length 0, so a caller cannot step past a failed conversion by its length.
ConversionResult failure(std::string message) {
  ConversionResult result;
  result.error = std::move(message);
  return result;
}

// Records a flag character; false for anything else.
bool take_flag(char ch, Spec& spec) {
  switch (ch) {
    case '-':
      spec.minus = true;
      return true;
    case '+':
      spec.plus = true;
      return true;
    case ' ':
      spec.space = true;
      return true;
    case '0':
      spec.zero = true;
      return true;
    case '#':
      spec.alternate = true;
      return true;
    default:
      return false;
  }
}

// Digits, stopping as soon as the value passes the cap so it cannot overflow.
std::optional<long long> read_number(std::string_view spec, std::size_t& at) {
  // Without any digit the answer is 0, not nullopt, so "%.d" means precision 0 as in C; nullopt
  // means only that the cap was passed.
  long long value = 0;
  while (at < spec.size() && spec[at] >= '0' && spec[at] <= '9') {
    value = value * 10 + (spec[at] - '0');
    ++at;
    if (value > kMaxConversionWidth) return std::nullopt;
  }
  return value;
}

// Writes the flags in a fixed order and once each, which C treats the same as the order given:
// "%0-5ld" comes back as "%-05ld".
std::string rebuild(const Spec& spec) {
  std::string format = "%";
  if (spec.minus) format += '-';
  if (spec.plus) format += '+';
  if (spec.space) format += ' ';
  if (spec.zero) format += '0';
  if (spec.alternate) format += '#';
  if (spec.width) format += std::to_string(*spec.width);
  if (spec.precision) format += '.' + std::to_string(*spec.precision);
  switch (spec.length) {
    case Length::kNone:
      break;
    case Length::kChar:
      format += "hh";
      break;
    case Length::kShort:
      format += 'h';
      break;
    case Length::kLong:
      format += 'l';
      break;
    case Length::kLongLong:
      format += "ll";
      break;
  }
  format += spec.conversion;
  return format;
}

template <typename Value>
std::optional<std::string> format_value(const std::string& format, Value value) {
  const int size = std::snprintf(nullptr, 0, format.c_str(), value);
  if (size < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  if (std::snprintf(text.data(), text.size() + 1, format.c_str(), value) != size) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> format_argument(const Spec& spec, ArgumentSupplier& arguments) {
  const std::string format = rebuild(spec);
  switch (spec.conversion) {
    case 'd':
    case 'i':
      // hh and h fall through to next_int, because variadic calls promote char and short to int;
      // snprintf narrows the value again, so "%hhd" with 300 prints 44.
      if (spec.length == Length::kLong) return format_value(format, arguments.next_long());
      if (spec.length == Length::kLongLong) {
        return format_value(format, arguments.next_long_long());
      }
      return format_value(format, arguments.next_int());
    case 'u':
    case 'x':
    case 'X':
      if (spec.length == Length::kLong) {
        return format_value(format, arguments.next_unsigned_long());
      }
      if (spec.length == Length::kLongLong) {
        return format_value(format, arguments.next_unsigned_long_long());
      }
      return format_value(format, arguments.next_unsigned());
    case 'c':
      return format_value(format, arguments.next_int());
    case 's': {
      const char* text = arguments.next_string();
      // A null pointer for %s is undefined in C, so a fixed text stands in for it.
      return format_value(format, text != nullptr ? text : "(null)");
    }
  }
  return std::nullopt;
}

// Which flags, precision and lengths C defines for each conversion.
std::optional<std::string> check_combination(const Spec& spec) {
  const char conversion = spec.conversion;
  const bool integer = conversion == 'd' || conversion == 'i' || conversion == 'u' ||
                       conversion == 'x' || conversion == 'X';
  if (spec.alternate && conversion != 'x' && conversion != 'X') {
    return std::string("'#' is only for %x and %X");
  }
  if (spec.zero && !integer) return std::string("'0' is only for integer conversions");
  if (!integer && spec.length != Length::kNone) {
    return std::string("a length modifier is only for integer conversions");
  }
  if (conversion == 'c' && spec.precision) return std::string("%c takes no precision");
  return std::nullopt;
}

}  // namespace

// For "%-*.3ld" with arguments 6 and 42, the '-' is a flag, the '*' takes 6, and the rebuilt
// format is "%-6.3ld"; the text is "042" and three spaces, the length 7.
ConversionResult read_conversion(std::string_view text, ArgumentSupplier& arguments) {
  Spec spec;
  // Starts past the '%', which the caller guarantees is there.
  std::size_t at = 1;
  while (at < text.size() && take_flag(text[at], spec)) ++at;
  if (at < text.size() && text[at] == '*') {
    ++at;
    long long width = arguments.next_int();
    if (width < 0) {  // as printf: a negative width is a '-' flag
      spec.minus = true;
      // Held as long long, so even the lowest int can be negated. An argument of -5 gives "%-5d".
      width = -width;
    }
    spec.width = width;
  } else if (at < text.size() && text[at] >= '1' && text[at] <= '9') {
    // A leading 0 never gets here, as the flag loop has taken it: "%05d" is the zero flag and
    // width 5.
    spec.width = read_number(text, at);
    if (!spec.width) return failure("conversion width above the limit");
  }
  // Catches a '*' width, which did not go through read_number's cap.
  if (spec.width && *spec.width > kMaxConversionWidth) {
    return failure("conversion width above the limit");
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (at < text.size() && text[at] == '*') {
      ++at;
      const long long precision = arguments.next_int();
      if (precision >= 0) spec.precision = precision;  // negative: as if none
    } else {
      spec.precision = read_number(text, at);
      if (!spec.precision) return failure("conversion precision above the limit");
    }
    if (spec.precision && *spec.precision > kMaxConversionWidth) {
      return failure("conversion precision above the limit");
    }
  }
  // The double letters are tried first; otherwise "hh" would match as "h" and its second h be read
  // as the conversion character.
  if (text.substr(at, 2) == "hh") {
    spec.length = Length::kChar;
    at += 2;
  } else if (text.substr(at, 2) == "ll") {
    spec.length = Length::kLongLong;
    at += 2;
  } else if (text.substr(at, 1) == "h") {
    spec.length = Length::kShort;
    at += 1;
  } else if (text.substr(at, 1) == "l") {
    spec.length = Length::kLong;
    at += 1;
  }
  if (at >= text.size()) return failure("unterminated conversion");
  spec.conversion = text[at];
  ++at;

  ConversionResult result;
  result.length = at;
  if (spec.conversion == '%') {
    // Position 2 means the '%' followed the first one directly, so "%%" passes and "%5%" does not.
    if (at != 2) return failure("a literal percent takes no flags, width, precision or length");
    result.ok = true;
    result.text = "%";
    return result;
  }
  const std::string_view known = "diuxXcs";
  if (known.find(spec.conversion) == std::string_view::npos) {
    return failure(std::string("unknown conversion '%") + spec.conversion + "'");
  }
  // Checked before format_argument, so a refused combination does not consume the value's
  // argument.
  if (auto problem = check_combination(spec)) return failure(*problem);
  auto formatted = format_argument(spec, arguments);
  if (!formatted) return failure("conversion could not be formatted");
  result.ok = true;
  result.text = std::move(*formatted);
  return result;
}

}  // namespace host::screen
