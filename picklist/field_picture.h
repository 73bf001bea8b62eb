// The definition of a pick list line's field: "@f[", blanks for each gap
// segment and '#' for each data segment, "]"; built in a fixed buffer.
#ifndef PICKLIST_FIELD_PICTURE_H
#define PICKLIST_FIELD_PICTURE_H

#include <array>
#include <cstdint>

#include "picklist/pick_list_types.h"

namespace picklist {

inline constexpr int32_t kPictureCapacity = 500;      // the terminator included
inline constexpr int32_t kPictureSegmentLimit = 490;  // no segment starts at or past it

struct FieldPicture {
  std::array<char, kPictureCapacity> text{};  // NUL-terminated
  int32_t length = 0;                         // characters before the terminator
  int32_t data_width = 0;                     // '#' positions: the data characters of a line
};

// Segments start only while fewer than kPictureSegmentLimit characters are
// written; one that would run past the buffer is cut at its end, so the
// closing bracket and the terminator always fit. Negative widths count as 0.
FieldPicture build_field_picture(const PickListLayout& layout);

}  // namespace picklist

#endif
