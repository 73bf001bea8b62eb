// Building the trace lines. Each is made with snprintf into the room its
// buffer has left, so that no Procno and no label can run past it: what
// would not fit is cut off.
#include "concheck/trace.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "concheck/result_record.h"
#include "hostapi/common_services.h"

namespace concheck {
namespace {

constexpr std::size_t kNumberLineSize = 400;
constexpr std::size_t kListLineSize = 1000;
constexpr std::size_t kNumbersPerLine = 25;
constexpr char kListTag[] = "LIST ";
constexpr char kRemoveTag[] = "removePanel()";

// A line of Procnos, each followed by a blank, written under its tag after
// the number at every multiple of 25 but 0, and once more at the end.
class NumberLine {
 public:
  explicit NumberLine(const char* tag) : tag_(tag) {}

  void append(std::size_t k, uint16_t procno) {
    const std::size_t room = text_.size() - used_;  // at least the terminator's byte
    const int written = std::snprintf(text_.data() + used_, room, "%u ", unsigned{procno});
    if (written > 0) used_ += std::min(static_cast<std::size_t>(written), room - 1);
    if (k != 0 && k % kNumbersPerLine == 0) write();
  }

  void write() {
    TraceLine(tag_, text_.data());
    used_ = 0;
    text_[0] = '\0';
  }

 private:
  const char* tag_;
  std::array<char, kListLineSize> text_{};
  std::size_t used_ = 0;
};

}  // namespace

void TraceNumber(const char* tag, const char* label, int32_t number) {
  std::array<char, kNumberLineSize> line{};
  // A label too long for the line is cut there, as a trace line may be.
  (void)std::snprintf(line.data(), line.size(), "%s: %u", label,
                      unsigned{static_cast<uint16_t>(number)});
  TraceLine(tag, line.data());
}

void TraceResultProcs(const unsigned char* record) {
  TraceLine(kListTag, "RESULT PROCS LIST");
  TraceLine(kListTag, "-----------------");
  NumberLine line(kListTag);
  const uint16_t count = result_count(record);
  for (std::size_t k = 0; k < count; ++k) line.append(k, result_procno(record, k));
  line.write();
}

void TraceRemoveList(std::span<const uint16_t> list) {
  TraceLine(kRemoveTag, "Panel Procs List");
  NumberLine line(kRemoveTag);
  for (std::size_t k = 0; k < list.size() && list[k] != 0; ++k) line.append(k, list[k]);
  line.write();
}

}  // namespace concheck
