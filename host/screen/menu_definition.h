// The menu definition language: the items one ts_menu_append text defines,
// and the reader that turns text plus arguments into them. The reader is a
// pure function over its inputs, safe for any bytes, so it can be fuzzed.
#ifndef HOST_SCREEN_MENU_DEFINITION_H
#define HOST_SCREEN_MENU_DEFINITION_H

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/screen/argument_supplier.h"
#include "host/screen/export.h"
#include "host/screen/printf_conversion.h"  // kMaxConversionWidth, a cap of the language
#include "hostapi/text_screen.h"

namespace host::screen {

// The language: %d %i %u %x %X %c %s %% as printf (flags - + space 0 #, width
// and precision as digits or '*', lengths hh h l ll); @p[R,C] moves to line R,
// column C (its content may hold conversions, e.g. "@p[%d,%d]"); @f[picture]
// is a field ('#' = data position; the picture is taken as written and ends
// at the first ']') taking two arguments: void* variable, then
// const TsFieldBehaviour*; @@ is '@'. Any other '@' is an error. All other
// text, including all text a conversion produces, is static text at the
// current position and moves the column on. A NUL produced by %c shows as a
// blank. Fields are the window's lines, numbered in definition order.

// Caps; a definition beyond any of them is unreadable.
inline constexpr int kMaxPosition = 999;        // R and C of @p[R,C]
inline constexpr int kMaxPictureLength = 1000;  // a field's picture, at least 1
inline constexpr int kMaxLineEnd = 4000;        // column just after any text or field

struct StaticText {
  int row = 0;
  int column = 0;
  std::string text;
  bool operator==(const StaticText&) const = default;
};

struct FieldDefinition {
  int row = 0;
  int column = 0;
  std::string picture;
  void* variable = nullptr;
  // A copy of the caller's record, taken while the definition is read.
  std::optional<TsFieldBehaviour> behaviour;
  int data_positions() const {
    return static_cast<int>(std::count(picture.begin(), picture.end(), '#'));
  }
};

using MenuItem = std::variant<StaticText, FieldDefinition>;

struct DefinitionPosition {
  int row = 0;
  int column = 0;
  bool operator==(const DefinitionPosition&) const = default;
};

struct DefinitionResult {
  bool ok = false;
  std::string error;  // why the text is unreadable
  std::vector<MenuItem> items;
  DefinitionPosition end;  // where the next append carries on
};

// Reads one definition text, starting at `start`. On failure `items` is empty.
LABHOST_SCREEN_API DefinitionResult read_menu_definition(std::string_view format,
                                                         ArgumentSupplier& arguments,
                                                         DefinitionPosition start = {});

}  // namespace host::screen

#endif
