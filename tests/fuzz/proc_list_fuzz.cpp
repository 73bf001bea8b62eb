// ScreenProcList and CheckConProc over a fuzzed catalogue and list: verdicts
// against the catalogue's tables, lists against the documented walk, and no
// write past the exactly-sized list and message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "byte_reader.h"
#include "catalogue_input.h"
#include "concheck/concheck.h"
#include "lablookup.h"
#include "require.h"

namespace {

using fuzz::require;
constexpr std::size_t kMessageSize = 45;  // what callers promise
constexpr int32_t kCapacityLimit = 400;   // the patient sample lookup's list
constexpr char kFinalReportMessage[] = "[l_sampat] Confidential proc in final report";

uint16_t procno_of(uint32_t entry) {
  return static_cast<uint16_t>(entry & 0xFFFF);
}

void check_verdicts(const fuzz::ConCheckCase& run, fuzz::ByteReader& in,
                    const std::vector<uint32_t>& list) {
  std::vector<int32_t> asked;
  for (const uint32_t entry : list) {
    if (std::find(asked.begin(), asked.end(), static_cast<int32_t>(entry)) == asked.end()) {
      asked.push_back(static_cast<int32_t>(entry));
    }
  }
  // The high half of the argument does not count.
  for (int k = 0; k < 4; ++k) {
    asked.push_back(
        static_cast<int32_t>((static_cast<uint32_t>(in.u16()) << 16) | fuzz::procno_from(in)));
  }
  for (const int32_t procno : asked) {
    const int32_t verdict = CheckConProc(procno, run.catalog);
    require(verdict >= concheck::kCheckFailed && verdict <= concheck::kMayBeShown,
            "verdict outside 0..2");
    if (run.faults) continue;
    const fuzz::Verdict want =
        fuzz::expected_verdict(run, static_cast<uint16_t>(procno), "CheckConProc");
    require(verdict == want.verdict, "verdict differs from the catalogue");
    if (verdict == concheck::kCheckFailed) {
      require(GetConCheckError() == want.error, "wrong failure text");
    }
  }
}

struct Screening {
  int32_t result = concheck::kScreened;
  std::vector<uint32_t> list;
  std::string message;
};

// The documented walk over a copy of the list.
Screening expected_screening(const fuzz::ConCheckCase& run, std::vector<uint32_t> list,
                             bool final_report, int32_t panel_mode) {
  Screening out;
  const auto entry_at = [&](int32_t i) { return list[static_cast<std::size_t>(i)]; };
  const auto live = [&](int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() && procno_of(entry_at(i)) != 0;
  };
  const auto remove = [&](int32_t i) {
    const auto from = list.begin() + i;
    if (std::all_of(from, list.end(), [&](uint32_t entry) { return entry == *from; })) return false;
    std::copy(from + 1, list.end(), from);
    return true;
  };
  const auto refused = [&]() {
    out.result = concheck::kRefused;
    out.list = list;
    return out;
  };
  for (int32_t i = 0; live(i); ++i) {
    const uint16_t procno = procno_of(entry_at(i));
    const int32_t verdict = fuzz::expected_verdict(run, procno, "CheckConProc").verdict;
    if (verdict == concheck::kMayBeShown) continue;
    if (verdict != concheck::kConfidential) return refused();
    if (final_report) {
      out.message = kFinalReportMessage;
      return refused();
    }
    // A set: a panel may list a thousand members, looked up for every entry.
    const std::vector<uint16_t> listed = fuzz::panel_members(procno);
    const std::unordered_set<uint16_t> members(listed.begin(), listed.end());
    const bool whole_panel = fuzz::is_panel(procno) && panel_mode == 2;
    if (!remove(i)) return refused();
    --i;
    if (!whole_panel) continue;
    for (int32_t k = 0; live(k);) {
      if (members.count(procno_of(entry_at(k))) == 0) {
        ++k;
        continue;
      }
      if (!remove(k)) return refused();
      if (k <= i) --i;
    }
  }
  out.list = list;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  const fuzz::ConCheckCase run = fuzz::begin_case(in);
  const uint8_t options = in.byte();
  const bool final_report = (options & 1) != 0;
  // Only the low byte of the flag counts.
  const int32_t final_report_argument =
      (final_report ? 0x01 : 0) | ((options & 2) != 0 ? 0x100 : 0);
  const int32_t panel_mode = (options & 4) != 0 ? 2 : static_cast<int32_t>(options >> 5);
  const bool no_message = (options & 8) != 0;
  const int32_t capacity = (options & 0x10) != 0
                               ? -static_cast<int32_t>(in.byte() % 3)
                               : static_cast<int32_t>(in.below_or(kCapacityLimit));
  // Entries as given; with the input's say, repeated to fill the whole list.
  const uint8_t given = in.byte();
  const bool repeat = (given & 0x80) != 0;
  std::vector<uint32_t> pattern;
  for (uint8_t k = 0; k < (given & 0x3F); ++k) {
    pattern.push_back((static_cast<uint32_t>(in.byte()) << 16) | fuzz::procno_from(in));
  }
  const std::size_t slots = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
  std::vector<uint32_t> original(slots, 0);
  for (std::size_t k = 0; k < slots && !pattern.empty(); ++k) {
    if (k >= pattern.size() && !repeat) break;
    original[k] = pattern[k % pattern.size()];
  }

  auto list = std::make_unique<uint32_t[]>(slots);
  std::copy(original.begin(), original.end(), list.get());
  auto message = std::make_unique<char[]>(kMessageSize);
  std::memset(message.get(), 'x', kMessageSize);
  const int32_t result =
      ScreenProcList(list.get(), capacity, run.catalog, no_message ? nullptr : message.get(),
                     final_report_argument, panel_mode);
  require(result == concheck::kScreened || result == concheck::kRefused, "result outside 0..1");
  const std::vector<uint32_t> screened(list.get(), list.get() + slots);
  const std::string text = no_message ? std::string() : std::string(message.get(), kMessageSize);
  require(no_message || text.find('\0') != std::string::npos, "message not terminated");
  const std::string shown = text.substr(0, text.find('\0'));
  for (const uint32_t entry : screened) {
    require(std::find(original.begin(), original.end(), entry) != original.end(),
            "an entry the list never held");
  }

  if (!run.faults) {
    const Screening want = expected_screening(run, original, final_report, panel_mode);
    require(result == want.result, "result differs from the documented walk");
    require(screened == want.list, "list differs from the documented walk");
    require(no_message || shown == want.message, "wrong message");
    if (result == concheck::kScreened) {
      for (std::size_t k = 0; k < slots && procno_of(screened[k]) != 0; ++k) {
        require(fuzz::expected_verdict(run, procno_of(screened[k]), "CheckConProc").verdict ==
                    concheck::kMayBeShown,
                "a screened list still holds what may not be shown");
      }
    }
  }
  check_verdicts(run, in, original);
  fuzz::end_case(run);
  return 0;
}
