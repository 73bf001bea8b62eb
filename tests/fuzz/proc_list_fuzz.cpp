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
#include <utility>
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

// The list as the documented rules leave it, worked out on a copy. Each
// slot remembers whether the walk has looked at its entry; the walk takes
// the first entry it has not, up to the first Procno 0, so that no position
// has to be kept in step with the removals.
//  - An entry that may be shown stays; one that cannot be classified
//    refuses the list; with a final report, so does the first confidential
//    one, with its message.
//  - A confidential entry goes; with panel mode 2 a panel goes with every
//    entry of one of its members, before or after it, up to the first 0.
//  - A removal moves the entries behind it forward and the last slot keeps
//    what it held (a copy the walk has not looked at); an entry that fills
//    every slot from it to the end cannot go, and refuses the list.
//  - Removals made before a refusal stay.
Screening expected_screening(const fuzz::ConCheckCase& run, const std::vector<uint32_t>& original,
                             bool final_report, int32_t panel_mode) {
  struct Slot {
    uint32_t entry = 0;
    bool looked_at = false;
  };
  std::vector<Slot> slots;
  for (const uint32_t entry : original) slots.push_back({entry, false});
  const auto list_end = [&] {
    return std::find_if(slots.begin(), slots.end(),
                        [](const Slot& slot) { return procno_of(slot.entry) == 0; });
  };
  const auto take_out = [&](std::vector<Slot>::iterator at) {
    const uint32_t entry = at->entry;
    if (std::all_of(at, slots.end(), [&](const Slot& slot) { return slot.entry == entry; })) {
      return false;
    }
    const Slot last = {slots.back().entry, false};
    slots.erase(at);
    slots.push_back(last);
    return true;
  };
  const auto outcome = [&](int32_t result, std::string message = {}) {
    Screening out{result, {}, std::move(message)};
    for (const Slot& slot : slots) out.list.push_back(slot.entry);
    return out;
  };
  for (;;) {
    const auto end = list_end();
    const auto next =
        std::find_if(slots.begin(), end, [](const Slot& slot) { return !slot.looked_at; });
    if (next == end) return outcome(concheck::kScreened);
    next->looked_at = true;
    const uint16_t procno = procno_of(next->entry);
    const int32_t verdict = fuzz::expected_verdict(run, procno, "CheckConProc").verdict;
    if (verdict == concheck::kMayBeShown) continue;
    if (verdict != concheck::kConfidential) return outcome(concheck::kRefused);
    if (final_report) return outcome(concheck::kRefused, kFinalReportMessage);
    if (!take_out(next)) return outcome(concheck::kRefused);
    if (!fuzz::is_panel(procno) || panel_mode != 2) continue;
    // A set: a panel may list a thousand members, looked up for every entry.
    const std::vector<uint16_t> listed = fuzz::panel_members(procno);
    const std::unordered_set<uint16_t> members(listed.begin(), listed.end());
    for (;;) {
      const auto end_of_list = list_end();
      const auto member = std::find_if(slots.begin(), end_of_list, [&](const Slot& slot) {
        return members.count(procno_of(slot.entry)) != 0;
      });
      if (member == end_of_list) break;
      if (!take_out(member)) return outcome(concheck::kRefused);
    }
  }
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
