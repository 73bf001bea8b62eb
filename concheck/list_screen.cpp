// ScreenProcList: a sample's procedure list, screened in place before its
// procedures are shown.
#include "concheck/concheck.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>

#include "common/host_handle.h"
#include "common/host_values.h"
#include "concheck/error_text.h"
#include "concheck/panel_members.h"
#include "concheck/state.h"

namespace concheck {
namespace {

constexpr char kOperation[] = "ScreenProcList";
constexpr int32_t kPanelWithMembers = 2;
constexpr std::size_t kMessageCapacity = 45;  // the caller's promise
constexpr char kFinalReportMessage[] = "[l_sampat] Confidential proc in final report";
static_assert(sizeof kFinalReportMessage <= kMessageCapacity);

// The list's entries up to its capacity; it ends at the first Procno 0.
class ProcList {
 public:
  explicit ProcList(std::span<uint32_t> entries) : entries_(entries) {}

  bool live(int32_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < entries_.size() && procno(i) != 0;
  }
  uint16_t procno(int32_t i) const {
    return common::procno_of(entries_[static_cast<std::size_t>(i)]);
  }

  // Takes entry i out: the entries behind it move one place forward, whole,
  // and the last slot keeps what it held. false when that changes nothing:
  // every slot from i on holds the same entry, as the last slot of a full
  // list does. Walking on would then meet the entry again for ever.
  bool remove(int32_t i) {
    const auto from = entries_.begin() + i;
    if (std::adjacent_find(from, entries_.end(), std::not_equal_to<>()) == entries_.end()) {
      return false;
    }
    std::copy(from + 1, entries_.end(), from);
    return true;
  }

 private:
  std::span<uint32_t> entries_;
};

// Every refusal leaves its own reason, so that GetConCheckError never shows
// an earlier call's.
int32_t refuse_invalid(uint16_t procno) {
  write_error(kOperation, "Invalid Procno [%hX]", procno);
  return kRefused;
}

int32_t refuse_unreadable_members() {
  write_error(kOperation, "Could not get proclist");
  return kRefused;
}

int32_t refuse_stuck(uint16_t procno) {
  write_error(kOperation, "Proc [%hX] cannot be taken out of a full list", procno);
  return kRefused;
}

int32_t refuse_final_report(uint16_t procno, char* message) {
  if (message != nullptr) {
    std::memcpy(message, kFinalReportMessage, sizeof kFinalReportMessage);
  }
  write_error(kOperation, "Confidential proc [%hX] in final report", procno);
  return kRefused;
}

// Takes the panel at i out, then every entry of one of its members wherever
// it stands, keeping i on the last entry examined.
int32_t remove_panel_with_members(ProcList& procs, ProcCatalog* catalog, int32_t& i) {
  MemberList& members = screen_members();
  if (!read_members(catalog, members)) return refuse_unreadable_members();
  const uint16_t panel = procs.procno(i);
  if (!procs.remove(i)) return refuse_stuck(panel);
  --i;
  for (int32_t k = 0; procs.live(k);) {
    const uint16_t procno = procs.procno(k);
    if (!is_member(procno, members)) {
      ++k;
      continue;
    }
    if (!procs.remove(k)) return refuse_stuck(procno);
    if (k <= i) --i;
  }
  return kScreened;
}

}  // namespace

int32_t ScreenProcList(uint32_t* list, int32_t capacity, ProcCatalog* catalog, char* message,
                       int32_t final_report, int32_t panel_mode) {
  if (message != nullptr) message[0] = '\0';
  if (capacity <= 0) return kScreened;
  if (list == nullptr) {
    write_error(kOperation, "No procedure list");
    return kRefused;
  }
  common::ProcCatalogHandle session(catalog);  // required of the caller; opened here when missing
  if (!session.open()) {
    write_error(kOperation, "Could not get procs handle");
    return kRefused;
  }
  ProcList procs(std::span(list, static_cast<std::size_t>(capacity)));
  for (int32_t i = 0; procs.live(i); ++i) {
    const uint16_t procno = procs.procno(i);
    const int32_t verdict = CheckConProc(procno, session.get());
    if (verdict == kMayBeShown) continue;
    if (verdict != kConfidential) return kRefused;  // the reason is in the error text
    if (common::flag_set(final_report)) {
      return refuse_final_report(procno, message);
    }
    int32_t type = 0;
    if (FindProc(session.get(), procno) != 0 || GetProcType(session.get(), &type) != 0) {
      return refuse_invalid(procno);
    }
    if (type == PROC_TYPE_PANEL && panel_mode == kPanelWithMembers) {
      if (remove_panel_with_members(procs, session.get(), i) != kScreened) return kRefused;
    } else {
      if (!procs.remove(i)) return refuse_stuck(procno);
      --i;
    }
  }
  return kScreened;
}

}  // namespace concheck
