// The menu definition reader: walks the text once, expanding conversions into
// static text and turning @ directives into positions and fields.
#include "host/screen/menu_definition.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "host/screen/printf_conversion.h"

namespace host::screen {

namespace {

// Reads one text in a single pass. Static text collects in text_ until a directive closes the run,
// while position_ follows the column after each piece. An instance serves for one read(), which
// moves its items and error out.
class DefinitionReader {
 public:
  DefinitionReader(std::string_view format, ArgumentSupplier& arguments, DefinitionPosition start)
      : format_(format), arguments_(arguments), position_(start) {}

  DefinitionResult read() {
    // Each branch must move at_ on or call fail(), or this loop would not end.
    while (at_ < format_.size() && error_.empty()) {
      const char ch = format_[at_];
      if (ch == '%') {
        read_text_conversion();
      } else if (ch == '@') {
        read_directive();
      } else {
        add_text(std::string_view(&format_[at_], 1));
        ++at_;
      }
    }
    end_text();
    DefinitionResult result;
    // Items read before the error are dropped, so a text is taken whole or not at all.
    if (!error_.empty()) {
      result.error = std::move(error_);
      return result;
    }
    result.ok = true;
    result.items = std::move(items_);
    result.end = position_;
    return result;
  }

 private:
  void fail(std::string message) {
    // The first message wins. The offset is where at_ stands now, which for a bad directive
    // content is already past its ']'.
    if (error_.empty()) error_ = std::move(message) + " (at offset " + std::to_string(at_) + ")";
  }

  // Static text grows in one run until a directive ends it.
  void add_text(std::string_view text) {
    // Summed as long long so that a huge conversion cannot overflow int. Ending exactly on the
    // limit is allowed: from column 3990, 10 characters fit and 11 fail.
    if (static_cast<long long>(position_.column) + static_cast<long long>(text.size()) >
        kMaxLineEnd) {
      fail("text runs past column " + std::to_string(kMaxLineEnd));
      return;
    }
    // The run remembers where it began, as position_ moves on with each piece.
    if (!text_) text_ = StaticText{position_.row, position_.column, {}};
    for (char ch : text) text_->text += ch == '\0' ? ' ' : ch;
    position_.column += static_cast<int>(text.size());
  }

  void end_text() {
    if (text_) items_.emplace_back(std::move(*text_));
    text_.reset();
  }

  void read_text_conversion() {
    ConversionResult conversion = read_conversion(format_.substr(at_), arguments_);
    if (!conversion.ok) {
      fail(conversion.error);
      return;
    }
    at_ += conversion.length;
    add_text(conversion.text);
  }

  // The bracketed content after "@p" or "@f", without the brackets.
  std::optional<std::string_view> read_bracketed() {
    if (at_ >= format_.size() || format_[at_] != '[') {
      fail("a directive needs '['");
      return std::nullopt;
    }
    const std::size_t close = format_.find(']', at_ + 1);
    if (close == std::string_view::npos) {
      fail("unterminated directive");
      return std::nullopt;
    }
    const std::string_view content = format_.substr(at_ + 1, close - at_ - 1);
    at_ = close + 1;
    return content;
  }

  void read_directive() {
    ++at_;
    if (at_ >= format_.size()) {
      fail("'@' at the end of the text");
      return;
    }
    const char kind = format_[at_++];
    if (kind == '@') {
      add_text("@");
    } else if (kind == 'p') {
      read_position();
    } else if (kind == 'f') {
      read_field();
    } else {
      fail("unknown directive");
    }
  }

  void read_position() {
    const auto content = read_bracketed();
    if (!content) return;
    std::string expanded;
    // Conversions are expanded before the split at the comma, so "%d,%d" with 5 and 12 becomes
    // "5,12", and a single %s may supply both numbers.
    for (std::size_t i = 0; i < content->size();) {
      if ((*content)[i] != '%') {
        expanded += (*content)[i++];
        continue;
      }
      ConversionResult conversion = read_conversion(content->substr(i), arguments_);
      if (!conversion.ok) {
        fail(conversion.error);
        return;
      }
      expanded += conversion.text;
      i += conversion.length;
    }
    // Only the first comma splits: "1,2,3" leaves "2,3" as the column, which parse_coordinate
    // rejects.
    const auto comma = expanded.find(',');
    if (comma == std::string::npos) {
      fail("a position needs 'row,column'");
      return;
    }
    const auto row = parse_coordinate(std::string_view(expanded).substr(0, comma));
    const auto column = parse_coordinate(std::string_view(expanded).substr(comma + 1));
    if (!row || !column) {
      fail("a position needs two numbers from 0 to " + std::to_string(kMaxPosition));
      return;
    }
    // Closes the run even if the new position equals the old one, so text after a directive is an
    // item of its own.
    end_text();
    position_ = {*row, *column};
  }

  // Digits with optional blanks round them, 0..kMaxPosition.
  static std::optional<int> parse_coordinate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char ch : text) {
      if (ch < '0' || ch > '9') return std::nullopt;
      value = value * 10 + (ch - '0');
      // Checked at each digit, so value never exceeds 9999 and cannot overflow however long the
      // text is. Leading zeros are harmless: "007" is 7.
      if (value > kMaxPosition) return std::nullopt;
    }
    return value;
  }

  void read_field() {
    const auto picture = read_bracketed();
    if (!picture) return;
    if (picture->empty() || picture->size() > static_cast<std::size_t>(kMaxPictureLength)) {
      fail("a picture needs 1 to " + std::to_string(kMaxPictureLength) + " characters");
      return;
    }
    if (static_cast<long long>(position_.column) + static_cast<long long>(picture->size()) >
        kMaxLineEnd) {
      fail("field runs past column " + std::to_string(kMaxLineEnd));
      return;
    }
    // The text before the field must be stored first, to keep items in definition order.
    end_text();
    FieldDefinition field;
    field.row = position_.row;
    field.column = position_.column;
    field.picture = std::string(*picture);
    // The two arguments are taken in this order, and only once the picture has passed its checks.
    // A null behaviour still uses up its argument and leaves the field without one.
    field.variable = arguments_.next_pointer();
    if (const TsFieldBehaviour* behaviour = arguments_.next_behaviour()) {
      field.behaviour = *behaviour;
    }
    position_.column += static_cast<int>(picture->size());
    items_.emplace_back(std::move(field));
  }

  std::string_view format_;
  ArgumentSupplier& arguments_;
  DefinitionPosition position_;
  std::size_t at_ = 0;
  std::optional<StaticText> text_;
  std::vector<MenuItem> items_;
  // Doubles as the failure flag: empty means that reading may go on.
  std::string error_;
};

}  // namespace

DefinitionResult read_menu_definition(std::string_view format, ArgumentSupplier& arguments,
                                      DefinitionPosition start) {
  start.row = std::clamp(start.row, 0, kMaxPosition);
  // The column may go up to kMaxLineEnd, not kMaxPosition, since an earlier append may have ended
  // there; a lower cap would shift the text that follows.
  start.column = std::clamp(start.column, 0, kMaxLineEnd);
  return DefinitionReader(format, arguments, start).read();
}

}  // namespace host::screen
