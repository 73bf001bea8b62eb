// Builds the field picture of a pick list line from the layout's segments.
#include "picklist/field_picture.h"

#include <algorithm>
#include <cstring>

namespace picklist {

FieldPicture build_field_picture(const PickListLayout& layout) {
  FieldPicture picture;
  char* const text = picture.text.data();
  constexpr char kOpening[] = "@f[";
  std::memcpy(text, kOpening, 3);
  int32_t length = 3;
  // Room for "]" and the terminator stays free whatever the segments ask.
  constexpr int32_t kLastSegmentEnd = kPictureCapacity - 2;
  const int32_t segments = std::clamp(layout.segment_count, 0, kMaxSegments);
  for (int32_t s = 0; s < segments && length < kPictureSegmentLimit; ++s) {
    const bool data = (s % 2) == 1;
    const int32_t width = std::clamp(layout.segment_widths[s], 0, kLastSegmentEnd - length);
    std::memset(text + length, data ? '#' : ' ', static_cast<std::size_t>(width));
    length += width;
    if (data) picture.data_width += width;
  }
  text[length++] = ']';
  text[length] = '\0';
  picture.length = length;
  return picture;
}

}  // namespace picklist
